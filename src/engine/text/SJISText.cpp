/*
 * Classifies single Shift-JIS characters and measures, indexes, cuts and searches Shift-JIS
 * strings; it also maps punctuation marks to codes and holds the target-language flags. The string
 * functions find character boundaries by walking from the start of the text, because a trail byte
 * can have the same value as a one-byte character. CharLengthAt supplies the step for these walks,
 * while SJISLength has the same rule written out for speed. Searches run on raw bytes and then
 * keep just the hits that begin on a boundary. Some functions take or return byte offsets and
 * others character numbers, so the two must not be mixed.
 */
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

bool IsCodePageLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void SJISChar::Clear()
{
    m_bytes[0] = m_bytes[1] = m_bytes[2] = 0;
}

void SJISChar::SetByte(unsigned char b)
{
    m_bytes[0] = b;
    // The unused bytes are zeroed because operator== compares all three, and because c_str() needs
    // the terminator.
    m_bytes[1] = m_bytes[2] = 0;
}

void SJISChar::Set(const char* p)
{
    const auto lead = static_cast<unsigned char>(p[0]);
    // p[1] is read only after a lead byte, which is never NUL, so the read stays within the
    // terminated buffer. An empty string ends in SetByte(0), the empty character.
    if (IsSJISLeadByte(lead) && p[1] != '\0') {
        m_bytes[0] = lead;
        m_bytes[1] = static_cast<unsigned char>(p[1]);
        m_bytes[2] = 0;
    } else {
        SetByte(lead);
    }
}

unsigned SJISChar::Code() const
{
    // The bytes 82 A0 give 0x82A0, while a lone 0x41 gives 0x41.
    return m_bytes[1] == 0 ? m_bytes[0] : m_bytes[0] * 256u + m_bytes[1];
}

std::size_t SJISChar::Length() const
{
    if (m_bytes[0] == 0)
        return 0;
    if (m_bytes[1] == 0)
        return 1;
    return m_bytes[2] == 0 ? 2 : 0;
}

unsigned SJISChar::ClassCode() const
{
    if (m_bytes[0] == 0 || (m_bytes[1] != 0 && m_bytes[2] != 0))
        return 0;
    return Code();
}

bool SJISChar::InRange(unsigned low, unsigned high) const
{
    // An empty character has class code 0, and one-byte codes end at 0xFF; both lie below the
    // ranges used here, which start at 0x8140 or higher.
    const unsigned code = ClassCode();
    return code >= low && code <= high;
}

bool SJISChar::IsSingleByte() const
{
    // A lead byte standing alone is neither single-byte nor double-byte by these tests, although
    // Length() gives 1 for it.
    return m_bytes[0] != 0 && !IsSJISLeadByte(m_bytes[0]) && m_bytes[1] == 0;
}

bool SJISChar::IsDoubleByte() const
{
    return IsSJISLeadByte(m_bytes[0]) && m_bytes[1] != 0 && m_bytes[2] == 0;
}

bool SJISChar::IsHalfWidthKatakana() const
{
    return m_bytes[0] >= 0xA1 && m_bytes[0] <= 0xDF && m_bytes[1] == 0;
}

bool SJISChar::IsHiragana() const { return InRange(0x829F, 0x82F1); }
// 0x815B, the long vowel mark, lies in the symbol row but counts as katakana; IsFullWidthSymbol
// leaves it out in turn.
bool SJISChar::IsKatakana() const { return InRange(0x8340, 0x8396) || InRange(0x815B, 0x815B); }
// 0x8158 is the kanji repeat mark. The open upper end takes in the user-defined area, so both
// halves of a four-byte extension sequence, two characters to this code, test as kanji.
bool SJISChar::IsKanji() const { return InRange(0x889F, 0xFFFF) || InRange(0x8158, 0x8158); }
// Runs from full-width A to full-width z and includes the codes 0x827A to 0x8280 between the two
// alphabets.
bool SJISChar::IsFullWidthLetter() const { return InRange(0x8260, 0x829A); }
bool SJISChar::IsFullWidthUpper() const { return InRange(0x8260, 0x8279); }
bool SJISChar::IsFullWidthDigit() const { return InRange(0x824F, 0x8258); }
bool SJISChar::IsFullWidthSpace() const { return InRange(0x8140, 0x8140); }
bool SJISChar::IsFullWidthSymbol() const { return InRange(0x8141, 0x81FF) && ClassCode() != 0x815B; }
bool SJISChar::IsGreek() const { return InRange(0x839F, 0x83D6); }
bool SJISChar::IsCyrillic() const { return InRange(0x8440, 0x8491); }

