/*
 * Checks the text helpers behind the EPWING entry points without a window or a book: choosing a
 * code page from an encoding name, converting UTF-8 into a buffer of limited size, and reducing an
 * entry's text to its translation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Sjis.h"
#include "codepage/CodePage.h"
#include "epwing/EpwingText.h"

namespace {

// Zero stands for an encoding that is not supported, and null and empty names get the same answer.
TEST(EpwingText, EncodingNamesTheHostMayPass)
{
    EXPECT_EQ(epwing::CodePageOfName("Shift_JIS"), codepage::kShiftJIS);
    EXPECT_EQ(epwing::CodePageOfName("shift_jis"), codepage::kShiftJIS);
    EXPECT_EQ(epwing::CodePageOfName("EUC-JP"), codepage::kEUCJP);
    EXPECT_EQ(epwing::CodePageOfName("UTF-8"), codepage::kUTF8);
    EXPECT_EQ(epwing::CodePageOfName("ISO-2022-JP"), 0u);
    EXPECT_EQ(epwing::CodePageOfName(""), 0u);
    EXPECT_EQ(epwing::CodePageOfName(nullptr), 0u);
}

// A copy never runs past the buffer's size nor ends inside a character.
TEST(EpwingText, CopiesCutAtACharacterBoundaryWithinTheSize)
{
    struct Case {
        const char* text;
        unsigned codePage;
        size_t size;
        std::string expected;
    };
    // The size counts the NUL. In Shift_JIS "a辞書" with size 3 has two bytes for text: "a" fits,
    // the next character needs two more, so the copy ends after "a".
    const Case cases[] = {
        {"辞書", codepage::kShiftJIS, 256, Sjis("辞書")},
        {"辞書", codepage::kShiftJIS, 5, Sjis("辞書")},
        {"辞書", codepage::kShiftJIS, 4, Sjis("辞")},
        {"辞書", codepage::kShiftJIS, 2, ""},
        {"a辞書", codepage::kShiftJIS, 3, "a"},
        {"ｱ辞", codepage::kShiftJIS, 2, Sjis("ｱ")},  // a half-width kana is one byte
        {"辞書", codepage::kEUCJP, 4, "\xBC\xAD"},
        {"辞書", codepage::kUTF8, 6, "辞"},
        {"dictionary", codepage::kUTF8, 5, "dict"},
        {"anything", codepage::kUTF8, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[300];
        std::memset(buffer, 'X', sizeof buffer);
        epwing::CopyOut(c.text, c.codePage, buffer, c.size);
        EXPECT_EQ(std::string(buffer), c.expected) << c.text << " in " << c.size;
        // This is the first byte beyond the size given.
        EXPECT_EQ(buffer[c.size], 'X') << c.text << " in " << c.size;
        for (size_t i = c.expected.size() + 1; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 'X') << c.text << " in " << c.size << " wrote byte " << i;
    }
    char untouched = 'X';
    // With size 0 there is no room even for a NUL, so nothing is written.
    epwing::CopyOut("a", codepage::kUTF8, &untouched, 0);
    EXPECT_EQ(untouched, 'X');
}

TEST(EpwingText, TranslationIsTheEntrysOtherLinesJoined)
{
    EXPECT_EQ(epwing::TranslationOf("辞書\ndictionary\n"), "dictionary");
    // The first line is dropped, the others are trimmed, blank ones are skipped and the rest are
    // joined with "; ".
    EXPECT_EQ(epwing::TranslationOf("翻訳\r\n translation \r\n\n\tthe act\n"), "translation; the act");
    EXPECT_EQ(epwing::TranslationOf("headword only"), "");
    EXPECT_EQ(epwing::TranslationOf(""), "");
}

}  // namespace
