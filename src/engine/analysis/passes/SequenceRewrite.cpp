/*
 * Rewrites a sentence's node graph in place: positions are linked through next, and the competing
 * readings of one position through nextAlternative. The passes share no state beyond that graph,
 * so what one leaves behind in items, flags or kind is what another reads. Most tests look at the
 * first reading of a position, which also carries the link to the following position. Passes that
 * return a node may have replaced the first position, so their result must replace the caller's
 * head. Links are always read or moved before a node is freed.
 */
#include "analysis/passes/SequenceRewrite.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/JEKakari.h"
#include "analysis/passes/DisAmbiguity.h"
#include "analysis/passes/NodeMarks.h"
#include "analysis/passes/PassTerms.h"

#include <cstring>

using namespace passterms;

namespace {

// Bounds the comparisons per position. Readings beyond the tenth stay in the chain, but later
// duplicates are not matched against them and they receive no suffix categories.
constexpr std::size_t kMaxKeptReadings = 10;

// A reading kept by MergeDuplicateReadings: the node, the entry of its chain that takes the next
// duplicate's entries (null: its first entry, not made its own yet) and its first category.
struct KeptReading {
    BData* node;
    JDEntry* remembered;
    int category;
};

// 0 stands for a node without a pattern; MergeDuplicateReadings collects only categories from 1
// up, so such nodes add nothing.
int FirstCategoryOf(const BData& node)
{
    const JDPattern* pattern = FirstPattern(node);
    return pattern != nullptr ? FirstCategory(*pattern) : 0;
}

// A null entry equals only another null one. Identical pointers are settled before the deeper
// Equals.
bool SameEntries(const JDEntry* a, const JDEntry* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a == b || a->Equals(*b);
}

// Items must agree in code, offset and entry, one by one. The nodes' own entries are not compared
// beyond their first category, since TakeEntries joins exactly those; kind is not compared either.
bool IsDuplicate(const BData& kept, int keptCategory, const BData& node)
{
    if (kept.start != node.start || kept.end != node.end || kept.category != node.category ||
        kept.flags != node.flags || kept.items.size() != node.items.size())
        return false;
    for (std::size_t k = node.items.size(); k-- > 0;) {
        const BDataItem& a = kept.items[k];
        const BDataItem& b = node.items[k];
        if (a.code != b.code || a.offset != b.offset || !SameEntries(a.entry, b.entry))
            return false;
    }
    return keptCategory == FirstCategoryOf(node);
}

// Asks for the node's own entry only when something is about to be written to it, then remembers
// the answer. It can still be null, which TakeEntries handles by handing over the whole chain.
JDEntry* RememberedEntry(KeptReading& kept)
{
    if (kept.remembered == nullptr)
        kept.remembered = kept.node->OwnEntry();
    return kept.remembered;
}

// Hands the duplicate's entry chain over to the kept reading, after its remembered entry.
void TakeEntries(KeptReading& kept, BData& duplicate)
{
    JDEntry* chain = duplicate.OwnEntry();
    // The caller frees the duplicate right afterwards, so the node must no longer point at the
    // chain that lives on in the kept reading.
    duplicate.entry = nullptr;
    if (chain == nullptr)
        return;
    JDEntry* remembered = RememberedEntry(kept);
    if (remembered == nullptr) {
        kept.node->SetEntry(chain);
        kept.remembered = chain;
        return;
    }
    // Splices the whole chain in behind the remembered entry. With kept entries A, B and a
    // duplicate's X, Y the result is A, X, Y, B and X is remembered; a further duplicate Z then
    // gives A, X, Z, Y, B.
    JDEntry* last = chain;
    while (last->next != nullptr)
        last = last->next;
    last->next = remembered->next;
    remembered->next = chain;
    kept.remembered = chain;
}

// The numeral suffixes of a position learn the categories of its other readings.
void SpreadSuffixCategories(std::vector<KeptReading>& kept, const std::vector<int>& categories)
{
    if (categories.empty())
        return;
    for (KeptReading& reading : kept) {
        // The checks read the entry as it stands; RememberedEntry is called only once a write is
        // certain.
        const JDEntry* entry = reading.remembered != nullptr ? reading.remembered : reading.node->entry;
        if (entry == nullptr || entry->patterns.empty())
            continue;
        // Only an entry whose first pattern has exactly one category, and a numeral one, counts as
        // a suffix here.
        const auto& numbers = entry->patterns[0].features.Numbers();
        if (numbers.size() != 1 || !IsNumCategory(numbers.front()))
            continue;
        // A parent element that already lists categories is left as it is.
        const JDCaseElem* parent = entry->patterns[0].passiveElem.get();
        if (parent != nullptr && !parent->features.Numbers().empty())
            continue;
        JDPattern& pattern = RememberedEntry(reading)->patterns[0];
        if (!pattern.passiveElem)
            pattern.passiveElem = std::make_unique<JDCaseElem>();
        for (int category : categories)
            pattern.passiveElem->features.Add(category);
    }
}

bool IsOpeningQuoteSymbol(const BData& node, std::int32_t kind)
{
    return node.category == kSymbol && node.kind == kind;
}

bool HeadwordIs(const BData& node, const char* headword)
{
    return node.category == kSymbol && node.entry != nullptr && node.entry->headword == headword;
}

// Needed for alternative readings, which can carry a following sequence of their own instead of
// sharing that of the position's first reading.
BData* LastOfSequence(BData* node)
{
    while (node->next != nullptr)
        node = node->next;
    return node;
}

// Sets item i to code with a copy of entry; false (nothing changes) without an entry.
bool SetBuiltinItem(BData& node, std::size_t i, std::int32_t code, const JDEntry* entry)
{
    return entry != nullptr && node.SetItemCopy(i, code, entry);
}

bool InsertBuiltinItem(BData& node, std::size_t i, std::int32_t code, const JDEntry* entry)
{
    if (entry == nullptr || i > node.items.size())
        return false;
    node.InsertItemCopy(i, code, entry);
    return true;
}

// Whether X lies outside every caller span.
bool OutsideCallerSpans(const SpanRunTable* segments, const BData& node)
{
    // A null table gives no run, and the stretches between spans carry id 0, so both cases count
    // as outside.
    const SpanRun* run = SpanRunAt(segments, node.start);
    return run == nullptr || run->spanId == 0;
}

// Lets readings with kind bit 4 go before the first one that has bit 2 without bit 4. If a bit 4
// reading already comes first, or there is nothing to move, the chain stays untouched. The moved
// readings end up in reverse order, the others keep theirs: kinds 1, 2, 4 (A), 8, 4 (B) become 1,
// B, A, 2, 8.
void OrderLastReadings(BData*& head, BData* predecessor, BData* last)
{
    std::vector<BData*> chain = ChainOf(last);
    std::size_t firstTwo = chain.size();
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::int32_t kind = chain[k]->kind;
        if ((kind & 2) && !(kind & 4)) {
            firstTwo = k;
            break;
        }
        if (kind & 4)
            return;
    }
    if (firstTwo == chain.size())
        return;
    std::vector<BData*> moved;
    std::vector<BData*> rest;
    for (std::size_t k = firstTwo + 1; k < chain.size(); ++k)
        ((chain[k]->kind & 4) ? moved : rest).push_back(chain[k]);
    if (moved.empty())
        return;
    std::vector<BData*> ordered(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(firstTwo));
    ordered.insert(ordered.end(), moved.rbegin(), moved.rend());
    ordered.push_back(chain[firstTwo]);
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    // The link to the following position belongs to the first reading. It is saved here and
    // cleared on the old first node if another takes its place, so that LinkChain can give it to
    // the new one.
    BData* positionNext = last->next;
    if (ordered.front() != last)
        last->next = nullptr;
    Relink(head, predecessor, LinkChain(ordered, positionNext));
}

