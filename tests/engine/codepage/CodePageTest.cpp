/*
 * Tests conversion between the bytes of a code page and UTF-16 or UTF-32 text. In these cases an
 * unknown code page makes the call fail, while a character that cannot be converted is replaced,
 * reported through the optional flag and still counts as success.
 */
#include "codepage/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, KnownCodePagesOnly)
{
    for (unsigned cp : {codepage::kShiftJIS, codepage::kGBK, codepage::kUHC, codepage::kUTF8})
        EXPECT_TRUE(codepage::IsSupported(cp)) << cp;
    // Filled beforehand to show that a failed call empties its output rather than leaving old text
    // in it.
    std::u16string units = u"left over";
    EXPECT_FALSE(codepage::ToUTF16(12345, "abc", units));
    EXPECT_TRUE(units.empty());
    std::string bytes = "left over";
    EXPECT_FALSE(codepage::FromUTF16(12345, u"abc", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(CodePage, ReportsSubstitutedCharacters)
{
    std::string bytes;
    bool usedDefault = true;
    EXPECT_TRUE(codepage::FromUTF16(codepage::kShiftJIS, u"\u3042", bytes, &usedDefault));
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(bytes, "\x82\xA0");

    EXPECT_TRUE(codepage::FromUTF16(codepage::kShiftJIS, u"a\u00E9b", bytes, &usedDefault));
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(bytes, "a?b");

    EXPECT_TRUE(codepage::FromUTF16(codepage::kShiftJIS, u"\u3042", bytes, &usedDefault));
    EXPECT_FALSE(usedDefault) << "a converter kept for the thread starts clean";
}

TEST(CodePage, UnpairedSurrogateInUTF8BecomesTheReplacementCharacter)
{
    std::string bytes;
    bool usedDefault = false;
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_TRUE(codepage::FromUTF16(codepage::kUTF8, std::u16string_view(lone, 3), bytes, &usedDefault));
    EXPECT_TRUE(usedDefault);
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one
    // of them.
    EXPECT_EQ(bytes, "a\xEF\xBF\xBD" "b");
}

TEST(CodePage, InvalidBytesBecomeSubstitutes)
{
    std::u16string units;
    EXPECT_TRUE(codepage::ToUTF16(codepage::kShiftJIS, std::string("a\x82", 2), units));
    // The lead byte 0x82 without its second byte still yields one unit; which unit that is stays
    // open here.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], u'a');
    EXPECT_TRUE(codepage::ToUTF16(codepage::kUTF8, "\xFF" "b", units));
    EXPECT_EQ(units, u"\uFFFD" u"b");
}

}  // namespace

TEST(CodePage, CodePointsConvertBothWaysWithSupplementaryCharactersAndInvalidValues)
{
    using namespace codepage;
    std::string utf8;
    ASSERT_TRUE(FromUTF32(kUTF8, U"契約\U0001F600a", utf8));
    EXPECT_EQ(utf8, "契約\xF0\x9F\x98\x80" "a");
    std::u32string points;
    ASSERT_TRUE(ToUTF32(kUTF8, utf8, points));
    EXPECT_EQ(points, U"契約\U0001F600a");

    // A surrogate or a value past Unicode's end is no character.
    const char32_t invalid[] = {0xD800, 0x110000};
    // 0x110000 is one past the last code point, 0x10FFFF. Each invalid value gives its own U+FFFD,
    // three bytes in UTF-8.
    ASSERT_TRUE(FromUTF32(kUTF8, std::u32string_view(invalid, 2), utf8));
    EXPECT_EQ(utf8, "\xEF\xBF\xBD\xEF\xBF\xBD");

    std::string sjis;
    bool replaced = false;
    ASSERT_TRUE(FromUTF32(kShiftJIS, U"契\U0001F600", sjis, &replaced));
    EXPECT_TRUE(replaced) << "Shift-JIS has no emoji";
    // The emoji is a surrogate pair in UTF-16 but gives a single question mark.
    EXPECT_EQ(sjis, "\x8C\x5F?");
    EXPECT_FALSE(FromUTF32(99999, U"a", sjis));
}
