#pragma once

#include <wx/bitmap.h>
#include <wx/print.h>

#include <array>

class CtaMiroView;
class wxButton;

// The toolkit's preview shows one page at a time; the translation view's preview can also show
// the current page and the next side by side, as a reader compares facing pages.
class CtaMiroPrintPreview : public wxPrintPreview {
public:
    CtaMiroPrintPreview(wxPrintout* shown, wxPrintout* forPrinting, wxPrintData* data, int pagesShown);

    int GetPagesShown() const { return m_pagesShown; }
    // 1 or 2; anything else is taken as 1.
    void SetPagesShown(int pages);

    bool SetCurrentPage(int page) override;
    void SetZoom(int percent) override;
    bool PaintPage(wxPreviewCanvas* canvas, wxDC& dc) override;
    void AdjustScrollbars(wxPreviewCanvas* canvas) override;

private:
    struct Geometry {
        wxSize paper;      // the sheet on screen
        wxPoint printable; // where the printable area starts on the sheet
        wxSize page;       // the printable area on screen
    };
    bool geometry(Geometry& out);
    bool render(int page, const Geometry& geometry, wxBitmap& into);
    void forget();

    int m_pagesShown = 1;
    std::array<wxBitmap, 2> m_pages;
    int m_renderedPage = 0;
    int m_renderedZoom = 0;
};

// The print preview of a translation view: the toolkit's preview frame (its bar stands for the
// program's), modal to the application so that no view is activated and nothing is edited while it
// shows. Its bar adds the choice of one or two pages. Closing it hands the shown page, zoom and
// page count back to the view.
class CtaMiroPreviewView : public wxPreviewFrame {
public:
    CtaMiroPreviewView(CtaMiroPrintPreview* preview, wxWindow* parent, CtaMiroView& view);

    wxPrintPreviewBase* GetPreview() const { return m_printPreview; }
    // The button that switches between one and two pages.
    wxButton* GetPagesButton() const { return m_pPages; }
    // The view went before the preview: nothing is handed back.
    void ForgetView() { m_pView = nullptr; }

protected:
    void CreateControlBar() override;

private:
    void OnPreviewClose(wxCloseEvent& event);
    void OnPages(wxCommandEvent& event);
    void labelPages();

    CtaMiroView* m_pView;
    CtaMiroPrintPreview* m_pShown;
    wxButton* m_pPages = nullptr;
};
