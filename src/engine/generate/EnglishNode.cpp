/*
 * Builds, edits and frees the English output tree. Sibling lists lie between two sentinels, so
 * linking and unlinking need no case for the first or last child. Single nodes go in through
 * InsertAfter and runs through InsertRunAfter, neither of which takes them out of an old list
 * first. The ledger at the end remembers bracket groups for the current thread; the node
 * destructor reports such groups to it, and DropRepeats removes the repeated ones from a finished
 * tree.
 */
#include "generate/EnglishNode.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

EnglishNode::EnglishNode(int nodeKind)
{
    // A sentinel carries no codes.
    if (nodeKind != kSentinel)
        attrCodes.reserve(5);
    Init(nodeKind);
}

// The mask keeps the kind within 64 to 127: class 6 and class 70 (kAUX) both give kind 70, while
// wordClass keeps the number as passed.
EnglishNode::EnglishNode(const char* wordText, int nodeClass) : EnglishNode(64 + (nodeClass & 63))
{
    if (wordText != nullptr)
        text = wordText;
    wordClass = nodeClass;
}

EnglishNode::EnglishNode(const char* wordText, int nodeClass, PhraseNode* phrase, int item)
    : EnglishNode(wordText, nodeClass)
{
    SetSource(phrase, item);
}

EnglishNode::~EnglishNode()
{
    // Done before the memory goes, or the ledger would keep a dangling pointer that a new node at
    // the same address could match.
    if (kind == kPARENP)
        BracketGroupLedger::Release(this);
    Clear();
}

// The text, the element copy and the codes are left alone here; Clear empties those.
void EnglishNode::Init(int k)
{
    wordNumber = -1;
    kind = k;
    parent = firstChild = lastChild = next = prev = nullptr;
    sourcePhrase = relatedPhrase = closeQuote = markPhrase = anchorPhrase = nullptr;
    openQuote = nullptr;
    referent = nullptr;
    spanData.reset();
    tagPhrase = nullptr;
    itemCode = wordClass = code = caseCode = person = gender = number = numberKind = wordAttr = 0;
    formKind = degree = articleFlags = 0;
    anFlag = 0;
    formFlags.reset();
    features.reset();
    if (k == kSentinel)
        return;
    // Both sentinels or neither: a constructor that throws runs no destructor to free the first.
    auto first = std::make_unique<EnglishNode>(kSentinel);
    lastChild = new EnglishNode(kSentinel);
    firstChild = first.release();
    firstChild->parent = this;
    lastChild->parent = this;
    firstChild->next = lastChild;
    lastChild->prev = firstChild;
}

void EnglishNode::Clear()
{
    EnglishNode* node = firstChild;
    for (int steps = 0; node != nullptr && steps < kMaxSiblingSteps; ++steps) {
        EnglishNode* following = node->next;
        delete node;
        node = following;
    }
    // With the sentinels gone, adding a child does nothing until Init makes a new list.
    firstChild = lastChild = nullptr;
    transElem.reset();
    attrCodes.clear();
    text.clear();
}

// Answers node even when nothing was linked, as when this is the last sentinel or in no list; the
// caller then still owns it. A node from another list must be unlinked first, since its old
// neighbours are not updated.
EnglishNode* EnglishNode::InsertAfter(EnglishNode* node)
{
    if (node == nullptr || next == nullptr)
        return node;
    node->next = next;
    node->prev = this;
    next->prev = node;
    next = node;
    node->parent = parent;
    return node;
}

EnglishNode* EnglishNode::InsertBefore(EnglishNode* node)
{
    if (node == nullptr || prev == nullptr)
        return node;
    return prev->InsertAfter(node);
}

// The run keeps its inner links and gets this node's parent. UnlinkEnglishRun has to take it out
// of its old list beforehand.
EnglishNode* EnglishNode::InsertRunAfter(EnglishNode* first, EnglishNode* last)
{
    if (first == nullptr || last == nullptr || next == nullptr)
        return last;
    EnglishNode* oldNext = next;
    next = first;
    first->prev = this;
    last->next = oldNext;
    oldNext->prev = last;
    EnglishNode* node = first;
    for (int steps = 0; node != nullptr && node != oldNext && steps < kMaxSiblingSteps; ++steps) {
        node->parent = parent;
        node = node->next;
    }
    return last;
}

EnglishNode* EnglishNode::PrependChild(EnglishNode* node)
{
    if (firstChild == nullptr)
        return node;
    return firstChild->InsertAfter(node);
}

EnglishNode* EnglishNode::AppendChild(EnglishNode* node)
{
    if (lastChild == nullptr || lastChild->prev == nullptr)
        return node;
    return lastChild->prev->InsertAfter(node);
}

