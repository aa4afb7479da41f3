/*
 * Turns the text, marks, fills and caret moves of a pair display into calls on a drawing surface,
 * with colours looked up in a colour table. Init must come first; it ends in SetFonts, which
 * derives the character cell that the marks are scaled to. Drawing then runs between OpenDC and
 * CloseDC, optionally through a row buffer. The open flag can only be set once Init has stored a
 * surface and a colour table, so the primitives test that flag instead of the pointers. The text
 * colours persist between calls, and number drawing replaces them too.
 */
#include "modules/edit/CeditNPaint.h"

#include "modules/edit/IeditNEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Shared by every paint context: they hold the last measured text only.
std::vector<int32_t> g_widthsEuropean;
std::vector<int32_t> g_widthsJapanese;
}  // namespace

// Calls back into the owner through SetFonts (ResizeToParent, then Redraw), so the owner must be
// ready for both before this returns. A missing argument leaves the context untouched.
int16_t CeditNPaint::Init(IeditNEditor* owner, CeditNColor* colours, IeditNSurface* surface, bool condenseLines)
{
    if (!owner || !colours || !surface) return -1;
    m_owner = owner;
    m_colours = colours;
    m_surface = surface;
    m_condense = condenseLines;
    CheckGreyLevels();
    // The stock GUI font until the settings give their own.
    LOGFONTA base;
    base.lfHeight = -13;
    SetFaceName(base, "Sans");
    LOGFONTA japanese = base;
    japanese.lfCharSet = SHIFTJIS_CHARSET;
    m_leading[0] = m_leading[1] = 0;
    return SetFonts(japanese, base);
}

void CeditNPaint::CheckGreyLevels()
{
    // A true-colour surface shows every grey level apart.
    if (m_colours) m_colours->SetGreyFlag(1);
}

// Weight, italic and underline are cleared because bold is chosen per DrawText call and underlines
// are drawn as filled bands. m_fonts changes only after the surface has accepted both fonts, so
// until then it holds the pair to restore.
int16_t CeditNPaint::SetFonts(LOGFONTA japanese, LOGFONTA european)
{
    if (!m_surface) return -1;
    LOGFONTA fonts[2] = {japanese, european};
    fonts[0].lfCharSet = SHIFTJIS_CHARSET;
    for (LOGFONTA& f : fonts) {
        f.lfWeight = FW_NORMAL;
        f.lfItalic = 0;
        f.lfUnderline = 0;
    }
    for (int i = 0; i < 2; ++i)
        if (!m_surface->SetFont(i, fonts[i])) {
            // Put back the fonts already replaced, so the metrics still describe what is drawn.
            for (int j = 0; j < i; ++j) m_surface->SetFont(j, m_fonts[j]);
            return -1;
        }
    m_fonts[0] = fonts[0];
    m_fonts[1] = fonts[1];
    // The unit of horizontal layout: the widest "8" of both fonts.
    int32_t width = 0, height = 0;
    for (int i = 0; i < 2; ++i) {
        int32_t adv = 0;
        m_surface->MeasureAdvances(i, "8", 1, &adv);
        width = std::max(width, adv);
        DeditNFontMetrics m = m_surface->GetMetrics(i);
        m_ascent[i] = m.ascent;
        // When condensing, half the internal leading is cut from the line and text is raised by
        // half of that. A height of 20 with an internal leading of 6 gives halfLeading 3, a line
        // of 17 and an m_leading of 1.
        const int32_t halfLeading = m.internalLeading / 2;
        if (m.height > height) height = m_condense ? m.height - halfLeading : m.height;
        m_leading[i] = (m_condense && halfLeading > 0) ? halfLeading / 2 : 0;
    }
    // At least 1 each, so the cell never has a zero or negative size whatever the surface
    // measures.
    m_charWidth = std::max<int32_t>(width, 1);
    m_lineHeight = std::max<int32_t>(height, 1);
    // The negative mode passes the focus test, rebuilds the caret at the new line height and parks
    // it far outside the view.
    SetCaret(-1000, -1000, -1);
    if (m_owner) {
        m_owner->ResizeToParent();
        m_owner->Redraw(1, 1, -1, 6);
    }
    return 0;
}

