#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/CaseSlotPenalty.h"
#include "analysis/JEKakari.h"
#include "analysis/ParticleTranslation.h"
#include "analysis/PhraseQueries.h"
#include "text/SJISText.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

constexpr std::int32_t kTopPhraseCost = 200;
constexpr std::uint32_t kPollEvery = 2000;
constexpr std::uint16_t kComma = 0xC01;

// The 64 attachment bits: state with stateHigh above it.
bool Att(const PhraseNode& node, std::uint64_t mask)
{
    const std::uint64_t bits = (static_cast<std::uint64_t>(node.stateHigh) << 32) | node.state;
    return (bits & mask) != 0;
}

bool IsComma(const PhraseNode& node)
{
    return node.tailCodes[2] == kComma;
}

bool HasLinkedNodes(const PhraseNode& node)
{
    return node.attached != nullptr;
}

// The category test is a template argument: a test passed as a member pointer is called, not
// inlined, and the node cost asks for every phrase of every structure.
template <bool (SemanticFeature::*Test)() const>
bool ReadingUnder(const PhraseCandidate* reading)
{
    if (reading == nullptr)
        return false;
    for (const std::int16_t n : reading->features.Numbers())
        if ((SemanticFeature(n).*Test)())
            return true;
    return false;
}

std::uint16_t CodeOf(const PhraseNode* node)
{
    const PhraseCandidate* reading = node != nullptr ? node->GetCurrentCandidate() : nullptr;
    return reading != nullptr ? reading->code : 0;
}

bool UnderRealNoun(const PhraseNode& node)
{
    return IsRealPhrase(node.parent) && node.parent->IsNoun();
}

// A noun that a clause before it makes a condition or a time (場合, とき, 時, 際, 時点), bare or with は or に.
bool IsConditionNoun(const PhraseNode& node)
{
    return node.IsNounLike() && (node.caseCode == 0 || node.caseCode == 0x100 || node.caseCode == 0x103) &&
           ConditionNounConnective(node) != nullptr;
}

// A noun with the copula (内容です): the predicate of its clause.
bool IsCopulaNoun(const PhraseNode& node)
{
    return node.IsNoun() && node.data.FindItem(0x7002) >= 0;
}

// A noun of condition that closes its clause (場合、, 場合は, ときに), not one of a list (時や).
bool ClosesCondition(const PhraseNode& node)
{
    return IsConditionNoun(node) && (node.tailCodes[0] & 0xF00) != 0x400;
}

// An adverb that says how many (多く "many", 数多く, たくさん, 沢山, 一切 "all"). Other adverbs with
// の (何らかの "some", いくらかの) are left to the readings they have.
bool IsCountingAdverb(const PhraseNode& node)
{
    if (!node.IsAdverb() || node.data.entry == nullptr || node.data.items.empty())
        return false;
    const std::string& word = node.data.entry->headword;
    return word == "\x91\xBD\x82\xAD" || word == "\x90\x94\x91\xBD\x82\xAD" ||
           word == "\x82\xBD\x82\xAD\x82\xB3\x82\xF1" || word == "\x91\xF2\x8E\x52" ||
           word == "\x88\xEA\x90\xD8";  // 多く, 数多く, たくさん, 沢山, 一切
}

// An adverb that with の modifies a noun as an adjective does: one of quantity, or 通常 "normal".
bool IsAdverbWithNo(const PhraseNode& node)
{
    return IsCountingAdverb(node) ||
           (node.IsAdverb() && node.data.entry != nullptr && !node.data.items.empty() &&
            node.data.entry->headword == "\x92\xCA\x8F\xED");  // 通常
}

// この, その, あの, どの: the demonstratives that stand before a noun.
bool IsDemonstrative(const PhraseNode& node)
{
    if (!node.IsAdjective() || node.data.entry == nullptr)
        return false;
    const std::string& word = node.data.entry->headword;
    return word == "\x82\xB1\x82\xCC" || word == "\x82\xBB\x82\xCC" || word == "\x82\xA0\x82\xCC" ||
           word == "\x82\xC7\x82\xCC";  // この, その, あの, どの
}

// A word before a noun that does not inflect, with nothing after it and nothing of its own before it:
// この, その, 全ての, 大きな (not ような, which says what a thing is like).
bool IsDeterminer(const PhraseNode& node)
{
    return IsUninflectedAdnominal(node) && !IsRealPhrase(node.FirstChild());
}

// Whether before, the phrase right before node in the sentence, could only modify it: a predicate that
// ends its clause bare, or a noun with の (破壊するような, ファイルのような).
bool TakesWhatIsBefore(const PhraseNode& node, const PhraseNode* before)
{
    if (!IsRealPhrase(before) || before->data.end != node.data.start || IsComma(*before))
        return false;
    return (before->IsPredicate() && before->caseCode == 0 && before->conjunctiveCode == 0 && before->particleCount == 0) ||
           before->caseCode == 0x109;
}

bool HasNo(const PhraseNode& node)
{
    return node.caseCode == 0x109 || node.secondCaseCode == 0x901;
}

// A node whose head reading's pattern marks a patent clause, with the property on. Inline: with the
// property off, as it mostly is, the answer is one test, and the node cost asks it of every phrase.
inline bool IsPatentClause(const PhraseNode& node)
{
    if (!IsPatentAnalysis() || !IsRealPhrase(node.parent))
        return false;
    const PhraseCandidate* reading = node.parent->GetCurrentCandidate();
    return reading != nullptr && reading->PatternHas(32);
}

// なる "become" (なります, 成る).
bool IsBecomeVerb(const PhraseNode& node)
{
    if (!node.IsVerb() || node.data.entry == nullptr)
        return false;
    const std::string& head = node.data.entry->headword;
    return head == "\x82\xC8" || head == "\x90\xAC";  // な(る), 成(る)
}

