#pragma once

// The dictionary window of libepwing.so: a keyword box with its look-up button over the text of
// the entries the books hold for the word. GUI thread only.

#include <wx/panel.h>

#include <string>
#include <vector>

#include "epwing/CepwingBooks.h"

class wxButton;
class wxTextCtrl;

class CepwingDlg : public wxPanel {
public:
    enum { IDC_KEYWORD = 100, IDC_LOOKUP, IDC_TEXT };

    // Binds the books of folder; the window says where to put books when there are none, and looks
    // for them again at each look-up until there are some.
    CepwingDlg(wxWindow* parent, const std::string& folder);

    // Puts keyword (UTF-8) in the keyword box and looks it up: the number of entries shown.
    int LookUp(const std::string& keyword);
    // Looks up the keyword box's word: the number of entries shown.
    int LookUpBox();
    // The keyword box's word (UTF-8, blanks at both ends cut).
    std::string Keyword() const;
    // The translation of the first entry shown, while the box still holds the word looked up.
    std::string Translation() const;

    wxTextCtrl* GetKeywordBox() const { return m_keyword; }
    wxTextCtrl* GetTextBox() const { return m_text; }

private:
    void showEntries();

    CepwingBooks m_books;
    std::string m_folder;
    std::string m_lastKeyword;
    std::vector<DepwingEntry> m_entries;
    wxTextCtrl* m_keyword = nullptr;
    wxButton* m_lookup = nullptr;
    wxTextCtrl* m_text = nullptr;
};
