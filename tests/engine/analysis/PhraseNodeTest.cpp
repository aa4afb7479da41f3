/*
 * Exercises phrase nodes: the child list between two sentinels, the choice among candidate frames,
 * case and particle bookkeeping, and the slots of a frame that bind other phrases at a cost. Later
 * tests cover translation picking, the feature bit set in its compact and byte forms, and a few
 * small code helpers. Tests with many variants list them in a table of setups and expected results
 * and run them in a loop, printing the row's name or inputs where a failure needs them. Ownership
 * is part of what is checked: trees go through DeletePhraseTree, entries are compared by address
 * to prove a copy, and slots merely point at phrases.
 */
#include "analysis/PhraseNode.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The caller owns the entry. Tests pass get() where the node makes its own copy and release()
// where the node's data takes the entry over.
std::unique_ptr<JDEntry> EntryNamed(const std::string& headword)
{
    auto entry = std::make_unique<JDEntry>();
    entry->headword = headword;
    return entry;
}

// Sets nothing but the code, so pattern, members and features keep their defaults; tests that need
// those fill them in afterwards.
PhraseCandidate Frame(std::uint16_t code)
{
    PhraseCandidate candidate;
    candidate.code = code;
    return candidate;
}

// Keeps a tree's nodes alive and deletes them with DeletePhraseTree at the end.
struct Tree {
    std::unique_ptr<PhraseNode> root = std::make_unique<PhraseNode>();
    ~Tree()
    {
        // The destructor body runs before the members are destroyed, so root is still alive here.
        // Deletion starts at its first child because the unique_ptr frees root itself; passing
        // root would free it twice.
        DeletePhraseTree(root->firstSentinel->next);
    }
};

// An empty child list is the two sentinels pointing at each other, and FirstChild turns that into
// null. The sentinels are nodes too but carry no sentinels of their own, since otherwise building
// one node would never end.
TEST(PhraseNode, ANewNodeHasLinkedSentinelsAndNoChildren)
{
    PhraseNode node;
    EXPECT_EQ(node.kind, PhraseNode::kNew);
    // ASSERT stops the test here, because the lines below dereference the sentinel.
    ASSERT_NE(node.firstSentinel, nullptr);
    EXPECT_EQ(node.firstSentinel->kind, PhraseNode::kSentinel);
    EXPECT_EQ(node.firstSentinel->next, node.lastSentinel);
    EXPECT_EQ(node.lastSentinel->prev, node.firstSentinel);
    EXPECT_EQ(node.firstSentinel->parent, &node);
    EXPECT_EQ(node.firstSentinel->firstSentinel, nullptr);
    EXPECT_EQ(node.FirstChild(), nullptr);
    EXPECT_EQ(node.PrevInSentence(), nullptr);
    EXPECT_EQ(node.classIndex, -1);
    EXPECT_FALSE(node.HasSavedState());
    EXPECT_FALSE(IsRealPhrase(node.firstSentinel));
}

TEST(PhraseNode, TreesAreDeletedWithChildrenAlternativesAndAttachedNodes)
{
    auto* root = new PhraseNode();
    auto* child = new PhraseNode();
    child->attached = new PhraseNode();
    child->alternatives = new PhraseNode();
    child->alternatives->next = new PhraseNode();
    child->AddChildFirst(new PhraseNode());
    root->AddChildFirst(child);
    // Added last but placed in front, so child becomes the second child of root. The checks on
    // next and PrevInSentence below rely on that order.
    root->AddChildFirst(new PhraseNode());
    EXPECT_EQ(child->parent, root);
    EXPECT_EQ(root->FirstChild()->next, child);
    // The grandchild has no sibling before it, so the step back leaves its parent's list and lands
    // on the childless phrase standing before child.
    EXPECT_EQ(child->FirstChild()->PrevInSentence(), root->FirstChild());
    DeletePhraseTree(root);  // the sanitizers report any node left or freed twice
}

// Selection starts at 0. With frame 1 exhausted the first call goes straight to 2 and sets
// selectedStep back from 4 to 0; the second returns 3, the number of frames, which means there is
// no current candidate.
TEST(PhraseNode, NextCandidateSkipsExhaustedFramesAndEndsPastTheLast)
{
    PhraseNode node;
    node.candidates = {Frame(1), Frame(2), Frame(3)};
    node.candidates[1].exhausted = 1;
    node.selectedStep = 4;
    EXPECT_EQ(node.NextCandidate(), 2u);
    EXPECT_EQ(node.selectedStep, 0u);
    EXPECT_EQ(node.NextCandidate(), 3u);
    EXPECT_EQ(node.GetCurrentCandidate(), nullptr);

    // Goes back to the start of the same list, where frame 1 is still exhausted, so the result 1
    // can come only from the feature.
    node.selected = 0;
    node.SetFeature(20);  // feature 20 lets exhausted frames be chosen
    EXPECT_EQ(node.NextCandidate(), 1u);
    EXPECT_EQ(node.GetCurrentCandidate()->code, 2);
}

// Bit 63 is the last one a node holds. Setting 64 is dropped silently: it neither wraps round to
// bit 0 nor adds to the count.
TEST(PhraseNode, FeaturesOutsideTheSixtyFourBitsAreNeitherSetNorSeen)
{
    PhraseNode node;
    node.SetFeature(63);
    node.SetFeature(64);
    EXPECT_TRUE(node.TestFeature(63));
    EXPECT_FALSE(node.TestFeature(64));
    EXPECT_EQ(node.features.count(), 1u);
}