// An adjective whose text reads い and then と (ないと, 古いと), not でないと: the plain form of an
// adjective in い with the particle of condition. A な-adjective's stem before と (一目瞭然とされる,
// 必要となる) says what a thing is taken for or becomes.
bool IsAdjectiveInIWithTo(const std::string& text, const PhraseNode& node)
{
    const std::size_t end = std::min<std::size_t>(node.data.end, text.size());
    const auto reads = [&text](std::size_t at, const char* kana) {
        return at != std::string::npos && text.compare(at, 2, kana) == 0;
    };
    // The starts of the last three characters before the one at `at`.
    std::size_t third = std::string::npos;
    std::size_t second = std::string::npos;
    std::size_t last = std::string::npos;
    for (std::size_t at = node.data.start; at < end;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t width = (lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0 ? 2 : 1;
        if (width == 2 && at + 1 < end && reads(at, "\x82\xC6"))  // と
            return reads(last, "\x82\xA2") && !(reads(second, "\x82\xC8") && reads(third, "\x82\xC5"));  // い; でな
        third = second;
        second = last;
        last = width == 2 ? at : std::string::npos;
        at += width;
    }
    return false;
}

// The phrase's case particle reads "by" before its noun and nothing after it.
bool ReadsBy(const PhraseNode& node)
{
    const ParticleWords words = PeekParticleWords(node);
    return words.before == "by" && words.after.empty();
}

struct NodeRuleContext {
    PhraseNode& node;
    PhraseNode* lastChild;
    const PhraseCandidate* reading;
    bool patentClause;
    bool& pendingGroup;
};

std::uint16_t ReadingCode(const NodeRuleContext& c)
{
    return c.reading != nullptr ? c.reading->code : 0;
}

// Marks the last child as a dependent whose translation follows the node's and answers the cost
// change: 4 x the mark off.
std::int32_t MarkLastChild(const NodeRuleContext& c)
{
    PhraseNode& last = *c.lastChild;
    const bool light = c.node.IsVerb() &&
                       ((!c.node.data.items.empty() && last.TestFeature(12)) || (last.marks & 0x400));
    const int mark = light ? 3 : 6;
    last.costMarks = static_cast<std::uint16_t>(last.costMarks | mark);
    return -4 * mark;
}

// The node rules in their order; each answers what it adds. A tuple, not an array of function
// pointers, so that every rule can be inlined into the node cost.
constexpr std::tuple kNodeRules{
    // A clause under a patent pattern that fills no slot.
    [](const NodeRuleContext& c) -> std::int32_t { return c.patentClause && c.node.memberNumber == 0 ? 200 : 0; },
    // A conjunctive particle that opens a group.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.ConjunctiveHas(45) && c.reading != nullptr && !c.reading->exhausted)
            c.pendingGroup = true;
        return 0;
    },
    // A reading whose first slot must be filled and is empty.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseCandidate* r = c.reading;
        if (r == nullptr || !r->TestFlag(3) || r->members.empty())
            return 0;
        const PhraseMember& first = r->members.front();
        return first.slotFlags.test(12) && GetMemberPhrase(first) == nullptr ? 1000 : 0;
    },
    // Phrase class 20 by its last dependent.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (!c.node.IsPhraseClass20())
            return 0;
        const PhraseNode* last = c.lastChild;
        if (!IsRealPhrase(last) || (!last->IsPredicate() && last->data.kind == 0))
            return 4;
        return (c.node.data.flags & 4) ? -4 : -2;
    },
    // A suffix reading: cheaper, unless nothing real or a finite predicate depends on it.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (ReadingCode(c) != 0x7002)
            return 0;
        const PhraseNode* last = c.lastChild;
        if (!IsRealPhrase(last) || last->IsFinitePredicate() || last->phraseClass == 66)
            return 196;
        return -4;
    },
    // The generic case or adnominal particle.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.caseCode == 0x1FF || c.node.secondCaseCode == 0x9FF ? -4 : 0;
    },
    // A particle pushed into the second particle slot.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.prevCaseCode != 0 ? 60 : 0; },
    // The complement particle のに.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.complementCode != 0x605)
            return 0;
        const bool own = c.node.IsVerb() && !c.node.data.items.empty() && c.node.data.items.front().code == 0x605;
        return own ? -20 : 10;
    },
    // The conjunctive particle 0x506 (the verb case goes to the slot penalty as its extra cost).
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.conjunctiveCode == 0x506 && (c.node.marks & 0x800) ? -10 : 0;
    },
    // 準体の with に over a dependent marked 11.
    [](const NodeRuleContext& c) -> std::int32_t {
        return ReadingCode(c) == 0x203 && Att(c.node, 0x20) && c.node.caseCode == 0x103 && IsRealPhrase(c.lastChild) &&
                       (c.lastChild->marks & 0x800)
                   ? 14
                   : 0;
    },
    // The existential reading.
    [](const NodeRuleContext& c) -> std::int32_t { return ReadingCode(c) == 0x301 ? -4 : 0; },
    // A dependent attached as the node's modifier.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (!IsRealPhrase(c.lastChild) || !(Att(c.node, 4) || Att(c.node, 0x40)))
            return 0;
        if (Att(c.node, 4)) {
            const bool quantity = ReadingUnder<&SemanticFeature::IsQUA>(c.reading);
            if (!c.node.IsAdjective() || (c.node.data.items.empty() && !quantity))
                return MarkLastChild(c);
            return 0;
        }
        if (Att(c.node, 0x8000000))
            return -16;
        return c.node.IsVerb() && ReadingCode(c) != 0x301 ? MarkLastChild(c) : 0;
    },
    // A verb form standing alone.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseNode& n = c.node;
        if (!n.IsVerb() || (n.data.flags & 0xA) != 0xA || HasLinkedNodes(n) || (n.kind & 0x100) || Att(n, 0x800000) ||
            n.TestFeature(12))
            return 0;
        if (n.data.flags & 0x2000)
            return 10;
        const bool plainComma = IsComma(n) && n.particleCode == 0;
        std::int32_t cost = !plainComma && !(n.data.flags & 0x1000) ? 30 : 10;
        if (UnderRealNoun(n))
            cost += 100;
        return cost;
    },
    // A noun with の under a noun.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.IsNoun() && HasNo(c.node) && UnderRealNoun(c.node) ? 4 : 0; },
    // A noun with と and attachment bit 0x100.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.IsNoun() && c.node.caseCode == 0x106 && Att(c.node, 0x100) ? -4 : 0;
    },
    // Category class 5.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.IsCategoryClass5() ? -20 : 0; },
    // A Korean target: a parallel particle without case at the top.
    [](const NodeRuleContext& c) -> std::int32_t {
        return IsJKMode() && c.node.caseCode == 0 && (c.node.tailCodes[0] & 0xF00) == 0x400 && !IsRealPhrase(c.node.parent)
                   ? 100
                   : 0;
    },
    // Phrase class group 0x40.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (!c.node.IsClassGroup40())
            return 0;
        std::int32_t cost = -4;
        if (c.node.phraseClass == 65 || (c.reading != nullptr && c.reading->members.empty()))
            cost -= 8;
        const PhraseNode* parent = c.node.parent;
        if (!IsRealPhrase(parent) ||
            !(parent->IsNoun() || parent->IsCategoryClass5() || parent->HasCandidateCode(0x7007)))
            cost += 40;
        return cost;
    },
    // Kind 8.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.kind != 8)
            return 0;
        return (Att(c.node, 8) ? -18 : 0) + (Att(c.node, 0x8000000) ? 0 : 100);
    },
    // 通り over a quoted or adnominal finite predicate.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (ReadingCode(c) != 0x204)
            return 0;
        const PhraseNode* last = c.lastChild;
        const bool quoted = IsRealPhrase(last) && last->IsFinitePredicate() &&
                            ((IsComma(*last) && last->particleCode == 0) || last->particleCount == 0) &&
                            (last->complementAttrCode != 0 || last->secondCaseCode != 0);
        return quoted ? -30 : 30;
    },
    // A closed reading without a special particle.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.reading != nullptr && c.reading->exhausted && c.node.tailCodes[2] == 0 ? -16 : 0;
    },
    // Identification code 0x301 on a place.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.particleCode == 0x301 && ReadingUnder<&SemanticFeature::IsLOC>(c.reading) ? 20 : 0;
    },
    // Flag bit 0x40.
    [](const NodeRuleContext& c) -> std::int32_t { return (c.node.data.flags & 0x40) ? 4 : 0; },
    // The reading's needs are met.
    [](const NodeRuleContext& c) -> std::int32_t {
        const std::uint32_t required = c.reading != nullptr ? c.reading->word1 : 0;
        return required != 0 && (required & ~c.node.formFlags) == 0 ? -10 : 0;
    },
    // Special particle 0xC03 without form bits on a non-noun.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.data.kind == 0 && c.node.tailCodes[2] == 0xC03 && !c.node.IsNoun() ? 30 : 0;
    },
    // Form bits.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.data.kind == 0)
            return 0;
        if (c.node.tailCodes[2] == 0xC03)
            return -4;
        const PhraseNode* parent = c.node.parent;
        const bool nounUnderNoun = c.node.IsNoun() && (c.node.data.flags & 2) && IsRealPhrase(parent) && parent->IsNoun() &&
                                   (parent->data.flags & (2 | 0x10));
        return 10 + (nounUnderNoun ? 50 : 0);
    },
    // A time with form bits that fills no slot.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.data.kind == 0 || c.node.memberNumber != 0 || !ReadingUnder<&SemanticFeature::IsTIM>(c.reading))
            return 0;
        std::int32_t cost = 20;
        if (UnderRealNoun(c.node)) {
            if (MaxRelationOfList(*c.reading, 48) == 0)
                cost += 10;
            if (MaxRelationOfList(*c.reading, 112) > 0)
                cost += 10;
        }
        return cost;
    },
    // Form codes 2 and 4 by the parent.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseNode* parent = c.node.parent;
        if (!IsRealPhrase(parent))
            return 0;
        if (c.node.shortMarks == 2 && !parent->IsNoun())
            return 80;
        if (c.node.shortMarks == 4 && parent->IsClassGroup40() && CodeOf(parent) != 0x7001 && CodeOf(parent) != 0x7008)
            return 40;
        return 0;
    },
    // A conjunctive or complement particle whose head is no predicate.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (!(c.node.conjunctiveCode > 0x500 || c.node.complementCode > 0x600))
            return 0;
        return IsRealPhrase(c.node.parent) && c.node.parent->IsPredicate() ? 0 : 60;
    },
    // A finite predicate of form 2 without particles, attached with bit 0x100.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.IsFinitePredicate() && c.node.data.kind == 2 && c.node.particleCount == 0 && Att(c.node, 0x100) &&
                       (c.node.kind & 0xFF) != 3
                   ? 10
                   : 0;
    },
    // A dependent that fills no slot.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.memberNumber != 0)
            return 0;
        std::int32_t cost = 0;
        const PhraseNode* parent = c.node.parent;
        // A noun of condition closed by a comma (場合、) is its clause's "if", not a loose noun (asked
        // last: the rule runs for every node of every structure).
        if (c.node.IsNounLike() && IsComma(c.node) && c.node.particleCode == 0 && !Att(c.node, 0x800) &&
            !(IsRealPhrase(parent) && parent->IsCategoryClass5()) &&
            !(IsRealPhrase(parent) && parent->IsPredicate() && ClosesCondition(c.node)))
            cost += 20;
        if (c.node.IsNoun() && c.node.particleCode == 0x205 && ReadingUnder<&SemanticFeature::IsTIM>(c.reading))
            cost += 40;
        return cost - CaseTranslationBonus(c.node);
    },
    // Adverbs.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseNode& n = c.node;
        if (!n.IsAdverb())
            return 0;
        std::int32_t cost = 0;
        if (!n.TestFeature(3))
            cost -= 4;
        else
            cost += !IsRealPhrase(n.prev) && !IsRealPhrase(n.FirstChild()) ? 4 : 30;
        if (n.phraseClass == 0x46 && IsComma(n) && !n.IsCategoryClass5())
            cost -= n.index < 4 ? 12 : 6;
        if (HasLinkedNodes(n))
            cost += 50;
        return cost;
    },
    // An adjective in a patent clause.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseNode& n = c.node;
        if (!n.IsAdjective() || !IsRealPhrase(n.parent) || !IsPatentClause(*n.parent) ||
            !((n.kind & 0xFF) == 3 || n.data.kind != 0))
            return 0;
        const bool plainLast = n.data.items.empty() || (n.data.items.back().code & 0xF00) == 0;
        return (n.data.kind & 8) && plainLast && !HasLinkedNodes(n) ? 0 : 1000;
    },
    // An adjective that ends a sentence without its plain form.
    [](const NodeRuleContext& c) -> std::int32_t {
        const PhraseNode& n = c.node;
        return n.IsAdjective() && (n.data.flags & 0x18) == 0x18 && n.data.kind == 0 && !IsComma(n) &&
                       !(n.data.flags & 0x1000) && !(n.data.flags & 0x8000) && !n.IsPlainPredicate()
                   ? 16
                   : 0;
    },
    // A personal pronoun with の whose dependent lacks attachment bit 0x4000.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.phraseClass == 18 && HasNo(c.node) && IsRealPhrase(c.lastChild) && !Att(*c.lastChild, 0x4000) ? 100 : 0;
    },
};

