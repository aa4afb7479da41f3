/*
 * Looks up commands for key events and filters events before their handlers run. A key press sets
 * a shared flag, and a wxEVT_MENU from a wxMenu is dropped while the flag is set and a manager is
 * installed.
 */
#include "modules/opt/CoptAccelKeyRouter.h"

#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelWxKeys.h"
#include "modules/opt/CoptAccelWxMenu.h"

#include <wx/app.h>
#include <wx/menu.h>

CoptAccelKeyRouter::CoptAccelKeyRouter() { wxEvtHandler::AddFilter(this); }

CoptAccelKeyRouter::~CoptAccelKeyRouter() { wxEvtHandler::RemoveFilter(this); }

uint32_t CoptAccelKeyRouter::Translate(const wxKeyEvent& event, unsigned baseId)
{
    const CoptAccelDataMgr* manager = CoptAccelWxMenu::Installed();
    const uint32_t entry = CoptAccelWxKeys::EntryOf(event);
    return manager && entry ? manager->TranslateKey(baseId, entry) : 0;
}

int CoptAccelKeyRouter::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
        if (!*m_pInKey && wxTheApp) {
            *m_pInKey = true;
            // The reset waits for the event loop, after the menu event of this key. The lambda
            // shares ownership of the flag, so it may outlive the router.
            wxTheApp->CallAfter([flag = m_pInKey] { *flag = false; });
        }
    } else if (type == wxEVT_MENU && *m_pInKey && dynamic_cast<wxMenu*>(event.GetEventObject()) &&
               CoptAccelWxMenu::Installed()) {
        // A menu item chosen by a key is the toolkit's accelerator, not a click.
        return Event_Ignore;
    }
    return Event_Skip;
}
