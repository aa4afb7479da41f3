#pragma once

#include <wx/dialog.h>

#include "modules/opt/CoptAccelListDlg.h"

class wxListCtrl;

// The window of "アクセラレータキーの一覧": the rows of the list logic in a report list, and the
// text output of the list.
class CoptAccelListDlgWindow : public wxDialog {
public:
    CoptAccelListDlgWindow(wxWindow* parent, const CoptAccelData* table, const CoptAccelMenuData* list);

    const CoptAccelListDlg& GetLogic() const { return m_logic; }
    wxListCtrl* GetList() const { return m_list; }

private:
    void resizeColumns();
    void onTextOutput();

    CoptAccelListDlg m_logic;
    wxListCtrl* m_list = nullptr;
};