// The sum of what the node rules add, in their order (a rule may mark the last child).
std::int32_t ApplyNodeRules(const NodeRuleContext& context)
{
    std::int32_t cost = 0;
    std::apply([&](const auto&... rule) { ((cost += rule(context)), ...); }, kNodeRules);
    return cost;
}

PhraseNode* LastChild(const PhraseNode& node)
{
    PhraseNode* last = node.lastSentinel != nullptr ? node.lastSentinel->prev : nullptr;
    return IsRealPhrase(last) ? last : nullptr;
}

}  // namespace

std::int32_t JEKakari::StructureCost(PhraseNode* first, std::int32_t bound)
{
    m_costDepth = 0;
    m_pendingGroup = false;
    m_unkeptCosts = 0;
    // A phrase's member number says whether it fills a slot of its head; each head sets it for its
    // dependents before costing them. The root has no slots: its phrases fill none, whatever an
    // earlier structure left in them, so that a structure costs the same whichever was tried before.
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next)
        phrase->memberNumber = 0;
    std::int32_t total = 0;
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next) {
        PhraseNode* costed = phrase;
        if ((phrase->kind & 0xFF) == 3 && (phrase->data.flags & 0x800)) {
            PhraseNode* only = phrase->FirstChild();
            if (only != nullptr && LastChild(*phrase) == only) {
                total -= 4;
                costed = only;
            }
        }
        total += NodeCost(costed) + kTopPhraseCost;
        if (total >= bound)
            break;
    }
    // A phrase bound by a frame outside its sub-tree was marked by a walk that a kept cost would
    // not repeat.
    if (m_unkeptCosts != 0)
        DropKeptCosts();
    return total;
}

namespace {

// Hands what the cost of node's sub-tree reads from outside it, field by field, to
// field(member, value), which stores or compares the field and answers whether to go on. The
// links and the reading come first, as they tell most changed contexts apart; the head's slot that
// binds the phrase, which takes a search of the head's slots, comes last.
template <typename Field>
bool VisitCostContext(const PhraseNode& node, std::uint64_t searchNumber, bool groupOpen, const Field& field)
{
    using C = PhraseNode::CostContext;
    const PhraseNode* parent = node.parent;
    if (!field(&C::parent, parent) || !field(&C::adverbAfterPhrase, node.IsAdverb() && IsRealPhrase(node.prev)) ||
        !field(&C::beforePhrase, IsRealPhrase(node.next)) ||
        !field(&C::selected, node.selected) || !field(&C::groupOpen, groupOpen))
        return false;
    const bool hasParent = parent != nullptr;
    if (!field(&C::grandparent, hasParent ? parent->parent : nullptr) ||
        !field(&C::parentSelected, hasParent ? parent->selected : 0) ||
        !field(&C::parentState, hasParent ? parent->state : 0) ||
        !field(&C::parentStateHigh, hasParent ? parent->stateHigh : 0) ||
        !field(&C::parentBoundSlotMatch, hasParent ? parent->boundSlotMatch : 0))
        return false;
    if (!field(&C::phraseClass, node.phraseClass) || !field(&C::state, node.state) || !field(&C::stateHigh, node.stateHigh) ||
        !field(&C::memberNumber, node.memberNumber) || !field(&C::costMarks, node.costMarks) ||
        !field(&C::secondTryState, node.secondTryState) || !field(&C::boundSlotMatch, node.boundSlotMatch) ||
        !field(&C::boundSlotCode, node.boundSlotCode) || !field(&C::boundFillerCode, node.boundFillerCode) ||
        !field(&C::caseCode, node.caseCode) || !field(&C::caseEntry, node.caseEntry.get()) ||
        !field(&C::casePos, node.casePos) || !field(&C::headPos, node.headPos) || !field(&C::posWord, node.posWord))
        return false;
    // The head's slot that binds the phrase brings its words into the phrase's text1 when the
    // head's frame has slot words; its last slot is read for a phrase of class 66 only.
    const PhraseMember* memberRecord = nullptr;
    bool lastSlotBindsIt = false;
    if (IsRealPhrase(parent)) {
        if (const PhraseCandidate* frame = parent->GetCurrentCandidate()) {
            const bool textsKnown = parent->textsSearch == searchNumber && parent->textsFrame == frame &&
                                    parent->textsPattern == frame->pattern;
            if (!textsKnown || parent->textsSlotWords)
                memberRecord = node.FindMemberRecord();
            if (node.IsPhraseClass66())
                lastSlotBindsIt = !frame->members.empty() && GetMemberPhrase(frame->members.back()) == &node;
        }
    }
    return field(&C::memberRecord, memberRecord) && field(&C::lastSlotBindsIt, lastSlotBindsIt);
}

}  // namespace

