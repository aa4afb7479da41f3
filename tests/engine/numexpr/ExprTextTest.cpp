/*
 * Tests the low-level helpers of ExprText.h: narrowing full-width text, binary search, merge sort,
 * adding a unit to a range, and byte functions for Shift-JIS strings. The search and sort tests
 * share Keyed and CompareKeyed, whose comparison ignores the order field so that equal keys can
 * still be told apart. Expected error codes and buffer limits are written as literal numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Sjis.h"
#include "numexpr/ExprText.h"

namespace {

// Narrows a UTF-8 text by way of Shift-JIS. The buffer has the size of the Shift-JIS input plus a
// NUL, enough because a double-byte character shrinks to one byte and a single byte stays one.
std::string HalfWidth(const std::string& utf8)
{
    const std::string sjis = Sjis(utf8);
    std::string out(sjis.size() + 1, '\0');
    EXPECT_EQ(ExprToHalfWidth(sjis.c_str(), out.data()), 0);
    // Returning through c_str() cuts the string at the NUL, dropping the unused rest of the
    // buffer.
    return out.c_str();
}

TEST(ExprText, HalfWidthMapsDigitsLettersAndSignsAndBlanksTheRest)
{
    // A character without a narrow form becomes one space: 年 turns "２０２０年" into "2020 ", and the
    // five signs of the tenth case give five spaces.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"１，２３４", "1,234"},
        {"２０２０年", "2020 "},
        {"ＡｂＣ", "AbC"},
        {"（１）～［２］", "(1)-[2]"},
        {"＄５％＋＝×÷", "$5%+=*/"},
        {"“ａ”‘ｂ’", "\"a\"'b'"},
        {"、。・：；？！", ",..:;?!"},
        {"￥＠＃＆＊／｜＿＾￣", "\\@#&*/|_^~"},
        {"ー―‐－", "----"},
        {"「【±°℃", "     "},
        {"ab 1", "ab 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HalfWidth(c.input), c.expected) << c.input;
}

// The order field records where a row stood at first, which shows which of several equal keys was
// found or whether a sort kept their order.
struct Keyed {
    int key;
    int order;
};

int CompareKeyed(const void* a, const void* b)
{
    // Subtracting is enough for the small keys used here; keys far apart could overflow an int.
    return static_cast<const Keyed*>(a)->key - static_cast<const Keyed*>(b)->key;
}

TEST(ExprText, BinarySearchFindsTheFirstOfEqualKeys)
{
    const Keyed rows[] = {{1, 0}, {3, 1}, {3, 2}, {3, 3}, {5, 4}, {7, 5}, {9, 6}};
    // Each count still includes all three rows with key 3 but moves the middle of the search, so
    // stopping at whichever equal row is hit first would not pass every time.
    for (int count : {4, 5, 6, 7}) {
        const Keyed key{3, -1};
        const void* before = nullptr;
        const void* after = nullptr;
        const auto* found = static_cast<const Keyed*>(
            ExprBinarySearch(rows, sizeof(Keyed), count, &key, CompareKeyed, &before, &after));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->order, 1) << count;
        // On a hit, before points at the found row itself.
        EXPECT_EQ(before, found);
    }
    // Key 4 is absent: before is then the last smaller row (key 3, order 3) and after the first
    // larger one (key 5, order 4).
    const Keyed missing{4, -1};
    const void* before = nullptr;
    const void* after = nullptr;
    EXPECT_EQ(ExprBinarySearch(rows, sizeof(Keyed), 7, &missing, CompareKeyed, &before, &after), nullptr);
    EXPECT_EQ(static_cast<const Keyed*>(before)->order, 3);
    EXPECT_EQ(static_cast<const Keyed*>(after)->order, 4);
    // With no rows there is nothing before the key, and after is the start of the array, the place
    // where it would be inserted.
    EXPECT_EQ(ExprBinarySearch(rows, sizeof(Keyed), 0, &missing, CompareKeyed, &before, &after), nullptr);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(after, rows);
}

