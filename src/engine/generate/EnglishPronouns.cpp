/*
 * Answers questions about English pronouns from one small constant table, which the lookups by
 * text share through a linear search. The way back, from person, number and gender to a word, and
 * the change to the plural are plain branches that do not read the table, so a changed pronoun has
 * to be changed there as well. The two node tests at the end need both the kind and the text to
 * fit.
 */
#include "generate/EnglishPronouns.h"

#include "generate/EnglishNode.h"

namespace {

struct PronounRow {
    const char* text;
    short person;
    short number;
    const char* reflexive;
};

constexpr PronounRow kPronouns[] = {{"I", 1, 1, "myself"},  {"we", 1, 2, "ourselves"}, {"you", 2, 1, "yourself"},
                                    {"it", 3, 1, "itself"}, {"he", 3, 1, "himself"},   {"she", 3, 1, "herself"},
                                    {"they", 3, 2, "themselves"}};

const PronounRow* FindPronoun(const std::string& text)
{
    for (const PronounRow& row : kPronouns)
        if (text == row.text)
            return &row;
    return nullptr;
}

}  // namespace

// Number outranks gender in the third person: (3, 2, 1) gives "they", not "he". A person other
// than 1 or 2 is treated as the third.
const char* PronounFor(int person, int number, int gender, const char* fallback)
{
    if (person == 1)
        return number == 2 ? "we" : "I";
    if (person == 2)
        return "you";
    if (number == 2)
        return "they";
    if (gender == 1)
        return "he";
    if (gender == 2)
        return "she";
    return fallback;
}

int PronounPerson(const std::string& text)
{
    const PronounRow* row = FindPronoun(text);
    return row != nullptr ? row->person : 3;
}

int PronounNumber(const std::string& text)
{
    const PronounRow* row = FindPronoun(text);
    return row != nullptr ? row->number : 0;
}

int PronounNumberOrSingular(const std::string& text)
{
    const int number = PronounNumber(text);
    return number == 0 ? 1 : number;
}

const char* ReflexiveOf(const std::string& text)
{
    const PronounRow* row = FindPronoun(text);
    return row != nullptr ? row->reflexive : nullptr;
}

bool PluralizePronoun(std::string& text)
{
    if (text == "I") {
        text = "we";
        return true;
    }
    // "you", "we" and "they" match neither test, so they stay as they are and the answer is false.
    if (text == "it" || text == "he" || text == "she") {
        text = "they";
        return true;
    }
    return false;
}

bool IsNotWord(const EnglishNode* node)
{
    return node != nullptr && node->kind == EnglishNode::kD && node->text == "not";
}

bool IsToWord(const EnglishNode* node)
{
    return node != nullptr && node->kind == EnglishNode::kP && node->text == "to";
}
