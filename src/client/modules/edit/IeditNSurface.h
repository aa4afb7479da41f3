#pragma once

#include "modules/data/CeditNColor.h"
#include "modules/data/DdataWinTypes.h"

#include <cstdint>

// Metrics of one font as the paint context needs them.
struct DeditNFontMetrics
{
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t internalLeading = 0;
};

// A pen or a brush: its colour, or none (a hollow brush, a null pen).
struct DeditNTool
{
    COLORREF colour = 0;
    bool none = false;
};

// What the paint context draws with. Text is Shift-JIS bytes all the way down: a surface over a
// real toolkit converts it per call. Font 0 is the Japanese font, font 1 the European one.
// Every call is made on the GUI thread.
class IeditNSurface
{
public:
    virtual ~IeditNSurface() = default;

    // Fonts: false when the font cannot be made (the old one stays).
    virtual bool SetFont(int index, const LOGFONTA& font) = 0;
    virtual DeditNFontMetrics GetMetrics(int index) = 0;
    // Cumulative advance of each byte of text in the font: out[i] is the extent of bytes 0..i.
    // Both bytes of a two-byte character carry the extent after the whole character.
    virtual void MeasureAdvances(int index, const char* text, int32_t length, int32_t* out) = 0;

    // Drawing session: false when nothing can be drawn now.
    virtual bool Begin() = 0;
    virtual void End() = 0;
    // Row buffer: drawing goes to an off-screen row from (0, 0) until EndRow copies it to (x, y).
    virtual bool BeginRow(int32_t width, int32_t height) = 0;
    virtual void EndRow(int32_t x, int32_t y, int32_t width, int32_t height) = 0;

    // Text at its top-left corner; opaque fills its box with bg first.
    virtual void Text(int32_t x, int32_t y, const char* text, int32_t length, int font, bool bold, COLORREF fg,
                      COLORREF bg, bool opaque) = 0;
    virtual void Fill(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour) = 0;
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeditNTool pen) = 0;
    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, DeditNTool pen,
                           DeditNTool brush) = 0;
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, DeditNTool pen,
                         DeditNTool brush) = 0;
    // Counter-clockwise arc of the ellipse in the box from the ray through (x1, y1) to the ray through (x2, y2).
    virtual void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, DeditNTool pen) = 0;
    virtual void Polygon(const POINT* points, int count, DeditNTool pen, DeditNTool brush) = 0;

    // Caret, focus, scroll bar and the input method's composition window.
    virtual bool HasFocus() = 0;
    virtual void CreateCaret(int32_t width, int32_t height) = 0;
    virtual void HideCaret() = 0;
    virtual void ShowCaretAt(int32_t x, int32_t y) = 0;
    virtual void SetScrollBar(int32_t minimum, int32_t maximum, int32_t position, bool redraw) = 0;
    virtual void SetImePosition(int32_t x, int32_t y) = 0;
};
