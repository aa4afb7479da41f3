#include "xml/XmlProgramText.h"

#include "codepage/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace xml;

TEST(XmlProgramText, CharactersWithoutShiftJisFormTravelAsReferences)
{
    const struct {
        const char* utf8;
        const char* shiftJis;
    } rows[] = {
        {"abc", "abc"},
        {"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
        {"①髙", "\x87\x40\xFB\xFC"},
        {"𠮷野", "&#134071;\x96\xEC"},
        {"a😀b", "a&#128512;b"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(ToProgramText(row.utf8), row.shiftJis);
        EXPECT_EQ(FromProgramText(row.shiftJis), row.utf8);
    }
}

TEST(XmlProgramText, OnlyReferencesShiftJisCannotCarryAreDecoded)
{
    // A reference to a character Shift-JIS holds, or a broken one, is text the user wrote.
    EXPECT_EQ(FromProgramText("&#65; &#x41; &#26085;"), "&#65; &#x41; &#26085;");
    EXPECT_EQ(FromProgramText("&#x1F600; &#128512 &#; &#xD800; &#99999999;"), "😀 &#128512 &#; &#xD800; &#99999999;");
    // A trail byte that looks like "&" is no reference start.
    EXPECT_EQ(FromProgramText("\x93\xFA&#134071;"), "日𠮷");
}

// The text decoded as the code page layer decodes UTF-8 (ill-formed sequences become U+FFFD), each
// character in Shift-JIS or, without a form there, as a reference (XML characters) or "?".
std::string ThroughCodePages(const std::string& utf8)
{
    std::u32string wide;
    codepage::ToUTF32(codepage::kUTF8, utf8, wide);
    std::string out, piece;
    for (const char32_t c : wide) {
        bool lost = false;
        codepage::FromUTF32(codepage::kShiftJIS, std::u32string_view(&c, 1), piece, &lost);
        const bool xmlChar = c >= 0x20 ? c <= 0xD7FF || (c >= 0xE000 && c != 0xFFFE && c != 0xFFFF) : c == 0x9 || c == 0xA || c == 0xD;
        out += lost && xmlChar ? "&#" + std::to_string(static_cast<uint32_t>(c)) + ";" : piece;
    }
    return out;
}

TEST(XmlProgramText, AnyBytesConvertAsTheCodePageLayerReadsThem)
{
    const std::string rows[] = {
        std::string("\0a\x1A\x1C\x7F\\~\t", 8),  // ASCII, control characters included
        "\xEF\xBB\xBF<a>",                               // a byte order mark stays a character
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF \xC2\xA5",       // U+FFFF, U+10FFFF, a yen sign
        "\xC0\xAF \xE0\x80\xAF",                       // overlong forms
        "\xED\xA0\x80\xED\xB0\x80",                   // surrogates written as characters
        "\xF5\x80\x80\x80 \xF4\x90\x80\x80",           // past U+10FFFF
        "\xE6\x97",                                     // cut short
        "\x80\xBF\xFE\xFF 日本",                         // stray trail bytes, bytes UTF-8 never uses
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(ToProgramText(row), ThroughCodePages(row));
    }
}

TEST(XmlProgramText, TheDecoderReadsWellFormedSequencesOnly)
{
    // Each row: bytes, the place read, the length answered (0: ill-formed) and the character.
    const struct {
        const char* what;
        std::string bytes;
        size_t at;
        size_t length;
        char32_t c;
    } rows[] = {
        {"ASCII", "a", 0, 1, U'a'},
        {"two bytes", "\xC2\xA5", 0, 2, U'\u00A5'},
        {"three bytes", "x\xE6\x97\xA5", 1, 3, U'\u65E5'},
        {"four bytes, the last character", "\xF4\x8F\xBF\xBF", 0, 4, U'\U0010FFFF'},
        {"a lead byte at the end", "a\xC3", 1, 0, 0},
        {"a sequence cut by the end", "\xE6\x97", 0, 0, 0},
        {"a sequence broken off by ASCII", "\xE6" "a\x97", 0, 0, 0},
        {"an overlong form of two bytes", "\xC0\xAF", 0, 0, 0},
        {"an overlong form of three bytes", "\xE0\x80\xAF", 0, 0, 0},
        {"an overlong form of four bytes", "\xF0\x80\x80\xAF", 0, 0, 0},
        {"a high surrogate", "\xED\xA0\x80", 0, 0, 0},
        {"a low surrogate", "\xED\xBF\xBF", 0, 0, 0},
        {"a stray continuation byte", "\x80" "a", 0, 0, 0},
        {"a continuation byte after a whole character", "\xC2\xA5\xA5", 2, 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 0},
        {"a byte UTF-8 never uses", "\xFE", 0, 0, 0},
        {"past the end", "a", 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        char32_t c = 0;
        EXPECT_EQ(DecodeUtf8Char(row.bytes, row.at, c), row.length);
        EXPECT_EQ(static_cast<uint32_t>(c), static_cast<uint32_t>(row.c));
    }
}

TEST(XmlProgramText, AnyShiftJisBytesReadAsTheCodePageLayerReadsThem)
{
    const std::string rows[] = {
        std::string("\0a\x1A\x7F\\~", 6),
        "\x82\xA0\x87\x40\xF0\x40 \xFB\xFC",  // hiragana, a circled digit, the user area, an IBM extension
        "\x80\xA0\xFD\xFE\xFF",               // bytes that begin no character
        "\x82\x20\x82",                       // a lead byte before a space, one at the end
        "\xB1\xB2 &#x1F600;",                 // half-width katakana; a reference after them
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        const size_t reference = row.find("&#");
        std::string expected;
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, row.substr(0, reference), expected);
        if (reference != std::string::npos)
            expected += "😀";
        EXPECT_EQ(FromProgramText(row), expected);
    }
}

TEST(XmlProgramText, EveryShiftJisCharacterReadsAsTheCodePageLayerReadsIt)
{
    // Every byte alone and every pair a lead byte could open, each compared by itself.
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second <= (first >= 0x80 ? 256u : 0u); ++second) {
            std::string text(1, static_cast<char>(first));
            if (second < 256)
                text += static_cast<char>(second);
            if (text.find("&#") != std::string::npos)
                continue;
            std::string expected;
            codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, text, expected);
            ASSERT_EQ(FromProgramText(text), expected) << ::testing::PrintToString(text);
        }
    }
}

TEST(XmlProgramText, EveryCharacterOfTheBasicPlaneConvertsAsTheCodePageLayerWritesIt)
{
    // A block of 256 characters at a time, and each character alone.
    for (char32_t high = 0; high < 0x100; ++high) {
        if (high >= 0xD8 && high <= 0xDF)
            continue;
        std::u32string block;
        for (char32_t low = 0; low < 0x100; ++low)
            block += high << 8 | low;
        std::string utf8;
        codepage::FromUTF32(codepage::kUTF8, block, utf8);
        ASSERT_EQ(ToProgramText(utf8), ThroughCodePages(utf8)) << "block " << static_cast<uint32_t>(high);
        for (const char32_t c : block) {
            codepage::FromUTF32(codepage::kUTF8, std::u32string_view(&c, 1), utf8);
            ASSERT_EQ(ToProgramText(utf8), ThroughCodePages(utf8)) << "character " << static_cast<uint32_t>(c);
        }
    }
}
