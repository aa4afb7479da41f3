#pragma once

#include <cstdint>
#include <string>

// A menu as the shortcut manager reads and relabels it, item by position. Texts are UTF-8 with
// "&" before a mnemonic and an optional key text after a tab. The window program implements it
// over wx menus; CoptAccelMenu is the plain form the resources and tests use.
class IoptAccelMenu {
public:
    virtual ~IoptAccelMenu() = default;
    virtual int GetItemCount() const = 0;
    virtual std::string GetItemText(int position) const = 0;
    // The command id of the item; 0 for separators and sub-menu items.
    virtual uint32_t GetItemId(int position) const = 0;
    virtual bool IsSeparator(int position) const = 0;
    // The sub-menu of the item; null when it has none. Owned by the menu.
    virtual IoptAccelMenu* GetSubMenu(int position) = 0;
    virtual void SetItemText(int position, const std::string& text) = 0;
};