void CeditNPaint::SelectFont(int16_t index)
{
    if (index < 0) return;
    m_font = index == 0 ? 0 : 1;
}

// Sessions are not counted: one CloseDC ends the session however often this was called. A caller
// that got 0 should leave the closing to the one that got 1.
int16_t CeditNPaint::OpenDC()
{
    if (m_open) return 0;
    if (!m_surface || !m_surface->Begin()) return -1;
    m_open = true;
    return 1;
}

void CeditNPaint::CloseDC()
{
    if (!m_open) return;
    // A row still buffered is ended with an empty rectangle first, so the surface never sees End
    // inside an open row and the next session can buffer again.
    if (m_buffered) EndBuffer(0, 0, 0, 0);
    m_surface->End();
    m_open = false;
}

int16_t CeditNPaint::BeginBuffer(int32_t width, int32_t height)
{
    if (!m_open || m_buffered) return 0;
    if (!m_surface->BeginRow(std::max<int32_t>(width, 1), std::max<int32_t>(height, 1))) return 0;
    m_buffered = true;
    return 1;
}

void CeditNPaint::EndBuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!m_buffered) return;
    m_surface->EndRow(x, y, width, height);
    m_buffered = false;
}

// A negative mode creates the caret and shows it, 0 hides it, a positive one moves and shows it.
// Without the focus only the negative mode has an effect.
void CeditNPaint::SetCaret(int32_t x, int32_t y, int16_t mode)
{
    if (!m_owner || !m_surface) return;
    if (!m_surface->HasFocus() && mode >= 0) return;
    if (mode < 0) m_surface->CreateCaret(2, m_lineHeight);
    if (mode == 0) {
        m_surface->HideCaret();
        return;
    }
    // Raised by the Japanese font's leading, the same shift DrawText gives that font, so the input
    // method lines up with the drawn text.
    m_surface->SetImePosition(x, y - m_leading[0]);
    m_surface->ShowCaretAt(x, y);
}

void CeditNPaint::SetScrollRange(int32_t range, int32_t position)
{
    if (!m_surface) return;
    // A negative position passes the range on unscaled and leaves m_divisor as it was.
    if (position < 0) {
        m_surface->SetScrollBar(1, range, 0, true);
        return;
    }
    if (range == 1) range = 2;
    // Keeps the bar's range below 30000: a range of 45000 gives divisor 2 and a bar range of
    // 22500. Bar positions must be multiplied by GetScrollDivisor to get back to real ones, which
    // loses up to divisor - 1 units.
    m_divisor = range / 30000 + 1;
    m_surface->SetScrollBar(1, range / m_divisor, position / m_divisor, true);
}

// The returned pointers lead into buffers shared by all contexts: the next call, on any of them,
// overwrites the values and may move the storage. Copy what must last longer.
void CeditNPaint::MeasureWidths(const char* text, int32_t length, const int32_t** european,
                                const int32_t** japanese)
{
    // Grown to the longest text measured: a fixed buffer would be overrun by a long side.
    const size_t need = static_cast<size_t>(std::max<int32_t>(length, 0)) + 1;
    // Only one size is tested, so both vectors must always grow together.
    if (g_widthsEuropean.size() < need) {
        g_widthsEuropean.resize(std::max<size_t>(need, 5000));
        g_widthsJapanese.resize(std::max<size_t>(need, 5000));
    }
    // Clearing first means that a missing surface or text yields zero widths instead of those of
    // the previous text.
    std::fill_n(g_widthsEuropean.begin(), need, 0);
    std::fill_n(g_widthsJapanese.begin(), need, 0);
    if (m_surface && text && length > 0) {
        m_surface->MeasureAdvances(1, text, length, g_widthsEuropean.data());
        m_surface->MeasureAdvances(0, text, length, g_widthsJapanese.data());
    }
    if (european) *european = g_widthsEuropean.data();
    if (japanese) *japanese = g_widthsJapanese.data();
}

