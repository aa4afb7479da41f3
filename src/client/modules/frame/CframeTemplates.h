#pragma once

#include <string>

// The program-wide document-opening flag.
namespace CframeTemplates {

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
