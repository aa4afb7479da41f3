#pragma once

#include <wx/dialog.h>

#include "modules/opt/CoptDictRename.h"

class wxTextCtrl;

// The modal dialog "辞書名称の変更" in which the user gives a dictionary its display name. The
// decision lives in CoptDictRename; the window shows the refusals and keeps the edit focused.
class CoptDictRenameDlg : public wxDialog {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    explicit CoptDictRenameDlg(wxWindow* parent);

    void SetDictName(const std::string& name) { m_logic.SetDictName(name); }
    void SetDictParam(CoptDictParam* entry) { m_logic.SetDictParam(entry); }
    void SetNotify(CoptDictRename::Notify notify) { m_logic.SetNotify(std::move(notify)); }
    void SetDictData(const CoptDictData* data) { m_logic.SetDictData(data); }
    void SetCheckDuplicate(bool check) { m_logic.SetCheckDuplicate(check); }

    // IDOK when a name was accepted, IDCANCEL otherwise.
    int DoModal();
    const std::string& GetDictName() const { return m_logic.GetDictName(); }

    // Lets the document parameters ask for a dictionary's name through this dialog.
    static void InstallAsDictNameQuestion();

    // Puts the name into the edit, focused with its whole text selected (what showing the dialog does).
    void InitEdit();
    wxTextCtrl* GetEdit() const { return m_edit; }
    // OK's work: false when the dialog stays open.
    bool TryAccept();

private:
    void OnOK(wxCommandEvent& event);

    CoptDictRename m_logic;
    wxTextCtrl* m_edit = nullptr;
};
