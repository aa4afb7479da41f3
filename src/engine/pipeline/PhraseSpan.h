#pragma once

#include <cstdint>
#include <vector>

// A range of a text with an identifier: the caller's phrase ranges, the ranges that input escapes
// add, and segment ranges carried from a source over to its translation.
struct PhraseSpan {
    std::int32_t id = -1;         // -1: none
    std::int32_t reference = -1;  // id of the corresponding span of the other text; -1: none
    std::uint32_t start = 0;      // byte offset
    std::uint32_t length = 0;     // bytes
    std::uint8_t flag = 0;

    // Moves the start and keeps the end; false (nothing changed) unless the new start lies before
    // the end.
    bool SetStart(std::uint32_t newStart);
    // Moves the exclusive end; false (nothing changed) unless it lies after the start.
    bool SetEnd(std::uint64_t newEnd);
    // The caller triple {id, first, last inclusive}; a span without id gives {0, 0, -1}.
    void ToTriple(short* triple) const;
};

// The order of span lists: start ascending; at equal starts the larger end first; at equal start
// and end the smaller id first.
bool ComparePhraseSpan(const PhraseSpan& a, const PhraseSpan& b);

// A growable list of spans owned by its holder. Adding re-sorts the list.
//
// The caller span array is the 16-bit form in which the exported functions pass spans: word 0 is
// the number n of spans, then n triples {identifier, first offset, last offset inclusive}, each a
// signed 16-bit word. The array must hold the triples that its count announces.
class PhraseSpanList {
public:
    std::vector<PhraseSpan> spans;

    std::size_t Size() const { return spans.size(); }
    bool Empty() const { return spans.empty(); }
    const PhraseSpan& operator[](std::size_t i) const { return spans[i]; }
    PhraseSpan& operator[](std::size_t i) { return spans[i]; }

    void Free() { spans.clear(); }
    void Sort();
    // Appends {id, -1, start, length, flag} and sorts.
    void Add(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag);
    // Adds the span unless it is empty, overlaps a listed span partially (sharing neither its start
    // nor its end) or duplicates one (same id, start and length). Nested spans are accepted.
    bool AddIfFree(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag);

    // Replaces the contents by the triples of a caller array over a text of textLength bytes,
    // clamping each range into the text; a null array (or a count below 1) gives an empty list.
    void FromCallerArray(const short* array, std::uint32_t textLength);
    // As FromCallerArray over the source array, each span taking as reference the identifier of the
    // triple with the same index in the target array; empty when either array is null.
    void FromCallerArrays(const short* source, const short* target, std::uint32_t textLength);
    // n spans, all with id and reference -1.
    void ResetToNone(std::size_t n);
    // For every span a[i], the first b[j] with the same start and length (and id, when matchIds)
    // receives out[j] = c[i]'s id, start and length (zeros when c has no span i); out has the size of
    // b and unmatched spans keep id -1.
    static void MapRanges(const PhraseSpanList& a, const PhraseSpanList& b, const PhraseSpanList& c,
                          PhraseSpanList& out, bool matchIds);
    // Writes at most n spans as caller triples {id, start, start + length - 1}; a span with id -1
    // is written as {0, 0, 0xFFFF}; word 0 receives the number written. Nothing for a null array.
    void CopyOut(short* array, std::size_t n) const;

    // Start and length of span i; 0 when there is no span i.
    std::uint32_t GetStart(std::size_t i) const;
    std::uint32_t GetLength(std::size_t i) const;
    // Whether span i exists and holds position.
    bool Contains(std::size_t i, std::uint32_t position) const;
};
