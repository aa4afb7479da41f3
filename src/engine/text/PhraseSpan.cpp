/*
 * Keeps a list of text ranges, converts it from and to the caller's 16-bit triples, and carries
 * ranges from one text to another. Add and AddIfFree keep the list sorted, whereas lists read from
 * caller arrays or built by MapRanges stay in index order, because there the index links matching
 * spans.
 */
#include "text/PhraseSpan.h"

#include <algorithm>

bool ComparePhraseSpan(const PhraseSpan& a, const PhraseSpan& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    // Ends are summed in 64 bits so that they cannot wrap. With equal starts, the enclosing span
    // comes before the nested one.
    const std::uint64_t endA = std::uint64_t{a.start} + a.length;
    const std::uint64_t endB = std::uint64_t{b.start} + b.length;
    if (endA != endB)
        return endA > endB;
    return a.id < b.id;
}

void PhraseSpanList::Init()
{
    m_spans = {};
}

void PhraseSpanList::Free()
{
    m_spans = {};
}

void PhraseSpanList::Sort()
{
    std::stable_sort(m_spans.begin(), m_spans.end(), ComparePhraseSpan);
}

void PhraseSpanList::Add(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag)
{
    // Sorting can move existing spans, so indexes taken before the call may no longer fit.
    m_spans.push_back({id, -1, start, length, flag});
    Sort();
}

bool PhraseSpanList::AddIfFree(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag)
{
    if (length == 0)
        return false;
    const std::uint64_t last = std::uint64_t{start} + length - 1;
    const std::uint64_t end = std::uint64_t{start} + length;
    for (const PhraseSpan& e : m_spans) {
        const std::uint64_t eEnd = std::uint64_t{e.start} + e.length;
        const bool startInside = e.start <= start && start < eEnd;
        const bool lastInside = e.start <= last && last < eEnd;
        // Exactly one end inside means a crossing, unless the spans share a start or an end.
        // Against bytes 2 to 5, a new span 4 to 7 is refused, while 3 to 4, 2 to 9 and 0 to 9
        // pass.
        if (startInside != lastInside && e.start != start && eEnd != end)
            return false;
        if (e.id == id && e.start == start && e.length == length)
            return false;
    }
    Add(id, start, length, flag);
    return true;
}

namespace {

PhraseSpan SpanOfTriple(const std::int16_t* triple, std::uint32_t textLength)
{
    const std::int32_t first = triple[1];
    const std::int32_t last = triple[2];
    PhraseSpan span;
    span.id = triple[0];
    span.start = first < 0 ? 0 : (static_cast<std::uint32_t>(first) < textLength ? first : textLength);
    // The signed 64-bit comparison catches a negative last before the unsigned cast below. For a
    // text of 10 bytes, first -3 and last 4 give start 0, length 5; first 4 and last 20 give start
    // 4, length 6.
    if (last < static_cast<std::int64_t>(span.start))
        span.length = 0;
    else if (static_cast<std::uint32_t>(last) < textLength)
        span.length = last - span.start + 1;
    else
        span.length = textLength - span.start;
    return span;
}

}  // namespace

void PhraseSpanList::FromCallerArray(const std::int16_t* array, std::uint32_t textLength)
{
    m_spans.clear();
    if (!array || array[0] <= 0)
        return;
    // The array must hold 1 + 3 * count words, as nothing else tells its size.
    m_spans.resize(array[0]);
    for (std::size_t k = 0; k < m_spans.size(); ++k)
        m_spans[k] = SpanOfTriple(array + 1 + 3 * k, textLength);
}

void PhraseSpanList::FromCallerArrays(const std::int16_t* source, const std::int16_t* target,
                                      std::uint32_t textLength)
{
    m_spans.clear();
    if (!source || !target)
        return;
    FromCallerArray(source, textLength);
    // If target has fewer triples than source, the remaining spans keep reference -1.
    const std::size_t targetCount = target[0] > 0 ? target[0] : 0;
    for (std::size_t k = 0; k < m_spans.size() && k < targetCount; ++k)
        m_spans[k].reference = target[1 + 3 * k];
}

void PhraseSpanList::ResetToNone(std::size_t n)
{
    m_spans.assign(n, PhraseSpan{});
    for (PhraseSpan& span : m_spans)
        span = {-1, -1, 0, 0, 0};
}

void PhraseSpanList::MapRanges(const PhraseSpanList& a, const PhraseSpanList& b, const PhraseSpanList& c,
                               PhraseSpanList& out, bool matchIds)
{
    // This clears out before the inputs are read, so out must not be one of them.
    out.ResetToNone(b.Size());
    for (std::size_t i = 0; i < a.Size(); ++i) {
        for (std::size_t j = 0; j < b.Size(); ++j) {
            const PhraseSpan& x = a[i];
            const PhraseSpan& y = b[j];
            if (y.start != x.start || y.length != x.length || (matchIds && y.id != x.id))
                continue;
            // A match without a counterpart in c gets id 0 and no length, which keeps it apart
            // from the -1 of an unmatched span.
            if (i < c.Size())
                out[j] = {c[i].id, -1, c[i].start, c[i].length, 0};
            else
                out[j] = {0, -1, 0, 0, 0};
            // One span of a fills only the first matching entry of b; a later span of a with the
            // same match overwrites it.
            break;
        }
    }
}

void PhraseSpanList::CopyOut(std::int16_t* array, std::size_t n) const
{
    if (!array)
        return;
    const std::size_t count = std::min(n, m_spans.size());
    for (std::size_t k = 0; k < count; ++k) {
        const PhraseSpan& span = m_spans[k];
        std::int16_t* triple = array + 1 + 3 * k;
        // A span without id is written as 0, 0, -1, which FromCallerArray reads back as an empty
        // range.
        if (span.id == -1) {
            triple[0] = 0;
            triple[1] = 0;
            triple[2] = static_cast<std::int16_t>(0xFFFF);
        } else {
            triple[0] = static_cast<std::int16_t>(span.id);
            triple[1] = static_cast<std::int16_t>(span.start);
            triple[2] = static_cast<std::int16_t>(span.start + span.length - 1);
        }
    }
    array[0] = static_cast<std::int16_t>(count);
}
