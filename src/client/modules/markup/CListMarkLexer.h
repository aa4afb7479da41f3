#pragma once

#include <cstdint>

// Kinds of list marks found at a line start.
constexpr int32_t kListMarkNone = 0;
constexpr int32_t kListMarkAscii = 0x200;
constexpr int32_t kListMarkDbcs = 0x280;

struct DlistMark
{
    int32_t nKind = kListMarkNone;
    int32_t nLength = 0;
};

// Looks for a list mark ("1. ", "a)", "(12)", "*", "１．", "・", "①", "（１）" ...) at the start of
// text (Shift-JIS, length bytes; a line break ends the mark's shape as the end of text does). The longest shape decides; text that
// only looks like a mark ("1.5", "1:30", "----", "ab. ") gives kListMarkNone.
DlistMark ScanListMark(const uint8_t* text, int32_t length);
