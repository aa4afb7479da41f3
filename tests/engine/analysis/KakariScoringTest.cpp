/*
 * Checks what it costs to put a filler phrase into a slot of an owner's frame, and which slot each
 * attachment function picks. The tests build both phrases by hand: Slot makes a frame member,
 * Phrases owns the nodes and patterns, and Score asks ScoreDependency about one filler and one
 * slot. Later tests call the wider entry points, which report their choice as SlotFill entries in
 * an AttachmentWork. The scoring mode is reached through a free function, not through the
 * analyzer, so a test that changes it has to put it back to 0.
 */
#include "analysis/JEKakari.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// These two categories have no relation to each other. A kHum filler on a kHum slot is an exact
// fit with distance 0, and on a kArt slot it is a weak fit with distance 9.
constexpr int kHum = 6;
constexpr int kArt = 27;

// Builds a free slot from the case codes it takes, the categories it wants and its flags. The case
// codes are written by index without a resize, so the list must fit the storage that PhraseMember
// brings. An empty case list leaves caseCount at 0. Flags are bit numbers and not masks, so {27}
// sets bit 27.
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
    // Each node has its own heap object, so the references handed out by Noun and Owner stay valid
    // when this vector grows.
    std::vector<std::unique_ptr<PhraseNode>> nodes;
    // Frames point at these patterns without owning them, so every pattern made for a noun is kept
    // here while the test runs. Moving the unique_ptr into the vector does not move the pattern
    // itself.
    std::vector<std::unique_ptr<JDPattern>> patterns;

    // Makes a noun with one reading. The categories go on the frame and the restrictions go into
    // the pattern's rinfo. With caseCode 0 the particle count is left alone, which gives a noun
    // without a particle. Each call pushes exactly one pattern, so patterns.back() is the new
    // noun's pattern until the next push.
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
    // Makes a phrase with one frame whose members are the given slots in the given order. Slot
    // numbers in the tests, and links such as altSlot and linkedSlot, are positions in this list.
    // No pattern is set on the frame, and the self slot test relies on that.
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

// Every test gets a new analyzer and an empty phrase store, because GoogleTest constructs the
// fixture again for each one. The scoring mode is not part of the fixture.
class KakariScoringTest : public ::testing::Test {
protected:
    std::int32_t Score(PhraseNode& filler, PhraseNode& owner, std::size_t slot, SlotFill& fill)
    {
        // The slot is passed both as a member and as its index, and the two must name the same
        // entry, since a slot's answer can depend on the slot before it. The index is not checked
        // against the member count.
        return m_analyzer.ScoreDependency(filler, &owner, owner.candidates[0].members[slot], static_cast<int>(slot),
                                          ScoringContext{}, fill);
    }

    JEKakari m_analyzer{nullptr, 1};
    Phrases m_phrases;
};

// Each row tries one kHum noun on an owner with a single slot. A cost of 1000 is a refusal, and
// anything below it is a usable fill.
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
    // The costs build on 8 for an exact fit. Flag 1 adds 2, giving 10, and reading へ as に also
    // adds 2. Reading の as が adds nothing. A filler without a semantic fit costs 20 instead,
    // unless flag 2 turns that into a refusal.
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
        // For a refused filler only the cost is checked. The codes and the distance in those rows
        // are not compared, so changing them there has no effect on the test.
        if (c.cost < 1000) {
            EXPECT_EQ(fill.slotCode, c.slotCode) << c.what;
            EXPECT_EQ(fill.fillerCode, c.fillerCode) << c.what;
            EXPECT_EQ(fill.distance, c.distance) << c.what;
            // The fill has to name the very nodes that were scored and not copies, so the check
            // compares addresses.
            EXPECT_EQ(fill.filler, &filler) << c.what;
            EXPECT_EQ(fill.owner, &owner) << c.what;
        }
    }
}

