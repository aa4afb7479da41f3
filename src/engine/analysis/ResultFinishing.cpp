#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "analysis/KakariDB.h"
#include "analysis/LearnedTranslation.h"
#include "analysis/ParticleTranslation.h"
#include "analysis/PhraseQueries.h"
#include "dict/JDDictSet.h"
#include "dict/JLDFile.h"
#include "text/SJISText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Result finishing: the selected structure is adjusted where the search leaves it in a shape that
// generation does not expect, learned translations are applied and the analyzer's copy of the morph
// result is brought in line with the finished tree.

namespace {

constexpr std::int32_t kCaseNo = 0x901;       // __jskak_no
constexpr std::int32_t kCaseBareNo = 0x109;
constexpr std::int32_t kFreeTopic = 0x110;    // __jskak_free_ha
constexpr std::int32_t kInnerNadono = 0x906;  // __jstai_nadono
constexpr std::int32_t kFromCausative = 0xE04E;
constexpr std::int32_t kQuestionKa = 0x60C;   // __jsho_ka

bool IsLowKind(const PhraseNode& node, int low)
{
    return (node.kind & 0xFF) == low;
}

bool IsPunctuation(const PhraseNode& node)
{
    return node.data.category == 0xE0 && node.data.kind >= 1 && node.data.kind <= 6;
}

// Visits the real nodes of the sibling list from first, each before its children; with stopAt2 a
// list ends at its first node with feature 2.
template <typename Visit>
void Walk(PhraseNode* first, bool stopAt2, const Visit& visit)
{
    for (PhraseNode* node = first; IsRealPhrase(node); node = node->next) {
        if (stopAt2 && node->TestFeature(2))
            return;
        visit(*node);
        Walk(node->FirstChild(), stopAt2, visit);
    }
}

template <typename Visit>
void WalkChildrenFirst(PhraseNode* first, const Visit& visit)
{
    for (PhraseNode* node = first; IsRealPhrase(node); node = node->next) {
        WalkChildrenFirst(node->FirstChild(), visit);
        visit(*node);
    }
}

PhraseNode* OnlyChild(const PhraseNode& node)
{
    PhraseNode* child = node.FirstChild();
    return IsRealPhrase(child) && !IsRealPhrase(child->next) ? child : nullptr;
}

void JoinPlaceholderCopula(PhraseNode& root)
{
    for (PhraseNode* x = root.FirstChild(); IsRealPhrase(x);) {
        PhraseNode* next = x->next;
        PhraseNode* c = IsLowKind(*x, 3) && (x->data.flags & 0x800) ? OnlyChild(*x) : nullptr;
        if (c != nullptr) {
            c->Unlink();
            x->InsertAfter(c);
            x->Unlink();
            delete x;
            c->Reset();
            if (c->shortMarks == 16)
                c->shortMarks = 0;
        }
        x = next;
    }
}

void MarkMultipleClauses(PhraseNode& root)
{
    int count = 0;
    for (const PhraseNode* x = root.FirstChild(); IsRealPhrase(x); x = x->next)
        if (!x->TestFeature(35) && !x->TestFeature(PhraseNode::kOpeningLabelFeature) && !IsPunctuation(*x))
            ++count;
    if (count > 1)
        root.SetFeature(6);
}

void BuildBracketItems(PhraseNode& root, const BData* open, const BData* close)
{
    if (open == nullptr || close == nullptr)
        return;
    RemoveAllItems(root.data);
    root.data.start = open->start;
    root.data.end = close->end;
    root.data.AppendItem(kBuiltinOpenParen, JDEntry::CloneChain(open->entry), static_cast<std::int32_t>(open->start));
    root.data.AppendItem(kBuiltinCloseParen, JDEntry::CloneChain(close->entry), static_cast<std::int32_t>(close->start));
    root.extraPositions.assign(2, JDTransPos{1, 1});
}

// The head translation as the node's own to change, its position made the node's; null when there
// is none.
JDTrans* OwnHeadTranslation(PhraseNode& node)
{
    if (node.data.entry == nullptr || node.data.entry->GetTransAt(HeadPosition(node)) == nullptr)
        return nullptr;
    node.headPos = HeadPosition(node);
    JDPattern* pattern = OwnHeadPattern(node, static_cast<std::size_t>(node.headPos.pattern - 1));
    return pattern->GetTrans(static_cast<std::size_t>(node.headPos.trans - 1));
}

void ClearInner(PhraseNode& node)
{
    node.SetInner(0, nullptr);
    node.SetFeature(11, false);
    node.tailCodes[5] = 0;
}

// A noun phrase with a previous case (AのBが) becomes the noun with its own case over a copy that
// carries the previous case and the の.
void RestructureNoPhrase(PhraseNode& x)
{
    if (!x.IsNoun() || x.prevCaseCode == 0)
        return;
    const int innerIndex = x.innerCode != 0 ? x.data.FindItem(x.innerCode) : -1;
    PhraseNode* n = PhraseNode::CloneForSearch(x, nullptr);
    PhraseNode* first = x.FirstChild();
    if (IsRealPhrase(first)) {
        PhraseNode* last = first;
        while (IsRealPhrase(last->next))
            last = last->next;
        PhraseNode::UnlinkRange(first, last);
        n->LinkRangeFirst(first, last);
    }
    x.AddChildFirst(n);
    n->PromoteSecondCase();
    n->prevCaseCode = 0;
    n->secondCaseCode = kCaseNo;
    ChooseCaseTranslation(*n);

    if (JDTrans* trans = OwnHeadTranslation(x)) {
        JDTransElem slot;
        slot.word = std::make_unique<JDEWord>();
        slot.word->epos = 0x41;
        slot.word->number = 2;
        slot.word->definite = 2;
        slot.word->indefinite = 2;
        trans->elems.clear();
        trans->elems.push_back(std::move(slot));
        trans->current = 0;
    }

    const auto& items = x.data.items;
    int a = -1;
    int b = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (a < 0) {
            if (items[i].code == n->caseCode)
                a = static_cast<int>(i);
        } else if (items[i].code == x.caseCode || items[i].code == x.secondCaseCode) {
            b = static_cast<int>(i);
            break;
        }
    }
    if (a >= 0 && b < 0) {
        for (std::size_t i = static_cast<std::size_t>(a) + 1; i < items.size(); ++i) {
            if ((items[i].code & 0xF00) == 0x100) {
                b = static_cast<int>(i);
                break;
            }
        }
    }
    if (a < 0 || b < 0)
        return;
    const std::size_t count = x.data.items.size();
    n->data.RemoveItems(static_cast<std::size_t>(b), count - 1);
    x.data.RemoveItems(0, static_cast<std::size_t>(b) - 1);
    const auto boundary = static_cast<std::uint32_t>(x.data.items.front().offset);
    n->data.end = boundary;
    x.data.start = boundary;
    ClearInner(b > innerIndex ? *n : x);
}

