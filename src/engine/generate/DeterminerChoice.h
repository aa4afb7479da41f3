#pragma once

#include <string>

struct EnglishNode;
struct PhraseNode;

// The determiner of an English noun group, from the noun's Japanese context: its category, number
// and particles, the words around it, and fixed Japanese word sets (habitual adverbs, possessed
// nouns, verbs of owning, liking, extermination, invention, love and hate, destination endings).
// The word sets and the decision rows are built once, on first use, and only read after that.

// The word set kind of a Shift-JIS word: 1 to 8, 0 for a word in no set.
int WordSetKind(const std::string& word);

// The determiner code for noun, the noun word of the noun group nounPhrase: 0 no decision; 3 a bare
// noun standing alone, or a possessive pronoun was inserted into nounPhrase (allowPossessive set
// and the noun names a possession); else the code of the first decision row whose conditions all
// hold (1, 2, 5 or 6; 0 for the last row). A row that carries a number gives it to the noun and
// the group unless the group is plural. mode is the generator's bit set (bit value 4: no bare-noun
// answer; 3: no possessive).
int ChooseDeterminer(EnglishNode* nounPhrase, EnglishNode* noun, int mode, bool allowPossessive);

// Whether the noun phrase's particle says where a thing goes or comes from (に, へ, から, まで): a
// place the clause sends to or brings from. A time with に or まで ("at noon", "until Monday") is none.
bool IsGoalOrSourceParticle(const PhraseNode& phrase);

// Whether phrase is a bare noun standing alone: a noun without particles that is the whole
// sentence (a heading), or the bare noun of such a noun.
bool IsBareNounStandingAlone(const PhraseNode* phrase);

// A new determiner group (kind DMP) holding one pronoun word in the possessive case: "I" for
// person 1, "you" for 2, "he" for 3 (the word list writes "my", "your", "his"). The caller owns it.
EnglishNode* MakePossessiveNode(int person);