// A second SetCase moves the present code and entry to the prevCase fields, so 0x101 survives when
// 0x102 arrives. Code 262 is the exception: it is overwritten and nothing is kept of it, which
// leaves prevCaseCode at 0 and its entry null.
TEST(PhraseNode, CaseParticlesMoveAsideUnlessTheCaseIsNo)
{
    auto ga = EntryNamed("ga");
    auto wo = EntryNamed("wo");
    PhraseNode node;
    node.SetCase(0x101, ga.get(), false);
    node.SetCase(0x102, wo.get(), false);
    EXPECT_EQ(node.caseCode, 0x102);
    EXPECT_EQ(node.prevCaseCode, 0x101);
    EXPECT_EQ(node.prevCaseEntry->headword, "ga");
    EXPECT_NE(node.caseEntry.get(), wo.get());  // a fresh copy

    PhraseNode no;
    no.SetCase(262, ga.get(), false);
    no.SetCase(0x102, wo.get(), false);
    EXPECT_EQ(no.caseCode, 0x102);
    EXPECT_EQ(no.prevCaseCode, 0);
    EXPECT_EQ(no.prevCaseEntry, nullptr);

    // Brings the case that was moved aside back as the current one, entry included, and writes its
    // code to particleCode as well.
    node.PromoteSecondCase();
    EXPECT_EQ(node.caseCode, 0x101);
    EXPECT_EQ(node.caseEntry->headword, "ga");
    EXPECT_EQ(node.particleCode, 0x101);
}

// Runs SetSecondCase on a node that already has a case. Usually the new code becomes the case and
// the present one moves to prevCaseCode, as both Korean rows show. With the mode off, 2305 after
// 0x101 changes secondCaseCode alone, and 2306 after 262 stores the new entry but leaves the case
// code at 0.
TEST(PhraseNode, SecondCaseDependsOnTheKoreanMode)
{
    auto tai = EntryNamed("tai");
    auto no = EntryNamed("no");
    struct Case {
        bool korean;
        std::int32_t present;
        std::int32_t second;
        std::int32_t caseAfter;
        std::int32_t prevAfter;
        const char* entryAfter;
    };
    const Case cases[] = {
        {false, 0x101, 2305, 0x101, 0, "no"},    // the adnominal の keeps the case and its entry
        {true, 0x101, 2305, 2305, 0x101, "tai"},
        {false, 0x101, 2306, 2306, 0x101, "tai"},
        {false, 262, 2306, 0, 262, "tai"},       // a pushed-aside の leaves no case
        {true, 262, 2306, 2306, 262, "tai"},
    };
    for (const Case& c : cases) {
        // The mode is set by a free function and outlives the node, so it has to be chosen before
        // the node's cases are set and put back to 0 after the loop for the tests that follow.
        SetJKMode(c.korean ? 1 : 0);
        PhraseNode node;
        node.SetCase(c.present, no.get(), false);
        node.SetSecondCase(c.second, tai.get());
        EXPECT_EQ(node.secondCaseCode, c.second);
        EXPECT_EQ(node.caseCode, c.caseAfter) << c.korean << " " << c.present << " " << c.second;
        EXPECT_EQ(node.prevCaseCode, c.prevAfter);
        ASSERT_NE(node.caseEntry, nullptr);
        EXPECT_EQ(node.caseEntry->headword, c.entryAfter);
    }
    SetJKMode(0);

    // A second case of 0 with no entry is a reset: it drops the case entry along with
    // secondCaseCode.
    PhraseNode cleared;
    cleared.SetCaseEntry(no.get());
    cleared.secondCaseCode = 2305;
    cleared.SetSecondCase(0, nullptr);
    EXPECT_EQ(cleared.secondCaseCode, 0);
    EXPECT_EQ(cleared.caseEntry, nullptr);
}

// CopyFrom carries over the content: index, features, entries, candidates, text range and texts.
// What ties the target to its place stays: parent, kind, state, memberNumber. phraseClass is not
// copied either, so the target keeps 0 although the source has 18.
TEST(PhraseNode, CopyFromKeepsTheTargetsLinksKindAndSearchFields)
{
    Tree tree;
    PhraseNode source;
    source.index = 7;
    source.SetFeature(12);
    source.subtype = 2;
    // The temporary entry dies at the end of this statement. The headword can still be read
    // further down because the node stored a copy.
    source.SetConjunctive(0x502, EntryNamed("to").get());
    source.AddExtraParticle(0x2001, EntryNamed("x").get());
    source.candidates = {Frame(0x7009)};
    source.data.start = 4;
    source.data.end = 9;
    source.data.SetEntry(EntryNamed("head").release());
    source.text1 = "t1";
    source.state = 0x40;
    source.phraseClass = 18;

    auto* target = new PhraseNode();
    tree.root->AddChildFirst(target);
    target->kind = PhraseNode::kChartPhrase;
    target->state = 0x800000;
    target->memberNumber = 3;
    target->CopyFrom(source);
    EXPECT_EQ(target->parent, tree.root.get());
    EXPECT_EQ(target->kind, PhraseNode::kChartPhrase);
    EXPECT_EQ(target->state, 0x800000u);
    EXPECT_EQ(target->memberNumber, 3);
    EXPECT_EQ(target->phraseClass, 0u);
    EXPECT_EQ(target->index, 7);
    EXPECT_TRUE(target->TestFeature(12));
    EXPECT_EQ(target->conjunctiveEntry->headword, "to");
    // The same headword at a different address shows a deep copy. Sharing the pointer would have
    // both nodes free one entry.
    EXPECT_NE(target->conjunctiveEntry.get(), source.conjunctiveEntry.get());
    ASSERT_EQ(target->extraEntries.size(), 1u);
    EXPECT_EQ(target->extraPositions.size(), 1u);
    EXPECT_EQ(target->candidates.front().code, 0x7009);
    EXPECT_EQ(target->data.end, 9u);
    EXPECT_NE(target->data.entry, source.data.entry);
    EXPECT_EQ(target->text1, "t1");
}

