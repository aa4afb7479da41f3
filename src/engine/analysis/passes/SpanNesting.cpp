/*
 * Flattens nested text spans into a table of runs sorted by position, so that a binary search
 * finds the innermost span at an offset. A span starting at 3 with length 4 gives runs at 0 (id
 * 0), 3 (id 1) and 7 (id 0), then the end mark. Spans must come ordered by start, outer before
 * inner.
 */
#include "analysis/passes/SpanNesting.h"

#include <algorithm>

namespace {

constexpr std::int64_t kTableEnd = 0x7FFFFFFF;

// One open span of the walk: the stretch it covers, what its records say and how far it has been
// written.
struct OpenSpan {
    std::int64_t to;
    std::int32_t id;
    std::int32_t kind;
    std::int32_t reference;
    std::int64_t pos;
};

}  // namespace

SpanRunTable BuildSpanNesting(const PhraseSpanList& spans, std::int32_t& spanCount)
{
    spanCount = 0;
    SpanRunTable table;
    if (spans.Empty())
        return table;
    table.reserve(2 * spans.Size() + 3);
    auto write = [&table](const OpenSpan& open) {
        table.push_back({static_cast<std::int32_t>(open.pos), open.id, open.kind, open.reference});
    };
    // The walk enters spans depth first; an explicit stack keeps deep nesting off the call stack.
    std::vector<OpenSpan> open{{kTableEnd, 0, 0, -1, 0}};
    std::size_t i = 0;
    while (!open.empty()) {
        OpenSpan& current = open.back();
        if (current.pos > current.to) {
            open.pop_back();
            continue;
        }
        if (i == spans.Size()) {
            write(current);
            open.pop_back();
            continue;
        }
        const PhraseSpan& span = spans[i];
        const std::int64_t start = span.start;
        // The span starts in a stretch already written, so it is dropped and not counted.
        if (start < current.pos) {
            ++i;
            continue;
        }
        write(current);
        if (start > current.to) {
            open.pop_back();
            continue;
        }
        ++i;
        ++spanCount;
        const std::int64_t end = start + static_cast<std::int64_t>(span.length);
        // The parent resumes behind its child. This is set before push_back, which may move the
        // stack and invalidate current.
        current.pos = end;
        open.push_back({std::min(end - 1, kTableEnd), spanCount, span.id, span.reference, start});
    }
    table.push_back({static_cast<std::int32_t>(kTableEnd), 0, 0, -1});
    return table;
}

const SpanRun* SpanRunAt(const SpanRunTable* table, std::uint32_t offset)
{
    if (table == nullptr || table->empty() || offset >= kTableEnd)
        return nullptr;
    const auto after = std::upper_bound(table->begin(), table->end(), static_cast<std::int64_t>(offset),
                                        [](std::int64_t at, const SpanRun& run) { return at < run.position; });
    return after == table->begin() ? nullptr : &*(after - 1);
}

bool InSameSegment(const SpanRunTable* table, std::uint32_t a, std::uint32_t b)
{
    // Compares runs, not ids: in the example above, offsets 1 and 8 both have id 0 but lie in
    // different segments.
    return table == nullptr || table->empty() || SpanRunAt(table, a) == SpanRunAt(table, b);
}
