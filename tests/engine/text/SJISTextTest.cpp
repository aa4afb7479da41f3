/*
 * Checks Shift-JIS text handling, where a character takes one or two bytes: lead bytes, character
 * classes, character numbers against byte offsets, and searches that hit only at character starts.
 * A trail byte may equal an ASCII letter or a lead byte, so where a character starts depends on
 * the bytes before it. Punctuation codes and the target language flags, which keep their values
 * between calls, come last.
 */
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Holds the first character of bytes; what follows it is ignored.
SJISChar Char(const char* bytes)
{
    SJISChar c;
    c.Set(bytes);
    return c;
}

// あいう
const std::string kAiu = "\x82\xA0\x82\xA2\x82\xA4";

TEST(SJISLeadByte, RangesAreWiderThanTheCodePage)
{
    for (int b = 0; b <= 0xFF; ++b) {
        // The engine's range adds 0x80 and 0xFD to 0xFF to the lead bytes of code page 932. 0xA0
        // to 0xDF is in neither, since half-width katakana take one byte.
        const bool engine = (b >= 0x80 && b <= 0x9F) || b >= 0xE0;
        const bool codePage = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsSJISLeadByte(static_cast<unsigned char>(b)), engine) << "byte " << b;
        EXPECT_EQ(IsCodePageLeadByte(static_cast<unsigned char>(b)), codePage) << "byte " << b;
    }
}

// The letters must stand in the order in which Classes tests them, because the two strings are
// compared whole.
struct ClassCase {
    const char* name;
    const char* bytes;
    const char* classes;  // letters: s single, d double, h half-width kana, H hiragana, K katakana,
                          // J kanji, L full-width letter, U upper, D digit, S space, Y symbol,
                          // G greek, C cyrillic, A letter
};

// Collects a letter for each test that answers yes, so a case also fails when a class it does not
// list is reported.
std::string Classes(const SJISChar& c)
{
    std::string out;
    const std::pair<char, bool> flags[] = {
        {'s', c.IsSingleByte()},       {'d', c.IsDoubleByte()},        {'h', c.IsHalfWidthKatakana()},
        {'H', c.IsHiragana()},         {'K', c.IsKatakana()},          {'J', c.IsKanji()},
        {'L', c.IsFullWidthLetter()},  {'U', c.IsFullWidthUpper()},    {'D', c.IsFullWidthDigit()},
        {'S', c.IsFullWidthSpace()},   {'Y', c.IsFullWidthSymbol()},   {'G', c.IsGreek()},
        {'C', c.IsCyrillic()},         {'A', c.IsLetter()},
    };
    for (auto [letter, set] : flags)
        if (set)
            out += letter;
    return out;
}

