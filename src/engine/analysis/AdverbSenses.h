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

// The sense of a noun that a whole named before it with の decides: 一部の before a noun counts it
// (一部のパッケージ "some packages"), while after a noun it is a part of that noun (システムの一部
// "part of the system"). The rows come from the table "NounSenseAfterWhole": the noun's headword and
// the number of the translation it takes after such a whole.
// Moves node's head position between its first translation and the row's as node has a noun with
// の among its dependents or not; a translation a reader chose stays.
void ChooseWholeSense(PhraseNode& node);
