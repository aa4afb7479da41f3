/*
 * Turns settings text into lists of lines and colour numbers and back, and works out where a
 * search dialog may go. The functions share no state; results come back as return values or
 * through reference parameters. Splitting and joining are not exact opposites: the entries "a" and
 * "" join to "a" plus CR LF, which splits into "a" alone.
 */
#include "modules/data/FindText.h"

#include <cstdio>

size_t SplitLines(const std::string& text, std::vector<std::string>& lines)
{
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            // The rest after the last line feed is a line unless the text ended with the feed.
            if (start < text.size() || start == 0)
                lines.push_back(text.substr(start));
            return lines.size();
        }
        size_t end = feed;
        // The test against start keeps the look-back inside this line: when the text begins with a
        // line feed, end is 0 and no byte precedes it.
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = feed + 1;
    }
}

size_t JoinLines(const std::vector<std::string>& lines, std::string& text)
{
    if (lines.empty())
        return 0;
    text.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return lines.size();
}

std::string FormatRGB(uint32_t colour)
{
    char text[40];
    std::snprintf(text, sizeof text, "%d,%d,%d", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

uint32_t ParseRGB(const std::string& text)
{
    int red = 0, green = 0, blue = 0;
    // Numbers outside 0 to 255 wrap: 256 gives 0 and -1 gives 255.
    if (std::sscanf(text.c_str(), "%d,%d,%d", &red, &green, &blue) != 3)
        return 0;
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
           static_cast<uint32_t>(blue & 0xFF) << 16;
}

bool PlaceSearchDialog(const DfindRect& view, int32_t width, int32_t height, const DfindRect& desktop, int16_t side,
                       int32_t offset, int32_t& x, int32_t& y)
{
    // With view.right at 1000 the original side starts at 500, whatever view.left is.
    const int32_t left = side != 0 ? view.left - offset : view.right / 2;
    const int32_t top = view.top - offset;
    // The bottom-right corner is the last pixel of the dialog.
    if (!desktop.Contains(left, top) || !desktop.Contains(left + width - 1, top + height - 1))
        return false;
    x = left;
    y = top;
    return true;
}
