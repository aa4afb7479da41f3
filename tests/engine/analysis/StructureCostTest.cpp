/*
 * Pins the cost terms of dependency structures on small hand-built phrase trees. DependencyCost
 * prices one head and child, NodeCost one node where it hangs, and StructureCost a whole tree
 * under a limit. Several tests subtract two evaluations, so that just the term in question is
 * left. A DependencyWalk carries what was seen from one dependent of a head to the next, so the
 * order of those calls is part of the input. The patent switch and the evaluation counter are
 * shared state that the fixture resets.
 */
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "api/TranslationOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A phrase with one reading, standing on its own.
std::unique_ptr<PhraseNode> Phrase(std::int32_t category, std::int32_t index)
{
    auto node = std::make_unique<PhraseNode>();
    node->kind = PhraseNode::kChartPhrase;
    node->data.category = category;
    node->index = index;
    // The one default candidate is the phrase's reading. Without it DependencyCost gives a flat
    // 100, as the bare phrase at the end of the next test shows.
    node->candidates.resize(1);
    return node;
}

class StructureCostTest : public ::testing::Test {
protected:
    void SetUp() override { Analysis().costEvaluationCount = 0; }
    // Runs after a failed test as well, so the patent switch cannot change the costs of the tests
    // that follow.
    void TearDown() override { SetPatentAnalysis(false); }

    JEKakari m_analyzer{nullptr, 1};
};

TEST_F(StructureCostTest, DependencyCostTerms)
{
    struct Case {
        const char* what;
        std::function<void(PhraseNode&, PhraseNode&)> setUp;  // head, child
        std::int32_t cost;
    };
    // The unchanged pair, a noun head at index 1 and a noun child at 0, costs 0, so each figure
    // comes from what setUp changes. Terms add up, as in 20 + 8 + 20 + 1 = 49, and the negative
    // rows show that a sum is not held at zero.
    const Case cases[] = {
        {"a plain noun on a noun", [](PhraseNode&, PhraseNode&) {}, 0},
        {"が in no slot, next to its head", [](PhraseNode&, PhraseNode& c) { c.caseCode = 0x101; }, 20 + 1},
        {"a closed head reading and no slot", [](PhraseNode& h, PhraseNode&) { h.candidates[0].exhausted = 1; }, 1000},
        {"a closed head reading, filling a slot", [](PhraseNode& h, PhraseNode& c) { h.candidates[0].exhausted = 1; c.memberNumber = 1; }, 0},
        {"を in no slot of an adjective",
         [](PhraseNode& h, PhraseNode& c) { h.data.category = 34; c.caseCode = 0x102; }, 20 + 8 + 20 + 1},
        {"が in a slot of an adjective",
         [](PhraseNode& h, PhraseNode& c) { h.data.category = 34; c.caseCode = 0x101; c.memberNumber = 1; }, 4 + 1},
        {"head attached with 0x10", [](PhraseNode& h, PhraseNode&) { h.state = 0x10; }, 16},
        {"head attached with 0x10 and 2", [](PhraseNode& h, PhraseNode&) { h.state = 0x12; }, -16},
        {"a closed head flag and form code 0", [](PhraseNode& h, PhraseNode&) { h.data.flags = 0x40000; }, 100},
        {"a prefix far left of its head",
         [](PhraseNode& h, PhraseNode& c) { h.index = 3; c.candidates[0].code = 0x7001; }, 2000},
        {"child attached with 1 << 24", [](PhraseNode&, PhraseNode& c) { c.state = 0x1000000; }, 18},
        {"と in a slot", [](PhraseNode&, PhraseNode& c) { c.caseCode = 0x106; c.memberNumber = 1; }, -10},
        {"complement 0x60B in no slot", [](PhraseNode&, PhraseNode& c) { c.complementCode = 0x60B; }, 10},
        {"a second try of a plain reading", [](PhraseNode&, PhraseNode& c) { c.secondTryState = 2; }, 16},
        {"a second try of 準体の", [](PhraseNode&, PhraseNode& c) { c.secondTryState = 1; c.candidates[0].code = 0x203; }, 2},
        {"the connection flag", [](PhraseNode&, PhraseNode& c) { c.markByte = 5; }, 20},
        {"an adverb of class 0x44 on a noun", [](PhraseNode&, PhraseNode& c) { c.data.category = 48; c.phraseClass = 0x44; }, 20},
        {"an adverb of class 0x44 on an adjective",
         [](PhraseNode& h, PhraseNode& c) { h.data.category = 34; c.data.category = 48; c.phraseClass = 0x44; c.memberNumber = 1; }, 6},
        {"dependency types that do not meet",
         [](PhraseNode& h, PhraseNode& c) { h.featureSetA.Set(1); c.featureSetA.Set(2); }, 200},
        {"dependency types that meet", [](PhraseNode& h, PhraseNode& c) { h.featureSetA.Set(1); c.featureSetA.Set(1); }, 0},
    };
    for (const Case& c : cases) {
        auto head = Phrase(0x10, 1);
        auto child = Phrase(0x10, 0);
        c.setUp(*head, *child);
        // This form takes no walk, so a pair is priced on its own and nothing carries over between
        // cases.
        EXPECT_EQ(m_analyzer.DependencyCost(head.get(), child.get(), nullptr), c.cost) << c.what;
    }
    auto head = Phrase(0x10, 1);
    auto bare = std::make_unique<PhraseNode>();
    bare->kind = PhraseNode::kChartPhrase;
    EXPECT_EQ(m_analyzer.DependencyCost(head.get(), bare.get(), nullptr), 100);  // no reading
}

