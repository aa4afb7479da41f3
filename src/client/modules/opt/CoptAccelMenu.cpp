/*
 * Builds a menu tree in memory and answers questions about it by position. Each item owns its
 * sub-menu, so the root frees the whole tree. The readers share one range check and give empty, 0,
 * false or null for a bad position.
 */
#include "modules/opt/CoptAccelMenu.h"

void CoptAccelMenu::AddItem(uint32_t id, std::string text) { m_items.push_back({id, std::move(text), false, nullptr}); }

void CoptAccelMenu::AddSeparator() { m_items.push_back({0, {}, true, nullptr}); }

CoptAccelMenu* CoptAccelMenu::AddSubMenu(std::string text)
{
    m_items.push_back({0, std::move(text), false, std::make_unique<CoptAccelMenu>()});
    // The sub-menu lives on the heap, so this pointer stays valid when m_items grows.
    return m_items.back().sub.get();
}

const CoptAccelMenu::Item* CoptAccelMenu::item(int position) const
{
    return position >= 0 && position < GetItemCount() ? &m_items[static_cast<size_t>(position)] : nullptr;
}

std::string CoptAccelMenu::GetItemText(int position) const
{
    const Item* found = item(position);
    return found ? found->text : std::string();
}

uint32_t CoptAccelMenu::GetItemId(int position) const
{
    const Item* found = item(position);
    return found ? found->id : 0;
}

bool CoptAccelMenu::IsSeparator(int position) const
{
    const Item* found = item(position);
    return found && found->separator;
}

IoptAccelMenu* CoptAccelMenu::GetSubMenu(int position)
{
    const Item* found = item(position);
    return found ? found->sub.get() : nullptr;
}

void CoptAccelMenu::SetItemText(int position, const std::string& text)
{
    // A position out of range changes nothing.
    if (item(position))
        m_items[static_cast<size_t>(position)].text = text;
}