void JEKakari::ReadCostContext(const PhraseNode& node, PhraseNode::CostContext& c) const
{
    VisitCostContext(node, m_searchNumber, m_pendingGroup, [&c]<typename T>(T PhraseNode::CostContext::*member, const auto& value) {
        c.*member = static_cast<T>(value);
        return true;
    });
}

bool JEKakari::SameCostContext(const PhraseNode& node, const PhraseNode::CostContext& c) const
{
    return VisitCostContext(node, m_searchNumber, m_pendingGroup, [&c]<typename T>(T PhraseNode::CostContext::*member, const auto& value) {
        return c.*member == static_cast<T>(value);
    });
}

std::int32_t JEKakari::NodeCost(PhraseNode* node)
{
    AnalysisValues& values = Analysis();
    if (!IsRealPhrase(node))
        return 0;
    // A kept cost stands for the whole walk only when the walk would not reach the limit.
    if (m_keepCosts && node->keptCostValid) {
        const PhraseNode::SubtreeCost& kept = *node->subtreeCost;
        if (kept.generation != m_costGeneration || values.costEvaluationCount >= values.evalLimit - kept.evaluations ||
            !SameCostContext(*node, kept.context))
            return WalkNodeCost(node);
        const std::uint32_t before = static_cast<std::uint32_t>(values.costEvaluationCount);
        values.costEvaluationCount += kept.evaluations;
        // The walk polls at every count that leaves 1 over kPollEvery.
        const std::uint32_t polls = (before + kPollEvery - 1) / kPollEvery;
        for (std::uint32_t k = (static_cast<std::uint32_t>(values.costEvaluationCount) + kPollEvery - 1) / kPollEvery; k > polls; --k)
            PollCallback();
        if (kept.opensGroup)
            m_pendingGroup = true;
        node->memberNumber = kept.memberNumberAfter;
        if (kept.bindsParent)
            node->parent->memberNumber = 1;
        return kept.cost;
    }
    return WalkNodeCost(node);
}

std::int32_t JEKakari::WalkNodeCost(PhraseNode* node)
{
    AnalysisValues& values = Analysis();
    if (values.costEvaluationCount >= values.evalLimit) {
        values.evalLimitReached = true;
        return 0;
    }
    // The count is never negative: unsigned arithmetic makes the test a multiply and a shift.
    if (static_cast<std::uint32_t>(++values.costEvaluationCount) % kPollEvery == 1)
        PollCallback();
    const PhraseCandidate* reading = node->GetCurrentCandidate();
    // What the walk reads from outside the sub-tree is read before the walk changes any of it.
    node->keptCostValid = false;
    PhraseNode::SubtreeCost* kept = nullptr;
    if (m_keepCosts) {
        if (node->subtreeCost == nullptr)
            node->subtreeCost = std::make_unique<PhraseNode::SubtreeCost>();
        kept = node->subtreeCost.get();
        ReadCostContext(*node, kept->context);
    }
    const bool groupOpen = m_pendingGroup;
    const std::int32_t countBefore = values.costEvaluationCount - 1;
    const std::int32_t unkeptBefore = m_unkeptCosts;
    std::int32_t cost = 20 * node->basePenaltyCount + (reading != nullptr ? reading->frameCost : 0);
    const bool patentClause = IsPatentClause(*node);
    const NodeRuleContext rules{*node, LastChild(*node), reading, patentClause, m_pendingGroup};
    cost += ApplyNodeRules(rules);
    cost += node->extraCost;
    DependencyWalk walk;
    bool bindsParent = false;
    if (reading != nullptr) {
        // The node's own items are read last: most nodes are told apart by their own fields, and
        // the items lie elsewhere in memory.
        const std::int32_t extraCost = node->conjunctiveCode == 0x506 && !(node->marks & 0x800) && node->IsVerb() &&
                                               !node->data.items.empty() && node->data.items.front().code == 0x506
                                           ? 20
                                           : 0;
        // Only a slot reads whether the frame asks a question: a frame without slots (most nouns)
        // leaves its pattern unread.
        const bool question = !reading->members.empty() && reading->pattern != nullptr &&
                              std::find(reading->pattern->rinfo.begin(), reading->pattern->rinfo.end(), 17) != reading->pattern->rinfo.end();
        cost += CaseSlotPenalty(*node, patentClause, extraCost, question, walk.walkFlag);
        // The slot penalty marks the phrases the frame binds: its dependents, and the head for a
        // frame that binds its head. A frame bound to any other phrase reaches outside the sub-tree.
        for (std::size_t m = 0; m_keepCosts && m < reading->members.size(); ++m) {
            const PhraseNode* bound = GetMemberPhrase(reading->members[m]);
            if (!IsRealPhrase(bound) || bound->parent == node)
                continue;
            if (bound == node->parent)
                bindsParent = true;
            else
                ++m_unkeptCosts;
        }
    }
    std::int32_t weight = 0;
    PhraseNode* previous = nullptr;
    const bool groupBefore = m_pendingGroup;
    ++m_costDepth;
    for (PhraseNode* child = LastChild(*node); IsRealPhrase(child); child = IsRealPhrase(child->prev) ? child->prev : nullptr) {
        if (values.costEvaluationCount >= values.evalLimit) {
            values.evalLimitReached = true;
            --m_costDepth;
            return cost;
        }
        // The dependency is costed before the child's own subtree: NodeCost sets the child's member
        // number and the group marker that DependencyCost reads, and one expression would leave the
        // order of the two calls to the compiler.
        cost += DependencyCost(node, child, previous, walk);
        cost += NodeCost(child);
        weight += child->childWeight;
        previous = child;
    }
    --m_costDepth;
    // A group opened by a dependent stays open; otherwise the marker is what it was.
    if (!m_pendingGroup)
        m_pendingGroup = groupBefore;
    if (LastChild(*node) == nullptr) {
        if (node->innerCode2 == 0x201)
            cost += 40;
        if (node->IsCategoryClass5())
            cost += 10;
    }
    if (IsComma(*node) && node->IsFinitePredicate())
        weight += 20;
    node->childWeight = static_cast<std::uint16_t>(weight);
    // The children's words matter only to a frame that requires some: most nodes need no list.
    // One buffer for every node: it is filled after the children's costs and read at once.
    std::string& childTexts = m_childTexts;
    childTexts.clear();
    if (!node->text3.empty())
        for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next) {
            const std::string& text = child->SlotText1();
            if (text.empty())
                continue;
            if (!childTexts.empty())
                childTexts += '\t';
            childTexts += text;
        }
    const std::int32_t words = TabListMatch(node->text3, childTexts);
    if (!(words > 0 && reading != nullptr && reading->TestFlag(11)))
        cost += words;
    if (kept != nullptr && !values.evalLimitReached && m_unkeptCosts == unkeptBefore) {
        kept->opensGroup = m_pendingGroup && !groupOpen;
        kept->bindsParent = bindsParent;
        kept->memberNumberAfter = node->memberNumber;
        kept->cost = cost;
        kept->evaluations = values.costEvaluationCount - countBefore;
        kept->generation = m_costGeneration;
        node->keptCostValid = true;
    }
    return cost;
}

