/*
 * Fits the swatch to its cell or item, dropping a list cell's margins where they would leave no
 * pixels.
 */
#include "modules/bookmark/CbookmarkSwatch.h"

#include <algorithm>

DbookmarkRect CbookmarkSwatch::InListCell(const DbookmarkRect& cell)
{
    int32_t width = 32;
    // A cell 20 wide gives 14 pixels starting 3 in; one 50 wide gives 32 starting 9 in.
    if (cell.width < 32) width = cell.width <= 6 ? cell.width : cell.width - 6;
    DbookmarkRect r{cell.x + (cell.width - width) / 2, cell.y, width, cell.height};
    if (cell.height >= 7) {
        r.y += 3;
        r.height -= 6;
    }
    return r;
}

DbookmarkRect CbookmarkSwatch::InComboItem(const DbookmarkRect& item)
{
    const int32_t side = std::max(0, item.height - 6);
    return {item.x + 3, item.y + 3, side, side};
}

int32_t CbookmarkSwatch::ComboTextLeft(const DbookmarkRect& item)
{
    const DbookmarkRect swatch = InComboItem(item);
    return swatch.x + swatch.width + 4;
}
