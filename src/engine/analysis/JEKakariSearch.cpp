#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "analysis/ParticleTranslation.h"
#include "pipeline/JEException.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>
#include <vector>

namespace {

constexpr int kInconsistentChart = -1003;
constexpr int kPollEvery = 2000;
constexpr std::int32_t kMaxReattachments = 1000;
constexpr std::int32_t kMaxRelaxLevel = 3;

bool IsPunctuation(const PhraseNode* node)
{
    return node != nullptr && node->data.category == 224 && node->data.kind >= 1 && node->data.kind <= 6;
}

void SetBits(PhraseNode& node, const std::vector<int>& bits, bool on)
{
    for (int bit : bits) {
        if (bit < 0 || bit > 63)
            continue;
        std::uint32_t& word = bit < 32 ? node.state : node.stateHigh;
        const std::uint32_t mask = 1u << (bit % 32);
        word = on ? word | mask : word & ~mask;
    }
}

// Whether member is one of the members of owner's current reading or that reading's self member.
bool IsMemberOf(const PhraseMember* member, PhraseNode& owner)
{
    PhraseCandidate* reading = owner.GetCurrentCandidate();
    if (member == nullptr || reading == nullptr)
        return false;
    if (member == &reading->self)
        return true;
    return std::any_of(reading->members.begin(), reading->members.end(),
                       [member](const PhraseMember& m) { return &m == member; });
}

bool IsChildOf(const PhraseNode* node, const PhraseNode& parent)
{
    return node != nullptr && node->parent == &parent;
}

bool SameStructure(const PhraseNode* a, const PhraseNode* b)
{
    while (IsRealPhrase(a) && IsRealPhrase(b)) {
        if (a->kind != b->kind || a->data.category != b->data.category || a->selected != b->selected ||
            a->memberNumber != b->memberNumber || a->index != b->index || !SameStructure(a->FirstChild(), b->FirstChild()))
            return false;
        a = a->next;
        b = b->next;
    }
    return IsRealPhrase(a) == IsRealPhrase(b);
}

using CopyMap = std::vector<std::pair<const PhraseNode*, PhraseNode*>>;

PhraseNode* CopyNodes(const PhraseNode& source, CopyMap& copies)
{
    PhraseNode* copy = PhraseNode::CloneForSearch(source, nullptr);
    copy->data.subResult = source.data.subResult;
    copies.emplace_back(&source, copy);
    for (const PhraseNode* child = source.firstSentinel != nullptr ? source.firstSentinel->next : nullptr;
         child != nullptr && child->kind != PhraseNode::kSentinel; child = child->next)
        copy->AppendChild(CopyNodes(*child, copies));
    return copy;
}

void RepointBindings(PhraseMember& member, const CopyMap& copies)
{
    for (BoundPhrase& bound : member.phrases) {
        const auto at = std::lower_bound(copies.begin(), copies.end(), bound.phrase,
                                         [](const auto& entry, const PhraseNode* p) { return entry.first < p; });
        if (at != copies.end() && at->first == bound.phrase)
            bound.phrase = at->second;
    }
}

// A copy of a structure that a result owns: every phrase cloned, the children in order, and the
// readings' slots bound to the copies of the phrases they bound. The bracket phrases keep their
// reference to the child analyzer's tree.
PhraseNode* CopyStructure(const PhraseNode& source)
{
    CopyMap copies;
    PhraseNode* copy = CopyNodes(source, copies);
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [original, node] : copies) {
        for (PhraseCandidate& candidate : node->candidates) {
            for (PhraseMember& member : candidate.members)
                RepointBindings(member, copies);
            RepointBindings(candidate.self, copies);
        }
    }
    return copy;
}

void RefreshMemberNumbers(PhraseNode& node)
{
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next) {
        child->memberNumber = child->FindMemberRecord() != nullptr ? 1 : 0;
        RefreshMemberNumbers(*child);
    }
}

// Visits node, its attached phrase and its children, depth first; alternatives are not visited.
template <typename Visit>
void VisitTree(PhraseNode& node, const Visit& visit)
{
    visit(node);
    if (IsRealPhrase(node.attached))
        VisitTree(*node.attached, visit);
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
        VisitTree(*child, visit);
}

}  // namespace