// Completes one reading of the last position. The steps build on each other: a noun given the
// copula here can go on to receive the question marker, while a reading that gets the marker
// returns with copyWanted still false.
void CompleteLastNode(BData& node, const SpanRunTable* segments, bool& copyWanted)
{
    copyWanted = false;
    node.flags |= 0x1000;
    // The insertion stands last in the condition, so the flag and the kind change only if the
    // copula really went in.
    if (node.category == kNoun && node.items.empty() && OutsideCallerSpans(segments, node) &&
        InsertBuiltinItem(node, 0, kCopula, GetBuiltinEntry(kCopula))) {
        node.flags |= BData::kPlaceholderItem;
        node.kind = 4;
    }
    constexpr std::int32_t kInterrogative = 0x700A;
    constexpr std::int32_t kQuestionMarker = 0xE04A;
    // This also matches a bare interrogative noun that the block above has just completed; its
    // items then run copula, 0xE04A.
    if (node.category == kNoun && HasPatternWithJspec(node.entry, kInterrogative) && node.items.size() == 1 &&
        node.items[0].code == kCopula) {
        InsertBuiltinItem(node, 1, kQuestionMarker, GetBuiltinEntry(kIgnoreAux));
        return;
    }
    if ((node.category == kVerb || node.category == kAdjective) && HasPatternWithJspec(node.entry, kInterrogative) &&
        node.items.empty()) {
        InsertBuiltinItem(node, 0, kQuestionMarker, GetBuiltinEntry(kIgnoreAux));
        return;
    }
    copyWanted = node.category == kVerb && node.items.empty() && (node.kind == 2 || HasFlags(node, 0x2 | 0x8));
}

