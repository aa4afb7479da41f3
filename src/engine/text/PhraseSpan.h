#pragma once

#include <cstdint>
#include <vector>

// A range of a text with an identifier: the caller's phrase ranges, spans added by input escapes,
// and segment ranges carried from the source over to the result.
struct PhraseSpan {
    std::int32_t id = -1;         // -1 none
    std::int32_t reference = -1;  // identifier of the matching span of the other text; -1 none
    std::uint32_t start = 0;      // byte offset
    std::uint32_t length = 0;     // bytes
    std::uint8_t flag = 0;
};

// True when a orders before b: smaller start first, then the larger end, then the smaller id.
bool ComparePhraseSpan(const PhraseSpan& a, const PhraseSpan& b);

// The caller's span array is 16-bit words: a count, then {identifier, first, last inclusive}
// triples, read as signed values.
class PhraseSpanList {
public:
    void Init();
    void Free();
    void Sort();
    // Appends {id, -1, start, length, flag} and re-sorts.
    void Add(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag);
    // Adds the span unless it is empty, overlaps a span partially or repeats one exactly.
    bool AddIfFree(std::int32_t id, std::uint32_t start, std::uint32_t length, std::uint8_t flag);
    // Replaces the list by the triples of a caller array, clipped to a text of textLength bytes.
    void FromCallerArray(const std::int16_t* array, std::uint32_t textLength);
    // As FromCallerArray on source, each span referring to the identifier of the same triple of
    // target; empty when either array is null.
    void FromCallerArrays(const std::int16_t* source, const std::int16_t* target, std::uint32_t textLength);
    // n spans, all with id and reference -1.
    void ResetToNone(std::size_t n);
    // Gives every span of b matched by a span of a (same range, and same id with matchIds) the
    // range and id of the span of c with a's index; out has b's size.
    static void MapRanges(const PhraseSpanList& a, const PhraseSpanList& b, const PhraseSpanList& c,
                          PhraseSpanList& out, bool matchIds);
    // Writes at most n spans as caller triples and their number in word 0.
    void CopyOut(std::int16_t* array, std::size_t n) const;

    std::uint32_t GetStart(std::size_t i) const { return i < m_spans.size() ? m_spans[i].start : 0; }
    std::uint32_t GetLength(std::size_t i) const { return i < m_spans.size() ? m_spans[i].length : 0; }

    std::size_t Size() const { return m_spans.size(); }
    const PhraseSpan& operator[](std::size_t i) const { return m_spans[i]; }
    PhraseSpan& operator[](std::size_t i) { return m_spans[i]; }

private:
    std::vector<PhraseSpan> m_spans;
};
