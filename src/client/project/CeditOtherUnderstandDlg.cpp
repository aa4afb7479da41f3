/*
 * Shows the candidate interpretations in an owner-drawn list and lets the user pick one; a second
 * dialog shows a text read-only. The list wraps a candidate afresh both when it is measured and
 * when it is drawn, so font and width must agree in the two places. A new selection retitles the
 * first dialog, while the select button and a double click both go to DoOk, which asks the model
 * before it closes. The model's Shift-JIS texts become Unicode at the moment of measuring or
 * drawing.
 */
#include "project/CeditOtherUnderstandDlg.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgApi.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

constexpr int kIdList = 6015;
constexpr int kMargin = 4;

wxString wide(const std::string& sjis)
{
    std::string text;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, text);
    return wxString::FromUTF8(text);
}

}  // namespace

CeditOtherUnderstandList::CeditOtherUnderstandList(wxWindow* parent, const CeditOtherUnderstandModel& model,
                                                   const wxFont& font)
    : wxVListBox(parent, kIdList, wxDefaultPosition, wxSize(360, 230), wxBORDER_SUNKEN | wxVSCROLL | wxALWAYS_SHOW_SB),
      m_model(model)
{
    // The font comes before the count, so that the items are measured in it; without a valid one
    // the list keeps its own.
    if (font.IsOk())
        SetFont(font);
    SetItemCount(static_cast<size_t>(m_model.GetCount()));
}

wxString CeditOtherUnderstandList::lines(wxDC& dc, size_t n, int width) const
{
    // The widths come from the font now selected in dc, so the caller sets it first. Wrapping
    // works on the Shift-JIS text, and a piece is converted just to be measured.
    const auto wrapped = CeditOtherUnderstandModel::Wrap(
        m_model.GetTexts()[n], width, [&dc](const std::string& piece) { return dc.GetTextExtent(wide(piece)).x; });
    wxString out;
    for (size_t i = 0; i < wrapped.size(); ++i)
        out += (i ? "\n" : "") + wide(wrapped[i]);
    return out;
}

wxCoord CeditOtherUnderstandList::OnMeasureItem(size_t n) const
{
    wxClientDC dc(const_cast<CeditOtherUnderstandList*>(this));
    dc.SetFont(GetFont());
    // This has to match the width OnDrawItem gets by deflating: a client width of 340 leaves 340 -
    // 8 = 332. A narrower drawing width could add lines that the measured height has no room for.
    const int width = GetClientSize().x - 2 * kMargin;
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(lines(dc, n, width), &w, &h);
    return CeditOtherUnderstandModel::ItemHeight(h);
}

void CeditOtherUnderstandList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    const bool selected = IsSelected(n);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
    // The frame reaches one pixel past the item on the left, the right and the bottom so that
    // neighbouring items share their lines.
    dc.DrawRectangle(rect.x - 1, rect.y, rect.width + 2, rect.height + 1);
}

void CeditOtherUnderstandList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    dc.SetFont(GetFont());
    dc.SetTextForeground(
        wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    const wxRect text = wxRect(rect).Deflate(kMargin);
    dc.DrawText(lines(dc, n, text.width), text.GetTopLeft());
}

CeditOtherUnderstandDlg::CeditOtherUnderstandDlg(wxWindow* parent, CeditOtherUnderstandModel model, const wxFont& font)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("別解釈")), m_model(std::move(model))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The list keeps a reference to the model, so it gets the member: the parameter has been moved
    // from.
    m_pList = new CeditOtherUnderstandList(this, m_model, font);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("選択(&S)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    if (m_model.GetCount() > 0) {
        m_pList->SetSelection(0);
        // Setting the selection from code sends no list event, so the title is set by hand.
        SelectionChanged();
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOk(); }, wxID_OK);
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { DoOk(); });
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { SelectionChanged(); });
}

void CeditOtherUnderstandDlg::SelectionChanged()
{
    const int selected = m_pList->GetSelection();
    if (selected >= 0)
        SetTitle(wxString::FromUTF8(m_model.Caption(selected)));
}

bool CeditOtherUnderstandDlg::DoOk()
{
    int chosen = -1;
    if (!m_model.Ok(m_pList->GetSelection(), chosen)) {
        CmsgApi::Shared().Display(this, 8192u, 0u);
        m_pList->SetFocus();
        return false;
    }
    // Set only after the model has agreed; after a refusal or Cancel it stays -1.
    m_nChoice = chosen;
    EndModal(wxID_OK);
    return true;
}

// No handlers are bound: wxDialog itself ends the modal loop for the standard OK and Cancel ids.
CeditSetOriginalDlg::CeditSetOriginalDlg(wxWindow* parent, const wxString& text)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("オリジナル文"))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* field = new wxTextCtrl(this, 6290, text, wxDefaultPosition, wxSize(340, 200),
                                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_PROCESS_ENTER);
    top->Add(field, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("原文にセット(&S)")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
}
