/*
 * Shows the registration dialog and passes what the user typed to WordenrolStore. Text is
 * Shift-JIS outside the dialog and wxString inside it, so it is converted once when the controls
 * are filled and once more on OK. CreateDicRegDlgJE_2 runs the dialog modally and maps its end to
 * 1 or 2; onOk ends it with wxID_OK only after the store succeeded.
 */
#include "wordenrol/WordenrolDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "codepage/CodePage.h"
#include "wordenrol/Wordenrol.h"

namespace {

// Characters that cannot be converted are tolerated here, since the result just prefills a field
// that the user can correct.
wxString fromSjis(const std::string& sjis)
{
    std::string out;
    bool replaced = false;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out, &replaced);
    return wxString::FromUTF8(out);
}

// Stricter than fromSjis: a replaced character counts as failure, because the substitute would
// otherwise be written into the dictionary.
bool toSjis(const wxString& text, std::string& out)
{
    bool replaced = false;
    return codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, text.utf8_string(), out, &replaced) && !replaced;
}

}  // namespace

CwordenrolDlg::CwordenrolDlg(wxWindow* parent, CengineWorker& worker, std::string dictPath, const std::string& word,
                             int partOfSpeech)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("辞書登録")), m_worker(worker), m_strPath(std::move(dictPath))
{
    m_headword = new wxTextCtrl(this, wxID_ANY, fromSjis(word), wxDefaultPosition, wxSize(280, -1));
    m_pos = new wxChoice(this, wxID_ANY);
    m_pos->Append(wxString::FromUTF8("(指定なし)"));
    int count = 0;
    const DwordenrolPos* parts = WordenrolPartsOfSpeech(count);
    for (int i = 0; i < count; ++i) m_pos->Append(wxString::FromUTF8(parts[i].name));
    // Item 0 is "(指定なし)", so table index i sits at item i + 1: a preset of 2 selects item 3. -1 or
    // an index past the table selects item 0.
    m_pos->SetSelection(partOfSpeech >= 0 && partOfSpeech < count ? partOfSpeech + 1 : 0);
    m_translation = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(280, -1));

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("見出し語(&W)")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_headword, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("品詞(&P)")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pos, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("訳語(&T)")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_translation, 1, wxEXPAND);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 1, wxEXPAND | wxALL, 10);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);
    // The handler does not call Skip(), so wxDialog's own closing on OK does not run and a failed
    // store leaves the dialog open with its text intact.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    CentreOnParent();
}

void CwordenrolDlg::onOk()
{
    DwordenrolEntry entry;
    if (!toSjis(m_headword->GetValue(), entry.headword) || !toSjis(m_translation->GetValue(), entry.translation)) {
        wxMessageBox(wxString::FromUTF8("辞書に登録できない文字が含まれています。"), GetTitle(), wxOK | wxICON_WARNING, this);
        return;
    }
    // Undoes the shift made in the constructor: item 0 becomes -1, which WordenrolSourceLine
    // writes without a code.
    entry.partOfSpeech = m_pos->GetSelection() - 1;
    std::string message;
    if (WordenrolStore(m_worker, m_strPath, entry, message) != 0) {
        wxMessageBox(wxString::FromUTF8(message), GetTitle(), wxOK | wxICON_WARNING, this);
        return;
    }
    EndModal(wxID_OK);
}

int CreateDicRegDlgJE_2(void* parent, CengineWorker* worker, const std::string& dictPath, const std::string& word,
                        int partOfSpeech)
{
    if (!parent || !worker || dictPath.empty()) return -1;
    CwordenrolDlg dialog(static_cast<wxWindow*>(parent), *worker, dictPath, word, partOfSpeech);
    return dialog.ShowModal() == wxID_OK ? 1 : 2;
}
