#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The engine's one definition of a Shift-JIS character. A byte in 0x80-0x9F or 0xE0-0xFF is a
// lead byte (wider than the code page itself: 0x80 and 0xFD-0xFF count too, 0xA0 does not); every
// walk over engine text steps two bytes at a lead byte and one byte otherwise, and the byte after a
// lead byte is its trail byte whatever its value. Walks never step past the end of the text: a lead
// byte in the last position is a character of one byte.

inline bool IsSJISLeadByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
}
// The code of the character at byte at of text (the byte, or lead * 256 + trail) and its bytes; a
// lead byte that ends the text stands alone. Inline: tries over characters step with it per byte.
inline unsigned SJISCharCodeAt(std::string_view text, std::size_t at, std::size_t& bytes)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (IsSJISLeadByte(lead) && at + 1 < text.size()) {
        bytes = 2;
        return lead * 256u + static_cast<unsigned char>(text[at + 1]);
    }
    bytes = 1;
    return lead;
}
// The code page's own lead bytes (0x81-0x9F, 0xE0-0xFC), for the readers of user text (patterns,
// scripts, dictionary sources) that keep to it.
bool IsCodePageLeadByte(unsigned char b);

// One character as a NUL-terminated buffer of three bytes, usable as a C string.
// Byte 0 is the only byte or the lead byte (0 means empty); byte 1 the trail byte or 0.
class SJISChar {
public:
    SJISChar() = default;

    void Clear();
    // One-byte character b.
    void SetByte(unsigned char b);
    // The character starting at p in a NUL-terminated buffer: two bytes when p[0] is a lead byte and
    // p[1] is not NUL, else one byte (so a lead byte before the terminator stands alone).
    void Set(const char* p);

    const char* c_str() const { return reinterpret_cast<const char*>(m_bytes); }
    unsigned char Byte(int i) const { return m_bytes[i]; }
    // Byte 0 for a one-byte character, else byte 0 * 256 + byte 1.
    unsigned Code() const;
    // 0 empty, 1 one byte, 2 two bytes; 0 for a buffer whose bytes 1 and 2 are both set.
    std::size_t Length() const;

    bool IsSingleByte() const;
    bool IsDoubleByte() const;
    bool IsHalfWidthKatakana() const;
    bool IsHiragana() const;
    bool IsKatakana() const;
    bool IsKanji() const;
    bool IsFullWidthLetter() const;
    bool IsFullWidthUpper() const;
    bool IsFullWidthDigit() const;
    bool IsFullWidthSpace() const;
    bool IsFullWidthSymbol() const;
    bool IsGreek() const;
    bool IsCyrillic() const;
    bool IsLetter() const;

    bool operator==(const SJISChar& other) const;

private:
    // The code of a character that belongs to a class, 0 for one that belongs to none.
    unsigned ClassCode() const;
    bool InRange(unsigned low, unsigned high) const;

    unsigned char m_bytes[3] = {0, 0, 0};
};

// String functions over Shift-JIS text. Character numbers count characters from 0, byte offsets
// count bytes from 0. Those that index throw std::out_of_range("invalid string position") when the
// number or offset lies past the end; the searches answer -1 when there is no hit.

// Number of characters; a trailing lead byte counts as one character, and so does a lead byte
// followed by NUL.
std::size_t SJISLength(std::string_view s);
// True when the NUL-terminated strings a and b are equal byte for byte.
bool StrEqual(const char* a, const char* b);
// Byte offset of character n; n equal to the character count gives the length of s.
std::size_t SJISByteOffset(const std::string& s, std::size_t n);
// Number of characters that end at or before byte offset b (a character whose trail byte is at b
// is not counted); b may be the length of s.
std::size_t SJISCharIndex(const std::string& s, std::size_t b);
// The character that starts at byte offset b.
SJISChar SJISCharAtByte(const std::string& s, std::size_t b);
// The character that covers byte offset b (the whole character when b is its trail byte).
SJISChar SJISCharAt(const std::string& s, std::size_t b);
// The character with number n.
SJISChar SJISCharAtIndex(const std::string& s, std::size_t n);
// Characters start to start + n (all remaining when n is std::string::npos).
std::string SJISSubstr(const std::string& s, std::size_t start, std::size_t n = std::string::npos);
// Byte offset of the first occurrence of t at or after byte offset from that begins on a character
// boundary.
int SJISFind(const std::string& s, const std::string& t, std::size_t from = 0);
// Byte offset of the last occurrence of t at or after byte offset from that begins on a character
// boundary.
int SJISFindLast(const std::string& s, const std::string& t, std::size_t from = 0);
// True when s ends with t at a character boundary.
bool SJISEndsWith(const std::string& s, const std::string& t);
// Character number of the first occurrence of t that begins on a character boundary at or after
// character from.
int SJISFindFrom(const std::string& s, const std::string& t, std::size_t from = 0);
// True when the first bytes of s are t.
bool StartsWithString(const std::string& s, const std::string& t);

// Full-width punctuation codes. PunctCode answers the code of the mark that the first two bytes of
// p spell, -1 when they spell none; PunctForCode answers the first mark with that code, or
// "(不明)" in Shift-JIS when no mark has it.
int PunctCode(const char* p);
const char* PunctForCode(int code);

// Target-language mode flags, process-wide, 0 at load. The engine is single-threaded by contract:
// callers serialise these with every other engine call.
// The tests are inline: the analysis asks them for every phrase of every structure it costs.
namespace sjis_mode_detail {
extern int g_jtMode;
extern int g_jcMode;
extern int g_jkMode;
}  // namespace sjis_mode_detail
void SetJTMode(int value);
void SetJCMode(int value);
void SetJKMode(int value);
inline bool IsJTMode() { return sjis_mode_detail::g_jtMode != 0; }
inline bool IsJCMode() { return sjis_mode_detail::g_jcMode != 0; }
inline bool IsJKMode() { return sjis_mode_detail::g_jkMode != 0; }
// True when no target-language flag is set: Japanese into English.
inline bool IsPlainJEMode() { return !IsJTMode() && !IsJCMode() && !IsJKMode(); }
