#pragma once

#include <cstdint>
#include <string>

struct EnglishNode;
struct PhraseNode;

// Small operations on English output trees and analysed phrases that the generators share: builders
// of fixed-shape groups, walks that set a field over a group, tests of tree shapes, a sort order and
// two walks over the phrase tree. They hold no state. A null node or phrase is nothing to do (a
// test answers false, a builder still builds).

// Word insertion beside a word node n: a V (respectively A) word with text rendering item of phrase,
// put in front of n (when n has a previous sibling, the first-child sentinel included), after n in
// the Korean mode. Answers the new word (not linked when n has no neighbour to link it by).
EnglishNode* InsertVerbWordBefore(EnglishNode* n, const char* text, PhraseNode* phrase, int item);
EnglishNode* InsertAdjectiveWordBefore(EnglishNode* n, const char* text, PhraseNode* phrase, int item);

// Group builders; each answers the new node, which the caller links (InsertFixedWordAfter links it).
// A FIX word with text, linked right after node.
EnglishNode* InsertFixedWordAfter(EnglishNode* node, const char* text);
// SYMP holding one FIX word with text, rendering item of phrase.
EnglishNode* MakeSymbolGroup(const char* text, PhraseNode* phrase, int item);
// SYMP holding one COMMA word ","; with a phrase the comma renders its comma particle (3073).
EnglishNode* MakeCommaGroup(PhraseNode* phrase);
// DP holding one D word with text, rendering item of phrase.
EnglishNode* MakeAdverbGroup(const char* text, PhraseNode* phrase, int item);
// NULLP in the base form holding one empty FIX word in the base form.
EnglishNode* MakeEmptyNullGroup();

// Role codes of noun groups and words.
constexpr std::int32_t kRoleSubject = 0x81;
constexpr std::int32_t kRolePossessive = 0x82;
constexpr std::int32_t kRoleObject = 0x83;

// A SUBJP, NP, N or I node gets the subject role unless it is possessive; then each NP, N and I child
// the same, recursively.
void SetSubjectRole(EnglishNode* node);
// The same with the object role.
void SetObjectRole(EnglishNode* node);
// The node, or the only child of an NP, when it is a QN or QI word, gets the subject role.
void SetQuantityHeadSubjectRole(EnglishNode* node);
// V and BE words and VP groups take the base form, every real descendant likewise; with withTo a
// "to" goes before each such word.
void SetInfinitiveForm(EnglishNode* node, bool withTo);
// V and BE words (not their children) and VP groups take the past participle; other nodes pass it
// to their real children.
void SetPastParticipleForm(EnglishNode* node);
// An AP, AP_SIMPLE or DMP group and its A and DM children get the degree mark.
void SetAdjectiveDegree(EnglishNode* group, int mark);
// A DP group and its D children get the degree mark.
void SetAdverbDegree(EnglishNode* group, int mark);
// With a mark, the group's degrees are set (an adverb node's with 0x80 added); then node goes after
// the group's last child (append) or first.
void AttachToAdjectiveGroup(EnglishNode* node, EnglishNode* group, int mark, bool append);

// The node, or the only child of an NP, is a PN, I or DPN word.
bool IsPronounGroup(const EnglishNode* node);
// A CP with an NP child, or a PP whose first child after a leading P is an NP, where that NP ends in a
// CC or RC.
bool HasClauseEndedObject(const EnglishNode* node);
// text begins with who, whom, whose, what, where, when, which, why or how followed by a byte 0-32.
bool IsWhWord(const char* text);
// Whether a predicate closes with the question particle か of its own (削除しますか, ありますか): a
// question to the reader, also when the analysis found no question reading for it (a question word,
// a verb that asks of the speaker). か after a noun (ファイルかフォルダー) joins nouns and asks nothing.
bool ClosesWithKa(const PhraseNode* phrase);
// Among the phrase's children in order: a child, or a child of a child, of position word 0.
bool HasUnpositionedDescendant(const PhraseNode* phrase);

// 2 for a DM word, 1 for an attributive A word of the phrase's selected translation, else 0.
int GetWordDegreeClass(const PhraseNode* phrase);
// 0, 1 or 2: the class of a finite predicate phrase from its flags, category and candidate kind.
int GetFiniteVerbClass(const PhraseNode* phrase);
// The item code a word records: the code itself outside the Korean mode; in it, the code only when
// the phrase's item with that code covers a position (or is the question ending of feature 42).
std::int32_t FilterKoreanItemCode(const PhraseNode* phrase, std::int32_t code);
// Moves the noun-end adverb (a D word of origin 247, searched from the end of each NP) after target
// with a comma group before it and clears target; one found when target is already clear is
// deleted. True when one was found.
bool MoveNounEndAdverb(EnglishNode* node, EnglishNode*& target);
// The last word of the subtree (the node itself when it is a word); null when none.
EnglishNode* FindLastWordNode(EnglishNode* node);
// Brackets generated in this run (kind -5) become kind -2 again, along the phrase, its next
// siblings, their bracket contents and their children; a sentinel other than -2 ends a walk.
void ResetInsertedPhraseKinds(PhraseNode* phrase);
// The same for the brackets of one phrase and of the phrases under it, not its siblings: a clause
// made again after a first try was dropped says its brackets once more.
void ResetInsertedKindsUnder(PhraseNode& phrase);

// The symbol kind of a symbol phrase: its analysis node's, else the punctuation code of its first
// character (1 "。" ... 9 "」"; the code table of PunctCode); 0 for none.
int PhraseSymbolKind(const PhraseNode& phrase);

// The symbol kind (1 to 6) of a phrase that closes a sentence with its mark alone, 0 when it does
// not: a symbol phrase, or the bare mark the passes made a noun phrase of (the assumed copula hangs
// on it), full-width or the half-width "?" and "!" of text typed in ASCII.
int SentenceEndKind(const PhraseNode& phrase);

// Whether a phrase is the sentence's closing mark: a mark of SentenceEndKind with no phrase after it.
// It stands beside the sentence's last phrase, which it leaves the last one all the same.
bool IsClosingMark(const PhraseNode* phrase);

// A word and its sort key, for the source order of the Korean output.
struct KeyedNode {
    std::uint32_t key = 0;
    EnglishNode* node = nullptr;
};
// Strict order: the smaller key first; on equal keys an A word before a DSM word.
bool CompareKeyedNodes(const KeyedNode& a, const KeyedNode& b);