// Flag 27 ties a slot to the one before it. While slot 0 is free, the を noun fits slot 1 at the
// plain cost of 8. Once slot 0 is bound, the same call gives 1000.
TEST_F(KakariScoringTest, FlagTwentySevenWantsTheSlotBeforeEmpty)
{
    PhraseNode& filler = m_phrases.Noun(0x102, {kHum});
    PhraseNode& other = m_phrases.Noun(0x101, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({0x102}, {kHum}, {27})});
    SlotFill fill;
    EXPECT_EQ(Score(filler, owner, 1, fill), 8);
    // Slot 0 is filled by hand here, so the only change between the two scores is the bound
    // neighbour. The second argument of Bind is the cost kept with the binding.
    owner.candidates[0].members[0].Bind(&other, 0);
    SlotFill second;
    EXPECT_EQ(Score(filler, owner, 1, second), 1000);
}

// With pairMode 2 a filler without any relation gives -40, while equal categories give 9. This
// scale runs the other way from SlotFill::distance, where 0 is the exact fit and 9 the weak one.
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

// Neither noun has a particle, so only the categories decide, and flag 2 on both slots rules out
// weak fits. The kArt noun sits in the kHum slot. The only arrangement that holds both phrases
// moves it to slot 0 and gives slot 1 to the new filler.
TEST_F(KakariScoringTest, ReassignmentSwapsTwoPhrasesThatFitEachOthersSlot)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& bound = m_phrases.Noun(0, {kArt});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kArt}, {2}), Slot({0x102}, {kHum}, {2})});
    PhraseCandidate& frame = owner.candidates[0];
    frame.members[1].Bind(&bound, 0);  // the wrong slot: only slot 0 fits it, only slot 1 the new filler
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.ReassignSlots(filler, owner, frame, -1, -1, ScoringContext{}, work), 1);
    // Two phrases need three entries. The first has a null filler and empties slot 1, so entries
    // applied in list order free the slot before it is filled again.
    ASSERT_EQ(work.slotFills.size(), 3u);
    EXPECT_EQ(work.slotFills[0].member, &frame.members[1]);  // slot 1 loses its phrase
    EXPECT_EQ(work.slotFills[0].filler, nullptr);
    EXPECT_EQ(work.slotFills[1].filler, &filler);
    EXPECT_EQ(work.slotFills[1].member, &frame.members[1]);
    EXPECT_EQ(work.slotFills[2].filler, &bound);
    EXPECT_EQ(work.slotFills[2].member, &frame.members[0]);
    // The mode must be 0 again after the call. If it stayed at 1, later scoring would accept
    // nominal frames that mode 0 refuses.
    EXPECT_EQ(ScoringMode(), 0);
}

// The new filler has no particle and slot 0 is already held by a が phrase. That phrase may leave
// only for the slot named by linkedSlot. In the first owner slot 1 is free, so the filler gets in.
// In the second owner slot 1 is taken, so the answer is 0.
TEST_F(KakariScoringTest, ReassignmentMovesABoundGaOnlyWhileItsLinkedSlotIsOpen)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& ga = m_phrases.Noun(0x101, {kHum});
    PhraseNode& other = m_phrases.Noun(0x101, {kHum});
    PhraseMember linked = Slot({0x101}, {kHum});
    linked.linkedSlot = 1;
    PhraseNode& open = m_phrases.Owner({linked, Slot({0x101}, {kHum})});
    open.candidates[0].members[0].Bind(&ga, 0);
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, open, open.candidates[0], -1, -1, ScoringContext{}, work), 1);

    PhraseNode& taken = m_phrases.Owner({linked, Slot({0x101}, {kHum})});
    taken.candidates[0].members[0].Bind(&ga, 0);
    taken.candidates[0].members[1].Bind(&other, 0);
    AttachmentWork none;
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, taken, taken.candidates[0], -1, -1, ScoringContext{}, none), 0);
    // A failed reassignment must leave no entries behind, or a caller applying the list would
    // carry out half a move.
    EXPECT_TRUE(none.slotFills.empty());
}

