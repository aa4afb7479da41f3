/*
 * Checks the passes that thin out competing readings at each position of a sequence. The first
 * tests use a scripted pass to pin down the order in which pairs are judged and how links are
 * repaired after a deletion. A table then runs each real rule on small sentences, and the last
 * tests cover the light verb code and the marking of determiner adjectives. Nodes are told apart
 * by labels, and since a pass may delete the head, the sequence returned by Apply replaces the old
 * one.
 */
#include "analysis/passes/DisAmbiguity.h"

#include "PassSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An elimination pass that records the pairs it judges and answers from a script keyed by labels.
class ScriptedPass : public DisAmbiguity {
public:
    // The label given to a node is kept in its cost, which is how pairs can be recorded and
    // compared as plain numbers.
    std::vector<std::pair<int, int>> judged;
    std::function<int(int, int)> verdict = [](int, int) { return kKeepBoth; };

    int Judge() override
    {
        judged.emplace_back(m_current->cost, m_alternative->cost);
        return verdict(m_current->cost, m_alternative->cost);
    }
};

// Frees whatever sequence head points to at the end of the scope. The result of Apply must be
// stored back here, because the old head may already have been deleted.
struct Sequence {
    BData* head;
    ~Sequence() { FreeNodeTree(head); }
};

// Each reading is compared with those after it. With 1|2|3 the pairs are (1,2), (1,3), (2,3), and
// a deletion removes the pairs that would have involved the deleted reading.
TEST(EliminationOrder, EveryPairIsJudgedOnceAndADeletedHeadHandsOnItsPosition)
{
    {
        Sequence s{MakeSequence({{{.label = 1}, {.label = 2}, {.label = 3}}, {{.label = 4}}})};
        ScriptedPass pass;
        s.head = pass.Apply(s.head);
        EXPECT_EQ(pass.judged, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
        EXPECT_EQ(Labels(s.head), "1|2|3 4") << "a position with a single node is never judged";
    }
    {
        Sequence s{MakeSequence({{{.label = 9}}, {{.label = 1}, {.label = 2}, {.label = 3}}, {{.label = 4}}})};
        ScriptedPass pass;
        pass.verdict = [](int current, int alternative) {
            return current == 1 && alternative == 2 ? DisAmbiguity::kDeleteCurrent : DisAmbiguity::kKeepBoth;
        };
        s.head = pass.Apply(s.head);
        // Reading 1 is gone after the first pair, so (1,3) is not judged and 2 becomes the current
        // reading. Position 9 must now link to 2, and 2 to the position of 4.
        EXPECT_EQ(pass.judged, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
        EXPECT_EQ(Labels(s.head), "9 2|3 4") << "B heads the position and carries its next link";
    }
    {
        Sequence s{MakeSequence({{{.label = 1}, {.label = 2}}, {{.label = 4}}})};
        ScriptedPass pass;
        // Even a verdict that always deletes leaves one reading, since a pair is needed for a
        // judgement.
        pass.verdict = [](int, int) { return DisAmbiguity::kDeleteCurrent; };
        s.head = pass.Apply(s.head);
        EXPECT_EQ(Labels(s.head), "2 4") << "the first position's head went: the sequence has a new head";
    }
    {
        Sequence s{MakeSequence({{{.label = 1}, {.label = 2}, {.label = 3}}})};
        ScriptedPass pass;
        pass.verdict = [](int, int alternative) { return alternative == 2 ? DisAmbiguity::kDeleteAlternative : 0; };
        s.head = pass.Apply(s.head);
        // Reading 2 goes as the alternative, so 1 stays current and meets 3, and (2,3) never comes
        // up.
        EXPECT_EQ(pass.judged, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
        EXPECT_EQ(Labels(s.head), "1|3");
    }
}

// The verdict asks for reading 1 to go in both of its pairs, but its entry has origin kind 2 and
// is kept. The pass goes on as if both had been kept, so all three pairs are judged.
TEST(EliminationOrder, AUserDictionaryReadingSurvivesAndThePairCountsAsUndecided)
{
    Sequence s{MakeSequence({{{.entry = MakeEntry(0x10, {{.originKind = 2}}), .label = 1}, {.label = 2}, {.label = 3}}})};
    ScriptedPass pass;
    pass.verdict = [](int current, int) { return current == 1 ? DisAmbiguity::kDeleteCurrent : 0; };
    s.head = pass.Apply(s.head);
    EXPECT_EQ(pass.judged, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Labels(s.head), "1|2|3");
}

enum class Rule { KeidoRenyoNI, Loct, Copula, SahenGokan, DetAdj, JyodoshiDE, NounSuffixJodoshi };

std::unique_ptr<DisAmbiguity> Make(Rule rule)
{
    switch (rule) {
    case Rule::KeidoRenyoNI: return std::make_unique<DeleteKeidoRenyoNI>();
    case Rule::Loct: return std::make_unique<DeleteLoct>();
    case Rule::Copula: return std::make_unique<DeleteCopula>();
    case Rule::SahenGokan: return std::make_unique<DeleteSahenGokan>();
    case Rule::DetAdj: return std::make_unique<DeleteDetAdj>();
    case Rule::JyodoshiDE: return std::make_unique<DeleteJyodoshiDE>();
    case Rule::NounSuffixJodoshi: return std::make_unique<DeleteNounSuffixJodoshi>();
    }
    return nullptr;
}

JDEntry* LightVerb(std::int32_t code)
{
    return MakeEntry(0x21, {{.jspec = code}});
}

// The conjugation type decides the determiner rule in the table: type 0 lets the adjective go,
// type 18 makes it stay.
JDEntry* Adjective(std::int32_t conjType)
{
    JDEntry* entry = MakeEntry(0x22, {{}});
    entry->conjType = conjType;
    return entry;
}

// Several rules come with a counter-case that differs in little more than the deciding field, for
// example item 0x7001 against 0x7002 for the copula. In the expected text a space separates
// positions, "|" separates alternatives, and the item codes follow the label after a colon in
// hexadecimal, so "9:201 1:104|2:7001" is one reading followed by two.
TEST(EliminationRules, EachRuleDropsTheReadingItRejectsAndKeepsTheOthers)
{
    struct Case {
        const char* name;
        Rule rule;
        // A function rather than a finished sequence, so that nodes are created when their case
        // runs and are owned by that case alone.
        std::function<BData*()> sentence;
        const char* expected;
    };
    const Case cases[] = {
        {"an adjective after an adverb goes", Rule::KeidoRenyoNI,
         [] { return MakeSequence({{{.category = 0x30, .label = 1}, {.category = 0x22, .flags = 0x10, .kind = 2, .label = 2}}}); },
         "1"},
        {"an adverb after an adjective stays", Rule::KeidoRenyoNI,
         [] { return MakeSequence({{{.category = 0x22, .flags = 0x10, .kind = 2, .label = 2}, {.category = 0x30, .label = 1}}}); },
         "2|1"},
        {"a built reading goes beside a NOLOCT entry", Rule::Loct,
         [] {
             return MakeSequence({{{.flags = 0x4, .label = 1}, {.entry = MakeEntry(0x10, {{.rinfo = {0x41}}}), .label = 2}}});
         },
         "2"},
        {"a dictionary reading stays beside a NOLOCT entry", Rule::Loct,
         [] { return MakeSequence({{{.label = 1}, {.entry = MakeEntry(0x10, {{.rinfo = {0x41}}}), .label = 2}}}); }, "1|2"},
        {"a noun with the copula goes beside the adjective", Rule::Copula,
         [] {
             return MakeSequence({{{.items = {0x7001}, .label = 1}, {.category = 0x22, .flags = 0x10, .kind = 8, .label = 2}}});
         },
         "2"},
        {"a noun with another item stays", Rule::Copula,
         [] {
             return MakeSequence({{{.items = {0x7002}, .label = 1}, {.category = 0x22, .flags = 0x10, .kind = 8, .label = 2}}});
         },
         "1:7002|2"},
        {"a verbal noun's verb reading goes", Rule::SahenGokan,
         [] {
             return MakeSequence({{{.end = 4, .items = {0x102}, .label = 1}, {.category = 0x21, .end = 4, .items = {0x102}, .flags = 0xA, .label = 2}},
                                  {{.start = 4, .end = 6, .label = 3}}});
         },
         "1:102 3"},
        {"it stays before a light verb", Rule::SahenGokan,
         [] {
             return MakeSequence({{{.end = 4, .items = {0x102}, .label = 1}, {.category = 0x21, .end = 4, .items = {0x102}, .flags = 0xA, .label = 2}},
                                  {{.start = 4, .end = 6, .label = 3}, {.category = 0x21, .start = 4, .end = 6, .entry = LightVerb(0x309), .label = 4}}});
         },
         "1:102|2:102 3|4"},
        {"a determiner adjective with a comma goes", Rule::DetAdj,
         [] {
             return MakeSequence({{{.category = 0x22, .items = {0xC01}, .entry = Adjective(0), .label = 2}, {.items = {0xC01}, .label = 1}}});
         },
         "1:c01"},
        {"a conjugating adjective stays", Rule::DetAdj,
         [] {
             return MakeSequence({{{.category = 0x22, .items = {0xC01}, .entry = Adjective(18), .label = 2}, {.items = {0xC01}, .label = 1}}});
         },
         "2:c01|1:c01"},
        {"at the sentence start the copula reading goes", Rule::JyodoshiDE,
         [] { return MakeSequence({{{.items = {0x104}, .label = 1}, {.items = {0x7001}, .kind = 2, .label = 2}}}); }, "1:104"},
        {"after a noun with は both stay", Rule::JyodoshiDE,
         [] {
             return MakeSequence({{{.items = {0x201}, .label = 9}}, {{.start = 2, .end = 6, .items = {0x104}, .label = 1}, {.start = 2, .end = 6, .items = {0x7001}, .kind = 2, .label = 2}}});
         },
         "9:201 1:104|2:7001"},
        {"a noun suffix loses to a longer predicate", Rule::NounSuffixJodoshi,
         [] {
             return MakeSequence({{{.category = 0x21, .end = 6, .headLength = 6, .label = 1}, {.end = 6, .items = {0xD003}, .label = 2}}});
         },
         "1"},
    };
    for (const Case& c : cases) {
        Sequence s{c.sentence()};
        auto pass = Make(c.rule);
        s.head = pass->Apply(s.head);
        EXPECT_EQ(Labels(s.head), c.expected) << c.name;
    }
}

// The order of the tests decides, not the order of the patterns: 0x309 stands first in the entry,
// yet 0x304 is returned. A node whose category is not the verb's 0x21 gives 0, even with the same
// entry.
TEST(EliminationRules, TheLightVerbCodeIsTheFirstEntrysFirstMatch)
{
    BData* verb = MakeNode({.category = 0x21, .entry = MakeEntry(0x21, {{.jspec = 0x309}, {.jspec = 0x304}})});
    EXPECT_EQ(LightVerbCode(*verb), 0x304) << "する is tested before 続ける within an entry";
    verb->category = 0x10;
    EXPECT_EQ(LightVerbCode(*verb), 0);
    FreeNodeTree(verb);
}

TEST(JaatMarking, DeterminerAdjectivesAreMarkedAndOtherEntriesLeftAlone)
{
    // Builds an entry with one pattern whose translation has a case slot first and the English
    // word second. The current index of 1 therefore points at the word, whose part of speech epos
    // varies between the cases, as does the class of the entry.
    const auto adjective = [](std::int32_t cls, std::int32_t epos) {
        auto* entry = new JDEntry();
        entry->classCode = cls;
        JDPattern pattern;
        JDTrans trans;
        JDTransElem slot;
        slot.caseNo = 1;
        JDTransElem word;
        word.word = std::make_unique<JDEWord>();
        word.word->epos = epos;
        trans.elems.push_back(std::move(slot));
        trans.elems.push_back(std::move(word));
        trans.current = 1;
        pattern.SetTranslations({std::move(trans)});
        entry->patterns.push_back(std::move(pattern));
        return entry;
    };
    // Three positions with four nodes. The second node of the first position is as suitable for
    // marking as the first, so its staying unmarked can only come from its place in the chain.
    Sequence s{MakeSequence({{{.category = 0x22, .entry = adjective(0x22, 0x53)}, {.category = 0x22, .entry = adjective(0x22, 0x53)}},
                             {{.entry = adjective(0x10, 0x53)}},
                             {{.category = 0x22, .entry = adjective(0x22, 0x4B)}}})};
    CAddJAAT pass;
    pass.Run(s.head);
    // One start per position, 3 in all, counted before the second run below.
    EXPECT_EQ(pass.StartCount(), 3);
    EXPECT_EQ(s.head->entry->patterns[0].jaat, 1);
    EXPECT_EQ(s.head->nextAlternative->entry->patterns[0].jaat, 0) << "only a position's first node is visited";
    EXPECT_EQ(s.head->next->entry->patterns[0].jaat, 0) << "a noun entry";
    EXPECT_EQ(s.head->next->next->entry->patterns[0].jaat, 0) << "an adjective that is no determiner";
    pass.Run(s.head);
    EXPECT_EQ(s.head->entry->patterns[0].jaat, 1) << "a marked pattern stays marked";
}

}  // namespace
