#pragma once

#include <wx/dialog.h>

class CoptWebSearchEngineDlg;
class wxChoice;
class wxTextCtrl;

// The search-engine dialog's window over its logic: the title, the two URLs with their test
// buttons and the keyword encoding.
class CoptWebSearchEngineWindow : public wxDialog {
public:
    enum : int { IDC_TITLE = 6614, IDC_SITE = 6615, IDC_KEYWORD = 6616, IDC_ENCODE = 6617, IDC_TEST_SITE = 6682,
                 IDC_TEST_KEYWORD = 6683 };

    CoptWebSearchEngineWindow(wxWindow* parent, CoptWebSearchEngineDlg& logic);

    // Runs the dialog modally; true on OK with the logic holding the engine.
    static bool Run(CoptWebSearchEngineDlg& logic);

private:
    void takeTexts();
    void onOK(wxCommandEvent& event);

    CoptWebSearchEngineDlg& m_logic;
    wxTextCtrl* m_pTitle;
    wxTextCtrl* m_pSite;
    wxTextCtrl* m_pKeyword;
    wxChoice* m_pEncode;
};
