#include "analysis/JEKakari.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kHum = 6;
constexpr int kArt = 27;

PhraseMember Slot(std::vector<std::uint16_t> cases, std::vector<int> categories, std::vector<int> flags = {})
{
    PhraseMember slot;
    slot.caseCount = static_cast<std::int32_t>(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        slot.caseCodes[i] = cases[i];
    for (int c : categories)
        slot.slotFeatures.Add(c);
    for (int f : flags)
        slot.slotFlags.set(static_cast<std::size_t>(f));
    return slot;
}

// Phrases of a test own their patterns.
struct Phrases {
    std::vector<std::unique_ptr<PhraseNode>> nodes;
    std::vector<std::unique_ptr<JDPattern>> patterns;

    PhraseNode& Noun(std::int32_t caseCode, std::vector<int> categories, std::vector<std::int32_t> restrictions = {})
    {
        auto pattern = std::make_unique<JDPattern>();
        pattern->rinfo = std::move(restrictions);
        auto node = std::make_unique<PhraseNode>();
        node->kind = PhraseNode::kChartPhrase;
        node->data.category = 0x10;
        node->caseCode = caseCode;
        if (caseCode != 0)
            node->particleCount = 1;
        PhraseCandidate frame;
        frame.pattern = pattern.get();
        for (int c : categories)
            frame.features.Add(c);
        node->candidates.push_back(frame);
        patterns.push_back(std::move(pattern));
        nodes.push_back(std::move(node));
        return *nodes.back();
    }
    PhraseNode& Owner(std::vector<PhraseMember> slots)
    {
        auto node = std::make_unique<PhraseNode>();
        node->kind = PhraseNode::kChartPhrase;
        node->data.category = 33;
        node->data.start = 100;
        PhraseCandidate frame;
        frame.members = std::move(slots);
        node->candidates.push_back(frame);
        nodes.push_back(std::move(node));
        return *nodes.back();
    }
};

class KakariScoringTest : public ::testing::Test {
protected:
    std::int32_t Score(PhraseNode& filler, PhraseNode& owner, std::size_t slot, SlotFill& fill)
    {
        return m_analyzer.ScoreDependency(filler, &owner, owner.candidates[0].members[slot], static_cast<int>(slot),
                                          ScoringContext{}, fill);
    }

    JEKakari m_analyzer{nullptr, 1};
    Phrases m_phrases;
};

TEST_F(KakariScoringTest, CostsOfAFillerInASlot)
{
    struct Case {
        const char* what;
        std::int32_t fillerCase;
        std::vector<std::int32_t> restrictions;
        PhraseMember slot;
        std::int32_t cost;
        std::int32_t slotCode;
        std::int32_t fillerCode;
        std::int32_t distance;
    };
    const Case cases[] = {
        {"が on a が slot, exact fit", 0x101, {}, Slot({0x101}, {kHum}), 8, 0x101, 0x101, 0},
        {"the same fit on a slot with flag 1 costs 2 more", 0x101, {}, Slot({0x101}, {kHum}, {1}), 10, 0x101, 0x101, 0},
        {"restriction 86 never fills", 0x101, {86}, Slot({0x101}, {kHum}), 1000, 0, 0, 9},
        {"へ read as に costs 2 more", 0x105, {}, Slot({0x103}, {kHum}), 10, 0x103, 0x105, 0},
        {"に itself", 0x103, {}, Slot({0x103}, {kHum}), 8, 0x103, 0x103, 0},
        {"へ on the causee slot is not read as に", 0x105, {}, [] { auto s = Slot({0x103}, {kHum}); s.causeeSlot = 1; return s; }(), 1000, 0, 0, 9},
        {"の read as が", 0x109, {}, Slot({0x101}, {kHum}), 8, 0x101, 0x109, 0},
        {"を on a が slot", 0x102, {}, Slot({0x101}, {kHum}), 1000, 0, 0, 9},
        {"an unrelated category is a weak fit", 0x101, {}, Slot({0x101}, {kArt}), 20, 0x101, 0x101, 9},
        {"flag 2 refuses a filler without fit", 0x101, {}, Slot({0x101}, {kArt}, {2}), 1000, 0x101, 0x101, 9},
        {"flag 23 is not filled this way", 0x101, {}, Slot({0x101}, {kHum}, {23}), 1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PhraseNode& filler = m_phrases.Noun(c.fillerCase, {kHum}, c.restrictions);
        PhraseNode& owner = m_phrases.Owner({c.slot});
        SlotFill fill;
        EXPECT_EQ(Score(filler, owner, 0, fill), c.cost) << c.what;
        if (c.cost < 1000) {
            EXPECT_EQ(fill.slotCode, c.slotCode) << c.what;
            EXPECT_EQ(fill.fillerCode, c.fillerCode) << c.what;
            EXPECT_EQ(fill.distance, c.distance) << c.what;
            EXPECT_EQ(fill.filler, &filler) << c.what;
            EXPECT_EQ(fill.owner, &owner) << c.what;
        }
    }
}

TEST_F(KakariScoringTest, FlagTwentySevenWantsTheSlotBeforeEmpty)
{
    PhraseNode& filler = m_phrases.Noun(0x102, {kHum});
    PhraseNode& other = m_phrases.Noun(0x101, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({0x102}, {kHum}, {27})});
    SlotFill fill;
    EXPECT_EQ(Score(filler, owner, 1, fill), 8);
    owner.candidates[0].members[0].Bind(&other, 0);
    SlotFill second;
    EXPECT_EQ(Score(filler, owner, 1, second), 1000);
}

TEST_F(KakariScoringTest, SemanticMatchOfAllPairsWithoutRelationIsMinusForty)
{
    PhraseNode& filler = m_phrases.Noun(0x101, {kArt});
    PhraseMember slot = Slot({0x101}, {kHum});
    slot.pairMode = 2;
    EXPECT_EQ(SemanticMatch(filler, slot, 1, false, ScoringContext{}), -40);
    PhraseMember related = Slot({0x101}, {kArt});
    related.pairMode = 2;
    EXPECT_EQ(SemanticMatch(filler, related, 1, false, ScoringContext{}), 9);
}

TEST_F(KakariScoringTest, ReassignmentSwapsTwoPhrasesThatFitEachOthersSlot)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& bound = m_phrases.Noun(0, {kArt});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kArt}, {2}), Slot({0x102}, {kHum}, {2})});
    PhraseCandidate& frame = owner.candidates[0];
    frame.members[1].Bind(&bound, 0);  // the wrong slot: only slot 0 fits it, only slot 1 the new filler
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.ReassignSlots(filler, owner, frame, -1, -1, ScoringContext{}, work), 1);
    ASSERT_EQ(work.slotFills.size(), 3u);
    EXPECT_EQ(work.slotFills[0].member, &frame.members[1]);  // slot 1 loses its phrase
    EXPECT_EQ(work.slotFills[0].filler, nullptr);
    EXPECT_EQ(work.slotFills[1].filler, &filler);
    EXPECT_EQ(work.slotFills[1].member, &frame.members[1]);
    EXPECT_EQ(work.slotFills[2].filler, &bound);
    EXPECT_EQ(work.slotFills[2].member, &frame.members[0]);
    EXPECT_EQ(ScoringMode(), 0);
}

