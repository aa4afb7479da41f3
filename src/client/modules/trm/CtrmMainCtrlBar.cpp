#include "modules/trm/CtrmMainCtrlBar.h"

#include <wx/settings.h>

#include "modules/trm/CtrmAccessManage.h"

CtrmMainCtrlBar::CtrmMainCtrlBar(wxWindow* parent, int id, CtrmAccessManage* manager, CmsgApi* messages)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 200)), m_pManager(manager)
{
    // The pane's own face is the button face; the library's window covers it once made.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    Bind(wxEVT_SIZE, &CtrmMainCtrlBar::onSize, this);
    if (!m_pManager) return;
    m_nCreate = m_pManager->Create(this, "tmem");
    m_pManager->TMSetMessageAPI(messages);
}

void CtrmMainCtrlBar::onSize(wxSizeEvent& event)
{
    event.Skip();
    const wxRect rect = GetClientRect();
    // A pane being docked or floated passes through rectangles that are not real.
    const bool negative = (rect.GetLeft() < 0 && rect.GetTop() < 0) || rect.GetRight() < 0 || rect.GetBottom() < 0;
    if (m_pManager && !negative) m_pManager->TMResizeWindow(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
    if (wxWindow* top = wxGetTopLevelParent(this)) top->Refresh();
}
