#pragma once

#include <map>
#include <string>
#include <string_view>

#include "modules/opt/IoptAccelResources.h"

// The program's accelerator and menu resources, read from texts: the accelerator data (one row
// per key: resource id, key text as the shortcut dialog writes it, command id; "#" starts a
// comment) and the menus of the program's XRC file. Built-in() answers the texts compiled into the
// program. Parsing happens in the constructor; rows that cannot be read are skipped.
class CoptAccelResources : public IoptAccelResources {
public:
    CoptAccelResources(std::string_view accelText, std::string_view menuXrc);
    static const CoptAccelResources& BuiltIn();

    bool LoadAccel(unsigned id, std::vector<DoptAccelRecord>& records) const override;
    std::unique_ptr<CoptAccelMenu> LoadMenu(unsigned id) const override;

    // The key entry of a key text such as "Ctrl+Shift+A" or "Shift+Back Space" (the flags with
    // virtual key and no-invert set); 0 when the text names no key.
    static uint32_t ParseKeyText(std::string_view text);

private:
    std::map<unsigned, std::vector<DoptAccelRecord>> m_accels;
    std::string m_strMenuXrc;
};
