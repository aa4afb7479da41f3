#pragma once

#include <string>
#include <vector>

class EnglishGenerator;
class JDTransElem;
struct EnglishNode;
struct PhraseNode;

// The English of Japanese noun modifiers while the generator builds a noun group: a dependent noun
// as a determiner group ("of the book"), and an adjective phrase from the selected dictionary
// translation of a modifying phrase. Both answer new nodes the caller owns, and add to codes the
// codes the caller reads (24 singular, 25 plural, 28 a possessive relation, and the head element's
// codes 24, 25 and 87).

// A DMP node holding the noun group of the dependent noun phrase (or, for a phrase with feature
// 22, the groups of its dependents in reverse order); null for a null phrase. articleRequest is the
// dependent group's, as NounGroupRequest takes it (0: as the group has it).
EnglishNode* BuildNounModifier(EnglishGenerator& generator, PhraseNode* phrase, std::vector<int>& codes,
                               std::int32_t articleRequest = 0);

// An adjective in its adverbial form that modifies its head (強く奨励する, 迅速に修正する, フリーには):
// no dependents, no conjunctive particle, no auxiliary. It has neither a subject nor a clause of its
// own, and its "1 be strong" frame would say "it is strong" where English wants the adjective alone
// (BuildAdjectivePhrase).
bool IsAdverbialAdjective(const PhraseNode& phrase);

// The adverb English makes of a one-word adjective: "quick" "quickly", "easy" "easily", "simple"
// "simply", "automatic" "automatically", "good" "well"; an adjective that is its own adverb ("fast")
// or already ends in "ly", a word of fewer than four letters and a text of more than one word are
// given back as they are.
std::string AdverbOfAdjective(const std::string& adjective);

// Says the adjective phrase that BuildAdjectivePhrase made of phrase as an adverb when phrase is in
// its adverbial form (迅速に "quickly", 強く "strongly"): its one-word head adjective becomes a D word.
void SayAdjectiveAsAdverb(const PhraseNode& phrase, EnglishNode& adjectivePhrase);

// An AP_SIMPLE node (a DMP node for a determiner word, a NULLP node without elements) built from
// the selected translation of phrase: its head word, its other words in element order and its case
// slots filled from the dependents of the current candidate as object noun groups. extra receives
// a split-off AP node when the translation marks one (code 70), else null. Null for a null phrase.
EnglishNode* BuildAdjectivePhrase(EnglishGenerator& generator, PhraseNode* phrase, EnglishNode** extra,
                                  std::vector<int>& codes);

// An adjective phrase said of a noun with the adverb "more" before it (より大きいファイル, より厳格な
// 規則) becomes its comparative, "more" written only where the adjective has no form of its own: "a
// bigger file", "a stricter rule", not "a more big file".
void MoreMakesComparative(EnglishNode* adjective);

// The preposition a noun of place or purpose is said as before the one noun it is said of
// (システム上の "on the system", ディレクトリ中に "in the directory", ユーザ用の "for the user"), from
// elem, the word element of member; a noun whose word is a preposition of its own (以外 "other
// than") gives that word. Null for any other phrase and outside the plain
// Japanese-to-English mode.
const char* RelationPreposition(const PhraseNode& member, const JDTransElem* elem);

// The count of a count of people (10人 "ten people", 二人 "two persons", 数人 "several people"): a
// numeral with the counter 人 or 名, whose English is the count and the word for people. Empty for
// any other noun (老人 "old person" is no count). Said of a noun it counts, the count goes alone
// (10人のユーザ "ten users").
std::string CountOfPeople(const PhraseNode& member, const JDTransElem* elem);
