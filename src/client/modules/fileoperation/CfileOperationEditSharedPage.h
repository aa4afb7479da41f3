#pragma once

#include <string>
#include <vector>

#include "modules/fileoperation/CfileOperationBaseDlg.h"

// The edit-sharing page: changes the administrators of a shared file or stops its sharing.
// Administrator rights are advisory: only the folder's own permissions protect the files.
class CfileOperationEditSharedPage : public CfileOperationPage {
public:
    using CfileOperationPage::CfileOperationPage;

    void OnInitDialog() override;
    int Execute() override;
    void UpdateRunButton() override;
    void LoadProfile() override;
    void SaveProfile() override;
    void UpdateCaption() override { UpdateControls(); }

    virtual int ChangeAdmins();
    virtual int StopSharing();
    virtual void UpdateControls();

    enum { kMayChange = 1, kHeld = 2, kUnreadable = 4 };
    enum { kChangeAdmins = 0, kStopSharing = 1 };
    int m_nOperation = kChangeAdmins;
    bool m_bChangeEnabled = true;
    std::string m_strNotice1;  // the administrators could not be read
    std::string m_strNotice2;  // no right to change them
    std::vector<std::string> m_editedKeys;
    std::vector<std::string> m_storedKeys;
    int m_nFlags = 0;
    // What the window shows: the list's rows (account, affiliation) and the buttons' states.
    std::vector<std::pair<std::string, std::string>> m_rows;
    bool m_bListEnabled = true;
    bool m_bAddEnabled = false;
    bool m_bRemoveEnabled = false;
    bool m_bBecomeEnabled = false;

    // The user's actions.
    void SelectOperation(int operation);
    void BecomeAdmin();
    // "追加": key is what the add dialog accepted (empty: cancelled).
    void AddAdmin(const std::string& key);
    void RemoveAdmin(int row);

private:
    bool canBecomeAdmin() const;
    void fillList();
};

// The memory's edit-sharing page: the same for a memory.
class CtrmOperationEditSharedPage : public CfileOperationEditSharedPage {
public:
    CtrmOperationEditSharedPage(std::string path, int* closed)
        : CfileOperationEditSharedPage(std::move(path), {}), m_pClosed(closed)
    {
    }

private:
    int* m_pClosed;
};

// The add-administrator dialog's logic: OK is enabled while the key is not empty and closes only
// with a valid key.
class CfileOperationAddAdminDlg {
public:
    std::string m_strKey;
    bool IsOkEnabled() const { return !m_strKey.empty(); }
    // True when the dialog may close with the key; otherwise says the key is malformed.
    bool OnOK(const void* owner = nullptr) const;
    static const char* Explanation();
};
