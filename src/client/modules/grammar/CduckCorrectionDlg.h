#pragma once

#include <wx/dialog.h>

#include "modules/grammar/CduckCorrection.h"

class wxButton;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// The window of the correction dialog (757, "英文チェック"): shows a CduckCorrection and hands it
// every user action; it ends its modal loop with the model's close code.
class CduckCorrectionDlg : public wxDialog {
public:
    CduckCorrectionDlg(wxWindow* parent, CduckCorrection& model);

    // Control ids of the dialog.
    enum : int {
        kSentence = 4000,
        kMessage = 4001,
        kReplace = 4003,
        kDelete = 4004,
        kIgnore = 4005,
        kStop = 4007,
        kExplain = 4002,
        kSkipSentence = 4006,
        kCandidates = 4015,
        kGroup1Text = 4018,
        kOr = 4019,
        kGroup2Text = 4020,
        kGroup1 = 4021,
        kGroup2 = 4022,
    };

private:
    void showModel();
    void showCandidates();
    void selectSpan();
    void act(void (CduckCorrection::*action)());
    void onText();

    CduckCorrection& m_model;
    wxTextCtrl* m_sentence = nullptr;
    wxTextCtrl* m_message = nullptr;
    wxTextCtrl* m_groupText[2] = {};
    wxRadioButton* m_group[2] = {};
    wxStaticText* m_or = nullptr;
    wxListBox* m_candidates = nullptr;
    wxButton* m_replace = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_ignore = nullptr;
};

// Puts the window system under the grammar checker's client: its message boxes, the correction
// dialog over the active window, one waiting event per pump, the wait cursor.
void DuckInstallWxUi();
