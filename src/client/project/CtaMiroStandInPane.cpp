/*
 * Shows the pair document as a plain table of line number, original and translation, painted
 * straight from the document on each paint event. The document is looked up through the view every
 * time, so the pane works before one exists and shows only the empty columns. A click or incoming
 * focus makes this pane the view's current one, which the paint code marks with a frame.
 */
#include "project/CtaMiroStandInPane.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataNBase.h"
#include "modules/frame/CframeUpdateRules.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroView.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {

// Converts document text for display; a null pointer gives an empty string.
wxString fromShiftJis(const char* text)
{
    std::u16string wide;
    codepage::ToUTF16(codepage::kShiftJIS, text ? std::string_view(text) : std::string_view(), wide);
    wxString out;
    for (char16_t c : wide)
        out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

}  // namespace

CtaMiroStandInPane::CtaMiroStandInPane(CtaMiroView& view, wxWindow* parent, unsigned flags)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(view), m_flags(flags)
{
    // Required by the auto-buffered context in OnPaint, which clears the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxFont(wxFontInfo(11).FaceName("Noto Sans CJK JP")));
    Bind(wxEVT_PAINT, &CtaMiroStandInPane::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CtaMiroStandInPane::OnMouse, this);
    // Focus that arrives without a click also has to make this the current pane. Skipping lets the
    // default focus handling run.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_view.SetCurrentPane(this);
        e.Skip();
    });
}

CdataNBase* CtaMiroStandInPane::pairDoc() const
{
    auto* doc = m_view.GetMiroDoc();
    return doc ? doc->GetPairDoc() : nullptr;
}

int CtaMiroStandInPane::GetLineHeight() { return GetCharHeight() + 2; }

void CtaMiroStandInPane::Activate()
{
    m_view.SetCurrentPane(this);
    // A hidden pane becomes current without taking the keyboard focus.
    if (IsShown())
        SetFocus();
}

bool CtaMiroStandInPane::HasFocus() const { return wxWindow::FindFocus() == this; }

void CtaMiroStandInPane::FillState(DframeCmdState& state)
{
    state.trsBusy = IsTrsBusy();
    state.alignMode = m_align;
    auto* doc = pairDoc();
    // A document not yet made counts as empty, just as one without lines does.
    state.docEmpty = !doc || doc->GetLineCount() < 1;
    state.numbersSentences = true;
}

void CtaMiroStandInPane::OnMouse(wxMouseEvent& event)
{
    Activate();
    event.Skip();
}

void CtaMiroStandInPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    const int line = GetLineHeight();
    const int numberWidth = dc.GetTextExtent("0000").x + 8;
    // The space beside the number column is halved. With a width of 800 and numberWidth 40 each
    // column gets 380, and the translation text starts at 40 + 380 + 4 = 424. Very narrow windows
    // keep 40 per column.
    const int column = std::max(40, (size.x - numberWidth) / 2);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.DrawLine(numberWidth, 0, numberWidth, size.y);
    dc.DrawLine(numberWidth + column, 0, numberWidth + column, size.y);
    auto* doc = pairDoc();
    if (!doc)
        return;
    char buffer[2049];
    int y = 2;
    // Lines count from 1, and painting stops at the first row below the window's bottom edge.
    for (int32_t i = 1; i <= doc->GetLineCount() && y < size.y; ++i) {
        // A negative result means no text and leaves the cell empty. Both sides can share the
        // buffer because the original is already converted to a wxString before the second call
        // overwrites it.
        const wxString org = doc->GetVisibleText(i, 0, buffer, sizeof buffer, 0) >= 0 ? fromShiftJis(buffer) : wxString();
        const wxString trn = doc->GetVisibleText(i, 1, buffer, sizeof buffer, 0) >= 0 ? fromShiftJis(buffer) : wxString();
        // The shading of even rows goes down before the text, which it would otherwise cover.
        if (i % 2 == 0) {
            dc.SetBrush(wxBrush(wxColour(235, 242, 252)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(0, y - 1, size.x, line);
        }
        dc.SetTextForeground(wxColour(120, 120, 120));
        dc.DrawText(wxString::Format("%d", i), 4, y);
        dc.SetTextForeground(*wxBLACK);
        // Clipping keeps a long original out of the translation column. Each region is destroyed
        // before the next is set, because wx intersects a new region with the one still active.
        dc.SetClippingRegion(numberWidth + 4, y, column - 8, line);
        dc.DrawText(org, numberWidth + 4, y);
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(numberWidth + column + 4, y, column - 8, line);
        dc.DrawText(trn, numberWidth + column + 4, y);
        dc.DestroyClippingRegion();
        y += line;
    }
    // Drawn last so that the row shading cannot paint over the frame.
    if (m_view.GetCurrentPane() == this) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}
