#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// The text of an HTML entry without its tags. ranges is the entry's range list: value 0 holds the
// number of records R, then R records of five values follow. For record r the values P, Q, X, Y at
// 2+5r..5+5r are byte offsets into the text: a first pass deletes P..X of every record (inclusive,
// each deletion shifting the offsets of the later ones), a second deletes Y..Q with the shift the
// first pass left. Offsets are clamped to the text and a record whose span lies outside it is skipped.
std::string StripPhraseRanges(std::string text, const int16_t* ranges);

}  // namespace vesk
