#pragma once

#include <string>

struct EnglishNode;

// The English personal pronouns: person and number by text, the subject pronoun for a person,
// number and gender, the plural of a singular pronoun, and the tests for "not" and "to" among word
// nodes. Comparisons are whole-string and case-sensitive.

// Person 1: "we" for number 2, else "I"; person 2: "you"; otherwise "they" for number 2, "he" for
// gender 1, "she" for gender 2, else fallback (which may be null).
const char* PronounFor(int person, int number, int gender, const char* fallback);
// The person of a pronoun of the table; 3 for any other text.
int PronounPerson(const std::string& text);
// The number of a pronoun of the table; 0 for any other text.
int PronounNumber(const std::string& text);
// PronounNumber with 0 read as 1.
int PronounNumberOrSingular(const std::string& text);
// The reflexive of a pronoun of the table ("they" "themselves"); null for any other text.
const char* ReflexiveOf(const std::string& text);
// "I" becomes "we"; "it", "he" and "she" become "they"; true when the text changed.
bool PluralizePronoun(std::string& text);
// A node of kind D whose text is "not".
bool IsNotWord(const EnglishNode* node);
// A node of kind P whose text is "to".
bool IsToWord(const EnglishNode* node);
