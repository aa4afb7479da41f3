#pragma once

#include "modules/wordcount/IwordCountHost.h"
#include "modules/wordcount/veskWordCountDialogModel.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxButton;

namespace vesk {

class WordCountListView;

// The English word count: the user collects files (the Add button's open dialog, or a drop on the
// dialog), starts, watches each row count up, may stop, and reads each file's count or failure in
// the list. While a count runs the dialog cannot be closed and the files cannot be changed; Enter
// and Escape never start or close anything.
class WordCountDialog : public wxDialog, public IwordCountDialogView {
public:
    WordCountDialog(wxWindow* parent, IwordCountHost& host);

    // Runs the dialog modally over the parent.
    static void Run(wxWindow* parent, IwordCountHost& host);

    WordCountDialogModel& GetModel() { return m_model; }
    WordCountListView& GetList() { return *m_list; }
    // What a drop of these files does.
    void OnDropFiles(const std::vector<std::wstring>& names);

    // IwordCountDialogView
    void ShowMessage(const std::wstring& text, bool information) override;
    void ShowException(const Exception& exception) override;
    void ShowRunning(bool running) override;
    bool AskFileType(WordCountAskFileTypeParam& param) override;

private:
    void OnAddFiles(wxCommandEvent& event);
    void OnChangeFileSettings(wxCommandEvent& event);
    void OnDeleteFiles(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    IwordCountHost& m_host;
    WordCountDialogModel m_model;
    WordCountListView* m_list = nullptr;
    wxButton* m_start = nullptr;
    std::vector<wxWindow*> m_idleOnly;
};

}  // namespace vesk