bool SJISChar::IsLetter() const
{
    if (IsFullWidthLetter())
        return true;
    const unsigned char b = m_bytes[0];
    return IsSingleByte() && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
}

bool SJISChar::operator==(const SJISChar& other) const
{
    return std::memcmp(m_bytes, other.m_bytes, sizeof m_bytes) == 0;
}

namespace {

[[noreturn]] void ThrowInvalidPosition()
{
    throw std::out_of_range("invalid string position");
}

// Bytes of the character that starts at pos: two at a lead byte followed by a non-NUL byte inside
// s, else one. Never 0 inside s, so a walk always moves on, even over a NUL byte.
std::size_t CharLengthAt(const std::string& s, std::size_t pos)
{
    if (pos >= s.size())
        return 0;
    const bool pair = IsSJISLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() && s[pos + 1] != '\0';
    return pair ? 2 : 1;
}

SJISChar CharAt(const std::string& s, std::size_t pos)
{
    SJISChar c;
    if (CharLengthAt(s, pos) == 2)
        c.Set(s.c_str() + pos);
    else
        c.SetByte(static_cast<unsigned char>(s[pos]));
    return c;
}

// First occurrence of t at or after from that begins on a character boundary. The walk over the
// boundaries only moves forward, so the whole search stays linear in the length of s.
std::size_t FindAligned(const std::string& s, const std::string& t, std::size_t from)
{
    // The walk begins at 0 and not at from, so boundaries are right even when from points at a
    // trail byte.
    std::size_t walk = 0;
    std::size_t start = from;
    for (;;) {
        const std::size_t hit = s.find(t, start);
        if (hit == std::string::npos)
            return std::string::npos;
        // Stops at the first boundary at or after the hit. In 83 41 41, a search for 41 first hits
        // offset 1, the walk lands on 2, and the next find from 2 succeeds.
        while (walk < hit)
            walk += CharLengthAt(s, walk);
        if (walk == hit)
            return hit;
        start = walk;  // the hit began on a trail byte: look again from the next boundary
    }
}

}  // namespace

std::size_t SJISLength(std::string_view s)
{
    // Counted for every candidate and every path step: one pass over the bytes, no calls.
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < n; ++count) {
        const unsigned char b = bytes[pos];
        // The same test as IsSJISLeadByte; the two must change together, or the counts will
        // disagree with the offsets that the other functions compute.
        const bool lead = (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
        pos += lead && pos + 1 < n && bytes[pos + 1] != 0 ? 2 : 1;
    }
    return count;
}

bool StrEqual(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

std::size_t SJISByteOffset(const std::string& s, std::size_t n)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Checked before each step, so n equal to the character count passes and gives s.size().
        // For 82 A0 41, n = 2 gives 3 and n = 3 throws.
        if (pos >= s.size())
            ThrowInvalidPosition();
        pos += CharLengthAt(s, pos);
    }
    return pos;
}

std::size_t SJISCharIndex(const std::string& s, std::size_t b)
{
    if (b > s.size())
        ThrowInvalidPosition();
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t end = pos + CharLengthAt(s, pos);
        // For 82 A0 41, b = 1 gives 0 because the first character ends at 2; b = 2 gives 1 and b =
        // 3 gives 2.
        if (end > b)
            break;
        ++count;
        pos = end;
    }
    return count;
}

SJISChar SJISCharAtByte(const std::string& s, std::size_t b)
{
    if (b >= s.size())
        ThrowInvalidPosition();
    // Reads from b as given, without checking for a boundary: in 82 A0, b = 1 gives the one-byte
    // character A0, where SJISCharAt gives 82 A0.
    return CharAt(s, b);
}

SJISChar SJISCharAt(const std::string& s, std::size_t b)
{
    if (b >= s.size())
        ThrowInvalidPosition();
    std::size_t pos = 0;
    // Needs no end test: b lies inside s and each step moves at least one byte, so some character
    // covers b.
    for (;;) {
        const std::size_t len = CharLengthAt(s, pos);
        if (b < pos + len)
            return CharAt(s, pos);
        pos += len;
    }
}

SJISChar SJISCharAtIndex(const std::string& s, std::size_t n)
{
    // For n equal to the character count, SJISByteOffset returns s.size() and SJISCharAtByte then
    // throws.
    return SJISCharAtByte(s, SJISByteOffset(s, n));
}

