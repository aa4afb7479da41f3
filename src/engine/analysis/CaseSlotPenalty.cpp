/*
 * Scores how well the current reading of a phrase fits the phrases bound to its slots; a lower sum
 * is a better fit. CaseSlotPenalty clears the marks on the children, prices the first slot by its
 * own rules when its type allows, then prices the remaining slots and adds the reading's own bind
 * cost. Pricing also writes: a bound phrase gets memberNumber 1, and walkFlag may be raised.
 * MemberPenalty prices a child against its head without looking at slots, and the small helpers at
 * the end answer single questions about slots, tab lists and readings.
 */
#include "analysis/CaseSlotPenalty.h"

#include "text/SJISText.h"

#include <string_view>

namespace {

// Added to a sum, not returned in its place, so several forbidding conditions stack and credits
// still count. It outweighs the ordinary terms here, the largest of which is 200.
constexpr std::int32_t kForbidden = 1000;
constexpr int kMaxChildren = 9999;

// A slot without case codes yields 0, which equals none of the codes tested below.
std::int32_t FirstCase(const PhraseMember& slot)
{
    return slot.caseCount > 0 ? slot.caseCodes[0] : 0;
}

std::int32_t SecondCase(const PhraseMember& slot)
{
    return slot.caseCount > 1 ? slot.caseCodes[1] : 0;
}

bool RelatesTo2(const PhraseNode& phrase)
{
    const PhraseCandidate* frame = phrase.GetCurrentCandidate();
    if (frame == nullptr)
        return false;
    for (int c : frame->features.Numbers())
        if (SemanticFeature::RelationOf(2, c) > 0)
            return true;
    return false;
}

// Needs a bound slot and a current reading on n, since both are dereferenced unchecked; the
// callers test for them first. c arrives holding the bind cost and any patent clause adjustment.
std::int32_t BoundFirstSlotPenalty(std::int32_t c, PhraseNode& n, const PhraseMember& s, int& walkFlag)
{
    PhraseNode& p = *GetMemberPhrase(s);
    const PhraseCandidate* k = n.GetCurrentCandidate();
    p.memberNumber = 1;
    c -= 6;
    if (IsWordsOnly(s))
        c -= 20;
    if (k->exhausted)
        c -= 10;
    // With neither a case nor a particle to go by, position decides. If p ends at 3, n starting at
    // 4 earns -8, while n starting at 5 leaves a gap and costs 12.
    if (s.caseCount == 0 && p.particleCount == 0 && s.slotFlags.test(24))
        c += p.data.end + 1 < n.data.start ? 12 : -8;
    if (n.HasCandidateCode(0x304) && p.complementCode == 0x60B) {
        c -= 20;
        // Raised here but never lowered, so the caller must initialise it.
        walkFlag = 1;
    }
    if (FirstCase(s) == 0x101 || FirstCase(s) == 0x201) {
        // An embedded question (the question form) keeps its subject as a sentence does: ファイルが
        // 存在するか確認する asks whether the file exists, the file checks nothing.
        const bool q = n.complementCode != 0 &&
                       (n.ComplementHas(45) || n.subtype == 2 || (n.parent != nullptr && n.parent->kind == PhraseNode::kRoot));
        // When conjunctiveCode and complementCode are both set and q is false, this -10 and the
        // +10 below cancel out.
        if (n.conjunctiveCode != 0 || q)
            c -= 10;
        if (n.complementCode != 0 && !q)
            c += 10;
        if (n.marks & 0x10000)
            c += 12;
        if (p.caseCode == 0x109) {
            c += 6;
            // Zero in the low three bits adds nothing; 1 adds 8 and 7 adds 32, on top of the 6
            // above.
            const int m = n.costMarks & 7;
            if (m > 0)
                c += 4 * m + 4;
        }
        if (IsRealPhrase(&n) && (n.kind & 0xFF) == 3 && (p.state & 0x80)) {
            c -= 6;
            const PhraseNode* last = n.lastSentinel != nullptr ? n.lastSentinel->prev : nullptr;
            if (IsRealPhrase(last) && last->shortMarks == 16 && RelatesTo2(*last))
                c -= 6;
        }
    }
    if (s.role == 1 || s.role == 2) {
        if (p.caseCode == 0x10B)
            c -= 4;
        else if (p.caseCode == 0x107)
            c += 6;
        else if (p.caseCode == 0x103 && p.innerCode2 == 0x201)
            c += 12;
    }
    const std::int32_t first = FirstCase(s);
    if (p.IsSupplemented() && p.HasCandidateCode(0x201) && first != 0x101 && first != 0x102 && first != 0x201)
        c += 20;
    if (n.TestFeature(18))
        c -= 20;
    return c;
}

// Prices a first slot with no phrase bound to it. n must have a current reading.
std::int32_t EmptyFirstSlotPenalty(const PhraseMember& s, std::int32_t c, std::int32_t extraCost, const PhraseNode& n)
{
    if (FirstCase(s) == 0x101 || FirstCase(s) == 0x201) {
        if (n.IsFinitePredicate() || n.IsClassGroup40()) {
            if (s.slotFeatures.AnyOf(&SemanticFeature::IsHUM))
                c -= 2;
            // Wipes everything gathered so far, including the bind cost and the 200 of a patent
            // clause. extraCost is added afterwards and so survives: 205 with an extraCost of 3
            // ends as 3.
            if (n.boundSlotMatch == 126 || n.ComplementHas(50))
                c = 0;
        }
        c += extraCost;
        if (n.IsPhraseClass66() && !n.ParentIsClass50Predicate()) {
            const PhraseNode* parent = n.parent;
            const PhraseCandidate* reading = IsRealPhrase(parent) ? parent->GetCurrentCandidate() : nullptr;
            // The 100 below is waived only when the parent's current reading is 0x7007 and its
            // last slot holds this very phrase. The empty test must come before back().
            const bool lastSlotBindsIt = reading != nullptr && reading->code == 0x7007 && !reading->members.empty() &&
                                         GetMemberPhrase(reading->members.back()) == &n;
            if (!lastSlotBindsIt)
                c += 100;
        }
    }
    const PhraseCandidate* k = n.GetCurrentCandidate();
    if (k->exhausted)
        c += kForbidden;
    if (k->code == 0x303)
        c += kForbidden;
    return c;
}

std::int32_t FirstSlotPenalty(PhraseNode& n, const PhraseMember& s, std::int32_t extraCost, bool patentClause, int& walkFlag)
{
    std::int32_t c = s.bindCost;
    PhraseNode* p = GetMemberPhrase(s);
    // The whole condition selects between the two values: -20 needs a bound phrase and 0x102 among
    // the slot's first two cases. Anything else, an empty slot included, costs 200.
    if (patentClause)
        c += IsRealPhrase(p) && (FirstCase(s) == 0x102 || SecondCase(s) == 0x102) ? -20 : 200;
    if (IsRealPhrase(p)) {
        c = BoundFirstSlotPenalty(c, n, s, walkFlag);
        if (s.slotFlags.test(16))
            c += (p->state & 0x2000) ? -10 : 100;
        return c;
    }
    c = EmptyFirstSlotPenalty(s, c, extraCost, n);
    // Tested after the call above, so the reset to 0 in there cannot erase it.
    if (s.slotFlags.test(3))
        c += kForbidden;
    return c;
}

// Prices one slot after the first, or every slot when the first has no special type. waCount is
// carried from slot to slot, so the result depends on the order of the calls.
std::int32_t SlotPenalty(const PhraseNode& n, const PhraseMember& s, bool gaMark, bool exhausted, bool questionPattern,
                         int& waCount)
{
    std::int32_t c = s.bindCost;
    PhraseNode* p = GetMemberPhrase(s);
    if (!IsRealPhrase(p)) {
        if (FirstCase(s) == 0x101 && questionPattern)
            c += 20;
        if (exhausted)
            c += kForbidden;
        if (s.slotFlags.test(3))
            c += kForbidden;
        return c;
    }
    p->memberNumber = 1;
    // A bound phrase earns its credit unless n has feature 1 and p lacks feature 2. The credit
    // shrinks from 10 to 6 when gaMark is set and this slot too takes 0x101 or 0x201 with a case
    // code below 0x102.
    if (!(n.TestFeature(1) && !p->TestFeature(2)))
        c += gaMark && (FirstCase(s) == 0x101 || FirstCase(s) == 0x201) && p->caseCode < 0x102 ? -6 : -10;
    // The first phrase with this particle is free and each later one costs 6. If the first slot
    // already held one, two more add 12.
    if (p->particleCode == 0x201 && ++waCount > 1)
        c += 6;
    // An exhausted reading rewards a filled slot here, whereas an empty one was forbidden above.
    if (exhausted)
        c -= 10;
    const int low = p->kind & 0xFF;
    if (s.slotType == 34 && low != 3 && low != 5 && low != 6)
        c -= 20;
    if (p->boundSlotMatch == 127 && p->IsVerb()) {
        c -= 10;
        if (FirstCase(s) == 0x605)
            c -= 10;
    }
    if (p->boundSlotMatch == 126 && p->IsVerb() && (p->subtype == 1 || p->subtype == 2 || !(p->marks & 0x800)))
        c -= 10;
    if (p->state & 0x20) {
        c -= 4;
        if (p->HasCandidateCode(0x203))
            c -= 6;
    }
    if (s.caseCount == 0 && p->particleCount == 0)
        c += PhraseNode::IsAdjacent(*p, n) ? -8 : 8;
    if ((s.role == 1 || s.role == 2) && p->caseCode == 0x107)
        c += 6;
    if (s.slotFlags.test(16))
        c += (p->state & 0x2000) ? -10 : 100;
    return c;
}

// Whether test answers true for some field of text: the pieces between its tabs, with no field
// after a final tab. The fields are read in place: this runs for every phrase of every structure.
template <typename Test>
bool AnyField(std::string_view text, const Test& test)
{
    std::size_t from = 0;
    // Empty text has no fields, and an empty piece between two tabs counts as one: "a\t\tb" gives
    // "a", "" and "b", while "a\t" gives only "a".
    while (from < text.size()) {
        const std::size_t tab = text.find('\t', from);
        const std::size_t end = tab == std::string_view::npos ? text.size() : tab;
        if (test(text.substr(from, end - from)))
            return true;
        if (tab == std::string_view::npos)
            break;
        from = tab + 1;
    }
    return false;
}

}  // namespace

