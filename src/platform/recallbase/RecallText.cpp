/*
 * Splits Shift-JIS text into characters and builds the matching primitives on that: a bounded edit
 * distance, bigrams, and a key in which numbers and Latin words become marks. charLength and
 * classOf decide where a character ends and which class it has. placeableSpans walks a text with
 * them, and both MakePlaceableKey and CarryPlaceables take their spans from it, so sources and
 * translations are split by the same rules. No state is kept between calls. Text is read as raw
 * bytes from a character boundary, so a start inside a double-byte character would shift
 * everything after it.
 */
#include "recallbase/RecallText.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace recall {
namespace {

bool isLead(uint8_t byte)
{
    // The bytes between the two ranges include the half-width katakana, which are single bytes and
    // must not swallow the byte after them.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The byte length of the character at pos.
size_t charLength(std::string_view text, size_t pos)
{
    // A lead byte at the very end counts as one byte, so pos plus the length never passes the end
    // of text.
    return isLead(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

enum class Class { None, Digit, Letter };

// length must come from charLength at the same pos: with 2, the byte after pos is read unchecked.
Class classOf(std::string_view text, size_t pos, size_t length)
{
    uint8_t b = static_cast<uint8_t>(text[pos]);
    if (length == 1) {
        if (b >= '0' && b <= '9')
            return Class::Digit;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
            return Class::Letter;
        return Class::None;
    }
    // Full-width 1 is 0x82 0x50, which gives 0x8250 and so a digit; full-width a gives 0x8281, a
    // letter.
    unsigned code = (b << 8) | static_cast<uint8_t>(text[pos + 1]);
    if (code >= 0x824F && code <= 0x8258)
        return Class::Digit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
        return Class::Letter;
    return Class::None;
}

// Whether the character at pos is "." or "," standing between two digits of a number.
bool isInnerSeparator(std::string_view text, size_t pos)
{
    // Only the following character is examined. placeableSpans asks from inside a digit run, so
    // the character before is already known to be a digit.
    if (text[pos] != '.' && text[pos] != ',')
        return false;
    if (pos + 1 >= text.size())
        return false;
    return classOf(text, pos + 1, charLength(text, pos + 1)) == Class::Digit;
}

// Byte offsets, end exclusive; a span is never empty.
struct Span {
    size_t begin;
    size_t end;
    Class cls;
};

// Cuts a text into maximal runs of one class: "ver1.5a" gives "ver", "1.5" and "a", while the
// point in "3." stays outside.
std::vector<Span> placeableSpans(std::string_view text)
{
    std::vector<Span> spans;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len = charLength(text, pos);
        Class cls = classOf(text, pos, len);
        if (cls == Class::None) {
            pos += len;
            continue;
        }
        size_t begin = pos;
        pos += len;
        while (pos < text.size()) {
            size_t l = charLength(text, pos);
            Class c = classOf(text, pos, l);
            if (c == cls || (cls == Class::Digit && isInnerSeparator(text, pos))) {
                pos += l;
                continue;
            }
            break;
        }
        spans.push_back({begin, pos, cls});
    }
    return spans;
}

}  // namespace

CharString SjisChars(std::string_view text)
{
    CharString chars;
    chars.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t len = charLength(text, pos);
        uint16_t code = static_cast<uint8_t>(text[pos]);
        if (len == 2)
            code = static_cast<uint16_t>((code << 8) | static_cast<uint8_t>(text[pos + 1]));
        chars.push_back(code);
        pos += len;
    }
    return chars;
}

size_t CutAtCharBoundary(std::string_view text, size_t maxBytes)
{
    // The walk starts at the front because a byte alone does not tell whether it is a trail byte.
    // Two double-byte characters with maxBytes 3 give 2.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t len = charLength(text, pos);
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return pos;
}

int CopyOut(std::string_view text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return -1;
    size_t n = CutAtCharBoundary(text, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n == text.size() ? 0 : 1;
}

int EditDistance(const CharString& a, const CharString& b, int bound)
{
    const CharString& s = a.size() <= b.size() ? a : b;
    const CharString& t = a.size() <= b.size() ? b : a;
    // The length difference is the least possible distance, so a hopeless pair costs no table.
    if (static_cast<int>(t.size() - s.size()) > bound)
        return bound + 1;
    std::vector<int> row(s.size() + 1);
    for (size_t i = 0; i <= s.size(); ++i)
        row[i] = static_cast<int>(i);
    for (size_t j = 1; j <= t.size(); ++j) {
        // One row serves for the whole table: diagonal keeps the previous row's value one column
        // to the left, which the loop has already overwritten.
        int diagonal = row[0];
        row[0] = static_cast<int>(j);
        int rowMin = row[0];
        for (size_t i = 1; i <= s.size(); ++i) {
            int above = row[i];
            int value = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (s[i - 1] == t[j - 1] ? 0 : 1)});
            row[i] = value;
            diagonal = above;
            rowMin = std::min(rowMin, value);
        }
        // Later rows are built from this one without ever getting cheaper, so the final distance
        // would exceed bound too.
        if (rowMin > bound)
            return bound + 1;
    }
    return std::min(row[s.size()], bound + 1);
}