int32_t CeditNPaint::GetTextWidth(const char* text, int32_t length)
{
    if (!m_surface || !text || length <= 0) return 0;
    // A local vector rather than the shared ones, so widths obtained from MeasureWidths stay valid
    // across this call. The advances are cumulative, hence the last one is the whole width.
    std::vector<int32_t> adv(static_cast<size_t>(length));
    m_surface->MeasureAdvances(m_font, text, length, adv.data());
    return adv.back();
}

void CeditNPaint::FillPalette(int32_t x, int32_t y, int32_t width, int32_t height, int32_t index, int16_t flag)
{
    if (!m_open) return;
    m_surface->Fill(x, y, width, height, flag ? m_colours->GetState(index) : m_colours->GetBackground(index));
}

// Kinds 0 to 3 select a table as the background does in SetColors; any other value is itself the
// colour. Literal colours 0 to 3, black among them, therefore cannot be passed this way.
void CeditNPaint::FillPaletteKind(int32_t x, int32_t y, int32_t width, int32_t height, int32_t index, int32_t kind)
{
    if (!m_open) return;
    COLORREF c;
    if (kind == 1 || kind == 3)
        c = m_colours->GetState(index);
    else if (kind == 0 || kind == 2)
        c = m_colours->GetBackground(index);
    else
        c = static_cast<COLORREF>(kind);
    m_surface->Fill(x, y, width, height, c);
}

void CeditNPaint::FillBrush(const RECT& r, int32_t brush)
{
    if (!m_open) return;
    m_surface->Fill(r.left, r.top, r.right - r.left, r.bottom - r.top, m_colours->GetBrushColor(brush));
}

void CeditNPaint::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen)
{
    if (!m_open) return;
    m_surface->Line(x1, y1, x2, y2, Pen(pen));
}

// Read `kind` as two bits: bit 0 takes the background from GetState instead of GetBackground, bit
// 1 takes the text from GetState instead of the slots. Kind 2 thus pairs a state text with a plain
// background. A slot index outside 0 to 127 gives black text, and an unknown kind keeps the
// current colours.
void CeditNPaint::SetColors(int32_t text, int32_t background, int16_t kind)
{
    if (!m_colours) return;
    auto textPal = [&](int32_t i) { return (i >= 0 && i <= 127) ? m_colours->GetSlot(i) : COLORREF{0}; };
    switch (kind) {
    case 0:
        m_fg = textPal(text);
        m_bg = m_colours->GetBackground(background);
        break;
    case 1:
        m_fg = textPal(text);
        m_bg = m_colours->GetState(background);
        break;
    case 2:
        m_fg = m_colours->GetState(text);
        m_bg = m_colours->GetBackground(background);
        break;
    case 3:
        m_fg = m_colours->GetState(text);
        m_bg = m_colours->GetState(background);
        break;
    default:
        break;
    }
}

void CeditNPaint::DrawText(int32_t x, int32_t y, const char* text, int32_t length, int16_t bold, int16_t underline)
{
    if (!m_open || !text || length <= 0) return;
    if (underline != 0) {
        const int32_t width = GetTextWidth(text, length);
        // The baseline as drawn: the text below is raised by the same leading, so the band must be
        // too. It is filled before the text to let the glyphs lie on top.
        const int32_t base = y + m_ascent[m_font] - m_leading[m_font];
        if (underline == 1) m_surface->Fill(x, base, width, 4, m_colours->GetBrushColor(8));
        if (underline == 2) m_surface->Fill(x, base, width, 4, m_colours->GetBrushColor(9));
        // Both bands at once: four pixels of brush 9, then the upper two covered with brush 8.
        // Swapping the fills would hide the first colour.
        if (underline == 3) {
            m_surface->Fill(x, base, width, 4, m_colours->GetBrushColor(9));
            m_surface->Fill(x, base, width, 2, m_colours->GetBrushColor(8));
        }
    }
    m_surface->Text(x, y - m_leading[m_font], text, length, m_font, bold == 1, m_fg, m_bg, !m_transparent);
}

void CeditNPaint::DrawColoredText(int32_t x, int32_t y, const char* text, int32_t length, int32_t textIndex,
                                  int32_t backIndex, int16_t kind, int16_t bold, int16_t underline)
{
    SetColors(textIndex, backIndex, kind);
    DrawText(x, y, text, length, bold, underline);
}