// A copy of node after it in its chain, read as a passive (ニナル) reading.
void AddPassiveReading(BData& node)
{
    const JDEntry* passive = GetBuiltinEntry(0x1004);
    if (passive == nullptr)
        return;
    // The clone is taken before 0x2000 is set, so only the original carries that flag.
    // CompleteSentenceEnd reads it to know that a copy now follows and must be stepped over.
    BData* copy = CloneBData(node);
    copy->InsertItemCopy(0, 0x1004, passive);
    copy->flags |= 0x4000;
    copy->kind = 4;
    copy->nextAlternative = node.nextAlternative;
    node.nextAlternative = copy;
    node.flags |= 0x2000;
}

// Either the first item is one of four codes or flag 0x1 is set. The emptiness check keeps a node
// without items from qualifying through its item code.
bool QualifiesAsSaying(const BData& node)
{
    const std::int32_t code = ItemCode(node, 0);
    return (!node.items.empty() && (code == 0xE002 || code == 0xE007 || code == 0xE00D || code == 0xE00E)) ||
           (node.flags & 0x1);
}

// Deletes the first entry of the node's chain when a second one follows.
void DropFirstEntry(BData& node)
{
    // A single entry is kept, so the node never loses its last one.
    if (node.entry == nullptr || node.entry->next == nullptr)
        return;
    JDEntry* own = node.OwnEntry();
    JDEntry* rest = own->next;
    // Cut off before the deletion, because DeleteChain would otherwise take the entries that the
    // node is to keep.
    own->next = nullptr;
    JDEntry::DeleteChain(own);
    node.entry = rest;
}

// Exactly one item is required, so MergeLightVerbInto can replace item 0 without checking that it
// exists.
bool IsMergeableVerbalNoun(const BData& node)
{
    if (node.category != kVerb || !HasFlags(node, 0x2 | 0x8) || node.items.size() != 1)
        return false;
    const std::int32_t code = node.items[0].code;
    return code == 0x102 || code == 0x201 || code == 0x301 || code == 0x307;
}

bool CountsAsLightVerb(const BData& node)
{
    return LightVerbCode(node) != 0 && !HasFlags(node, 0x2 | 0x8);
}

// Merges the light verb into the verbal noun's copy.
void MergeLightVerbInto(BData& merged, const BData& lightVerb)
{
    if (lightVerb.flags & 0x1)
        merged.flags |= 0x1;
    else if (lightVerb.flags & 0x2000000)
        merged.flags |= 0x2000000;
    const std::int32_t code = LightVerbCode(lightVerb);
    constexpr std::int32_t kWoSuru = 0xE039;
    constexpr std::int32_t kTsuzukeru = 0xE02A;
    // The item is exchanged before Absorb, while item 0 is still the verbal noun's own particle.
    // Code 0x309 needs two items: 0x102 first becomes 0xE02A, then 0xE039 is inserted before it,
    // giving 0xE039, 0xE02A. Other codes keep the particle.
    if (code == 0x304 || code == 0x307) {
        SetBuiltinItem(merged, 0, kWoSuru, GetBuiltinEntry(kIgnoreAux));
    } else if (code == 0x309) {
        SetBuiltinItem(merged, 0, kTsuzukeru, GetBuiltinEntry(kTsuzukeru));
        InsertBuiltinItem(merged, 0, kWoSuru, GetBuiltinEntry(kIgnoreAux));
    }
    merged.kind = lightVerb.kind;
    merged.Absorb(lightVerb);
    // Runs after Absorb so that it also covers what the merge brought into the item list.
    if (code == 0x309)
        for (std::size_t i = 0; i < merged.items.size(); ++i)
            if (merged.items[i].code == 0x1001 || merged.items[i].code == 0x1002)
                SetBuiltinItem(merged, i, 0xE007, GetBuiltinEntry(0xE007));
}