// Ten usable slots are the most that a reassignment handles. With eleven equal free slots the
// answer is 0 although each of them fits, and with ten it is 1.
TEST_F(KakariScoringTest, ReassignmentRefusesMoreThanTenUsableSlots)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& owner = m_phrases.Owner(std::vector<PhraseMember>(11, Slot({0x101}, {kHum})));
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, owner, owner.candidates[0], -1, -1, ScoringContext{}, work), 0);
    PhraseNode& smaller = m_phrases.Owner(std::vector<PhraseMember>(10, Slot({0x101}, {kHum})));
    EXPECT_EQ(m_analyzer.ReassignSlots(filler, smaller, smaller.candidates[0], -1, -1, ScoringContext{}, work), 1);
}

// The を noun passes over the が slot and is recorded on slot 1. The entry's relation field holds
// the cost, here 8 for an exact fit.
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

// A nominal clause is judged by the slot that its original fills in the original's own predicate.
// The path goes from the clone through clonedFrom to the original, then to its parent, and there
// to the member that binds it, which wants kHum.
TEST_F(KakariScoringTest, ANominalClauseFillsOnlyWhereItsOwnSlotFits)
{
    // A supplied 準体の phrase cloned from a phrase that a が slot of its predicate binds.
    PhraseNode& predicate = m_phrases.Owner({Slot({0x101}, {kHum})});
    PhraseNode& original = m_phrases.Noun(0x101, {kHum});
    // Both links are needed: the child link leads from the noun up to its predicate, and the
    // binding tells which of the predicate's slots it fills.
    predicate.AddChildFirst(&original);
    predicate.candidates[0].members[0].Bind(&original, 0);
    PhraseNode& nominal = m_phrases.Noun(0, {kHum});
    nominal.kind = PhraseNode::kSupplied;
    nominal.candidates[0].code = 0x203;
    nominal.clonedFrom = &original;
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({0x101}, {1})});

    SlotFill fill;
    EXPECT_EQ(Score(nominal, owner, 0, fill), 1000);  // nominal frames need scoring mode 1
    // Mode 1 lets nominal frames be scored at all, as the refusal just above shows. It is set back
    // by hand below because a new fixture would not reset it.
    ScoringMode() = 1;
    SlotFill human;
    EXPECT_EQ(Score(nominal, owner, 0, human), 10);
    SlotFill other;
    // Both slots take が and the filler is the same, so the extra 100 over the cost of slot 0 comes
    // only from the slot's category.
    EXPECT_EQ(Score(nominal, owner, 1, other), 110);  // its own slot is human, this one is not
    ScoringMode() = 0;
    // The nodes belong to m_phrases and not to the tree, so the noun's link up to the predicate is
    // cut before the store is destroyed.
    original.parent = nullptr;
}

JDStrList List(const char* text)
{
    JDStrList list;
    list.Assign(text, ',');
    return list;
}

// Takes the slot by value, so it can wrap a Slot call inside an owner's list. The number is the
// position of the other slot in the same frame.
PhraseMember WithAlt(PhraseMember slot, int alt)
{
    slot.altSlot = alt;
    return slot;
}

PhraseMember WithRole(PhraseMember slot, int role)
{
    slot.role = role;
    return slot;
}

