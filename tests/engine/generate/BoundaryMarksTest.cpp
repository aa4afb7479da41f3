// The boundary marks gathered for the morphology: caller positions, span edges and segment edges in
// one list sorted by position, equal positions in insertion order.

#include "analysis/AnalysisHints.h"
#include "generate/BoundaryMarks.h"
#include "pipeline/JEJob.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using Marks = std::vector<std::pair<int, int>>;  // kind, position

// The end comes before the start: Segment(15, 10) runs from 10 to 15.
SegmentRecord Segment(int end, int start)
{
    SegmentRecord segment;
    segment.sourceEnd = end;
    segment.sourceStart = start;
    return segment;
}

Marks Listed(const std::vector<BoundaryMark>& marks)
{
    Marks out;
    for (const BoundaryMark& mark : marks)
        out.emplace_back(mark.kind, mark.position);
    return out;
}

Marks Collect(const PhraseSpanList& spans, const std::vector<SegmentRecord>& segments, int segmentCount,
              const std::vector<AnalysisHintEntry>* hints, int hintCount)
{
    // Starts with a mark that no test expects, so a collector that added to the list without
    // clearing it first would be noticed.
    std::vector<BoundaryMark> marks{{9, 9}};
    EXPECT_EQ(CollectBoundaryMarks(spans, segmentCount, segments.data(), segments.size(),
                                   hints != nullptr ? hints->data() : nullptr, hintCount, marks),
              0);
    return Listed(marks);
}

TEST(BoundaryMarks, CallerPositionsMustRiseAndAtMost256AreRead)
{
    // 3 lies below the 5 before it and is dropped, while 7 is still taken. Caller positions become
    // marks of kind 4.
    const std::vector<AnalysisHintEntry> falling = {{0, 5}, {0, 3}, {0, 7}};
    EXPECT_EQ(Collect({}, {}, 0, &falling, 3), (Marks{{4, 5}, {4, 7}}));

    std::vector<AnalysisHintEntry> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({0, i});
    const Marks marks = Collect({}, {}, 0, &many, 300);
    ASSERT_EQ(marks.size(), 256u);
    EXPECT_EQ(marks.back(), (std::pair<int, int>{4, 255}));
}

TEST(BoundaryMarks, SpansAndSegmentsInterleaveByPosition)
{
    PhraseSpanList spans;
    // The second span starts at 10 with length 5 and gives kind 1 at 10 and kind 5 at 15; the
    // segment gives kind 3 at 10 and kind 2 at 15. The order 4, 1, 3 at position 10 shows that
    // caller marks go in first, then spans, then segments.
    spans.spans = {PhraseSpan{1, -1, 4, 0, 0}, PhraseSpan{2, -1, 10, 5, 0}};
    const std::vector<SegmentRecord> segments = {Segment(15, 10)};
    const std::vector<AnalysisHintEntry> hints = {{0, 10}};
    EXPECT_EQ(Collect(spans, segments, 1, &hints, 1),
              (Marks{{1, 4}, {5, 4}, {4, 10}, {1, 10}, {3, 10}, {5, 15}, {2, 15}}));
    EXPECT_EQ(Collect({}, segments, 0, nullptr, 0), Marks{}) << "nothing at all empties the list";
}

TEST(BoundaryMarks, SegmentCountIsBoundedByTheSlots)
{
    // Asks for 150 segments but supplies only kMaxSegments; two marks for each supplied segment
    // show where reading stops.
    std::vector<SegmentRecord> segments(JEJob::kMaxSegments, Segment(2, 1));
    const Marks marks = Collect({}, segments, 150, nullptr, 0);
    EXPECT_EQ(marks.size(), 2u * JEJob::kMaxSegments);
}

TEST(BoundaryMarks, InsertKeepsEqualPositionsInArrivalOrder)
{
    std::vector<BoundaryMark> marks;
    InsertBoundaryMark(marks, 1, 10);
    InsertBoundaryMark(marks, 2, 10);
    InsertBoundaryMark(marks, 3, 9);
    InsertBoundaryMark(marks, 4, -1);  // compared unsigned: after everything
    EXPECT_EQ(Listed(marks), (Marks{{3, 9}, {1, 10}, {2, 10}, {4, -1}}));
}

}  // namespace