// Frees the nodes of a position before keep, which becomes its head.
BData* KeepFrom(BData*& head, BData* previous, BData* position, BData* keep)
{
    if (keep == position)
        return position;
    // keep must belong to the position's chain, or the loop below would run off its end. It takes
    // over the link to the following position first; clearing it on the old head detaches that
    // node from the rest of the sentence before it is freed.
    keep->next = position->next;
    position->next = nullptr;
    BData* node = position;
    while (node != keep) {
        BData* following = node->nextAlternative;
        FreeDetachedNode(node, false);
        node = following;
    }
    Relink(head, previous, keep);
    return keep;
}

// Empty text does not count as a number, and only the ASCII digits 0 to 9 are accepted.
bool IsDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsUnwantedReading(const std::string& text, const BData& head, const BData& node)
{
    static const char kDekiru[] = "\x82\xC5\x82\xAB\x82\xE9";  // できる
    // The word takes six bytes, two per character, and the length check keeps the comparison
    // within the text. A reading goes if its first item starts one character into the node, for
    // example at offset 12 when the node starts at 10, which splits the word after its first
    // character.
    if (static_cast<std::size_t>(head.start) + 6 <= text.size() && text.compare(head.start, 6, kDekiru) == 0 &&
        !node.items.empty() && node.items[0].offset == static_cast<std::int32_t>(node.start) + 2)
        return true;
    // The first reading sets the standard: retried readings and those with a particle of class
    // 0xD00 go only if it was not itself retried.
    const bool headRetried = (head.flags & BData::kReanalyse) != 0;
    if (!headRetried && (node.flags & BData::kReanalyse))
        return true;
    if (!headRetried)
        for (const BDataItem& item : node.items)
            if (ParticleClass(item.code) == 0xD00)
                return true;
    if (FirstJspec(node) == 0x102 && ItemCode(node, 0) == 0x201 && !node.items.empty())
        return true;
    // Concerns nouns with an entry of their own whose current English word is nothing but digits,
    // when item 0x127 comes first.
    if (node.category == kNoun && (node.flags & BData::kOwnEntry) && ItemCode(node, 0) == 0x127) {
        const JDPattern* pattern = FirstPattern(node);
        const JDEWord* word = pattern != nullptr ? CurrentEnglishWord(*pattern) : nullptr;
        if (word != nullptr && IsDigits(word->text))
            return true;
    }
    return false;
}

// The last item code, a final comma left aside; 0 when nothing else is left.
bool EndsInTeOrBareContinuative(const BData& node)
{
    // Answers true if the last item, not counting one final comma, is 0x507, or if the node has no
    // items at all and kind bit 2 is set. A node whose only item is a comma gives false, because
    // its item list is not empty.
    std::size_t count = node.items.size();
    if (count > 0 && node.items[count - 1].code == kComma)
        --count;
    if (count == 0)
        return node.items.empty() && (node.kind & 2);
    return node.items[count - 1].code == 0x507;
}

}  // namespace

