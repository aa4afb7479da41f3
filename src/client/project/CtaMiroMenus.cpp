/*
 * Builds menu bars and pop-up menus from the XRC resources and gives their items the wx ids that
 * the command id table assigns. The first load initialises the resources; each bar is then walked
 * menu by menu, sub-menus included, to replace the ids. A pop-up is the first menu taken out of a
 * bar loaded the same way.
 */
#include "project/CtaMiroMenus.h"

#include "modules/frame/CframeCommandIds.h"

#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <memory>

void InitBrennicResources();

namespace CtaMiroMenus {
namespace {

// XRC gives each item an id of its own for its name "ID_<our id>"; the items get the table's id.
void mapIds(wxMenu* menu)
{
    for (auto* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            mapIds(item->GetSubMenu());
            continue;
        }
        if (item->IsSeparator())
            continue;
        // An item named "ID_36201" yields 36201 and gets WxId(36201). A name without a number
        // after the prefix keeps its XRC id.
        const wxString name = wxXmlResource::FindXRCIDById(item->GetId());
        unsigned long number = 0;
        if (name.StartsWith("ID_") && name.Mid(3).ToULong(&number))
            item->SetId(WxId(static_cast<unsigned>(number)));
    }
}

}  // namespace

int WxId(unsigned id) { return CframeCommandIds::ToWx(id); }

unsigned SysId(int wxId) { return CframeCommandIds::FromWx(wxId).value_or(0u); }

void InitResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wxXmlResource::Get()->InitAllHandlers();
    InitBrennicResources();
}

wxMenuBar* LoadMenuBar(unsigned resource)
{
    InitResources();
    wxMenuBar* bar = wxXmlResource::Get()->LoadMenuBar(wxString::Format("MENU_%u", resource));
    if (!bar)
        return nullptr;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        mapIds(bar->GetMenu(i));
    return bar;
}

wxMenu* LoadPopup(unsigned resource)
{
    std::unique_ptr<wxMenuBar> bar(LoadMenuBar(resource));
    if (!bar || bar->GetMenuCount() == 0)
        return nullptr;
    // Remove detaches the menu, so it survives the bar's deletion on return and belongs to the
    // caller.
    return bar->Remove(0);
}

}  // namespace CtaMiroMenus