// The human に noun matches slot 0 by particle but not by category, and altSlot points it to slot
// 1, which fits exactly. In the second owner both slots fit equally well, and a tie does not move
// the phrase.
TEST_F(KakariScoringTest, ANiPhraseTakesTheFreeAlternativeSlotThatFitsBetter)
{
    PhraseNode& filler = m_phrases.Noun(0x103, {kHum});
    PhraseNode& owner = m_phrases.Owner({WithAlt(Slot({0x103}, {kArt}), 1), Slot({0x103}, {kHum})});
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 1);
    ASSERT_EQ(work.slotFills.size(), 1u);
    EXPECT_EQ(work.slotFills[0].member, &owner.candidates[0].members[1]);

    // An alternative that fits no better leaves the phrase in the first slot.
    PhraseNode& same = m_phrases.Owner({WithAlt(Slot({0x103}, {kHum}), 1), Slot({0x103}, {kHum})});
    AttachmentWork stays;
    ASSERT_EQ(m_analyzer.AttachByCase(filler, same, -1, ScoringContext{}, stays), 1);
    EXPECT_EQ(stays.slotFills[0].member, &same.candidates[0].members[0]);
}

// The role alone makes the difference for the time noun: the same case and category are refused on
// a slot of role 1 and accepted on a slot without a role. An inner particle is refused by role 2
// only at the strict level.
TEST_F(KakariScoringTest, SubjectAndObjectRoleSlotsRefuseTimesAndInnerParticles)
{
    constexpr int kTim = 104;
    PhraseNode& time = m_phrases.Noun(0x101, {kTim});
    PhraseNode& owner = m_phrases.Owner({WithRole(Slot({0x101}, {kTim}), 1)});
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.AttachByCase(time, owner, -1, ScoringContext{}, work), 0);
    PhraseNode& anyRole = m_phrases.Owner({Slot({0x101}, {kTim})});
    EXPECT_EQ(m_analyzer.AttachByCase(time, anyRole, -1, ScoringContext{}, work), 1);

    PhraseNode& inner = m_phrases.Noun(0x101, {kHum});
    inner.innerCode2 = 0x201;
    PhraseNode& human = m_phrases.Owner({WithRole(Slot({0x101}, {kHum}), 2)});
    EXPECT_EQ(m_analyzer.AttachByCase(inner, human, -1, ScoringContext{}, work), 0);
    // One step of relaxation turns the refusal into a fill that costs 20 more, so 8 becomes 28.
    // The work object still serves the earlier calls of this test, which is why the newest entry
    // is read from the back.
    m_analyzer.relaxLevel = 1;
    ASSERT_EQ(m_analyzer.AttachByCase(inner, human, -1, ScoringContext{}, work), 1);
    EXPECT_EQ(work.slotFills.back().relation, 8 + 20);
    m_analyzer.relaxLevel = 0;
}

// Two things must hold for the second が: the slot bound by the first one has role 3, and a free
// slot has role 4. That free slot lists only を, yet it takes the が noun at 8 + 4 = 12. With no
// role on the bound slot, the same filler finds nothing.
TEST_F(KakariScoringTest, ABoundGaSendsASecondGaToTheSlotsOfRoleFour)
{
    PhraseNode& first = m_phrases.Noun(0x101, {kHum});
    PhraseNode& filler = m_phrases.Noun(0x101, {kHum});
    PhraseNode& owner = m_phrases.Owner({WithRole(Slot({0x101}, {kHum}), 3), WithRole(Slot({0x102}, {kHum}), 4)});
    owner.candidates[0].members[0].Bind(&first, 0);
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 1);
    ASSERT_EQ(work.slotFills.size(), 1u);
    EXPECT_EQ(work.slotFills[0].member, &owner.candidates[0].members[1]);
    EXPECT_EQ(work.slotFills[0].relation, 8 + 4);  // the particle is not compared; role 4 adds 4
    EXPECT_EQ(ScoringMode(), 0);

    // Outside a slot of role 3 the bound が keeps its slot and the new one finds none.
    PhraseNode& plain = m_phrases.Owner({Slot({0x101}, {kHum}), WithRole(Slot({0x102}, {kHum}), 4)});
    plain.candidates[0].members[0].Bind(&first, 0);
    AttachmentWork none;
    EXPECT_EQ(m_analyzer.AttachByCase(filler, plain, -1, ScoringContext{}, none), 0);
}

