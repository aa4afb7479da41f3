#pragma once

#include "pipeline/EngineStages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PhraseSpanList;
struct AnalysisHintEntry;
struct SegmentRecord;

// The positions where the caller demands a word boundary, gathered before the morphological
// analysis: a sorted list of BoundaryMarks.

constexpr std::size_t kMaxHintMarks = 256;

// Inserts {kind, position} in front of the first mark whose position (unsigned) is greater, so that
// marks of equal position keep their insertion order.
void InsertBoundaryMark(std::vector<BoundaryMark>& marks, std::int32_t kind, std::int32_t position);

// Empties marks and fills them with: kind 4 for each rising position (signed, above -1 at first) of
// the first 256 hint entries (their second value; none when hints is null); kinds 1 and 5 for the
// start and the end of each span; kinds 2 and 3 for the end and start of each segment, of which at
// most maxSegments are read whatever segmentCount says. Answers 0.
int CollectBoundaryMarks(const PhraseSpanList& spans, int segmentCount, const SegmentRecord* segments,
                         std::size_t maxSegments, const AnalysisHintEntry* hints, int hintCount,
                         std::vector<BoundaryMark>& marks);
