#pragma once

#include "dict/EWordFormDict.h"

#include <string>
#include <vector>

// English inflection by table. The word-form dictionary gives a word an article mark and four rule
// indices r0-r3 (EWordFormDict::Forms: {article, r0, r1, r2, r3}); the indices point into the rule
// sets below, so the sets, their order and their sizes are part of that dictionary's format.
// Verbs: r0 past, r1 past participle, r2 third person singular, r3 -ing form; nouns: r0 plural;
// adjectives and adverbs: r0 comparative, r1 superlative; pronouns: four case forms.

enum InflectionRuleSet : int {
    kRuleSetPast = 0,
    kRuleSetParticiple = 1,
    kRuleSetIng = 2,
    kRuleSetComparative = 3,
    kRuleSetSuperlative = 4,
    kRuleSetThird = 5,
    kRuleSetPronoun = 6,
    kRuleSetPlural = 7,
};

// Form kinds of a verb.
enum FormKind : int {
    kFormBase = 0,
    kFormPresent = 1,
    kFormPast = 2,
    kFormParticiple = 3,
    kFormIng = 4,
    kFormUnchanged = 9,
};

// Word classes of the English output tree that the forms depend on.
enum FormClass : int {
    kClassN = 65,
    kClassI = 67,
    kClassAUX = 70,
    kClassV = 71,
    kClassBE = 72,
    kClassDO = 73,
    kClassHAVE = 74,
    kClassA = 75,
    kClassD = 76,
    kClassDEF = 81,
    kClassINDEF = 82,
    kClassQN = 90,
    kClassQI = 91,
};

// Number of rules of a set; 0 for a set outside 0-7.
int RuleSetSize(int set);
// Applies rule index of set to word: strip bytes off the end, then append the suffix (a suffix
// beginning with "$" first doubles the last byte left). True with the form in form; false with form
// = word when the word is empty, the set or index is unknown, the strip is longer than the word or
// a doubling suffix meets an empty stem (no rule answers an empty word).
bool ApplyRule(const std::string& word, int set, int index, std::string& form);

// The form of "be" for a form kind, number and person ("be" when no row matches).
std::string BeForm(int formKind, int number, int person);

// The verb form: form kind 9 or a number above 2 keep the word; person 3 with number 0 counts as
// singular; "be" follows its own table; with a record the rule of the verb form table applies
// (form kind 0 and present tense other than third singular keep the word). False without a record
// (the word is kept) and when a rule did not apply.
bool Conjugate(const std::string& word, const EWordFormDict::Forms* record, int formKind, int number, int person,
               std::string& form);
// Number 2: the plural by r0; any other number keeps the word. False without a record.
bool PluralOf(const std::string& word, const EWordFormDict::Forms* record, int number, std::string& form);
// The case form of a pronoun: 130 by r0, 131 by r1, 132 and 138 by r2, 133 by r3; other codes keep
// the word.
bool PronounForm(const std::string& word, const EWordFormDict::Forms* record, int caseCode, std::string& form);
// Degree 1 the comparative by r0, 2 the superlative by r1; others keep the word.
bool DegreeForm(const std::string& word, const EWordFormDict::Forms* record, int degree, std::string& form);
// A verb of several words ("lose consciousness", "give up", "be late") inflects its first word when
// that word is "be" or a verb dictionary knows, and keeps the rest: "lost consciousness", "gives
// up". False with form = word when the word has no second word or its first word is no known verb;
// the caller then inflects the whole word ("suddenly appear" finds its verb at the end).
bool ConjugateHeadVerb(EWordFormDict* dictionary, const std::string& word, int formKind, int number, int person,
                       std::string& form);
// A verb known to dictionary becomes its form of formKind (a verb of several words by its first
// word, as ConjugateHeadVerb); other words and classes stay.
void ConjugateInPlace(EWordFormDict* dictionary, std::string& word, int wordClass, int formKind);

// Every form of word in its class, in a fixed order and number per class (nouns 2, pronouns 5,
// verbs 5, "be" 8, adjectives and adverbs 3, others 1; articles "a", "an", "the"); padded puts one
// blank before and after each. 0 when dictionary or word is null.
int BuildFormList(EWordFormDict* dictionary, int wordClass, const char* word, bool padded,
                  std::vector<std::string>& forms);

// The forms of word for a part-of-speech letter ("A"/"D" adjective, "V" verb, else noun), each
// NUL-terminated, then one more NUL, written into buffer of size bytes; size then holds the bytes
// of the forms copied with their terminators. Copying stops at the first form that does not fit;
// nothing is written past the capacity. Answers the number of forms built, or -1001 for a null
// part of speech.
int GetConjugationList(EWordFormDict* dictionary, const char* partOfSpeech, const char* word, int& size,
                       char* buffer);
