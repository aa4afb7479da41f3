#pragma once

#include "generate/DependentPlacement.h"

class JDEntry;
class JDTransElem;
struct JDTransPos;
struct PhraseNode;

// English words a clause gets from neither its predicate's translation nor a dependent's own noun
// phrase: the degree word of an excessive predicate, the adverbs of the function words attached to
// the predicate and the words a dependent's particle gives the predicate (elements marked mod_pred).
// Also the dependent flags of a predicate read when its verb group is built.

// "too" (into the adjective phrase) or "too much" (after the VP) for an excessive predicate, then one
// adverb group per attached function word that has one, placed by the adverb's position code.
// anchors.front is the first child of the SC.
void AddExcessAndFunctionWordAdverbs(PhraseNode* predicate, const ClauseAnchors& anchors);

// For each noun or adverb dependent of predicate whose particle's translation has a mod_pred word,
// that word as an adverb group placed by its position code; at most one word per dependent.
// anchors.front is the last complement.
void AddPredicateModifyingWords(PhraseNode* predicate, const ClauseAnchors& anchors);

// The adverb element of an attached function word's translation: in the Chinese mode the first D or
// QD word, elsewhere (only for code 0xD001) the translation's current element; null when none.
const JDTransElem* FindFunctionWordAdverb(const JDEntry* entry, std::int32_t code, const JDTransPos& position);

// Ors into the predicate's flag word what its dependents ask of its verb group: 0x2, 0x40000, 0x80000.
void MarkDependentFlags(PhraseNode* predicate);

// X しか ... ない is "only X ...": a predicate with a dependent restricted by しか drops its first
// negation (marks the predicate's flag word 0x2), as the "only" the dependent gets says it.
void MarkOnlyRestriction(PhraseNode* predicate);
