#pragma once

#include "modules/edit/IeditNSurface.h"

#include <string>
#include <vector>

// A surface that draws nothing and records every call, with metrics set by its user: a one-byte
// character is `charWidth` wide, a two-byte Shift-JIS character twice that; both fonts share the
// height, ascent and internal leading given. Used by tests and by layout measurements.
class CeditNRecordSurface : public IeditNSurface
{
public:
    struct Call
    {
        std::string kind;  // "text", "fill", "line", "rect", "ellipse", "arc", "polygon", "caret", ...
        int32_t x = 0, y = 0, x2 = 0, y2 = 0;
        std::string text;
        int font = 0;
        bool bold = false;
        COLORREF fg = 0, bg = 0;
        bool opaque = false;
        int32_t rowX = 0, rowY = 0;  // where the row buffer holding the call was copied, -1 when unbuffered
    };

    int32_t charWidth = 8;
    DeditNFontMetrics metrics[2] = {{16, 13, 0}, {16, 13, 0}};
    bool focus = true;
    bool canDraw = true;
    std::vector<Call> calls;
    LOGFONTA fonts[2];
    int32_t caretX = -1000, caretY = -1000;
    bool caretShown = false;
    int32_t caretHeight = 0;
    int32_t imeX = 0, imeY = 0;
    int32_t scrollMin = 0, scrollMax = 0, scrollPos = 0;
    int32_t measures = 0;  // how many MeasureAdvances calls were made

    // Calls of one kind, with buffered rows' coordinates translated to the window.
    std::vector<Call> Of(const std::string& kind) const;

    bool SetFont(int index, const LOGFONTA& font) override;
    DeditNFontMetrics GetMetrics(int index) override { return metrics[index == 0 ? 0 : 1]; }
    void MeasureAdvances(int index, const char* text, int32_t length, int32_t* out) override;
    bool Begin() override { return canDraw; }
    void End() override {}
    bool BeginRow(int32_t width, int32_t height) override;
    void EndRow(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Text(int32_t x, int32_t y, const char* text, int32_t length, int font, bool bold, COLORREF fg, COLORREF bg,
              bool opaque) override;
    void Fill(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeditNTool pen) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, DeditNTool pen,
                   DeditNTool brush) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, DeditNTool pen, DeditNTool brush) override;
    void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             DeditNTool pen) override;
    void Polygon(const POINT* points, int count, DeditNTool pen, DeditNTool brush) override;
    bool HasFocus() override { return focus; }
    void CreateCaret(int32_t width, int32_t height) override;
    void HideCaret() override { caretShown = false; }
    void ShowCaretAt(int32_t x, int32_t y) override;
    void SetScrollBar(int32_t minimum, int32_t maximum, int32_t position, bool redraw) override;
    void SetImePosition(int32_t x, int32_t y) override
    {
        imeX = x;
        imeY = y;
    }

private:
    void Record(Call call);
    std::vector<Call> m_row;  // calls drawn into the open row buffer
    bool m_inRow = false;
};
