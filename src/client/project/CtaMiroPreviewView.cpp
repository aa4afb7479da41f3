/*
 * Extends the toolkit's print preview so that it can paint two consecutive pages side by side, and
 * adds a button to switch. With one page shown, painting and scrollbars are left to the base
 * class. With two, the sheet sizes are computed from zoom and resolutions, both pages are rendered
 * into bitmaps kept until page, zoom or page count changes, and the sheets are drawn from those.
 * When the frame closes, it reports page, zoom and page count to the view before the toolkit tears
 * it down.
 */
#include "project/CtaMiroPreviewView.h"

#include "project/CtaMiroView.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// Space around and between the sheets, as the toolkit leaves around its one sheet.
constexpr int kMargin = 10;
constexpr int kShadow = 4;

}  // namespace

CtaMiroPrintPreview::CtaMiroPrintPreview(wxPrintout* shown, wxPrintout* forPrinting, wxPrintData* data,
                                         int pagesShown)
    : wxPrintPreview(shown, forPrinting, data), m_pagesShown(pagesShown == 2 ? 2 : 1)
{
}

// Page 0 marks the cache as empty, so the next two-page paint renders again.
void CtaMiroPrintPreview::forget()
{
    for (wxBitmap& page : m_pages) page = wxBitmap();
    m_renderedPage = 0;
    m_renderedZoom = 0;
}

void CtaMiroPrintPreview::SetPagesShown(int pages)
{
    pages = pages == 2 ? 2 : 1;
    if (pages == m_pagesShown) return;
    m_pagesShown = pages;
    forget();
    // The new count is stored before this point because AdjustScrollbars sizes the canvas by it.
    // Without a canvas yet, the first paint picks the count up.
    if (wxPreviewCanvas* canvas = GetCanvas()) {
        AdjustScrollbars(canvas);
        canvas->Scroll(0, 0);
        canvas->ClearBackground();
        canvas->Refresh();
    }
}

bool CtaMiroPrintPreview::SetCurrentPage(int page)
{
    forget();
    return wxPrintPreview::SetCurrentPage(page);
}

void CtaMiroPrintPreview::SetZoom(int percent)
{
    forget();
    wxPrintPreview::SetZoom(percent);
}

// Converts the printout's printer pixels into screen pixels at the current zoom. It returns false
// without a printout or with any resolution or page size not positive, and the callers then fall
// back to the base class.
bool CtaMiroPrintPreview::geometry(Geometry& out)
{
    wxPrintout* printout = GetPrintout();
    if (!printout) return false;
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0, width = 0, height = 0;
    printout->GetPPIScreen(&screenX, &screenY);
    printout->GetPPIPrinter(&printerX, &printerY);
    printout->GetPageSizePixels(&width, &height);
    if (screenX <= 0 || screenY <= 0 || printerX <= 0 || printerY <= 0 || width <= 0 || height <= 0) return false;
    // At 50 % zoom, 96 dpi screen and 600 dpi printer the factor is 0.5 * 96 / 600 = 0.08, so a
    // page 4800 pixels wide becomes 384.
    const double scaleX = GetZoom() / 100.0 * screenX / printerX;
    const double scaleY = GetZoom() / 100.0 * screenY / printerY;
    wxRect paper = printout->GetPaperRectPixels();
    // A printout that reports no paper rectangle is shown as if the printable area filled the
    // sheet.
    if (paper.IsEmpty()) paper = wxRect(0, 0, width, height);
    out.paper = wxSize(std::max(1, static_cast<int>(scaleX * paper.width)),
                       std::max(1, static_cast<int>(scaleY * paper.height)));
    // The paper rectangle is relative to the printable area, so its origin is normally zero or
    // negative. With paper.x = -80 and a factor of 0.08 the page starts 6 pixels inside the sheet.
    out.printable = wxPoint(static_cast<int>(-scaleX * paper.x), static_cast<int>(-scaleY * paper.y));
    out.page = wxSize(std::max(1, static_cast<int>(scaleX * width)), std::max(1, static_cast<int>(scaleY * height)));
    return true;
}

// Draws one page into a fresh bitmap. On a false return the bitmap is either invalid or holds
// whatever was drawn on white, possibly nothing.
bool CtaMiroPrintPreview::render(int page, const Geometry& geometry, wxBitmap& into)
{
    wxPrintout* printout = GetPrintout();
    into = wxBitmap(geometry.page);
    if (!printout || !into.IsOk()) return false;
    wxMemoryDC dc(into);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The same sequence as the toolkit's own rendering of a preview page.
    printout->SetDC(&dc);
    // The order matters: CtaMiroPrintout paginates in OnBeginPrinting, and its OnBeginDocument
    // refuses to start without a finished pagination.
    printout->OnBeginPrinting();
    bool drawn = false;
    if (printout->OnBeginDocument(page, page)) {
        drawn = printout->OnPrintPage(page);
        printout->OnEndDocument();
    }
    printout->OnEndPrinting();
    // The printout must not keep a pointer to the memory context, which ends with this function.
    printout->SetDC(nullptr);
    dc.SelectObject(wxNullBitmap);
    return drawn;
}

