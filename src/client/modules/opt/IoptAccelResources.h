#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modules/opt/CoptAccelMenu.h"

// One record of an accelerator resource: flags byte, virtual-key code and command id.
struct DoptAccelRecord {
    uint32_t flags = 0;
    uint32_t key = 0;
    uint32_t command = 0;

    bool operator==(const DoptAccelRecord&) const = default;
};

// Where the shortcut manager finds the program's accelerator and menu resources by id.
class IoptAccelResources {
public:
    virtual ~IoptAccelResources() = default;
    // The records of an accelerator resource in order; false when there is no such resource.
    virtual bool LoadAccel(unsigned id, std::vector<DoptAccelRecord>& records) const = 0;
    // The menu bar of a menu resource (its items are the top-level items); null when missing.
    virtual std::unique_ptr<CoptAccelMenu> LoadMenu(unsigned id) const = 0;
};
