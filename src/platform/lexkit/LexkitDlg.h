#pragma once

#include <functional>
#include <optional>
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

    // What 参照 asks the file dialog: its title, the file it starts at, its filter, and whether the
    // file is to be written rather than read. A hook set here answers in the dialog's place, with
    // the path chosen or nothing (the window tests: GTK's chooser is not a window they can drive).
    struct FileQuestion {
        std::string title;
        std::string start;
        std::string filter;
        bool save = false;
    };
    using FileAnswer = std::function<std::optional<std::string>(const FileQuestion&)>;
    static void SetFileAnswerHook(FileAnswer hook);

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
