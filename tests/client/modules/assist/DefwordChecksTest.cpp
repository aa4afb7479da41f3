/*
 * Runs the defined-word text checks and the half-width conversion over tables of Shift-JIS
 * strings. Each check takes its text by reference with a flag: false only judges it, true also
 * repairs it in place. The expected strings go through S(), which gives the Shift-JIS bytes that
 * the functions work on, and failure messages go back through DefwordUtf8.
 */
#include "DefwordTestSupport.h"

#include "modules/defword/DefwordChecks.h"
#include "modules/importexport/StrToHalfWidth.h"

#include <gtest/gtest.h>

namespace {

// The bytes 0x95 0x5C followed by "[" look like the control sequence "\[" to a scan that ignores
// lead bytes.
const std::string kHyo = "\x95\x5C";  // 表: its trail byte is a backslash
const std::string kKan = "\x8A\xBF";  // 漢

// The leading-space repair takes one kind of space: a full-width space followed by a half-width
// one leaves " 買主". Of the backslashes, just those starting one of the five sequences go, together
// with the character after them.
TEST(DefwordChecksTest, LeadingSpacesControlSequencesAndHalfWidthKana)
{
    using Check = bool (*)(std::string&, bool);
    struct Case {
        const char* name;
        Check check;
        std::string text;
        bool passes;
        std::string fixed;
    } cases[] = {
        {"plain", checkDefwordLeadingSpace, "Buyer", true, "Buyer"},
        {"half-width spaces", checkDefwordLeadingSpace, "  Buyer", false, "Buyer"},
        {"full-width spaces", checkDefwordLeadingSpace, S("　　買主"), false, S("買主")},
        {"full-width then half-width space", checkDefwordLeadingSpace, S("　 買主"), false, S(" 買主")},
        {"spaces only", checkDefwordLeadingSpace, "   ", false, ""},
        {"bar", checkDefwordControlCode, "a\\|b", false, "ab"},
        {"all five", checkDefwordControlCode, "\\[a\\]\\{b\\}\\|", false, "ab"},
        {"a lone backslash", checkDefwordControlCode, "a\\b\\", true, "a\\b\\"},
        {"trail byte 0x5C before [", checkDefwordControlCode, kHyo + "[", true, kHyo + "["},
        {"trail byte 0x5C then a real one", checkDefwordControlCode, kHyo + "\\[x", false, kHyo + "x"},
        {"half-width kana", checkDefwordHalfKana, "\xB6\xDE\xB2", false, S("ガイ")},
        {"kana of a trail byte", checkDefwordHalfKana, "\x83\xA1", true, "\x83\xA1"},
        {"no kana", checkDefwordHalfKana, S("買主"), true, S("買主")},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.check(text, false), c.passes) << c.name;
        EXPECT_EQ(text, c.text) << c.name << ": without the fix the text stays";
        // The result judges the text as it came in, so a repaired text still returns false.
        EXPECT_EQ(c.check(text, true), c.passes) << c.name;
        EXPECT_EQ(text, c.fixed) << c.name;
    }
    std::string spaced = "  x";
    EXPECT_FALSE(checkDefwordLeadingSpace(spaced, false));
}

// An EJ text may have 100 bytes. A JE headword may have 50 characters of either width, so 50 kanji
// (100 bytes) pass and 51 ASCII letters fail. A JE translation may have 200 bytes.
TEST(DefwordChecksTest, LengthsCutOnCharacterBoundariesInBothDirections)
{
    const std::string a99(99, 'a');
    struct Case {
        const char* name;
        bool word;
        bool ej;
        std::string text;
        bool passes;
        // A cut never splits a character: 99 letters and 漢 make 101 bytes, and keeping 100 would
        // leave a lone lead byte, so 99 remain. With 98 letters the kanji ends exactly at 100 and
        // stays.
        size_t fixedBytes;
    } cases[] = {
        {"EJ headword of 100 bytes", true, true, std::string(100, 'a'), true, 100},
        {"EJ headword of 101 bytes", true, true, std::string(101, 'a'), false, 100},
        {"EJ lead byte at byte 100", true, true, a99 + kKan, false, 99},
        {"EJ trail byte at byte 100", true, true, std::string(98, 'a') + kKan + "b", false, 100},
        {"EJ trail byte 0x5C at byte 100", true, true, std::string(98, 'a') + kHyo + "b", false, 100},
        {"JE headword of 50 units", true, false, [] { std::string t; for (int i = 0; i < 50; ++i) t += kKan; return t; }(), true, 100},
        {"JE headword of 51 units", true, false, [] { std::string t; for (int i = 0; i < 51; ++i) t += kKan; return t; }(), false, 100},
        {"JE headword of 51 ASCII units", true, false, std::string(51, 'a'), false, 50},
        {"EJ translation lead byte at 100", false, true, a99 + kKan, false, 99},
        {"JE translation of 200 bytes", false, false, std::string(200, 'a'), true, 200},
        {"JE translation lead byte at 200", false, false, std::string(199, 'a') + kKan, false, 199},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        auto check = c.word ? checkDefwordWordLength : checkDefwordTranLength;
        EXPECT_EQ(check(text, false, c.ej), c.passes) << c.name;
        EXPECT_EQ(check(text, true, c.ej), c.passes) << c.name;
        EXPECT_EQ(text.size(), c.fixedBytes) << c.name;
        // The repair may only shorten the text, so the result must be a prefix of the input.
        EXPECT_EQ(text, c.text.substr(0, c.fixedBytes)) << c.name;
    }
}

// A kana and its sound mark are two bytes that become one full-width character, so the converter
// has to look one byte ahead. CR LF must likewise become a single LF, not two.
TEST(StrToHalfWidthTest, KanaBecomeFullWidthAndQuotesAndLineEndsAreNormalised)
{
    struct Case {
        std::string in;
        std::string out;
        bool changed;
    } cases[] = {
        {"\xB6\xDE\xB0\xC4\xDE", S("ガード"), true},  // voiced marks merge
        {"\xCA\xDF\xB0\xC3\xA8", S("パーティ"), true},  // a semi-voiced mark merges, small kana stay small
        {"\xB3\xDE", S("ヴ"), true},
        {"\xB1\xDE", S("ア゛"), true},  // no voiced form: the mark stays a character of its own
        {"\xA2\xDD\xA3\xA4\xA1", S("「ン」、。"), true},
        {S("“x” ‘y’"), "\"x\" 'y'", true},
        {"a\r\nb\rc\n", "a\nb\nc\n", true},
        {S("表示ABC"), S("表示ABC"), false},
        {"\x83\xB6", "\x83\xB6", false},  // a trail byte in the kana range is no kana
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        // The return value tells whether the text was altered, the reverse sense of the checks
        // above, where true means nothing was wrong.
        EXPECT_EQ(StrToHalfWidth(text), c.changed) << DefwordUtf8(c.out);
        EXPECT_EQ(text, c.out) << DefwordUtf8(c.out);
    }
}

}  // namespace
