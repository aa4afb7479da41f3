#pragma once

#include "modules/defword/CdefwordMgr.h"

class CtaMiroApp;
class CtaMiroChildFrame;

// The defined words over the program's windows: a manager's owner (the translation parameters of
// a child frame) leads to its frame, view, document, pair document and edit control.
class CtaMiroDefwordHost : public IdefwordHost {
public:
    explicit CtaMiroDefwordHost(CtaMiroApp& app) : m_app(app) {}

    int ShowMessage(const std::string& text, unsigned type) override;
    bool GetDirection(CdataDocParam& owner, bool& ej) override;
    bool GetSentences(CdataDocParam& owner, DdefwordExtractSource& source) override;
    CengineAccessBase* GetEngine(CdataDocParam& owner) override;
    bool EditRegister(CdataDocParam& owner, bool ej, CdataDefinedWordRecord& record) override;
    void ShowSetupDlg(CdefwordMgr& mgr, const CdataDefinedWordList& list, bool useDefword) override;
    void MarkModified(CdataDocParam& owner) override;
    void FocusActiveView() override;
    void UpdateToolbars() override;
    bool FindInOriginal(CdataDocParam& owner, const std::string& word) override;
    std::string GetDocTitle(CdataDocParam& owner) override;

    // Installs the host and the progress dialogs (null: none).
    static void Install(CtaMiroDefwordHost* host);

private:
    CtaMiroChildFrame* frameOf(CdataDocParam& owner) const;

    CtaMiroApp& m_app;
};
