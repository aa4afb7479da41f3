#include "analysis/AnalysisValues.h"
#include "analysis/CaseSlotPenalty.h"
#include "analysis/JEKakari.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr std::int32_t kTopPhraseCost = 200;
constexpr std::int32_t kPollEvery = 2000;

struct NodeRuleContext {
    PhraseNode& node;
    PhraseNode* lastChild;
    const PhraseCandidate* reading;
};

using NodeRule = std::int32_t (*)(const NodeRuleContext&);

std::uint16_t ReadingCode(const NodeRuleContext& c)
{
    return c.reading != nullptr ? c.reading->code : 0;
}

// The node rules in their order; each answers what it adds. Only the rules that read what the
// records carry today are here; the rest come with the phrase passes that set their fields.
bool UnderRealNoun(const PhraseNode& node)
{
    return IsRealPhrase(node.parent) && node.parent->IsNoun();
}

bool HasNo(const PhraseNode& node)
{
    return node.caseCode == 0x109 || node.secondCaseCode == 0x901;
}

const NodeRule kNodeRules[] = {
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
        return c.node.caseCode == 0x1FF || c.node.caseCode == 0x9FF ? -4 : 0;
    },
    // A second case particle.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.secondCaseCode != 0 ? 60 : 0; },
    // The complement particle のに.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (c.node.complementCode != 0x605)
            return 0;
        const bool own = c.node.IsVerb() && !c.node.data.items.empty() && c.node.data.items.front().code == 0x605;
        return own ? -20 : 10;
    },
    // The existential reading.
    [](const NodeRuleContext& c) -> std::int32_t { return ReadingCode(c) == 0x301 ? -4 : 0; },
    // A noun with の under a noun.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.IsNoun() && HasNo(c.node) && UnderRealNoun(c.node) ? 4 : 0; },
    // A noun with と and attachment bit 8.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.IsNoun() && c.node.caseCode == 0x106 && c.node.TestFeature(8) ? -4 : 0;
    },
    // Category class 5.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.IsCategoryClass5() ? -20 : 0; },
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
        return (c.node.TestFeature(3) ? -18 : 0) + (c.node.TestFeature(27) ? 0 : 100);
    },
    // Flag bit 0x40.
    [](const NodeRuleContext& c) -> std::int32_t { return (c.node.data.flags & 0x40) ? 4 : 0; },
    // A conjunctive or complement particle whose head is no predicate.
    [](const NodeRuleContext& c) -> std::int32_t {
        if (!(c.node.conjunctiveCode > 0x500 || c.node.complementCode > 0x600))
            return 0;
        return IsRealPhrase(c.node.parent) && c.node.parent->IsPredicate() ? 0 : 20;
    },
    // An adverb without feature 3.
    [](const NodeRuleContext& c) -> std::int32_t { return c.node.IsAdverb() && !c.node.TestFeature(3) ? -4 : 0; },
    // A personal pronoun with の whose dependent lacks attachment bit 14.
    [](const NodeRuleContext& c) -> std::int32_t {
        return c.node.phraseClass == 18 && HasNo(c.node) && IsRealPhrase(c.lastChild) && !c.lastChild->TestFeature(14) ? 100 : 0;
    },
};

PhraseNode* LastChild(const PhraseNode& node)
{
    PhraseNode* last = node.lastSentinel != nullptr ? node.lastSentinel->prev : nullptr;
    return IsRealPhrase(last) ? last : nullptr;
}

}  // namespace

std::int32_t JEKakari::StructureCost(PhraseNode* first, std::int32_t bound)
{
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
    return total;
}

std::int32_t JEKakari::NodeCost(PhraseNode* node)
{
    AnalysisValues& values = Analysis();
    if (!IsRealPhrase(node))
        return 0;
    if (values.costEvaluationCount >= values.evalLimit) {
        values.evalLimitReached = true;
        return 0;
    }
    if (++values.costEvaluationCount % kPollEvery == 1)
        PollCallback();
    const PhraseCandidate* reading = node->GetCurrentCandidate();
    std::int32_t cost = reading != nullptr ? reading->frameCost : 0;
    const NodeRuleContext context{*node, LastChild(*node), reading};
    for (NodeRule rule : kNodeRules)
        cost += rule(context);
    int walkFlag = 0;
    if (reading != nullptr) {
        const bool firstItem506 = !node->data.items.empty() && node->data.items.front().code == 0x506;
        const std::int32_t extraCost = node->conjunctiveCode == 0x506 && !(node->marks & 0x800) && node->IsVerb() && firstItem506 ? 20 : 0;
        const bool question = reading->pattern != nullptr &&
                              std::find(reading->pattern->rinfo.begin(), reading->pattern->rinfo.end(), 17) != reading->pattern->rinfo.end();
        cost += CaseSlotPenalty(*node, false, extraCost, question, walkFlag);
    }
    std::int32_t weight = 0;
    PhraseNode* previous = nullptr;
    for (PhraseNode* child = LastChild(*node); IsRealPhrase(child); child = IsRealPhrase(child->prev) ? child->prev : nullptr) {
        if (values.costEvaluationCount >= values.evalLimit) {
            values.evalLimitReached = true;
            return cost;
        }
        cost += DependencyCost(node, child, previous) + NodeCost(child);
        weight += child->childWeight;
        previous = child;
    }
    if (LastChild(*node) == nullptr) {
        if (node->innerCode2 == 0x201)
            cost += 40;
        if (node->IsCategoryClass5())
            cost += 10;
    }
    node->childWeight = static_cast<std::uint16_t>(weight);
    std::string childTexts;
    for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->text1.empty())
            continue;
        if (!childTexts.empty())
            childTexts += '\t';
        childTexts += child->text1;
    }
    const std::int32_t words = TabListMatch(node->text3, childTexts);
    if (!(words > 0 && reading != nullptr && reading->TestFlag(11)))
        cost += words;
    return cost;
}

std::int32_t JEKakari::DependencyCost(PhraseNode* head, PhraseNode* child, PhraseNode*)
{
    const PhraseCandidate* reading = child->GetCurrentCandidate();
    if (head->GetCurrentCandidate() == nullptr || reading == nullptr)
        return 100;
    std::int32_t cost = 0;
    if (child->memberNumber == 0)
        cost += MemberPenalty(*child, *head);
    const std::int32_t words = TabListMatch(child->text2, head->text1);
    if (!(words > 0 && reading->self.slotFlags.test(26)))
        cost += words;
    return cost;
}
