#pragma once

#include <string>

#include <wx/dialog.h>

class CengineWorker;
class wxChoice;
class wxTextCtrl;

// The JE word registration dialog "辞書登録": headword, part of speech and translation; OK stores
// the entry in the user dictionary and stays open with the reason when that fails.
class CwordenrolDlg : public wxDialog {
public:
    // word: Shift-JIS; partOfSpeech: the preset, -1 for none.
    CwordenrolDlg(wxWindow* parent, CengineWorker& worker, std::string dictPath, const std::string& word,
                  int partOfSpeech);

private:
    void onOk();

    CengineWorker& m_worker;
    std::string m_strPath;
    wxTextCtrl* m_headword = nullptr;
    wxChoice* m_pos = nullptr;
    wxTextCtrl* m_translation = nullptr;
};
