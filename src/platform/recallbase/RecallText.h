#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text helpers of the memory library: Shift-JIS characters, edit distance and the placeable key.
namespace recall {

using CharString = std::vector<uint16_t>;

// The characters of a Shift-JIS text: a double-byte character is one element (lead byte high), a
// single byte another; a lead byte without its trail byte stands alone.
CharString SjisChars(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that ends on a character boundary.
size_t CutAtCharBoundary(std::string_view text, size_t maxBytes);

// Copies text into a caller's buffer of size bytes, NUL-terminated, cut at a character boundary.
// Answers 0 when the whole text fit, 1 when it was cut, -1 when there is no room at all.
int CopyOut(std::string_view text, char* buffer, int size);

// The character edit distance of a and b (insert, delete, replace: one each), or bound + 1 when it is
// larger than bound.
int EditDistance(const CharString& a, const CharString& b, int bound);

// 1 - distance / longer length; 1 for two empty texts.
double Similarity(int distance, size_t lengthA, size_t lengthB);

// The distinct character bigrams of a text, with a start and an end mark, so that a one-character
// text has grams too.
std::vector<uint32_t> Bigrams(const CharString& chars);

// The placeables of a text: runs of digits (with inner "." and ",") and Latin-letter words, half or
// full width. key is the text with each placeable replaced by a mark of its class; spans hold the
// placeables' bytes in order.
struct PlaceableKey {
    std::string key;
    std::vector<std::string> spans;
};
PlaceableKey MakePlaceableKey(std::string_view text);

// The translation of a unit whose source had the placeables `from`, carried over to a query whose
// placeables are `to` (same count and classes): every placeable that differs is replaced in the
// translation wherever it stands as a whole placeable. False when a differing placeable cannot be
// found in the translation or two of them would need different replacements.
bool CarryPlaceables(const std::vector<std::string>& from, const std::vector<std::string>& to,
                     std::string_view translation, std::string& out);

}  // namespace recall
