/*
 * Converts the flattened phrase records of a sentence into typed byte spans over the source text.
 * Build handles a record's children first, joins their ranges with the record's own word and its
 * attached items, and then picks span types from the phrase class. Results go into the shared
 * PhraseSpanList, which takes a span when it nests with those present, so the order of the Add
 * calls decides which of two crossing spans stays. VerbHasOwnSubject looks at the generated
 * English tree to choose between a predicate span and a narrower type.
 */
#include "generate/PhraseAnalysisSpans.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>

namespace {

constexpr int kMaxDepth = 1000;
constexpr int kMaxSteps = 100000;
constexpr std::uint16_t kClassFromChildren = 4094;

// A byte range [start, end); empty while start is negative.
struct Range {
    // Valid looks at the start alone, so a zero-length range still counts in Unite; Add is what
    // drops it.
    int start = -1;
    int end = -1;

    bool Valid() const { return start >= 0; }
    void Unite(const Range& other)
    {
        if (!other.Valid())
            return;
        if (!Valid()) {
            *this = other;
            return;
        }
        start = std::min(start, other.start);
        end = std::max(end, other.end);
    }
};

Range RangeOf(const WordSpan& span)
{
    return span.start >= 0 && span.length >= 0 ? Range{span.start, span.start + span.length} : Range{};
}

bool IsSymbolClass(int c)
{
    // Matches 0xE0 to 0xEF, that is 224 to 239.
    return (c & 0xFFF0) == 0xE0;
}

int ItemType(std::uint32_t code)
{
    // The third hex digit picks the type, and the fourth matters when the third is zero: 0x201
    // gives 12004, 0xC001 gives 13000, and 0 gives 12000.
    switch (code & 0xF00) {
    case 0x100: case 0x900: return 12001;
    case 0x200: return 12004;
    case 0x300: return 12003;
    case 0x400: return 12005;
    case 0x500: return 12002;
    case 0x600: return 12006;
    case 0x700: return 12007;
    case 0xC00: return 22000;
    case 0x000: return (code & 0xF000) != 0 ? 13000 : 12000;
    default: return 12000;
    }
}

void Add(PhraseSpanList& spans, int type, const Range& range)
{
    // Type 0 means that no type was chosen for the phrase class, so callers may pass it without a
    // test.
    if (type != 0 && range.Valid() && range.end > range.start)
        spans.AddIfFree(type, static_cast<std::uint32_t>(range.start), static_cast<std::uint32_t>(range.end - range.start), 0);
}

const PhraseNode* PhraseOf(const PhraseRecord& record)
{
    return record.sourceWord != nullptr ? record.sourceWord->phrase : nullptr;
}

bool HasFlag4Candidate(const PhraseRecord& record)
{
    const PhraseNode* phrase = PhraseOf(record);
    const PhraseCandidate* candidate = phrase != nullptr ? phrase->GetCurrentCandidate() : nullptr;
    return candidate != nullptr && candidate->TestFlag(4);
}

int Build(int i, Range& out, const std::vector<PhraseRecord>& records, const std::vector<WordSpan>& wordSpans,
          PhraseSpanList& spans, int depth);

Range WordRangeOf(const PhraseRecord& record, const std::vector<WordSpan>& wordSpans)
{
    // An index beyond the table is treated like a negative one and gives an empty range.
    if (record.wordRef < 0 || static_cast<std::size_t>(record.wordRef) >= wordSpans.size())
        return {};
    return RangeOf(wordSpans[static_cast<std::size_t>(record.wordRef)]);
}

int Build(int i, Range& out, const std::vector<PhraseRecord>& records, const std::vector<WordSpan>& wordSpans,
          PhraseSpanList& spans, int depth)
{
    out = {};
    // Returning 1 rather than 0 lets the calling loop move on past a record that cannot be
    // handled.
    if (i < 0 || static_cast<std::size_t>(i) >= records.size() || depth > kMaxDepth)
        return 1;
    const PhraseRecord& record = records[static_cast<std::size_t>(i)];
    const int count = std::max(record.recordCount, 1);
    int phraseClass = record.phraseClass;
    Range own;
    std::vector<std::pair<int, Range>> children;  // record index and span
    if (record.firstChild >= 1) {
        const int end = record.firstChild + record.childRecords;
        int steps = 0;
        // Each step skips a child together with its item records. With firstChild 5, childRecords
        // 4 and a first child of 3 records, the children are records 5 and 8.
        for (int c = record.firstChild; c < end && static_cast<std::size_t>(c) < records.size() && steps < kMaxSteps; ++steps) {
            Range child;
            const int n = Build(c, child, records, wordSpans, spans, depth + 1);
            children.emplace_back(c, child);
            own.Unite(child);
            const int childClass = records[static_cast<std::size_t>(c)].phraseClass;
            // The last child that is not a symbol gives the class, so closing punctuation does not
            // decide it.
            if (record.phraseClass == kClassFromChildren && !IsSymbolClass(childClass))
                phraseClass = childClass;
            c += n;
        }
    }
    // Record 0 stands for no word of its own. It collects the range of what lies below it and
    // leaves before any type is added for it or its items.
    const Range word = i != 0 ? WordRangeOf(record, wordSpans) : Range{};
    own.Unite(word);

    // Three ranges grow from the same base: full takes every item, main leaves out items of group
    // 0xC00, and extended takes the unbroken run of items directly after the word whose code has a
    // fourth hex digit. For a word [0,4) with items 0xC001 at [4,8), 0x201 at [8,10) and 0xC00 at
    // [10,12), full is [0,12), main is [0,10) and extended is [0,8).
    Range full = own;
    Range main = own;
    Range extended = own;
    bool leading = true;
    const int itemEnd = std::min<int>(i + count, static_cast<int>(records.size()));
    for (int j = i + 1; j < itemEnd; ++j) {
        const PhraseRecord& item = records[static_cast<std::size_t>(j)];
        const Range span = WordRangeOf(item, wordSpans);
        // An item without a span is passed over and does not end the leading run.
        if (!span.Valid())
            continue;
        full.Unite(span);
        const std::uint32_t code = item.sourceWord != nullptr ? item.sourceWord->itemCode : 0;
        if ((code & 0xF00) != 0xC00)
            main.Unite(span);
        if (leading && item.sourceWord != nullptr && (code & 0xF000) != 0)
            extended.Unite(span);
        else
            leading = false;
    }
    out = full;
    if (i == 0)
        return count;

    int mainType = 0;
    int secondType = 0;
    if (phraseClass == 16) {
        mainType = secondType = HasFlag4Candidate(record) ? 2001 : 2000;
        // These classes drop the items from main, leaving the children and the word.
        main = own.Valid() ? own : main;
    } else if (phraseClass == 33) {
        mainType = 7000;
        secondType = 5000;
    } else if (phraseClass == 34) {
        mainType = 7000;
        secondType = 3000;
    } else if (phraseClass == 36) {
        mainType = secondType = 2000;
        main = own.Valid() ? own : main;
    } else if (phraseClass == 48 || (phraseClass & 0xFFF0) == 0x50) {
        mainType = secondType = 4000;
    } else if (phraseClass == 224 || IsSymbolClass(phraseClass)) {
        mainType = secondType = 22000;
    }
    bool predicate = mainType == 7000;
    // Record 1 keeps 7000 for its main span. Any other predicate has main retyped as 3000 or 4000,
    // and its extended span becomes 7000 when the verb has its own English subject, else the plain
    // type of its class.
    if (predicate && i != 1) {
        const PhraseNode* phrase = PhraseOf(record);
        mainType = phrase != nullptr && phrase->IsPredicativeOrBareNoun() ? 3000 : 4000;
        if (VerbHasOwnSubject(record.sourceWord)) {
            Add(spans, 7000, extended);
        } else {
            Add(spans, secondType, extended);
            predicate = false;
        }
    }
    Add(spans, mainType, main);
    // The word alone gets the second type as well, unless that would repeat the span just added. A
    // record that takes its class from its children has no type of its own for the word.
    if (word.Valid() && record.phraseClass != kClassFromChildren &&
        !(secondType == mainType && word.start == main.start && word.end == main.end))
        Add(spans, secondType, word);
    for (int j = i + 1; j < itemEnd; ++j) {
        const PhraseRecord& item = records[static_cast<std::size_t>(j)];
        if (item.sourceWord != nullptr)
            Add(spans, ItemType(item.sourceWord->itemCode), WordRangeOf(item, wordSpans));
    }
    if (predicate && extended.Valid()) {
        // Peels leading adverbs and qualifying predicates off the front, adding a shorter
        // predicate span after each. With extended [0,12) and adverbs at [0,4) and [4,6), it adds
        // [4,12) and [6,12). A gap between children or another kind of child ends the run.
        int position = extended.start;
        for (const auto& [c, span] : children) {
            const PhraseNode* child = PhraseOf(records[static_cast<std::size_t>(c)]);
            const bool passes = child != nullptr && ((child->IsPredicate() && child->passWord1 == 0) || child->IsAdverb());
            if (!passes || span.start != position)
                break;
            position = span.end;
            Add(spans, 7000, Range{position, extended.end});
        }
    }
    if (phraseClass == 16 && word.Valid())
        for (std::size_t k = 1; k < children.size(); ++k) {
            const Range& span = children[k].second;
            if (!span.Valid() || span.start >= word.start)
                break;
            Add(spans, mainType, Range{span.start, main.end});
        }
    return count;
}

}  // namespace

