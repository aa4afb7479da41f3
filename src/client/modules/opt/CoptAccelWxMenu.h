#pragma once

#include <functional>
#include <map>
#include <memory>

#include "modules/opt/IoptAccelMenu.h"

class CoptAccelDataMgr;
class wxMenu;

// A wx menu as the shortcut manager relabels it, and the process's manager for the windows that
// show menus. Items are read by position; their wx ids become command ids through the id table at
// the wx edge, or are command ids already (the editor's context menus).
class CoptAccelWxMenu : public IoptAccelMenu {
public:
    enum class Ids { kWxTable, kCommand };

    CoptAccelWxMenu(wxMenu& menu, Ids ids) : m_menu(menu), m_ids(ids) {}

    int GetItemCount() const override;
    std::string GetItemText(int position) const override;
    uint32_t GetItemId(int position) const override;
    bool IsSeparator(int position) const override;
    IoptAccelMenu* GetSubMenu(int position) override;
    void SetItemText(int position, const std::string& text) override;

    // The manager the windows use (null: none, or not initialised), set by the application.
    static void Install(const CoptAccelDataMgr* manager);
    static const CoptAccelDataMgr* Installed();
    // Relabels a menu with the user's keys when a manager is installed and initialised.
    static void Update(wxMenu* menu, Ids ids, bool recurse);

private:
    wxMenu& m_menu;
    Ids m_ids;
    std::map<int, std::unique_ptr<CoptAccelWxMenu>> m_subMenus;
};