TEST(ExprText, MergeSortIsStableUpTo2048Elements)
{
    // A fixed seed gives the same rows in each run. Only eight different keys are drawn, so the
    // longer lists are full of ties.
    std::mt19937 random(7);
    for (int count : {0, 1, 2, 3, 17, 1000, 2048}) {
        std::vector<Keyed> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({static_cast<int>(random() % 8), i});
        std::vector<Keyed> expected = rows;
        // The standard stable sort supplies the reference. Comparing the order field as well as
        // the key is what proves that ties keep their places.
        std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        ASSERT_EQ(ExprMergeSort(10, rows.data(), count, CompareKeyed, sizeof(Keyed)), 0);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(rows[i].key, expected[i].key) << count << " at " << i;
            ASSERT_EQ(rows[i].order, expected[i].order) << count << " at " << i;
        }
    }
}

TEST(ExprText, SuffixRangePutsTheUnitAfterBothMembers)
{
    char out[1200];
    ASSERT_EQ(ExprSuffixRange("3-5", " years", out, sizeof out), 0);
    EXPECT_STREQ(out, "3 years-5 years");
    // A text without a dash is no range and is copied without the unit.
    ASSERT_EQ(ExprSuffixRange("7", " years", out, sizeof out), 0);
    EXPECT_STREQ(out, "7");
    EXPECT_EQ(ExprSuffixRange(nullptr, " years", out, sizeof out), -1);

    std::strcpy(out, "untouched");
    // A part of 512 characters is refused, with or without a second part, and the output stays as
    // it was; 511 characters pass.
    const std::string longPart(512, '1');
    EXPECT_EQ(ExprSuffixRange((longPart + "-2").c_str(), "0", out, sizeof out), -1002);
    EXPECT_EQ(ExprSuffixRange(longPart.c_str(), "0", out, sizeof out), -1002);
    EXPECT_STREQ(out, "untouched");
    ASSERT_EQ(ExprSuffixRange((std::string(511, '1') + "-2").c_str(), "0", out, sizeof out), 0);
    // 511 digits, the unit "0", the dash, "2" and another "0" make 515.
    EXPECT_EQ(std::strlen(out), 515u);
    char small[8];
    // "3 years-5 years" needs 16 bytes with its NUL, twice what this buffer has.
    EXPECT_EQ(ExprSuffixRange("3-5", " years", small, sizeof small), -1002);
}

TEST(ExprText, LeadByteParityAndByteHelpers)
{
    // 一 is 0x88 0xEA; the trail byte of ー (0x81 0x5B) is no lead byte; 0x8A 0x8A is one character.
    const std::string text = "\x88\xEA" "a\x8A\x8A\x8A\x8A";
    const char* s = text.c_str();
    // Offset 1 holds 0xEA, which could be a lead byte but is the second half of 一. Offsets 3 to 6
    // all hold 0x8A, and only 3 and 5 begin a character, so the byte's value alone cannot decide.
    EXPECT_TRUE(IsSJISLeadAt(s, s));
    EXPECT_FALSE(IsSJISLeadAt(s, s + 1));
    EXPECT_FALSE(IsSJISLeadAt(s, s + 2));
    EXPECT_TRUE(IsSJISLeadAt(s, s + 3));
    EXPECT_FALSE(IsSJISLeadAt(s, s + 4));
    EXPECT_TRUE(IsSJISLeadAt(s, s + 5));

    EXPECT_EQ(FindByte("", 'a'), nullptr);
    // The terminating NUL does not count as part of the text, unlike with strchr.
    EXPECT_EQ(FindByte("abc", '\0'), nullptr);
    const char* abc = "abc";
    EXPECT_EQ(FindByte(abc, 'c'), abc + 2);
    // The earliest match in the text wins, not the first in the set: b is found although x and c
    // are listed before it.
    EXPECT_EQ(FindAnyOf(abc, "xcb"), abc + 1);
    EXPECT_EQ(FindAnyOf(abc, "xyz"), nullptr);
    EXPECT_EQ(CompareBytes("ab", "abc"), -1);
    // Bytes compare as unsigned; as a signed char, 0x88 would sort before 'a'.
    EXPECT_EQ(CompareBytes("\x88", "a"), 1);
    EXPECT_EQ(CompareBytes("ab", "ab"), 0);
    EXPECT_EQ(CompareBytesN("abX", "abY", 2), 0);
    // The comparison ends at the NUL even though the limit of 5 is not reached.
    EXPECT_EQ(CompareBytesN("a", "ab", 5), -1);
}

}  // namespace
