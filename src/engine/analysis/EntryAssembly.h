#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <string>

struct BData;
struct PhraseNode;

// The head entry of a phrase node: the node's entry chain from several dictionaries merged into one
// entry whose patterns keep their dictionary order and origin, with missing semantic categories
// filled in, every pattern made usable for generation and the translations prepared.

// Builds the merged head entry of node for phrase and makes it the head entry of phrase's embedded
// node; node's chain is only read. A node without entry gives an entry with one empty pattern of
// origin kind 6 (a guessed word).
void BuildNodeEntry(PhraseNode& phrase, const BData& node);

// Readies an entry's translations for a Chinese character form (0 simplified, 101 and 103
// traditional): each translation normalised, then the translations written for the form first.
void PrepareEntryTranslations(JDEntry& entry, int form);
// Prepositions moved behind the verb, phrasal verbs split at "__", "的" marks, the character form.
void NormalizeTranslation(const JDEntry& entry, JDTrans& trans, const JDPattern& pattern, std::int32_t classCode,
                          int form);
// The translations whose form field equals form move to the front (form 0: nothing changes).
void ReorderTranslationsByForm(JDPattern& pattern, int form);
// The patterns restricted to come last (DOWN) move behind all others, keeping both groups' order.
void MoveDownPatternsLast(JDEntry& entry);
// Attributive marks of an adjective phrase's word, or the number and article fields its slot gives.
void MarkAdjectiveWords(const PhraseNode& phrase, JDPattern& pattern, JDTrans& trans);
// Each item of node with an entry chain gets one merged entry in phrase's embedded node.
void MergeNodeItemEntries(PhraseNode& phrase, const BData& node);
// Spells out the vague numbers of an English word ("?" for an open digit): a range "?-?" becomes
// "... to ...", a "?" that starts no number "several". Plain Japanese-to-English mode only, and only
// for a phrase whose embedded node is a number the morphology built.
void NumberRangeWords(JDEWord& word, const PhraseNode& phrase);