void MergeDuplicateReadings(BData* sequence)
{
    for (BData* position = sequence; position != nullptr; position = position->next) {
        // Both lists start afresh for each position, so neither duplicates nor categories are
        // carried across positions.
        std::vector<KeptReading> kept;
        std::vector<int> categories;
        BData* predecessor = nullptr;
        for (BData* node = position; node != nullptr;) {
            BData* following = node->nextAlternative;
            // Such a reading stays, yet it becomes the predecessor, so that a duplicate right
            // after it is unlinked from the correct node.
            if (!(node->flags & BData::kOwnEntry)) {
                predecessor = node;
                node = following;
                continue;
            }
            // Collected before the duplicate test, so a reading that is about to be dropped still
            // passes its category on to the suffixes.
            const int category = FirstCategoryOf(*node);
            if (category >= 1 && !IsNumCategory(category))
                categories.push_back(category);
            KeptReading* original = nullptr;
            for (KeptReading& reading : kept)
                if (IsDuplicate(*reading.node, reading.category, *node)) {
                    original = &reading;
                    break;
                }
            // A match implies an earlier reading, so the first node of a position is never removed
            // and the caller's head stays valid. The predecessor does not advance here, since it
            // now links to the following node.
            if (original != nullptr && predecessor != nullptr) {
                predecessor->nextAlternative = following;
                TakeEntries(*original, *node);
                FreeDetachedNode(node, false);
            } else {
                if (kept.size() < kMaxKeptReadings)
                    kept.push_back({node, nullptr, category});
                predecessor = node;
            }
            node = following;
        }
        SpreadSuffixCategories(kept, categories);
    }
}

namespace {

// The same word at the same place: the readings differ at most in their head entry and its cost.
bool IsSameReading(const BData& a, const BData& b)
{
    if (a.start != b.start || a.end != b.end || a.category != b.category || a.kind != b.kind || a.flags != b.flags ||
        a.items.size() != b.items.size() || a.entry == nullptr || b.entry == nullptr ||
        a.entry->headword != b.entry->headword || a.entry->classCode != b.entry->classCode)
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (a.items[i].code != b.items[i].code || a.items[i].offset != b.items[i].offset)
            return false;
    return true;
}

}  // namespace

void OrderReadingsByDictionary(BData* sequence)
{
    for (BData* position = sequence; position != nullptr; position = position->next)
        for (BData* a = position; a != nullptr; a = a->nextAlternative)
            for (BData* b = a->nextAlternative; b != nullptr; b = b->nextAlternative)
                if (IsSameReading(*a, *b) && b->entry->origin.slot >= 0 && b->entry->origin.slot < a->entry->origin.slot) {
                    // Entry and cost change places while the nodes stay linked as they are, which
                    // is enough because IsSameReading found kind, flags, item codes and item
                    // offsets equal. Slots 2, 0, 1 become 0, 2, 1 after the first round and 0, 1,
                    // 2 after the second. A reading with a negative slot is never moved forward.
                    std::swap(a->entry, b->entry);
                    std::swap(a->cost, b->cost);
                }
}

void MarkClosingQuotes(BData* sequence)
{
    static const char kClose[] = "\x81\x76";        // 」
    static const char kDoubleClose[] = "\x81\x78";  // 』
    // One flag per quote type, not a depth: two openings of the same type are both used up by a
    // single closing quote.
    bool open = false;
    bool doubleOpen = false;
    for (BData* position = sequence; position != nullptr && position->next != nullptr; position = position->next) {
        BData* next = position->next;
        if (IsOpeningQuoteSymbol(*position, 16))
            open = true;
        if (IsOpeningQuoteSymbol(*position, 17))
            doubleOpen = true;
        std::int32_t code = 0;
        for (auto [headword, flag, closing] : {std::tuple{kClose, &open, 0xC04}, std::tuple{kDoubleClose, &doubleOpen, 0xC05}}) {
            if (!HeadwordIs(*next, headword))
                continue;
            // Without a matching opening only the symbol's category changes, and code stays 0 so
            // that no item is appended.
            if (!*flag) {
                next->category = kNoun;
            } else {
                *flag = false;
                code = closing;
            }
        }
        if (code == 0)
            continue;
        position->AppendBareItem(code);
        // The quote closes after whatever each alternative covers, so the item goes to the last
        // node of an alternative's own sequence rather than to the alternative itself.
        for (BData* node = position->nextAlternative; node != nullptr; node = node->nextAlternative)
            LastOfSequence(node)->AppendBareItem(code);
    }
}

