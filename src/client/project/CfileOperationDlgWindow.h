#pragma once

#include <wx/dialog.h>

#include <functional>
#include <vector>

class CfileOperationBaseDlg;
class wxButton;
class wxNotebook;
class wxPanel;

// The window of a file-operation dialog: the file's location, the two pages under their tabs, the run
// and close buttons. The logic lives in the dialog object it shows; every control writes its value
// there, calls the matching action and shows the state again.
class CfileOperationDlgWindow : public wxDialog {
public:
    CfileOperationDlgWindow(wxWindow* parent, CfileOperationBaseDlg& dialog);

    // Installs these windows as the way the program runs its file-operation dialogs.
    static void Install();
    // Runs a dialog modally over the active window: true on OK.
    static bool RunModal(CfileOperationBaseDlg& dialog);

    wxNotebook* GetNotebook() const { return m_pNotebook; }
    wxButton* GetRunButton() const { return m_pRun; }
    // Shows the logic's state in every control.
    void Refresh();

private:
    wxPanel* makeFilePage(int index);
    wxPanel* makeStartSharedPage(int index);
    wxPanel* makeEditSharedPage(int index);
    void onRun();
    void onClose();

    CfileOperationBaseDlg& m_dialog;
    wxNotebook* m_pNotebook = nullptr;
    wxButton* m_pRun = nullptr;
    std::vector<std::function<void()>> m_refreshers;
    bool m_bRefreshing = false;
};

// The add-administrator window: the key, OK only while it is not empty, closing only with a valid key.
class CfileOperationAddAdminWindow : public wxDialog {
public:
    explicit CfileOperationAddAdminWindow(wxWindow* parent);
    std::string GetKey() const;

private:
    class wxTextCtrl* m_pKey = nullptr;
    wxButton* m_pOk = nullptr;
};
