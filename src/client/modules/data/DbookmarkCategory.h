#pragma once

#include <cstdint>
#include <string>

// One bookmark category: its name and colour (red in the low byte, then green, blue). The settings
// store the list; the bookmark pane and dialogs show and edit it.
struct DbookmarkCategory {
    std::string name;
    uint32_t color = 0;

    bool operator==(const DbookmarkCategory&) const = default;
};
