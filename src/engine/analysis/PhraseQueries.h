#pragma once

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "entry/JDStrList.h"

#include <cstdint>
#include <string>

// Small questions and operations on phrase nodes that the phrase passes, the finishing passes and
// English generation share.

// Two-item phrases: a root-kind phrase whose embedded node has exactly two items and whose
// translation-position list (extraPositions) holds exactly two positions.
bool IsTwoItemSpecial(const PhraseNode& node);
// Code of item 1 or 2 of the embedded node; 0 when the node has fewer items.
std::int32_t GetFirstItemCode(const PhraseNode& node);
std::int32_t GetSecondItemCode(const PhraseNode& node);
// Entry chain of item 1 or 2; null when absent.
const JDEntry* GetFirstItemEntry(const PhraseNode& node);
const JDEntry* GetSecondItemEntry(const PhraseNode& node);
// Translation position 1 or 2 when the list holds exactly two; an empty position otherwise.
JDTransPos GetFirstTransPos(const PhraseNode& node);
JDTransPos GetSecondTransPos(const PhraseNode& node);
// Sets position 1 or 2 when the list holds exactly two; otherwise nothing changes.
void SetFirstTransPos(PhraseNode& node, const JDTransPos& pos);
void SetSecondTransPos(PhraseNode& node, const JDTransPos& pos);

// Where a phrase and its first two items lie in the analysed text.
struct PhraseItemSpans {
    std::uint32_t start = 0;  // the phrase's first position
    std::int32_t mid1 = 0;    // offset of item 1, 0 without items
    std::int32_t mid2 = 0;    // offset of item 2, 0 with fewer than two
    std::uint32_t end = 0;    // the phrase's last position
};
PhraseItemSpans GetItemSpans(const PhraseNode& node);

// For a real node with a head entry: whether the translation at the node's head position carries
// code among its translation codes. False for anything else.
bool HasTransFeature(const PhraseNode* node, std::int32_t code);

// Semantic categories a word's entry carries for what the word is: what is said (LIN: ということ),
// a verb of existence (EXI: ある), a means (MET: 方法, 手段) and a count of no finer kind of quantity
// (XQUA: 数).
constexpr int kSayingCategory = 53;
constexpr int kExistenceCategory = 68;
constexpr int kMeansCategory = 72;
constexpr int kCountCategory = 100;

// Whether a category of features is category or lies under it.
bool HasCategory(const SemanticFeatureList& features, int category);

// Whether a pattern of the node's head entry has category (HasCategory): what the word is, whichever
// reading the analysis takes. False without a head entry.
bool HeadWordIs(const PhraseNode& node, int category);

// A word before a noun that does not inflect (この, その, 全ての, 大きな), said bare: no case particle
// and no particle after it.
bool IsUninflectedAdnominal(const PhraseNode& node);

// ない "there is no" (ファイルがない), the adjective whose subject is what is missing.
bool IsNai(const PhraseNode& node);

// Whether an English word of a noun is an adjective where the noun modifies another with の (専用
// "dedicated", 公式 "official", 類似 "similar"): the dictionary gives such a noun translation the
// attributive usage.
bool IsAttributiveNounElement(const JDTransElem* elem);

// Whether the phrase is the verb する itself (the light verb of アップグレードする), which the
// dictionary marks by its identification code.
bool IsLightVerbSuru(const PhraseNode& phrase);

// The aspect code (1 to 6, ING to NING) of the first child of a real node whose selected frame's
// pattern carries one among its restriction codes. The walk over the children in order stops with
// 0 at a child that is not real, has no selected frame or whose frame has no pattern.
std::int32_t FirstChildMemberCode(const PhraseNode* node);

// Voice-marked translations. When the translation's current element has an English word and the
// entry is of a voice class (0xE027, 0x1001, 0x1002, 0xE012, 0x5001, 0xE007), the word's text for
// that class (the passive text 0x1000 for 0x1001 and 0x1002; "*ACTIVE" stands for the empty text)
// names a translation of the pattern at pos: when one of the pattern's translations reads exactly
// that, pos moves to it and the answer is true. Otherwise pos stays and the answer is false.
bool SelectVoiceTranslation(const JDTrans& translation, const JDEntry& entry, JDTransPos& pos);

// The connective of the clause that stands before a noun of condition or time: 場合 "if"; とき, 時,
// 際, 時点 "when"; null for any other noun. The noun itself by its entry's headword, not a word that
// begins like one (時間 "time", 時期 "period"). The analysis costs such clauses and generation opens
// them with the word, so both read this one list.
const char* ConditionNounConnective(const PhraseNode& node);

// A nominaliser (こと, 事, or the の that heads a clause): the clause under it is what the phrase
// says, so the analysis keeps the clause's own dependents in it and generation makes the clause
// itself the noun group (読むことは楽しい "reading is enjoyable", not "the reading thing").
bool IsNominaliser(const PhraseNode& node);

// A noun that the plain copula だ closes (初心者だ before ということ): a clause of its own, "you are a
// novice", which a nominaliser after it names as it names a verb's clause.
bool IsCopulaClauseNoun(const PhraseNode& node);

// A verb that asks the reader to act: one that carries the request itself, or the て-form that
// ください takes.
bool IsRequestVerb(const PhraseNode& node);

// The number of a node: the first translation of its head entry whose current element carries the
// numeral code and whose English text holds a run of digits and commas; out receives that run
// without its commas. False (out untouched) when there is none.
bool ExtractNumber(const PhraseNode& node, std::string& out);
// Whether a's number lies below b's, true when either has none. Numbers of any length compare by
// value.
bool NumbersAscending(const PhraseNode& a, const PhraseNode& b);

// The needs mask a reading of node is held to. A noun or an adverb takes the low half from its
// nearest finite-predicate ancestor (keeping its own when it has none). A finite predicate that
// closes a clause plainly (needs bit 1 on a chart phrase, or needs bit 8) and carries no
// identification particle, or only a comma, answers for its grandparent when it hangs on a real
// phrase that has attachment bit 2 below a real one. Any other node answers its own mask.
std::uint32_t EffectiveNeedsMask(const PhraseNode& node);

// Makes node the pair of brackets opening ... closing: it spans from the opening's start to the
// closing's end and holds two items, the opening bracket (226) at the opening's end and the
// closing bracket (227) at the closing's start, with copies of their entries (or of the built-in
// bracket entries, when the brackets have none and those are installed), and a translation-position
// list of two empty positions. The node's former items go.
void BuildBracketPairNode(PhraseNode& node, const PhraseNode& opening, const PhraseNode& closing);

// Removes every item of the node, from the front, with its entry chain.
void RemoveAllItems(BData& node);