// True when the slot lists words and its features add no further restriction than number 1: none
// or {1} passes, {1, 5} does not.
bool IsWordsOnly(const PhraseMember& slot)
{
    const auto& cats = slot.slotFeatures.Numbers();
    return !slot.words.IsEmpty() && (cats.empty() || (cats.size() == 1 && cats[0] == 1));
}

// The marks on phrases and walkFlag are left changed even when the result is 0.
std::int32_t CaseSlotPenalty(PhraseNode& n, bool patentClause, std::int32_t extraCost, bool questionPattern, int& walkFlag)
{
    int counted = 0;
    // Done before the reading is tested, so children hold no mark from an earlier reading even
    // when there is none now.
    for (PhraseNode* child = n.FirstChild(); IsRealPhrase(child) && counted < kMaxChildren; child = child->next, ++counted)
        child->memberNumber = 0;
    PhraseCandidate* k = n.GetCurrentCandidate();
    if (k == nullptr)
        return 0;
    std::int32_t total = 0;
    bool gaMark = false;
    int waCount = 0;
    std::size_t from = 0;
    // Any other type in front leaves from at 0, so that slot goes through SlotPenalty with gaMark
    // false and waCount 0.
    if (!k->members.empty() && (k->members[0].slotType == 0 || k->members[0].slotType == 16)) {
        const PhraseMember& s1 = k->members[0];
        total = FirstSlotPenalty(n, s1, extraCost, patentClause, walkFlag);
        const PhraseNode* p = GetMemberPhrase(s1);
        if (IsRealPhrase(p)) {
            gaMark = (FirstCase(s1) == 0x101 || FirstCase(s1) == 0x201) && (p->caseCode == 0x101 || p->caseCode <= 0x100);
            waCount = p->particleCode == 0x201 ? 1 : 0;
        }
        from = 1;
    }
    for (std::size_t i = from; i < k->members.size(); ++i)
        total += SlotPenalty(n, k->members[i], gaMark, k->exhausted != 0, questionPattern, waCount);
    total += k->self.bindCost;
    // Tested after the slots are priced, so the bound phrases keep their marks although the cost
    // is dropped.
    if (n.IsClassGroup40() && n.ParentIsClass50Predicate())
        return 0;
    return total;
}

