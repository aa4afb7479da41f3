// The English word-form dictionary from WordNet-format excerpts: rule indices that spell each form.

#include "WordForms.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks both directions against each other: the rule found for a word and form must spell that
// same form again. This way the test does not depend on the rule numbers themselves.
TEST(WordForms, RulesSpellFormsAndAreFoundBack)
{
    struct Case {
        const char* word;
        int set;
        const char* form;
    };
    const Case cases[] = {{"go", kRulePast, "went"},        {"stop", kRulePast, "stopped"}, {"try", kRulePast, "tried"},
                          {"child", kRulePlural, "children"}, {"box", kRuleThird, "boxes"},  {"good", kRuleComparative, "better"},
                          {"die", kRuleIng, "dying"},        {"big", kRuleSuperlative, "biggest"}};
    for (const Case& c : cases) {
        const int rule = FindWordFormRule(c.word, c.form, c.set);
        // Only positive numbers are rules. 0 means the form equals the word and -1 that no rule
        // spells it, so either would make the call below meaningless.
        ASSERT_GT(rule, 0) << c.form;
        EXPECT_EQ(ApplyWordFormRule(c.word, c.set, rule), c.form);
    }
    EXPECT_EQ(FindWordFormRule("go", "go", kRulePast), 0);
    EXPECT_EQ(FindWordFormRule("be", "xyzzy", kRulePast), -1);
    EXPECT_EQ(ApplyWordFormRule("a", kRulePast, 90), "") << "a strip longer than the word";
    EXPECT_EQ(ApplyWordFormRule("go", 9, 1), "") << "no such set";
}

// Follows the whole path from list text through the two readers to BuildWordForms, then spells
// each stored rule index out again to compare words instead of numbers.
TEST(WordForms, ListsGiveRegularAndIrregularForms)
{
    // The indented first line stands for the licence text that opens WordNet's index files; the
    // reader must not take it for a word.
    std::istringstream verbIndex("  1 This software and database is being provided\nwalk v 3\ngo v 30\nrun v 41\nlook_up v 2\n");
    std::istringstream verbExc("went go\ngone go\nran run\nrunning run\n");
    // No noun index is given, so child and mouse can enter the result only through their
    // exceptions. The same holds for good, which the adjective index lacks.
    std::istringstream nounExc("children child\nmice mouse\ndice die\n");
    std::istringstream adjIndex("big a 1\nhappy a 2\nbeautiful a 3\n");
    std::istringstream adjExc("better good well\nbest good well\n");
    WordNetLists lists;
    lists.verbs = ReadWordNetIndex(verbIndex);
    EXPECT_EQ(lists.verbs, (std::vector<std::string>{"walk", "go", "run", "look_up"}));
    lists.verbExceptions = ReadWordNetExceptions(verbExc);
    lists.nounExceptions = ReadWordNetExceptions(nounExc);
    lists.adjectives = ReadWordNetIndex(adjIndex);
    lists.adjectiveExceptions = ReadWordNetExceptions(adjExc);
    // Each line names a form and then its bases: better and best with the bases good and well make
    // 2 x 2 = 4 pairs.
    EXPECT_EQ(lists.adjectiveExceptions.size(), 4u) << "one pair per base";
    LossReport report;
    const std::vector<EWordFormEntry> entries = BuildWordForms(lists, report);

    // The slot and the set must belong together, because a rule index has meaning only within its
    // set. Verbs keep past, participle, third person and -ing in slots 0 to 3, nouns the plural in
    // 0, adjectives comparative and superlative in 0 and 1.
    auto spelled = [&entries](const std::string& word, int wordClass, std::size_t slot, int set) {
        for (const EWordFormEntry& e : entries)
            if (e.word == word && e.wordClass == wordClass)
                return ApplyWordFormRule(word, set, e.forms[slot]);
        return std::string("<absent>");
    };
    constexpr int kVerb = EWordFormDict::kClassVerb;
    constexpr int kNoun = EWordFormDict::kClassNoun;
    constexpr int kAdjective = 75;
    EXPECT_EQ(spelled("walk", kVerb, 0, kRulePast), "walked");
    EXPECT_EQ(spelled("walk", kVerb, 2, kRuleThird), "walks");
    EXPECT_EQ(spelled("go", kVerb, 0, kRulePast), "went");
    EXPECT_EQ(spelled("go", kVerb, 1, kRuleParticiple), "gone");
    EXPECT_EQ(spelled("run", kVerb, 0, kRulePast), "ran");
    EXPECT_EQ(spelled("run", kVerb, 3, kRuleIng), "running");
    EXPECT_EQ(spelled("look_up", kVerb, 0, kRulePast), "<absent>") << "phrases are left to the look-up";
    EXPECT_EQ(spelled("child", kNoun, 0, kRulePlural), "children");
    EXPECT_EQ(spelled("mouse", kNoun, 0, kRulePlural), "mice");
    EXPECT_EQ(spelled("die", kNoun, 0, kRulePlural), "<absent>") << "no rule spells dice";
    EXPECT_EQ(report.Count("English form that no inflection rule spells, left regular"), 1);
    EXPECT_EQ(spelled("happy", kAdjective, 0, kRuleComparative), "happier");
    EXPECT_EQ(spelled("good", kAdjective, 1, kRuleSuperlative), "best");
    EXPECT_EQ(spelled("beautiful", kAdjective, 0, kRuleComparative), "<absent>") << "compares with more";
    // Entries must come out ordered by word and then by class; equal neighbours are allowed.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(std::make_pair(entries[i - 1].word, entries[i - 1].wordClass),
                  std::make_pair(entries[i].word, entries[i].wordClass));
}

}  // namespace
