#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modules/opt/IoptAccelMenu.h"

// A menu held as plain values: the menus of the program's resources as the shortcut manager
// reads them. Not thread-safe.
class CoptAccelMenu : public IoptAccelMenu {
public:
    // Appends a command item (id 0 is an item without a command).
    void AddItem(uint32_t id, std::string text);
    void AddSeparator();
    // Appends a sub-menu item and answers its (empty) sub-menu.
    CoptAccelMenu* AddSubMenu(std::string text);

    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    std::string GetItemText(int position) const override;
    uint32_t GetItemId(int position) const override;
    bool IsSeparator(int position) const override;
    IoptAccelMenu* GetSubMenu(int position) override;
    void SetItemText(int position, const std::string& text) override;

private:
    struct Item {
        uint32_t id = 0;
        std::string text;
        bool separator = false;
        std::unique_ptr<CoptAccelMenu> sub;
    };
    const Item* item(int position) const;

    std::vector<Item> m_items;
};