// The terms of a dependency's cost that read the head, the dependent and their readings alone: a
// search costs the same pair in structure after structure, and keeps these per search. Whatever
// reads the structure around the pair (siblings, the phrases between, the bound slots, the
// attachment bits) is costed by DependencyCost at every walk.
JEKakari::PairCost JEKakari::ComputePairCost(const PhraseNode& head, const PhraseNode& child,
                                             const PhraseCandidate& reading, bool member) const
{
    std::int32_t cost = 0;
    if (child.caseCode == 0x106 && member)
        cost -= 10;
    if (child.complementCode == 0x60B && !member)
        cost += 10;
    if ((reading.code == 0x7001 || reading.code == 0x7008) && head.index > child.index + 1)
        cost += 2000;
    if (!IsComma(child) && child.IsNounLike() && child.caseCode >= 0x101 && child.caseCode <= 0x103)
        cost += std::max(0, head.index - child.index);
    // Dependency type sets that both name some types must share one.
    if (!child.featureSetA.IsEmpty() && !head.featureSetA.IsEmpty() &&
        !FeatureSet::Intersects(child.featureSetA, head.featureSetA))
        cost += 200;
    if (child.IsAdverb()) {
        const bool adjacent = PhraseNode::IsAdjacent(child, head);
        switch (child.phraseClass) {
        case 0x42:
            cost += head.IsVerb() ? -2 : 2;
            break;
        case 0x43:
        case 0x57:
            if ((head.kind & 0xFF) == 3 || (head.kind & 0xFF) == 5)
                cost += 2;
            if (head.IsAdjective() && adjacent)
                cost -= 10;
            break;
        case 0x44:
            cost += head.IsAdjective() ? 6 : 20;
            break;
        default:
            break;
        }
    }
    // Adjective heads by the dependent's case particle.
    if (head.IsAdjective() && !child.IsAdverb()) {
        switch (child.caseCode) {
        case 0x101:
            if ((head.kind & 0xFF) != 3)
                cost += 4;
            break;
        case 0x102:
        case 0x103:
        case 0x105:
        case 0x106:
        case 0x107:
        case 0x109:
        case 0x10A:
            if (!member)
                cost += 20;
            break;
        case 0:
            break;
        default:
            cost += 2;
            break;
        }
    }
    if (child.IsAdverb() && head.IsAdjective() && child.caseCode == 0x108)
        cost += 14;
    // A noun with は or しか says who or what the sentence is about: a demonstrative before a noun
    // (この, その) cannot hold it. In 管理者しかこのファイルを削除できません the administrator is the one
    // who can delete, not something "this" says. A topic closed by a comma is left to the rules above.
    if (child.IsNounLike() && (child.innerCode2 == 0x201 || child.innerCode == 0x302) && !IsComma(child) &&
        IsDemonstrative(head))
        cost += 20;
    // What より compares right before a な-adjective is said of the adjective (あの方法より簡単です
    // "simpler than that method"): read as a noun with the copula it said "is simple than", or "is
    // safety than". A noun further on keeps it (APM より新しい枠組みです: the adjective between takes it).
    if (!child.IsAdverb() && child.caseCode == 0x108 && head.IsNounLike() && child.data.end == head.data.start &&
        std::any_of(head.data.items.begin(), head.data.items.end(),
                    [](const BDataItem& item) { return (item.code & 0xFF00) == 0x7000; }))
        cost += 20;
    // A な-adjective with に or と before なる (可能になる, 必要となる) is what the subject becomes:
    // read as the noun of the same spelling it would become "a possible", "a need".
    if (child.IsAdjective() && (child.caseCode == 0x103 || child.caseCode == 0x106) &&
        child.data.end == head.data.start && IsBecomeVerb(head))
        cost -= 10;
    // A clause says something of a thing, not of a count: under a counting word with の (記録する他の
    // 方法) it belongs to the noun counted.
    if (!member && child.IsVerb() && head.IsNoun() && head.caseCode == 0x109 && head.IsPhraseClass20())
        cost += 10;
    // A verb closed by a comma in a form that cannot modify a noun (行われ、, 修正するには、) joins the
    // clause after it as a conjunctive particle does: on a noun it becomes a clause about that noun
    // ("the operation is done ...") and the clause of its own predicate loses it. An adjective with
    // で and a comma (便利で、) after a topic is left to the copula clause it makes.
    if (child.IsVerb() && IsComma(child) && child.conjunctiveCode == 0 && child.data.kind != 0 &&
        (child.data.kind & 0xC) == 0 && head.IsNounLike() && !IsCopulaNoun(head))
        cost += 60;
    // A noun of condition (場合、, 場合は, ときは) says when the predicate holds: under a plain noun it
    // would be read as one more noun of a list ("the case, notice"), the clause before it lost. The
    // head is told first: whether the dependent is a noun of condition reads its headword, which lies
    // apart from the phrase.
    if (!member && head.IsNounLike() && !IsCopulaNoun(head) && ClosesCondition(child))
        cost += 60;
    // The penalty of an unbound dependent: a verb's under an adjective reads whether the adjective
    // is finite, which its attachment bits say, and a Korean target's reads the structure around the
    // pair. Those are costed at every walk.
    const bool penaltyPerWalk = IsJKMode() || (child.IsVerb() && head.IsAdjective());
    if (!member && !penaltyPerWalk)
        cost += MemberPenalty(child, head);
    PairCost pair;
    pair.cost = cost;
    // The rules that read around the pair, each by what it asks of the pair first.
    const auto rule = [&pair](bool applies, std::uint32_t bit) {
        if (applies)
            pair.rules |= bit;
    };
    rule(child.IsNounLike() && child.caseCode > 0x100 && child.caseCode != 0x109, PairCost::kCaseSibling);
    rule(child.innerCode2 == 0x201, PairCost::kTopic);
    rule(child.conjunctiveCode == 0x507 && IsComma(child) && child.IsPredicate() && head.IsPredicate() && !IsComma(head),
         PairCost::kCommaTeForm);
    rule((member && child.particleCode == 0x201) || (child.tailCodes[3] == 0xE01 && !IsComma(child)), PairCost::kGroupParticle);
    rule(child.caseCode >= 0x101 && child.caseCode <= 0x10B, PairCost::kCaseParticle);
    rule(IsComma(child), PairCost::kComma);
    rule(reading.TestFlag(10), PairCost::kFlag10);
    rule(reading.self.slotFlags.test(26), PairCost::kSlotFlag26);
    rule(child.IsAdverb(), PairCost::kAdverb);
    rule(!child.IsAdverb() && !child.IsPredicate() && child.caseCode == 0x108 && head.index != child.index + 1, PairCost::kThan);
    rule(!member && child.IsAdjective() && head.IsPredicate() && !head.IsAdjective(), PairCost::kAttributive);
    rule((child.caseCode == 0x101 || child.caseCode == 0x100) && child.IsNounLike() && !IsComma(child) &&
             head.IsPredicate() && child.index + 1 < head.index,
         PairCost::kSubject);
    rule((child.caseCode == 0x100 || IsComma(child)) && head.IsPredicate(), PairCost::kConditionInClause);
    rule(!member && penaltyPerWalk, PairCost::kMemberPenalty);
    if (!member && !child.IsCategoryClass5())
        pair.unboundRelation = static_cast<std::int8_t>(MaxRelationOfList(reading, 70) > 0 ? 2 : 8);
    return pair;
}