void EnglishNode::PrependChildren(EnglishNode* first, EnglishNode* last)
{
    if (firstChild == nullptr || first == nullptr || last == nullptr)
        return;
    EnglishNode* oldNext = firstChild->next;
    firstChild->InsertRunAfter(first, last);
    EnglishNode* node = first;
    for (int steps = 0; node != nullptr && node != oldNext && steps < kMaxSiblingSteps; ++steps) {
        node->parent = this;
        node = node->next;
    }
}

// Ownership passes to the caller, as the old list no longer frees the node. Deleting a linked node
// without this leaves its neighbours pointing at freed memory, because the destructor does not
// join them.
EnglishNode* EnglishNode::Unlink()
{
    if (prev != nullptr && next != nullptr) {
        prev->next = next;
        next->prev = prev;
        parent = nullptr;
    }
    prev = nullptr;
    next = nullptr;
    return this;
}

// Walks back to the first sentinel and reads the parent there, not from the node's own field; the
// cost grows with the siblings before it.
EnglishNode* EnglishNode::GetParent() const
{
    const EnglishNode* node = this;
    for (int steps = 0; node != nullptr && steps < kMaxSiblingSteps; ++steps) {
        if (node->kind < 0)
            return node->parent;
        node = node->prev;
    }
    return nullptr;
}

EnglishNode* EnglishNode::FirstChild() const
{
    return firstChild != nullptr ? firstChild->next : nullptr;
}

EnglishNode* EnglishNode::LastChild() const
{
    return lastChild != nullptr ? lastChild->prev : nullptr;
}

EnglishNode* EnglishNode::FirstLeaf()
{
    EnglishNode* node = this;
    for (int steps = 0; steps < kMaxSiblingSteps; ++steps) {
        EnglishNode* child = node->FirstChild();
        if (child == nullptr || child->kind < 0)
            break;
        node = child;
    }
    return node;
}

const JDEWord* EnglishNode::GetEWord() const
{
    return transElem != nullptr ? transElem->word.get() : nullptr;
}

void EnglishNode::SetTransElem(const JDTransElem* elem)
{
    // The copy is made before the old element is freed, so elem may be the node's own transElem.
    transElem.reset(elem != nullptr ? new JDTransElem(*elem) : nullptr);
}

void EnglishNode::ClearTransElem()
{
    transElem.reset();
}

// A refused phrase leaves the old one in place. The answer is the argument either way, so it does
// not tell whether the phrase was stored.
PhraseNode* EnglishNode::SetSourcePhrase(PhraseNode* phrase)
{
    if (phrase == nullptr || IsRenderablePhrase(phrase))
        sourcePhrase = phrase;
    return phrase;
}

void EnglishNode::SetSource(PhraseNode* phrase, int item)
{
    // Set even when the phrase is refused.
    itemCode = item;
    SetSourcePhrase(phrase);
}

void EnglishNode::SetFlag(std::size_t i)
{
    if (i >= formFlags.size())
        throw std::out_of_range("invalid bitset<N> position");
    formFlags.set(i);
}

void EnglishNode::SetRelatedPhrase(PhraseNode* phrase)
{
    // Stricter than SetSourcePhrase: a phrase with index -2 is refused here.
    if (phrase == nullptr || phrase->index >= 0)
        relatedPhrase = phrase;
}

void EnglishNode::SetNumber(int n)
{
    if (n == 1 && TestFeature(16))
        return;
    number = n;
}

void EnglishNode::SetFeature(int i)
{
    if (i >= 0 && i < 64)
        features.set(static_cast<std::size_t>(i));
}

bool EnglishNode::TestFeature(int i) const
{
    return i >= 0 && i < 64 && features.test(static_cast<std::size_t>(i));
}

namespace {

constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();

void WidenSpan(const EnglishNode& node, SourceSpan& span, int depth)
{
    if (depth > 1000)
        return;
    const EnglishNode* child = node.FirstChild();
    for (int steps = 0; child != nullptr && child->kind >= 0 && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        // A child with a non-zero item code adds no span, but the walk still goes into it. Spans
        // {4, 8} and {0, 2} join to {0, 8}.
        if (child->sourcePhrase != nullptr && child->itemCode == 0) {
            const SourceSpan own = PhraseHeadSpan(*child->sourcePhrase);
            span.start = span.start == kUnset ? own.start : std::min(span.start, own.start);
            span.end = span.end == kUnset ? own.end : std::max(span.end, own.end);
        }
        WidenSpan(*child, span, depth + 1);
        child = child->next;
    }
}

}  // namespace