// Right-aligned on the cell width, with `right` as the last pixel covered. The colours set here
// stay in force for later DrawText calls.
void CeditNPaint::DrawNumber(int32_t right, int32_t y, long number, int32_t colour, int32_t back, int16_t inverted,
                             const char* format)
{
    if (!m_open) return;
    if (inverted == 1) {
        m_fg = m_colours->GetSlot(151);
        m_bg = m_colours->GetSlot(152);
    } else {
        if (colour < 0 || colour > 12) colour = 9;
        m_fg = m_colours->GetState(colour);
        m_bg = m_colours->GetState(back);
    }
    char buf[64];
    // Only zero-padded widths ("%0Nld") are taken from the format; anything else is the plain form.
    int pad = 0;
    // The format itself never reaches snprintf. "%05ld" gives pad 5, so 42 prints as "00042".
    // Reading stops once pad reaches 20, and digits left over then fail the comparison and select
    // the plain form.
    if (format && format[0] == '%' && format[1] == '0') {
        const char* p = format + 2;
        while (*p >= '0' && *p <= '9' && pad < 20) pad = pad * 10 + (*p++ - '0');
        if (std::strcmp(p, "ld") != 0) pad = 0;
    }
    if (pad > 0)
        std::snprintf(buf, sizeof buf, "%0*ld", pad, number);
    else
        std::snprintf(buf, sizeof buf, "%ld", number);
    const auto len = static_cast<int32_t>(std::strlen(buf));
    // Two digits in a cell of 8 with right at 100 start at 85 and fill pixels 85 to 100.
    const int32_t left = right - len * m_charWidth + 1;
    m_surface->Text(left, y - m_leading[m_font], buf, len, m_font, false, m_fg, m_bg, !m_transparent);
}

// Selection swaps indexes 3 and 4. A filled mark uses the same index for outline and inside; an
// unfilled one paints its inside with the opposite index.
void CeditNPaint::GlyphTools(int16_t selected, bool filled, DeditNTool& pen, DeditNTool& brush) const
{
    if (filled) {
        pen = Pen(selected ? 4 : 3);
        brush = Brush(selected ? 4 : 3);
    } else {
        pen = Pen(selected ? 4 : 3);
        brush = Brush(selected ? 3 : 4);
    }
}

// In a cell of 8 by 16 the bar lies at y + 4 and the stem runs from there to y + 12 at x + 4.
void CeditNPaint::DrawTeeMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, false, pen, brush);
    m_surface->Line(x, y + h / 4, x + w, y + h / 4, pen);
    m_surface->Line(x + w / 2, y + h / 4, x + w / 2, y + h - h / 4, pen);
}

void CeditNPaint::DrawBoxMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, false, pen, brush);
    m_surface->Rectangle(x + w / 8, y + h / 3, x + w - w / 8, y + h - h / 3, pen, brush);
}

// Both end points lie on the right edge: with a height of 16 the box spans y + 4 to y + 12 and the
// ends are at y + 6 and y + 10.
void CeditNPaint::DrawArcMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, false, pen, brush);
    m_surface->Arc(x, y + h / 4, x + w, y + h - h / 4, x + w, y + h / 4 + h / 8, x + w, y + h - h / 4 - h / 8, pen);
}

void CeditNPaint::DrawLockMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, true, pen, brush);
    const int32_t bottom = y + h - h / 8;
    m_surface->Rectangle(x, y + h / 2 - h / 8, x + w, bottom, pen, brush);
    m_surface->Ellipse(x + 1, y + h / 8, x + w - 1, y + h - h / 2, pen, {0, true});
    // Uses the opposite pen to the body, since the body's own colour would not show on its filled
    // inside.
    m_surface->Line(x + w - w / 4, bottom, x + w - w / 4, bottom - h / 2, Pen(selected ? 3 : 4));
}