TEST(SJISChar, Classes)
{
    // Classes may overlap, as J and Y do for 0x8158. A lone lead byte counts as neither single nor
    // double, although its length is 1.
    const ClassCase cases[] = {
        {"long vowel mark is katakana, not a symbol", "\x81\x5B", "dK"},
        {"repeat mark is kanji (and inside the symbol range)", "\x81\x58", "dJY"},
        {"full-width space is no symbol", "\x81\x40", "dS"},
        {"ideographic comma is the first symbol", "\x81\x41", "dY"},
        {"lead byte with out-of-range trail is kanji", "\x89\x01", "dJ"},
        {"0xEB40 is kanji", "\xEB\x40", "dJ"},
        {"first kanji", "\x88\x9F", "dJ"},
        {"just below the kanji range", "\x88\x9E", "d"},
        {"half-width katakana first", "\xA1", "sh"},
        {"half-width katakana last", "\xDF", "sh"},
        {"0xA0 is a plain one-byte character", "\xA0", "s"},
        {"hiragana a", "\x82\x9F", "dH"},
        {"hiragana last", "\x82\xF1", "dH"},
        {"katakana a", "\x83\x40", "dK"},
        {"katakana last", "\x83\x96", "dK"},
        {"full-width A", "\x82\x60", "dLUA"},
        {"full-width Z", "\x82\x79", "dLUA"},
        {"unassigned code inside the letter range", "\x82\x7C", "dLA"},
        {"full-width z", "\x82\x9A", "dLA"},
        {"full-width 0", "\x82\x4F", "dD"},
        {"full-width 9", "\x82\x58", "dD"},
        {"greek alpha", "\x83\x9F", "dG"},
        {"greek last", "\x83\xD6", "dG"},
        {"cyrillic first", "\x84\x40", "dC"},
        {"cyrillic last", "\x84\x91", "dC"},
        {"ascii letter", "a", "sA"},
        {"ascii digit", "7", "s"},
        {"lone lead byte", "\x82", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Classes(Char(c.bytes)), c.classes) << c.name;
}

TEST(SJISChar, LengthAndSet)
{
    EXPECT_EQ(Char("").Length(), 0u);
    EXPECT_EQ(Char("a").Length(), 1u);
    EXPECT_EQ(Char("\x82\xA0").Length(), 2u);
    EXPECT_EQ(Char("\x82").Length(), 1u) << "a lead byte before the terminator stands alone";
    EXPECT_STREQ(Char("\x82\xA0\x82\xA2").c_str(), "\x82\xA0");
    EXPECT_EQ(Char("\x82\xA0").Code(), 0x82A0u);

    SJISChar c = Char("\x82\xA0");
    // The new byte must also end the string, or the old trail byte 0xA0 would still follow the x.
    c.SetByte('x');
    EXPECT_STREQ(c.c_str(), "x");
    c.Clear();
    EXPECT_EQ(c.Length(), 0u);
    EXPECT_EQ(Classes(c), "");
}

TEST(SJISString, CharacterIndexing)
{
    EXPECT_EQ(SJISLength(kAiu), 3u);
    // Numbers count from 0. Byte 3 is the trail byte of the second character, so it gives 1, and
    // the end offset 6 gives the length 3.
    EXPECT_EQ(SJISCharIndex(kAiu, 3), 1u);
    EXPECT_EQ(SJISCharIndex(kAiu, 4), 2u);
    EXPECT_EQ(SJISCharIndex(kAiu, 6), 3u);
    EXPECT_STREQ(SJISCharAt(kAiu, 3).c_str(), "\x82\xA2");
    // SJISCharAt and SJISCharAtByte take a byte offset, SJISCharAtIndex a character number. So 2
    // means the second character for the first two and the third character for the last.
    EXPECT_STREQ(SJISCharAt(kAiu, 2).c_str(), "\x82\xA2");
    EXPECT_STREQ(SJISCharAtByte(kAiu, 2).c_str(), "\x82\xA2");
    EXPECT_STREQ(SJISCharAtIndex(kAiu, 2).c_str(), "\x82\xA4");
    EXPECT_EQ(SJISByteOffset(kAiu, 3), 6u);
    EXPECT_EQ(SJISSubstr(kAiu, 1, 1), "\x82\xA2");
    EXPECT_EQ(SJISSubstr(kAiu, 1), "\x82\xA2\x82\xA4");
    // Start and count are in characters: skipping the a and taking two gives three bytes.
    EXPECT_EQ(SJISSubstr("a\x82\xA0" "b", 1, 2), "\x82\xA0" "b");
}

TEST(SJISString, PositionsPastTheEndThrow)
{
    // Runs the call and expects std::out_of_range. A call that returns normally reaches
    // ADD_FAILURE, so a missing exception fails the test too.
    auto expectInvalid = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid string position");
        }
    };
    // SJISByteOffset and SJISCharIndex accept the end itself, 3 characters or 6 bytes, and throw
    // from 4 and 7 on. The three functions that return a character need one at the position, so
    // they already throw at the end.
    expectInvalid([] { SJISByteOffset(kAiu, 4); });
    expectInvalid([] { SJISCharIndex(kAiu, 7); });
    expectInvalid([] { SJISCharAt(kAiu, 6); });
    expectInvalid([] { SJISCharAtByte(kAiu, 6); });
    expectInvalid([] { SJISCharAtIndex(kAiu, 3); });
    expectInvalid([] { SJISSubstr(kAiu, 4); });
    // Only one character is left from 2, so asking for two throws, where std::string::substr would
    // shorten the result.
    expectInvalid([] { SJISSubstr(kAiu, 2, 2); });
    expectInvalid([] { SJISFindFrom(kAiu, "x", 4); });
}

// A string that ends in a lone lead byte, or whose lead byte is followed by any byte, is walked
// without reading past its end (the sanitizers watch these, on heap copies of exact size).
TEST(SJISString, TruncatedTextIsWalkedWithinItsEnd)
{
    // The bytes are a, one whole two-byte character, and a lead byte at offset 3 that counts as
    // the third character.
    const std::string truncated = std::string("a\x82\xA0\x82", 4);
    EXPECT_EQ(SJISLength(truncated), 3u);
    EXPECT_EQ(SJISByteOffset(truncated, 3), 4u);
    EXPECT_EQ(SJISCharIndex(truncated, 4), 3u);
    EXPECT_STREQ(SJISCharAt(truncated, 3).c_str(), "\x82");
    EXPECT_STREQ(SJISCharAtByte(truncated, 3).c_str(), "\x82");
    EXPECT_STREQ(SJISCharAtIndex(truncated, 2).c_str(), "\x82");
    EXPECT_EQ(SJISSubstr(truncated, 2), "\x82");
    // A hit must begin at a character start but need not end at a character's end: 0x82 alone hits
    // the first half of the character at byte 1.
    EXPECT_EQ(SJISFind(truncated, "\x82", 0), 1);
    EXPECT_EQ(SJISFindLast(truncated, "\x82", 0), 3);
    // Offset 2 is a trail byte, so the next character start is 3. SJISFindFrom below takes and
    // returns character numbers, hence 2 for the same place.
    EXPECT_EQ(SJISFind(truncated, "\x82", 2), 3);
    EXPECT_EQ(SJISFindFrom(truncated, "\x82", 2), 2);
    EXPECT_TRUE(SJISEndsWith(truncated, "\x82"));

    const std::string invalidTrail = "\x82\x0A" "b";  // a lead byte takes any byte as its trail
    EXPECT_EQ(SJISLength(invalidTrail), 2u);
    EXPECT_EQ(SJISFind(invalidTrail, "\x0A", 0), -1);
    EXPECT_FALSE(SJISEndsWith(std::string("\x82\x0A", 2), "\x0A"));

    const std::string withNul("a\0b", 3);  // outside the contract, but must still end
    EXPECT_EQ(SJISLength(withNul), 3u);
    EXPECT_EQ(SJISFind(withNul, "b", 0), 2);
}