void DeleteStructure(PhraseNode* root)
{
    if (root == nullptr)
        return;
    DeletePhraseTree(root->firstSentinel->next);
    delete root;
}

PhraseNode* JEKakari::Search(BData* chart, int modeBits, const PhraseSpanList& segments)
{
    openBracketNode = nullptr;
    closeBracketNode = nullptr;
    ResetSearch();
    if (RunPhrasePasses(chart, segments) < 0)
        return nullptr;
    return SearchPool(modeBits, segments);
}

PhraseNode* JEKakari::SearchPool(int modeBits, const PhraseSpanList& segments)
{
    AnalysisValues& values = Analysis();
    stepCount = 0;
    backtrackCount = 0;
    values.evalLimitReached = false;
    // Every search gets its own number: the nodes' re-attachment counts of earlier searches lapse.
    static std::atomic<std::uint64_t> searches{0};
    m_searchNumber = ++searches;
    hasUnflaggedSegment = std::any_of(segments.spans.begin(), segments.spans.end(),
                                      [](const PhraseSpan& s) { return s.flag == 0; });
    if (values.candidatesPerPhrase == 0)
        values.candidatesPerPhrase = 100;
    // Caller spans bind the structure to the caller's segmentation phrase; a pool without one (the
    // stage took the segmentation node out) is searched like any other.
    m_spansBindStructure = false;
    for (std::int32_t p = 0; m_spansGiven && p < m_phraseCount; ++p)
        if (const PhraseNode* phrase = CurrentNode(p); phrase != nullptr && (phrase->data.flags & 0x400) != 0)
            m_spansBindStructure = true;
    if (m_phraseCount == 0) {
        PhraseNode* phrase = MakeSymbolPhrase(*this, *NewPhrase());
        NewRoot();
        GetRoot()->AddChildFirst(phrase);
        m_results.push_back(AnalysisResult{CopyStructure(*GetRoot()), 0, false});
        SelectResult(0);
        return m_results.front().tree;
    }
    PhraseNode* const start = CurrentNode(m_phraseCount - 1);
    std::vector<AnalysisResult> list;
    // The search marks every phrase it changes, so the structures it costs may share the costs of
    // their unchanged sub-trees; other callers change phrases unmarked.
    struct KeepCosts {
        bool& on;
        explicit KeepCosts(bool& flag) : on(flag) { on = true; }
        ~KeepCosts() { on = false; }
        KeepCosts(const KeepCosts&) = delete;
        KeepCosts& operator=(const KeepCosts&) = delete;
    } keepCosts(m_keepCosts);
    NewRoot();
    relaxLevel = 0;
    relaxedRoot = nullptr;
    values.costEvaluationCount = 0;
    for (;;) {
        // One attempt at the current relaxation level.
        DropKeptCosts();
        SetCurrent(start->index, -1);
        PhraseNode* node = PrepareStart(CurrentNode(start->index));
        while (IsPunctuation(node)) {
            GetRoot()->AddChildFirst(node);
            node = PreviousNode(node);
            if (!IsRealPhrase(node))
                node = nullptr;
            else
                node->ResetAndDetach();
        }
        if (node == nullptr) {
            ChooseTreeParticleTranslations(*GetRoot());
            RecordStructure(*GetRoot(), list);
            break;
        }
        const std::int32_t p = node->index;
        for (std::int32_t k = m_phraseSlots[static_cast<std::size_t>(p)].first;
             k <= m_phraseSlots[static_cast<std::size_t>(p)].last; ++k) {
            SetCurrent(p, k);
            CurrentNode(p)->SetFeature(3);
        }
        SetCurrent(p, -1);
        node = CurrentNode(p);
        PhraseNode* right = GetRoot();
        for (;;) {
            PhraseNode* last = nullptr;
            if (!SearchStep(node, right, modeBits, last))
                break;
            ChooseTreeParticleTranslations(*GetRoot());
            if (!RecordStructure(*GetRoot(), list))
                break;
            node = Backtrack(last, right);
            if (node == nullptr)
                break;
        }
        if (!list.empty())
            break;
        if (m_spansBindStructure || (m_rangesGiven && relaxLevel >= 1))
            break;
        if (values.costEvaluationCount >= values.evalLimit || relaxedRoot != nullptr || relaxLevel >= kMaxRelaxLevel)
            break;
        if (relaxLevel++ != 0) {
            relaxedRoot = GetRoot();
            modeBits = 0;
        }
        stepCount = std::max(0, stepCount - values.evalLimit / 2);
    }
    if (list.empty())
        return nullptr;
    TakeResults(list);
    SelectResult(0);
    return m_results[static_cast<std::size_t>(m_selectedResult)].tree;
}

