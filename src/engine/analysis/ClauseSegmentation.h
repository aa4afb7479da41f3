#pragma once

#include "pipeline/PhraseSpan.h"

#include <cstddef>
#include <string>
#include <vector>

struct BData;

// The clause segment list of a sentence: spans of the source text that the phrase passes and the
// search must respect. Spans are only added with PhraseSpanList::AddIfFree (flag 1), so an added
// span never overlaps a listed one partially. Span kinds added here: 88 the boundary noun of a
// parallel structure, 2000 the stretch from after it to the end of the parallel noun; in patent
// mode 0 a chain of plain verbs up to its closing verb and 99 the chain's first node.

// Fills segments for the morph result nodes of text: when the caller gave no segments, the patent
// chains (patent mode only) and then the parallel structures; always the dependency database.
void SegmentSentence(const std::string& text, const BData* nodes, PhraseSpanList& segments);

// Chains of plain verbs closed by a finite verb.
void MarkPatentClauses(const BData* nodes, PhraseSpanList& segments);
// Nouns that repeat an earlier boundary noun with the same stem and a matching context.
void BuildParallelSegments(PhraseSpanList& segments, const BData* nodes, const std::string& text);

// The kind of clause boundary (1 to 7) at position i, 0 for none; boundary receives the noun.
int ClassifyClauseBoundary(const std::vector<const BData*>& positions, std::size_t i, const BData*& boundary);
// The text before node back to the last word that closes a phrase (preceding) and node's stem.
void ClauseContext(const std::vector<const BData*>& positions, const std::string& text, std::size_t i,
                   const BData& node, std::string& preceding, std::string& stem);
// An adverb whose entries have a pattern of a connective code.
bool IsConnectiveAdverbAt(const BData& node);
// Whether node's stem is 各, この, その, 該 or 前記.
bool IsDeterminerWord(const BData& node, const std::string& text);
