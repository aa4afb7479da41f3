#pragma once

#include "analysis/BData.h"
#include "analysis/FeatureSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JEKakari;
struct PhraseNode;

// Building the phrase nodes of one chart position: one phrase per position, one alternative node
// per acceptable reading, and a chain of continuation nodes where the head word carries particles or
// auxiliaries that English treats as a phrase of their own (noun + copula, causatives, kara and
// tame ni clauses before a modal, nominalisers, quotes, conjecture + wa).

// What the phrase passes know of the spans around a position.
struct PositionSpan {
    std::int32_t kind = 0;        // the span kind, 0 without span
    std::int32_t reference = -1;  // the span reference, -1 without span
    std::size_t hint = 0;         // the current entry of the analysis hint table
    FeatureSet setA;              // the span number of the innermost open span
    std::vector<std::int32_t>* stack = nullptr;  // the open span numbers, bottom first
    std::int32_t number = -1;     // the span number
    FeatureSet setB;              // the numbers of all open spans
    std::int32_t end = 0;         // where the span ends, 0 without span
};

// Builds the phrases of position (its alternatives through nextAlternative); answers the last node
// built, the one later positions depend on. The pool limits throw JEException -4000.
PhraseNode* BuildPositionPhrases(JEKakari& analyzer, BData& position, PositionSpan& span);
// Whether the hint table from entry hint on accepts node (true when the hint is for another position).
bool AcceptedByHint(const BData& node, std::size_t hint);
// Whether a word-joining dot between dot's neighbours joins katakana words (or single Latin letters)
// on both sides; false without a previous node. text is the sentence.
bool JoinsKatakana(const BData& dot, const BData* previous, const std::string& text);
// Stores set as node's set B and, when it holds separator numbers (above the pass base), the
// highest one's scope: the first word becomes analyzer id * 100 + d, the second the start of the
// separator recorded for d (0 when none).
void SetSpanScope(const JEKakari& analyzer, PhraseNode& node, const FeatureSet& set);
// Hands the quoted-clause end and the span end of first on to its continuation next.
void InheritSpan(const JEKakari& analyzer, PhraseNode& first, PhraseNode& next);
// Decides whether a bracket phrase node enters its phrase as an adverb.
void PrepareBracketPhrase(BData& node);
// Whether node is a bracket phrase node: a bracket pair whose content a child analyzer analysed.
inline bool IsBracketPhraseNode(const BData& node) { return node.subResult != nullptr; }
// A node whose first item joins it to what follows: the item's code has a bit of 0xF000 or its group
// is conjunctive (0x500), complement (0x600) or 0x700. False without items.
bool IsConnectiveNode(const BData& node);
// Extends node over the bracket phrase node that follows it, when that bracket stands for a word of
// node's own, as the reading in 東京（とうきょう）に: a noun without connective items that ends at its
// first item, or any other node when the bracket carries nothing or a single comma. Each reading of
// node keeps its old end as anchor and takes the bracket's end and items; the bracket loses its
// items and is not built as a phrase of its own. False (nothing changes) when previousAbsorbed, when
// no bracket phrase with real content follows, or when the conditions fail.
bool AbsorbBracketPhrase(BData& node, bool previousAbsorbed);
// Hangs a phrase standing for the absorbed bracket (its content tree kept) on the attached chain of
// every reading of the phrase last built: on the node of each reading's continuation chain that
// starts at or before the bracket. Nothing when last is null.
void CopyAttachedStructure(JEKakari& analyzer, const BData& bracket, std::int32_t last);

// The splits; each answers the node that later splits continue with (node itself when it does not split).
PhraseNode* SplitBeforeNounSuffix(JEKakari& analyzer, PhraseNode& node);
PhraseNode* SplitNounCopula(JEKakari& analyzer, PhraseNode& node, int form);
PhraseNode* SplitAuxiliary(JEKakari& analyzer, PhraseNode& node);
PhraseNode* SplitAtAuxiliary(JEKakari& analyzer, PhraseNode& node, std::uint32_t mode);
PhraseNode* SplitAtParticle(JEKakari& analyzer, PhraseNode& node, const BData* nextPosition);
PhraseNode* SplitConjecture(JEKakari& analyzer, PhraseNode& node);
PhraseNode* SplitAtIndex(JEKakari& analyzer, PhraseNode& node, std::size_t index, int form);
PhraseNode* SplitAtConjunctive(JEKakari& analyzer, PhraseNode& node, int form);
