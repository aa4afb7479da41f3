/*
 * Runs the wrapping rule over short texts with known pixel widths and compares the recorded line
 * ends with hand-computed byte offsets. Each test builds a display rig, hands its paint object to
 * Init, wraps a text together with one attribute array, and reads the breaks back. A table covers
 * the rule itself; separate tests cover a column too narrow for one character, absent input and a
 * text long enough to need many lines.
 */
#include "DisplayFixture.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase
{
    const char* name;
    std::string text;
    int16_t mode;
    int32_t width;
    // Byte offsets at which the lines end, not pixel positions. In each row the last one equals
    // the text's length, e.g. "abc def" at width 55 gives 4 (after the space) and 7.
    std::vector<int32_t> breaks;  // entries 1..n
};

class WrapTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapTest, BreaksWhereTheRuleSays)
{
    DisplayRig rig;
    CeditNWrap wrap;
    ASSERT_EQ(wrap.Init(&rig.paint), 0);
    const WrapCase& c = GetParam();
    const std::vector<uint16_t> attrs = AttrsFor(c.text);
    const int32_t n = wrap.Wrap(c.mode, c.width, c.text.c_str(), attrs.data());
    // Stops the test on a wrong count, since the loop below would otherwise ask for breaks that
    // were not recorded.
    ASSERT_EQ(n, static_cast<int32_t>(c.breaks.size())) << c.name;
    EXPECT_EQ(wrap.GetBreak(0), 0);
    for (size_t i = 0; i < c.breaks.size(); ++i) EXPECT_EQ(wrap.GetBreak(static_cast<int32_t>(i + 1)), c.breaks[i]) << c.name << " line " << i + 1;
}

// One-byte characters are 8 pixels wide, two-byte ones 16.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapTest,
    ::testing::Values(
        WrapCase{"fits", "abc def", 0, 56, {7}},
        WrapCase{"break after the space", "abc def", 0, 55, {4, 7}},
        WrapCase{"word cut where it overflows", "abcdefghij", 0, 32, {4, 8, 10}},
        WrapCase{"after a delimiter", "ab,cdef", 0, 40, {3, 7}},
        WrapCase{"japanese after any character", KAN JI KAN, 1, 32, {4, 6}},
        WrapCase{"english word moves whole after japanese", KAN KAN "abc", 1, 40, {4, 7}},
        WrapCase{"hidden bytes take no width but count", "ab||cd ef", 0, 48, {7, 9}},
        WrapCase{"empty text is one empty line", "", 0, 40, {0}},
        WrapCase{"english side measures one-byte in the european font", "abcd", 0, 32, {4}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so blanks
        // and hyphens become underscores.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(Wrap, FirstCharacterWiderThanTheColumnRecordsNoLine)
{
    DisplayRig rig;
    CeditNWrap wrap;
    wrap.Init(&rig.paint);
    const std::string text = KAN "a";
    const auto attrs = AttrsFor(text);
    // The two-byte character needs 16 pixels and the column has 10. The wrap still answers one
    // line, but that line ends at byte 0.
    EXPECT_EQ(wrap.Wrap(1, 10, text.c_str(), attrs.data()), 1);
    EXPECT_EQ(wrap.GetBreak(1), 0);
}

TEST(Wrap, MissingInputAndUninitialised)
{
    DisplayRig rig;
    CeditNWrap wrap;
    EXPECT_EQ(wrap.Init(nullptr), -1);
    // After the refused Init the wrap answers 0 lines; once initialised, a null text counts as one
    // line, as an empty text does.
    EXPECT_EQ(wrap.Wrap(0, 40, "abc", nullptr), 0);
    wrap.Init(&rig.paint);
    EXPECT_EQ(wrap.Wrap(0, 40, nullptr, nullptr), 1);
}

TEST(Wrap, LongSideGrowsTheTableAndTheMeasuringBuffers)
{
    DisplayRig rig;
    CeditNWrap wrap;
    wrap.Init(&rig.paint);
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "word ";  // 20,000 bytes
    const auto attrs = AttrsFor(text);
    const int32_t n = wrap.Wrap(0, 40, text.c_str(), attrs.data());
    // "word " is 5 bytes of 8 pixels, exactly the 40 pixels of the column, so each repetition
    // fills one line and line n ends at byte 5n.
    EXPECT_EQ(n, 4000);
    EXPECT_EQ(wrap.GetBreak(n), 20000);
    EXPECT_EQ(wrap.GetBreak(1), 5);
}

}  // namespace
