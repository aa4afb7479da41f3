/*
 * Converts a packed colour to decimal text and back, so 0x000080FF and "255,128,0" stand for each
 * other.
 */
#include "modules/bookmark/CbookmarkColour.h"

#include <cstdio>

std::string CbookmarkColour::Format(uint32_t colour)
{
    char text[40];
    std::snprintf(text, sizeof text, "%d,%d,%d", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

uint32_t CbookmarkColour::Parse(const std::string& text)
{
    int red = 0, green = 0, blue = 0;
    // A partial match such as "255,128" is dropped whole. Out-of-range numbers wrap: 300 becomes
    // 44.
    if (std::sscanf(text.c_str(), "%d,%d,%d", &red, &green, &blue) != 3) return 0;
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
           static_cast<uint32_t>(blue & 0xFF) << 16;
}
