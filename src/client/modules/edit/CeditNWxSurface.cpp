#include "modules/edit/CeditNWxSurface.h"

#include "codepage/CodePage.h"
#include "modules/edit/CeditNGtkIm.h"

#include <wx/caret.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr unsigned kShiftJis = 932;

wxColour Colour(COLORREF c)
{
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

bool IsLead(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The glyph clusters behind wx's partial extents. On GTK they come one per cluster, not one per
// character: a ligature ("fi", "ffl") makes one cluster of several characters, every later entry
// then belongs to a character further on, and the text's width fills the entries left over. The
// clusters therefore number one more than the entries before the run of that width at the end.
size_t ClusterCount(const wxArrayInt& extents)
{
    if (extents.empty()) return 0;
    size_t repeated = 1;
    while (repeated < extents.size() && extents[extents.size() - 1 - repeated] == extents.back()) ++repeated;
    return extents.size() - repeated + 1;
}

// Where each character of s ends, as drawing s in one piece places it: the cumulative extent of
// characters 0..i. Where the partial extents hold a cluster of several characters, the text is cut
// after each blank and each character beyond ASCII (no cluster spans such a cut); a piece without
// such a cluster takes its characters' ends from the whole text's extents, a piece with one
// spreads over its span of the whole by the extents of its own beginnings.
std::vector<int32_t> CharacterEnds(wxDC& dc, const wxString& s)
{
    const size_t n = s.length();
    wxArrayInt whole;
    dc.GetPartialTextExtents(s, whole);
    std::vector<int32_t> ends(n, 0);
    if (whole.size() != n) return {};
    const size_t clusters = ClusterCount(whole);
    if (clusters == n) {
        std::copy(whole.begin(), whole.end(), ends.begin());
        return ends;
    }
    // The pieces, each with the clusters it makes on its own.
    struct Piece
    {
        size_t from, count, clusters;
    };
    std::vector<Piece> pieces;
    size_t total = 0;
    for (size_t from = 0; from < n;) {
        size_t to = from;
        while (to < n) {
            const wxUniChar c = s[to++];
            if (c == ' ' || c.GetValue() > 0x7F) break;
        }
        wxArrayInt own;
        dc.GetPartialTextExtents(s.Mid(from, to - from), own);
        const size_t made = own.size() == to - from ? ClusterCount(own) : to - from;
        pieces.push_back({from, to - from, made});
        total += made;
        from = to;
    }
    if (total != clusters) {
        // The cuts did not fall between clusters: every character by the extent of its beginning.
        for (size_t i = 0; i < n; ++i) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(s.Left(i + 1), &w, &h);
            ends[i] = std::max<int32_t>(w, i > 0 ? ends[i - 1] : 0);
        }
        return ends;
    }
    size_t cluster = 0;  // the whole text's cluster where the piece begins
    for (const Piece& p : pieces) {
        if (p.clusters == p.count) {
            for (size_t j = 0; j < p.count; ++j) ends[p.from + j] = whole[cluster + j];
        } else {
            const int32_t start = cluster > 0 ? whole[cluster - 1] : 0;
            const int32_t stop = whole[cluster + p.clusters - 1];
            const wxString piece = s.Mid(p.from, p.count);
            int32_t previous = start;
            for (size_t j = 0; j + 1 < p.count; ++j) {
                wxCoord w = 0, h = 0;
                dc.GetTextExtent(piece.Left(j + 1), &w, &h);
                previous = std::clamp<int32_t>(start + w, previous, stop);
                ends[p.from + j] = previous;
            }
            ends[p.from + p.count - 1] = stop;
        }
        cluster += p.clusters;
    }
    return ends;
}
}  // namespace

CeditNWxSurface::CeditNWxSurface(wxWindow* window, wxSize size)
    : m_window(window)
{
    if (size == wxDefaultSize && window) size = window->GetClientSize();
    Resize(size);
    m_fonts[0] = m_fonts[1] = *wxNORMAL_FONT;
    m_boldFonts[0] = m_boldFonts[1] = m_fonts[0].Bold();
}

