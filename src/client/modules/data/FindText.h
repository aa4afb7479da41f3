#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small text and colour helpers of the settings, shared with the find dialogs and the bookmark
// categories.

// Appends the lines of text to lines, split at each line feed; a carriage return right before a
// line feed is dropped. A text without a line feed gives one entry (an empty one for an empty
// text); a line feed at the very end adds no empty last entry, one at the very start gives an
// empty first entry. Answers the size of lines afterwards.
size_t SplitLines(const std::string& text, std::vector<std::string>& lines);
// With entries, text becomes them joined by CR LF (none after the last); without, text stays as it
// was. Answers the number of entries.
size_t JoinLines(const std::vector<std::string>& lines, std::string& text);

// A colour (0x00BBGGRR) as "red,green,blue" in decimal.
std::string FormatRGB(uint32_t colour);
// The colour of "red,green,blue", each number taken as its low byte; 0 unless three numbers are read.
uint32_t ParseRGB(const std::string& text);

// A rectangle in screen coordinates: left, top, right, bottom.
struct DfindRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where a search dialog of the given size goes beside its pair view: offset is the distance kept
// from the view's edges (the height of two captions for the find and replace dialogs). The caret
// on the translation side (side not 0) puts it at the view's top-left less offset, on the
// original side at half the view's right edge. Answers false, leaving the dialog where it is, when
// its new top-left or bottom-right corner would lie outside the desktop.
bool PlaceSearchDialog(const DfindRect& view, int32_t width, int32_t height, const DfindRect& desktop, int16_t side,
                       int32_t offset, int32_t& x, int32_t& y);