// A candidate points into the patterns of its node's entry. The clone gets its own entry, so its
// candidates must be moved to the matching patterns there, or they would keep pointing into the
// source and dangle once that is gone. Unlike CopyFrom, the clone also takes over kind, state and
// the selected frame; searchByte starts at 1 and not at the source's 3.
TEST(PhraseNode, CloneForSearchRepointsCandidatesIntoItsOwnEntry)
{
    PhraseNode source;
    source.kind = PhraseNode::kChartPhrase;
    auto entry = EntryNamed("head");
    // Has to come before the addresses are taken below, because resizing may move the patterns and
    // leave the candidates pointing at freed memory.
    entry->patterns.resize(2);
    source.data.SetEntry(entry.release());
    // The reference matters: a loop variable held by value would give the address of a temporary
    // copy and not that of the entry's pattern.
    for (const JDPattern& pattern : source.data.entry->patterns) {
        PhraseCandidate candidate;
        candidate.pattern = &pattern;
        source.candidates.push_back(candidate);
    }
    source.selected = 1;
    source.state = 0x10;
    source.searchByte = 3;

    std::unique_ptr<PhraseNode> copy(PhraseNode::CloneForSearch(source, nullptr));
    EXPECT_EQ(copy->kind, PhraseNode::kChartPhrase);
    EXPECT_EQ(copy->clonedFrom, &source);
    EXPECT_EQ(copy->selected, 1u);
    EXPECT_EQ(copy->state, 0x10u);
    EXPECT_EQ(copy->searchByte, 1);
    EXPECT_EQ(copy->candidates[0].pattern, &copy->data.entry->patterns[0]);
    EXPECT_EQ(copy->candidates[1].pattern, &copy->data.entry->patterns[1]);

    // A frame the text cannot use may have been left out: the others still move over, each to its
    // own pattern. A candidate that stands for no pattern of the entry keeps every pointer as it is.
    source.candidates.erase(source.candidates.begin());
    std::unique_ptr<PhraseNode> other(PhraseNode::CloneForSearch(source, nullptr));
    // Candidate 0 now stands for pattern 1, so the match has to come from the pattern's address
    // and not from the candidate's position in the list.
    EXPECT_EQ(other->candidates[0].pattern, &other->data.entry->patterns[1]);
    const JDPattern stray;
    source.candidates.front().pattern = &stray;
    std::unique_ptr<PhraseNode> kept(PhraseNode::CloneForSearch(source, nullptr));
    EXPECT_EQ(kept->candidates[0].pattern, &stray);
}

TEST(PhraseNode, ClassifyByCategoryFramesAndFlags)
{
    struct Case {
        const char* what;
        std::function<void(PhraseNode&)> setUp;
        std::uint32_t expected;
    };
    // The rows pin which inputs count. The first frame decides, not the selected one: 0x7009 gives
    // 18 while 0x7006 is selected, and 0x7006 behind another frame gives 0. Of the two number
    // flags one alone is not enough. The category comes before the frames, so a verb with 0x7009
    // gets 0.
    const Case cases[] = {
        {"personal pronoun first, another selected",
         [](PhraseNode& n) { n.data.category = 0x10; n.candidates = {Frame(0x7009), Frame(0x7006)}; n.selected = 1; }, 18},
        {"demonstrative", [](PhraseNode& n) { n.data.category = 0x11; n.candidates = {Frame(0x700D)}; }, 19},
        {"plural demonstrative", [](PhraseNode& n) { n.data.category = 0x10; n.candidates = {Frame(0x7012)}; }, 19},
        {"place pronoun first", [](PhraseNode& n) { n.data.category = 0x10; n.candidates = {Frame(0x7006)}; }, 17},
        {"place pronoun only later", [](PhraseNode& n) { n.data.category = 0x10; n.candidates = {Frame(1), Frame(0x7006)}; }, 0},
        {"number category",
         [](PhraseNode& n) {
             n.data.category = 0x10;
             n.candidates = {Frame(1)};
             n.candidates[0].features.Add(89);
         },
         20},
        {"number flags", [](PhraseNode& n) { n.data.category = 0x10; n.data.flags = 0x1000000 | 0x100000; }, 20},
        {"one number flag", [](PhraseNode& n) { n.data.category = 0x10; n.data.flags = 0x1000000; }, 0},
        {"adjective of low kind byte 3 with flag 0x800",
         [](PhraseNode& n) { n.data.category = 34; n.kind = 0x103; n.data.flags = 0x800; }, 66},
        {"plain adjective", [](PhraseNode& n) { n.data.category = 34; }, 0},
        {"verb", [](PhraseNode& n) { n.data.category = 33; n.candidates = {Frame(0x7009)}; }, 0},
    };
    for (const Case& c : cases) {
        PhraseNode node;
        c.setUp(node);
        // A value no row expects, so the rows that expect 0 prove that Classify writes the class
        // and does not just leave the default.
        node.phraseClass = 99;
        node.Classify();
        EXPECT_EQ(node.phraseClass, c.expected) << c.what;
    }
}

