#pragma once

#include <wx/dialog.h>

#include "modules/tdic/CtdicAutoSelect.h"

class wxButton;
class wxListCtrl;
class wxTextCtrl;

// The modal dialog "専門語辞書自動選択" over its logic: the range and time-limit edits, the list of
// terminology dictionaries with check boxes, the status text, "解析(&A)" and "設定(&S)". Enter in an
// edit does not close it.
class CtdicAutoSelectDlg : public wxDialog {
public:
    enum : int {
        IDC_LIST = 6375,
        IDC_START = 6380,
        IDC_END = 6381,
        IDC_LIMIT = 6382,
        IDC_ANALYSE = 6383,
        IDC_SETUP = 6384,
        IDC_STATUS = 6385,
    };

    CtdicAutoSelectDlg(wxWindow* parent, CtdicAutoSelect& logic);

    // What the buttons do.
    void OnAnalyse();
    void OnSetup();
    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetEdit(int id) const;

private:
    void showRows();
    void readChecks();

    CtdicAutoSelect& m_logic;
    wxListCtrl* m_list;
    wxTextCtrl* m_start;
    wxTextCtrl* m_end;
    wxTextCtrl* m_limit;
    wxTextCtrl* m_status;
    wxButton* m_setup;
};
