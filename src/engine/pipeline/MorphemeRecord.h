#pragma once

#include <cstdint>
#include <string>

// One morpheme of the job's morpheme list: where it stands in the working text and its surface.
struct MorphemeRecord {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::string surface;
};
