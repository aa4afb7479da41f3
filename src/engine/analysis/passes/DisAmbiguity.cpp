/*
 * Marks dictionary patterns in a node sequence and removes readings that lose against another
 * reading of the same position. Marking goes from Run through Traverse to VisitEntry. Elimination
 * goes through DisAmbiguity::Apply, which keeps its place in the member pointers, asks Judge about
 * a pair and relinks the chain around a deleted node. Symmetric rules supply only Match, which
 * Judge tries with both roles. Some rules read the neighbours through m_position and
 * m_previousPosition, so they depend on Apply having set these.
 */
#include "analysis/passes/DisAmbiguity.h"

#include "analysis/passes/PassTerms.h"
#include "text/SJISText.h"

using namespace passterms;

void BDataTraverse::Run(BData* sequence)
{
    // Three nodes give 3 + 2 + 1 = 6 visits, so a Traverse must bear being repeated on a node.
    // Afterwards the start count is 3 and the step count 1, the length of the last walk.
    m_startCount = 0;
    for (BData* start = sequence; start != nullptr; start = start->next, ++m_startCount) {
        m_stepCount = 0;
        for (BData* node = start; node != nullptr; node = node->next, ++m_stepCount)
            Traverse(*node);
    }
}

void BDataJDEntryTraverse::Traverse(BData& node)
{
    m_node = &node;
    for (JDEntry* entry = node.OwnEntry(); entry != nullptr; entry = entry->next)
        VisitEntry(*entry);
}

void CAddJAAT::Traverse(BData& node)
{
    // Only adjective entries change: the others are not made the node's own.
    for (const JDEntry* entry = node.entry; entry != nullptr; entry = entry->next)
        if (entry->classCode == kAdjective) {
            BDataJDEntryTraverse::Traverse(node);
            return;
        }
}

void CAddJAAT::VisitEntry(JDEntry& entry)
{
    // Tested again because Traverse passes on the whole chain as soon as one of its entries is an
    // adjective.
    if (entry.classCode != kAdjective)
        return;
    for (JDPattern& pattern : entry.patterns) {
        for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
            const JDTrans* trans = pattern.GetTrans(t);
            if (trans == nullptr || trans->elems.size() < 2)
                continue;
            const JDTransElem& first = trans->elems.front();
            if (first.word || first.caseNo != 1)
                continue;
            const JDTransElem* current = trans->GetCurrentElem();
            if (current == nullptr || !current->word)
                continue;
            // One fitting translation is enough to mark the whole pattern, and setting the mark
            // again on a repeated visit changes nothing.
            if (current->word->epos == 0x53 || current->word->usage == 1)
                pattern.jaat = 1;
        }
    }
}

bool DisAmbiguity::IsProtected(const BData& node)
{
    for (const JDEntry* entry = node.entry; entry != nullptr; entry = entry->next)
        for (const JDPattern& pattern : entry->patterns)
            if (pattern.origin.kind == 2)
                return true;
    return false;
}

BData* DisAmbiguity::Apply(BData* sequence)
{
    BData* head = sequence;
    m_previousPosition = nullptr;
    m_position = head;
    while (m_position != nullptr) {
        m_previousAlternative = nullptr;
        m_current = m_position;
        while (m_current != nullptr) {
            // Trails m_alternative by one surviving node, so that a deleted alternative can be
            // unlinked from the singly linked chain.
            BData* predecessor = m_current;
            m_alternative = m_current->nextAlternative;
            bool currentDeleted = false;
            while (m_alternative != nullptr) {
                int verdict = Judge();
                // Asked after Judge for each pair, so an override can depend on the pair just
                // judged.
                const bool ignore = IgnoresProtection();
                // A protected loser turns the verdict into keeping both; the other node is not
                // deleted in its place.
                if (verdict == kDeleteCurrent && !ignore && IsProtected(*m_current))
                    verdict = kKeepBoth;
                if (verdict == kDeleteAlternative && !ignore && IsProtected(*m_alternative))
                    verdict = kKeepBoth;
                if (verdict == kDeleteCurrent) {
                    currentDeleted = true;
                    break;
                }
                if (verdict == kDeleteAlternative) {
                    BData* gone = m_alternative;
                    // The predecessor stays where it is: when B goes from A B C, A is next
                    // followed by C, and the current node is judged against C.
                    predecessor->nextAlternative = gone->nextAlternative;
                    m_alternative = gone->nextAlternative;
                    FreeDetachedNode(gone, false);
                    continue;
                }
                predecessor = m_alternative;
                m_alternative = m_alternative->nextAlternative;
            }
            if (!currentDeleted) {
                m_previousAlternative = m_current;
                m_current = m_current->nextAlternative;
                continue;
            }
            BData* gone = m_current;
            BData* following = gone->nextAlternative;
            // The position's first node carries the link to the next position, so deleting it
            // takes more than unlinking it from the alternatives.
            const bool wasHead = gone == m_position;
            if (!wasHead) {
                m_previousAlternative->nextAlternative = following;
            } else {
                // following is not null here, since the current node is only deleted while an
                // alternative stands after it. It has to take over the next link before gone is
                // freed.
                following->next = gone->next;
                Relink(head, m_previousPosition, following);
                m_position = following;
            }
            FreeDetachedNode(gone, wasHead);
            // m_previousAlternative is left alone, because the node before following is still the
            // same one, or still none at the head.
            m_current = following;
        }
        m_previousPosition = m_position;
        m_position = m_position->next;
    }
    return head;
}