void MarkGaMembers(PhraseNode& node)
{
    PhraseCandidate* reading = node.GetCurrentCandidate();
    if (reading == nullptr)
        return;
    for (const PhraseMember& member : reading->members) {
        PhraseNode* bound = GetMemberPhrase(member);
        if (IsRealPhrase(bound) && (member.word1 == 0x101 || member.word2 == 0x101))
            bound->state |= 0x10000;
    }
}

bool HasTimeCategory(const PhraseNode& node)
{
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    return reading != nullptr && reading->features.AnyOf(&SemanticFeature::IsTIM);
}

void MarkSubjectFeature(PhraseNode& node)
{
    PhraseCandidate* reading = node.GetCurrentCandidate();
    if (!IsLowKind(node, 3) || reading == nullptr || reading->members.size() != 2)
        return;
    PhraseNode* second = GetMemberPhrase(reading->members[1]);
    if (!IsRealPhrase(second))
        return;
    if (!node.TestFeature(27) && second->caseCode < 0x101 && !HasTimeCategory(*second))
        return;
    PhraseNode* first = GetMemberPhrase(reading->members[0]);
    if (IsRealPhrase(first) && !first->candidates.empty() && first->candidates.front().code == 0x203)
        first->SetFeature(26);
}

constexpr std::int32_t kCaseGa = 0x101;
constexpr std::int32_t kCaseBare = 0x100;
constexpr std::int32_t kBindingWa = 0x201;
constexpr std::int32_t kTeParticle = 0x507;
constexpr int kMaxTopicDepth = 20;

// A noun that names its clause's subject by its particle: が, or the topic は alone (with no case
// particle before it: について+は and で+は say something else).
bool IsSubjectTopic(const PhraseNode& node)
{
    if (!node.IsNounLike() || node.IsPredicate() || node.IsSupplemented() || node.data.subResult != nullptr)
        return false;
    if (node.caseCode == kCaseGa || node.caseCode == kBindingWa)
        return true;
    return node.caseCode == kCaseBare && std::any_of(node.data.items.begin(), node.data.items.end(),
                                                     [](const BDataItem& item) { return item.code == kBindingWa; });
}

bool IsBoundIn(const PhraseCandidate* frame, const PhraseNode& phrase)
{
    if (frame == nullptr)
        return false;
    return std::any_of(frame->members.begin(), frame->members.end(), [&phrase](const PhraseMember& member) {
        return std::any_of(member.phrases.begin(), member.phrases.end(),
                           [&phrase](const BoundPhrase& bound) { return bound.phrase == &phrase; });
    });
}

// A noun with the copula before a comma (XはNで、 read as the copula), or an adjective with nothing
// between it and the comma (便利で、): a clause of its own, whose topic stays with it.
bool IsCopulaClause(const PhraseNode& node)
{
    constexpr std::int32_t kCopula = 0x7001;
    if (node.tailCodes[2] != 0xC01)
        return false;
    return (node.IsNoun() && node.data.FindItem(kCopula) >= 0) || (node.IsAdjective() && node.caseCode == 0);
}

// The selected frame's subject slot: its first noun slot whose first case is が.
PhraseMember* SubjectSlot(PhraseNode& predicate)
{
    PhraseCandidate* frame = predicate.GetCurrentCandidate();
    if (frame == nullptr || !predicate.IsPredicate())
        return nullptr;
    for (PhraseMember& member : frame->members)
        if (member.GetCaseCode(0) == kCaseGa && (member.slotType == 0 || member.slotType == 16))
            return &member;
    return nullptr;
}

PhraseMember* FreeSubjectSlot(PhraseNode& predicate)
{
    PhraseMember* slot = SubjectSlot(predicate);
    return slot != nullptr && slot->phrases.empty() ? slot : nullptr;
}

// The first subject topic, in sentence order, the search hung below a noun or adjective dependent
// instead of on the predicate (彼は under 学校で); a predicate's dependents are its own clause's.
PhraseNode* FindNestedTopic(PhraseNode& phrase, int depth)
{
    if (depth > kMaxTopicDepth)
        return nullptr;
    PhraseNode* found = nullptr;
    for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
        PhraseNode* candidate = nullptr;
        if (IsSubjectTopic(*child)) {
            // A が subject bound by the frame of a clause that modifies a noun is that clause's own
            // (ファイルがない場合、作成して: what there is none of, not who creates).
            // The clause ends in its attributive form with no particle: 全く read as an adjective
            // modifies nothing, and its が subject still goes up.
            const bool ownClause = child->caseCode == kCaseGa && phrase.IsPredicate() && (phrase.data.kind & 8) &&
                                   phrase.caseCode == 0 && IsRealPhrase(phrase.parent) && phrase.parent->IsNounLike() &&
                                   IsBoundIn(phrase.GetCurrentCandidate(), *child);
            if (!ownClause)
                candidate = child;
        } else if (!child->IsVerb())
            candidate = FindNestedTopic(*child, depth + 1);
        if (candidate != nullptr && (found == nullptr || candidate->data.start < found->data.start))
            found = candidate;
    }
    return found;
}

