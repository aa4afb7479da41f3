// The entry points through which the attachment rules bind a dependent into one chosen slot of
// its head's frame.

#include "analysis/JEKakari.h"

#include <algorithm>

namespace {

// A score from here up means the filler cannot take the slot. Callers test for it before adding
// surcharges, so a surcharge never turns a fit into a refusal.
constexpr std::int32_t kImpossible = 1000;

// The scoring mode is back to 0 whenever an entry point returns.
struct ModeScope {
    // As a destructor it also covers the early returns between setting the mode and recording a
    // fill.
    ~ModeScope() { ScoringMode() = 0; }
};

bool IsFree(const PhraseMember& slot)
{
    // An entry whose phrase is null counts as free, just like an empty list.
    return slot.phrases.empty() || slot.phrases.front().phrase == nullptr;
}

bool FlagsAgree(const PhraseMember& slot, const PhraseNode& filler)
{
    // Flag 13 demands a filler of class group 40 and flag 14 refuses one, so a slot with both
    // accepts nothing.
    if (slot.slotFlags.test(13) && !filler.IsClassGroup40())
        return false;
    return !(slot.slotFlags.test(14) && filler.IsClassGroup40());
}

bool AnyHuman(const SemanticFeatureList& list)
{
    return list.AnyOf(&SemanticFeature::IsHUM);
}

// Appends the fill with the given cost and strictness, and keeps the frame's bindings on the filler
// so that the search can restore them.
void Record(AttachmentWork& work, SlotFill fill, PhraseMember& slot, PhraseNode& filler, PhraseNode& owner,
            PhraseCandidate& frame, std::int32_t cost, bool strict)
{
    // The fill is a by-value copy that already carries the distance and feature its caller worked
    // out; only the binding, cost and strictness are added here.
    fill.Set(&slot, &filler, &owner);
    fill.relation = cost;
    fill.strict = strict;
    work.slotFills.push_back(fill);
    filler.SaveMemberLists(&frame);
}

}  // namespace

// Tries the first member only, and only for slot type 0 or 16. Returns 1 when a fill was recorded,
// else 0. The owner comes before the filler here, unlike in the other entry points.
int JEKakari::AttachFirstSlot(PhraseNode& owner, PhraseNode& filler, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr || frame->members.empty() || filler.GetCurrentCandidate() == nullptr)
        return 0;
    PhraseMember& slot = frame->members.front();
    if ((slot.slotType != 0 && slot.slotType != 16) || (filler.data.flags & 0x1000000))
        return 0;
    // Negative refuses the filler, positive is a word match at cost 0, and zero leaves the
    // decision to the semantic features.
    const int words = MatchSlotWords(filler, slot);
    if (words < 0)
        return 0;
    SlotFill fill;
    std::int32_t cost = 0;
    if (words > 0) {
        fill.distance = 0;
    } else {
        const int fit = SemanticMatch(filler, slot, 0, false, ScoringContext{}, &fill.feature);
        // A fit of 9 gives cost 8 and distance 0, a fit of 4 gives 10 and 5, and a fit of 0 or
        // less gives 20 and 9.
        cost = fit >= 9 ? 8 : fit >= 1 ? 10 : 20;
        fill.distance = 9 - std::clamp(fit, 0, 9);
    }
    Record(work, fill, slot, filler, owner, *frame, cost, false);
    return 1;
}

int JEKakari::AttachLastSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame != nullptr && !frame->members.empty()) {
        PhraseMember& slot = frame->members.back();
        // A strict slot skips the tests for being free, for cases and for type; only the class
        // group flags can still turn the filler away.
        const bool strict = slot.slotFlags.test(23);
        const bool clauseType = slot.slotType == 33 || slot.slotType == 34 || slot.slotType == 126 || slot.slotType == 127;
        int clause = 0;
        const bool open = !strict && IsFree(slot) && slot.caseCount == 0 && clauseType &&
                          SlotTypeMatch(filler, slot, clause) != 0;
        if ((strict || open) && FlagsAgree(slot, filler)) {
            SlotFill fill;
            Record(work, fill, slot, filler, owner, *frame, PhraseNode::IsAdjacent(filler, owner) ? 30 : 40, strict);
            return 1;
        }
    }
    // Reached when the last slot did not take the filler, so the general frame search decides the
    // result.
    return AttachToFrame(filler, owner, work);
}

int JEKakari::AttachHeadSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr || frame->members.size() < 2)
        return 0;
    PhraseMember& slot = frame->members[0];
    // The first slot is filled only after the second one holds a real phrase.
    if (!IsFree(slot) || !IsRealPhrase(GetMemberPhrase(frame->members[1])) || owner.boundSlotMatch == 126)
        return 0;
    ModeScope scope;
    std::int32_t extra = 0;
    // For such an owner the particle decides: 0x201 adds 20 to the cost, 0x103 gives 0, and an
    // unlisted code gives -1, or 0 once relaxLevel is set.
    if ((owner.kind & 0xFF) == 3 && (owner.data.flags & 0x800)) {
        if (filler.particleCount != 1 && filler.particleCount != 2)
            return 0;
        switch (filler.particleCode) {
        case 0x101:
        case 0x201:
        case 0x202:
        case 0x204:
        case 0x205:
            extra = 20;
            break;
        case 0x103:
            return 0;
        default:
            return relaxLevel != 0 ? 0 : -1;
        }
    }
    // Must precede ScoreDependency, which runs under this mode; the scope above resets it on every
    // return.
    if ((frame->frameMode & 0xFFFF) == 0 || owner.subtype == 7 || owner.subtype == 8)
        ScoringMode() = 4;
    SlotFill fill;
    std::int32_t cost = ScoreDependency(filler, &owner, slot, 0, ScoringContext{}, fill);
    if (cost >= kImpossible)
        return 0;
    // A score of 10 with the particle surcharge of 20 becomes 30, and 50 for a time or place
    // filler at distance 3.
    cost += extra;
    if (IsTimeOrPlaceNotOrg(filler) && fill.distance > 0)
        cost += 20;
    Record(work, fill, slot, filler, owner, *frame, cost, false);
    if (slot.slotFlags.test(5))
        work.setOnPhrase.push_back(27);
    return 1;
}