// Slot 0 takes both に and を, while slot 1 takes only に. The に phrase was bound to slot 0 first,
// and the を phrase can go nowhere else, so に has to give way.
TEST_F(KakariScoringTest, AWoPhraseMovesABoundNiPhraseToItsAlternativeSlot)
{
    PhraseNode& ni = m_phrases.Noun(0x103, {kHum});
    PhraseNode& wo = m_phrases.Noun(0x102, {kHum});
    PhraseNode& owner = m_phrases.Owner({WithAlt(Slot({0x103, 0x102}, {kHum}), 1), Slot({0x103}, {kHum})});
    PhraseCandidate& frame = owner.candidates[0];
    frame.members[0].Bind(&ni, 5);
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachByCase(wo, owner, -1, ScoringContext{}, work), 1);
    // The move of the に phrase is already carried out in the frame when the call returns, and its
    // binding cost of 5 goes with it. The を phrase is only recorded in the work list. Code that
    // gives up on the result still finds the frame changed.
    EXPECT_EQ(GetMemberPhrase(frame.members[1]), &ni);
    EXPECT_EQ(frame.members[1].bindCost, 5);
    ASSERT_EQ(work.slotFills.size(), 1u);
    EXPECT_EQ(work.slotFills[0].member, &frame.members[0]);
    EXPECT_EQ(work.slotFills[0].filler, &wo);
}

// The が slot is held by a nominal clause that has no other slot to go to, so both calls answer 0
// and record no fill. Only pendingOwner tells the two cases apart: it is set when the owner's
// frame has frameMode 1.
TEST_F(KakariScoringTest, ANominalClauseThatCannotMoveLeavesThePendingOwner)
{
    PhraseNode& nominal = m_phrases.Noun(0, {kHum});
    nominal.kind = PhraseNode::kSupplied;
    nominal.candidates[0].code = 0x203;
    PhraseNode& filler = m_phrases.Noun(0x101, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum})});
    owner.candidates[0].members[0].Bind(&nominal, 0);
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 0);
    EXPECT_EQ(m_analyzer.pendingOwner, nullptr);  // not a nominal frame
    owner.candidates[0].frameMode = 1;
    EXPECT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 0);
    EXPECT_EQ(m_analyzer.pendingOwner, &owner);
    EXPECT_TRUE(work.slotFills.empty());
}

// A も phrase has no slot of its own here. On a head of kind 3 it is tried again as が and lands in
// the が slot, so the fill reports slot code 0x101. The human noun carries the same tail code, so
// its refusal comes from its category.
TEST_F(KakariScoringTest, ATopicStandInRetriesAsGaOnAVerbHead)
{
    PhraseNode& filler = m_phrases.Noun(0x202, {kArt});  // も
    filler.tailCodes[3] = 0xE01;
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kArt})});
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 0);  // not a kind-3 head
    owner.kind = 3;
    ASSERT_EQ(m_analyzer.AttachByCase(filler, owner, -1, ScoringContext{}, work), 1);
    EXPECT_EQ(work.slotFills.back().slotCode, 0x101);
    EXPECT_EQ(ScoringMode(), 0);

    PhraseNode& human = m_phrases.Noun(0x202, {kHum});  // a human topic does not retry
    human.tailCodes[3] = 0xE01;
    PhraseNode& humanOwner = m_phrases.Owner({Slot({0x101}, {kHum})});
    humanOwner.kind = 3;
    EXPECT_EQ(m_analyzer.AttachByCase(human, humanOwner, -1, ScoringContext{}, work), 0);
}

