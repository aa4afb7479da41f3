/*
 * Lets the user type an address or pick one from the stored history, and keeps the address and the
 * picked title for the caller to read afterwards. The history is stored oldest first and listed in
 * reverse, so HistoryItems and TitleAt must agree on the same reversal. Choosing an entry updates
 * the title at once, while the address is taken only on OK. A separate map records the wished
 * input-method state of each window.
 */
#include "CfileUrlOpenDlg.h"

#include "modules/data/CdataAppParam.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>

namespace {
// The window's address serves only as a key and is never dereferenced.
std::map<const wxWindow*, bool>& imeWishes()
{
    static std::map<const wxWindow*, bool> wishes;
    return wishes;
}
}  // namespace

void SetImeOpen(const wxWindow* window, bool open)
{
    if (window)
        imeWishes()[window] = open;
}

bool IsImeOpen(const wxWindow* window)
{
    // Looking up with find adds no entry for an unknown window, which simply counts as closed.
    auto it = imeWishes().find(window);
    return it != imeWishes().end() && it->second;
}

std::vector<std::string> CfileUrlOpenDlg::HistoryItems(const CdataAppParam& settings)
{
    auto& web = const_cast<CdataAppParam&>(settings).GetWebSearchSetting();
    // The cast is needed only to call the accessor; the settings are read and the URLs copied.
    return {web.pageUrls.rbegin(), web.pageUrls.rend()};
}

std::string CfileUrlOpenDlg::TitleAt(const CdataAppParam& settings, int p)
{
    auto& web = const_cast<CdataAppParam&>(settings).GetWebSearchSetting();
    // Turns the list position into a storage index: with 5 URLs, entry 0 is index 4 and entry 4 is
    // index 0. Position 5 gives -1 and so an empty title, as does an index beyond the stored
    // titles.
    const int index = static_cast<int>(web.pageUrls.size()) - p - 1;
    return index >= 0 && index < static_cast<int>(web.pageTitles.size()) ? web.pageTitles[index] : std::string();
}

CfileUrlOpenDlg::CfileUrlOpenDlg(wxWindow* parent, CdataAppParam& settings)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("URLを開く")), m_settings(settings)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pUrl = new wxComboBox(this, kUrlBox, wxEmptyString, wxDefaultPosition, wxSize(420, -1));
    m_pTitle = new wxTextCtrl(this, kTitleBox, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    sizer->Add(m_pUrl, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_pTitle, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("開く(&O)")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0, wxALL, 4);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(sizer);

    for (const auto& url : HistoryItems(settings))
        m_pUrl->Append(wxString::FromUTF8(url));
    m_pUrl->SetValue(kPrefix);
    m_pUrl->SetInsertionPointEnd();
    if (IsImeOpen(this))
        SetImeOpen(this, false);
    m_pUrl->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { ChooseEntry(e.GetSelection()); });
    Bind(wxEVT_BUTTON, &CfileUrlOpenDlg::onOk, this, wxID_OK);
    // GTK selects the whole text when the box takes the focus: the caret goes behind the scheme again.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown())
            CallAfter([this] {
                // CallAfter delays this until the show event has been handled, so the caret is
                // placed after the focus change.
                m_pUrl->SetFocus();
                m_pUrl->SetInsertionPointEnd();
            });
        e.Skip();
    });
}

void CfileUrlOpenDlg::ChooseEntry(int p)
{
    m_strTitle = TitleAt(m_settings, p);
    m_pTitle->SetValue(wxString::FromUTF8(m_strTitle));
}

void CfileUrlOpenDlg::onOk(wxCommandEvent& event)
{
    // The text is stored before Skip passes the event on to the standard handling, which closes
    // the dialog. After a cancel the stored address stays empty.
    m_strUrl = m_pUrl->GetValue().utf8_string();
    event.Skip();
}
