/*
 * Draws a sample text in a given font on a white field. SetSample stores both and forces a
 * repaint; onPaint then builds the wx font from the LOGFONTA and places the text by counted cells.
 */
#include "modules/opt/CoptSamplePreview.h"

#include <wx/dcbuffer.h>

#include "modules/data/CdataDisplay.h"

namespace {

// The text's width in half-width cells: a character beyond ASCII takes two, as on a
// double-byte display.
int cellsOf(const std::string& text)
{
    // Continuation bytes (0x80 to 0xBF) add nothing, so each UTF-8 character counts once: "Aあ" is
    // four bytes but 1 + 2 = 3 cells.
    int cells = 0;
    for (unsigned char c : text) {
        if (c < 0x80)
            cells += 1;
        else if ((c & 0xC0) != 0x80)
            cells += 2;
    }
    return cells;
}

}  // namespace

CoptSamplePreview::CoptSamplePreview(wxWindow* parent, int id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN), m_font(CdataDisplay::Get().GetSystemFont())
{
    // wxAutoBufferedPaintDC requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CoptSamplePreview::onPaint, this);
}

void CoptSamplePreview::SetSample(const LOGFONTA& font, const std::string& text)
{
    m_font = font;
    m_text = text;
    Refresh();
    Update();
}

void CoptSamplePreview::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int pixels = m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight;
    wxFontInfo info = pixels ? wxFontInfo(wxSize(0, pixels)) : wxFontInfo();
    if (m_font.lfFaceName[0])
        info.FaceName(wxString::FromUTF8(m_font.lfFaceName));
    info.Weight(m_font.lfWeight ? m_font.lfWeight : wxFONTWEIGHT_NORMAL).Italic(m_font.lfItalic != 0);
    const wxFont font(info);
    if (font.IsOk())
        dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    const wxSize digit = dc.GetTextExtent("8");
    const wxSize client = GetClientSize();
    // With a client width of 170, a digit width of 8 and 3 cells, x is 85 - 12 + 8 = 81.
    const int x = client.GetWidth() / 2 - (cellsOf(m_text) * digit.GetWidth()) / 2 + digit.GetWidth();
    const int y = client.GetHeight() / 2 - digit.GetHeight() / 2;
    dc.DrawText(wxString::FromUTF8(m_text), x, y);
}