CeditNWxSurface::CeditNWxSurface(wxDC& dc)
    : m_window(nullptr), m_external(&dc)
{
    m_fonts[0] = m_fonts[1] = *wxNORMAL_FONT;
    m_boldFonts[0] = m_boldFonts[1] = m_fonts[0].Bold();
}

CeditNWxSurface::~CeditNWxSurface()
{
    m_row.reset();
    m_dc.reset();
}

void CeditNWxSurface::Resize(wxSize size)
{
    size.x = std::max(size.x, 1);
    size.y = std::max(size.y, 1);
    // The window is laid out again at the size it has: the buffer still holds what it shows, and
    // nothing may draw it again before the next paint.
    if (m_bitmap.IsOk() && m_bitmap.GetSize() == size) return;
    m_dc.reset();
    wxBitmap fresh(size.x, size.y, 24);
    {
        wxMemoryDC dc(fresh);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // What was drawn stays where it was until the editor draws the new size.
        if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0);
    }
    m_bitmap = fresh;
}

void CeditNWxSurface::PaintTo(wxDC& dc)
{
    if (m_dc) {
        // Never copy a half-drawn buffer: the window is shown again once the drawing ends.
        m_paintMissed = true;
        return;
    }
    dc.DrawBitmap(m_bitmap, 0, 0);
}

bool CeditNWxSurface::SetFont(int index, const LOGFONTA& lf)
{
    wxFontInfo info(wxSize(0, lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 13)));
    if (lf.lfFaceName[0]) info.FaceName(wxString::FromUTF8(lf.lfFaceName));
    wxFont font(info);
    if (!font.IsOk()) return false;
    const int slot = index == 0 ? 0 : 1;
    m_fonts[slot] = font;
    m_boldFonts[slot] = font.Bold();
    m_sameFonts = m_fonts[0] == m_fonts[1];
    m_measured[0].clear();
    m_measured[1].clear();
    return true;
}

DeditNFontMetrics CeditNWxSurface::GetMetrics(int index)
{
    if (m_external) {
        const wxFont saved = m_external->GetFont();
        m_external->SetFont(m_fonts[index == 0 ? 0 : 1]);
        const wxFontMetrics fm = m_external->GetFontMetrics();
        m_external->SetFont(saved);
        return {fm.height, fm.ascent, fm.internalLeading};
    }
    wxMemoryDC dc(m_bitmap);
    dc.SetFont(m_fonts[index == 0 ? 0 : 1]);
    const wxFontMetrics fm = dc.GetFontMetrics();
    return {fm.height, fm.ascent, fm.internalLeading};
}

wxString CeditNWxSurface::Convert(const char* text, int32_t length) const
{
    std::u16string wide;
    codepage::ToUTF16(kShiftJis, std::string_view(text, static_cast<size_t>(length)), wide);
    wxString out;
    out.reserve(wide.size());
    for (char16_t c : wide) out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

void CeditNWxSurface::MeasureAdvances(int index, const char* text, int32_t length, int32_t* out)
{
    if (length <= 0) return;
    const int slot = index == 0 ? 0 : 1;
    std::string key(text, static_cast<size_t>(length));
    if (auto it = m_measured[slot].find(key); it != m_measured[slot].end()) {
        std::copy(it->second.begin(), it->second.end(), out);
        return;
    }
    if (m_sameFonts) {
        if (auto it = m_measured[1 - slot].find(key); it != m_measured[1 - slot].end()) {
            std::copy(it->second.begin(), it->second.end(), out);
            return;
        }
    }
    // Character boundaries in bytes: one UTF-16 unit per Shift-JIS character.
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < length; ++i) {
        starts.push_back(i);
        if (IsLead(static_cast<uint8_t>(text[i])) && i + 1 < length) ++i;
    }
    const wxString s = Convert(text, length);
    wxMemoryDC scratch;
    wxDC* dc = m_inRow ? static_cast<wxDC*>(m_row.get())
                       : (m_external ? m_external : (m_dc ? static_cast<wxDC*>(m_dc.get()) : nullptr));
    if (!dc) {
        scratch.SelectObject(m_bitmap);
        dc = &scratch;
    }
    const wxFont saved = dc->GetFont();
    dc->SetFont(m_fonts[index == 0 ? 0 : 1]);
    const std::vector<int32_t> widths = CharacterEnds(*dc, s);
    dc->SetFont(saved);
    const bool aligned = widths.size() == starts.size();
    int32_t last = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int32_t end = k + 1 < starts.size() ? starts[k + 1] : length;
        int32_t extent;
        if (aligned) {
            extent = widths[k];
        } else {
            // A character the code page could not map: measure it on its own.
            wxCoord w = 0, h = 0;
            dc->SetFont(m_fonts[index == 0 ? 0 : 1]);
            dc->GetTextExtent(Convert(text + starts[k], end - starts[k]), &w, &h);
            dc->SetFont(saved);
            extent = last + w;
        }
        for (int32_t b = starts[k]; b < end; ++b) out[b] = extent;
        last = extent;
    }
    if (m_measured[slot].size() >= 2048) m_measured[slot].clear();
    m_measured[slot].emplace(std::move(key), std::vector<int32_t>(out, out + length));
}

