#pragma once

class MtbFile;
struct PhraseNode;

// The sense of an adverb that the verb it modifies decides: よく is "frequently" with a verb of
// habit (よく使うコマンド, よく聞かれる質問) and "well" with the rest (よくわかる, よく書かれた). The rows
// come from the table "AdverbSenseByPredicate" of the system table file: the adverb's headword, the
// number of its translation (1 the first), the headword of the verb as the dictionary holds it (the
// stem of a verb that conjugates: 使 for 使う) and, optionally, 受身 when the verb must be passive.

// Reads the table; a missing table leaves no rows. Process-wide; not thread-safe.
void LoadAdverbSenses(const MtbFile& tables);
void FreeAdverbSenses();
// Moves node's head position to the translation the first row that fits gives it, when node is an
// adverb on its pattern's first translation (no reader chose another) under a verb a row names.
void ChooseAdverbSense(PhraseNode& node);
