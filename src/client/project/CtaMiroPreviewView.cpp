#include "project/CtaMiroPreviewView.h"

#include "project/CtaMiroView.h"

CtaMiroPreviewView::CtaMiroPreviewView(wxPrintPreview* preview, wxWindow* parent, CtaMiroView& view)
    : wxPreviewFrame(preview, parent, wxString::FromUTF8("印刷プレビュー"), wxDefaultPosition, wxSize(800, 700)),
      m_pView(&view)
{
    Bind(wxEVT_CLOSE_WINDOW, &CtaMiroPreviewView::OnPreviewClose, this);
}

void CtaMiroPreviewView::OnPreviewClose(wxCloseEvent& event)
{
    if (m_pView) {
        wxPrintPreviewBase* preview = m_printPreview;
        m_pView->OnEndPrintPreview(preview ? preview->GetCurrentPage() : 0, preview ? preview->GetZoom() : 0);
        m_pView = nullptr;
    }
    // The toolkit's own handler re-enables the other windows and destroys the frame.
    event.Skip();
}