inline const JEKakari::PairCost& JEKakari::DependencyPairCost(const PhraseNode& head, const PhraseNode& child,
                                                              const PhraseCandidate& reading, bool member)
{
    // The slot is chosen by the phrase numbers and the readings: the alternatives of one phrase,
    // rarely tried in turn under one head, share it.
    const std::uint32_t mix = static_cast<std::uint32_t>(child.index) * 0x9E3779B1u + static_cast<std::uint32_t>(head.index) * 0x85EBCA6Bu +
                              child.selected * 0xC2B2AE35u + head.selected * 0x27D4EB2Fu + (member ? 0x165667B1u : 0u);
    const std::uint64_t key = static_cast<std::uint64_t>(head.selected) << 33 | static_cast<std::uint64_t>(child.selected) << 1 |
                              static_cast<std::uint64_t>(member);
    // A phrase's case may change under one reading (a を read as a bare object): the pair keeps it.
    const std::uint64_t cases = static_cast<std::uint64_t>(static_cast<std::uint32_t>(head.caseCode)) << 32 |
                                static_cast<std::uint32_t>(child.caseCode);
    if (m_keepCosts && !m_pairCosts.empty()) {
        const PairCostSlot& slot = m_pairCosts[mix >> (32 - kPairCostBits)];
        if (slot.search == m_searchNumber && slot.head == &head && slot.child == &child && slot.key == key &&
            slot.cases == cases)
            return slot.pair;
    }
    return RefillPairCost(head, child, reading, member, mix >> (32 - kPairCostBits), key, cases);
}

// The pair's terms costed afresh, and kept in its slot while a search costs structures.
const JEKakari::PairCost& JEKakari::RefillPairCost(const PhraseNode& head, const PhraseNode& child, const PhraseCandidate& reading,
                                                   bool member, std::size_t at, std::uint64_t key, std::uint64_t cases)
{
    if (!m_keepCosts) {
        m_pairScratch = ComputePairCost(head, child, reading, member);
        return m_pairScratch;
    }
    if (m_pairCosts.empty())
        m_pairCosts.resize(kPairCostSlots);
    PairCostSlot& slot = m_pairCosts[at];
    slot.search = m_searchNumber;
    slot.head = &head;
    slot.child = &child;
    slot.key = key;
    slot.cases = cases;
    slot.pair = ComputePairCost(head, child, reading, member);
    return slot.pair;
}