// Moves phrase from wherever it hangs to the children of predicate, before child (a child of the
// predicate; null puts it first), and takes it out of the frame of the phrase it left.
void MoveUnder(PhraseNode& predicate, PhraseNode& phrase, PhraseNode* child)
{
    if (PhraseNode* holder = phrase.parent; IsRealPhrase(holder))
        if (PhraseCandidate* frame = holder->GetCurrentCandidate())
            for (PhraseMember& member : frame->members)
                member.ReplacePhrase(&phrase, nullptr);
    PhraseNode* before = child != nullptr && IsRealPhrase(child->prev) ? child->prev : nullptr;
    phrase.Unlink();
    if (before != nullptr)
        before->InsertAfter(&phrase);
    else
        predicate.AddChildFirst(&phrase);
}

// Whether the phrase's head is いる, おる (aspect) or ください (request), the auxiliary verbs that say
// nothing of who acts.
bool IsSubjectSharingAuxiliary(const PhraseNode& phrase)
{
    if (phrase.data.entry == nullptr)
        return false;
    const std::string& head = phrase.data.entry->headword;
    const auto startsWith = [&head](const char* text) { return head.rfind(text, 0) == 0; };
    return head == "\x82\xA2" || head == "\x82\xA8" ||                             // い, お
           startsWith("\x82\xAD\x82\xBE\x82\xB3") || startsWith("\x89\xBA\x82\xB3");  // くださ, 下さ
}

// A verb's て form that an auxiliary verb right after it governs (使って + います, 見て + ください).
PhraseNode* TeVerbOf(PhraseNode& auxiliary)
{
    if (!IsSubjectSharingAuxiliary(auxiliary))
        return nullptr;
    PhraseNode* last = nullptr;
    for (PhraseNode* child = auxiliary.FirstChild(); IsRealPhrase(child); child = child->next)
        last = child;
    if (last == nullptr || !last->IsVerb() || last->data.end != auxiliary.data.start ||
        std::none_of(last->data.items.begin(), last->data.items.end(),
                     [](const BDataItem& item) { return item.code == kTeParticle; }))
        return nullptr;
    return last;
}

// A が or は noun the selected frame of its predicate leaves unbound is the predicate's subject: it
// fills the frame's free が slot. A topic the search hung on a noun dependent moves up to the
// predicate first. An auxiliary verb after a て form (使って + います) shares the verb's subject: when
// the verb's subject slot is free, the auxiliary's subject, or a topic it left unbound, goes to the
// verb.
void BindTopicSubject(PhraseNode& node)
{
    if (!IsPlainJEMode() || !node.IsPredicate())
        return;
    PhraseNode* owner = &node;
    PhraseMember* slot = FreeSubjectSlot(node);
    PhraseNode* teVerb = TeVerbOf(node);
    PhraseNode* auxiliarySubject = nullptr;
    if (slot == nullptr && teVerb != nullptr && FreeSubjectSlot(*teVerb) != nullptr) {
        owner = teVerb;
        slot = FreeSubjectSlot(*teVerb);
        if (PhraseMember* own = SubjectSlot(node); own != nullptr && GetMemberPhrase(*own) != nullptr &&
                                                   GetMemberPhrase(*own)->parent == &node)
            auxiliarySubject = GetMemberPhrase(*own);
    }
    if (slot == nullptr)
        return;
    const PhraseCandidate* frame = node.GetCurrentCandidate();
    PhraseNode* topic = nullptr;
    PhraseNode* holder = nullptr;
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child) && topic == nullptr; child = child->next) {
        if (child == teVerb || (child != auxiliarySubject && IsBoundIn(frame, *child)))
            continue;
        if (child == auxiliarySubject || IsSubjectTopic(*child))
            topic = child;
    }
    if (topic == nullptr)
        for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child) && topic == nullptr; child = child->next)
            if (child != teVerb && child->IsNounLike() && child->data.subResult == nullptr && !IsBoundIn(frame, *child) &&
                !IsCopulaClause(*child))
                if ((topic = FindNestedTopic(*child, 0)) != nullptr)
                    holder = child;
    if (topic == nullptr || topic->data.start >= owner->data.start)
        return;
    if (holder != nullptr)
        MoveUnder(node, *topic, holder);
    if (owner != &node)
        MoveUnder(*owner, *topic, nullptr);
    slot->Bind(topic, 0);
}

// A noun with は, も or が alone: what its predicate says something of.
bool SaidOfTopic(const PhraseNode& node)
{
    constexpr std::int32_t kBindingMo = 0x202;
    return IsSubjectTopic(node) ||
           (node.IsNounLike() && !node.IsPredicate() && node.caseCode == kCaseBare && node.data.subResult == nullptr &&
            std::any_of(node.data.items.begin(), node.data.items.end(),
                        [](const BDataItem& item) { return item.code == kBindingMo; }));
}