bool CtaMiroPrintPreview::PaintPage(wxPreviewCanvas* canvas, wxDC& dc)
{
    if (m_pagesShown != 2) return wxPrintPreview::PaintPage(canvas, dc);
    Geometry sheet;
    if (!canvas || !geometry(sheet)) return wxPrintPreview::PaintPage(canvas, dc);

    const int current = GetCurrentPage();
    const int last = GetMaxPage();
    // Rendering runs the whole print sequence, which paginates anew each time for a
    // CtaMiroPrintout, so plain repaints and scrolling reuse the bitmaps.
    if (m_renderedPage != current || m_renderedZoom != GetZoom()) {
        forget();
        for (int i = 0; i < 2; ++i)
            if (current + i <= last) render(current + i, sheet, m_pages[static_cast<size_t>(i)]);
        // Recorded even if a page failed to render, so a failure is not retried on every paint.
        m_renderedPage = current;
        m_renderedZoom = GetZoom();
    }

    const wxSize client = canvas->GetClientSize();
    const int total = 2 * sheet.paper.x + kMargin;
    // The pair is centred but never closer than the margin. Sheets 396 wide make a total of 802: a
    // client width of 1000 gives left = 99 and the second sheet at 505, while a width of 800 gives
    // left = 10.
    const int left = std::max(kMargin, (client.x - total) / 2);
    const int top = std::max(kMargin, (client.y - sheet.paper.y) / 2);
    for (int i = 0; i < 2; ++i) {
        const int x = left + i * (sheet.paper.x + kMargin);
        // The second sheet stays away after the last page: there is nothing to face the first.
        if (current + i > last) break;
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(x + kShadow, top + sheet.paper.y + 1, sheet.paper.x, kShadow);
        dc.DrawRectangle(x + sheet.paper.x, top + kShadow, kShadow, sheet.paper.y);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(x - 2, top - 1, sheet.paper.x + 3, sheet.paper.y + 2);
        const wxBitmap& page = m_pages[static_cast<size_t>(i)];
        // A page without a valid bitmap still shows as an empty white sheet.
        if (page.IsOk()) dc.DrawBitmap(page, x + sheet.printable.x, top + sheet.printable.y);
    }
    return true;
}

void CtaMiroPrintPreview::AdjustScrollbars(wxPreviewCanvas* canvas)
{
    Geometry sheet;
    if (m_pagesShown != 2 || !canvas || !geometry(sheet)) {
        wxPrintPreview::AdjustScrollbars(canvas);
        return;
    }
    // Two sheets with a margin to the left, between and to the right: 2 * 396 + 30 = 822.
    const int width = 2 * sheet.paper.x + 3 * kMargin;
    const int height = sheet.paper.y + 2 * kMargin;
    if (canvas->GetVirtualSize() != wxSize(width, height))
        canvas->SetScrollbars(10, 10, width / 10, height / 10, 0, 0, true);
}

CtaMiroPreviewView::CtaMiroPreviewView(CtaMiroPrintPreview* preview, wxWindow* parent, CtaMiroView& view)
    : wxPreviewFrame(preview, parent, wxString::FromUTF8("印刷プレビュー"), wxDefaultPosition, wxSize(800, 700)),
      m_pView(&view), m_pShown(preview)
{
    // Handlers bound at run time are called before the toolkit's event table, so the view is told
    // while the preview still exists.
    Bind(wxEVT_CLOSE_WINDOW, &CtaMiroPreviewView::OnPreviewClose, this);
}

void CtaMiroPreviewView::CreateControlBar()
{
    wxPreviewFrame::CreateControlBar();
    // Without a bar or sizer the button is not made, and labelPages copes with the null pointer.
    if (!m_controlBar || !m_controlBar->GetSizer()) return;
    m_pPages = new wxButton(m_controlBar, wxID_ANY, wxString::FromUTF8("2 ページ(&T)"));
    m_controlBar->GetSizer()->Add(m_pPages, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_pPages->Bind(wxEVT_BUTTON, &CtaMiroPreviewView::OnPages, this);
    // The preview may open with two pages already, so the initial label is corrected here.
    labelPages();
    m_controlBar->Layout();
}

void CtaMiroPreviewView::labelPages()
{
    if (!m_pPages || !m_pShown) return;
    // The button offers the other choice, as the page count it would switch to.
    m_pPages->SetLabel(wxString::FromUTF8(m_pShown->GetPagesShown() == 2 ? "1 ページ(&O)" : "2 ページ(&T)"));
}

void CtaMiroPreviewView::OnPages(wxCommandEvent&)
{
    if (!m_pShown) return;
    m_pShown->SetPagesShown(m_pShown->GetPagesShown() == 2 ? 1 : 2);
    labelPages();
    // The new label may need another width.
    m_controlBar->Layout();
}

void CtaMiroPreviewView::OnPreviewClose(wxCloseEvent& event)
{
    if (m_pView) {
        wxPrintPreviewBase* preview = m_printPreview;
        m_pView->OnEndPrintPreview(preview ? preview->GetCurrentPage() : 0, preview ? preview->GetZoom() : 0,
                                   m_pShown ? m_pShown->GetPagesShown() : 1);
        // Cleared so that a second close event reports nothing.
        m_pView = nullptr;
    }
    // The toolkit's own handler re-enables the other windows and destroys the frame.
    event.Skip();
}