int JEKakari::AttachFreeSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr || (filler.IsSymbolEntry() && filler.IsBareNoun()))
        return 0;
    const bool suffix = frame->code == 0x7002;
    if (suffix && !PhraseNode::IsAdjacent(filler, owner))
        return 0;
    ModeScope scope;
    // Runs from the last member to the first, and not at all for an empty frame. Slots that carry
    // cases are passed over, and the first acceptable slot wins even if an earlier one would be
    // cheaper.
    for (std::size_t k = frame->members.size(); k-- > 0;) {
        PhraseMember& slot = frame->members[k];
        if (!IsFree(slot) || slot.caseCount != 0)
            continue;
        SlotFill fill;
        std::int32_t cost = ScoreDependency(filler, &owner, slot, static_cast<int>(k), ScoringContext{}, fill);
        if (cost >= kImpossible)
            continue;
        // A poor score rules out a slot that names words; any other slot takes it capped, so 45
        // becomes 30.
        if (cost >= 30) {
            if (!slot.words.IsEmpty())
                continue;
            cost = 30;
        }
        // The time or place surcharge is tested first, so such a filler at distance 6 escapes the
        // suffix cap of 20.
        if (IsTimeOrPlaceNotOrg(filler) && fill.distance > 5)
            cost += 20;
        else if (suffix)
            cost = fill.distance == 0 ? 0 : std::min(cost, 20);
        Record(work, fill, slot, filler, owner, *frame, cost, false);
        return 1;
    }
    return 0;
}

// Unlike AttachFreeSlot, this commits to the last free slot, cases or not: if the score is
// impossible it returns 0 without trying earlier slots.
int JEKakari::AttachLastFreeSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    ModeScope scope;
    for (std::size_t k = frame->members.size(); k-- > 0;) {
        PhraseMember& slot = frame->members[k];
        if (!IsFree(slot))
            continue;
        SlotFill fill;
        std::int32_t cost = ScoreDependency(filler, &owner, slot, static_cast<int>(k), ScoringContext{}, fill);
        if (cost >= kImpossible)
            return 0;
        // The bonus can take the cost below zero: a score of 0 becomes -10, or 20 for a time or
        // place filler at distance 6.
        cost += IsTimeOrPlaceNotOrg(filler) && fill.distance >= 6 ? 20 : -10;
        Record(work, fill, slot, filler, owner, *frame, cost, false);
        return 1;
    }
    return 0;
}

// Returns 2 when a fill was recorded, 1 when the frame has no members and nothing needs recording,
// and 0 on failure.
int JEKakari::AttachLastFreeSlotClass20(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    if (frame == nullptr)
        return 0;
    if (frame->members.empty())
        return 1;
    ModeScope scope;
    for (std::size_t k = frame->members.size(); k-- > 0;) {
        PhraseMember& slot = frame->members[k];
        if (!IsFree(slot))
            continue;
        SlotFill fill;
        std::int32_t cost = ScoreDependency(filler, &owner, slot, static_cast<int>(k), ScoringContext{}, fill);
        // A class 20 filler is accepted only at distance 0.
        if (cost >= kImpossible || (filler.IsPhraseClass20() && fill.distance > 0))
            return 0;
        cost += IsTimeOrPlaceNotOrg(filler) && fill.distance >= 6 ? 20 : -10;
        Record(work, fill, slot, filler, owner, *frame, cost, false);
        return 2;
    }
    return 0;
}

// Binds the filler to the frame's own self slot instead of a member, judging by features alone.
// Returns -1 on refusal, 1 when the pattern has no passive element and nothing is recorded, and 2
// after recording.
int JEKakari::AttachSelfSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work)
{
    PhraseCandidate* frame = owner.GetCurrentCandidate();
    const PhraseCandidate* own = filler.GetCurrentCandidate();
    if (frame == nullptr || own == nullptr || frame->pattern == nullptr || own->pattern == nullptr)
        return -1;
    const JDCaseElem* record = frame->pattern->passiveElem.get();
    if (record == nullptr)
        return 1;
    const SemanticFeatureList& mine = own->pattern->features;
    const SemanticFeatureList& theirs = record->features;
    bool related = false;
    // One related pair among all combinations is enough; after that the short circuit skips
    // further Relation calls.
    for (int a : mine.Numbers())
        for (int b : theirs.Numbers())
            related = related || SemanticFeature::Relation(a, b) != 0;
    // Case 84 makes a feature relation mandatory; without that case, unrelated features only raise
    // the cost, to 20 if either side has a human feature and 10 otherwise.
    if (!related && record->HasCase(84))
        return -1;
    const std::int32_t cost = related ? 0 : AnyHuman(mine) || AnyHuman(theirs) ? 20 : 10;
    SlotFill fill;  // the feature stays empty
    Record(work, fill, frame->self, filler, owner, *frame, cost, false);
    return 2;
}
