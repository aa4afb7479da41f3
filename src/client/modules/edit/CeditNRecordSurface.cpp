/*
 * Turns drawing calls into entries of `calls` that can be examined afterwards. Outside a row,
 * Record appends an entry at once; between BeginRow and EndRow it holds entries in m_row, and
 * EndRow shifts them to window coordinates before appending them. A row's entries are therefore
 * missing from `calls` until EndRow. Caret position and scroll bar values are not listed but kept
 * as the latest state.
 */
#include "modules/edit/CeditNRecordSurface.h"

namespace {
bool IsLead(uint8_t c)
{
    // Bytes 0xA1 to 0xDF are left out because they are one-byte katakana in Shift-JIS.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
}  // namespace

std::vector<CeditNRecordSurface::Call> CeditNRecordSurface::Of(const std::string& kind) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

bool CeditNRecordSurface::SetFont(int index, const LOGFONTA& font)
{
    // An index other than 0 means the second font, as in GetMetrics.
    fonts[index == 0 ? 0 : 1] = font;
    return true;
}

void CeditNRecordSurface::MeasureAdvances(int, const char* text, int32_t length, int32_t* out)
{
    ++measures;
    // Advances are cumulative, and both bytes of a two-byte character get the end of the whole
    // character. With charWidth 8, one single-byte character and then a two-byte one give 8, 24,
    // 24.
    int32_t x = 0;
    for (int32_t i = 0; i < length; ++i) {
        // A lead byte at the very end counts as one byte, which keeps the write to out[i + 1]
        // inside the length.
        if (IsLead(static_cast<uint8_t>(text[i])) && i + 1 < length) {
            x += 2 * charWidth;
            out[i] = x;
            out[i + 1] = x;
            ++i;
        } else {
            x += charWidth;
            out[i] = x;
        }
    }
}

void CeditNRecordSurface::Record(Call call)
{
    call.rowX = -1;
    call.rowY = -1;
    if (m_inRow)
        m_row.push_back(std::move(call));
    else
        calls.push_back(std::move(call));
}

bool CeditNRecordSurface::BeginRow(int32_t, int32_t)
{
    // Rows do not nest; a second call is refused and leaves the open row's entries alone.
    if (m_inRow) return false;
    m_inRow = true;
    m_row.clear();
    return true;
}

void CeditNRecordSurface::EndRow(int32_t x, int32_t y, int32_t, int32_t)
{
    m_inRow = false;
    // A fill from 5 to 15 in a row copied to x 100 is listed as 105 to 115. Text entries never set
    // x2 and y2, so in a row those end up as the row's origin.
    for (Call& c : m_row) {
        c.x += x;
        c.y += y;
        c.x2 += x;
        c.y2 += y;
        c.rowX = x;
        c.rowY = y;
        calls.push_back(std::move(c));
    }
    m_row.clear();
}

void CeditNRecordSurface::Text(int32_t x, int32_t y, const char* text, int32_t length, int font, bool bold,
                               COLORREF fg, COLORREF bg, bool opaque)
{
    Call c;
    c.kind = "text";
    c.x = x;
    c.y = y;
    c.text.assign(text, static_cast<size_t>(length));
    c.font = font;
    c.bold = bold;
    c.fg = fg;
    c.bg = bg;
    c.opaque = opaque;
    Record(std::move(c));
}

void CeditNRecordSurface::Fill(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour)
{
    Call c;
    c.kind = "fill";
    c.x = x;
    c.y = y;
    c.x2 = x + width;
    c.y2 = y + height;
    c.bg = colour;
    Record(std::move(c));
}

void CeditNRecordSurface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeditNTool pen)
{
    Record({"line", x1, y1, x2, y2, {}, 0, false, pen.colour, 0, false, 0, 0});
}

void CeditNRecordSurface::Rectangle(int32_t l, int32_t t, int32_t r, int32_t b, DeditNTool pen, DeditNTool brush)
{
    // For shapes, `opaque` tells whether the brush fills; the brush colour is stored even when it
    // does not.
    Record({"rect", l, t, r, b, {}, 0, false, pen.colour, brush.colour, !brush.none, 0, 0});
}

void CeditNRecordSurface::Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, DeditNTool pen, DeditNTool brush)
{
    Record({"ellipse", l, t, r, b, {}, 0, false, pen.colour, brush.colour, !brush.none, 0, 0});
}

void CeditNRecordSurface::Arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t, int32_t, int32_t, int32_t,
                              DeditNTool pen)
{
    Record({"arc", l, t, r, b, {}, 0, false, pen.colour, 0, false, 0, 0});
}

void CeditNRecordSurface::Polygon(const POINT* points, int count, DeditNTool pen, DeditNTool brush)
{
    Call c{"polygon", 0, 0, 0, 0, {}, 0, false, pen.colour, brush.colour, !brush.none, 0, 0};
    // Only the first and last points are kept. An empty polygon leaves all four coordinates zero
    // and its points are not read.
    if (count > 0) {
        c.x = points[0].x;
        c.y = points[0].y;
        c.x2 = points[count - 1].x;
        c.y2 = points[count - 1].y;
    }
    Record(std::move(c));
}

void CeditNRecordSurface::CreateCaret(int32_t, int32_t height)
{
    caretHeight = height;
    caretShown = false;
    // Bypasses Record, so the entry is listed at once even while a row is open; hence the -1 pair
    // is given here.
    calls.push_back({"createcaret", 0, 0, 0, height, {}, 0, false, 0, 0, false, -1, -1});
}

void CeditNRecordSurface::ShowCaretAt(int32_t x, int32_t y)
{
    caretX = x;
    caretY = y;
    caretShown = true;
}

void CeditNRecordSurface::SetScrollBar(int32_t minimum, int32_t maximum, int32_t position, bool)
{
    scrollMin = minimum;
    scrollMax = maximum;
    scrollPos = position;
}