std::string SJISSubstr(const std::string& s, std::size_t start, std::size_t n)
{
    const std::size_t begin = SJISByteOffset(s, start);
    // npos is handled apart because the counted loop throws when the text runs out, unlike
    // std::string::substr, which shortens the result.
    if (n == std::string::npos)
        return s.substr(begin);
    std::size_t end = begin;
    for (std::size_t i = 0; i < n; ++i) {
        if (end >= s.size())
            ThrowInvalidPosition();
        end += CharLengthAt(s, end);
    }
    return s.substr(begin, end - begin);
}

int SJISFind(const std::string& s, const std::string& t, std::size_t from)
{
    const std::size_t hit = FindAligned(s, t, from);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int SJISFindLast(const std::string& s, const std::string& t, std::size_t from)
{
    std::size_t last = FindAligned(s, t, from);
    if (last == std::string::npos)
        return -1;
    for (;;) {
        // Moves on by one character, not by the length of t, so overlapping hits count: the last
        // "AA" in "AAA" is at 1. An empty t ends up hitting s.size(), where the character length
        // is 0; the minimum of 1 pushes the search past the end and stops the loop.
        const std::size_t next = FindAligned(s, t, last + std::max<std::size_t>(CharLengthAt(s, last), 1));
        if (next == std::string::npos)
            return static_cast<int>(last);
        last = next;
    }
}

bool SJISEndsWith(const std::string& s, const std::string& t)
{
    if (s.size() < t.size())
        return false;
    // Comparing the tail bytes alone would accept 83 41 as ending in "A", though that 41 is a
    // trail byte.
    const int last = SJISFindLast(s, t, 0);
    return last >= 0 && static_cast<std::size_t>(last) == s.size() - t.size();
}

int SJISFindFrom(const std::string& s, const std::string& t, std::size_t from)
{
    std::size_t pos = SJISByteOffset(s, from);
    int index = static_cast<int>(from);
    // pos never exceeds s.size(), so the subtraction cannot wrap. An empty t matches at once and
    // returns from.
    while (s.size() - pos >= t.size()) {
        if (s.compare(pos, t.size(), t) == 0)
            return index;
        pos += CharLengthAt(s, pos);
        ++index;
    }
    return -1;
}

bool StartsWithString(const std::string& s, const std::string& t)
{
    return s.size() >= t.size() && s.compare(0, t.size(), t) == 0;
}

namespace {

struct PunctRow {
    const char* mark;
    short code;
};

// Searched in this order: the first row that matches wins, in both directions.
constexpr PunctRow kPunctuation[] = {
    {"\x81\x42", 1},  {"\x81\x44", 2},  {"\x81\x48", 3},  {"\x81\x49", 4},  {"\x81\x46", 5},
    {"\x81\x47", 6},  {"\x81\x69", 8},  {"\x81\x6A", 9},  {"\x81\x6F", 10}, {"\x81\x70", 11},
    {"\x81\x6D", 12}, {"\x81\x6E", 13}, {"\x81\x79", 12}, {"\x81\x7A", 13}, {"\x81\x7C", 14},
    {"\x81\x45", 15}, {"\x81\x75", 16}, {"\x81\x77", 17}, {"\x81\x66", 18}, {"\x81\x68", 19},
    {"\x81\x5C", 20}, {"\x81\x5D", 21}, {"\x81\x60", 22}, {"\x81\x63", 23}, {"\x81\x64", 24},
};

constexpr const char* kUnknownPunct = "(\x95\x73\x96\xBE)";  // "(不明)"

}  // namespace

int PunctCode(const char* p)
{
    // Every mark is of the 0x81 row.
    if (static_cast<unsigned char>(p[0]) != 0x81)
        return -1;
    for (const PunctRow& row : kPunctuation)
        if (std::strncmp(row.mark, p, 2) == 0)
            return row.code;
    return -1;
}

const char* PunctForCode(int code)
{
    // Codes 12 and 13 have two marks each, so going to a code and back can change the mark: 81 79
    // gives 12, which gives 81 6D. Code 7 has no row and gets the fallback text.
    for (const PunctRow& row : kPunctuation)
        if (row.code == code)
            return row.mark;
    return kUnknownPunct;
}

int sjis_mode_detail::g_jtMode = 0;
int sjis_mode_detail::g_jcMode = 0;
int sjis_mode_detail::g_jkMode = 0;

// Each setter changes its own flag and leaves the others alone, so switching from one target
// language to another also means setting the old flag to 0.
void SetJTMode(int value) { sjis_mode_detail::g_jtMode = value; }
void SetJCMode(int value) { sjis_mode_detail::g_jcMode = value; }
void SetJKMode(int value) { sjis_mode_detail::g_jkMode = value; }
