/*
 * Tests the spans that mark phrases in a text and the list that keeps them sorted. Callers pass
 * arrays of a count followed by triples of id, first and last position, the last one inclusive;
 * inside, a span has a start and a length. The tests follow that conversion in both directions,
 * then the rules for adding, mapping and resizing spans.
 */
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Triple = std::tuple<int, unsigned, unsigned>;  // id, start, length

// Reduces the list to plain tuples in its own order, so that a comparison checks the sorting too.
std::vector<Triple> Triples(const PhraseSpanList& list)
{
    std::vector<Triple> out;
    for (const PhraseSpan& s : list.spans)
        out.emplace_back(s.id, s.start, s.length);
    return out;
}

// The length is last - first + 1 after clamping: 2..4 gives 3, and 5..30 in a text of 10 runs from
// 5 to the end, again 5. A range that is turned round or lies outside stays in the list with
// length 0.
TEST(PhraseSpanList, CallerRangesAreClampedIntoTheText)
{
    struct Case {
        short first, last;
        unsigned start, length;
    };
    const Case cases[] = {
        {2, 4, 2, 3},             // inside
        {-3, 1, 0, 2},            // negative first offset starts at 0
        {12, 14, 10, 0},          // first offset beyond a 10-byte text
        {5, 30, 5, 5},            // last offset beyond the text runs to its end
        {6, 3, 6, 0},             // last before first
        {0, -1, 0, 0},            // 0xFFFF as last offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        const short array[] = {1, 7, c.first, c.last};
        PhraseSpanList list;
        list.FromCallerArray(array, 10);
        ASSERT_EQ(list.Size(), 1u);
        EXPECT_EQ(Triples(list), (std::vector<Triple>{{7, c.start, c.length}}));
        EXPECT_EQ(list[0].reference, -1);
    }
}

// Entries pair up by index, and the target's id becomes the source span's reference. A null array
// empties a list that already held spans.
TEST(PhraseSpanList, PairedArraysGiveReferencesAndNullGivesNothing)
{
    const short source[] = {2, 5, 0, 1, 6, 3, 4};
    const short target[] = {2, 50, 0, 2, 60, 4, 9};
    PhraseSpanList list;
    list.FromCallerArrays(source, target, 10);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0].reference, 50);
    EXPECT_EQ(list[1].reference, 60);
    list.FromCallerArrays(source, nullptr, 10);
    EXPECT_TRUE(list.Empty());
    list.FromCallerArray(nullptr, 10);
    EXPECT_TRUE(list.Empty());
}

// Adding sorts at once. With equal starts the longer span comes first, so an enclosing phrase
// stands before the ones nested in it.
TEST(PhraseSpanList, SortsByStartThenLongerFirstThenSmallerId)
{
    PhraseSpanList list;
    list.Add(2, 0, 5, 0);
    list.Add(3, 0, 10, 0);
    list.Add(1, 0, 5, 0);
    list.Add(4, 3, 1, 0);
    EXPECT_EQ(Triples(list), (std::vector<Triple>{{3, 0, 10}, {1, 0, 5}, {2, 0, 5}, {4, 3, 1}}));
}

// Each case meets a list holding id 1 at 0..10. A range of 5..15 crosses its end and is refused,
// while 2..5 lies inside and is accepted.
TEST(PhraseSpanList, AddIfFreeRefusesPartialOverlapAndDuplicates)
{
    struct Case {
        int id;
        unsigned start, length;
        bool accepted;
    };
    const Case cases[] = {
        {2, 5, 10, false},  // partial overlap
        {2, 0, 15, true},   // shares the start
        {2, 2, 3, true},    // nested
        {1, 0, 10, false},  // duplicate
        {2, 0, 10, true},   // same range, other id
        {2, 10, 4, true},   // disjoint
        {2, 3, 0, false},   // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.start << "+" << c.length);
        PhraseSpanList list;
        list.Add(1, 0, 10, 0);
        EXPECT_EQ(list.AddIfFree(c.id, c.start, c.length, 0), c.accepted);
        EXPECT_EQ(list.Size(), c.accepted ? 2u : 1u);
    }
}

