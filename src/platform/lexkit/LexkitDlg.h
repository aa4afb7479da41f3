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
    // The path edits, top to bottom: the source and the target of the run.
    wxTextCtrl* GetFromEdit() const { return m_from; }
    wxTextCtrl* GetToEdit() const { return m_to; }

private:
    void run();
    // Asks for the source file with the file dialog and puts the choice into field.
    void chooseFile(wxTextCtrl* field);

    CengineWorker& m_worker;
    Mode m_mode;
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_to = nullptr;
    wxListBox* m_log = nullptr;
};
