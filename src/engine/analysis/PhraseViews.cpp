/*
 * Answers questions about a phrase node from its current reading and selected translation, falling
 * back to 0, null or false when these are absent, and keeps the node's 64 state flags, which lie
 * split over two 32-bit words.
 */
#include "analysis/JEKakari.h"
#include "analysis/PhraseNode.h"

#include <bitset>

namespace {

std::bitset<64> StateBits(const PhraseNode& node)
{
    // The cast widens stateHigh before the shift, since shifting a 32-bit value by 32 is
    // undefined. Bit 34 is thus 0x4 of stateHigh.
    return std::bitset<64>((static_cast<std::uint64_t>(node.stateHigh) << 32) | node.state);
}

void StoreStateBits(PhraseNode& node, const std::bitset<64>& bits)
{
    const std::uint64_t word = bits.to_ullong();
    node.state = static_cast<std::uint32_t>(word);
    node.stateHigh = static_cast<std::uint32_t>(word >> 32);
}

// Climbs through unsupplemented noun parents until one hangs directly on the root; real siblings
// rule the phrase out only at that top level.
bool IsAloneUnder(const PhraseNode& node)
{
    const PhraseNode* parent = node.parent;
    if (!IsRealPhrase(&node) || parent == nullptr || !node.data.items.empty() || (node.data.flags & 0x200))
        return false;
    if (parent->kind == PhraseNode::kRoot)
        return !IsRealPhrase(node.prev) && !IsRealPhrase(node.next);
    return parent->IsNoun() && !parent->IsSupplemented() && IsAloneUnder(*parent);
}

}  // namespace

void PhraseCandidate::GetEnglishPos(std::int32_t& out) const
{
    const JDEWord* word = pattern != nullptr ? CurrentEnglishWord(*pattern) : nullptr;
    out = word != nullptr ? word->epos : 0;
}

const JDTrans* PhraseNode::GetSelectedTranslation() const
{
    return data.entry != nullptr ? data.entry->GetTransAt(headPos) : nullptr;
}

std::int32_t PhraseNode::GetCandidateCategory() const
{
    const PhraseCandidate* reading = GetCurrentCandidate();
    if (reading == nullptr || reading->features.Numbers().empty())
        return 0;
    // A first number of 54 answers 53; a first number of 1 answers 0, the same as no reading.
    return reading->features.Numbers().front() - 1;
}

bool PhraseNode::HasCountableTranslation() const
{
    const JDTrans* trans = GetSelectedTranslation();
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    return IsRealPhrase(this) && IsNoun() && elem != nullptr && elem->word != nullptr && elem->word->number != 2 &&
           secondCaseCode != 0;
}

bool PhraseNode::IsBareNounAlone() const
{
    return IsAloneUnder(*this);
}

// A bit of 64 or more makes the bitset throw std::out_of_range, here and in the two setters below.
bool PhraseNode::TestStateBit(std::size_t bit) const
{
    return StateBits(*this).test(bit);
}

void PhraseNode::SetStateBit(std::size_t bit)
{
    StoreStateBits(*this, StateBits(*this).set(bit));
}

void PhraseNode::ClearStateBit(std::size_t bit)
{
    StoreStateBits(*this, StateBits(*this).reset(bit));
}
