#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseConstruction.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kOpenEntryBracket = 226;
constexpr std::int32_t kCloseEntryBracket = 227;

bool IsOpen(const BData& node)
{
    return IsOpenBracket(node.category, node.kind);
}

bool IsClose(const BData& node)
{
    return IsCloseBracket(node.category, node.kind);
}

bool IsQuoteBracket(const BData& node)
{
    return node.category == 228 || node.category == 229;
}

void MakeBracketNoun(BData& node)
{
    node.flags |= BData::kBracketNoun;
    node.category = 16;
    node.kind = 0;
}

bool PairsWithOpening(const BData& opening, const BData& closing)
{
    if (opening.category == 224)
        return closing.category == 224;
    if (closing.category == 224)
        return false;
    if (opening.entry == nullptr || closing.entry == nullptr || opening.entry->patterns.empty())
        return false;
    for (const std::string& word : opening.entry->patterns.front().keys.Items())
        if (word == closing.entry->headword)
            return true;
    return false;
}

// A bracket node of the built-in entry code, inserted where the sentence lacks one.
BData* NewBracketNode(std::int32_t code, std::uint32_t at)
{
    BData* node = NewBData();
    node->start = node->end = at;
    if (const JDEntry* entry = GetBuiltinEntry(code)) {
        node->SetEntry(new JDEntry(*entry));
        node->category = entry->classCode;
    } else {
        node->category = code;
    }
    return node;
}

BData* LastOf(BData* node)
{
    while (node != nullptr && node->next != nullptr)
        node = node->next;
    return node;
}

BData* Before(BData* head, const BData* node)
{
    for (BData* at = head; at != nullptr; at = at->next)
        if (at->next == node)
            return at;
    return nullptr;
}

// Frees one position with its alternatives (not the positions after it).
void FreePosition(BData* node)
{
    node->next = nullptr;
    FreeNodeTree(node);
}

// Keeps the first of the closing position's alternatives, non-connective ones first, and frees the rest.
void KeepFirstAlternative(BData*& close)
{
    std::vector<BData*> chain;
    for (BData* node = close; node != nullptr; node = node->nextAlternative)
        chain.push_back(node);
    BData* following = close->next;
    std::stable_sort(chain.begin(), chain.end(),
                     [](const BData* a, const BData* b) { return !IsConnectiveNode(*a) && IsConnectiveNode(*b); });
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i]->nextAlternative = nullptr;
        chain[i]->next = nullptr;
        FreeNodeTree(chain[i]);
    }
    close = chain.front();
    close->nextAlternative = nullptr;
    close->next = following;
}

}  // namespace

namespace {

BData* BuildChartOf(JEKakari& analyzer, BData*& head, const PhraseSpanList& segments);

}  // namespace

BData* JEKakari::BuildChart(BData* nodes, const PhraseSpanList& segments)
{
    // The sequence is the chart's: when a child's search throws, what is still linked is freed (the
    // child keeps its cut chain).
    BData* head = nodes;
    try {
        return BuildChartOf(*this, head, segments);
    } catch (...) {
        FreeNodeTree(head);
        throw;
    }
}