TEST(PhraseNode, FormFlagsComeFromMarksSubtypeAndParticles)
{
    // Builds an entry with one pattern and one restriction code. The entry lives just until the
    // end of the row's SetConjunctive statement, which is enough because the node copies it.
    auto conjunctive = [](std::int32_t restriction) {
        auto entry = std::make_unique<JDEntry>();
        entry->patterns.resize(1);
        entry->patterns[0].rinfo = {restriction};
        return entry;
    };
    struct Case {
        const char* what;
        std::function<void(PhraseNode&)> setUp;
        std::uint32_t expected;
    };
    // A node with nothing set already yields 0x80001. Inner particle 513 takes the 0x80000 away,
    // so the rows on marks, subtype and conjunctive set it to leave their own bits alone in the
    // result. In those rows 2, 4, 8 or 16 stands in place of bit 1. The last row adds up to
    // 0x160001.
    const Case cases[] = {
        {"nothing set", [](PhraseNode&) {}, 0x80000 | 1},
        {"inner particle 513", [](PhraseNode& n) { n.innerCode2 = 513; }, 1},
        {"inner particle 514", [](PhraseNode& n) { n.innerCode2 = 514; }, 0x80000 + 0x50000 + 1},
        {"mark 1 and 0x800", [](PhraseNode& n) { n.marks = 0x801; n.innerCode2 = 513; }, 2 | 32},
        {"subtype 2 with mark 0x10", [](PhraseNode& n) { n.subtype = 2; n.marks = 0x10; n.innerCode2 = 513; }, 64 | 4},
        {"conjunctive with 44", [&](PhraseNode& n) { n.SetConjunctive(0x502, conjunctive(44).get()); n.innerCode2 = 513; }, 8},
        {"conjunctive with 46", [&](PhraseNode& n) { n.SetConjunctive(0x502, conjunctive(46).get()); n.innerCode2 = 513; }, 16},
        {"feature 19 and inner 780",
         [](PhraseNode& n) { n.SetFeature(19); n.innerCode = 780; n.innerCode2 = 513; }, 1 + 0x60000 + 0x100000},
    };
    for (const Case& c : cases) {
        PhraseNode node;
        c.setUp(node);
        node.ComputeFormFlags();
        EXPECT_EQ(node.formFlags, c.expected) << c.what;
    }
}