bool CeditNWxSurface::Begin()
{
    if (m_depth++ > 0 || m_external) return true;
    m_dc = std::make_unique<wxMemoryDC>(m_bitmap);
    m_dirty = wxRect();
    return m_dc->IsOk();
}

void CeditNWxSurface::End()
{
    if (m_depth == 0 || --m_depth > 0) return;
    m_inRow = false;
    m_dc.reset();
    if (!m_window) return;
    if (m_paintMissed) m_window->Refresh(false);
    else if (!m_dirty.IsEmpty()) m_window->RefreshRect(m_dirty, false);
    m_paintMissed = false;
}

void CeditNWxSurface::Dirty(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const wxRect r(x, y, width, height);
    m_dirty = m_dirty.IsEmpty() ? r : m_dirty.Union(r);
}

bool CeditNWxSurface::BeginRow(int32_t width, int32_t height)
{
    if (!m_dc || m_inRow) return false;  // rows go through the back buffer only
    if (!m_rowBitmap.IsOk() || m_rowBitmap.GetWidth() < width || m_rowBitmap.GetHeight() < height) {
        m_row.reset();
        m_rowBitmap = wxBitmap(std::max(width, 1), std::max(height, 1), 24);
    }
    if (!m_row) m_row = std::make_unique<wxMemoryDC>(m_rowBitmap);
    m_inRow = true;
    return true;
}

void CeditNWxSurface::EndRow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!m_inRow) return;
    m_inRow = false;
    m_dc->Blit(x, y, width, height, m_row.get(), 0, 0);
    Dirty(x, y, width, height);
}

