/*
 * Shows the progress of long work and notes a wish to stop it. The setters store their value and
 * call refresh, which writes the whole stored state to the widgets, so their order does not
 * matter. Cancelling stops nothing by itself: the working code has to let window events run and
 * then read the flag.
 */
#include "modules/cmd/CfindCancelDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <climits>

namespace {
enum { kLine = 6342, kGauge = 6343 };
}  // namespace

CfindCancelDlg::CfindCancelDlg(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8("処理中..."), wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("現在処理中です。しばらくお待ち下さい。")), 0, wxALL, 10);
    m_pLine = new wxStaticText(this, kLine, {}, wxDefaultPosition, wxSize(320, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    top->Add(m_pLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_pGauge = new wxGauge(this, kGauge, 100, wxDefaultPosition, wxSize(320, 18));
    top->Add(m_pGauge, 0, wxEXPAND | wxALL, 10);
    auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));
    top->Add(cancel, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    // Neither handler skips its event, so wxDialog's own closing does not run and the window stays
    // alive, hidden, for its owner to destroy.
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoCancel(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoCancel(); });
}

void CfindCancelDlg::SetCaption(const std::string& caption, bool showMessageLine)
{
    m_caption = caption;
    m_bShowLine = showMessageLine;
    refresh();
}

void CfindCancelDlg::SetRange(int32_t low, int32_t high)
{
    m_nLow = low;
    // A high end below the low one is raised to it: 50 to 10 becomes 50 to 50, which refresh shows
    // as a gauge of length 1.
    m_nHigh = std::max(high, low);
    refresh();
}

void CfindCancelDlg::SetPos(int32_t position)
{
    m_nPos = position;
    refresh();
}

void CfindCancelDlg::SetText(const std::string& text)
{
    if (!m_bShowLine)
        return;
    m_text = text;
    refresh();
}

void CfindCancelDlg::DoCancel()
{
    Hide();
    m_bCancelled = true;
}

void CfindCancelDlg::refresh()
{
    SetTitle(wxString::FromUTF8(m_caption));
    m_pLine->Show(m_bShowLine);
    m_pLine->SetLabel(wxString::FromUTF8(m_text));
    // The gauge counts from 0: the range's low end is its zero.
    const int range = static_cast<int>(std::clamp<int64_t>(int64_t{m_nHigh} - m_nLow, 1, INT32_MAX));
    // The differences are taken in 64 bits because two int32_t ends can lie further apart than an
    // int32_t holds. With the range 100 to 300 and position 150 the gauge gets range 200 and value
    // 50; a position of 90 shows as 0.
    m_pGauge->SetRange(range);
    m_pGauge->SetValue(static_cast<int>(std::clamp<int64_t>(int64_t{m_nPos} - m_nLow, 0, range)));
}