TEST(PhraseNode, PredicatesFollowCategoryParticlesAndState)
{
    struct Case {
        const char* what;
        std::function<void(PhraseNode&)> setUp;
        bool noun, nounLike, bareNoun, predicate, finite, predicativeOrBare, plain;
    };
    // Categories 0x10 and 0x12 are nouns here, 36 is noun-like only, and 33 and 34 are predicates.
    // A particle or a tail code ends a bare noun, and state 0x10 ends finiteness. The comma code
    // appears in two notations: 3073 as an item of the adjective is 0xC01, the value in the verb's
    // tail codes, and neither stops the phrase from being finite.
    const Case cases[] = {
        {"bare noun", [](PhraseNode& n) { n.data.category = 0x12; }, true, true, true, false, false, true, false},
        {"noun with a particle", [](PhraseNode& n) { n.data.category = 0x10; n.particleCount = 1; },
         true, true, false, false, false, false, false},
        {"noun with a sixth tail code", [](PhraseNode& n) { n.data.category = 0x10; n.tailCodes[5] = 1; },
         true, true, false, false, false, false, false},
        {"category 36", [](PhraseNode& n) { n.data.category = 36; }, false, true, false, false, false, false, false},
        {"finite verb", [](PhraseNode& n) { n.data.category = 33; n.data.kind = 8; }, false, false, false, true, true, true, false},
        {"verb no longer finite", [](PhraseNode& n) { n.data.category = 33; n.state = 0x10; },
         false, false, false, true, false, false, false},
        {"verb of class group 0x40", [](PhraseNode& n) { n.data.category = 33; n.phraseClass = 0x41; n.data.kind = 4; },
         false, false, false, true, false, true, false},
        {"plain adjective with a comma", [](PhraseNode& n) { n.data.category = 34; n.data.kind = 2; n.data.end = 4; n.data.AppendBareItem(3073); },
         false, false, false, true, true, false, true},
        {"verb with a comma link",
         [](PhraseNode& n) { n.data.category = 33; n.particleCount = 1; n.tailCodes[2] = 0xC01; },
         false, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        PhraseNode node;
        node.kind = PhraseNode::kChartPhrase;
        c.setUp(node);
        EXPECT_EQ(node.IsNoun(), c.noun) << c.what;
        EXPECT_EQ(node.IsNounLike(), c.nounLike) << c.what;
        EXPECT_EQ(node.IsBareNoun(), c.bareNoun) << c.what;
        EXPECT_EQ(node.IsPredicate(), c.predicate) << c.what;
        EXPECT_EQ(node.IsFinitePredicate(), c.finite) << c.what;
        EXPECT_EQ(node.IsPredicativeOrBareNoun(), c.predicativeOrBare) << c.what;
        EXPECT_EQ(node.IsPlainPredicate(), c.plain) << c.what;
    }
}

// The keeper holds one saved state, and the first save wins until it is restored. Restoring writes
// the saved 0x44 but keeps bit 0x10 if the node has it by then: 0x44 | 0x10 = 0x54. That also
// empties the keeper, so a second restore changes nothing.
TEST(PhraseNode, SavedStateIsTakenOnceAndRestoredKeepingBit0x10)
{
    PhraseNode keeper;
    PhraseNode node;
    node.state = 0x44;
    node.stateHigh = 0x2;
    keeper.SaveState(node);
    EXPECT_TRUE(keeper.HasSavedState());
    node.state = 0x999;
    keeper.SaveState(node);  // a state is saved already: kept
    node.state = 0x10;
    keeper.RestoreState(node);
    EXPECT_EQ(node.state, 0x54u);
    EXPECT_EQ(node.stateHigh, 0x2u);
    EXPECT_FALSE(keeper.HasSavedState());
    node.state = 0;
    keeper.RestoreState(node);  // nothing saved: nothing written
    EXPECT_EQ(node.state, 0u);

    // A state whose high word has bit 0 set counts as empty once saved.
    node.stateHigh = 0x3;
    keeper.SaveState(node);
    EXPECT_FALSE(keeper.HasSavedState());
}

// The items start at 4 and 7 in a range of 0 to 10. Index 2 equals the item count and so changes
// nothing. Index 0 drops both items and pulls the end back to 4, where the first dropped item
// began, leaving a head of length 4.
TEST(PhraseNode, TruncateItemsCutsTheRangeAndIgnoresAnIndexPastTheItems)
{
    PhraseNode node;
    node.data.start = 0;
    node.data.end = 10;
    node.data.AppendItem(0x101, new JDEntry(), 4);
    node.data.AppendItem(0x3001, nullptr, 7);
    node.TruncateItems(2);
    EXPECT_EQ(node.data.end, 10u);
    EXPECT_EQ(node.data.items.size(), 2u);
    node.TruncateItems(0);
    EXPECT_EQ(node.data.end, 4u);
    EXPECT_TRUE(node.data.items.empty());
    EXPECT_EQ(node.HeadLength(), 4u);
}

// Binding adds up costs: 5 + 3 = 8, and binding null adds neither a phrase nor its 100.
// GetMemberPhrase gives the phrase bound first. The phrases are local variables, which works
// because a slot points at them and does not own them.
TEST(PhraseNode, SlotsBindRebindAndResetTheirCost)
{
    PhraseNode a;
    PhraseNode b;
    PhraseMember slot;
    slot.slotFlags.set(9);
    slot.Bind(&a, 5);
    slot.Bind(&b, 3);
    slot.Bind(nullptr, 100);
    EXPECT_EQ(slot.bindCost, 8);
    EXPECT_EQ(a.searchByte & 1, 1);
    EXPECT_EQ(GetMemberPhrase(slot), &a);
    // Rebinding replaces both the list and the cost, so the result is 2 and not 8 + 2. Rebind
    // takes the total from its last argument: 40, although the two bindings cost 1 each.
    slot.RebindOne(&b, 2);
    EXPECT_EQ(slot.phrases.size(), 1u);
    EXPECT_EQ(slot.bindCost, 2);
    slot.Rebind({{&a, 1}, {&b, 1}}, 40);
    EXPECT_EQ(slot.bindCost, 40);
    slot.ClearPhrases();
    EXPECT_EQ(GetMemberPhrase(slot), nullptr);

    struct Case {
        std::int32_t costFlag;
        bool flag15;
        std::int32_t expected;
    };
    // With a base cost of 30 and no cost flag the reset gives the base back. With the cost flag
    // set it gives 0, or 18 if slot flag 15 is set too.
    for (const Case& c : {Case{0, false, 30}, Case{1, false, 0}, Case{1, true, 18}}) {
        PhraseMember member;
        member.baseCost = 30;
        member.costFlag = c.costFlag;
        member.slotFlags.set(15, c.flag15);
        member.ResetBindCost();
        EXPECT_EQ(member.bindCost, c.expected);
    }
}

// The search builds the texts for every structure and keeps what the frame gives while the frame
// stays: each text must still read as one built afresh after every change of frame or binding,
// whether built whole or as the search builds them: the frames' texts of the whole structure
// first, the slot words when a cost asks, in any order and as often as it likes.
TEST(PhraseNode, TextsWithinASearchFollowTheFrameAndTheSlots)
{
    for (const bool twoSteps : {false, true}) {
        JDPattern run;
        // Byte 1 separates the words. The hex escape ends at the g because that is no hex digit; a
        // second word beginning with a to f would be swallowed by the escape and has to go in a
        // separate string literal.
        run.keys.Assign("run\x01go", 1);
        run.reqs.Assign("ni", 1);
        JDPattern walk;
        walk.keys.Assign("walk", 1);
        auto* head = new PhraseNode();
        auto* child = new PhraseNode();
        head->kind = PhraseNode::kChartPhrase;
        child->kind = PhraseNode::kChartPhrase;
        head->AddChildFirst(child);
        head->candidates = {Frame(0), Frame(0)};
        head->candidates[0].pattern = &run;
        head->candidates[1].pattern = &walk;
        head->candidates[0].members.resize(2);
        head->candidates[0].members[1].words.Assign("ni", 1);
        child->candidates = {Frame(0)};
        // Stays valid through the steps because they change bindings, the selection and a pattern
        // pointer but never resize the candidates or members.
        PhraseMember& slot = head->candidates[0].members[1];

        // Each step changes the frame or a binding; the search, numbered 7 throughout, builds the
        // texts after each: the head's text1 and text3, the child's text1.
        struct Step {
            const char* change;
            std::function<void()> apply;
            std::array<const char*, 3> texts;
        };
        // The steps build on one another, so their order is part of the test. In the last one the
        // slot is still bound from the step before: the key changes to walk while ni stays in the
        // head's text, and text3 empties because walk has no reqs.
        const Step steps[] = {
            {"bound", [&] { slot.Bind(child, 0); }, {"run\tgo\tni", "ni", "ni"}},
            {"unbound", [&] { slot.ClearPhrases(); }, {"run\tgo", "ni", ""}},
            {"other frame", [&] { head->selected = 1; }, {"walk", "", ""}},
            {"first frame, bound again",
             [&] {
                 head->selected = 0;
                 slot.Bind(child, 0);
             },
             {"run\tgo\tni", "ni", "ni"}},
            {"the frame's pattern changed", [&] { head->candidates[0].pattern = &walk; }, {"walk\tni", "", "ni"}},
        };
        for (const Step& step : steps) {
            step.apply();
            if (twoSteps) {
                // Both nodes get their frame texts before either is asked for its slot words.
                // Asking the child first also fills its text1, which is read directly below.
                head->BuildFrameTexts(7);
                child->BuildFrameTexts(7);
                EXPECT_EQ(child->SlotText1(), step.texts[2]) << step.change;
                EXPECT_EQ(head->SlotText1(), step.texts[0]) << step.change;
            } else {
                head->BuildTexts(7);
                child->BuildTexts(7);
            }
            EXPECT_EQ(head->SlotText1(), step.texts[0]) << step.change << (twoSteps ? ", in two steps" : "");
            EXPECT_EQ(head->text3, step.texts[1]) << step.change << (twoSteps ? ", in two steps" : "");
            EXPECT_EQ(child->text1, step.texts[2]) << step.change << (twoSteps ? ", in two steps" : "");
        }
        DeletePhraseTree(head);
    }
}

// Slot 1 binds a twice and ends up with b once. Slot 2 loses a without getting b, and slot 0,
// which never held a, is untouched. The returned pointer names the slot that took the replacement;
// a second call finds no a and returns null.
TEST(PhraseNode, ReplacingAPhraseInTheSlotsKeepsItInTheFirstSlotOnly)
{
    PhraseNode a;
    PhraseNode b;
    PhraseNode c;
    PhraseCandidate frame;
    frame.ResizeMembers(3);
    frame.members[0].Bind(&c, 1);
    frame.members[1].Bind(&a, 2);
    frame.members[1].Bind(&a, 3);
    frame.members[2].Bind(&a, 4);
    EXPECT_EQ(frame.ReplacePhraseInMembers(&a, &b, 2), &frame.members[1]);
    EXPECT_EQ(frame.members[1].phrases, (BoundPhraseList{{&b, 2}}));
    EXPECT_EQ(frame.members[1].boundMark, 2);
    EXPECT_TRUE(frame.members[2].phrases.empty());
    EXPECT_EQ(frame.members[0].phrases.size(), 1u);
    EXPECT_EQ(frame.ReplacePhraseInMembers(&a, &b, 0), nullptr);
    // Replacing with null removes the binding and still reports that the phrase was found.
    EXPECT_TRUE(frame.members[0].ReplacePhrase(&c, nullptr));
    EXPECT_TRUE(frame.members[0].phrases.empty());

    // caseCount limits what GetCaseCode reads: with 2 codes, index 2 is already outside and gives
    // 0.
    frame.members[0].caseCount = 2;
    frame.members[0].caseCodes[0] = 0x101;
    frame.members[0].caseCodes[1] = 0xFFFF;
    EXPECT_EQ(frame.members[0].GetCaseCode(1), -1);  // widened with its sign
    EXPECT_EQ(frame.members[0].GetCaseCode(2), 0);
    EXPECT_TRUE(frame.members[0].HasCaseCode(0x101));
    EXPECT_FALSE(frame.members[0].FirstCategory().IsValid());
}

// The child saves the bindings of all slots of its head's frame, not just its own. The first
// restore therefore also throws other out of slot 0 and brings back the cost of 4. It uses up the
// saved lists, so the second restore takes the other path and removes only the child.
TEST(PhraseNode, SavedMemberListsComeBackOnTheSameFrame)
{
    Tree tree;
    auto* head = new PhraseNode();
    auto* child = new PhraseNode();
    auto* other = new PhraseNode();
    head->kind = child->kind = other->kind = PhraseNode::kChartPhrase;
    tree.root->AddChildFirst(head);
    head->AddChildFirst(other);
    head->AddChildFirst(child);
    head->candidates = {Frame(1)};
    head->candidates[0].members.resize(2);
    PhraseCandidate& frame = head->candidates[0];
    frame.members[0].Bind(child, 4);
    frame.members[1].baseCost = 9;
    EXPECT_EQ(child->FindMemberRecord(), &frame.members[0]);
    EXPECT_EQ(other->FindMemberRecord(), nullptr);

    child->SaveMemberLists(&frame);
    frame.members[0].Bind(other, 1);
    frame.members[1].Bind(child, 6);
    child->RestoreMemberLists(*head);  // same frame: the saved bindings come back
    EXPECT_EQ(frame.members[0].phrases, (BoundPhraseList{{child, 4}}));
    EXPECT_EQ(frame.members[0].bindCost, 4);
    EXPECT_TRUE(frame.members[1].phrases.empty());

    frame.members[1].Bind(child, 6);
    frame.members[1].Bind(other, 2);
    child->RestoreMemberLists(*head);  // nothing saved: the slots lose this phrase
    EXPECT_TRUE(frame.members[0].phrases.empty());
    EXPECT_EQ(frame.members[1].phrases, (BoundPhraseList{{other, 2}}));
    // The cost goes back to the slot's base of 9, although other remains bound there with a cost
    // of 2.
    EXPECT_EQ(frame.members[1].bindCost, 9);
}

// A null word leaves the element without one, which makes it a place for a slot's phrase, with
// caseNo giving the slot number.
JDTransElem Element(const char* word, std::int32_t epos, std::int32_t caseNo)
{
    JDTransElem elem;
    elem.caseNo = caseNo;
    if (word != nullptr) {
        elem.word = std::make_unique<JDEWord>();
        elem.word->text = word;
        elem.word->epos = epos;
    }
    return elem;
}

// Puts the codes in a single case element and the word in a single translation, so the word tells
// the tests which pattern was picked.
JDPattern PatternOf(std::vector<std::int32_t> slotCodes, const char* word)
{
    JDPattern pattern;
    JDCaseElem elem;
    elem.rinfo = std::move(slotCodes);
    pattern.SetCaseElems({elem});
    JDTrans trans;
    trans.elems.push_back(Element(word, 0, 0));
    pattern.SetTranslations({std::move(trans)});
    return pattern;
}

// The whole set of codes has to match, in any order: {63, 62} finds b, while {63} passes over b,
// which also contains 63, and takes d. With no exact match the result is null. The plain pick
// prefers the pattern without codes and falls back to the first one, a, once c is erased.
TEST(PhraseNode, TranslationPicksMatchExactCodeSets)
{
    JDEntry entry;
    entry.patterns = {PatternOf({60}, "a"), PatternOf({62, 63}, "b"), PatternOf({}, "c"), PatternOf({63}, "d")};
    EXPECT_EQ(PickTransWith(entry, {63})->elems[0].word->text, "d");
    EXPECT_EQ(PickTransWith(entry, {63, 62})->elems[0].word->text, "b");
    EXPECT_EQ(PickTransWith(entry, {59}), nullptr);
    EXPECT_EQ(PickPlainTrans(entry)->elems[0].word->text, "c");
    entry.patterns.erase(entry.patterns.begin() + 2);
    EXPECT_EQ(PickPlainTrans(entry)->elems[0].word->text, "a");
}

TEST(PhraseNode, TranslationTestsReadTheSelectedTranslation)
{
    Tree tree;
    auto* node = new PhraseNode();
    node->kind = PhraseNode::kChartPhrase;
    tree.root->AddChildFirst(node);
    auto entry = std::make_unique<JDEntry>();
    JDPattern pattern;
    JDTrans trans;
    trans.elems.push_back(Element(nullptr, 0, 1));  // the element of slot 1
    trans.elems.push_back(Element("see", 71, 0));
    trans.elems[0].SetForm("*ACTIVE", 4096);
    pattern.SetTranslations({std::move(trans)});
    pattern.origin = JDOrigin{1, 0, 5};
    entry->patterns.push_back(std::move(pattern));
    node->data.SetEntry(entry.release());
    node->headPos = JDTransPos{1, 1};
    node->candidates = {Frame(1)};
    // Slot numbers start at 1 and the members at 0, so this one member is the slot 1 that the
    // translation's first element refers to.
    node->candidates[0].members.resize(1);
    EXPECT_EQ(node->CheckCase71Binding(), 0);  // slot 1 binds nothing
    PhraseNode supplied;
    supplied.kind = PhraseNode::kSupplied;
    node->candidates[0].members[0].Bind(&supplied, 0);
    EXPECT_EQ(node->CheckCase71Binding(), -1);
    // The slot holds a pointer, so changing the phrase's kind is enough to turn the answer from -1
    // to 1 without binding it again.
    supplied.kind = PhraseNode::kChartPhrase;
    EXPECT_EQ(node->CheckCase71Binding(), 1);
    node->marks = 0x8;
    EXPECT_EQ(node->CheckCase71Binding(), 1);

    EXPECT_TRUE(node->IsActive());
    EXPECT_EQ(node->GetDescriptionOrigin(0), (JDOrigin{1, 0, 5}));
    EXPECT_EQ(node->GetDescriptionOrigin(0x101), (JDOrigin{0, -1, -1}));  // no case entry
    // A single -1 makes the origin incomplete, and the result is then {0, -1, -1} as a whole; the
    // valid 1 and 5 are not passed on.
    node->data.OwnEntry()->patterns[0].origin = JDOrigin{1, -1, 5};
    EXPECT_EQ(node->GetDescriptionOrigin(0), (JDOrigin{0, -1, -1}));  // incomplete
}

// A set starts as 64 bits and switches to bytes when Reserve asks for more. Testing past the size
// gives false. Bits 3 and 63 survive the change, so the low 64 bits read 2^63 + 8.
TEST(FeatureSet, GrowsIntoBytesKeepingItsBits)
{
    FeatureSet set;
    set.Set(3);
    set.Set(63);
    EXPECT_EQ(set.Size(), 64u);
    EXPECT_FALSE(set.Test(64));
    set.Reserve(100);
    EXPECT_EQ(set.Size(), 100u);
    EXPECT_TRUE(set.Test(3));
    EXPECT_TRUE(set.Test(63));
    EXPECT_EQ(set.ToBits64(), (std::uint64_t{1} << 63) | 8u);
    set.Set(90);
    EXPECT_EQ(set.LastSetIndex(), 90);
    EXPECT_EQ(set.HighestBit().LastSetIndex(), 90);
    FeatureSet other;
    other.Set(3);
    EXPECT_TRUE(FeatureSet::Intersects(set, other));
    EXPECT_TRUE(FeatureSet::HasBitsNotIn(set, other));
    EXPECT_FALSE(FeatureSet::HasBitsNotIn(other, set));
    // The other set ends at 64 bits, and what lies beyond counts as not set, so 90 goes as well as
    // 63 and only 3 is left.
    set.AndWith(other);
    EXPECT_EQ(set.LastSetIndex(), 3);
    EXPECT_EQ(set.Size(), 100u);  // the byte form stays
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.Size(), 100u);
}