TEST_F(StructureCostTest, TheWalkCountsMembersInARowAndRepeatedCases)
{
    auto head = Phrase(0x10, 5);
    JEKakari::DependencyWalk walk;
    std::int32_t costs[3];
    for (std::int32_t& cost : costs) {
        // Each child is a new phrase with equal values, so the 40 on the third can come just from
        // what the walk remembers.
        auto child = Phrase(0x10, 4);
        child->memberNumber = 1;
        cost = m_analyzer.DependencyCost(head.get(), child.get(), nullptr, walk);
    }
    EXPECT_EQ(costs[0], 0);
    EXPECT_EQ(costs[1], 0);
    EXPECT_EQ(costs[2], 40);

    JEKakari::DependencyWalk flagged;
    // The charge falls once, on the second flagged dependent: 0, 40, 0.
    for (int k = 0; k < 3; ++k) {
        auto child = Phrase(0x10, 4);
        child->candidates[0].flags.set(10);
        EXPECT_EQ(m_analyzer.DependencyCost(head.get(), child.get(), nullptr, flagged), k == 1 ? 40 : 0) << k;
    }

    // All three dependents share the case 0x104, but just the second ends in 0xC01. The third is
    // free, so repeating the case is not enough for the charge.
    JEKakari::DependencyWalk cases;
    auto first = Phrase(0x10, 4);
    first->caseCode = 0x104;
    auto second = Phrase(0x10, 3);
    second->caseCode = 0x104;
    second->tailCodes[2] = 0xC01;
    auto third = Phrase(0x10, 2);
    third->caseCode = 0x104;
    EXPECT_EQ(m_analyzer.DependencyCost(head.get(), first.get(), nullptr, cases), 0);
    EXPECT_EQ(m_analyzer.DependencyCost(head.get(), second.get(), nullptr, cases), 6);  // a comma phrase repeats で
    EXPECT_EQ(m_analyzer.DependencyCost(head.get(), third.get(), nullptr, cases), 0);
}

TEST_F(StructureCostTest, TwoDeDependentsThatBothReadByCostSix)
{
    // Declared before the phrases because they keep its address through SetCaseEntry; it must
    // outlive them.
    JDEntry by;
    by.patterns.resize(1);
    JDPattern& pattern = by.patterns[0];
    pattern.trans.resize(2);
    pattern.transCount = 1;
    pattern.trans[0].elems.resize(1);
    pattern.trans[0].elems[0].word = std::make_unique<JDEWord>();
    pattern.trans[0].elems[0].word->text = "by";
    auto head = Phrase(33, 5);
    for (bool agentMarked : {true, false}) {
        JEKakari::DependencyWalk walk;
        auto first = Phrase(0x10, 3);
        first->caseCode = 0x104;
        first->state = agentMarked ? 4 : 0;
        auto second = Phrase(0x10, 4);
        second->caseCode = 0x104;
        second->SetCaseEntry(&by);
        // Both numbers count from 1, so this names patterns[0].trans[0], the "by" built above.
        second->casePos = JDTransPos{1, 1};  // the translation the particle choice took
        // Priced in a statement of its own, because the walk must have seen the first dependent
        // before the second is priced. Subtracting it removes the cost both share and leaves the
        // 6, which appears when the first has state 4.
        const std::int32_t alone = m_analyzer.DependencyCost(head.get(), first.get(), nullptr, walk);
        EXPECT_EQ(m_analyzer.DependencyCost(head.get(), second.get(), nullptr, walk) - alone, agentMarked ? 6 : 0);
    }
}

TEST_F(StructureCostTest, AnEmptyRequiredFirstSlotCostsAThousand)
{
    auto node = Phrase(0x10, 0);
    PhraseMember slot;
    slot.slotType = 33;  // not a first slot of the noun kind: the slot penalty leaves it alone
    slot.slotFlags.set(12);
    node->candidates[0].members.push_back(slot);
    const std::int32_t without = m_analyzer.NodeCost(node.get());
    // The slot is empty in both calls. Flag 3 on the reading is the one thing that changes, so the
    // difference is the whole penalty.
    node->candidates[0].flags.set(3);
    EXPECT_EQ(m_analyzer.NodeCost(node.get()) - without, 1000);
}

