#pragma once

#include "modules/cmd/CfindTextModel.h"

#include <functional>

#include <wx/dialog.h>

class CeditNEditBase;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

// The modeless find dialog of a pair view ("文字列を検索"). It searches the edit control with the
// view kind's find state and stays open; closing it (the cancel button or the close box)
// activates the edit control, tells the owner through onClose and destroys the window, which
// deletes the object.
class CfindTextDlg : public wxDialog {
public:
    // text, mode and side as SetFindData takes them; parent is the view's window.
    CfindTextDlg(wxWindow* parent, CeditNEditBase& edit, int kind, const std::string& text, uint16_t mode, int16_t side,
                 std::function<void()> onClose);

    CfindTextModel& Model() { return m_model; }
    // "次を検索" as a click does it.
    void DoFindNext();
    // Closes as "キャンセル" does.
    void DoClose();

private:
    void toModel();
    void fromModel();
    void updateButtons();

    CfindTextModel m_model;
    CeditNEditBase& m_edit;
    int m_nKind;
    std::function<void()> m_onClose;
    wxTextCtrl* m_pText = nullptr;
    wxCheckBox* m_pCase = nullptr;
    wxCheckBox* m_pRegExp = nullptr;
    wxCheckBox* m_pWhole = nullptr;
    wxRadioButton* m_pUp = nullptr;
    wxRadioButton* m_pDown = nullptr;
    wxButton* m_pFind = nullptr;
    wxButton* m_pCancel = nullptr;
};