TEST(FeatureSet, BothFormsAnswerAlike)
{
    // Random sets of the first 64 bits in the compact form and in the byte form: every query gives
    // the same answer in either form and mixed.
    std::mt19937 random(58);
    for (int round = 0; round < 500; ++round) {
        FeatureSet a;
        FeatureSet b;
        // A higher number means fewer bits: at 1, a gets about one bit in 4 and b one in 2; at 3
        // it is one in 12 and one in 6. At 0 both sets stay empty.
        const std::uint64_t density = round % 4;  // some empty sets, some sparse, some dense
        for (std::size_t i = 0; i < 64; ++i) {
            if (density != 0 && random() % (4 * density) == 0)
                a.Set(i);
            if (density != 0 && random() % (2 * density) == 0)
                b.Set(i);
        }
        FeatureSet wideA = a;
        FeatureSet wideB = b;
        wideA.Reserve(80);
        wideB.Reserve(70);
        for (const FeatureSet* x : {&a, &wideA}) {
            EXPECT_EQ(x->IsEmpty(), a.ToBits64() == 0);
            // The expected index is worked out from the compact word: for bits of 8 there are 60
            // leading zeros, and 63 - 60 = 3. An empty set answers -1.
            EXPECT_EQ(x->LastSetIndex(), a.bits == 0 ? -1 : 63 - std::countl_zero(a.bits));
            for (const FeatureSet* y : {&b, &wideB}) {
                EXPECT_EQ(FeatureSet::Intersects(*x, *y), (a.bits & b.bits) != 0);
                EXPECT_EQ(FeatureSet::HasBitsNotIn(*x, *y), (a.bits & ~b.bits) != 0);
                FeatureSet both = *x;
                both.AndWith(*y);
                EXPECT_EQ(both.ToBits64(), a.bits & b.bits);
                // The left set keeps its size of 64 or 80, whatever the size of the right one.
                EXPECT_EQ(both.Size(), x->Size());
            }
        }
    }
}