void CeditNWxSurface::Text(int32_t x, int32_t y, const char* text, int32_t length, int font, bool bold, COLORREF fg,
                           COLORREF bg, bool opaque)
{
    if (!Drawing() || length <= 0) return;
    wxDC& dc = Target();
    dc.SetFont(bold ? m_boldFonts[font == 0 ? 0 : 1] : m_fonts[font == 0 ? 0 : 1]);
    dc.SetTextForeground(Colour(fg));
    dc.SetTextBackground(Colour(bg));
    dc.SetBackgroundMode(opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(Convert(text, length), x, y);
    if (!m_inRow) Dirty(x, y, 1000, 100);
}

void CeditNWxSurface::Fill(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF colour)
{
    if (!Drawing() || width <= 0 || height <= 0) return;
    wxDC& dc = Target();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(BrushOf(colour));
    dc.DrawRectangle(x, y, width, height);
    if (!m_inRow) Dirty(x, y, width, height);
}

const wxBrush& CeditNWxSurface::BrushOf(COLORREF c)
{
    auto it = m_brushes.find(c);
    if (it == m_brushes.end()) it = m_brushes.emplace(c, wxBrush(Colour(c))).first;
    return it->second;
}

const wxPen& CeditNWxSurface::PenOf(COLORREF c)
{
    auto it = m_pens.find(c);
    if (it == m_pens.end()) it = m_pens.emplace(c, wxPen(Colour(c))).first;
    return it->second;
}

void CeditNWxSurface::Tools(wxDC& dc, DeditNTool pen, DeditNTool brush)
{
    dc.SetPen(pen.none ? *wxTRANSPARENT_PEN : PenOf(pen.colour));
    dc.SetBrush(brush.none ? *wxTRANSPARENT_BRUSH : BrushOf(brush.colour));
}

void CeditNWxSurface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeditNTool pen)
{
    if (!Drawing()) return;
    wxDC& dc = Target();
    Tools(dc, pen, {0, true});
    dc.DrawLine(x1, y1, x2, y2);
    if (!m_inRow) Dirty(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void CeditNWxSurface::Rectangle(int32_t l, int32_t t, int32_t r, int32_t b, DeditNTool pen, DeditNTool brush)
{
    if (!Drawing()) return;
    wxDC& dc = Target();
    Tools(dc, pen, brush);
    dc.DrawRectangle(l, t, r - l, b - t);
    if (!m_inRow) Dirty(l, t, r - l + 1, b - t + 1);
}

void CeditNWxSurface::Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, DeditNTool pen, DeditNTool brush)
{
    if (!Drawing()) return;
    wxDC& dc = Target();
    Tools(dc, pen, brush);
    dc.DrawEllipse(l, t, r - l, b - t);
    if (!m_inRow) Dirty(l, t, r - l + 1, b - t + 1);
}

void CeditNWxSurface::Arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2, DeditNTool pen)
{
    if (!Drawing()) return;
    wxDC& dc = Target();
    Tools(dc, pen, {0, true});
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double a1 = std::atan2(cy - y1, x1 - cx) * 180.0 / M_PI;
    const double a2 = std::atan2(cy - y2, x2 - cx) * 180.0 / M_PI;
    dc.DrawEllipticArc(l, t, r - l, b - t, a1, a2);
    if (!m_inRow) Dirty(l, t, r - l + 1, b - t + 1);
}

void CeditNWxSurface::Polygon(const POINT* points, int count, DeditNTool pen, DeditNTool brush)
{
    if (!Drawing() || count < 2) return;
    wxDC& dc = Target();
    Tools(dc, pen, brush);
    std::vector<wxPoint> pts;
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    dc.DrawPolygon(count, pts.data());
    if (!m_inRow) Dirty(pts[0].x - 20, pts[0].y - 40, 60, 80);
}

bool CeditNWxSurface::HasFocus()
{
    return !m_window || m_window->HasFocus();
}

void CeditNWxSurface::SetImePosition(int32_t x, int32_t y)
{
    m_ime = wxPoint(x, y);
    m_imeFollows = m_window && x >= 0 && y >= 0 && editim::SetCursorLocation(*m_window, x, y, 1, m_caretHeight);
}

void CeditNWxSurface::CreateCaret(int32_t width, int32_t height)
{
    m_caretShown = false;
    m_caretHeight = std::max(height, 1);
    if (m_window) m_window->SetCaret(new wxCaret(m_window, width, height));
}

void CeditNWxSurface::HideCaret()
{
    m_caretShown = false;
    if (m_window && m_window->GetCaret()) m_window->GetCaret()->Hide();
}

void CeditNWxSurface::ShowCaretAt(int32_t x, int32_t y)
{
    m_caret = wxPoint(x, y);
    m_caretShown = true;
    if (m_window && m_window->GetCaret()) {
        m_window->GetCaret()->Move(x, y);
        m_window->GetCaret()->Show();
    }
}

void CeditNWxSurface::SetScrollBar(int32_t minimum, int32_t maximum, int32_t position, bool redraw)
{
    if (m_window) m_window->SetScrollbar(wxVERTICAL, position - minimum, 1, maximum - minimum + 1, redraw);
}
