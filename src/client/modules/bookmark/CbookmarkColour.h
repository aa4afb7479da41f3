#pragma once

#include <cstdint>
#include <string>

// The text form of a category colour, "red,green,blue" in decimal, as the settings store it and the
// category lists show it. Colours are 0x00BBGGRR.
class CbookmarkColour
{
public:
    static std::string Format(uint32_t colour);
    // Anything other than three numbers gives black; each number keeps its low byte.
    static uint32_t Parse(const std::string& text);
};
