/*
 * Shows analysis tables in a resizable dialog with horizontal scrolling. The dialog loads the data
 * into m_tables and gives a reference to a CtoolAnalyzeWnd, which has the tables laid out, passes
 * scroll and size events to them and has them drawn. The tables keep the scroll position, and the
 * scroll bar is set from them after each change.
 */
#include "project/CtoolAnalyzeDlg.h"

#include "modules/edit/CeditNWxSurface.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include <cstring>

namespace {

// One size shared by all dialogs of a program run; -1, -1 marks it as not set yet.
wxSize& maxTrackSize()
{
    static wxSize size(-1, -1);
    return size;
}

// The analysis font: 11 points.
void selectFont(CeditNWxSurface& surface)
{
    LOGFONTA font;
    // By the LOGFONT convention a negative height is the character height in pixels: 11 points at
    // 96 dpi are 11 * 96 / 72 = 14.67, rounded to 15.
    font.lfHeight = -15;
    std::strcpy(font.lfFaceName, "ＭＳ Ｐゴシック");
    surface.SetFont(0, font);
}

}  // namespace

CtoolAnalyzeWnd::CtoolAnalyzeWnd(wxWindow* parent, CtoolAnalyzeTables& tables)
    : wxWindow(parent, 1, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxHSCROLL), m_tables(tables)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    {
        // Layout works on a surface with the same font that OnPaint selects, so that measured and
        // drawn text agree.
        wxClientDC dc(this);
        CeditNWxSurface surface(dc);
        selectFont(surface);
        m_tables.Layout(surface, GetClientSize().x);
    }
    updateScrollBar();
    Bind(wxEVT_PAINT, &CtoolAnalyzeWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CtoolAnalyzeWnd::OnSize, this);
    for (const auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                            wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE,
                            wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &CtoolAnalyzeWnd::OnScroll, this);
}

void CtoolAnalyzeWnd::updateScrollBar()
{
    // A bar with thumb size 1 reaches one less than its range, hence the + 1: a maximum of 5 gives
    // range 6 and positions 0 to 5.
    SetScrollbar(wxHORIZONTAL, m_tables.GetScrollPos(), 1, m_tables.GetScrollMax() + 1);
}

void CtoolAnalyzeWnd::ScrollBy(int code, int thumb)
{
    m_tables.Scroll(code, thumb);
    updateScrollBar();
    Refresh(false);
}

void CtoolAnalyzeWnd::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Dragging and releasing the thumb share code 5. The -1 would need an event type other than
    // the eight bound in the constructor.
    int code = -1;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        code = 0;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        code = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        code = 2;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        code = 3;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        code = 5;
    else if (type == wxEVT_SCROLLWIN_TOP)
        code = 6;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        code = 7;
    ScrollBy(code, event.GetPosition());
}

void CtoolAnalyzeWnd::OnSize(wxSizeEvent& event)
{
    m_tables.Resize(GetClientSize().x);
    updateScrollBar();
    Refresh(false);
    event.Skip();
}

void CtoolAnalyzeWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CeditNWxSurface surface(dc);
    selectFont(surface);
    const wxSize size = GetClientSize();
    m_tables.Draw(surface, size.x, size.y);
}

CtoolAnalyzeDlg::CtoolAnalyzeDlg(wxWindow* parent, const std::vector<uint8_t>& data, int engineType,
                                 const wxRect& remembered)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("構文解析"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX)
{
    // Must come before the child window is made, since its constructor lays the loaded tables out.
    m_tables.Load(data.data(), data.size(), engineType);
    SetClientSize(640, 240);
    // A single negative value discards the whole remembered rectangle and leaves 640 by 240.
    if (remembered.x >= 0 && remembered.y >= 0 && remembered.width >= 0 && remembered.height >= 0)
        SetSize(remembered);
    wxSize& limit = maxTrackSize();
    if (limit.x < 0 && limit.y < 0)
        limit = GetClientSize();
    // GetFromWindow gives -1 for a window on no display; max turns that into display 0 before the
    // cast to unsigned.
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(this), 0))).GetGeometry();
    // With a first client size of 640 by 240 on a 1920 by 1080 screen, this and later dialogs
    // cannot grow beyond it. A limit as wide or as high as the screen is not applied.
    if (limit.x > 0 && limit.y > 0 && limit.x < screen.width && limit.y < screen.height)
        SetMaxClientSize(limit);
    if (m_tables.HasTables()) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_pWnd = new CtoolAnalyzeWnd(this, m_tables);
        sizer->Add(m_pWnd, 1, wxEXPAND);
        SetSizer(sizer);
        Layout();
    }
    // Closing destroys the window, and with it the object; the owner's weak reference clears.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
}

wxSize CtoolAnalyzeDlg::GetMaxTrackSize() { return maxTrackSize(); }
