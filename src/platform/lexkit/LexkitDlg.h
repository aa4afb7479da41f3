#pragma once

#include <string>

#include <wx/dialog.h>

class CengineWorker;
class wxListBox;
class wxTextCtrl;

// A dictionary tool dialog: compile a source into a user dictionary ("辞書一括登録") or write a
// dictionary out as a source ("辞書ソース出力"), with the run's log below.
class CdicToolDlg : public wxDialog {
public:
    enum class Mode { Compile, Decompile };
    CdicToolDlg(wxWindow* parent, CengineWorker& worker, Mode mode, const std::string& dictionary);

private:
    void run();

    CengineWorker& m_worker;
    Mode m_mode;
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_to = nullptr;
    wxListBox* m_log = nullptr;
};