void ReplaceToMo(BData* sequence)
{
    constexpr std::int32_t kTomo = 0x30C;
    constexpr std::int32_t kNumTomo = 0x30D;
    constexpr std::int32_t kRTomo = 15;
    for (BData* position = sequence; position != nullptr; position = position->next) {
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (node->category != kNoun || node->entry == nullptr || node->entry->patterns.empty() ||
                node->items.size() < 2 || node->items[0].code != 0x106 || node->items[1].code != 0x202)
                continue;
            // Nodes with an entry of their own qualify only through first category 89; the others
            // need a pattern with attribute 15. When neither holds, code stays 0 and the node is
            // left alone.
            std::int32_t code = 0;
            if (node->flags & BData::kOwnEntry) {
                if (FirstCategory(node->entry->patterns[0]) == 89)
                    code = kNumTomo;
            } else if (node->entry->FindPatternWithAttr(kRTomo, 0) >= 0) {
                code = kTomo;
            }
            const JDEntry* entry = code != 0 ? GetBuiltinCaseEntry(code) : nullptr;
            if (entry == nullptr)
                continue;
            // With nothing or a comma after the pair both readings stay possible: 0x106, 0x202
            // becomes 0x30C in the node, and the copy behind it keeps the two items.
            if (node->items.size() == 2 || node->items[2].code == kComma) {
                BData* copy = CloneBData(*node);
                copy->nextAlternative = node->nextAlternative;
                node->nextAlternative = copy;
                SetBuiltinItem(*node, 0, code, entry);
                node->RemoveItem(1);
                // Steps onto the copy so that the loop moves past it. The copy still has the
                // original items and would otherwise match again and be cloned without end.
                node = copy;
                continue;
            }
            SetBuiltinItem(*node, 0, code, entry);
            node->RemoveItem(1);
        }
    }
}

BData* MergeImperativeKoto(BData* sequence)
{
    constexpr std::int32_t kKoto = 0x201;
    constexpr std::int32_t kImperative = 0x30E;
    BData* position = sequence;
    while (position != nullptr && position->next != nullptr) {
        BData* next = position->next;
        // Both nodes must be free of items, and the second must be followed by punctuation or by
        // nothing. Only first readings are tested, but FreePosition then removes the second
        // position as a whole.
        const bool fits = FirstJspec(*next) == kKoto && position->items.empty() && (position->kind & 8) &&
                          position->category == kVerb && next->items.empty() &&
                          (next->next == nullptr || IsPunctuation(*next->next));
        if (!fits) {
            position = next;
            continue;
        }
        position->AppendBareItem(kImperative);
        position->next = next->next;
        FreePosition(next);
        // The removed position may have been the last one, so the mark is set anew once the links
        // are in order.
        MarkLastPosition(sequence);
        position = position->next;
    }
    return sequence;
}

BData* CompleteSentenceEnd(BData* sequence, const SpanRunTable* segments, bool skip)
{
    BData* head = sequence;
    BData* last = nullptr;
    BData* predecessor = nullptr;
    // Trailing punctuation is passed over: for A, B and a full stop, last is B and predecessor is
    // A. A sentence of punctuation alone has no last position and is returned unchanged.
    for (BData *position = head, *previous = nullptr; position != nullptr; previous = position, position = position->next)
        if (!IsPunctuation(*position)) {
            last = position;
            predecessor = previous;
        }
    if (last == nullptr)
        return head;
    OrderLastReadings(head, predecessor, last);
    if (skip)
        return head;
    // Ordering may have put another reading first, so the position is fetched again through its
    // predecessor or the head.
    last = predecessor != nullptr ? predecessor->next : head;
    for (BData* node = last; node != nullptr; node = node->nextAlternative) {
        bool copyWanted = false;
        CompleteLastNode(*node, segments, copyWanted);
        if (copyWanted) {
            AddPassiveReading(*node);
            // Skips the passive copy just added, which would otherwise be completed as a reading
            // in its own right.
            if (node->flags & 0x2000)
                node = node->nextAlternative;
        }
    }
    return head;
}

void InsertQuotativeTo(BData* sequence)
{
    constexpr std::int32_t kSaying = 0x308;
    constexpr std::int32_t kQuotativeTo = 0x60B;
    BData* previous = nullptr;
    for (BData* position = sequence; position != nullptr; previous = position, position = position->next) {
        bool found = false;
        for (BData* node = position; node != nullptr; node = node->nextAlternative) {
            if (FirstJspec(*node) != kSaying)
                continue;
            if (QualifiesAsSaying(*node)) {
                // Only a previous node whose sole item is 0x106 is rewritten; any further item
                // rules it out.
                if (previous != nullptr && previous->items.size() == 1 && previous->items[0].code == 0x106)
                    found = true;
                continue;
            }
            // A reading that does not qualify loses its first entry, the one that made it look
            // like a verb of saying, provided that another entry follows.
            DropFirstEntry(*node);
        }
        if (!found)
            continue;
        // Both entries are fetched before anything changes, so the previous node is rewritten
        // fully or not at all. Its item 0x106 becomes 0x60B, and the copula then goes in front of
        // it.
        const JDEntry* quotative = GetBuiltinCaseEntry(kQuotativeTo);
        const JDEntry* copula = GetBuiltinEntry(kCopula);
        if (quotative == nullptr || copula == nullptr)
            continue;
        SetBuiltinItem(*previous, 0, kQuotativeTo, quotative);
        InsertBuiltinItem(*previous, 0, kCopula, copula);
        previous->kind = 4;
    }
}

