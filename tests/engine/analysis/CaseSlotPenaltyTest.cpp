/*
 * Checks the costs given to a phrase for the state of its case slots and to dependents that stand
 * outside them. The phrases are built by hand with a single candidate reading, whose members are
 * the slots; a slot is either left empty or bound to another phrase. Higher sums are worse, and a
 * good match counts negative.
 */
#include "analysis/CaseSlotPenalty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A first case of 0 leaves the slot without case codes. The flags are bit numbers, not masks.
PhraseMember Slot(std::uint16_t firstCase, std::vector<int> flags = {})
{
    PhraseMember slot;
    if (firstCase != 0) {
        slot.caseCount = 1;
        slot.caseCodes[0] = firstCase;
    }
    for (int f : flags)
        slot.slotFlags.set(static_cast<std::size_t>(f));
    return slot;
}

// The phrases are held by pointer, so a returned reference stays valid when the vector grows with
// later calls. One candidate is created at once because the tests write to candidates[0] directly.
PhraseNode& Phrase(std::vector<std::unique_ptr<PhraseNode>>& keep, std::int32_t category)
{
    keep.push_back(std::make_unique<PhraseNode>());
    PhraseNode& node = *keep.back();
    node.kind = PhraseNode::kChartPhrase;
    node.data.category = category;
    node.candidates.resize(1);
    return node;
}

// The score is -10 when the lists share a whole field, 100 when they share none, and 0 when the
// first list is empty. "a\tb" and "c\tb" share "b", whereas "ab" does not match the fields "a" and
// "b". Empty fields can match each other too.
TEST(CaseSlotPenalty, TabListMatchCases)
{
    struct Case {
        const char* a;
        const char* b;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"", "x", 0},      {"", "", 0},          {"x", "", 100},        {"a\tb", "c\tb", -10},
        {"a", "b", 100},   {"a\t", "b", 100},    {"a\t\tb", "\t", -10}, {"a\t\tb", "b\t", -10},
        // A leading tab opens an empty field; a final tab does not.
        {"\tx", "\ty", -10}, {"a\t", "\t", 100},   {"ab", "a\tb", 100},  {"x\ty", "y", -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabListMatch(c.a, c.b), c.expected) << '"' << c.a << "\" / \"" << c.b << '"';
}

TEST(CaseSlotPenalty, SlotsAddTheirStates)
{
    std::vector<std::unique_ptr<PhraseNode>> keep;
    int walk = 0;

    // An empty が slot on a node bound as a clause costs only the extra cost.
    PhraseNode& clause = Phrase(keep, 33);
    clause.boundSlotMatch = 126;
    clause.candidates[0].members = {Slot(0x101)};
    clause.candidates[0].members[0].bindCost = 30;
    // The result is the 20 passed in; the 30 stored as bindCost is not charged.
    EXPECT_EQ(CaseSlotPenalty(clause, false, 20, false, walk), 20);

    // Flag 3 on an empty slot forbids; an exhausted reading adds 1000 for every empty slot.
    PhraseNode& flagged = Phrase(keep, 33);
    flagged.candidates[0].members = {Slot(0x102, {3})};
    flagged.candidates[0].members[0].slotType = 33;
    EXPECT_EQ(CaseSlotPenalty(flagged, false, 0, false, walk), 1000);
    flagged.candidates[0].exhausted = 1;
    // 1000 for the flag plus 1000 for the one empty slot of an exhausted reading.
    EXPECT_EQ(CaseSlotPenalty(flagged, false, 0, false, walk), 2000);

    // A second は bound in the slots adds 6.
    PhraseNode& owner = Phrase(keep, 33);
    PhraseNode& first = Phrase(keep, 0x10);
    PhraseNode& second = Phrase(keep, 0x10);
    first.particleCode = second.particleCode = 0x201;
    first.index = 0;
    second.index = 1;
    owner.index = 5;
    owner.candidates[0].members = {Slot(0x102), Slot(0x103)};
    for (PhraseMember& m : owner.candidates[0].members)
        m.slotType = 33;
    owner.candidates[0].members[0].Bind(&first, 0);
    owner.candidates[0].members[1].Bind(&second, 0);
    // Each of the two bound slots contributes -10, and the second は adds 6, which makes -14.
    EXPECT_EQ(CaseSlotPenalty(owner, false, 0, false, walk), -10 - 10 + 6);
    EXPECT_EQ(first.memberNumber, 1);

    // Class group 0x40 under a class-0x50 parent: nothing.
    PhraseNode& parent = Phrase(keep, 0x50);
    PhraseNode& grouped = Phrase(keep, 33);
    grouped.phraseClass = 0x41;
    grouped.candidates[0].members = {Slot(0x102, {3})};
    parent.AddChildFirst(&grouped);
    // The same flagged empty slot cost 1000 above; under this parent the slots are not counted at
    // all.
    EXPECT_EQ(CaseSlotPenalty(grouped, false, 0, false, walk), 0);
    grouped.parent = nullptr;
}

// Case 0x101 costs 20 and 0x104 nothing, while a dependent without any candidate reading costs
// 100. The head has no slots, so it has no bound member.
TEST(CaseSlotPenalty, MemberPenaltyOfADependentOutsideTheSlots)
{
    std::vector<std::unique_ptr<PhraseNode>> keep;
    PhraseNode& head = Phrase(keep, 33);
    PhraseNode& ga = Phrase(keep, 0x10);
    ga.caseCode = 0x101;
    EXPECT_EQ(MemberPenalty(ga, head), 20);
    PhraseNode& de = Phrase(keep, 0x10);
    de.caseCode = 0x104;
    EXPECT_EQ(MemberPenalty(de, head), 0);
    PhraseNode& without = Phrase(keep, 0x10);
    without.candidates.clear();
    EXPECT_EQ(MemberPenalty(without, head), 100);
    EXPECT_FALSE(HasBoundMember(head));
}

}  // namespace
