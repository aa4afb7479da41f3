#pragma once

#include "pipeline/PhraseSpan.h"

#include <cstdint>
#include <vector>

// The nesting of a sentence's caller spans as a flat table: for any byte position, the innermost
// span that holds it. Records come in position order; a position's record is the last one whose
// position is at or before it (of two records at one position the later, inner one counts). The
// table ends with a record at 0x7FFFFFFF.
struct SpanRun {
    std::int32_t position = 0;
    std::int32_t spanId = 0;      // 0 outside every span, else the span's number in entering order, from 1
    std::int32_t kind = 0;        // the span's kind; 0 outside every span
    std::int32_t reference = -1;  // the span's reference; -1 outside every span
};

using SpanRunTable = std::vector<SpanRun>;

// The table of spans (sorted by position), empty for an empty list; spanCount receives the number
// of spans entered. A span that starts before the stretch reached so far is skipped; one that runs
// past the end of the span holding it ends with that span. Span ends are computed without overflow
// and stop at 0x7FFFFFFF.
SpanRunTable BuildSpanNesting(const PhraseSpanList& spans, std::int32_t& spanCount);

// The record of a byte offset; null without a table and for an offset of 0x7FFFFFFF or more.
const SpanRun* SpanRunAt(const SpanRunTable* table, std::uint32_t offset);

// Whether two offsets lie in one segment: the same record covers them; always true without a table.
bool InSameSegment(const SpanRunTable* table, std::uint32_t a, std::uint32_t b);