// なる after an adjective in its に or と form (可能になる, 必要となる) says what its subject becomes:
// the adjective is the complement, and a phrase the search bound to なる's complement slot instead
// (パッケージも, 処理には) is not; a topic among them is the subject. A subject the search hung on the
// adjective (ハイライトサーチが可能になります) is the subject of なる ("highlight search becomes
// possible"), not of the adjective in a clause of its own.
void RaiseSubjectOfBecome(PhraseNode& node)
{
    if (!IsPlainJEMode() || !node.IsVerb() || node.data.entry == nullptr)
        return;
    const std::string& head = node.data.entry->headword;
    if (head != "\x82\xC8" && head != "\x90\xAC")  // な(る), 成(る)
        return;
    PhraseNode* adjective = nullptr;
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child) && adjective == nullptr; child = child->next)
        if (child->IsAdjective() && (child->caseCode == 0x103 || child->caseCode == 0x106) &&
            child->data.end == node.data.start)
            adjective = child;
    PhraseCandidate* frame = node.GetCurrentCandidate();
    if (adjective == nullptr || frame == nullptr)
        return;
    for (PhraseMember& member : frame->members) {
        const std::int32_t code = member.GetCaseCode(0);
        PhraseNode* bound = GetMemberPhrase(member);
        if ((code != 0x103 && code != 0x106) || !IsRealPhrase(bound) || bound == adjective || bound->parent != &node)
            continue;
        member.ReplacePhrase(bound, nullptr);
        if (PhraseMember* slot = FreeSubjectSlot(node); slot != nullptr && SaidOfTopic(*bound))
            slot->Bind(bound, 0);
    }
    PhraseMember* slot = FreeSubjectSlot(node);
    PhraseMember* own = SubjectSlot(*adjective);
    PhraseNode* subject = own != nullptr ? GetMemberPhrase(*own) : nullptr;
    if (slot == nullptr || !IsRealPhrase(subject) || subject->parent != adjective || !SaidOfTopic(*subject))
        return;
    MoveUnder(node, *subject, adjective);
    slot->Bind(subject, 0);
}

// A noun or a な adjective's stem with で alone before a comma (最新のソフトウェアで、, 便利で、):
// the copula's continuative or the particle, which the search does not tell apart.
bool IsDeBeforeComma(const PhraseNode& node)
{
    constexpr std::int32_t kDe = 0x104;
    constexpr std::uint16_t kComma = 0xC01;
    const auto& items = node.data.items;
    // A head that ends in の with the で after it is ので, "because" (重要なので).
    const std::string head = node.data.entry != nullptr ? node.data.entry->headword : std::string();
    const bool noDe = head.size() >= 2 && head.compare(head.size() - 2, 2, "\x82\xCC") == 0;  // の
    return (node.IsNoun() || node.IsAdjective()) && node.caseCode == kDe && node.tailCodes[2] == kComma && !items.empty() &&
           items.back().code == kDe && items.size() == FirstItemAfterHead(node.data) + 1 && node.data.subResult == nullptr &&
           !noDe;
}

// A topic or subject with は or が alone (ファイルは, プログラムが); with a particle before は
// (状況によっては, ここでは) it says where or how, no thing the copula can describe.
bool IsPlainTopic(const PhraseNode& node)
{
    const auto& items = node.data.items;
    return IsSubjectTopic(node) && !items.empty() && (items.back().code == kBindingWa || items.back().code == kCaseGa) &&
           items.size() == FirstItemAfterHead(node.data) + 1;
}

// The phrase of first's subtree (first and its following siblings) that starts first after from
// and before to.
PhraseNode* FirstPhraseBetween(PhraseNode* first, std::uint32_t from, std::uint32_t to, int depth)
{
    if (depth > kMaxTopicDepth)
        return nullptr;
    PhraseNode* found = nullptr;
    for (PhraseNode* x = first; IsRealPhrase(x); x = x->next) {
        PhraseNode* candidate = x->data.start >= from && x->data.start < to ? x : nullptr;
        if (PhraseNode* inner = FirstPhraseBetween(x->FirstChild(), from, to, depth + 1);
            inner != nullptr && (candidate == nullptr || inner->data.start < candidate->data.start))
            candidate = inner;
        if (candidate != nullptr && (found == nullptr || candidate->data.start < found->data.start))
            found = candidate;
    }
    return found;
}

bool Within(const PhraseNode& node, const PhraseNode& holder)
{
    for (const PhraseNode* up = &node; IsRealPhrase(up); up = up->parent)
        if (up == &holder)
            return true;
    return false;
}

// Whether every phrase of node's subtree lies within [from, to).
bool SubtreeWithin(const PhraseNode& node, std::uint32_t from, std::uint32_t to, int depth)
{
    if (depth > kMaxTopicDepth || node.data.start < from || node.data.end > to)
        return false;
    for (const PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
        if (!SubtreeWithin(*child, from, to, depth + 1))
            return false;
    return true;
}

// XはNで、Y: after a topic, a noun with で and a comma is the copula's continuative, "X is N, and Y",
// not the particle ("in N", "with N") the search hangs on the next predicate; so is a な adjective's
// stem with で ("X is convenient, and Y"). The topic and what stands between it and the noun make
// the noun's own clause, which joins the predicate as a verb's continuative before a comma does; the
// predicate after it shares the topic as its subject.
void ReadCopulaContinuative(PhraseNode& predicate)
{
    constexpr std::int32_t kCopula = 0x7001;  // だ, whose continuative で is
    if (!IsPlainJEMode() || !predicate.IsFinitePredicate())
        return;
    // A clause that describes a noun after it holds no such topic.
    if (const PhraseNode* holder = predicate.parent; IsRealPhrase(holder) && holder->IsNounLike() && !holder->IsSymbolEntry() &&
                                                     predicate.caseCode == 0 && holder->data.start >= predicate.data.end)
        return;
    PhraseNode* topic = nullptr;
    for (PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child) && topic == nullptr; child = child->next)
        if (IsPlainTopic(*child))
            topic = child;
    if (topic == nullptr)
        return;
    // The noun is the first such phrase after the topic; no clause may end between them, and no other
    // topic or subject stand there (AはBがNで、: N is said of B).
    PhraseNode* noun = nullptr;
    for (std::uint32_t from = topic->data.end; noun == nullptr;) {
        PhraseNode* x = FirstPhraseBetween(predicate.FirstChild(), from, predicate.data.start, 0);
        if (x == nullptr)
            return;
        if (IsDeBeforeComma(*x))
            noun = x;
        from = x->data.start + 1;
    }
    std::vector<PhraseNode*> clause{topic};
    for (std::uint32_t from = topic->data.end;;) {
        PhraseNode* x = FirstPhraseBetween(predicate.FirstChild(), from, noun->data.start, 0);
        if (x == nullptr)
            break;
        from = x->data.start + 1;
        if (Within(*x, *noun))
            continue;
        if (IsSubjectTopic(*x) || (x->IsPredicate() && (x->tailCodes[2] != 0 || x->conjunctiveCode != 0)))
            return;
        // What stands between hangs on the predicate, whole, or within such a phrase: a phrase that
        // depends on anything after the noun would cross the clause's end.
        PhraseNode* top = x;
        while (IsRealPhrase(top->parent) && top->parent != &predicate)
            top = top->parent;
        if (top->parent != &predicate || !SubtreeWithin(*top, topic->data.end, noun->data.start, 0))
            return;
        if (std::find(clause.begin(), clause.end(), top) == clause.end())
            clause.push_back(top);
    }
    if (noun->parent != &predicate) {
        for (PhraseNode* up = noun->parent; IsRealPhrase(up) && up != &predicate; up = up->parent)
            if (up->data.start < noun->data.start)
                return;
        PhraseNode* after = nullptr;
        for (PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child) && after == nullptr; child = child->next)
            if (child->data.start > noun->data.start)
                after = child;
        if (after == nullptr)
            return;
        MoveUnder(predicate, *noun, after);
    }
    std::sort(clause.begin(), clause.end(), [](const PhraseNode* a, const PhraseNode* b) { return a->data.start < b->data.start; });
    // Each goes first, the last first: they stand before the noun's own modifiers, in order.
    for (auto moved = clause.rbegin(); moved != clause.rend(); ++moved)
        MoveUnder(*noun, **moved, nullptr);
    noun->caseCode = 0;
    noun->caseEntry.reset();
    noun->casePos.Clear();
    noun->particleCode = 0;
    noun->ClearExtraParticles();
    auto& items = noun->data.items;
    // A な adjective's stem is its continuative with the で gone (便利で、 "is convenient, and"); the
    // stem's flags read before a particle are no passive's.
    constexpr std::uint32_t kPassiveFlags = 0x4 | 0x8;
    if (noun->IsAdjective()) {
        noun->data.flags &= ~kPassiveFlags;
        noun->data.RemoveItem(items.size() - 1);
    } else {
        noun->data.SetItemCopy(items.size() - 1, kCopula, GetBuiltinEntry(kCopula));
    }
}

