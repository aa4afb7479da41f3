#include "text/FullWidthToAscii.h"

#include <gtest/gtest.h>

namespace {

TEST(FullWidthToAscii, DigitsLettersSignsAndBoxLinesBecomeAscii)
{
    struct Case {
        const char* text;
        const char* ascii;
    };
    const Case cases[] = {
        {"\x82\x60\x82\x61\x82\x62", "ABC"},                  // ＡＢＣ
        {"\x82\x81\x82\x9A\x82\x4F\x82\x58", "az09"},         // ａｚ０９
        {"\x81\x69\x81\x7B\x81\x93\x81\x6A", "(+%)"},         // （＋％）
        {"\x84\x9F\x84\xA0\x84\xA1", "-|+"},                  // ─│┌
        {"\x93\xFA\x96\x7B" "A1", "\x93\xFA\x96\x7B" "A1"},   // 日本 and ASCII stay
        {"\x81\x41", "\x81\x41"},                             // 、 has no ASCII form
        {"\x82", "\x82"},                                     // a lead byte at the end stands alone
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullWidthToAscii(c.text), c.ascii) << c.ascii;
}

}  // namespace
