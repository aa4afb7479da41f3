/*
 * Checks the conversion between UTF-16 and byte code pages: which pages are accepted, what
 * replaces something that cannot be converted, and whether the caller is told. A substitution
 * still counts as success; only an unknown code page fails, and it leaves the output empty.
 */
#include "codepage/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, KnownCodePagesOnly)
{
    for (unsigned cp : {codepage::kShiftJIS, codepage::kGBK, codepage::kUHC, codepage::kUTF8})
        EXPECT_TRUE(codepage::IsSupported(cp)) << cp;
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
    EXPECT_EQ(bytes, "a\xEF\xBF\xBD" "b");
}

TEST(CodePage, InvalidBytesBecomeSubstitutes)
{
    std::u16string units;
    // The last byte begins a two-byte character that never comes. Only the count is checked, not
    // which substitute is used.
    EXPECT_TRUE(codepage::ToUTF16(codepage::kShiftJIS, std::string("a\x82", 2), units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], u'a');
    // The literal is split because the hex escape would otherwise take in the "b".
    EXPECT_TRUE(codepage::ToUTF16(codepage::kUTF8, "\xFF" "b", units));
    EXPECT_EQ(units, u"\uFFFD" u"b");
}

}  // namespace