void RestoreFreeTopic(PhraseNode& node)
{
    PhraseCandidate* reading = node.GetCurrentCandidate();
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next) {
        child->memberNumber = 0;
        if (reading == nullptr)
            continue;
        for (std::size_t i = 0; i < reading->members.size(); ++i) {
            const auto& phrases = reading->members[i].phrases;
            if (std::any_of(phrases.begin(), phrases.end(), [child](const BoundPhrase& b) { return b.phrase == child; })) {
                child->memberNumber = static_cast<std::uint16_t>(i + 1);
                break;
            }
        }
    }
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->memberNumber == 0 && (child->state & 0x1000000)) {
            child->particleCode = kFreeTopic;
            child->SetCase(kFreeTopic, GetBuiltinCaseEntry(kFreeTopic), false);
        }
    }
}

// A request ("...てください") whose subject is left open gets the request feature; a causative
// ようにする carries its English word into an inserted auxiliary.
void AddRequestAuxiliary(PhraseNode& node)
{
    PhraseCandidate* reading = node.GetCurrentCandidate();
    if (!IsLowKind(node, 4) || reading == nullptr || reading->members.size() != 2 ||
        GetMemberPhrase(reading->members[0]) != nullptr)
        return;
    PhraseNode* m = GetMemberPhrase(reading->members[1]);
    if (!IsRealPhrase(m))
        return;
    const JDTrans* mTrans = m->data.entry != nullptr ? m->data.entry->GetTransAt(HeadPosition(*m)) : nullptr;
    if (mTrans != nullptr && !mTrans->elems.empty() && mTrans->elems.front().word == nullptr &&
        mTrans->elems.front().caseNo >= 1) {
        const PhraseCandidate* mReading = m->GetCurrentCandidate();
        const auto k = static_cast<std::size_t>(mTrans->elems.front().caseNo);
        if (mReading != nullptr && k <= mReading->members.size() && GetMemberPhrase(mReading->members[k - 1]) != nullptr)
            return;
    }
    if (OnlyChild(node) != m)
        return;
    node.SetFeature(37);
    if (node.data.entry != nullptr && node.data.entry->classCode == 0x2002) {
        const JDEntry* builtin = GetBuiltinEntry(kFromCausative);
        const JDTrans* own = node.data.entry->GetTransAt(HeadPosition(node));
        const JDTransElem* element = own != nullptr ? own->GetCurrentElem() : nullptr;
        if (builtin == nullptr || element == nullptr)
            return;
        JDEntry copy(*builtin);
        JDTrans* first = copy.patterns.empty() ? nullptr : copy.patterns[0].GetTrans(0);
        if (first == nullptr || first->elems.empty())
            return;
        first->elems[0] = *element;
        node.InsertExtraParticle(0, 0xD000, &copy);
        node.extraPositions[0] = JDTransPos{1, 1};
    }
    m->subtype = 0;
}

bool PassesNoPhraseTest(const PhraseNode& c)
{
    const PhraseCandidate* reading = c.GetCurrentCandidate();
    return IsRealPhrase(&c) && c.IsNoun() && (c.shortMarks & 0xE) != 0 && !c.IsPhraseClass20() && reading != nullptr &&
           reading->pattern != nullptr && reading->pattern->origin.kind != 6 && !c.IsSymbolEntry() &&
           !reading->TestFlag(9);
}

