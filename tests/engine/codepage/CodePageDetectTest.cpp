/*
 * Checks code page detection and conversion against text whose encoding is known. The first
 * detection test starts from one Shift-JIS sentence, turns it into the other encodings with
 * Convert and looks at the guess that comes first; the short-text cases spell out their bytes
 * instead. The conversion tests call Convert directly, there and back or with characters that
 * cannot be carried over, and watch its optional replaced flag. Because samples for detection are
 * made by Convert, a fault there can also show up as a failed detection.
 */
#include "codepage/CodePage.h"
#include "codepage/CodePageDetect.h"

#include <gtest/gtest.h>

namespace {

// "日本語のテキストです。これは試験です。" in Shift-JIS.
const std::string kSjis =
    "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7\x81\x42"
    "\x82\xb1\x82\xea\x82\xcd\x8e\x8e\x8c\xb1\x82\xc5\x82\xb7\x81\x42";

// Turns Shift-JIS text into the given code page for the case table. A failed conversion is
// recorded but does not stop the caller, since ASSERT_TRUE cannot be used in a function that
// returns a value.
std::string From932(unsigned codePage, const std::string& sjis)
{
    std::string out;
    EXPECT_TRUE(codepage::Convert(codepage::kShiftJIS, codePage, sjis, out));
    return out;
}

TEST(CodePageDetect, FirstGuessPerEncoding)
{
    // Byte order marks are put in front by hand, so Convert is taken to write none. The last row
    // passes its length, 6, because the literal contains zero bytes that would otherwise end it
    // after the first letter; three ASCII letters in UTF-16LE are expected to be reported as
    // US-ASCII.
    struct Case {
        const char* name;
        std::string bytes;
        unsigned expected;
    } cases[] = {
        {"Shift-JIS", kSjis, codepage::kShiftJIS},
        {"EUC-JP", From932(codepage::kEUCJP, kSjis), codepage::kEUCJP},
        {"UTF-8 without mark", From932(codepage::kUTF8, kSjis), codepage::kUTF8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + From932(codepage::kUTF8, kSjis), codepage::kUTF8},
        {"UTF-16LE with mark", "\xFF\xFE" + From932(codepage::kUTF16LE, kSjis), codepage::kUTF16LE},
        {"UTF-16BE with mark", "\xFE\xFF" + From932(codepage::kUTF16BE, kSjis), codepage::kUTF16BE},
        {"ISO-2022-JP", From932(codepage::kISO2022JP, kSjis), codepage::kISO2022JP},
        {"ASCII", "Plain English text, nothing more.\r\n", codepage::kUSASCII},
        {"UTF-16LE ASCII without mark", std::string("a\0b\0c\0", 6), codepage::kUSASCII},
    };
    for (const Case& c : cases) {
        const auto guesses = codepage::Detect(c.bytes);
        ASSERT_FALSE(guesses.empty()) << c.name;
        EXPECT_EQ(guesses[0].codePage, c.expected) << c.name;
        EXPECT_LE(guesses.size(), 2u) << c.name;
    }
    // Empty input gives an empty list, so a caller must check for that before it takes the first
    // guess.
    EXPECT_TRUE(codepage::Detect("").empty());
}

TEST(CodePageDetect, ShortMixedTextIsTakenForWhatItIs)
{
    // A few Japanese words in English text, or a few accented letters, give a statistical detector too
    // little to go on.
    struct Case {
        const char* name;
        std::string bytes;
        // The German and French samples have no byte from 0x80 to 0x9F, the range where Latin-1
        // and windows-1252 differ. The bytes therefore fit both, and these rows pin down which of
        // the two is named.
        unsigned expected;
    } cases[] = {
        {"Shift-JIS term in English", "The term \x81\x75\x8c\x5f\x96\xf1\x81\x76 means the agreement.\r\n",
         codepage::kShiftJIS},
        {"two Shift-JIS kanji", "Contract \x8c\x5f\x96\xf1", codepage::kShiftJIS},
        {"EUC-JP kana", "\xa4\xb3\xa4\xec\xa4\xcf", codepage::kEUCJP},
        {"EUC-JP kanji in English", "\xb7\xc0\xcc\xf3 contract", codepage::kEUCJP},
        {"German", "Sch\xf6ne Gr\xfc\xdf\x65 aus M\xfcnchen und K\xf6ln.", codepage::kLatin1},
        {"French word", "\xe9t\xe9", codepage::kWindows1252},
        {"two French words", "caf\xe9 cr\xe8me", codepage::kWindows1252},
    };
    for (const Case& c : cases) {
        const auto guesses = codepage::Detect(c.bytes);
        ASSERT_FALSE(guesses.empty()) << c.name;
        EXPECT_EQ(guesses[0].codePage, c.expected) << c.name;
    }
}

TEST(CodePageDetect, GuessesAreOnlySupportedCodePages)
{
    // Cyrillic windows-1251 text: ICU names code pages the program does not read; none may come back.
    const std::string cyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2, \xea\xe0\xea \xe4\xe5\xeb\xe0? \xdd\xf2\xee \xf2\xe5\xf1\xf2.";
    // An empty list passes as well: the test limits what may be returned and does not demand a
    // guess.
    for (const auto& guess : codepage::Detect(cyrillic)) {
        EXPECT_TRUE(codepage::IsSupported(guess.codePage)) << guess.codePage;
        EXPECT_NE(guess.codePage, 0u);
    }
}

TEST(CodePageConvert, JapaneseEncodingsRoundTripWithTheWindowsMapping)
{
    // Wave dash and full-width minus keep their code page 932 forms through every Japanese encoding.
    const std::string sjis = kSjis + "\x81\x60\x81\x7c";
    for (unsigned cp : {codepage::kEUCJP, codepage::kISO2022JP, codepage::kUTF8, codepage::kUTF16LE,
                        codepage::kUTF16BE}) {
        std::string there, back;
        // Starts as true, so the first check fails unless Convert itself writes false after a
        // clean conversion.
        bool replaced = true;
        ASSERT_TRUE(codepage::Convert(codepage::kShiftJIS, cp, sjis, there, &replaced)) << cp;
        EXPECT_FALSE(replaced) << cp;
        ASSERT_TRUE(codepage::Convert(cp, codepage::kShiftJIS, there, back, &replaced)) << cp;
        EXPECT_FALSE(replaced) << cp;
        EXPECT_EQ(back, sjis) << cp;
    }
}

TEST(CodePageConvert, StatefulOutputThatSwitchesAtEveryCharacterFits)
{
    // "aあ" repeated: ISO-2022-JP writes an escape sequence around every Japanese character.
    std::string sjis;
    for (int i = 0; i < 200; ++i)
        sjis += "a\x82\xa0";
    std::string jis, back;
    ASSERT_TRUE(codepage::Convert(codepage::kShiftJIS, codepage::kISO2022JP, sjis, jis));
    // One round is 3 bytes in Shift-JIS but 9 in ISO-2022-JP: the letter, a three-byte escape, two
    // bytes for the kana and a three-byte escape back. 600 bytes grow to about 1800, so an output
    // buffer of twice the input would be too small.
    EXPECT_GT(jis.size(), sjis.size() * 2);
    ASSERT_TRUE(codepage::Convert(codepage::kISO2022JP, codepage::kShiftJIS, jis, back));
    EXPECT_EQ(back, sjis);
}

TEST(CodePageConvert, ReportsUnreadableAndUnwritableCharacters)
{
    std::string out;
    bool replaced = false;
    // A lost character does not make the call fail: it returns true, sets the flag and writes a
    // question mark.
    ASSERT_TRUE(codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, "caf\xC3\xA9", out, &replaced));
    EXPECT_TRUE(replaced) << "e acute has no Shift-JIS form";
    EXPECT_EQ(out, "caf?");
    ASSERT_TRUE(codepage::Convert(codepage::kUTF8, codepage::kUTF16LE, "a\xFF", out, &replaced));
    EXPECT_TRUE(replaced) << "an invalid UTF-8 byte";
    // The flag is still true from the call before, so this also shows that it is cleared.
    ASSERT_TRUE(codepage::Convert(codepage::kEUCJP, codepage::kShiftJIS, "abc", out, &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(codepage::Convert(0, codepage::kShiftJIS, "abc", out));
}

}  // namespace
