#include <gtest/gtest.h>

#include "modules/grammar/CduckCorrection.h"

TEST(DuckWrapText, LinesKeepTheirWidthAndTheJapaneseBreakRules)
{
    EXPECT_EQ(DuckWrapText("one two three", 8), "one two\nthree\n");
    EXPECT_EQ(DuckWrapText("a\tb", 20), "a       b\n");
    // 「。」 may not start a line: the character before it goes down with it.
    EXPECT_EQ(DuckWrapText("ああああ。", 8), "あああ\nあ。\n");
    // 「「」 may not end a line.
    EXPECT_EQ(DuckWrapText("あああ「あ", 8), "あああ\n「あ\n");
    EXPECT_EQ(DuckWrapText("first\r\nsecond", 72), "first\nsecond\n");
}