// A modifier phrase over a single noun gets an inserted の phrase between them.
void InsertNoPhrase(PhraseNode& x)
{
    if (!x.IsPhraseClass20() || x.IsSupplemented() || !(x.data.flags & 0x100000))
        return;
    if (const PhraseCandidate* reading = x.GetCurrentCandidate(); reading != nullptr && reading->code == 0x7002)
        return;
    PhraseNode* c = OnlyChild(x);
    if (c == nullptr || !PassesNoPhraseTest(*c))
        return;
    PhraseNode* n = PhraseNode::CloneForSearch(x, nullptr);
    n->kind = PhraseNode::kSupplied;
    if (c->alternatives != nullptr)
        n->alternatives = x.alternatives;
    else
        c->alternatives = x.alternatives;
    x.alternatives = nullptr;
    n->particleCount = 1;
    n->particleCode = kCaseBareNo;
    RemoveAllItems(n->data);
    n->data.AppendBareItem(kCaseBareNo);
    n->SetCase(kCaseBareNo, GetBuiltinCaseEntry(kCaseBareNo), false);
    ChooseCaseTranslation(*n);
    x.data.start += x.HeadLength();
    n->data.end = x.data.start;
    for (BDataItem& item : n->data.items)
        item.offset = static_cast<std::int32_t>(x.data.start);
    PhraseNode* after = nullptr;
    for (PhraseNode* s = x.FirstChild(); IsRealPhrase(s) && s != c; s = s->next)
        if (s->state & 0x4000)
            after = s;
    if (after != nullptr)
        after->InsertAfter(n);
    else
        x.AddChildFirst(n);
    n->SetFeature(22);
}