double Similarity(int distance, size_t lengthA, size_t lengthB)
{
    size_t longer = std::max(lengthA, lengthB);
    if (longer == 0)
        return 1.0;
    return 1.0 - static_cast<double>(distance) / static_cast<double>(longer);
}

std::vector<uint32_t> Bigrams(const CharString& chars)
{
    // 0xFFFF marks the start and 0xFFFE the end; neither is a Shift-JIS character.
    std::vector<uint32_t> grams;
    grams.reserve(chars.size() + 1);
    uint32_t previous = 0xFFFF;
    for (uint16_t c : chars) {
        grams.push_back((previous << 16) | c);
        previous = c;
    }
    grams.push_back((previous << 16) | 0xFFFE);
    // Sorted first, since std::unique drops only neighbouring duplicates. An empty text still
    // yields one gram, 0xFFFFFFFE.
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

// "Page 12" gives the spans "Page" and "12", and a key of mark A, a space and mark 9; "Item 7"
// gets the same key.
PlaceableKey MakePlaceableKey(std::string_view text)
{
    PlaceableKey result;
    size_t pos = 0;
    for (const Span& span : placeableSpans(text)) {
        result.key.append(text.substr(pos, span.begin - pos));
        // 0x1F never occurs in a sentence; the class letter keeps numbers and words apart.
        result.key.push_back('\x1F');
        result.key.push_back(span.cls == Class::Digit ? '9' : 'A');
        result.spans.emplace_back(text.substr(span.begin, span.end - span.begin));
        pos = span.end;
    }
    result.key.append(text.substr(pos));
    return result;
}

bool CarryPlaceables(const std::vector<std::string>& from, const std::vector<std::string>& to,
                     std::string_view translation, std::string& out)
{
    if (from.size() != to.size())
        return false;
    std::map<std::string, std::string> replace;
    // Every placeable of the source, changed or not, must map one way, else a translation that
    // names it could not tell which replacement applies.
    for (size_t i = 0; i < from.size(); ++i) {
        auto [it, added] = replace.emplace(from[i], to[i]);
        if (!added && it->second != to[i])
            return false;
    }
    // Unchanged entries were needed for the conflict check only; left in, they would have to
    // appear in the translation as well.
    std::erase_if(replace, [](const auto& entry) { return entry.first == entry.second; });
    std::map<std::string, bool> found;
    out.clear();
    size_t pos = 0;
    for (const Span& span : placeableSpans(translation)) {
        std::string text(translation.substr(span.begin, span.end - span.begin));
        out.append(translation.substr(pos, span.begin - pos));
        auto it = replace.find(text);
        if (it != replace.end()) {
            out.append(it->second);
            found[text] = true;
        } else {
            out.append(text);
        }
        pos = span.end;
    }
    out.append(translation.substr(pos));
    // A changed value that the translation never names makes the carry fail, although out has been
    // filled by then; it counts only when the answer is true.
    for (const auto& entry : replace) {
        if (!found.count(entry.first))
            return false;
    }
    return true;
}

}  // namespace recall