// AttachFirstSlot takes a slot without case codes by its meaning alone: 8 for an exact fit, 20 for
// none. A slot that names only other words, or one of slotType 126, gives 0 and records nothing.
TEST_F(KakariScoringTest, FirstSlotCostsFollowTheSemanticFit)
{
    struct Case {
        const char* what;
        int fillerCategory;
        PhraseMember slot;
        int result;
        std::int32_t cost;
    };
    PhraseMember wordsOnly = Slot({}, {});
    wordsOnly.words = List("x");
    const Case cases[] = {
        {"exact fit", kHum, Slot({}, {kHum}), 1, 8},
        {"no fit", kArt, Slot({}, {kHum}), 1, 20},
        {"a words-only slot that names another word", kHum, wordsOnly, 0, 0},
        {"a clause slot", kHum, [] { auto s = Slot({}, {kHum}); s.slotType = 126; return s; }(), 0, 0},
    };
    for (const Case& c : cases) {
        PhraseNode& filler = m_phrases.Noun(0, {c.fillerCategory});
        PhraseNode& owner = m_phrases.Owner({c.slot});
        AttachmentWork work;
        // The owner comes first here, while the other attachment calls take the filler first. Both
        // have the same type, so the compiler does not catch swapped arguments.
        ASSERT_EQ(m_analyzer.AttachFirstSlot(owner, filler, work), c.result) << c.what;
        if (c.result == 1) {
            ASSERT_EQ(work.slotFills.size(), 1u) << c.what;
            EXPECT_EQ(work.slotFills[0].relation, c.cost) << c.what;
            // The chosen frame is noted on the filler during the call itself, not through the work
            // list.
            EXPECT_EQ(filler.savedFrame, &owner.candidates[0]) << c.what;
        } else {
            EXPECT_TRUE(work.slotFills.empty()) << c.what;
        }
    }
}

// The noun would fit the が slot for 8, but a last slot with flag 23 takes it as a strict fill.
// ScoreDependency refuses such a slot, so this entry point is the way to fill it. The cost grows
// with the owner's index: 30 at index 1 and 40 at index 3.
TEST_F(KakariScoringTest, LastSlotStrictFillCostsByDistance)
{
    PhraseNode& filler = m_phrases.Noun(0x101, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}), Slot({}, {kHum}, {23})});
    owner.index = 1;
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachLastSlot(filler, owner, work), 1);
    EXPECT_EQ(work.slotFills.back().relation, 30);
    EXPECT_TRUE(work.slotFills.back().strict);
    owner.index = 3;
    ASSERT_EQ(m_analyzer.AttachLastSlot(filler, owner, work), 1);
    EXPECT_EQ(work.slotFills.back().relation, 40);
    // Without a strict or clause last slot the ordinary attachment decides.
    PhraseNode& plain = m_phrases.Owner({Slot({0x101}, {kHum})});
    ASSERT_EQ(m_analyzer.AttachLastSlot(filler, plain, work), 1);
    EXPECT_EQ(work.slotFills.back().member, &plain.candidates[0].members[0]);
    EXPECT_FALSE(work.slotFills.back().strict);
}

// The slot with flag 5 is free and the other one is bound. The filler keeps case 0x101 in every
// row and only particleCode changes. が fills the slot for 28, に gives 0, and で gives -1 at the
// strict level but 0 after one step of relaxation.
TEST_F(KakariScoringTest, HeadSlotOfAPredicateNounByTheLastParticle)
{
    struct Case {
        std::uint16_t particle;
        int relax;
        int result;
        std::int32_t cost;
    };
    const Case cases[] = {{0x101, 0, 1, 8 + 20}, {0x103, 0, 0, 0}, {0x104, 0, -1, 0}, {0x104, 1, 0, 0}};
    for (const Case& c : cases) {
        PhraseNode& bound = m_phrases.Noun(0x102, {kHum});
        PhraseNode& filler = m_phrases.Noun(0x101, {kHum});
        filler.particleCode = c.particle;
        PhraseNode& owner = m_phrases.Owner({Slot({0x101}, {kHum}, {5}), Slot({0x102}, {kHum})});
        owner.kind = 3;
        owner.data.flags = 0x800;
        owner.candidates[0].members[1].Bind(&bound, 0);
        m_analyzer.relaxLevel = c.relax;
        AttachmentWork work;
        EXPECT_EQ(m_analyzer.AttachHeadSlot(filler, owner, work), c.result) << std::hex << c.particle;
        if (c.result == 1) {
            EXPECT_EQ(work.slotFills.back().relation, c.cost);
            // The number 27 is left in the work list for the phrase, so the caller has to apply
            // the work for it to take effect.
            EXPECT_EQ(work.setOnPhrase, std::vector<int>{27});
        }
        EXPECT_EQ(ScoringMode(), 0);
    }
    m_analyzer.relaxLevel = 0;
}

