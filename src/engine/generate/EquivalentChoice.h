#pragma once

#include <string>
#include <vector>

class EWordFormDict;
class GenerationStage;
class JDDictSet;
class JLDFile;
struct JDOrigin;
struct SentenceWordList;
struct TargetWord;

// A caller's choice among the lists of WordEquivalents.h, acting on the context the last list left:
// a word's text, a supplied subject or object, an article, an item's or a phrase's translation. A
// choice of translation regenerates the English and the word list.

// Chooses entry index of the last list for the sentence whose word list is in slot. A fixed or
// relative-word list changes its word's text in place. A subject or object choice changes the
// pronoun in the English tree, which is kept; an article, item or phrase choice is recorded in the
// phrase, and stage makes the English and the word list anew (the list in slot is replaced). With
// learn, a phrase's choice from its own entry is written to the learning store (when open and
// writable) and read back from it. The caller builds the result text again. 0; -1001 for an index
// outside the list (nothing changes) or no list in slot; -1000 when regeneration fails (slot is
// then null).
int SelectEquivalent(GenerationStage& stage, SentenceWordList*& slot, int index, bool learn, JLDFile* store,
                     const JDDictSet* set, const JDOrigin& origin);

// The last list came from a phrase's own entry and the learning store may be written.
bool CanLearnEquivalent(const JLDFile* store);
// Deletes the learned translation of the last list's phrase; true when it was deleted.
bool ForgetLearnedEquivalent(JLDFile* store);

// The forms of the word's English text in its node's word class (padded with one blank each side),
// spelt by forms (the word-form dictionary), kept for SetInflection: their number; -1001 for a null
// word or a word without node.
int GetInflectionList(EWordFormDict* forms, const TargetWord* tw, std::vector<std::string>& out);
// Form j of the last inflection list, without its blanks, becomes the word's text: 0; -1001 when j
// lies outside that list or tw is null.
int SetInflection(TargetWord* tw, int j);
