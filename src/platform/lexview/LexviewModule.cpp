// liblexview.so: the user-dictionary browser the dictionary command loads by its absolute path.
// Its two entry points keep the names the command binds.

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "codepage/CodePage.h"
#include "lexview/Lexview.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/DdataDocParamDictInfo.h"

namespace {

std::string g_registryKey;

// Turns an entry's Shift-JIS lines into one row of the list box: carriage returns vanish and each
// line feed becomes two spaces, so "a\r\nb" is shown as "a  b".
wxString fromSjis(const std::string& sjis)
{
    std::string out;
    bool replaced = false;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out, &replaced);
    wxString text = wxString::FromUTF8(out);
    text.Replace("\r", "");
    text.Replace("\n", "  ");
    return text;
}

// Shows one dictionary at a time: the choice picks it, fill reads its entries and removeSelected
// deletes the selected one. Row i of m_list stands for m_entries[i] and item i of m_choice for
// m_dicts[i], so neither control may be sorted or filled in another order. The dictionary records
// are borrowed and must outlive the dialog.
class CdicBrowserDlg : public wxDialog {
public:
    CdicBrowserDlg(CengineWorker& worker, std::vector<const CengineAccessDataDict*> dicts)
        : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, wxString::FromUTF8("ユーザー辞書ブラウザ"),
                   wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_worker(worker), m_dicts(std::move(dicts))
    {
        m_choice = new wxChoice(this, wxID_ANY);
        // The program keeps dictionary names in UTF-8; only the entries come from the dictionary in Shift-JIS.
        for (const CengineAccessDataDict* dict : m_dicts) m_choice->Append(wxString::FromUTF8(dict->GetDictName()));
        m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(460, 260));
        auto* remove = new wxButton(this, wxID_ANY, wxString::FromUTF8("削除(&D)"));
        auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("閉じる"));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(remove, 0, wxRIGHT, 6);
        buttons->Add(close);
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(m_choice, 0, wxEXPAND | wxALL, 8);
        all->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
        all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(all);
        m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { fill(); });
        remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { removeSelected(); });
        // Setting the selection from code sends no choice event, so the first dictionary is read
        // by an explicit call.
        if (!m_dicts.empty()) {
            m_choice->SetSelection(0);
            fill();
        }
        CentreOnParent();
    }

private:
    std::string path() const
    {
        const int i = m_choice->GetSelection();
        return i >= 0 ? m_dicts[static_cast<size_t>(i)]->GetPathName() : std::string();
    }
    void fill()
    {
        // Both sides are emptied together before reading. If the read fails the list box stays
        // empty, so no row can be selected that would point at an entry from the dictionary shown
        // before.
        m_entries.clear();
        m_list->Clear();
        if (LexviewList(m_worker, path(), m_entries) != 0) {
            wxMessageBox(wxString::FromUTF8("辞書を開けませんでした。"), GetTitle(), wxOK | wxICON_WARNING, this);
            return;
        }
        for (const DlexviewEntry& entry : m_entries) m_list->Append(fromSjis(entry.text));
    }
    void removeSelected()
    {
        const int i = m_list->GetSelection();
        // No row is selected, for instance right after a refill.
        if (i < 0) return;
        if (LexviewDelete(m_worker, path(), m_entries[static_cast<size_t>(i)]) != 0)
            wxMessageBox(wxString::FromUTF8("この辞書からは削除できません。"), GetTitle(), wxOK | wxICON_WARNING, this);
        // The dictionary is read again after a refusal as well as after a deletion, so rows and
        // entries match what is stored.
        fill();
    }

    CengineWorker& m_worker;
    std::vector<const CengineAccessDataDict*> m_dicts;
    std::vector<DlexviewEntry> m_entries;
    wxChoice* m_choice = nullptr;
    wxListBox* m_list = nullptr;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void SetAppRegistryKey(const char* key)
{
    // The text is copied, so the caller's buffer need not outlive the call; null is stored as an
    // empty key.
    g_registryKey = key ? key : "";
}

// engine: the engine thread (CengineWorker*); dictInfo: the document's dictionary record. 1 when
// the browser ran, 0 when it could not (no window, engine thread or user dictionary).
extern "C" __attribute__((visibility("default"))) int CallDicBrowserDlg(void* engine, void*, void*, void* dictInfo)
{
    auto* worker = static_cast<CengineWorker*>(engine);
    auto* info = static_cast<DdataDocParamDictInfo*>(dictInfo);
    if (!wxTheApp || !worker || !info) return 0;
    std::vector<const CengineAccessDataDict*> dicts;
    // The loop variable must stay a reference: the addresses pushed here point into the document's
    // list, which has to remain unchanged until ShowModal returns. Kinds 2 and 3 are the user
    // dictionaries written to and read only.
    for (const CengineAccessDataDict& dict : info->m_dictList)
        if (dict.GetKind() == 2 || dict.GetKind() == 3) dicts.push_back(&dict);
    if (dicts.empty()) return 0;
    CdicBrowserDlg dialog(*worker, std::move(dicts));
    dialog.ShowModal();
    return 1;
}