// Unlike DrawLockMark the body is unfilled, and its four sides are drawn again one pixel inside
// the right and bottom bounds.
void CeditNPaint::DrawUserLockMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, false, pen, brush);
    const int32_t top = y + h / 2 - h / 8, bottom = y + h - h / 8;
    m_surface->Rectangle(x, top, x + w, bottom, pen, brush);
    m_surface->Line(x, top, x + w - 1, top, pen);
    m_surface->Line(x + w - 1, top, x + w - 1, bottom - 1, pen);
    m_surface->Line(x + w - 1, bottom - 1, x, bottom - 1, pen);
    m_surface->Line(x, bottom - 1, x, top, pen);
    const int32_t l = x + 1, t = y + h / 8, r = x + w, b = y + h - h / 2;
    // Both ends share one height below the middle of the arc's box: for a height of 16 the box is
    // y + 2 to y + 8 and the ends are at y + 9.
    const int32_t ends = (t + b) / 2 + h / 4;
    m_surface->Arc(l, t, r, b, r, ends, l, ends, pen);
}

// The shaft runs from upper right to lower left. The triangle sits on its lower end, so the arrow
// points down and left.
void CeditNPaint::DrawArrowMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    DeditNTool pen, brush;
    GlyphTools(selected, true, pen, brush);
    m_surface->Line(x + w - w / 8, y + h / 3, x + w / 8, y + h - h / 3, pen);
    const POINT tri[3] = {{x + w / 8, y + h / 2}, {x + w / 8, y + h - h / 3}, {x + w / 2, y + h - h / 3}};
    m_surface->Polygon(tri, 3, pen, brush);
}

void CeditNPaint::DrawExclamationMark(int32_t x, int32_t y, int16_t selected)
{
    if (!m_open) return;
    const int32_t w = m_charWidth, h = m_lineHeight;
    const DeditNTool pen = Pen(5);
    const DeditNTool brush = Brush(selected ? 4 : 3);
    const int32_t c = x + w / 2;
    // The - 1 here and the + 1 in the second shape leave a gap between stroke and dot: with a
    // height of 16 the stroke ends at y + 9 and the dot starts at y + 11.
    const POINT a[4] = {{c - 1, y + h / 4}, {c + 1, y + h / 4}, {c + 1, y + h / 8 + h / 2 - 1}, {c - 1, y + h / 8 + h / 2 - 1}};
    const POINT b[4] = {{c - 1, y + h / 2 + h / 8 + 1}, {c + 1, y + h / 2 + h / 8 + 1}, {c + 1, y + h - h / 4}, {c - 1, y + h - h / 4}};
    m_surface->Polygon(a, 4, pen, brush);
    m_surface->Polygon(b, 4, pen, brush);
}

void CeditNPaint::DrawPatternNumber(int32_t x, int32_t y, int32_t value, int16_t selected)
{
    if (!m_open) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    m_fg = m_colours->GetSlot(selected ? 151 : 149);
    m_bg = m_colours->GetSlot(selected ? 134 : 156);
    m_surface->Text(x, y - m_leading[m_font], buf, static_cast<int32_t>(std::strlen(buf)), m_font, false, m_fg, m_bg,
                    !m_transparent);
}

// Scaled from the cell width alone, so the line height does not change it. The pole is drawn first
// because the flag must cover its upper part.
void CeditNPaint::DrawBookmarkMark(int32_t x, int32_t y, COLORREF colour)
{
    if (!m_open) return;
    const int32_t w = m_charWidth;
    // An odd width gives the pole an exact centre: a cell of 8 makes boxW 7, with the pole at x +
    // 3 and three pixels on either side.
    const int32_t boxW = (w % 2 == 0) ? w - 1 : w;
    const int32_t boxH = w * 7 / 5;
    const int32_t mid = x + boxW / 2;
    m_surface->Line(mid, y, mid, y + boxH, Pen(9));
    const int32_t inset = std::max<int32_t>(1, w / 6);
    const int32_t il = x + inset, ir = x + boxW - inset, ib = y + 2 * boxH / 3;
    m_surface->Rectangle(il, y, ir, ib, Pen(7), {colour, false});
    const int32_t iw = ir - il;
    m_surface->Rectangle(il + iw / 4, y + iw / 4, il + iw / 2, ib, Pen(8), Brush(6));
    const int32_t band = y + 2 * boxH / 3;
    m_surface->Rectangle(x, band - 1, x + boxW, band, Pen(7), {colour, false});
}