bool JEKakari::SearchStep(PhraseNode* start, PhraseNode* right, int modeBits, PhraseNode*& lastOut)
{
    AnalysisValues& values = Analysis();
    PhraseNode* node = start;
    if (!IsRealPhrase(node))
        return false;
    AttachmentWork& work = m_stepWork;
    for (;;) {
        ++stepCount;
        if (stepCount % kPollEvery == 0)
            PollCallback();
        if (stepCount >= values.evalLimit)
            return false;
        work.Reset();
        const int answer = ChooseHead(*node, right, modeBits, work);
        if (answer == 2 && IsPunctuation(GetRoot()->FirstChild())) {
            work.head = GetRoot();
        } else if (answer != 0) {
            node = Backtrack(node, right);
            if (node == nullptr)
                return false;
            continue;
        }
        ApplyAttachment(*node, work);
        right = work.companion != nullptr ? work.companion : node;
        PhraseNode* previous = PreviousNode(right);
        if (!IsRealPhrase(previous)) {
            lastOut = node;
            return true;
        }
        previous->ResetAndDetach();
        node = previous;
    }
}

void JEKakari::ApplyAttachment(PhraseNode& phrase, AttachmentWork& work)
{
    PhraseNode& head = *work.head;
    head.AddChildFirst(&phrase);
    if (work.companion != nullptr) {
        phrase.AddChildFirst(work.companion);
        work.companion->MarkCostChanged();
    }
    phrase.MarkCostChanged();
    head.MarkCostChanged();
    if (work.extraCost != 0)
        if (PhraseCandidate* reading = phrase.GetCurrentCandidate())
            reading->frameCost += work.extraCost;
    SetBits(phrase, work.setOnPhrase, true);
    if (!work.setOnHead.empty() || !work.clearOnHead.empty()) {
        phrase.SaveState(head);
        SetBits(head, work.clearOnHead, false);
        SetBits(head, work.setOnHead, true);
    }
    if (!work.slotFills.empty() && phrase.savedFrame == nullptr)
        phrase.SaveMemberLists(head.GetCurrentCandidate());
    for (SlotFill& fill : work.slotFills) {
        if (fill.owner == nullptr)
            continue;
        const bool headSide = fill.owner == &head && (fill.filler == nullptr || fill.filler == head.attached ||
                                                       IsChildOf(fill.filler, head));
        const bool phraseSide = fill.owner == &phrase && (fill.filler == &head || (fill.filler != nullptr && fill.filler == phrase.attached));
        if ((!headSide && !phraseSide) || !IsMemberOf(fill.member, *fill.owner))
            continue;
        if (fill.filler == nullptr) {
            fill.member->ClearPhrases();
            continue;
        }
        fill.filler->MarkCostChanged();
        PhraseCandidate* fillerReading = fill.filler->GetCurrentCandidate();
        if (fill.feature.IsValid() && fillerReading != nullptr)
            fillerReading->semantic = fill.feature;
        if (fill.strict)
            fill.member->Bind(fill.filler, fill.relation);
        else
            fill.member->RebindOne(fill.filler, fill.relation);
        fill.filler->boundSlotMatch = fill.slotMatch;
        fill.filler->boundSlotCode = fill.slotCode;
        fill.filler->boundFillerCode = fill.fillerCode;
    }
}

void JEKakari::DetachFromHead(PhraseNode& node)
{
    PhraseNode* head = node.parent;
    if (head == nullptr)
        return;
    node.MarkCostChanged();
    head->MarkCostChanged();
    if (node.prev != nullptr && node.next != nullptr) {
        node.prev->next = node.next;
        node.next->prev = node.prev;
    }
    node.prev = node.next = nullptr;
    node.parent = nullptr;
    node.RestoreState(*head);
    node.state = 0;
    node.stateHigh = 0;
}

