#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "analysis/KakariDB.h"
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

constexpr std::int32_t kSymbolCategory = 224;
constexpr std::int32_t kOpenQuoteBracket = 228;
constexpr std::int32_t kCloseQuoteBracket = 229;

// The corner brackets, in pairs: 「」 and 『』.
constexpr const char* kCornerQuotes[][2] = {{"\x81\x75", "\x81\x76"}, {"\x81\x77", "\x81\x78"}};

bool IsQuoteBracket(const BData& node)
{
    return node.category == kOpenQuoteBracket || node.category == kCloseQuoteBracket;
}

// The pair a corner bracket belongs to (1 for 「」, 2 for 『』), 0 for any other node.
std::int32_t CornerQuotePair(const BData& node)
{
    if (node.entry == nullptr)
        return 0;
    for (std::int32_t pair = 0; pair < 2; ++pair)
        for (const char* mark : kCornerQuotes[pair])
            if (node.entry->headword == mark)
                return pair + 1;
    return 0;
}

bool IsCornerQuote(const BData& node)
{
    return IsQuoteBracket(node) && CornerQuotePair(node) != 0;
}

// Corner brackets enclose quoted text: they take part in the chart as quote brackets, so that a
// pair becomes one phrase whose particles are those after its closing bracket. The kind tells the
// pairs apart.
void MarkCornerQuotes(BData* head)
{
    for (BData* node = head; node != nullptr; node = node->next) {
        const std::int32_t pair = node->category == kSymbolCategory ? CornerQuotePair(*node) : 0;
        if (pair == 0)
            continue;
        node->category = node->entry->headword == kCornerQuotes[pair - 1][0] ? kOpenQuoteBracket : kCloseQuoteBracket;
        node->kind = pair;
    }
}

// An unmatched bracket becomes a noun; a corner bracket goes back to being the symbol it was, so
// that the sentence reads the quote it opens or closes as before.
void MakeBracketNoun(BData& node)
{
    if (IsCornerQuote(node)) {
        node.category = kSymbolCategory;
        node.kind = 0;
        return;
    }
    node.flags |= BData::kBracketNoun;
    node.category = 16;
    node.kind = 0;
}

// Corner brackets the walk left unpaired go back to being symbols. Answers head.
BData* RestoreCornerQuotes(BData* head)
{
    for (BData* node = head; node != nullptr; node = node->next)
        if (IsCornerQuote(*node))
            MakeBracketNoun(*node);
    return head;
}

// The innermost pair of corner brackets that starts at or after opening: the last opening corner
// bracket before the first closing one, when that closing one answers it; else opening itself.
BData* InnermostQuote(BData* opening)
{
    BData* innermost = opening;
    for (BData* node = opening->next; node != nullptr; node = node->next) {
        if (!IsCornerQuote(*node))
            continue;
        if (node->category == kOpenQuoteBracket)
            innermost = node;
        else
            return node->kind == innermost->kind ? innermost : opening;
    }
    return opening;
}

