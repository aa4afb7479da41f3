#pragma once

#include "modules/cmd/CfindUnknownWordModel.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

// The modal unknown-word dialog ("未知語検索"): the word found, its replacement, search on, replace
// and dictionary registration. It ends itself when no further unknown word exists.
class CfindUnknownWordDlg : public wxDialog {
public:
    // The model holds the first word; editRect is the edit control's screen rectangle (the dialog
    // goes to half its right edge, one caption above its top).
    CfindUnknownWordDlg(wxWindow* parent, CfindUnknownWordModel& model, const wxRect& editRect);

    void DoFindNext();
    void DoReplace();
    void DoRegister();
    void DoClose();

private:
    void fromModel();
    void end();

    CfindUnknownWordModel& m_model;
    wxTextCtrl* m_pWord = nullptr;
    wxTextCtrl* m_pReplacement = nullptr;
    wxCheckBox* m_pSkip = nullptr;
    wxButton* m_pFind = nullptr;
    wxButton* m_pReplace = nullptr;
    wxButton* m_pRegister = nullptr;
};