TEST(PhraseSpanList, CopyOutWritesAtMostNTriples)
{
    PhraseSpanList list;
    list.Add(7, 2, 3, 0);
    list.Add(-1, 6, 2, 0);
    list.Add(9, 9, 1, 0);
    // There is room for three triples but two are asked for, so the untouched zero at index 7
    // shows where the copy stopped.
    short array[1 + 3 * 3] = {};
    list.CopyOut(array, 2);
    EXPECT_EQ(array[0], 2);
    // The span 2+3 is written with its last position 4. A negative id is written as 0, 0, -1,
    // which stands for no range.
    EXPECT_EQ((std::vector<short>(array + 1, array + 7)), (std::vector<short>{7, 2, 4, 0, 0, -1}));
    EXPECT_EQ(array[7], 0);
}

// Spans of the first list correspond by index to those of the third. Each span of the second is
// looked up in the first and receives that counterpart, or -1, 0, 0 when nothing matches, so the
// output keeps the second list's length.
TEST(PhraseSpanList, MapRangesGivesEachMatchedSpanItsCounterpart)
{
    PhraseSpanList a, b, c, out;
    a.Add(1, 0, 4, 0);
    a.Add(2, 6, 2, 0);
    b = a;
    b.Add(1000, 10, 3, 0);  // added by an escape: no caller span matches it
    c.Add(11, 0, 5, 0);
    c.Add(12, 7, 3, 0);
    PhraseSpanList::MapRanges(a, b, c, out, true);
    EXPECT_EQ(Triples(out), (std::vector<Triple>{{11, 0, 5}, {12, 7, 3}, {-1, 0, 0}}));
}

}  // namespace

// Moving one end leaves the other in place: start 7 with the end at 10 gives length 3, then end 8
// gives 1. A move that would leave no length returns false and changes nothing.
TEST(PhraseSpan, SetStartAndSetEndRefuseEmptyingTheSpan)
{
    PhraseSpan span{3, -1, 4, 6, 0};  // 4..10
    EXPECT_FALSE(span.SetStart(10));
    EXPECT_FALSE(span.SetStart(12));
    EXPECT_FALSE(span.SetEnd(4));
    EXPECT_FALSE(span.SetEnd(2));
    EXPECT_EQ(span.start, 4u);
    EXPECT_EQ(span.length, 6u);
    EXPECT_TRUE(span.SetStart(7));
    EXPECT_EQ(span.start, 7u);
    EXPECT_EQ(span.length, 3u) << "the end stays at 10";
    EXPECT_TRUE(span.SetEnd(8));
    EXPECT_EQ(span.length, 1u);
}

// Start 8 and length 2 give the last position 8 + 2 - 1 = 9. The second case has a negative id and
// so writes the empty triple, whatever its range.
TEST(PhraseSpan, ToTripleWritesTheInclusiveLastPositionOrNone)
{
    short triple[3] = {};
    PhraseSpan{7, -1, 8, 2, 0}.ToTriple(triple);
    EXPECT_EQ(std::vector<short>(triple, triple + 3), (std::vector<short>{7, 8, 9}));
    PhraseSpan{-1, 5, 8, 2, 0}.ToTriple(triple);
    EXPECT_EQ(std::vector<short>(triple, triple + 3), (std::vector<short>{0, 0, -1}));
}

// An index past the count answers 0 or false, so callers need no bounds check of their own for
// these queries.
TEST(PhraseSpanList, PerIndexQueriesAnswerNothingPastTheCount)
{
    PhraseSpanList list;
    list.Add(1, 4, 3, 0);  // 4..7
    EXPECT_EQ(list.GetStart(0), 4u);
    EXPECT_EQ(list.GetLength(0), 3u);
    EXPECT_EQ(list.GetStart(1), 0u);
    EXPECT_EQ(list.GetLength(1), 0u);
    EXPECT_TRUE(list.Contains(0, 4));
    EXPECT_TRUE(list.Contains(0, 6));
    EXPECT_FALSE(list.Contains(0, 7)) << "the end is exclusive";
    EXPECT_FALSE(list.Contains(0, 3));
    EXPECT_FALSE(list.Contains(1, 4));
}
