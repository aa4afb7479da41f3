#pragma once

#include <cstdint>

// One engine of the engine set, in the record layout the engine access starts with: the direction
// (0 EJ, 1 JE), the engine's class identifier and the engine program's path under the system
// folder. The strings belong to whoever filled the record.
struct DengineSet {
    std::int32_t direction = 0;
    char* progId = nullptr;
    char* path = nullptr;
};