// Slot 1 is bound, so the last free slot is slot 0 for both entry points. AttachLastFreeSlot takes
// 10 off the cost, and 8 - 10 = -2 is a valid result, so a negative cost must not be read as a
// refusal.
TEST_F(KakariScoringTest, FreeSlotEntryPointsTakeTheLastFreeSlot)
{
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& other = m_phrases.Noun(0, {kHum});
    PhraseNode& owner = m_phrases.Owner({Slot({}, {kHum}), Slot({}, {kHum})});
    PhraseCandidate& frame = owner.candidates[0];
    frame.members[1].Bind(&other, 0);
    AttachmentWork work;
    ASSERT_EQ(m_analyzer.AttachFreeSlot(filler, owner, work), 1);
    EXPECT_EQ(work.slotFills.back().member, &frame.members[0]);
    EXPECT_EQ(work.slotFills.back().relation, 8);
    ASSERT_EQ(m_analyzer.AttachLastFreeSlot(filler, owner, work), 1);
    EXPECT_EQ(work.slotFills.back().member, &frame.members[0]);
    EXPECT_EQ(work.slotFills.back().relation, 8 - 10);
    EXPECT_EQ(m_analyzer.AttachLastFreeSlotClass20(filler, owner, work), 2);

    // The answers of the two functions do not mean the same. For this weak fit AttachLastFreeSlot
    // still gives 1, while the class 20 variant gives 0. In the variant, 2 stands for a good fit
    // and 1 for a frame that has no slots at all.
    PhraseNode& weak = m_phrases.Noun(0x101, {kArt});  // a weak fit on a が slot
    weak.phraseClass = 20;
    PhraseNode& gaOwner = m_phrases.Owner({Slot({0x101}, {kHum})});
    EXPECT_EQ(m_analyzer.AttachLastFreeSlot(weak, gaOwner, work), 1);
    EXPECT_EQ(m_analyzer.AttachLastFreeSlotClass20(weak, gaOwner, work), 0);
    PhraseNode& noSlots = m_phrases.Owner({});
    EXPECT_EQ(m_analyzer.AttachLastFreeSlotClass20(weak, noSlots, work), 1);
    gaOwner.candidates[0].members[0].Bind(&other, 0);
    EXPECT_EQ(m_analyzer.AttachLastFreeSlot(weak, gaOwner, work), 0);
}