// Returns 100 for a child without a reading; otherwise the noun and verb branches exclude each
// other.
std::int32_t MemberPenalty(const PhraseNode& child, const PhraseNode& head)
{
    const PhraseCandidate* reading = child.GetCurrentCandidate();
    if (reading == nullptr)
        return 100;
    std::int32_t p = 0;
    if (child.IsNoun()) {
        if (child.caseCode == 0x101 || child.caseCode == 0x102)
            p = 20;
        else if (child.caseCode == 0x104 && reading->features.AnyOf(&SemanticFeature::IsHUM) && child.data.items.size() == 1 &&
                 child.tailCodes[2] == 0xC01 && !(child.data.flags & 0x4))
            p = 16;
        // Comes on top of the case cost, so a noun with 0x101 can reach 50.
        if (IsJKMode() && head.IsBareNoun() && IsRealPhrase(head.parent) && head.parent->IsVerb() &&
            (child.state & 0x4000) && !(child.state & 0x1000))
            p += 30;
    } else if (child.IsVerb() && child.complementCode == 0x601) {
        // The cost is the distance to the head: a child ending at 4 under a head starting at 9
        // costs 5. The casts keep the subtraction signed, so a head starting before the child's
        // end gives a negative value.
        p = static_cast<std::int32_t>(head.data.start) - static_cast<std::int32_t>(child.data.end);
    } else if (child.IsVerb() && (child.caseCode == 0x101 || child.caseCode == 0x102)) {
        // A verb stem with が or を stands for a noun, and fills a slot as one would: unbound it costs
        // what an unbound noun costs (それを read as 逸れ would else beat the pronoun).
        p = 20;
    }
    if (child.IsVerb() && head.IsAdjective() && head.IsPredicativeOrBareNoun())
        p += 1;
    return p;
}

// The arguments are not interchangeable: an empty a asks for nothing and costs 0, while an empty b
// cannot meet a request and costs 100. "x\ty" against "y\tz" shares a field and gives -10.
std::int32_t TabListFieldsMatch(const std::string& a, const std::string& b)
{
    if (a.empty())
        return 0;
    if (b.empty())
        return 100;
    const bool shared = AnyField(a, [&b](std::string_view x) { return AnyField(b, [x](std::string_view y) { return x == y; }); });
    return shared ? -10 : 100;
}

// Looks only at the current reading; a node without one counts as having nothing bound.
bool HasBoundMember(const PhraseNode& node)
{
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    if (reading == nullptr)
        return false;
    for (const PhraseMember& slot : reading->members)
        if (IsRealPhrase(GetMemberPhrase(slot)))
            return true;
    return false;
}