namespace {

BData* BuildChartOf(JEKakari& analyzer, BData*& head, const PhraseSpanList& segments)
{
    BData* prev = nullptr;  // the node before the walk's current node
    const BData* partner = nullptr;  // the closing paired with an inserted opening
    while (true) {
        // 1. The next opening bracket.
        BData* opening = prev != nullptr ? prev->next : head;
        while (opening != nullptr && !IsOpen(*opening))
            opening = opening->next;
        if (opening == nullptr) {
            BData* last = LastOf(head);
            if (last == nullptr || !IsClose(*last) || last == partner)
                return head;
            if (IsQuoteBracket(*last)) {
                MakeBracketNoun(*last);
                return head;
            }
            opening = NewBracketNode(kOpenEntryBracket, 0);
            opening->next = head;
            head = opening;
            partner = last;
        }
        prev = Before(head, opening);

        // 2. Its partner at the same depth.
        BData* close = nullptr;
        bool resumed = false;
        int depth = 1;
        for (BData* node = opening->next; node != nullptr; node = node->next) {
            if (IsOpen(*node)) {
                if (!IsQuoteBracket(*node))
                    ++depth;
                continue;
            }
            if (!IsClose(*node))
                continue;
            if (depth > 1) {
                if (!IsQuoteBracket(*node))
                    --depth;
                continue;
            }
            if (node == partner || PairsWithOpening(*opening, *node)) {
                close = node;
                break;
            }
            if (IsQuoteBracket(*opening)) {
                MakeBracketNoun(*opening);
                prev = opening;
                resumed = true;
                break;
            }
        }
        if (resumed)
            continue;

        // 3. None: a quote becomes a noun, any other opening gets a closing after the last node.
        bool inserted = false;
        if (close == nullptr) {
            if (IsQuoteBracket(*opening)) {
                MakeBracketNoun(*opening);
                prev = opening;
                continue;
            }
            BData* last = LastOf(head);
            close = NewBracketNode(kCloseEntryBracket, last->end);
            last->next = close;
            inserted = true;
        }

        // 4. Cut the content out; the cut chain ends in a copy of the closing's head word.
        BData* lastContent = Before(opening, close);
        const bool empty = lastContent == opening;
        (prev != nullptr ? prev->next : head) = close;
        lastContent->next = nullptr;
        BData* closeHead = NewBData();
        closeHead->start = close->start;
        closeHead->end = close->start + close->GetHeadLength();
        closeHead->category = close->category;
        closeHead->kind = close->kind;
        closeHead->SetEntry(JDEntry::CloneChain(close->entry));
        lastContent->next = closeHead;

        // 5.-7. Analyse non-empty content in a child.
        PhraseNode* tree = nullptr;
        JEKakari* child = nullptr;
        if (!empty) {
            child = &analyzer.NewChild();
            child->SetBracketMode(true);
            tree = child->Search(opening, 0, segments);
        }
        if (tree != nullptr) {
            KeepFirstAlternative(close);
            (prev != nullptr ? prev->next : head) = close;
            close->subResult = tree;
            close->category = 224;
            close->kind = 0;
            close->start = opening->start;
            close->anchor = static_cast<std::int32_t>(opening->start);
            close->flags = 0;
            close->SetEntry(nullptr);
            if (const JDEntry* paren = GetParenPhraseEntry()) {
                auto* entry = new JDEntry(*paren);
                const PhraseNode* lastTop = tree->lastSentinel->prev;
                const PhraseCandidate* reading = IsRealPhrase(lastTop) ? lastTop->GetCurrentCandidate() : nullptr;
                if (!inserted && reading != nullptr && lastTop->IsNoun() && !entry->patterns.empty())
                    entry->patterns.front().features = reading->features;
                close->SetEntry(entry);
            }
            prev = close;
            continue;
        }

        // 8. Empty content or a failed child.
        if (child != nullptr) {
            // The content goes back between its brackets, both plain nouns, rather than vanish.
            BData* cut = child->TakeChart();
            BData* beforeCopy = Before(cut, closeHead);
            beforeCopy->next = close;
            FreeNodeTree(closeHead);
            (prev != nullptr ? prev->next : head) = cut;
            MakeBracketNoun(*cut);
            MakeBracketNoun(*close);
            prev = close;
            continue;
        }
        (prev != nullptr ? prev->next : head) = close->next;
        FreePosition(close);
        if (head == nullptr) {
            head = opening;
            opening->next = nullptr;
            opening->category = 16;
            if (closeHead->entry != nullptr) {
                closeHead->category = 16;
                opening->next = closeHead;
                prev = closeHead;
            } else {
                FreeNodeTree(closeHead);
                prev = opening;
            }
            continue;
        }
        FreeNodeTree(opening);  // the cut chain: the opening and the head copy
    }
}

}  // namespace
