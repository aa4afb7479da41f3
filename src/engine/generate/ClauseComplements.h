#pragma once

class JDEWord;
class JDTransElem;
struct EnglishNode;
struct PhraseCandidate;
struct PhraseMember;
struct PhraseNode;

// What the complement builder reports besides the last node it placed.
struct ComplementResults {
    EnglishNode* adjectivePhrase = nullptr;  // the first adjective phrase
    EnglishNode* object = nullptr;           // the object (case 0x102, else the first other)
    EnglishNode* absentObject = nullptr;     // the filler made for an absent object-case argument
    EnglishNode* passiveCandidate = nullptr; // the argument a passive promotes
    EnglishNode* agentPronoun = nullptr;     // the pronoun made for a passive's absent agent
    bool objectIsClause = false;
};

// The better of the current passive candidate and a new argument node (see the rules in the source).
EnglishNode* ChoosePassiveCandidate(EnglishNode* node, const PhraseMember* member, const PhraseNode* memberPhrase,
                                    EnglishNode* current);
// A NULLP holding an empty FIX word in the base form, both of gap origin.
EnglishNode* MakeGapPhrase();
// A noun phrase of a special case that the dependent placing handles later: marks it and answers
// true.
bool DeferSpecialCaseAdjunct(PhraseNode* phrase);
// Adds "'s" or "of" to a possessor; true when it then stands after the noun it modifies.
bool AttachPossessive(EnglishNode* possessor);

// The English word of a translation element; null for a case element, which a stored entry may give
// an empty word without a class.
const JDEWord* ElementWord(const JDTransElem& element);
// A noun group of one personal pronoun takes that pronoun's person and number ("I" is the first
// person, "we" the first plural); "these" or "those" alone is plural.
void TakePronounPerson(EnglishNode* group);
// Whether a predicate's selected translation is the verb "be" with nothing but its cases (ある, いる,
// the copula), not a predicate of its own that begins with "be" (利用可能 "be available"); false for
// a null phrase or one without a translation.
bool TranslatesAsBe(const PhraseNode* phrase);
// Whether a predicate's selected translation starts with "be" or "become" (使える "be usable", 必要に
// なる "become necessary"): it says what its subject is or comes to be, not what someone does.
bool TranslatesAsBeState(const PhraseNode* phrase);
