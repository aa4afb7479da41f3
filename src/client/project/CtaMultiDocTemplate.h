#pragma once

#include <wx/docview.h>

#include <string>

// A document template of the program (resource 611 EJ, 612 JE, 613 web). Besides wx's own ways of
// making documents it has the program's five-argument OpenDocumentFile, which the program's own
// commands use: it holds the document-opening flag while it runs and gives new documents either
// the template's untitled name and counter or an explicit title.
class CtaMultiDocTemplate : public wxDocTemplate {
public:
    CtaMultiDocTemplate(wxDocManager* manager, unsigned resource, wxClassInfo* docClass, wxClassInfo* viewClass);

    unsigned GetResourceId() const { return m_resource; }
    int GetUntitledCount() const { return m_untitled; }

    // path empty: a new document. Returns the document, or null when it could not be made or
    // opened (its window is gone again then).
    virtual wxDocument* OpenDocumentFile(const std::string& path, bool addToMru, bool makeVisible,
                                         bool useDefaultTitle, const std::string& title);

private:
    unsigned m_resource;
    int m_untitled = 0;
};