PhraseNode* JEKakari::Backtrack(PhraseNode* node, PhraseNode*& rightOut)
{
    const std::int32_t perPhrase = Analysis().candidatesPerPhrase == 0 ? 100 : Analysis().candidatesPerPhrase;
    while (true) {
        ++backtrackCount;
        if (!IsRealPhrase(node) || IsPunctuation(node))
            return nullptr;
        PhraseNode* parent = node->parent;
        bool mayTakeAnother = false;
        if (parent != nullptr && (IsRealPhrase(parent) || parent == GetRoot())) {
            if (parent->FirstChild() != node)
                throw JEException{kInconsistentChart};
            mayTakeAnother = IsRealPhrase(parent);
            DetachFromHead(*node);
        }
        // Another head further up.
        if (node->secondTryState == 0) {
            if (node->reattachSearch != m_searchNumber) {
                node->reattachSearch = m_searchNumber;
                node->reattachments = 0;
            }
            const std::int32_t count = ++node->reattachments;
            if (mayTakeAnother && count < kMaxReattachments && (node->shortMarks & 0xE) == 0 &&
                !node->IsCategoryClass5() && !parent->IsPrefixOrAttr64()) {
                PhraseNode* next = NextHeadCandidate(parent, node);
                if (IsRealPhrase(next)) {
                    node->RestoreMemberLists(*parent);
                    rightOut = next;
                    return node;
                }
            }
        }
        // The same head once more.
        if (node->secondTryState == 1 && parent != nullptr) {
            node->RestoreMemberLists(*parent);
            if (!node->IsClassGroup40() && node->classCode.code != 3001) {
                node->secondTryState = 2;
                rightOut = parent;
                return node;
            }
        } else if (node->secondTryState == 2) {
            node->secondTryState = 0;
        }
        if (parent != nullptr)
            node->RestoreMemberLists(*parent);
        // Another reading.
        const bool fixed = (node->state & (0x2 | 0x12)) != 0;
        if (!fixed && static_cast<std::int32_t>(node->selected) + 1 < perPhrase &&
            node->selected + 1 < node->CandidateCount()) {
            node->NextCandidate();
            if (node->selected < node->CandidateCount()) {
                node->DetachForSearch();
                rightOut = RightContextOf(*node);
                return node;
            }
        }
        // The members of a chain before its last one make one alternative with it: the phrase's next
        // alternative, and the reset of its slot, wait until the search backs out of the last member.
        // Taking them earlier left the chain's last member attached and the slot cycling forever.
        if (node->nextChain != nullptr) {
            node = node->nextChain;
            continue;
        }
        // Another alternative node of the phrase.
        if (PhraseNode* alternative = NextAlternative(node)) {
            alternative->ResetAndDetach();
            rightOut = RightContextOf(*alternative);
            return alternative;
        }
        ResetPhrase(node);
        node = NextNode(node);
    }
}

PhraseNode* JEKakari::RightContextOf(PhraseNode& node)
{
    PhraseNode* next = NextNode(&node);
    if (!IsRealPhrase(next))
        return GetRoot();
    PhraseNode* head = FindHeadCandidate(next, node.IsPredicate() && node.IsFinitePredicate() ? 2 : 0, &node);
    return IsRealPhrase(head) ? head : GetRoot();
}

