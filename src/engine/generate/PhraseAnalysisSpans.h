#pragma once

#include <cstdint>
#include <vector>

class PhraseSpanList;
struct SourceWord;

// One record of the flattened phrase tree of a sentence: a phrase, or an item attached to it.
struct PhraseRecord {
    std::int16_t wordRef = -1;       // index into the word span table; negative: none
    std::int16_t firstChild = 0;     // below 1: no children
    std::int16_t childRecords = 0;   // records covered by the children
    std::uint16_t phraseClass = 0;   // category code; 4094 takes the class of the children
    std::int32_t recordCount = 1;    // this record and its item records after it
    SourceWord* sourceWord = nullptr;
};

// A packed byte span {start, length} of the source.
struct WordSpan {
    std::int16_t start = 0;
    std::int16_t length = 0;
};

// Adds the typed spans of record i and everything under it to spans (noun phrases 2000 or 2001,
// adjectives 3000, adverbs 4000, verbs 5000, predicates with their function words 7000, attached
// items 12000-12007 and 13000, symbols 22000), each only when it nests with the spans present.
// outSpan receives the record's whole span (length 0 when it has none). Answers the record's
// recordCount (at least 1), so that a caller can step to the next sibling.
int BuildPhraseSpans(int i, WordSpan& outSpan, const std::vector<PhraseRecord>& records,
                     const std::vector<WordSpan>& wordSpans, PhraseSpanList& spans);

// Whether an English verb of the source word has a subject of its own outside a relative clause.
bool VerbHasOwnSubject(const SourceWord* word);
