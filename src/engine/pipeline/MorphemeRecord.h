#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One morpheme of the job's morpheme list: its text, dictionary form, output class code, the code of
// the dictionary that gave it, and where it stands (byte offsets). The extra fields are filled by
// callers that list dictionary entries.
struct MorphemeRecord {
    MorphemeRecord() = default;
    MorphemeRecord(std::string surface_, std::string base_, std::int32_t pos_, std::string dictCode_,
                   std::int32_t start_, std::int32_t length_)
        : surface(std::move(surface_)),
          base(std::move(base_)),
          pos(pos_),
          dictCode(std::move(dictCode_)),
          start(start_),
          length(length_)
    {
    }

    std::string surface;
    std::string base;
    std::int32_t pos = 0;
    std::string dictCode;
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::string extraText;
    std::int32_t extraNumber = 0;
};