SourceSpan EnglishNode::GetSourceSpan() const
{
    if (IsWord())
        return sourcePhrase != nullptr ? PhraseHeadSpan(*sourcePhrase) : SourceSpan{};
    SourceSpan span{kUnset, kUnset};
    WidenSpan(*this, span, 0);
    if (span.start == kUnset || span.end == kUnset)
        return SourceSpan{};
    return span;
}

// The neighbours are not joined, so a run inside a list must go through UnlinkEnglishRun first. If
// last does not follow first, deletion goes on to the end of the list or the limit.
void DeleteEnglishChain(EnglishNode* first, EnglishNode* last)
{
    if (first == nullptr || last == nullptr)
        return;
    EnglishNode* node = first;
    for (int steps = 0; node != nullptr && steps < EnglishNode::kMaxChainDeletes; ++steps) {
        EnglishNode* following = node->next;
        const bool wasLast = node == last;
        delete node;
        if (wasLast)
            return;
        node = following;
    }
}

void UnlinkEnglishRun(EnglishNode* first, EnglishNode* last)
{
    if (first == nullptr || last == nullptr)
        return;
    if (first->prev != nullptr)
        first->prev->next = last->next;
    if (last->next != nullptr)
        last->next->prev = first->prev;
    // The inner links stay, so the run can go straight to InsertRunAfter or DeleteEnglishChain.
    first->prev = nullptr;
    last->next = nullptr;
    EnglishNode* node = first;
    for (int steps = 0; node != nullptr && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        node->parent = nullptr;
        if (node == last)
            break;
        node = node->next;
    }
}

bool IsRenderablePhrase(const PhraseNode* phrase)
{
    return phrase != nullptr && (phrase->index >= 0 || phrase->index == -2);
}

SourceSpan PhraseHeadSpan(const PhraseNode& phrase)
{
    const BData& e = phrase.data;
    const std::uint32_t end = e.items.empty() ? e.end : static_cast<std::uint32_t>(e.items.front().offset);
    // The larger value keeps the range from running backwards: start 10 with a first item at 6
    // gives {10, 10}, with one at 14 {10, 14}.
    return SourceSpan{e.start, std::max(e.start, end)};
}

namespace {

thread_local BracketGroupLedger* t_ledger = nullptr;
constexpr int kMaxLedgerDepth = 1000;

}  // namespace

// Ledgers nest like a stack: the new one hides the previous until its destructor restores it, so
// they must end in reverse order on the thread that made them.
BracketGroupLedger::BracketGroupLedger() : m_previous(t_ledger)
{
    t_ledger = this;
}

BracketGroupLedger::~BracketGroupLedger()
{
    t_ledger = m_previous;
}

void BracketGroupLedger::Record(const EnglishNode* group, const PhraseNode* chain)
{
    if (t_ledger != nullptr && group != nullptr && chain != nullptr)
        t_ledger->m_groups.emplace_back(group, chain);
}

void BracketGroupLedger::Release(const EnglishNode* group)
{
    if (t_ledger == nullptr)
        return;
    auto& groups = t_ledger->m_groups;
    const auto found = std::find_if(groups.begin(), groups.end(), [group](const auto& entry) { return entry.first == group; });
    if (found != groups.end())
        groups.erase(found);
}

void BracketGroupLedger::DropRepeats(EnglishNode* root)
{
    if (root == nullptr || m_groups.empty())
        return;
    std::vector<const PhraseNode*> seen;
    std::vector<EnglishNode*> repeats;
    // Collecting first and deleting afterwards keeps the walk off freed nodes. With groups of
    // chains a, b, a in pre-order, the third is collected; its delete also makes the destructor
    // erase it from the current ledger.
    CollectRepeats(root, seen, repeats, 0);
    for (EnglishNode* group : repeats)
        delete group->Unlink();
}

void BracketGroupLedger::CollectRepeats(EnglishNode* node, std::vector<const PhraseNode*>& seen,
                                        std::vector<EnglishNode*>& repeats, int depth) const
{
    if (depth > kMaxLedgerDepth)
        return;
    if (node->kind == EnglishNode::kPARENP) {
        const auto found = std::find_if(m_groups.begin(), m_groups.end(), [node](const auto& entry) { return entry.first == node; });
        if (found != m_groups.end()) {
            if (std::find(seen.begin(), seen.end(), found->second) != seen.end()) {
                // What it holds goes with it.
                repeats.push_back(node);
                // Stopping here keeps groups nested in a repeat out of the list, so none is freed
                // twice.
                return;
            }
            seen.push_back(found->second);
        }
    }
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        CollectRepeats(child, seen, repeats, depth + 1);
        child = child->next;
    }
}
