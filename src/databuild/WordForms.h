#pragma once

// The English word-form dictionary from WordNet's word lists: irregular forms from its exception
// lists (verb.exc, noun.exc, adj.exc, adv.exc) and regular forms by spelling over its index lists,
// each form stored as the index of the inflection rule that spells it; then the hand-written records
// (pronouns, article exceptions). The rules are the engine's own (generate/InflectionRules.h).

#include "LexiconText.h"

#include "dict/EWordFormDict.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

// Rule set numbers of the inflection rules.
enum WordFormRuleSet { kRulePast = 0, kRuleParticiple = 1, kRuleIng = 2, kRuleComparative = 3, kRuleSuperlative = 4,
                       kRuleThird = 5, kRulePronoun = 6, kRulePlural = 7 };

// The word a rule of a set makes of word; empty when the rule does not apply.
std::string ApplyWordFormRule(const std::string& word, int set, int index);
// The first rule of the set (from 1) that spells form from word; -1 when none does.
int FindWordFormRule(const std::string& word, const std::string& form, int set);

struct WordNetLists {
    std::vector<std::string> verbs;       // index.verb lemmas
    std::vector<std::string> adjectives;  // index.adj lemmas
    std::vector<std::pair<std::string, std::string>> verbExceptions;  // (form, base)
    std::vector<std::pair<std::string, std::string>> nounExceptions;
    std::vector<std::pair<std::string, std::string>> adjectiveExceptions;
};

// Lemmas of a WordNet index file (license lines, which start with blanks, skipped).
std::vector<std::string> ReadWordNetIndex(std::istream& in);
// For each one-word noun of WordNet's noun data that a derivation link ties to a one-word verb of
// its verb data, that verb: the one that shares the longest beginning with the noun, at least three
// letters ("marriage" marry, "apology" apologize), so that a link of sense alone gives nothing.
std::map<std::string, std::string> ReadWordNetNounVerbs(std::istream& nounData, std::istream& verbData);
// The same for adjectives ("safety" safe, "convenience" convenient), from the adjective data, whose
// satellite synsets count too.
std::map<std::string, std::string> ReadWordNetNounAdjectives(std::istream& nounData, std::istream& adjectiveData);
// (form, base) pairs of a WordNet exception file, one pair per base named on a line.
std::vector<std::pair<std::string, std::string>> ReadWordNetExceptions(std::istream& in);

// The entries of the word-form dictionary, sorted by word and class.
std::vector<EWordFormEntry> BuildWordForms(const WordNetLists& lists, LossReport& report);

// Merges the hand-written records of in into entries (a record replaces the entry of its word and
// class), keeping them sorted: lines "word class article form..." separated by tabs, "#" lines and
// empty lines skipped. False with error naming the line when a line is malformed or a form is one
// no rule spells.
bool AddHandWordForms(std::istream& in, std::vector<EWordFormEntry>& entries, std::string& error);