void ClearPhraseClass(PhraseNode& node)
{
    if (node.TestFeature(22) || !node.IsPhraseClass20())
        return;
    bool clear = false;
    if (!node.IsPredicativeOrBareNoun() && node.caseCode != kCaseBareNo && !(node.stateHigh & 0x4)) {
        clear = true;
    } else {
        for (const PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
            clear = clear || !child->IsAdverb();
        const PhraseNode* prev = node.prev;
        clear = clear || (node.shortMarks == 2 && IsRealPhrase(prev) && prev->shortMarks == 2 &&
                          PhraseNode::IsAdjacent(*prev, node));
        const auto* source = static_cast<const BData*>(node.sourceNode);
        clear = clear || (node.IsPredicativeOrBareNoun() && node.caseCode == kCaseBareNo && source != nullptr &&
                          source->items.size() >= 2 && source->items[0].code == 0xC01);
    }
    if (clear)
        node.phraseClass = 0;
}

void PropagateSubtypeLow(PhraseNode* first, std::uint16_t carried)
{
    for (PhraseNode* node = first; IsRealPhrase(node); node = node->next) {
        std::uint16_t value = carried;
        if (node->IsPredicate() && !(node->state & 0x10)) {
            if (value < 1) {
                value = node->subtypeLow;
                node->subtypeLow = 0;
            } else {
                node->subtypeLow = value;
            }
        }
        PropagateSubtypeLow(node->FirstChild(), value);
    }
}

void AlignCandidateMembers(PhraseNode& node)
{
    const PhraseCandidate* selected = node.GetCurrentCandidate();
    if (selected == nullptr)
        return;
    for (std::size_t k = 0; k < node.candidates.size(); ++k) {
        if (k == node.selected)
            continue;
        PhraseCandidate& other = node.candidates[k];
        other.semantic = selected->semantic;
        for (std::size_t i = 0; i < other.members.size(); ++i)
            other.members[i].phrases = i < selected->members.size() ? selected->members[i].phrases : BoundPhraseList{};
    }
}

void MarkQuestion(PhraseNode& root)
{
    PhraseNode* first = root.FirstChild();
    if (!IsRealPhrase(first) || !first->IsPredicate() || first->subtype == 2)
        return;
    bool question = false;
    for (const PhraseNode* child = first->FirstChild(); IsRealPhrase(child) && !question; child = child->next) {
        const JDPattern* pattern = child->IsNoun() || child->IsPredicate() ? child->GetSelectedPattern() : nullptr;
        question = pattern != nullptr && pattern->jspec == 0x700A;
    }
    if (!question)
        return;
    first->subtype = 2;
    first->SetFeature(42);
    if (IsJKMode() && first->complementCode == 0) {
        if (const JDEntry* ka = GetBuiltinEntry(kQuestionKa))
            first->SetComplement(kQuestionKa, ka);
    }
    if (first->TestFeature(14)) {
        first->SetFeature(14, false);
        first->SetFeature(15);
    } else {
        first->SetFeature(14);
    }
}

// ---- the morph copy ------------------------------------------------------------------------------

std::uint32_t ItemEnd(const BData& node, std::size_t i)
{
    return i + 1 < node.items.size() ? static_cast<std::uint32_t>(node.items[i + 1].offset) : node.end;
}

// An item of a node that carries text (its neighbour or the node's end lies after its offset).
bool ItemHasText(const BData& node, std::size_t i)
{
    return ItemEnd(node, i) != static_cast<std::uint32_t>(node.items[i].offset);
}

bool ExactMatch(const BData& node, const BData& reference)
{
    if (node.category != reference.category || node.end != reference.end)
        return false;
    if (node.entry != nullptr && reference.entry != nullptr && node.entry->conjType != reference.entry->conjType)
        return false;
    std::size_t k = 0;
    for (std::size_t i = 0; i < reference.items.size(); ++i) {
        if (!ItemHasText(reference, i))
            continue;
        if (k >= node.items.size() || node.items[k].code != reference.items[i].code ||
            node.items[k].offset != reference.items[i].offset)
            return false;
        ++k;
    }
    return k == node.items.size();
}

// Pass 0: keeps the reading the phrase was built from among the position's alternatives.
BData* KeepBuiltReading(BData* position, BData* previous, BData*& head, const PhraseNode& x)
{
    const auto* source = static_cast<const BData*>(x.sourceNode);
    const BData& reference = source != nullptr && source->start == x.data.start ? *source : x.data;
    if (previous != nullptr)
        previous->next = nullptr;
    AlternativeCollector collector(position);
    std::vector<BData*>& nodes = collector.Nodes();
    auto found = std::find_if(nodes.begin(), nodes.end(), [&](BData* n) { return ExactMatch(*n, reference); });
    if (found == nodes.end())
        found = std::find_if(nodes.begin(), nodes.end(), [&](BData* n) { return n->category == reference.category; });
    if (found != nodes.end()) {
        BData* keep = *found;
        for (std::size_t i = nodes.size(); i-- > 0;)
            if (nodes[i] != keep)
                collector.Delete(i);
    }
    BData* first = collector.Finish();
    if (previous != nullptr)
        previous->next = first;
    else
        head = first;
    return first;
}

// An item of node that lies within the phrase's range start..end.
bool ItemWithin(const BData& node, std::size_t i, std::uint32_t start, std::uint32_t end)
{
    const auto offset = static_cast<std::uint32_t>(node.items[i].offset);
    return offset >= start && ItemEnd(node, i) <= end;
}

void SetItemToOwnCopy(BData& node, std::size_t i, std::int32_t code)
{
    const std::unique_ptr<JDEntry> copy = node.items[i].entry != nullptr ? node.items[i].entry->Clone() : nullptr;
    node.SetItemCopy(i, code, copy.get());
}

// Pass 1: the ambiguous particle の of the position's first node settled by the phrase.
void SettleNo(BData& node, const PhraseNode& x)
{
    const std::uint32_t start = x.data.start;
    const std::uint32_t end = x.data.end;
    const int no1 = node.FindItem(0xB01);
    if (no1 >= 0 && ItemWithin(node, static_cast<std::size_t>(no1), start, end)) {
        const auto i = static_cast<std::size_t>(no1);
        if (x.kind == 7 || (x.caseCode != kCaseBareNo && x.secondCaseCode != kCaseNo && x.secondCaseCode != kInnerNadono))
            SetItemToOwnCopy(node, i, 0xA01);
        else
            node.SetItemCopy(i, kCaseNo, GetBuiltinCaseEntry(kCaseNo));
    }
    const int no2 = node.FindItem(0xB02);
    if (no2 >= 0 && ItemWithin(node, static_cast<std::size_t>(no2), start, end)) {
        const auto i = static_cast<std::size_t>(no2);
        if (x.conjunctiveCode == 0x508 && i + 1 < node.items.size() && node.items[i + 1].code == 0x7001) {
            node.SetItemCopy(i, 0x508, GetBuiltinCaseEntry(0x508));
            node.RemoveItem(i + 1);
        } else {
            SetItemToOwnCopy(node, i, 0xA01);
        }
    }
}

// Pass 2: the chosen head translation carried into the morph node of the same word.
void CarryHeadTranslation(BData& node, const PhraseNode& x)
{
    const JDEntry* head = x.data.entry;
    if (node.start < x.data.start || node.start + node.GetHeadLength() > x.data.end || node.entry == nullptr ||
        head == nullptr)
        return;
    const JDPattern* pattern = head->GetPatternAt(HeadPosition(x));
    if (pattern == nullptr || node.entry->headword != head->headword || node.entry->classCode != head->classCode)
        return;
    auto* entry = new JDEntry();
    entry->CopyFields(*head);
    entry->origin = pattern->origin;
    // The pattern is copied once, straight into the entry.
    entry->patterns.assign(pattern, pattern + 1);
    node.SetEntry(entry);
}

void UpdateStep(int pass, const PhraseNode& x, BData*& head)
{
    if (x.kind < 0 || (pass != 1 && x.IsSupplemented()))
        return;
    const std::uint32_t s = x.data.start;
    const bool twelve = x.TestFeature(12);
    BData* previous = nullptr;
    for (BData* position = head; position != nullptr; previous = position, position = position->next) {
        bool process = position->start == s;
        if (!process && position->start < s && position->end > s) {
            if (pass != 1)
                return;
            process = true;
        }
        if (!process && pass == 1 && twelve && position->end == x.data.end)
            process = true;
        if (!process)
            continue;
        if (pass == 0)
            position = KeepBuiltReading(position, previous, head, x);
        else if (pass == 1)
            SettleNo(*position, x);
        else
            CarryHeadTranslation(*position, x);
        if (!twelve || position == nullptr)
            return;
    }
}

void UpdateWalk(int pass, const PhraseNode* first, BData*& head)
{
    for (const PhraseNode* node = first; node != nullptr; node = node->next) {
        if (node->kind < 0 && node->kind != PhraseNode::kRoot && node->kind != -5)
            return;
        UpdateWalk(pass, node->alternatives, head);
        UpdateStep(pass, *node, head);
        UpdateWalk(pass, node->attached, head);
        if (node->firstSentinel != nullptr)
            UpdateWalk(pass, node->firstSentinel->next, head);
    }
}

// A word before a noun that does not inflect (この, その, 全ての, 大きな) can modify only a noun. When
// the search hung it on the count or the adjective right after it (この on 2冊の, 全ての on 新しい), it
// belongs to the noun they modify too, before them: この2冊の本 "these two books", not "books of these
// two"; 全ての新しいファイル "all new files", not "a new file all".
void MoveDeterminerToNoun(PhraseNode& node)
{
    PhraseNode* determiner = node.FirstChild();
    PhraseNode* noun = node.parent;
    if (!IsRealPhrase(determiner) || !IsRealPhrase(noun) || !noun->IsNoun() || IsRealPhrase(determiner->prev) ||
        !IsUninflectedAdnominal(*determiner) || IsRealPhrase(determiner->FirstChild()) ||
        determiner->data.end != node.data.start)
        return;
    const bool count = node.IsNoun() && node.IsPhraseClass20() && node.caseCode == kCaseBareNo;
    const bool attributive = node.IsAdjective() && node.caseCode == 0 && node.particleCount == 0;
    if (count || attributive)
        MoveUnder(*noun, *determiner, &node);
}

// The phrase among first, its siblings after it and all their dependents whose own text ends at end.
PhraseNode* PhraseEndingAt(PhraseNode* first, std::uint32_t end, int depth)
{
    if (depth > kMaxTopicDepth)
        return nullptr;
    for (PhraseNode* x = first; IsRealPhrase(x); x = x->next) {
        if (x->data.end == end)
            return x;
        if (PhraseNode* inner = PhraseEndingAt(x->FirstChild(), end, depth + 1))
            return inner;
    }
    return nullptr;
}

// The phrase right before node in the text, wherever the structure hangs it.
PhraseNode* PhraseRightBefore(PhraseNode& node)
{
    PhraseNode* top = &node;
    while (IsRealPhrase(top->parent))
        top = top->parent;
    while (IsRealPhrase(top->prev))
        top = top->prev;
    return PhraseEndingAt(top, node.data.start, 0);
}

// A verb in its plain form right before a nominaliser can only be what the nominaliser names: when
// the search has hung the two side by side on the predicate after them (a clause with て or たり in
// front tips it so), or the verb on a predicate after the nominaliser's own (聞いてみるのもいいかも
// しれませんが、…してください: a search cut at its limit), the verb goes under the nominaliser, or
// English says "consider a thing you replace the file" for "consider replacing the file" and "the
// thing may be good" for "it may be good to ask".
void AttachClauseToNominaliser(PhraseNode& node)
{
    if (!node.IsNoun() || !IsNominaliser(node) || IsRealPhrase(node.FirstChild()) || node.lastSentinel == nullptr)
        return;
    PhraseNode* clause = IsRealPhrase(node.prev) ? node.prev : PhraseRightBefore(node);
    // The verb hangs beside the nominaliser or above it, never inside another phrase before it.
    if (IsRealPhrase(clause) && clause != node.prev &&
        (!IsRealPhrase(clause->parent) || clause->parent->data.start < node.data.end))
        return;
    if (!IsRealPhrase(clause) || !IsRealPhrase(node.parent) || !clause->IsFinitePredicate() ||
        clause->caseCode != 0 || clause->conjunctiveCode != 0 || clause->complementCode != 0 ||
        clause->particleCount != 0 || clause->data.end != node.data.start)
        return;
    if (clause->IsAdjective() && (clause->data.entry == nullptr || clause->data.entry->conjType == 0))
        return;
    MoveUnder(node, *clause, nullptr);
}

void MarkClauseHeadedNouns(PhraseNode& node)
{
    constexpr std::size_t kClauseHead = 2;
    constexpr std::uint32_t kClauseHeadStates = 0xCC;  // the bits generation reads as a clause head
    if (!node.IsNoun() || !IsNominaliser(node) || (node.state & kClauseHeadStates) != 0)
        return;
    const PhraseNode* clause = node.lastSentinel != nullptr ? node.lastSentinel->prev : nullptr;
    if (!IsRealPhrase(clause) || !(clause->IsFinitePredicate() || IsCopulaClauseNoun(*clause)) ||
        clause->caseCode != 0 || clause->conjunctiveCode != 0 || clause->complementCode != 0)
        return;
    // An adjective that does not conjugate (この, 大きな) is a determiner of the noun, not a clause.
    if (clause->IsAdjective() && (clause->data.entry == nullptr || clause->data.entry->conjType == 0))
        return;
    node.SetStateBit(kClauseHead);
}

}  // namespace

