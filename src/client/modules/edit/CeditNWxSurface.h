#pragma once

#include "modules/edit/IeditNSurface.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/window.h>

// The pair display's surface over wx. Everything is drawn into a back-buffer bitmap (drawing
// outside a paint event does nothing on some GTK back ends); End() invalidates what changed and the
// window's paint handler only copies the bitmap (PaintTo). Text stays Shift-JIS up to here and is
// converted per call. Without a window the surface draws into the bitmap alone.
class CeditNWxSurface : public IeditNSurface
{
public:
    // window may be null; the back buffer is sized to the window's client area, or to size.
    explicit CeditNWxSurface(wxWindow* window, wxSize size = wxDefaultSize);
    // A surface that draws straight into a context it does not own (a printer's or a preview's)
    // and measures with it; it has no back buffer, rows or caret.
    explicit CeditNWxSurface(wxDC& dc);
    ~CeditNWxSurface() override;

    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // Copies the back buffer into a paint event's context.
    void PaintTo(wxDC& dc);
    // The window's client area changed size: a new back buffer that keeps what the old one held
    // until the editor draws again; the same size keeps the buffer as it is.
    void Resize(wxSize size);
    wxPoint GetCaretPoint() const { return m_caret; }
    bool IsCaretShown() const { return m_caretShown; }
    wxPoint GetImePoint() const { return m_ime; }

    bool SetFont(int index, const LOGFONTA& font) override;
    DeditNFontMetrics GetMetrics(int index) override;
    void MeasureAdvances(int index, const char* text, int32_t length, int32_t* out) override;
    bool Begin() override;
    void End() override;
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
    bool HasFocus() override;
    void CreateCaret(int32_t width, int32_t height) override;
    void HideCaret() override;
    void ShowCaretAt(int32_t x, int32_t y) override;
    void SetScrollBar(int32_t minimum, int32_t maximum, int32_t position, bool redraw) override;
    // Keeps the point and moves the input method's window there (through the window's GTK input
    // context); ImeFollows says whether the toolkit took it.
    void SetImePosition(int32_t x, int32_t y) override;
    bool ImeFollows() const { return m_imeFollows; }

private:
    wxDC& Target()
    {
        if (m_inRow) return *m_row;
        return m_external ? *m_external : static_cast<wxDC&>(*m_dc);
    }
    bool Drawing() const { return m_external || m_dc; }
    void Tools(wxDC& dc, DeditNTool pen, DeditNTool brush);
    void Dirty(int32_t x, int32_t y, int32_t width, int32_t height);
    wxString Convert(const char* text, int32_t length) const;

    wxWindow* m_window;
    wxDC* m_external = nullptr;
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
    wxBitmap m_rowBitmap;
    std::unique_ptr<wxMemoryDC> m_row;  // kept with its bitmap selected between rows
    bool m_inRow = false;
    // Measurements of recent texts per font: repainting a screen measures the same sentences again,
    // and the display measures each text in both fonts, often one and the same. Emptied when full
    // and whenever a font changes.
    std::unordered_map<std::string, std::vector<int32_t>> m_measured[2];
    // Brushes and pens by colour, made once.
    std::unordered_map<COLORREF, wxBrush> m_brushes;
    std::unordered_map<COLORREF, wxPen> m_pens;
    const wxBrush& BrushOf(COLORREF c);
    const wxPen& PenOf(COLORREF c);
    wxFont m_fonts[2];
    wxFont m_boldFonts[2];
    // Whether both slots hold the same font: wxFont's own comparison measures text on every call.
    bool m_sameFonts = true;
    wxRect m_dirty;
    wxPoint m_caret{-1000, -1000};
    wxPoint m_ime{0, 0};
    bool m_caretShown = false;
    bool m_imeFollows = false;
    bool m_paintMissed = false;  // a paint came while the buffer was being drawn
    int32_t m_caretHeight = 16;
    int m_depth = 0;
};
