/*
 * Gathers requested word boundaries from hints, phrase spans and segments into one list sorted by
 * position. Marks at equal positions keep insertion order, so the order of the three passes
 * matters: hints come first, then spans, then segments.
 */
#include "generate/BoundaryMarks.h"

#include "analysis/AnalysisHints.h"
#include "pipeline/JEJob.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>

void InsertBoundaryMark(std::vector<BoundaryMark>& marks, std::int32_t kind, std::int32_t position)
{
    // Compared as unsigned, a negative position sorts behind the others: -1 counts as 4294967295.
    const auto key = static_cast<std::uint32_t>(position);
    const auto at = std::upper_bound(marks.begin(), marks.end(), key, [](std::uint32_t value, const BoundaryMark& mark) {
        return value < static_cast<std::uint32_t>(mark.position);
    });
    marks.insert(at, BoundaryMark{kind, position});
}

int CollectBoundaryMarks(const PhraseSpanList& spans, int segmentCount, const SegmentRecord* segments,
                         std::size_t maxSegments, const AnalysisHintEntry* hints, int hintCount,
                         std::vector<BoundaryMark>& marks)
{
    marks.clear();
    if (hints != nullptr) {
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // size.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(hintCount, 0)), kMaxHintMarks);
        // Starting at -1 lets position 0 through; hints 3, 7, 5, 9 leave 3, 7, 9.
        std::int32_t last = -1;
        for (std::size_t i = 0; i < n; ++i) {
            // A list that does not rise is the caller's slip: later positions would only repeat
            // boundaries already asked for.
            if (hints[i].second > last) {
                InsertBoundaryMark(marks, 4, hints[i].second);
                last = hints[i].second;
            }
        }
    }
    for (const PhraseSpan& span : spans.spans) {
        InsertBoundaryMark(marks, 1, static_cast<std::int32_t>(span.start));
        // The end is exclusive: start 4 with length 3 marks 4 and 7.
        InsertBoundaryMark(marks, 5, static_cast<std::int32_t>(span.start + span.length));
    }
    if (segments != nullptr) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(segmentCount, 0)), maxSegments);
        for (std::size_t i = 0; i < n; ++i) {
            // The end goes in first, so an empty segment has kind 2 before kind 3.
            InsertBoundaryMark(marks, 2, segments[i].sourceEnd);
            InsertBoundaryMark(marks, 3, segments[i].sourceStart);
        }
    }
    return 0;
}
