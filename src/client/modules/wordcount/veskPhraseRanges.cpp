/*
 * Cuts tag spans out of a text in two passes over the same records, carrying the first pass's
 * deletions into the second as a shift.
 */
#include "modules/wordcount/veskPhraseRanges.h"

#include <algorithm>

namespace vesk {

namespace {

// Deletes from..to (inclusive) clamped to the text; the number of bytes deleted, 0 when nothing fits.
int eraseClamped(std::string& text, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(text.size()) - 1);
    if (to < from)
        return 0;
    text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    return to - from + 1;
}

}  // namespace

std::string StripPhraseRanges(std::string text, const int16_t* ranges)
{
    if (!ranges || ranges[0] <= 0)
        return text;
    const int records = ranges[0];
    auto value = [ranges](int record, int position) { return static_cast<int>(ranges[position + 5 * record]); };
    int shift = 0;
    // With one record P=0, X=2, Y=6, Q=9, "<b>cat</b>" loses bytes 0..2, shift becomes -3, and the
    // second pass deletes 3..6, leaving "cat".
    for (int r = 0; r < records; ++r)
        shift -= eraseClamped(text, value(r, 2) + shift, value(r, 4) + shift);
    for (int r = 0; r < records; ++r)
        eraseClamped(text, value(r, 5) + shift, value(r, 3) + shift);
    return text;
}

}  // namespace vesk
