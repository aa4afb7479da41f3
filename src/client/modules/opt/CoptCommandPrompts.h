#pragma once

#include <cstdint>
#include <string>

// The status prompts of the program's commands by command id: a description, optionally followed
// by a line feed and a short name. Stateless.
class CoptCommandPrompts {
public:
    // The prompt of the command; empty when it has none.
    static std::string Get(uint32_t command);
};