bool JEKakari::RecordStructure(PhraseNode& root, std::vector<AnalysisResult>& list)
{
    AnalysisValues& values = Analysis();
    if (m_spansBindStructure) {
        PhraseNode* top = root.FirstChild();
        RefreshMemberNumbers(root);
        // The refresh rewrote member numbers that kept sub-tree costs would leave as it wrote them.
        DropKeptCosts();
        if (!IsRealPhrase(top) || (top->data.flags & 0x400) == 0)
            return true;
        for (PhraseNode* child = top->FirstChild(); IsRealPhrase(child); child = child->next)
            if (child->memberNumber == 0)
                return true;
    }
    const std::int32_t bound = list.size() >= m_maxResults ? list.back().cost : INT_MAX;
    ++values.costedStructureCount;
    values.evalLimitReached = false;
    const std::int32_t cost = StructureCost(root.FirstChild(), bound);
    // A structure whose cost ran into the evaluation limit was not costed whole: it is not kept.
    if (values.evalLimitReached)
        return false;
    const auto at = std::find_if(list.begin(), list.end(), [cost](const AnalysisResult& r) { return r.cost > cost; });
    const std::size_t position = static_cast<std::size_t>(at - list.begin());
    if (position < m_maxResults &&
        std::none_of(list.begin(), at, [&root](const AnalysisResult& r) { return SameStructure(r.tree->FirstChild(), root.FirstChild()); })) {
        ChooseTreeGeneratedTranslations(root);
        const auto inserted = list.insert(at, AnalysisResult{CopyStructure(root), cost, false});
        ++values.recordedStructureCount;
        if (list.size() > m_maxResults) {
            auto drop = std::find_if(inserted + 1, list.end(), [&root](const AnalysisResult& r) {
                return SameStructure(r.tree->FirstChild(), root.FirstChild());
            });
            if (drop == list.end())
                drop = list.end() - 1;
            DeleteStructure(drop->tree);
            list.erase(drop);
        }
    }
    if (cost <= values.acceptableCost)
        return false;
    if (values.costEvaluationCount < values.evalLimit)
        return true;
    values.evalLimitReached = true;
    return false;
}

void JEKakari::ChooseTreeParticleTranslations(PhraseNode& root)
{
    // One walk, parents before their children: the choice of one phrase reads its parent's texts,
    // built before it, and building a phrase's texts reads only readings and slots, which no choice
    // changes. The search walks every structure it costs: each phrase is touched once, not twice,
    // and the phrases under one that nothing changed since the last structure are not touched.
    // text1's slot words, which read the head's frame and every child, are added when a cost or a
    // choice first reads text1: few do.
    ChooseParticleTranslationsUnder(root);
}

void JEKakari::ChooseParticleTranslationsUnder(PhraseNode& node)
{
    ChooseParticleTranslationsUnder(node, m_keepCosts && IsRealPhrase(&node) && TextsInputsStand(node));
}

void JEKakari::ChooseParticleTranslationsUnder(PhraseNode& node, bool textsStand)
{
    if (node.GetCurrentCandidate() != nullptr)
        node.BuildFrameTexts(m_searchNumber);
    ChooseCostedParticleTranslations(node, m_searchNumber);
    if (IsRealPhrase(node.attached))
        ChooseParticleTranslationsUnder(*node.attached);
    if (!m_keepCosts) {
        for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
            ChooseParticleTranslationsUnder(*child, false);
        return;
    }
    // The dependents' choices read the phrase's texts and the phrase itself, and their own
    // sub-trees. When nothing under the phrase changed since the last structure costed and its
    // text1 takes the same slot words (the words of the head's slot that binds it), they choose as
    // they chose then.
    if (textsStand)
        return;
    node.textsParent = node.parent;
    node.textsParentFrame = IsRealPhrase(node.parent) ? node.parent->GetCurrentCandidate() : nullptr;
    node.textsRecord = TextsRecord(node, node.textsParentFrame);
    // So does a dependent under which nothing changed, when its own choice reads nothing of this
    // phrase that changed: its text1 keeps the slot words it took, and it only takes its head
    // translation again. One with an attached phrase chooses again.
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next) {
        const bool childTextsStand = TextsInputsStand(*child);
        if (childTextsStand && !IsRealPhrase(child->attached) && RetakeCostedParticleTranslations(*child, m_searchNumber))
            continue;
        ChooseParticleTranslationsUnder(*child, childTextsStand);
    }
}

void JEKakari::ChooseTreeGeneratedTranslations(PhraseNode& root)
{
    // No cost reads these choices and nothing of a structure's cost changes what they read, so
    // they are made for the structures kept, not for every structure costed.
    // The copy kept takes the texts whole.
    VisitTree(root, [](PhraseNode& node) {
        node.SlotText1();
        ChooseGeneratedParticleTranslations(node);
    });
}

void JEKakari::TakeResults(std::vector<AnalysisResult>& list)
{
    for (AnalysisResult& result : list)
        m_results.push_back(result);
    list.clear();
}
