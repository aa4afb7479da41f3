#pragma once

#include "modules/cmd/CfindUnknownWordModel.h"
#include "modules/edit/CeditNEditBase.h"

#include <functional>

#include <wx/weakref.h>

class CdataAppParam;
class CfindCancelDlg;
class wxWindow;

// The edit control's replace, unknown-word and progress dialogs as wx windows over its window.
// kind is the view kind whose find state the dialogs use.
class CfindWxDialogs : public IeditNFindDialogs {
public:
    using SettingsSource = std::function<CdataAppParam*()>;

    CfindWxDialogs(wxWindow* window, CeditNEditBase& edit, int kind, SettingsSource settings,
                   CfindUnknownWordModel::DictionaryCommand dictionary);
    ~CfindWxDialogs() override;
    CfindWxDialogs(const CfindWxDialogs&) = delete;
    CfindWxDialogs& operator=(const CfindWxDialogs&) = delete;

    void RunFind(const std::string& text, uint16_t options, int16_t side) override;
    void RunUnknownWord(const std::string& dictText, int32_t sentence, int32_t offset) override;
    bool ShowProgress(const std::string& text, int32_t position, int32_t upper) override;
    void CloseProgress() override;

    // The open progress dialog, or null.
    CfindCancelDlg* GetProgress() const { return m_progress.get(); }

private:
    wxWindow* m_window;
    CeditNEditBase& m_edit;
    int m_nKind;
    SettingsSource m_settings;
    CfindUnknownWordModel::DictionaryCommand m_dictionary;
    wxWeakRef<CfindCancelDlg> m_progress;
};