BData* UpdateMorphCopy(const PhraseNode& root, BData* head)
{
    for (int pass = 0; pass < 3; ++pass)
        UpdateWalk(pass, &root, head);
    return head;
}

void ApplyLearnedToTree(PhraseNode& root, JDDictSet* set)
{
    JLDFile* store = set != nullptr ? set->SourceStore() : nullptr;
    if (store == nullptr || !store->IsOpen())
        return;
    store->Refresh();
    Walk(root.FirstChild(), true, [&](PhraseNode& node) {
        if (!node.TestFeature(11))
            return;
        if (node.state & 0x2000)
            node.SetFeature(8, false);
        if (node.caseCode == kCaseBareNo || (node.state & 0x4000000)) {
            node.caseCode = 0;
            node.caseEntry.reset();
            node.casePos.Clear();
            node.SetInner(kInnerNadono, GetBuiltinEntry(kInnerNadono));
            node.particleCode = kInnerNadono;
            ChooseCaseTranslation(node);
        }
    });
    Walk(root.FirstChild(), true, [&](PhraseNode& node) { ApplyLearnedTranslation(*store, *set, node, set->SourceStoreOrigin()); });
}

void JEKakari::FinishResult(PhraseNode* root)
{
    if (root == nullptr)
        return;
    JoinPlaceholderCopula(*root);
    Walk(root->FirstChild(), true, AttachClauseToNominaliser);
    MarkMultipleClauses(*root);
    BuildBracketItems(*root, openBracketNode, closeBracketNode);
    Walk(root->FirstChild(), true, RestructureNoPhrase);
    Walk(root->FirstChild(), true, MarkGaMembers);
    Walk(root->FirstChild(), true, MarkSubjectFeature);
    Walk(root->FirstChild(), true, ReadCopulaContinuative);
    Walk(root->FirstChild(), true, RaiseSubjectOfBecome);
    Walk(root->FirstChild(), true, BindTopicSubject);
    Walk(root->FirstChild(), true, RestoreFreeTopic);
    if (GetSubjectMode() == 2 || GetSubjectMode() == 7)
        WalkChildrenFirst(root->FirstChild(), AddRequestAuxiliary);
    Walk(root->FirstChild(), true, InsertNoPhrase);
    Walk(root->FirstChild(), true, MoveDeterminerToNoun);
    Walk(root->FirstChild(), true, ClearPhraseClass);
    ApplyLearnedToTree(*root, m_dictSet);
    PropagateSubtypeLow(root->FirstChild(), 0);
    Walk(root->FirstChild(), true, AlignCandidateMembers);
    Walk(root->FirstChild(), true, MarkClauseHeadedNouns);
    if (m_morphCopy != nullptr)
        m_morphCopy = UpdateMorphCopy(*root, m_morphCopy);
    const AnalysisValues& values = Analysis();
    if (values.costEvaluationCount < values.evalLimit)
        MarkQuestion(*root);
}
