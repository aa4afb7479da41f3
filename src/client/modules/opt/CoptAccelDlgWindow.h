#pragma once

#include <wx/dialog.h>

#include "modules/opt/CoptAccelDlg.h"

class CoptAccelDataMgr;
class CoptAccelKeyEditWindow;
class wxButton;
class wxListBox;
class wxStaticText;

// The window of "アクセラレータキーの設定": it shows the dialog logic's lists, texts and button
// states and forwards the user's actions; OK leaves the working table in GetLogic().
class CoptAccelDlgWindow : public wxDialog {
public:
    CoptAccelDlgWindow(wxWindow* parent, CoptAccelDataMgr* manager);

    CoptAccelDlg& GetLogic() { return m_logic; }
    CoptAccelKeyEditWindow* GetKeyBox() const { return m_keyBox; }
    wxListBox* GetCategoryList() const { return m_categoryList; }
    wxListBox* GetCommandList() const { return m_commandList; }
    wxListBox* GetKeyList() const { return m_keyList; }
    wxButton* GetAssignButton() const { return m_assign; }
    wxStaticText* GetAssignment() const { return m_assignment; }
    // Shows the logic's state in the controls.
    void ShowLogic();
    // Runs the list dialog on the working table.
    void ShowList();

private:
    template <class T>
    static void fillList(wxListBox* box, const CoptAccelDlg::List<T>& list);
    void onExport();
    void onImport();

    CoptAccelDlg m_logic;
    wxListBox* m_categoryList = nullptr;
    wxListBox* m_commandList = nullptr;
    wxListBox* m_keyList = nullptr;
    CoptAccelKeyEditWindow* m_keyBox = nullptr;
    wxStaticText* m_assignmentLabel = nullptr;
    wxStaticText* m_assignment = nullptr;
    wxStaticText* m_description = nullptr;
    wxButton* m_assign = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_toTop = nullptr;
};
