/*
 * Splits Shift-JIS byte strings into characters by walking from the start of the string, since a
 * byte taken alone does not tell whether it is a lead, a trail or a one-byte character. nextStart
 * makes the single step on which the counting, indexing, substring and boundary functions rest, so
 * they agree on where characters begin. No state is kept between calls, so a walk costs time in
 * proportion to the position asked for. The predicates at the end sort a SjisChar by its two-byte
 * code.
 */
#include "modules/tdic/CtdicSjis.h"

#include <stdexcept>

namespace {

// Byte positions where characters start, and the end.
size_t nextStart(const std::string& text, size_t pos)
{
    const bool lead = SjisIsLead(static_cast<unsigned char>(text[pos]));
    // A lead byte that ends the string counts as a step of one, so a walk lands on text.size() and
    // does not pass it.
    return lead && pos + 1 < text.size() ? pos + 2 : pos + 1;
}

bool onBoundary(const std::string& text, size_t pos)
{
    size_t at = 0;
    // A trail byte may equal an ASCII byte: in 0x83 0x5C the walk steps from 0 to 2, so a match of
    // 0x5C at 1 is refused.
    while (at < pos)
        at = nextStart(text, at);
    return at == pos;
}

}  // namespace

std::string SjisChar::Bytes() const
{
    std::string bytes(1, static_cast<char>(lead));
    if (trail)
        bytes += static_cast<char>(trail);
    return bytes;
}

bool SjisIsLead(unsigned char byte) { return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0; }

SjisChar SjisCharAt(const std::string& text, size_t pos)
{
    if (pos >= text.size())
        throw std::out_of_range("SjisCharAt: past the end");
    SjisChar c;
    c.lead = static_cast<unsigned char>(text[pos]);
    if (SjisIsLead(c.lead)) {
        if (pos + 1 >= text.size())
            throw std::out_of_range("SjisCharAt: a lead byte ends the string");
        c.trail = static_cast<unsigned char>(text[pos + 1]);
    }
    return c;
}

SjisChar SjisCharContaining(const std::string& text, size_t pos)
{
    if (pos >= text.size())
        throw std::out_of_range("SjisCharContaining: past the end");
    size_t at = 0;
    for (size_t next = nextStart(text, at); next <= pos; next = nextStart(text, at))
        at = next;
    return SjisCharAt(text, at);
}

SjisChar SjisCharAtIndex(const std::string& text, size_t index) { return SjisCharAt(text, SjisBytePosOf(text, index)); }

size_t SjisCharCount(const std::string& text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = nextStart(text, at))
        ++count;
    return count;
}

size_t SjisCharIndexOf(const std::string& text, size_t pos)
{
    if (pos >= text.size())
        throw std::out_of_range("SjisCharIndexOf: past the end");
    size_t index = 0;
    // Counts the starts after the first, up to pos: with characters at bytes 0, 1-2 and 3, pos 2
    // passes start 1 but not 3 and gives index 1.
    for (size_t at = nextStart(text, 0); at <= pos; at = nextStart(text, at))
        ++index;
    return index;
}

size_t SjisBytePosOf(const std::string& text, size_t n)
{
    size_t at = 0;
    // n equal to the character count ends at text.size() without a throw; one more throws.
    for (size_t i = 0; i < n; ++i) {
        if (at >= text.size())
            throw std::out_of_range("SjisBytePosOf: past the end");
        at = nextStart(text, at);
    }
    return at;
}

std::string SjisSubstr(const std::string& text, size_t index, long count)
{
    const size_t from = SjisBytePosOf(text, index);
    if (count < 0)
        return text.substr(from);
    size_t to = from;
    // The start must exist, but a count that is too large just stops at the end.
    for (long i = 0; i < count && to < text.size(); ++i)
        to = nextStart(text, to);
    return text.substr(from, to - from);
}

long SjisFind(const std::string& text, const std::string& what, size_t pos)
{
    if (pos > text.size())
        throw std::out_of_range("SjisFind: past the end");
    // After a refused match the search moves on by one byte, as the next match may overlap it.
    for (size_t at = text.find(what, pos); at != std::string::npos; at = text.find(what, at + 1))
        if (onBoundary(text, at))
            return static_cast<long>(at);
    return -1;
}

long SjisFindCharIndex(const std::string& text, const std::string& what, size_t index)
{
    const long at = SjisFind(text, what, SjisBytePosOf(text, index));
    if (at < 0)
        return -1;
    // Only an empty what can be found at text.size(), where SjisCharIndexOf would throw, so the
    // character count serves as the index.
    return at == static_cast<long>(text.size()) ? static_cast<long>(SjisCharCount(text))
                                                 : static_cast<long>(SjisCharIndexOf(text, static_cast<size_t>(at)));
}

long SjisFindLast(const std::string& text, const std::string& what)
{
    if (what.size() > text.size())
        return -1;
    for (size_t at = text.rfind(what);; at = text.rfind(what, at - 1)) {
        if (at == std::string::npos)
            return -1;
        if (onBoundary(text, at))
            return static_cast<long>(at);
        if (at == 0)
            return -1;
    }
}

bool StartsWith(const std::string& text, const std::string& what)
{
    return what.size() <= text.size() && text.compare(0, what.size(), what) == 0;
}

bool EndsWith(const std::string& text, const std::string& what)
{
    // The size test comes first because the unsigned subtraction would wrap. Bytes are compared
    // without a boundary check.
    return what.size() <= text.size() && text.compare(text.size() - what.size(), what.size(), what) == 0;
}

bool IsHalfWidthChar(const SjisChar& c) { return !c.Empty() && c.trail == 0 && !SjisIsLead(c.lead); }
bool IsDoubleByteChar(const SjisChar& c) { return SjisIsLead(c.lead) && c.trail != 0; }

namespace {
bool inRange(const SjisChar& c, unsigned low, unsigned high)
{
    // One-byte characters fail here whatever the range, so the limits below are plain
    // lead-and-trail codes: 0x82 0xA0 gives 0x82A0, which is hiragana.
    return IsDoubleByteChar(c) && c.Code() >= low && c.Code() <= high;
}
}  // namespace

bool IsFullWidthLetter(const SjisChar& c) { return inRange(c, 0x8260, 0x829A); }
bool IsFullWidthDigit(const SjisChar& c) { return inRange(c, 0x824F, 0x8258); }
bool IsHiragana(const SjisChar& c) { return inRange(c, 0x829F, 0x82F1); }
bool IsKatakana(const SjisChar& c) { return inRange(c, 0x8340, 0x8396) || inRange(c, 0x815B, 0x815B); }
bool IsKanji(const SjisChar& c) { return inRange(c, 0x889F, 0xFFFF); }
// 0x815B is left out because IsKatakana claims it; the middle dot 0x8145 counts both here and as a
// term character.
bool IsFullWidthSymbol(const SjisChar& c) { return inRange(c, 0x8141, 0x81FF) && c.Code() != 0x815B; }
bool IsJapaneseTermChar(const SjisChar& c) { return IsKatakana(c) || IsKanji(c) || inRange(c, 0x8145, 0x8145); }
