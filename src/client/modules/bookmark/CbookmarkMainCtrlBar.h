#pragma once

#include "modules/bookmark/CbookmarkPane.h"

#include <wx/panel.h>

// The docking window of the bookmark pane: it holds the pane over its whole client area (at least
// 200 by 80) and asks for a whole rebuild when it is shown again.
class CbookmarkMainCtrlBar : public wxPanel
{
public:
    CbookmarkMainCtrlBar(wxWindow* parent, wxWindowID id, CbookmarkMgr& mgr, CbookmarkPane::ActiveDocumentFn activeDocument);
    CbookmarkPane* GetPane() const { return m_pane; }

private:
    CbookmarkPane* m_pane = nullptr;
};
