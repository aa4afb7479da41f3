#pragma once

#include <wx/docview.h>

#include <memory>
#include <string>

class CdataNBase;

// The translation document, thin until the translation document itself joins the program: it
// makes a pair document of its direction for a new window, keeps its title and its modified mark.
// Opening a file is not there yet and fails with a message.
class CtaMiroDoc : public wxDocument {
public:
    CtaMiroDoc();
    ~CtaMiroDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& filename) override;
    bool IsModified() const override;

    // 0 EJ, 1 JE (from the template's resource).
    int GetDirection() const;
    CdataNBase* GetPairDoc() const { return m_pair.get(); }
    // Appends a sentence pair (Shift-JIS) at the end and repaints the views.
    bool AddPair(const std::string& org, const std::string& trn);

private:
    std::unique_ptr<CdataNBase> m_pair;
    std::string m_workFolder;

    wxDECLARE_DYNAMIC_CLASS(CtaMiroDoc);
};
