/*
 * Checks a list of text spans, each with an id, a start, a length and a reference. Add keeps the
 * spans sorted, while spans from a caller's array stay in the caller's order. Such an array holds
 * a count and then triples of id, first and last position, the last one included; CopyOut writes
 * the same layout. MapRanges compares two lists and gives the matching spans the ranges of a
 * third.
 */
#include "text/PhraseSpan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Ids(const PhraseSpanList& list)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < list.Size(); ++i)
        ids.push_back(list[i].id);
    return ids;
}

TEST(PhraseSpanList, SortsByStartThenLongerFirstThenId)
{
    PhraseSpanList list;
    list.Add(2, 0, 5, 0);
    list.Add(3, 0, 10, 0);
    list.Add(1, 0, 5, 0);
    list.Add(4, 3, 1, 0);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(list[0].reference, -1);
}

// One span offered to a list that already holds id 1 at positions 0 to 9.
struct AddCase {
    int id;
    unsigned start;
    unsigned length;
    bool accepted;
};

TEST(PhraseSpanList, AddIfFreeRefusesPartialOverlapsAndDuplicates)
{
    const AddCase cases[] = {
        {2, 5, 10, false},  // partial overlap
        {2, 0, 15, true},   // encloses, shared start
        {2, 2, 3, true},    // nested
        {1, 0, 10, false},  // duplicate
        {2, 0, 10, true},   // same range, other id
        {2, 20, 3, true},   // disjoint
        {2, 3, 0, false},   // empty
        {2, 8, 10, false},  // overlaps the end
    };
    for (const AddCase& c : cases) {
        // A fresh list for each case keeps an accepted span from affecting the next. {2, 5, 10}
        // covers 5 to 14 and crosses the end at 9, so it is refused; {2, 2, 3} lies wholly inside
        // and is taken.
        PhraseSpanList list;
        list.Add(1, 0, 10, 0);
        EXPECT_EQ(list.AddIfFree(c.id, c.start, c.length, 0), c.accepted)
            << "{" << c.id << ", " << c.start << ", " << c.length << "}";
        EXPECT_EQ(list.Size(), c.accepted ? 2u : 1u);
    }
}

TEST(PhraseSpanList, CallerArrayIsClippedToTheText)
{
    // count 3: {7, -2, 3}, {8, 50, 60}, {9, 4, -1 (0xFFFF)}
    const std::int16_t array[] = {3, 7, -2, 3, 8, 50, 60, 9, 4, -1};
    PhraseSpanList list;
    // Positions are clamped to a text of 20: -2 to 3 becomes 0 to 3, length 4, and 50 to 60
    // becomes start 20, length 0. Empty spans stay in the list, so the indexes still agree with
    // the caller's triples.
    list.FromCallerArray(array, 20);
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0].start, 0u);
    EXPECT_EQ(list[0].length, 4u);
    EXPECT_EQ(list[1].start, 20u);
    EXPECT_EQ(list[1].length, 0u);
    EXPECT_EQ(list[2].start, 4u);
    EXPECT_EQ(list[2].length, 0u);
    list.FromCallerArray(nullptr, 20);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(PhraseSpanList, CallerArraysPairSourceWithTargetIds)
{
    // Triples pair up by their place in the arrays: 1, 0, 3 goes with 11, 0, 5, so the first span
    // gets reference 11.
    const std::int16_t source[] = {2, 1, 0, 3, 2, 4, 9};
    const std::int16_t target[] = {2, 11, 0, 5, 12, 6, 9};
    PhraseSpanList list;
    list.FromCallerArrays(source, target, 100);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0].reference, 11);
    EXPECT_EQ(list[1].reference, 12);
    list.FromCallerArrays(source, nullptr, 100);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(PhraseSpanList, CopyOutWritesAtMostNTriples)
{
    PhraseSpanList list;
    list.Add(5, 2, 3, 0);
    list.Add(6, 10, 1, 0);
    // Room for a count and two triples. The limit also caps the count written, so out[0] is 1
    // although the list holds 2 spans.
    std::int16_t out[7] = {};
    list.CopyOut(out, 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 2);
    // The last position is 2 + 3 - 1 = 4.
    EXPECT_EQ(out[3], 4);
    // Leaves two placeholder spans that are written as first 0 and last -1, which is 0xFFFF in 16
    // bits.
    list.ResetToNone(2);
    list.CopyOut(out, 2);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(static_cast<std::uint16_t>(out[6]), 0xFFFF);
}

TEST(PhraseSpanList, MapRangesGivesMatchedSpansTheTargetRange)
{
    // out gets one span for each span of b. The place in a of the span with the same range picks
    // the span of c: b's range at 4 is a's second, so it gets c's second, id 21. The range at 8 is
    // not in a and gives id -1.
    PhraseSpanList a, b, c, out;
    a.Add(1, 0, 4, 0);
    a.Add(2, 4, 4, 0);
    b.Add(1, 0, 4, 0);
    b.Add(9, 4, 4, 0);
    b.Add(3, 8, 2, 0);
    c.Add(21, 10, 6, 0);
    c.Add(22, 0, 10, 0);
    // c sorted: {22, 0, 10}, {21, 10, 6}
    PhraseSpanList::MapRanges(a, b, c, out, false);
    ASSERT_EQ(out.Size(), 3u);
    EXPECT_EQ(out[0].id, 22);
    EXPECT_EQ(out[1].id, 21);
    EXPECT_EQ(out[1].start, 10u);
    EXPECT_EQ(out[2].id, -1);
    // With true the ids must agree too: at 4, b has id 9 and a has id 2, so that span no longer
    // matches.
    PhraseSpanList::MapRanges(a, b, c, out, true);
    EXPECT_EQ(out[0].id, 22);
    EXPECT_EQ(out[1].id, -1);
}

}  // namespace