TEST(PhraseCodes, SmallCodeTests)
{
    EXPECT_TRUE(IsOpenBracket(224, 8));
    EXPECT_TRUE(IsOpenBracket(228, 0));
    EXPECT_FALSE(IsOpenBracket(224, 9));
    EXPECT_TRUE(IsCloseBracket(224, 13));
    EXPECT_TRUE(IsCloseBracket(227, 0));
    // 1011 holds both bits of 0011, which gives 2. 0001 lacks two of the three bits of 0111, which
    // gives -2.
    EXPECT_EQ(MatchBits(0b1011, 0b0011), 2);
    EXPECT_EQ(MatchBits(0b0001, 0b0111), -2);
    EXPECT_EQ(CodesToFormBits({9, 16, 100}), 2u | 1u | 64u);
    // Three codes yield only two bits here, so the number of bits in the result does not tell how
    // many codes went in.
    EXPECT_EQ(CodesToFormBits({11, 13, 17}), 0x40000u | 4u);
    JDStrList list;
    // An entry with a leading star matches by ending: *ru accepts taberu but not tabeta, while abc
    // has to match as a whole word.
    list.Assign("abc,*ru", ',');
    EXPECT_TRUE(StrListMatches(list, "abc"));
    EXPECT_TRUE(StrListMatches(list, "taberu"));
    EXPECT_FALSE(StrListMatches(list, "tabeta"));
}

}  // namespace