void MarkKotoWaPairs(BData* sequence)
{
    for (BData* position = sequence; position != nullptr && position->next != nullptr; position = position->next) {
        BData* next = position->next;
        // ItemCode is backed by the emptiness check. Flags are only added, so a node can carry
        // both halves when it belongs to two neighbouring pairs.
        if (FirstJspec(*next) == 0x201 && ItemCode(*next, 0) == 0x201 && !next->items.empty() &&
            LastItemCode(*position) == 0x4003) {
            position->flags |= 0x10000;
            next->flags |= 0x20000;
        }
    }
}

BData* MergeLightVerbs(BData* sequence, const SpanRunTable* segments)
{
    BData* head = sequence;
    BData* previous = nullptr;
    BData* a = head;
    while (a != nullptr && a->next != nullptr) {
        BData* b = a->next;
        // Pairs that cross a segment border or touch a bracket node are never merged.
        if (!InSameSegment(segments, a->start, b->start) || IsBracketNode(*a) || IsBracketNode(*b)) {
            previous = a;
            a = b;
            continue;
        }
        std::vector<BData*> bChain = ChainOf(b);
        const auto light = std::find_if(bChain.begin(), bChain.end(), [](BData* n) { return CountsAsLightVerb(*n); });
        if (light == bChain.end()) {
            previous = a;
            a = b;
            continue;
        }
        // Brings the first light-verb reading to the front of its position. The link to the
        // following position moves with it, and a must point to the new first node.
        if (*light != b) {
            BData* lightNode = *light;
            bChain.erase(light);
            bChain.insert(bChain.begin(), lightNode);
            BData* after = b->next;
            b->next = nullptr;
            b = LinkChain(bChain, after);
            a->next = b;
        }
        std::vector<BData*> lightVerbs;
        for (BData* node : bChain)
            if (CountsAsLightVerb(*node))
                lightVerbs.push_back(node);
        std::vector<BData*> merged;
        std::vector<BData*> remaining;
        for (BData* v : ChainOf(a)) {
            // An alternative with a sequence of its own is not followed by b, so it cannot merge
            // with b's light verb.
            const bool ownNext = v == a || v->next == nullptr;
            if (!ownNext || !IsMergeableVerbalNoun(*v)) {
                remaining.push_back(v);
                continue;
            }
            // The reading itself serves the first light verb, and clones serve the others. They
            // are all made before any merging, so each starts from the unmerged state; three
            // light-verb readings need two clones.
            std::vector<BData*> copies{v};
            for (std::size_t k = 1; k < lightVerbs.size(); ++k)
                copies.push_back(CloneBData(*v));
            for (std::size_t k = 0; k < copies.size(); ++k)
                MergeLightVerbInto(*copies[k], *lightVerbs[k]);
            merged.insert(merged.end(), copies.begin(), copies.end());
        }
        if (merged.empty()) {
            previous = a;
            a = b;
            continue;
        }
        // A merged node covers both positions and continues at after, whereas an unmerged reading
        // still needs b behind it. For readings V (mergeable) and N before light verbs L1 and L2,
        // the new position holds V+L1, V+L2 and N, with N leading on to b as its own sequence.
        BData* after = b->next;
        b->next = nullptr;
        for (BData* node : merged)
            node->next = nullptr;
        std::vector<BData*> chain = merged;
        chain.insert(chain.end(), remaining.begin(), remaining.end());
        if (!remaining.empty()) {
            // If a itself remains it is at the front, and its next is b, which must survive. Any
            // other reading's old sequence is freed before it is replaced, and each further one
            // gets its own clone of b, so no two readings share nodes.
            if (remaining.front() != a)
                FreeNodeTree(remaining.front()->next);
            remaining.front()->next = b;
            for (std::size_t k = 1; k < remaining.size(); ++k) {
                FreeNodeTree(remaining[k]->next);
                remaining[k]->next = CloneBData(*b);
            }
        } else {
            // Every reading was merged, so nothing leads to b any more.
            FreePosition(b);
        }
        BData* first = LinkChain(chain, after);
        Relink(head, previous, first);
        previous = first;
        // Goes on behind the merged node, which is therefore not tried as the first half of
        // another merge.
        a = after;
    }
    return head;
}

