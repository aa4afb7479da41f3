/*
 * Shows a word's meanings and synonyms in a wxWidgets dialog and hands back the one the user
 * takes. createThesDlg turns the Shift-JIS word into UTF-8, lets CthesData::Find choose a
 * thesaurus, runs CthesDlg modally and keeps the answer in g_chosen, again as Shift-JIS. The
 * dialog looks the word up once, in its constructor, and its event handlers work on that stored
 * result. g_chosen is shared by all callers, so GetWord has to be read before the next
 * createThesDlg.
 */
#include "synpick/Cthes.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "codepage/CodePage.h"

namespace {

std::string g_chosen;

// Text that cannot be converted is passed on unchanged, so the caller gets no sign of the failure.
std::string toUtf8(const std::string& sjis)
{
    std::string out;
    return codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out) ? out : sjis;
}

std::string toSjis(const std::string& utf8)
{
    std::string out;
    return codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out) ? out : utf8;
}

// Meanings on the left, the synonyms of the selected meaning on the right, the word to take below.
class CthesDlg : public wxDialog {
public:
    CthesDlg(wxWindow* parent, const CthesData& thes, const std::string& word)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("シソーラス"), wxDefaultPosition, wxSize(520, 360),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        // The results are copied into m_meanings, so the thesaurus object may be a temporary that
        // ends with the constructor call.
        const CthesData::Eresult result = thes.Lookup(word, m_meanings);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("単語: " + word)), 0, wxALL, 6);
        auto* lists = new wxBoxSizer(wxHORIZONTAL);
        // The parent window owns its child controls and deletes them, so the plain pointers kept
        // here are never freed by this class.
        m_pMeanings = new wxListBox(this, wxID_ANY);
        m_pSynonyms = new wxListBox(this, wxID_ANY);
        // One row per meaning in the same order, since showMeaning uses the row number as an index
        // into m_meanings. A meaning without synonyms still gets its row.
        for (const CthesData::Dmeaning& m : m_meanings)
            m_pMeanings->Append(wxString::FromUTF8(m.partOfSpeech + " " + (m.synonyms.empty() ? "" : m.synonyms[0])));
        lists->Add(m_pMeanings, 1, wxEXPAND | wxRIGHT, 4);
        lists->Add(m_pSynonyms, 1, wxEXPAND);
        top->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
        m_pMessage = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(CthesData::Describe(result)));
        top->Add(m_pMessage, 0, wxALL, 6);
        m_pWord = new wxTextCtrl(this, wxID_ANY);
        top->Add(m_pWord, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
        top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
        SetSizer(top);
        m_pMeanings->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { showMeaning(e.GetSelection()); });
        m_pSynonyms->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { m_pWord->SetValue(e.GetString()); });
        m_pSynonyms->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
            m_pWord->SetValue(e.GetString());
            EndModal(wxID_OK);
        });
        // Selecting a row from code sends no event, so the first meaning has to be shown by an
        // explicit call.
        if (!m_meanings.empty()) {
            m_pMeanings->SetSelection(0);
            showMeaning(0);
        }
        // The OK button exists only once the button sizer has been created above. Without a
        // meaning it stays disabled and the dialog can only be cancelled.
        FindWindow(wxID_OK)->Enable(!m_meanings.empty());
    }
    std::string Chosen() const { return m_pWord->GetValue().utf8_string(); }

private:
    // Clears the synonyms before checking the index, so a deselection (-1) leaves that list empty.
    // The word field keeps its text then, and also when the meaning has no synonyms.
    void showMeaning(int index)
    {
        m_pSynonyms->Clear();
        if (index < 0 || index >= static_cast<int>(m_meanings.size()))
            return;
        for (const std::string& s : m_meanings[static_cast<size_t>(index)].synonyms)
            m_pSynonyms->Append(wxString::FromUTF8(s));
        if (!m_meanings[static_cast<size_t>(index)].synonyms.empty()) {
            m_pSynonyms->SetSelection(0);
            m_pWord->SetValue(m_pSynonyms->GetString(0));
        }
    }

    std::vector<CthesData::Dmeaning> m_meanings;
    wxListBox* m_pMeanings;
    wxListBox* m_pSynonyms;
    wxStaticText* m_pMessage;
    wxTextCtrl* m_pWord;
};

}  // namespace

std::vector<std::string> Cthes::Folders(const std::string& commonFolder)
{
    std::vector<std::string> folders;
    // Find stops at the first thesaurus it meets, so the common folder takes precedence over the
    // system's.
    if (!commonFolder.empty())
        folders.push_back((std::filesystem::path(commonFolder) / "mythes").string());
    folders.push_back("/usr/share/mythes");
    return folders;
}

wxDialog* Cthes::MakeDialog(wxWindow* parent, const std::string& commonFolder, const std::string& word)
{
    return new CthesDlg(parent, CthesData::Find(Folders(commonFolder)), toUtf8(word));
}

int Cthes::createThesDlg(wxWindow* parent, const std::string& commonFolder, const std::string& word)
{
    // Cleared first, so that GetWord gives an empty string after a cancel and not the word of an
    // earlier call.
    g_chosen.clear();
    CthesDlg dialog(parent, CthesData::Find(Folders(commonFolder)), toUtf8(word));
    // The field can be edited, so the result may be a word from neither list; an emptied field
    // counts as a cancel.
    if (dialog.ShowModal() != wxID_OK || dialog.Chosen().empty())
        return 0;
    g_chosen = toSjis(dialog.Chosen());
    return 1;
}

std::string Cthes::GetWord() { return g_chosen; }
