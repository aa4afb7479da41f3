/*
 * Checks keyword escaping and its decoding. Code page 932 escapes the Shift-JIS bytes as they
 * stand, 65001 converts them to UTF-8 first.
 */
#include "modules/data/UrlText.h"

#include <gtest/gtest.h>

TEST(UrlText, ShiftJisKeywordIsEscapedByteForByteOrConvertedFirst)
{
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語 in Shift-JIS
    EXPECT_EQ(EncodeUrlKeyword(sjis, 932), "%93%FA%96%7B%8C%EA");
    EXPECT_EQ(EncodeUrlKeyword(sjis, 65001), "%E6%97%A5%E6%9C%AC%E8%AA%9E");
    EXPECT_EQ(EncodeUrlKeyword("", 932), "");
}

TEST(UrlText, OtherKeywordsCannotChangeTheUrlAroundThem)
{
    EXPECT_EQ(EncodeUrlKeyword("translation", 65001), "translation");
    // A blank becomes %20 and a real plus sign %2B, because the decoder reads "+" as a blank.
    EXPECT_EQ(EncodeUrlKeyword("a&b=c#d?e f+g", 65001), "a%26b%3Dc%23d%3Fe%20f%2Bg");
}

TEST(UrlText, DecodingEscapesPlusSignsAndBrokenEscapes)
{
    // Escapes cut off by the end of the text vanish.
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"%2B", "+"},
        {"a+b", "a b"},
        {"%e6%97%a5", "\xe6\x97\xa5"},
        {"x%zzy", "xzy"},  // "%" and the "z" after it go; the text goes on
        {"end%", "end"},
        {"end%4", "end"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUrlText(c.text), c.decoded) << c.text;
}