BData* DropRetrySpanReadings(BData* sequence)
{
    BData* head = sequence;
    BData* previous = nullptr;
    for (BData* position = head; position != nullptr; previous = position, position = position->next) {
        if (!(position->flags & BData::kReanalyse))
            continue;
        BData* keep = position;
        // Only a position whose first reading is flagged gets here. If all its readings are
        // flagged, keep ends up null and the position stays whole, so no position is ever emptied.
        while (keep != nullptr && (keep->flags & BData::kReanalyse))
            keep = keep->nextAlternative;
        if (keep != nullptr)
            position = KeepFrom(head, previous, position, keep);
    }
    return head;
}

BData* DropPolitePrefixReadings(BData* sequence)
{
    constexpr std::int32_t kPolitePrefix = 0x7008;
    BData* head = sequence;
    BData* previous = nullptr;
    for (BData* position = head; position != nullptr; previous = position, position = position->next) {
        if (position->items.empty() || FirstJspec(*position) != kPolitePrefix || position->nextAlternative == nullptr)
            continue;
        BData* keep = position;
        // A node without a pattern ends the search and is kept. If every reading is a polite
        // prefix, nothing is dropped.
        while (keep != nullptr && FirstPattern(*keep) != nullptr && FirstJspec(*keep) == kPolitePrefix)
            keep = keep->nextAlternative;
        if (keep != nullptr)
            position = KeepFrom(head, previous, position, keep);
    }
    return head;
}

void DropUnwantedReadings(const std::string& text, BData* sequence)
{
    constexpr std::int32_t kItadaku = 0x7011;
    constexpr std::int32_t kArigatou = 0x7010;
    BData* previous = nullptr;
    BData* position = sequence;
    while (position != nullptr) {
        if (IsBracketNode(*position)) {
            previous = position;
            position = position->next;
            continue;
        }
        BData* next = position->next;
        // A previous position is required because this pass returns nothing and so cannot replace
        // the head. The position is unlinked before it is freed, and previous stays where it is
        // for the next round.
        if (previous != nullptr && next != nullptr && FirstJspec(*position) == kItadaku &&
            FirstJspec(*next) == kArigatou && EndsInTeOrBareContinuative(*position)) {
            previous->next = next;
            FreePosition(position);
            position = next;
            if (IsBracketNode(*position)) {
                previous = position;
                position = position->next;
                continue;
            }
        }
        // The search starts at the second reading: the first is what the others are measured
        // against and is never dropped.
        BData* predecessor = position;
        for (BData* node = position->nextAlternative; node != nullptr;) {
            BData* following = node->nextAlternative;
            if (IsUnwantedReading(text, *position, *node)) {
                predecessor->nextAlternative = following;
                FreeDetachedNode(node, false);
            } else {
                predecessor = node;
            }
            node = following;
        }
        previous = position;
        position = position->next;
    }
}

BData* AddOpeningQuote(BData* sequence)
{
    BData* last = nullptr;
    for (BData* position = sequence; position != nullptr; position = position->next) {
        // One opening quote of either type anywhere among the first readings is enough to leave
        // the sentence alone.
        if (position->kind == 16 || position->kind == 17)
            return sequence;
        last = position;
    }
    if (last == nullptr)
        return sequence;
    // Only codes 0xC04 to 0xC09 at the very end of the last position call for the extra node.
    const std::int32_t code = LastItemCode(*last);
    if (code < 0xC04 || code > 0xC09)
        return sequence;
    BData* quote = NewBData();
    quote->category = kSymbol;
    quote->kind = 16;
    quote->next = sequence;
    return quote;
}