int BuildPhraseSpans(int i, WordSpan& outSpan, const std::vector<PhraseRecord>& records,
                     const std::vector<WordSpan>& wordSpans, PhraseSpanList& spans)
{
    Range out;
    const int count = Build(i, out, records, wordSpans, spans, 0);
    // The range is turned back from start and end into start and length, and an empty one becomes
    // the zero span.
    outSpan = out.Valid() ? WordSpan{static_cast<std::int16_t>(out.start), static_cast<std::int16_t>(out.end - out.start)}
                          : WordSpan{};
    return count;
}

bool VerbHasOwnSubject(const SourceWord* word)
{
    if (word == nullptr)
        return false;
    int steps = 0;
    // A word can have several English targets; the first verb that passes all the tests below
    // settles the answer.
    for (const TargetWord* target = word->firstTarget; target != nullptr && steps < kMaxSteps; target = target->next, ++steps) {
        const EnglishNode* node = target->node;
        if (node == nullptr || (node->kind != EnglishNode::kV && node->kind != EnglishNode::kBE))
            continue;
        const EnglishNode* phrase = node->GetParent();
        // Climbs to the enclosing VP and gives up at a sentence node, so that a VP of an outer
        // sentence is not taken for this verb's own.
        for (int up = 0; phrase != nullptr && phrase->kind != EnglishNode::kVP && up < kMaxDepth; ++up) {
            if (!phrase->IsReal() || phrase->kind == EnglishNode::kS) {
                phrase = nullptr;
                break;
            }
            phrase = phrase->GetParent();
        }
        if (phrase == nullptr || phrase->kind != EnglishNode::kVP)
            continue;
        // The subject is looked for among the siblings before the VP, so other nodes may stand
        // between the two.
        const EnglishNode* subject = phrase->prev;
        for (int back = 0; subject != nullptr && subject->IsReal() && subject->kind != EnglishNode::kSUBJP &&
                           back < kMaxSteps;
             ++back)
            subject = subject->prev;
        if (subject == nullptr || subject->kind != EnglishNode::kSUBJP)
            continue;
        const EnglishNode* first = subject->FirstChild();
        // A SUBJP that is empty or starts with a NULLP gap has no spoken subject and does not
        // count.
        if (first == nullptr || !first->IsReal() || first->kind == EnglishNode::kNULLP)
            continue;
        const EnglishNode* clause = subject->GetParent();
        const EnglishNode* outer = clause != nullptr ? clause->GetParent() : nullptr;
        // An SC directly under an RC is a relative clause; its subject is passed over and the next
        // target is tried.
        if (clause != nullptr && clause->kind == EnglishNode::kSC && outer != nullptr && outer->IsReal() &&
            outer->kind == EnglishNode::kRC)
            continue;
        return true;
    }
    return false;
}
