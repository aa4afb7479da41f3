/*
 * Lets the shortcut manager read and relabel a wxMenu through its own menu interface. Update wraps
 * the menu in an adapter that lives for one call and passes it to the installed manager, which
 * reads texts and ids by position and writes labels back. Submenus get adapters of their own,
 * built on first request with the parent's id mode. The manager pointer is shared by the whole
 * process and not owned, so the manager must outlive its installation.
 */
#include "modules/opt/CoptAccelWxMenu.h"

#include "modules/frame/CframeCommandIds.h"
#include "modules/opt/CoptAccelDataMgr.h"

#include <wx/menu.h>

namespace {

const CoptAccelDataMgr* g_manager = nullptr;

}  // namespace

int CoptAccelWxMenu::GetItemCount() const { return static_cast<int>(m_menu.GetMenuItemCount()); }

std::string CoptAccelWxMenu::GetItemText(int position) const
{
    const wxMenuItem* item = m_menu.FindItemByPosition(static_cast<size_t>(position));
    return item ? item->GetItemLabel().utf8_string() : std::string();
}

uint32_t CoptAccelWxMenu::GetItemId(int position) const
{
    const wxMenuItem* item = m_menu.FindItemByPosition(static_cast<size_t>(position));
    // Separators and submenus carry no command, so they answer 0, as does an item whose id is not
    // positive or has no entry in the table.
    if (!item || item->IsSeparator() || item->IsSubMenu())
        return 0;
    if (m_ids == Ids::kCommand)
        return item->GetId() > 0 ? static_cast<uint32_t>(item->GetId()) : 0;
    return CframeCommandIds::FromWx(item->GetId()).value_or(0u);
}

bool CoptAccelWxMenu::IsSeparator(int position) const
{
    const wxMenuItem* item = m_menu.FindItemByPosition(static_cast<size_t>(position));
    return item && item->IsSeparator();
}

IoptAccelMenu* CoptAccelWxMenu::GetSubMenu(int position)
{
    wxMenuItem* item = m_menu.FindItemByPosition(static_cast<size_t>(position));
    if (!item || !item->GetSubMenu())
        return nullptr;
    // The map owns the adapter, so the pointer stays valid as long as this object and a second
    // request returns the same one.
    auto& sub = m_subMenus[position];
    if (!sub)
        sub = std::make_unique<CoptAccelWxMenu>(*item->GetSubMenu(), m_ids);
    return sub.get();
}

void CoptAccelWxMenu::SetItemText(int position, const std::string& text)
{
    wxMenuItem* item = m_menu.FindItemByPosition(static_cast<size_t>(position));
    if (!item)
        return;
    // The toolkit reads the shortcut after the tab and shows it in its own way: the keys the
    // tables name in two words are spelt as it knows them.
    wxString label = wxString::FromUTF8(text);
    const int tab = label.Find('\t');
    if (tab != wxNOT_FOUND) {
        wxString keys = label.Mid(static_cast<size_t>(tab));
        keys.Replace("Back Space", "Backspace");
        keys.Replace("Page Up", "PageUp");
        keys.Replace("Page Down", "PageDown");
        label = label.Left(static_cast<size_t>(tab)) + keys;
    }
    item->SetItemLabel(label);
}

void CoptAccelWxMenu::Install(const CoptAccelDataMgr* manager) { g_manager = manager; }

const CoptAccelDataMgr* CoptAccelWxMenu::Installed() { return g_manager && g_manager->IsInit() ? g_manager : nullptr; }

void CoptAccelWxMenu::Update(wxMenu* menu, Ids ids, bool recurse)
{
    if (!menu || !Installed())
        return;
    CoptAccelWxMenu adapter(*menu, ids);
    Installed()->UpdateMenu(&adapter, recurse);
}