std::int32_t JEKakari::DependencyCost(PhraseNode* head, PhraseNode* child, PhraseNode* previous, DependencyWalk& walk)
{
    const PhraseCandidate* reading = child->GetCurrentCandidate();
    const PhraseCandidate* headReading = head->GetCurrentCandidate();
    if (headReading == nullptr || reading == nullptr)
        return 100;
    const bool member = child->memberNumber != 0;
    ++walk.walked;
    std::int32_t cost = 0;
    const PairCost& pair = DependencyPairCost(*head, *child, *reading, member);
    cost += pair.cost;
    if (!member) {
        if ((pair.rules & PairCost::kMemberPenalty) != 0)
            cost += MemberPenalty(*child, *head);
        if (head->IsAdjective() || walk.walkFlag)
            cost += pair.unboundRelation;
        if (walk.walkFlag)
            cost += 200;
    }
    if ((head->data.flags & 0x40000) && child->shortMarks != 4)
        cost += 100;
    if (Att(*head, 0x10))
        cost += Att(*head, 2) ? -16 : 16;
    if (!member) {
        // A word with no particle right before a bound dependent (その結果を, 検査結果を) reads as that
        // dependent's own modifier: hung on the head instead, it would break the run of bound dependents
        // and so spare a full frame its cost, and the English said "notify a user of a result the".
        const bool modifiesNext = child->particleCount == 0 && !IsComma(*child) && IsRealPhrase(previous) &&
                                  previous->memberNumber != 0 && previous->data.start == child->data.end &&
                                  (child->IsNounLike() || IsDemonstrative(*child));
        if (!modifiesNext)
            walk.memberRun = 0;
        if (headReading->exhausted)
            cost += 1000;
    } else {
        if (++walk.memberRun >= 3)
            cost += 40;
        if (child->markByte == 126 && child->caseCode != 0)
            cost += 10;
    }
    // A reading in its second try.
    if (child->secondTryState == 1) {
        if (reading->code == 0x203)
            cost += 2;
        if (child->IsAdjective())
            cost -= 8;
    } else if (child->secondTryState == 2) {
        if (reading->code != 0x201 && reading->code != 0x203) {
            if (reading->PatternHas(32)) {
                cost -= 6;
            } else {
                cost += 16;
                const PhraseNode* first = reading->members.empty() ? nullptr : GetMemberPhrase(reading->members.front());
                if (IsRealPhrase(first) && first->caseCode == 0x109)
                    cost += 10;
            }
        }
    }
    if (child->secondTryState != 0) {
        if (walk.earlierState)
            cost += 6;
        walk.earlierState = true;
    }
    // Two dependents with one case particle.
    if ((pair.rules & PairCost::kCaseSibling) != 0) {
        for (std::size_t k = 0; k < walk.caseSiblingCount; ++k) {
            const PhraseNode* sibling = walk.caseSiblings[k];
            if (sibling->caseCode != child->caseCode ||
                (child->caseCode == 0x103 && (sibling->data.flags & 0x40) != (child->data.flags & 0x40)))
                continue;
            if (IsComma(*child))
                cost += 6;
            if (child->caseCode == 0x104 || child->caseCode == 0x10B) {
                // An agent and an instrument both read "by".
                if (Att(*child, 4) != Att(*sibling, 4) && ReadsBy(Att(*child, 4) ? *sibling : *child))
                    cost += 6;
            } else if (child->memberNumber == 0 && sibling->memberNumber == 0 && SiblingTranslationTest(*child, *sibling)) {
                cost += 6;
            }
            break;
        }
        if (walk.caseSiblingCount < DependencyWalk::kRememberedCases)
            walk.caseSiblings[walk.caseSiblingCount++] = child;
    }
    if ((pair.rules & PairCost::kTopic) != 0 && child->innerCode2 == 0x201 && head->secondTryState != 0)
        cost += 20;
    // A topic that a comma closes belongs to the sentence's predicate, not to a clause that modifies
    // a noun: in 乙は、…知り得た甲の秘密情報を開示してはならない, 乙は is the subject of 開示して, not
    // of 知り得た.
    // Without the comma a bare は still rarely sits inside such a clause: in ls コマンドは…でローカライズ
    // された文字列を表示します, the command displays the string; it is not what was localised. には and
    // では after a noun of time or place may well sit there (異なる際には), and are left alone.
    if ((pair.rules & PairCost::kTopic) != 0 && child->innerCode2 == 0x201 && head->IsPredicate()) {
        if (IsRealPhrase(head->parent) && head->parent->IsNounLike()) {
            // A clause that こと makes a noun of for a request is no modifier: the request is made of
            // the reader, and a topic before the clause is what the clause says something of (結果は
            // 記録されないことに注意してください "note that the result is not recorded"), so only the
            // comma keeps it out.
            const PhraseNode* named = head->parent;
            const bool requested = IsNominaliser(*named) && IsRealPhrase(named->parent) && IsRequestVerb(*named->parent);
            cost += child->tailCodes[2] == 0xC01 ? 40 : child->caseCode == 0x100 && !requested ? 12 : 0;
        } else if (child->caseCode == 0x100 && !IsComma(*head) && head->conjunctiveCode == 0 &&
                   head->index + 1 < m_phraseCount) {
            // A predicate right before a noun modifies it, wherever the structure hangs it (受けた日から:
            // the day it received).
            const PhraseNode* following = CurrentNode(head->index + 1);
            if (IsRealPhrase(following) && following->IsNounLike() && following->data.start == head->data.end)
                cost += child->tailCodes[2] == 0xC01 ? 40 : 12;
        }
    }
    // A request is made of the reader, who is no topic: before a clause that こと makes a noun of, on
    // the requesting verb right after it, a bare topic is what that clause says something of
    // (ファイルは大きいことに注意してください "note that the file is big", not "the file, please note
    // that it is big").
    if ((pair.rules & PairCost::kTopic) != 0 && child->innerCode2 == 0x201 && child->caseCode == 0x100 &&
        !IsComma(*child) && head->IsPredicate() && IsRequestVerb(*head) && head->index >= child->index + 3) {
        const PhraseNode* clause = CurrentNode(child->index + 1);
        const PhraseNode* named = CurrentNode(head->index - 1);
        if (IsRealPhrase(clause) && IsRealPhrase(named) && clause->IsPredicate() && !IsComma(*clause) &&
            named->IsNoun() && named->caseCode != 0 && IsNominaliser(*named))
            cost += 10;
    }
    // Nor is a が subject before that clause the reader's: it is said in the clause (パッケージが
    // ディレクトリに置かれることに注意してください "note that the package is put in the directory", not "a
    // package, please note that it is put"), when no comma closes anything between.
    if ((pair.rules & PairCost::kSubject) != 0 && child->caseCode == 0x101 && child->IsNounLike() && !IsComma(*child) &&
        head->IsPredicate() && IsRequestVerb(*head) && head->index >= child->index + 3) {
        const PhraseNode* named = CurrentNode(head->index - 1);
        const PhraseNode* clause = CurrentNode(head->index - 2);
        bool inClause = IsRealPhrase(named) && IsRealPhrase(clause) && named->IsNoun() && named->caseCode != 0 &&
                        IsNominaliser(*named) && clause->IsPredicate() && !IsComma(*clause);
        for (std::int32_t k = child->index + 1; inClause && k < head->index - 2; ++k) {
            const PhraseNode* between = CurrentNode(k);
            inClause = IsRealPhrase(between) && !IsComma(*between);
        }
        if (inClause)
            cost += 12;
    }
    // A て-form closed by a comma (保存して、, 消去しても、) joins its clause to the sentence's predicate as
    // the step or the case before it: the comma marks the end of a clause of the sentence. Hung on a
    // predicate that modifies a noun, it leaves the main clause without it and makes the noun's
    // clause a maze ("use for tracking the package you store ... and was installed"). Without the
    // comma a て-form inside such a clause is common and left alone.
    if ((pair.rules & PairCost::kCommaTeForm) != 0 && child->conjunctiveCode == 0x507 && IsComma(*child) && child->IsPredicate() && head->IsPredicate() &&
        !IsComma(*head) && head->conjunctiveCode == 0 && head->caseCode == 0 && IsRealPhrase(head->parent) &&
        head->parent->IsNounLike())
        cost += 20;
    // A topic before a clause closed by a comma, on a verb whose subject is a が phrase after that clause,
    // is the clause's subject: in 多くのコマンドは設定を保存し、その内容で挙動が変わります the commands store
    // the settings; the behaviour is what changes.
    if ((pair.rules & PairCost::kTopic) != 0 && child->innerCode2 == 0x201 && child->caseCode == 0x100 && !member &&
        head->IsPredicate()) {
        bool clauseBetween = false;
        for (const PhraseNode* after = IsRealPhrase(child->next) ? child->next : nullptr; after != nullptr;
             after = IsRealPhrase(after->next) ? after->next : nullptr) {
            if (after->IsPredicate() && IsComma(*after) && after->conjunctiveCode == 0)
                clauseBetween = true;
            else if (clauseBetween && after->caseCode == 0x101 && after->IsNounLike()) {
                cost += 20;
                break;
            }
        }
    }
    if (m_pendingGroup && (pair.rules & PairCost::kGroupParticle) != 0 && ((member && child->particleCode == 0x201) || (child->tailCodes[3] == 0xE01 && !IsComma(*child))))
        cost += 40;
    if (Att(*child, 0x1000000))
        cost += 18;
    const PhraseNode* before = IsRealPhrase(child->prev) ? child->prev : nullptr;
    if ((pair.rules & PairCost::kCaseParticle) != 0 && child->caseCode >= 0x101 && child->caseCode <= 0x10B && before != nullptr) {
        // A case phrase after a joined clause costs the same wherever the words without a particle
        // right before its noun hang: in ファイルを作成して既存ファイルを編集します, 既存 on the verb would
        // spare the cost and the English said "edit a file an existing".
        const PhraseNode* clause = before;
        for (const PhraseNode* after = child; IsRealPhrase(clause) && clause->IsNounLike() && clause->particleCount == 0 &&
                                              !IsComma(*clause) && clause->data.end == after->data.start;
             clause = clause->prev)
            after = clause;
        if (IsRealPhrase(clause) && (clause->conjunctiveCode != 0 || clause->complementCode != 0))
            cost += 20;
    }
    if ((pair.rules & PairCost::kComma) != 0 && IsComma(*child)) {
        if (!walk.commaCounted && (child->IsFinitePredicate() || child->caseCode > 0x111)) {
            cost += 20;
            walk.commaCounted = true;
        }
    }
    if ((pair.rules & PairCost::kFlag10) != 0 && reading->TestFlag(10) && walk.walked == 2)
        cost += 40;
    if ((pair.rules & PairCost::kSlotFlag26) != 0 && reading->self.slotFlags.test(26) && before != nullptr)
        cost += 200;
    // A word before a noun that does not inflect (この, 全ての), or an adverb that の makes one (全て+の),
    // modifies no act: with an adjective between it and its noun (この新しいファイルを削除します) it
    // still belongs to the noun, "remove this new file", never to the verb ("remove a new file this").
    // A word such as ような takes what is said before it ("like"), and is left alone, as is one before
    // it (この様な "like this").
    const bool adnominal = IsDeterminer(*child) || (child->IsAdverb() && !child->data.items.empty() &&
                                                    child->data.items.back().code == 0x901);
    if (!member && adnominal && head->IsVerb() && child->index + 1 < m_phraseCount &&
        !TakesWhatIsBefore(*child, child->index > 0 ? CurrentNode(child->index - 1) : nullptr)) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        if (IsRealPhrase(following) && following != head && following->IsAdjective() && following->caseCode == 0 &&
            following->particleCount == 0 && following->data.start == child->data.end &&
            following->data.entry != nullptr && following->data.entry->conjType != 0)
            cost += 10;
    }
    // Adverbs by their class.
    if ((pair.rules & PairCost::kAdverb) != 0 && child->IsAdverb()) {
        if (child->phraseClass == 0x46) {
            if (!IsRealPhrase(head->next))
                cost -= 4;
            if (!IsRealPhrase(head->parent))
                cost -= 8;
            if (head->IsPredicate())
                cost += 6;
        }
        if (child == head->FirstChild() && !IsComma(*child) && !child->IsClassGroup40())
            cost -= 4;
        // An adverb of quantity with の (多くの, 一切の) counts the noun right after it: on the
        // predicate past that noun it would count the act ("many remove a file"). 通常の says what
        // the noun is, "normal": the computing field's adverb "usually", cheaper than the noun as a
        // word of the field, said it of the act ("users usually use").
        if (!member && head->IsPredicate() && IsAdverbWithNo(*child) && child->data.items.back().code == 0x901 &&
            child->index + 1 < m_phraseCount) {
            const PhraseNode* following = CurrentNode(child->index + 1);
            if (IsRealPhrase(following) && following != head && following->IsNounLike() &&
                following->data.start == child->data.end)
                cost += IsCountingAdverb(*child) ? 30 : 100;
        }
    }
    // So is what より compares right before an い-adjective that modifies a noun (9MiB より大きいファイル
    // "files larger than 9MiB", APM より新しい枠組み "a framework newer than APM"): on the verb or the noun
    // past the adjective it said "exclude a big file than 9MiB".
    if ((pair.rules & PairCost::kThan) != 0 && !child->IsAdverb() && !child->IsPredicate() && child->caseCode == 0x108 &&
        head->index != child->index + 1 &&
        child->index + 1 < m_phraseCount) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        if (IsRealPhrase(following) && following != head && following->IsAdjective() &&
            following->data.start == child->data.end && !IsComma(*following))
            cost += 20;
    }
    // The adverb より "more" right before an adjective that modifies a noun is said of that adjective
    // (より大きいファイル "a bigger file", より厳格な規則 "a stricter rule"): on the verb past it, it said
    // "you more can compel a strict rule".
    if ((pair.rules & PairCost::kAdverb) != 0 && child->IsAdverb() && child->data.end == child->data.start + 4 &&
        child->data.end <= m_inputText.size() &&
        m_inputText.compare(child->data.start, 4, "\x82\xE6\x82\xE8") == 0 && head->index != child->index + 1 &&
        child->index + 1 < m_phraseCount) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        if (IsRealPhrase(following) && following != head && following->IsAdjective() &&
            following->data.start == child->data.end && !IsComma(*following))
            cost += 20;
    }
    // An adjective in its attributive form right before a noun modifies that noun: hanging on a
    // predicate past it, outside the predicate's frame, it would leave the noun without it.
    if ((pair.rules & PairCost::kAttributive) != 0 && !member && child->IsAdjective() && (child->data.kind & 8) &&
        child->particleCount == 0 && !IsComma(*child) &&
        head->IsPredicate() && !head->IsAdjective() && child->index + 1 < m_phraseCount) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        if (IsRealPhrase(following) && following != head && following->IsNounLike() &&
            following->data.start == child->data.end)
            cost += 20;
    }
    // A verb's て-form or たり on an adjective that modifies the noun right after it is a step of the
    // sentence's predicate, not a part of what that noun is: in 実行して自動的な内部ルールを確認 and
    // 検査したり利用可能なパッケージを探索したり the clause hung on the adjective left "execute check an
    // automatic rule".
    if (!member && child->conjunctiveCode == 0x507 && child->IsVerb() && head->IsAdjective() && (head->data.kind & 8) &&
        head->particleCount == 0 && !IsComma(*head) && !IsComma(*child) && head->index + 1 < m_phraseCount) {
        const PhraseNode* noun = CurrentNode(head->index + 1);
        if (IsRealPhrase(noun) && noun->IsNounLike() && noun->data.start == head->data.end)
            cost += 20;
    }
    // A が subject before the first predicate after it is that predicate's subject when a comma, or a
    // noun of condition (場合, とき, 時, 際) that closes the clause, stands before the farther head: in
    // ファイルが存在しない場合、作成して and ファイルがない場合は再起動します, ファイルが says what does not
    // exist, not who acts; in 乙が本契約に違反した場合、解除できる 乙 is who breaches, and the topic
    // before it who terminates. Phrases between the subject and that predicate are its own.
    if ((pair.rules & PairCost::kSubject) != 0 && child->caseCode == 0x101 && child->IsNounLike() && !IsComma(*child) &&
        head->IsPredicate() &&
        child->index + 2 < head->index) {
        std::int32_t next = child->index + 1;
        for (; next + 1 < head->index; ++next) {
            const PhraseNode* between = CurrentNode(next);
            if (!IsRealPhrase(between) || between->IsPredicate() || IsComma(*between))
                break;
        }
        const PhraseNode* following = CurrentNode(next);
        if (IsRealPhrase(following) && following->IsPredicate() && !IsComma(*following)) {
            for (std::int32_t k = next + 1; k < head->index; ++k) {
                const PhraseNode* between = CurrentNode(k);
                if (IsRealPhrase(between) && (IsComma(*between) || IsConditionNoun(*between))) {
                    cost += 12;
                    break;
                }
            }
        }
    }
    // A が subject right before a verb that modifies the noun after it is that verb's subject when the
    // verb has a slot besides its subject for the noun to fill and its subject is empty: in
    // 彼は会社が作った製品を売っている the company made the products; hung on the verb past the noun it
    // would leave the clause without its subject and the sentence with two ("a company sells the
    // goods it made him"). A verb with its subject slot alone (これらが間違った文字に変換されます) has
    // the noun for its subject, and adjectives (システムが重大なリスクにさらされる) are left alone.
    if ((pair.rules & PairCost::kSubject) != 0 && child->caseCode == 0x101 && child->IsNounLike() && !IsComma(*child) &&
        head->IsPredicate() &&
        child->index + 2 < head->index) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        const PhraseNode* noun = CurrentNode(child->index + 2);
        const PhraseCandidate* frame = IsRealPhrase(following) ? following->GetCurrentCandidate() : nullptr;
        if (frame != nullptr && following->IsVerb() && following->data.start == child->data.end &&
            !IsComma(*following) && following->particleCount == 0 && IsRealPhrase(noun) && noun->IsNounLike() &&
            noun->data.start == following->data.end && frame->members.size() >= 2 &&
            frame->members.front().caseCount > 0 && frame->members.front().caseCodes[0] == 0x101 &&
            !IsRealPhrase(GetMemberPhrase(frame->members.front())))
            cost += 12;
    }
    // A が subject right before an adjective of condition, with と (設定がないと, ファイルが古いと) or with
    // ば, なら or たら (ファイルがなければ, 必要なら), is that adjective's: the adjective is a condition of
    // the predicate after it, and on that predicate the subject leaves the condition without one ("the
    // file becomes an error old", "a file, please create if there is no"). So is a が phrase right
    // before ない in any form: what is missing (問題がないことを確認します "confirm that there is no
    // problem", not "a problem confirms that there is no"), and one right before ある: what exists
    // (ファイルがあることに注意してください "note that there is a file", not "a file, please note that it
    // is").
    if ((pair.rules & PairCost::kSubject) != 0 && child->caseCode == 0x101 && child->IsNounLike() && !IsComma(*child) &&
        head->IsPredicate() &&
        child->index + 1 < head->index) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        if (IsRealPhrase(following) && following->data.start == child->data.end &&
            ((following->IsAdjective() &&
              (following->conjunctiveCode == 0x501 || IsNai(*following) ||
               (following->caseCode == 0x106 && IsAdjectiveInIWithTo(m_inputText, *following)))) ||
             (following->IsVerb() && HeadWordIs(*following, kExistenceCategory))))
            cost += 12;
    }
    // So is a topic right before ない when ない has no subject of its own (区別は無く、…を無視します
    // "there is no distinction, and ...", バージョン番号はなく "there is no version number"): hung on
    // a later predicate it leaves ない with nothing to lack ("disregards ... there be no").
    if ((pair.rules & PairCost::kSubject) != 0 && child->caseCode == 0x100 && child->IsNounLike() && !IsComma(*child) &&
        head->IsPredicate() && child->index + 1 < head->index) {
        const PhraseNode* following = CurrentNode(child->index + 1);
        const PhraseCandidate* frame = IsRealPhrase(following) ? following->GetCurrentCandidate() : nullptr;
        if (frame != nullptr && following->data.start == child->data.end && following->IsAdjective() &&
            IsNai(*following) && !frame->members.empty() && frame->members.front().caseCount > 0 &&
            frame->members.front().caseCodes[0] == 0x101 && !IsRealPhrase(GetMemberPhrase(frame->members.front())))
            cost += 12;
    }
    // The head is told first: whether the dependent is a noun of condition reads its headword,
    // which lies apart from the phrase, and most dependencies are not in such a clause.
    const bool inNounClause = (child->caseCode == 0x100 || IsComma(*child)) && head->IsPredicate() &&
                              IsRealPhrase(head->parent) && head->parent->IsNounLike();
    // Nor does a noun of condition belong in a clause that names a thing or modifies a noun
    // (場合は…インストールするのが最善です): the condition is the sentence's.
    if ((pair.rules & PairCost::kConditionInClause) != 0 && inNounClause && ClosesCondition(*child))
        cost += 30;
    const std::int32_t words = child->text2.empty() ? 0 : TabListMatch(child->text2, head->SlotText1());
    if (!(words > 0 && reading->self.slotFlags.test(26)))
        cost += words;
    if (child->markByte != 0)
        cost += 20;
    return cost;
}
