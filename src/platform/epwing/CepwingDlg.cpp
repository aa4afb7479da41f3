/*
 * A panel that looks a keyword up in the EPWING books of a folder and shows the entries. The Enter
 * key, the button and LookUp all lead to LookUpBox, which stores the trimmed keyword and its
 * entries and has showEntries draw them. Translation answers from those stored entries, so a
 * look-up has to come first.
 */
#include "epwing/CepwingDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "epwing/EpwingText.h"

CepwingDlg::CepwingDlg(wxWindow* parent, const std::string& folder)
    : wxPanel(parent, wxID_ANY), m_folder(folder)
{
    m_keyword = new wxTextCtrl(this, IDC_KEYWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER);
    m_lookup = new wxButton(this, IDC_LOOKUP, wxString::FromUTF8("検索"));
    m_text = new wxTextCtrl(this, IDC_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(m_keyword, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    line->Add(m_lookup, 0, wxALIGN_CENTER_VERTICAL);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(line, 0, wxEXPAND | wxALL, 5);
    all->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(all);

    m_keyword->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { LookUpBox(); });
    m_lookup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LookUpBox(); });
    m_books.Open(folder);
    // Already called here so that a folder without books is reported before the first look-up.
    showEntries();
}

int CepwingDlg::LookUp(const std::string& keyword)
{
    // ChangeValue, unlike SetValue, sends no text event, so filling the box from code does not
    // look like typing.
    m_keyword->ChangeValue(wxString::FromUTF8(keyword));
    return LookUpBox();
}

int CepwingDlg::LookUpBox()
{
    // Books put into the folder after the window told where they go count from the next look-up.
    if (m_books.BookCount() == 0)
        m_books.Open(m_folder);
    m_lastKeyword = Keyword();
    m_entries = m_books.Lookup(m_lastKeyword);
    showEntries();
    return static_cast<int>(m_entries.size());
}

std::string CepwingDlg::Keyword() const
{
    return std::string(epwing::Trim(m_keyword->GetValue().utf8_string()));
}

std::string CepwingDlg::Translation() const
{
    // The box may have been edited since the last look-up. The entries then belong to another
    // word, and the answer is empty rather than a translation of the old one.
    if (m_entries.empty() || Keyword() != m_lastKeyword)
        return {};
    return epwing::TranslationOf(m_entries.front().text);
}

void CepwingDlg::showEntries()
{
    std::string shown;
    if (m_books.BookCount() == 0) {
        shown = "EPWING 辞書がありません。";
        if (!m_folder.empty())
            shown += "\n辞書は次のフォルダに置いてください:\n" + m_folder;
    } else if (m_lastKeyword.empty()) {
        // Nothing looked up yet: an empty text.
    } else if (m_entries.empty()) {
        shown = "「" + m_lastKeyword + "」は見つかりませんでした。";
    } else {
        const std::string* title = nullptr;
        for (const DepwingEntry& entry : m_entries) {
            // The title is written only where it changes: entries titled A, A, B get two title
            // lines. The pointer stays valid because m_entries is not changed during the loop.
            if (!title || *title != entry.title) {
                title = &entry.title;
                shown += "【" + entry.title + "】\n";
            }
            shown += entry.text;
            // Ends the text's last line if it is still open, so the newline added after it gives
            // one blank line between entries.
            if (!entry.text.empty() && entry.text.back() != '\n')
                shown += '\n';
            shown += '\n';
        }
    }
    m_text->ChangeValue(wxString::FromUTF8(shown));
    // Scrolls back to the top, so a long result starts at its first entry.
    m_text->ShowPosition(0);
}