// One search put to three functions. from is a byte offset for SJISFind and SJISFindLast, which
// return byte offsets, and -1 means no hit. For SJISFindLast it is where the searched part begins,
// unlike std::string::rfind, so from 0 still finds the hit at 2 in abab.
struct FindCase {
    const char* name;
    std::string s;
    std::string t;
    std::size_t from;
    int first;
    int last;
    int fromChar;  // SJISFindFrom with from as a character number
};

TEST(SJISString, BoundaryAlignedSearch)
{
    // アA is 0x83 0x41 0x41: the only byte hit of "AA" begins on a trail byte.
    const FindCase cases[] = {
        {"hit on a trail byte only", "\x83\x41\x41", "AA", 0, -1, -1, -1},
        {"aligned after a trail-byte hit", "\x83\x41\x41\x41", "AA", 0, 2, 2, 1},
        {"repeated ascii", "abab", "ab", 0, 0, 2, 0},
        {"from skips the first", "abab", "ab", 1, 2, 2, 2},
        {"kana inside kana", "\x82\xA0\x82\xA2\x82\xA0", "\x82\xA0", 0, 0, 4, 0},
        {"missing", "abc", "x", 0, -1, -1, -1},
        {"t longer than s", "ab", "abc", 0, -1, -1, -1},
    };
    // In the second case the bytes are 0x83 0x41 0x41 0x41. The byte hit at 1 begins on a trail
    // byte and must not end the search; the one at 2 is aligned and is character 1.
    for (const auto& c : cases) {
        EXPECT_EQ(SJISFind(c.s, c.t, c.from), c.first) << c.name;
        EXPECT_EQ(SJISFindLast(c.s, c.t, c.from), c.last) << c.name;
        EXPECT_EQ(SJISFindFrom(c.s, c.t, c.from), c.fromChar) << c.name;
    }
}

TEST(SJISString, EndsWithAndStartsWith)
{
    EXPECT_TRUE(SJISEndsWith(kAiu, "\x82\xA4"));
    EXPECT_FALSE(SJISEndsWith("\x83\x41", "A")) << "the A is the trail byte of a";
    // An ending longer than the text is refused, while an empty ending fits.
    EXPECT_FALSE(SJISEndsWith("a", "ba"));
    EXPECT_TRUE(SJISEndsWith("abc", ""));
    EXPECT_TRUE(StartsWithString("abc", "ab"));
    EXPECT_FALSE(StartsWithString("ab", "abc"));
    EXPECT_TRUE(StrEqual("\x82\xA0", "\x82\xA0"));
    EXPECT_FALSE(StrEqual("ab", "abc"));
}

TEST(Punctuation, CodesAndMarks)
{
    EXPECT_EQ(PunctCode("\x81\x42"), 1);             // 。
    EXPECT_EQ(PunctCode("\x81\x79"), 12);            // 【 shares the code of ［
    EXPECT_EQ(PunctCode("\x81\x6D"), 12);            // ［
    EXPECT_EQ(PunctCode("\x81\x64" "abc"), 24);      // ‥ followed by text
    EXPECT_EQ(PunctCode("\x81\x76"), -1);            // 」 has no row
    // Half a mark and an empty string match no row and give -1, like a mark without a code.
    EXPECT_EQ(PunctCode("\x81"), -1);
    EXPECT_EQ(PunctCode(""), -1);
    // Two marks share code 12, so the way back can give only one of them, and a mark turned into
    // its code and back may change.
    EXPECT_STREQ(PunctForCode(12), "\x81\x6D");
    EXPECT_STREQ(PunctForCode(22), "\x81\x60");      // ～
    // Code 7 gives a bracketed word instead of a single mark.
    EXPECT_STREQ(PunctForCode(7), "(\x95\x73\x96\xBE)");
}

TEST(TargetLanguageModes, FlagsAreIndependent)
{
    // The flags are shared state: this test needs them all off at its start and switches its own
    // off again at the end, or later tests would see them.
    EXPECT_TRUE(IsPlainJEMode());
    EXPECT_FALSE(IsJTMode() || IsJCMode() || IsJKMode());
    SetJCMode(1);
    EXPECT_TRUE(IsJCMode());
    EXPECT_FALSE(IsPlainJEMode());
    // 2 switches the flag on just as 1 does, and the JT flag stays off.
    SetJKMode(2);
    EXPECT_TRUE(IsJKMode());
    EXPECT_FALSE(IsJTMode());
    SetJCMode(0);
    SetJKMode(0);
    EXPECT_TRUE(IsPlainJEMode());
}

}  // namespace
