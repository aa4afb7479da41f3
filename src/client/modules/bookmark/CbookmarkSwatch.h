#pragma once

#include <cstdint>

// Where the colour swatch of a category goes in a list cell or a combo box item; pure geometry, so
// that the drawing code of both controls stays a thin layer over it.
struct DbookmarkRect
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DbookmarkRect&) const = default;
};

class CbookmarkSwatch
{
public:
    static constexpr uint8_t kOutlineGrey = 80;

    // In a list cell: 32 pixels wide, or the cell's width less 6 when narrower (the whole width when
    // 6 or less), centred; inset by 3 pixels vertically when the cell is at least 7 pixels high.
    static DbookmarkRect InListCell(const DbookmarkRect& cell);
    // In a combo box item: a square inset by 3 pixels from the item's top left, as wide as it is high.
    static DbookmarkRect InComboItem(const DbookmarkRect& item);
    // Where the item's name starts: 4 pixels after the swatch.
    static int32_t ComboTextLeft(const DbookmarkRect& item);
};