TEST_F(KakariScoringTest, ReassignmentRefusesMoreThanTenUsableSlots)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& owner = m_phrases.Owner(std::vector<PhraseMember>(11, Slot({0x101}, {kHum})));
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, owner, owner.candidates[0], -1, -1, ScoringContext{}, work), 0);
    PhraseNode& smaller = m_phrases.Owner(std::vector<PhraseMember>(10, Slot({0x101}, {kHum})));
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, smaller, smaller.candidates[0], -1, -1, ScoringContext{}, work), 1);
}

TEST_F(KakariScoringTest, AttachToFrameRecordsTheSlotOfACaseParticle)
{
    PhraseNode& filler = m_phrases.Noun(0x102, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({0x102}, {kHum})});
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachToFrame(filler, owner, work), 1);
    ASSERT_EQ(work.slotFills.size(), 1u);
    EXPECT_EQ(work.slotFills[0].member, &owner.candidates[0].members[1]);
    EXPECT_EQ(work.slotFills[0].relation, 8);
    PhraseNode& nowhere = m_phrases.Noun(0x104, {kHum});  // で: no slot takes it
    AttachmentWork none;
    EXPECT_EQ(m_analyzer.AttachToFrame(nowhere, owner, none), 0);
}

TEST_F(KakariScoringTest, ANominalClauseFillsOnlyWhereItsOwnSlotFits)
{
    // A supplied 準体の phrase cloned from a phrase that a が slot of its predicate binds.
    PhraseNode& predicate = m_phrases.Owner({Slot({0x101}, {kHum})});
    PhraseNode& original = m_phrases.Noun(0x101, {kHum});
    predicate.AddChildFirst(&original);
    predicate.candidates[0].members[0].Bind(&original, 0);
    PhraseNode& nominal = m_phrases.Noun(0, {kHum});
    nominal.kind = PhraseNode::kSupplied;
    nominal.candidates[0].code = 0x203;
    nominal.clonedFrom = &original;
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({0x101}, {1})});

    SlotFill fill;
    EXPECT_EQ(Score(nominal, owner, 0, fill), 1000);  // nominal frames need scoring mode 1
    ScoringMode() = 1;
    SlotFill human;
    EXPECT_EQ(Score(nominal, owner, 0, human), 10);
    SlotFill other;
    EXPECT_EQ(Score(nominal, owner, 1, other), 110);  // its own slot is human, this one is not
    ScoringMode() = 0;
    original.parent = nullptr;
}

}  // namespace
