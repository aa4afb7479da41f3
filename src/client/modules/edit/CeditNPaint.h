#pragma once

#include "modules/data/CeditNColor.h"
#include "modules/data/DdataWinTypes.h"
#include "modules/edit/IeditNSurface.h"

#include <cstdint>
#include <vector>

class IeditNEditor;

// The drawing context of one pair editor: its two fonts (0 Japanese, 1 European) and the character
// cell they define, the drawing session, the row buffer, the caret and the drawing primitives of
// the pair display. Colours come from the shown document's colour table. Every primitive does
// nothing outside a drawing session.
class CeditNPaint
{
public:
    CeditNPaint() = default;
    CeditNPaint(const CeditNPaint&) = delete;
    CeditNPaint& operator=(const CeditNPaint&) = delete;

    // 0, or -1 when the owner, the colour table or the surface is missing.
    int16_t Init(IeditNEditor* owner, CeditNColor* colours, IeditNSurface* surface, bool condenseLines = false);
    // 0, or -1 when a font cannot be made (the metrics stay as they were).
    int16_t SetFonts(LOGFONTA japanese, LOGFONTA european);
    void SetCondenseLines(bool on) { m_condense = on; }
    void SelectFont(int16_t index);
    int16_t GetFontIndex() const { return m_font; }
    void CheckGreyLevels();

    // 1 opened, 0 already open, -1 none could be had.
    int16_t OpenDC();
    void CloseDC();
    bool IsOpen() const { return m_open; }
    int16_t BeginBuffer(int32_t width, int32_t height);
    void EndBuffer(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetBkTransparent(int16_t flag) { m_transparent = flag != 0; }

    void SetCaret(int32_t x, int32_t y, int16_t mode);
    void SetScrollRange(int32_t range, int32_t position);
    int32_t GetScrollDivisor() const { return m_divisor; }

    // Cumulative advances of each byte in font 1 (first) and font 0 (second). The buffers are shared
    // and grow to the longest text measured.
    void MeasureWidths(const char* text, int32_t length, const int32_t** european, const int32_t** japanese);
    int32_t GetTextWidth(const char* text, int32_t length);

    void FillPalette(int32_t x, int32_t y, int32_t width, int32_t height, int32_t index, int16_t flag);
    void FillPaletteKind(int32_t x, int32_t y, int32_t width, int32_t height, int32_t index, int32_t kind);
    void FillBrush(const RECT& rect, int32_t brush);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen);

    void SetColors(int32_t text, int32_t background, int16_t kind);
    void DrawText(int32_t x, int32_t y, const char* text, int32_t length, int16_t bold, int16_t underline);
    void DrawColoredText(int32_t x, int32_t y, const char* text, int32_t length, int32_t textIndex,
                         int32_t backIndex, int16_t kind, int16_t bold, int16_t underline);
    void DrawNumber(int32_t right, int32_t y, long number, int32_t colour, int32_t back, int16_t inverted,
                    const char* format);

    void DrawTeeMark(int32_t x, int32_t y, int16_t selected);
    void DrawBoxMark(int32_t x, int32_t y, int16_t selected);
    void DrawArcMark(int32_t x, int32_t y, int16_t selected);
    void DrawLockMark(int32_t x, int32_t y, int16_t selected);
    void DrawUserLockMark(int32_t x, int32_t y, int16_t selected);
    void DrawArrowMark(int32_t x, int32_t y, int16_t selected);
    void DrawExclamationMark(int32_t x, int32_t y, int16_t selected);
    void DrawPatternNumber(int32_t x, int32_t y, int32_t value, int16_t selected);
    void DrawBookmarkMark(int32_t x, int32_t y, COLORREF colour);

    int32_t GetCharWidth() const { return m_charWidth; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetLeading(int index) const { return m_leading[index == 0 ? 0 : 1]; }
    const LOGFONTA& GetFont(int index) const { return m_fonts[index == 0 ? 0 : 1]; }
    IeditNSurface* GetSurface() const { return m_surface; }
    CeditNColor* GetColorTable() const { return m_colours; }
    COLORREF TextColour() const { return m_fg; }
    COLORREF BackColour() const { return m_bg; }

private:
    DeditNTool Pen(int32_t i) const { return {m_colours->GetPenColor(i), false}; }
    DeditNTool Brush(int32_t i) const { return {m_colours->GetBrushColor(i), false}; }
    void GlyphTools(int16_t selected, bool filled, DeditNTool& pen, DeditNTool& brush) const;

    IeditNEditor* m_owner = nullptr;
    CeditNColor* m_colours = nullptr;
    IeditNSurface* m_surface = nullptr;
    bool m_open = false;
    bool m_buffered = false;
    bool m_transparent = false;
    bool m_condense = false;
    int16_t m_font = 0;
    LOGFONTA m_fonts[2];
    int32_t m_ascent[2] = {0, 0};
    int32_t m_charWidth = 0;
    int32_t m_lineHeight = 0;
    int32_t m_leading[2] = {0, 0};
    int32_t m_divisor = 1;
    COLORREF m_fg = 0;
    COLORREF m_bg = 0xFFFFFF;
};