TEST_F(StructureCostTest, APatentClauseInNoSlotCostsTwoHundred)
{
    JDPattern pattern;
    pattern.rinfo = {32};
    auto parent = Phrase(0x10, 1);
    parent->candidates[0].pattern = &pattern;
    // Allocated with plain new because DeletePhraseTree releases this node at the end together
    // with the adjective hung under it. Holding it in a unique_ptr would free it twice.
    auto* node = new PhraseNode();
    node->kind = PhraseNode::kChartPhrase;
    node->data.category = 0x10;
    node->candidates.resize(1);
    parent->AddChildFirst(node);
    // The parent's pattern with 32 costs nothing by itself; the charge also needs patent analysis
    // to be on.
    EXPECT_EQ(m_analyzer.NodeCost(node), 0);
    SetPatentFlag(1);  // the engine property reaches the analyzer
    EXPECT_TRUE(IsPatentAnalysis());
    SetPatentFlag(0);
    SetPatentAnalysis(true);
    EXPECT_EQ(m_analyzer.NodeCost(node), 200);
    node->memberNumber = 1;
    EXPECT_EQ(m_analyzer.NodeCost(node), 0);

    // An adjective under that clause costs 1000 unless it is a plain predicative form.
    auto* adjective = new PhraseNode();
    adjective->kind = PhraseNode::kChartPhrase;
    adjective->data.category = 34;
    adjective->data.kind = 2;
    adjective->candidates.resize(1);
    adjective->memberNumber = 1;
    node->AddChildFirst(adjective);
    // Charged for kind 2 and kind 8 alike, so it is kept apart from the 1000 that kind 8 escapes.
    const std::int32_t formBits = 10;
    EXPECT_EQ(m_analyzer.NodeCost(adjective), formBits + 1000);
    adjective->data.kind = 8;
    EXPECT_EQ(m_analyzer.NodeCost(adjective), formBits);
    DeletePhraseTree(node);
}

TEST_F(StructureCostTest, AGroupOpenedByAConjunctiveParticleChargesTopicDependents)
{
    auto entry = std::make_unique<JDEntry>();
    entry->patterns.resize(1);
    entry->patterns[0].rinfo = {45};
    auto verb = Phrase(33, 1);
    auto* topic = new PhraseNode();
    topic->kind = PhraseNode::kChartPhrase;
    topic->data.category = 0x10;
    topic->candidates.resize(1);
    topic->tailCodes[3] = 0xE01;
    verb->AddChildFirst(topic);
    // INT32_MAX as the limit keeps the evaluation from being cut short, so the totals can be
    // subtracted.
    const std::int32_t plain = m_analyzer.StructureCost(verb.get(), INT32_MAX);
    EXPECT_FALSE(m_analyzer.PendingGroupMarker());
    verb->conjunctiveEntry = std::move(entry);
    EXPECT_EQ(m_analyzer.StructureCost(verb.get(), INT32_MAX) - plain, 40);
    // The marker reflects the latest StructureCost call: false without the entry, true with it,
    // and false again after the entry is removed.
    EXPECT_TRUE(m_analyzer.PendingGroupMarker());
    topic->tailCodes[2] = 0xC01;  // a comma phrase is not charged
    const std::int32_t comma = m_analyzer.StructureCost(verb.get(), INT32_MAX);
    verb->conjunctiveEntry.reset();
    // With the comma in place the total is the same with and without the entry, so the 40 is gone.
    EXPECT_EQ(m_analyzer.StructureCost(verb.get(), INT32_MAX), comma);
    EXPECT_FALSE(m_analyzer.PendingGroupMarker());
    DeletePhraseTree(topic);
}

TEST_F(StructureCostTest, ATopPhraseFillsNoSlotWhateverAnEarlierStructureLeftInIt)
{
    // A noun closed by a comma that fills no slot costs 20 more than one that fills a slot.
    auto noun = Phrase(0x10, 0);
    noun->tailCodes[2] = 0xC01;
    const std::int32_t alone = m_analyzer.StructureCost(noun.get(), INT32_MAX);
    noun->memberNumber = 1;  // left by an earlier structure in which the noun filled a slot of its head
    // If the old slot number still counted, this total would be 20 lower, so equality shows it is
    // cleared before the noun is priced.
    EXPECT_EQ(m_analyzer.StructureCost(noun.get(), INT32_MAX), alone);
    EXPECT_EQ(noun->memberNumber, 0);
}

}  // namespace
