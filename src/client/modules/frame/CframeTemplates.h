#pragma once

#include <string>

// The document templates' strings and the program-wide document-opening flag.
namespace CframeTemplates {

// Fields of a template string, separated by "\n".
enum Field { kWindowTitle, kDocName, kFileNewName, kFilterName, kFilterExt, kRegFileTypeId, kRegFileTypeName };

// The template string of resource 611 (EJ), 612 (JE) or 613 (HTML); empty for any other id.
const char* TemplateString(unsigned resource);
// One field of a template string (empty when missing).
std::string GetField(const std::string& text, Field field);
// The title of the nth untitled document (counter from 0): the document name and counter + 1.
std::string UntitledTitle(unsigned resource, int counter);

// Set while a template opens or makes a document; the New commands are disabled meanwhile.
bool IsOpening();

}  // namespace CframeTemplates

// Sets the document-opening flag for its scope, cleared however the scope ends.
class CdocOpenGuard {
public:
    CdocOpenGuard();
    ~CdocOpenGuard();
    CdocOpenGuard(const CdocOpenGuard&) = delete;
    CdocOpenGuard& operator=(const CdocOpenGuard&) = delete;

private:
    bool m_previous;
};

// The framework's profile values of the main window: the docking layout and the visual look,
// under the current user's Software\<company>\<product>.
class CframeProfile {
public:
    CframeProfile(const std::string& company, const std::string& product);
    bool SaveWorkspace(const std::string& layout) const;
    // Empty when none was saved.
    std::string LoadWorkspace() const;
    // The hidden start leaves no layout behind.
    void DeleteWorkspace() const;
    bool SaveApplicationLook(unsigned look) const;

private:
    std::string m_key;
};