// Depends on the order: the adverb must be the earlier node of the pair. An adjective that stands
// before the adverb is kept.
int DeleteKeidoRenyoNI::Judge()
{
    const BData& current = *m_current;
    const BData& alternative = *m_alternative;
    const bool adverb = current.category == kAdverb && current.items.empty();
    const bool adjective = alternative.category == kAdjective && alternative.kind == 2 && (alternative.flags & 0x10) &&
                           !(alternative.flags & 0x20) && alternative.items.empty();
    return adverb && adjective ? kDeleteAlternative : kKeepBoth;
}

// The earlier node is tried as the winner first, so when the rule holds both ways the later node
// goes. swapped is true when keep is the later node.
int DisAmbiguitySymmetry::Judge()
{
    if (Match(*m_current, *m_alternative, false))
        return kDeleteAlternative;
    if (Match(*m_alternative, *m_current, true))
        return kDeleteCurrent;
    return kKeepBoth;
}

bool DeleteLoct::Match(const BData& keep, const BData& drop, bool)
{
    if (!(drop.flags & BData::kOwnEntry))
        return false;
    constexpr std::int32_t kNoLoct = 0x41;
    // One pattern with this number, in any entry of the chain, is enough.
    for (const JDEntry* entry = keep.entry; entry != nullptr; entry = entry->next)
        for (const JDPattern& pattern : entry->patterns)
            if (HasRinfo(pattern, kNoLoct))
                return true;
    return false;
}

bool DeleteCopula::Match(const BData& keep, const BData& drop, bool)
{
    return keep.category == kAdjective && keep.items.empty() && (keep.flags & 0x10) && (keep.kind & 8) &&
           drop.category == kNoun && drop.items.size() == 1 && drop.items[0].code == kCopula;
}

std::int32_t LightVerbCode(const BData& node)
{
    if (node.category != kVerb)
        return 0;
    for (const JDEntry* entry = node.entry; entry != nullptr; entry = entry->next)
        for (std::int32_t code : {0x304, 0x307, 0x309})
            if (HasPatternWithJspec(entry, code))
                return code;
    return 0;
}

bool DeleteSahenGokan::Match(const BData& keep, const BData& drop, bool)
{
    if (keep.GetHeadLength() != drop.GetHeadLength() || keep.category != kNoun || drop.category != kVerb)
        return false;
    // Without items there is nothing that shows a verbal use to weigh, and the rule does not
    // apply; a lone comma below counts the same way.
    if (!HasFlags(drop, 0x2 | 0x8) || drop.items.empty())
        return false;
    if (drop.items.size() == 1 && drop.items[0].code == kComma)
        return false;
    // A single auxiliary or particle of these classes keeps the verb reading, wherever it stands
    // among the items.
    for (const BDataItem& item : drop.items) {
        const std::int32_t group = ParticleClass(item.code);
        if (IsAuxiliaryCode(item.code) || group == 0x500 || group == 0x600 || group == 0x700 || group == 0xB00)
            return false;
    }
    // All readings of the next position are asked, and one light verb among them saves the verb
    // reading. At the last position nothing follows, so the verb goes.
    const BData* nextPosition = m_position != nullptr ? m_position->next : nullptr;
    for (const BData* node = nextPosition; node != nullptr; node = node->nextAlternative)
        if (LightVerbCode(*node) != 0)
            return false;
    return true;
}

bool DeleteDetAdj::Match(const BData& keep, const BData& drop, bool)
{
    if (keep.category != kNoun || keep.items.size() != 1 || keep.items[0].code != kComma)
        return false;
    if (drop.category != kAdjective || drop.entry == nullptr || drop.items.size() != 1 || drop.items[0].code != kComma)
        return false;
    constexpr std::int32_t kNoType = 0x29;
    // Only the first entry's type counts: 0 fits outright, 0x29 only without flag 0x800000.
    const std::int32_t type = drop.entry->conjType;
    return type == 0 || (type == kNoType && !(drop.flags & 0x800000));
}

bool DeleteJyodoshiDE::Match(const BData& keep, const BData& drop, bool)
{
    if (keep.category != kNoun || keep.items.empty() || keep.items[0].code != 0x104)
        return false;
    if (drop.category != kNoun || drop.kind != 2 || drop.items.empty() || drop.items[0].code != kCopula)
        return false;
    // The tests run from the strongest context to the weakest, and the first that fits decides. At
    // the start of the sentence the copula reading goes at once.
    if (m_previousPosition == nullptr)
        return true;
    // Only the first reading of the previous position is looked at.
    const BData& previous = *m_previousPosition;
    if (previous.items.size() == 1 && previous.items[0].code == 0x102)
        return true;
    if (previous.items.size() == 2 && previous.items[0].code == 0x102 && previous.items[1].code == kComma)
        return true;
    if (LastItemCode(previous) == kComma)
        return true;
    if (drop.items.size() == 2 && drop.items[1].code == 0x202 && IsJKMode())
        return true;
    // Outside JK mode the copula reading stays unless the words before it decided against it; the
    // tests below look at what follows.
    if (!IsJKMode())
        return false;
    if (drop.items.size() > 1 && drop.items[1].code != kComma && ParticleClass(drop.items[1].code) != 0)
        return true;
    const BData* next = m_position != nullptr ? m_position->next : nullptr;
    if (next == nullptr || next->category != kNoun || next->items.size() != 1)
        return true;
    // A next noun whose only item is 0x101, 0x201 or 0x202 keeps both readings; with another code,
    // such as 0x103, the copula reading goes.
    const std::int32_t code = next->items[0].code;
    if (code == 0x101 || code == 0x201)
        return false;
    return code != 0x202;
}

bool DeleteNounSuffixJodoshi::Match(const BData& keep, const BData& drop, bool)
{
    // The lengths must differ: with equal heads both readings stay.
    return (keep.category == kVerb || keep.category == kAdjective) && drop.category == kNoun && !drop.items.empty() &&
           keep.GetHeadLength() > drop.GetHeadLength() && drop.items[0].code == 0xD003;
}
