/*
 * Converts caller arrays of shorts to span records and back, and sorts, extends, queries and maps
 * lists of them. A caller array holds a count followed by triples of id, first and last offset,
 * with last inclusive. Records hold start and length instead, so the end is exclusive and is
 * computed in 64 bits to avoid overflow. Loading keeps the caller's order, while adding a span
 * sorts the whole list, so indexes taken earlier may then point to other spans.
 */
#include "pipeline/PhraseSpan.h"

#include <algorithm>

namespace {

std::uint64_t EndOf(const PhraseSpan& s)
{
    return static_cast<std::uint64_t>(s.start) + s.length;
}

int CallerCount(const short* array)
{
    return array == nullptr ? 0 : std::max<int>(array[0], 0);
}

// Clamps the triple to the text. With a text length of 10, (7, 2, 5) gives start 2 and length 4;
// with a text length of 4, the last offset lies outside and the length becomes 4 - 2 = 2. A last
// offset before the start gives an empty span.
PhraseSpan FromTriple(const short* triple, std::uint32_t textLength, std::int32_t link = -1)
{
    const int first = triple[1];
    const int last = triple[2];
    PhraseSpan span;
    span.id = triple[0];
    span.reference = link;
    span.start = first < 0 ? 0u : std::min(static_cast<std::uint32_t>(first), textLength);
    if (last < static_cast<int>(span.start))
        span.length = 0;
    else if (static_cast<std::uint32_t>(last) < textLength)
        span.length = static_cast<std::uint32_t>(last) - span.start + 1;
    else
        span.length = textLength - span.start;
    return span;
}

}  // namespace

bool PhraseSpan::SetStart(std::uint32_t newStart)
{
    // The end stays fixed while the start moves: start 4 and length 6 end at 10, so a new start of
    // 7 leaves length 3, and 10 is refused because nothing would remain.
    const std::uint64_t end = EndOf(*this);
    if (newStart >= end)
        return false;
    length = static_cast<std::uint32_t>(end - newStart);
    start = newStart;
    return true;
}

bool PhraseSpan::SetEnd(std::uint64_t newEnd)
{
    // The new end is exclusive; an empty span or a length beyond 32 bits is refused and leaves the
    // span unchanged.
    if (newEnd <= start || newEnd - start > UINT32_MAX)
        return false;
    length = static_cast<std::uint32_t>(newEnd - start);
    return true;
}

void PhraseSpan::ToTriple(short* triple) const
{
    // A span without a counterpart is written as an empty range, its last offset before its first.
    if (id == -1) {
        triple[0] = 0;
        triple[1] = 0;
        triple[2] = -1;
        return;
    }
    triple[0] = static_cast<short>(id);
    triple[1] = static_cast<short>(start);
    triple[2] = static_cast<short>(start + length - 1);
}

bool ComparePhraseSpan(const PhraseSpan& a, const PhraseSpan& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    // At equal starts the longer span goes first, so an enclosing span precedes those nested in
    // it; the id breaks the remaining ties.
    if (EndOf(a) != EndOf(b))
        return EndOf(a) > EndOf(b);
    return a.id < b.id;
}

void PhraseSpanList::Sort()
{
    std::stable_sort(spans.begin(), spans.end(), ComparePhraseSpan);
}

void PhraseSpanList::Add(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag)
{
    spans.push_back(PhraseSpan{id, -1, start, length, flag});
    Sort();
}

bool PhraseSpanList::AddIfFree(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag)
{
    if (length == 0)
        return false;
    const std::uint64_t end = static_cast<std::uint64_t>(start) + length;
    // The last covered offset is tested rather than the end, so spans that merely touch do not
    // count as overlapping.
    const std::uint64_t last = end - 1;
    for (const PhraseSpan& e : spans) {
        const std::uint64_t eEnd = EndOf(e);
        const bool startInside = e.start <= start && start < eEnd;
        const bool lastInside = e.start <= last && last < eEnd;
        // Refuses a span that crosses an existing one: 3 to 8 against 0 to 5 (ends exclusive) has
        // only its start inside. Nested spans pass, and so do spans sharing a start or an end,
        // such as 0 to 8 over 0 to 5.
        if (startInside != lastInside && e.start != start && eEnd != end)
            return false;
        if (e.id == id && e.start == start && e.length == length)
            return false;
    }
    Add(id, start, length, flag);
    return true;
}

void PhraseSpanList::FromCallerArray(const short* array, std::uint32_t textLength)
{
    spans.clear();
    const int n = CallerCount(array);
    for (int k = 0; k < n; ++k)
        spans.push_back(FromTriple(array + 1 + 3 * k, textLength));
}

void PhraseSpanList::FromCallerArrays(const short* source, const short* target, std::uint32_t textLength)
{
    spans.clear();
    if (source == nullptr || target == nullptr)
        return;
    const int n = CallerCount(source);
    const int targetCount = CallerCount(target);
    // The link is the id of the target triple at the same index; sources beyond the target count
    // get -1.
    for (int k = 0; k < n; ++k)
        spans.push_back(FromTriple(source + 1 + 3 * k, textLength, k < targetCount ? target[1 + 3 * k] : -1));
}

std::uint32_t PhraseSpanList::GetStart(std::size_t i) const
{
    return i < spans.size() ? spans[i].start : 0;
}

std::uint32_t PhraseSpanList::GetLength(std::size_t i) const
{
    return i < spans.size() ? spans[i].length : 0;
}

bool PhraseSpanList::Contains(std::size_t i, std::uint32_t position) const
{
    return i < spans.size() && spans[i].start <= position && position < EndOf(spans[i]);
}

void PhraseSpanList::ResetToNone(std::size_t n)
{
    spans.assign(n, PhraseSpan{-1, -1, 0, 0, 0});
}

void PhraseSpanList::MapRanges(const PhraseSpanList& a, const PhraseSpanList& b, const PhraseSpanList& c,
                               PhraseSpanList& out, bool matchIds)
{
    // The output is reset before the inputs are searched, so it must be a different list from a, b
    // and c. Entries of b that no range of a matches keep id -1.
    out.ResetToNone(b.Size());
    for (std::size_t i = 0; i < a.Size(); ++i) {
        for (std::size_t j = 0; j < b.Size(); ++j) {
            if (b[j].start != a[i].start || b[j].length != a[i].length || (matchIds && b[j].id != a[i].id))
                continue;
            // Lists a and c run in parallel: if a[0] has the range of b[2], out[2] receives c[0].
            // Where c is too short, the entry becomes id 0 with an empty range. Only the first
            // match in b is filled.
            out[j] = i < c.Size() ? PhraseSpan{c[i].id, -1, c[i].start, c[i].length, 0} : PhraseSpan{0, -1, 0, 0, 0};
            break;
        }
    }
}

void PhraseSpanList::CopyOut(short* array, std::size_t n) const
{
    if (array == nullptr)
        return;
    // The array needs room for 1 + 3 * count shorts; the count written to its first element is the
    // number of spans copied, which may be below n.
    const std::size_t count = std::min(n, spans.size());
    for (std::size_t k = 0; k < count; ++k) {
        spans[k].ToTriple(array + 1 + 3 * k);
    }
    array[0] = static_cast<short>(count);
}
