/*
 * Stretches the pane over the panel on every resize and requests a full rebuild when the panel is
 * shown.
 */
#include "modules/bookmark/CbookmarkMainCtrlBar.h"

#include <algorithm>

CbookmarkMainCtrlBar::CbookmarkMainCtrlBar(wxWindow* parent, wxWindowID id, CbookmarkMgr& mgr,
                                           CbookmarkPane::ActiveDocumentFn activeDocument)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 200))
{
    m_pane = new CbookmarkPane(this, mgr, std::move(activeDocument));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const wxSize size = GetClientSize();
        // A client area of 150 by 60 still gives a pane of 200 by 80, with the excess cut off at
        // the panel's edge.
        m_pane->SetSize(0, 0, std::max(size.x, 200), std::max(size.y, 80));
        e.Skip();
    });
    // Rows are not written while the pane is hidden; it catches up when shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown()) m_pane->RequestUpdateRange(-1, -1);
        e.Skip();
    });
}
