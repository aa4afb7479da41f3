/*
 * Checks that a text edited by replacements keeps two byte maps in step, one from working
 * positions back to the source and one the other way. The tests reset or replace, then compare the
 * working text with whole maps gathered by two helpers. Both maps hold one entry more than their
 * text has bytes, for the end position. Fixed cases pin down growth, deletion, shrinking and
 * clipping, and a seeded random run checks sizes and ranges over chained edits.
 */
#include "morph/MappedText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> WorkingMap(const MappedText& t)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < t.WorkingMapSize(); ++i)
        out.push_back(t.WorkingToSource(i));
    return out;
}

std::vector<int> SourceMap(const MappedText& t)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < t.SourceMapSize(); ++i)
        out.push_back(t.SourceToWorking(i));
    return out;
}

TEST(MappedText, ResetGivesIdentityMapsAndEmptyTextOneEntry)
{
    MappedText t("abc");
    EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(WorkingMap(t), (std::vector<int>{0, 1, 2, 3}));
    t.Reset("");
    EXPECT_EQ(SourceMap(t), std::vector<int>{0});
    EXPECT_EQ(WorkingMap(t), std::vector<int>{0});
    // Index 0, the end entry, is the sole valid one for an empty text.
    EXPECT_THROW(t.WorkingToSource(1), std::out_of_range);
}

// A reset to the same text undoes the replacements made since.
TEST(MappedText, ResetToTheSameTextUndoesReplacements)
{
    // One replacement lengthens the text to "axyzc" and the other shortens it to "ac", so the
    // reset must restore map sizes as well as values.
    for (const std::string replacement : {"xyz", ""}) {
        MappedText t("abc");
        t.Replace(1, 1, replacement);
        t.Reset("abc");
        EXPECT_EQ(t.Working(), "abc") << replacement;
        EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 1, 2, 3})) << replacement;
        EXPECT_EQ(WorkingMap(t), (std::vector<int>{0, 1, 2, 3})) << replacement;
    }
}

// The first replacement in a new text starts from that text, not from the one replaced in before.
TEST(MappedText, ReplacementAfterAResetStartsFromTheNewText)
{
    MappedText t("abcdef");
    t.Replace(0, 2, "WXYZ");
    t.Reset("123");
    EXPECT_EQ(t.Working(), "123");
    EXPECT_EQ(t.Replace(1, 1, "xy"), "1xy3");
    EXPECT_EQ(WorkingMap(t), (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 1, 3, 4}));
    // The bound follows the source, not the longer working text: "123" has entries 0 to 3,
    // although "1xy3" has a position 4.
    EXPECT_THROW(t.SourceToWorking(4), std::out_of_range);
}

TEST(MappedText, GrowingReplacementRepeatsTheLastReplacedByte)
{
    MappedText t("abcdef");
    EXPECT_EQ(t.Replace(0, 2, "WXYZ"), "WXYZcdef");
    // W and X pair with source bytes 0 and 1; Y and Z have no partner and stay at 1. The untouched
    // c, now at 4, maps to 2.
    EXPECT_EQ(WorkingMap(t), (std::vector<int>{0, 1, 1, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 1, 4, 5, 6, 7, 8}));
}

TEST(MappedText, DeletionAtTheStartMapsRemovedBytesToZero)
{
    MappedText t("abcdef");
    EXPECT_EQ(t.Replace(0, 3, ""), "def");
    EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(WorkingMap(t), (std::vector<int>{3, 4, 5, 6}));
}

TEST(MappedText, ShrinkingReplacementPointsRemovedBytesAtItsLastByte)
{
    MappedText t("0123456789AB");
    EXPECT_EQ(t.Replace(5, 4, "x"), "01234x9AB");
    // Source bytes 5 to 8 all land on the x at 5, and byte 9 moves down by three to 6.
    EXPECT_EQ(SourceMap(t), (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 5, 5, 6, 7, 8, 9}));
    EXPECT_EQ(t.WorkingMapSize(), 10u);
    EXPECT_EQ(t.WorkingToSource(6), 9);
}

TEST(MappedText, ReplacementPastTheEndChangesNothing)
{
    MappedText t("abc");
    EXPECT_EQ(t.Replace(4, 1, "zz"), "abc");
    EXPECT_EQ(WorkingMap(t), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.Replace(2, 99, "Z"), "abZ");  // the count is cut at the end
}

TEST(MappedText, RandomReplacementsKeepBothMapsInRange)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        MappedText t("the quick brown fox");
        for (int step = 0; step < 20; ++step) {
            const std::size_t size = t.Working().size();
            // Reaches size + 1, so positions past the end are drawn too, and the divisor stays
            // above zero when the text becomes empty.
            const std::size_t pos = random() % (size + 2);
            const std::size_t count = random() % 5;
            const std::string replacement(random() % 6, 'r');
            t.Replace(pos, count, replacement);
            ASSERT_EQ(t.WorkingMapSize(), t.Working().size() + 1);
            for (std::size_t i = 0; i < t.WorkingMapSize(); ++i) {
                ASSERT_GE(t.WorkingToSource(i), 0);
                // Equality is allowed because the end entry maps to the source length.
                ASSERT_LE(t.WorkingToSource(i), static_cast<int>(t.Source().size()));
            }
            for (std::size_t i = 0; i < t.SourceMapSize(); ++i) {
                ASSERT_GE(t.SourceToWorking(i), 0);
                ASSERT_LE(t.SourceToWorking(i), static_cast<int>(t.Working().size()));
            }
        }
    }
}

}  // namespace
