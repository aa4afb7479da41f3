#pragma once

#include <wx/dialog.h>

#include <functional>
#include <memory>

#include "modules/app/CtoolSharedFilesModel.h"

class CoptDictList;
class wxNotebook;
class wxChoice;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

// "共有ファイルの確認": every shared file with its state, whether its network copy changed and its
// location, and the download of a chosen set of them. The dialog stays open after a download.
class CtoolSharedFilesDlg : public wxDialog {
public:
    CtoolSharedFilesDlg(wxWindow* parent, CtoolSharedFilesModel& model, CtoolSharedFilesModel::Links links);

    CoptDictList* GetList() const { return m_list; }
    wxNotebook* GetTabs() const { return m_tabs; }
    wxChoice* GetTargets() const { return m_targets; }
    wxButton* GetReadButton() const { return m_read; }
    // "読み込む".
    void OnRead();
    // The list shows the model's tab again.
    void FillList();

private:
    void updateReadButton();
    void storeAndClose();

    CtoolSharedFilesModel& m_model;
    CtoolSharedFilesModel::Links m_links;
    wxNotebook* m_tabs = nullptr;
    CoptDictList* m_list = nullptr;
    wxChoice* m_targets = nullptr;
    wxButton* m_read = nullptr;
};

// "管理者キーの確認": the user's own administrator key, copied to the clipboard on request.
class CtoolAdminKeyDlg : public wxDialog {
public:
    explicit CtoolAdminKeyDlg(wxWindow* parent);
    wxTextCtrl* GetKeyText() const { return m_key; }
    // "コピー": true when the clipboard took the key.
    bool CopyKey();

private:
    wxTextCtrl* m_key = nullptr;
};

// "共有ファイルの読み込み": the question at start-up; either answer also keeps whether to ask
// again in the settings (in memory).
class CbootDLMsgDlg : public wxDialog {
public:
    CbootDLMsgDlg(wxWindow* parent, int* askAgain);
    wxCheckBox* GetAskBox() const { return m_ask; }
    void End(int code);

private:
    int* m_pAskAgain;
    wxCheckBox* m_ask = nullptr;
};