bool PairsWithOpening(const BData& opening, const BData& closing)
{
    if (IsCornerQuote(opening) || IsCornerQuote(closing))
        return IsCornerQuote(opening) && IsCornerQuote(closing) && opening.category == kOpenQuoteBracket &&
               closing.category == kCloseQuoteBracket && opening.kind == closing.kind;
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

// The partner of opening at its depth before end (the sentence's end when end is nullptr): the
// closing that pairs with it, or partner, the closing an inserted opening answers; nullptr when none
// comes first. Quoted text meeting another closing bracket has none either: mismatched is true then.
BData* FindClosing(BData* opening, const BData* partner, bool& mismatched, const BData* end = nullptr)
{
    mismatched = false;
    int depth = 1;
    for (BData* node = opening->next; node != end; node = node->next) {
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
        if (node == partner || PairsWithOpening(*opening, *node))
            return node;
        if (IsQuoteBracket(*opening)) {
            mismatched = true;
            return nullptr;
        }
    }
    return nullptr;
}

// The first opening corner bracket after opening and before close (the sentence's end when close is
// nullptr).
BData* QuoteWithin(BData* opening, const BData* close)
{
    for (BData* node = opening->next; node != nullptr && node != close; node = node->next)
        if (IsCornerQuote(*node) && node->category == kOpenQuoteBracket)
            return node;
    return nullptr;
}

// The first other opening bracket inside quoted text that opens at opening and closes at close
// whose own closing comes before close.
BData* BracketWithin(BData* opening, const BData* close)
{
    bool mismatched = false;
    for (BData* node = opening->next; node != nullptr && node != close; node = node->next)
        if (IsOpen(*node) && !IsQuoteBracket(*node) && FindClosing(node, nullptr, mismatched, close) != nullptr)
            return node;
    return nullptr;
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
    MarkCornerQuotes(head);
    while (true) {
        // 1. The next opening bracket.
        BData* opening = prev != nullptr ? prev->next : head;
        while (opening != nullptr && !IsOpen(*opening))
            opening = opening->next;
        if (opening == nullptr) {
            BData* last = LastOf(head);
            if (last == nullptr || !IsClose(*last) || last == partner)
                return RestoreCornerQuotes(head);
            if (IsQuoteBracket(*last)) {
                MakeBracketNoun(*last);
                return RestoreCornerQuotes(head);
            }
            opening = NewBracketNode(kOpenEntryBracket, 0);
            opening->next = head;
            head = opening;
            partner = last;
        }
        // 2. Its partner at the same depth. Brackets of one kind inside the other's content (quoted
        // text inside round brackets, round brackets inside quoted text) and quoted text inside
        // quoted text are read first, so that the outer content holds them as one phrase; the walk
        // then starts over to find the outer opening again. Quoted text that cannot be paired sends
        // the walk back to that opening.
        bool quote = IsCornerQuote(*opening);
        if (quote)
            opening = InnermostQuote(opening);
        bool mismatched = false;
        // The closing an inserted opening answers is no quote's.
        BData* close = FindClosing(opening, quote ? nullptr : partner, mismatched);
        BData* outer = nullptr;
        while (!mismatched) {
            BData* inner = !quote             ? QuoteWithin(opening, close)
                           : close != nullptr ? BracketWithin(opening, close)
                                              : nullptr;
            if (inner == nullptr)
                break;
            if (outer == nullptr)
                outer = opening;
            quote = !quote;
            opening = quote ? InnermostQuote(inner) : inner;
            close = FindClosing(opening, nullptr, mismatched);
        }
        prev = Before(head, opening);
        BData* const resumeAfter = outer != nullptr ? Before(head, outer) : opening;
        if (mismatched) {
            MakeBracketNoun(*opening);
            prev = resumeAfter;
            continue;
        }

        // 3. None: a quote becomes a noun, any other opening gets a closing after the last node.
        bool inserted = false;
        if (close == nullptr) {
            if (IsQuoteBracket(*opening)) {
                MakeBracketNoun(*opening);
                prev = resumeAfter;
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
            if (quote)
                tree->data.flags |= BData::kQuotePhrase;
            KeepFirstAlternative(close);
            (prev != nullptr ? prev->next : head) = close;
            close->subResult = tree;
            close->category = 224;
            close->kind = 0;
            // Quoted text is read as a word that begins at its opening bracket: its head item moves
            // there, so that the particles after it are those of a word (「...」の as a noun's の).
            if (quote && !close->items.empty() && FirstItemAfterHead(*close) == 1)
                close->items.front().offset = static_cast<std::int32_t>(opening->start);
            close->start = opening->start;
            close->anchor = static_cast<std::int32_t>(opening->start);
            close->flags = quote ? std::uint32_t{BData::kQuotePhrase} : 0u;
            close->SetEntry(nullptr);
            if (const JDEntry* paren = GetParenPhraseEntry()) {
                auto* entry = new JDEntry(*paren);
                const PhraseNode* lastTop = tree->lastSentinel->prev;
                const PhraseCandidate* reading = IsRealPhrase(lastTop) ? lastTop->GetCurrentCandidate() : nullptr;
                if (!inserted && reading != nullptr && lastTop->IsNoun() && !entry->patterns.empty())
                    entry->patterns.front().features = reading->features;
                close->SetEntry(entry);
            }
            prev = quote || outer != nullptr ? nullptr : close;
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
            prev = quote || outer != nullptr ? nullptr : close;
            continue;
        }
        if (quote) {
            // Empty quotation marks stay as they are written, with the particles after them.
            (prev != nullptr ? prev->next : head) = opening;
            opening->next = close;
            FreeNodeTree(closeHead);
            MakeBracketNoun(*opening);
            MakeBracketNoun(*close);
            prev = nullptr;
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
        if (outer != nullptr)
            prev = nullptr;
    }
}

}  // namespace