// The self slot compares the categories of the two patterns, not those of the frames. Related
// categories cost 0, unrelated ones 10, or 20 when the filler is human. Case code 84 on the record
// makes it strict, and then an unrelated filler is refused with -1.
TEST_F(KakariScoringTest, SelfSlotByTheCategoriesOfBothPatterns)
{
    struct Case {
        const char* what;
        std::vector<int> filler;
        std::vector<int> record;
        bool strict;
        int result;
        std::int32_t cost;
    };
    const Case cases[] = {
        {"related", {kHum}, {kHum}, false, 2, 0},
        {"unrelated with a human", {kHum}, {kArt}, false, 2, 20},
        {"unrelated, no human", {kArt}, {48}, false, 2, 10},
        {"unrelated and strict", {kArt}, {48}, true, -1, 0},
        {"related and strict", {kArt}, {kArt}, true, 2, 0},
    };
    for (const Case& c : cases) {
        PhraseNode& filler = m_phrases.Noun(0, {});
        // Noun has just pushed this filler's pattern, so back() is the right one only until
        // another pattern is added below.
        for (int f : c.filler)
            m_phrases.patterns.back()->features.Add(f);
        PhraseNode& owner = m_phrases.Owner({});
        auto pattern = std::make_unique<JDPattern>();
        pattern->passiveElem = std::make_unique<JDCaseElem>();
        for (int f : c.record)
            pattern->passiveElem->features.Add(f);
        if (c.strict) {
            const std::int32_t codes[] = {84, 0};
            pattern->passiveElem->AssignCases(codes);
        }
        owner.candidates[0].pattern = pattern.get();
        m_phrases.patterns.push_back(std::move(pattern));
        AttachmentWork work;
        ASSERT_EQ(m_analyzer.AttachSelfSlot(filler, owner, work), c.result) << c.what;
        if (c.result == 2) {
            // The fill points at the frame's self member, which is not one of the entries in
            // members.
            EXPECT_EQ(work.slotFills.back().member, &owner.candidates[0].self) << c.what;
            EXPECT_EQ(work.slotFills.back().relation, c.cost) << c.what;
            EXPECT_FALSE(work.slotFills.back().feature.IsValid()) << c.what;
        }
    }
    PhraseNode& filler = m_phrases.Noun(0, {kHum});
    PhraseNode& owner = m_phrases.Owner({});
    AttachmentWork work;
    EXPECT_EQ(m_analyzer.AttachSelfSlot(filler, owner, work), -1);  // the owner has no pattern
    auto bare = std::make_unique<JDPattern>();
    owner.candidates[0].pattern = bare.get();
    m_phrases.patterns.push_back(std::move(bare));
    // A pattern without a self slot record gives 1 and no fill, which differs both from a refusal
    // (-1) and from a filled self slot (2).
    EXPECT_EQ(m_analyzer.AttachSelfSlot(filler, owner, work), 1);
    EXPECT_TRUE(work.slotFills.empty());
}

TEST(KakariScoringHelpers, ListRelationsTextSearchAndTimeOrPlace)
{
    constexpr int kTim = 104, kLoc = 112, kOrg = 43;
    EXPECT_EQ(MaxRelationOfList(SemanticFeatureList{}, kHum), 0);
    EXPECT_EQ(MaxRelationOfList(SemanticFeatureList(kArt, kHum), kHum), 9);
    EXPECT_EQ(MaxRelationOfList(SemanticFeatureList(kArt), kHum), 0);

    struct Find {
        const char* list;
        const char* text;
        bool found;
    };
    // A * in front of other text is not matched as a character: *都 is found in 東京都に, which
    // contains no asterisk.
    const Find finds[] = {
        {"東京", "東京都", true}, {"*都", "東京都に", true}, {"*", "a*b", true}, {"大阪", "東京都", false}, {"", "東京", false},
    };
    for (const Find& f : finds)
        EXPECT_EQ(StrListFindIn(List(f.list), f.text), f.found) << f.list << " in " << f.text;

    // A place that also has category kOrg still counts, while a human noun with a time category
    // does not. A noun without categories does not count either.
    Phrases phrases;
    EXPECT_TRUE(IsTimeOrPlaceNotOrg(phrases.Noun(0, {kTim})));
    EXPECT_TRUE(IsTimeOrPlaceNotOrg(phrases.Noun(0, {kLoc, kOrg})));
    EXPECT_FALSE(IsTimeOrPlaceNotOrg(phrases.Noun(0, {kHum, kTim})));
    EXPECT_FALSE(IsTimeOrPlaceNotOrg(phrases.Noun(0, {})));
    EXPECT_TRUE(IsLocOtherThan1(kLoc));
    EXPECT_FALSE(IsLocOtherThan1(1));
    EXPECT_TRUE(Is48OrApr(48));
    EXPECT_FALSE(Is48OrApr(kHum));
}

}  // namespace
