#pragma once

#include <wx/menu.h>

// The program's menus come from its compiled-in resources; their items carry our command ids
// through the two-way id table at the wx edge.
namespace CtaMiroMenus {

// The wx id of one of our command or window ids, and back (0 for a wx id that is not ours).
int WxId(unsigned id);
unsigned SysId(int wxId);

// Loads the resources once per process.
void InitResources();
// The menu bar of resource 610 (main), 611 (EJ), 612 (JE) or 613 (web); null when missing.
wxMenuBar* LoadMenuBar(unsigned resource);
// The first sub-menu of a menu resource (704 the notification icon, 891 the document tabs).
wxMenu* LoadPopup(unsigned resource);

}  // namespace CtaMiroMenus
