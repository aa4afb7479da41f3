/*
 * Flattens a phrase tree into an indexed table and ties its entries to stretches of the source and
 * output text. BuildStructureRecords writes the root and AddChildren appends the levels below it;
 * BuildStructureAndRanges then finds the source word at each record's position and replaces that
 * position by an index into the ranges; CollectPhraseSpans copies the result for the span builder.
 * Records name each other by index, so none may be inserted, removed or reordered afterwards.
 * Target ranges use the offsets and lengths that AssembleTargetText stores, so the output text has
 * to be assembled first.
 */
#include "generate/StructureRecords.h"

#include "analysis/PhraseNode.h"
#include "dict/JDOrigin.h"
#include "generate/PhraseAnalysisSpans.h"
#include "generate/SentenceWordList.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>

namespace {

// Bounds the walk along a word's linked pieces, so that a chain linked into a ring still ends.
constexpr int kMaxChainLinks = 1000;
// Phrases at the deepest level still get a record, but no children.
constexpr int kMaxDepth = 1000;
constexpr std::size_t kInitialRecords = 40;
// The record fields that point at records are 16-bit.
constexpr std::size_t kMaxRecords = 0xFFFF;

std::uint16_t DictionaryOf(const JDOrigin& origin)
{
    return static_cast<std::uint16_t>(origin.GetDictNumber());
}

// The dictionary of an origin the phrase does not have: the default origin's.
std::uint16_t DefaultDictionary()
{
    return DictionaryOf(JDOrigin{0, -1, -1});
}

// An item the phrase lacks reads as offset 0, so callers need no size check of their own.
std::int32_t ItemOffset(const PhraseNode& phrase, std::size_t i)
{
    return i < phrase.data.items.size() ? phrase.data.items[i].offset : 0;
}

std::int32_t ItemCode(const PhraseNode& phrase, std::size_t i)
{
    return i < phrase.data.items.size() ? phrase.data.items[i].code : 0;
}

// A bracket phrase carries its content as a tree of its own, with the opening and closing brackets
// as its first two items.
bool HasBracket(const PhraseNode& phrase)
{
    return phrase.data.subResult != nullptr;
}

// One entry of a level before it becomes records. For a bracket, phrase is the phrase that owns
// it, because the bracket's position and code are read from that phrase's items.
struct LevelEntry {
    enum Kind { kPhrase, kOpening, kClosing } kind = kPhrase;
    const PhraseNode* phrase = nullptr;
};

// Lists the phrase's own children first, then the opening bracket, the bracket's content and the
// closing bracket; AddChildren keeps this order in the records. A phrase from 4 to 10 with item
// offsets 5 and 9 gets both brackets, since 4 < 5 and 9 < 10; with a first offset of 4 it would
// get no opening entry.
std::vector<LevelEntry> CollectLevel(const PhraseNode& phrase)
{
    std::vector<LevelEntry> entries;
    PhraseNode* first = phrase.FirstChild();
    // The flag on the first child decides for the whole level: with it set, no child is tested
    // below.
    const bool bracketed = IsRealPhrase(first) && (first->data.flags & 0x400u) != 0;
    int steps = 0;
    for (const PhraseNode* child = first; child != nullptr && child->kind >= 0 && steps < 100000;
         child = child->next, ++steps) {
        // A child with an empty span, no items and no feature 22 ends the walk, so its later
        // siblings are left out as well.
        const bool passes = bracketed || child->data.start < child->data.end || !child->data.items.empty() || child->TestFeature(22);
        if (!passes)
            break;
        // A supplemented child is only passed over; the walk goes on to its siblings.
        if (!child->IsSupplemented())
            entries.push_back({LevelEntry::kPhrase, child});
    }
    if (HasBracket(phrase)) {
        const std::uint32_t openEnd = static_cast<std::uint32_t>(ItemOffset(phrase, 0));
        const std::uint32_t closeStart = static_cast<std::uint32_t>(ItemOffset(phrase, 1));
        if (phrase.data.start < openEnd)
            entries.push_back({LevelEntry::kOpening, &phrase});
        steps = 0;
        // The content's top phrases join this level directly, so the root of the content tree gets
        // no record.
        for (const PhraseNode* child = phrase.data.subResult->FirstChild(); child != nullptr && child->kind >= 0 && steps < 100000;
             child = child->next, ++steps)
            entries.push_back({LevelEntry::kPhrase, child});
        if (closeStart < phrase.data.end)
            entries.push_back({LevelEntry::kClosing, &phrase});
    }
    return entries;
}

// The later tests win: a phrase that qualifies as bracket head and also has its first item at its
// start ends up with the split code. On a bracketed level the category and both tests are ignored.
StructureRecord PhraseRecordOf(const PhraseNode& q, bool bracketed)
{
    StructureRecord record;
    record.first = static_cast<std::int16_t>(q.data.start);
    const JDOrigin origin = q.GetDescriptionOrigin(0);
    record.dictionary = origin.IsValid() ? DictionaryOf(origin) : DefaultDictionary();
    record.code = static_cast<std::uint16_t>(q.data.category);
    if (bracketed) {
        record.code = kStructureBracketed;
    } else {
        if (HasBracket(q) && q.data.start == q.posWord)
            record.code = kStructureBracketHead;
        if (!q.data.items.empty() && static_cast<std::uint32_t>(ItemOffset(q, 0)) == q.data.start && !q.TestFeature(22))
            record.code = kStructureSplit;
    }
    return record;
}

// On entry next must equal records.size(), because it is taken as the index of the first record
// appended here. The whole level is appended before the first recursion; recursing inside the loop
// would put grandchildren between siblings and break the contiguous block.
int AddChildren(const PhraseNode& phrase, std::vector<StructureRecord>& records, int parent, int next, int depth)
{
    records[static_cast<std::size_t>(parent)].firstChild = 0;
    records[static_cast<std::size_t>(parent)].childCount = 0;
    if (depth > kMaxDepth)
        return next;
    const std::vector<LevelEntry> entries = CollectLevel(phrase);
    PhraseNode* first = phrase.FirstChild();
    const bool bracketed = IsRealPhrase(first) && (first->data.flags & 0x400u) != 0;

    const int blockStart = next;
    // Keeps indexes rather than references, since appending records may move the vector's storage.
    std::vector<std::pair<const PhraseNode*, int>> placed;
    for (const LevelEntry& entry : entries) {
        // A full table drops the rest of the level; the indexes given out so far still fit 16
        // bits.
        if (records.size() >= kMaxRecords)
            break;
        const int index = static_cast<int>(records.size());
        if (entry.kind != LevelEntry::kPhrase) {
            StructureRecord record;
            const bool opening = entry.kind == LevelEntry::kOpening;
            record.first = static_cast<std::int16_t>(opening ? entry.phrase->data.start : static_cast<std::uint32_t>(ItemOffset(*entry.phrase, 1)));
            record.code = static_cast<std::uint16_t>(ItemCode(*entry.phrase, opening ? 0 : 1));
            record.recordCount = 1;
            records.push_back(record);
            continue;
        }
        const PhraseNode& q = *entry.phrase;
        records.push_back(PhraseRecordOf(q, bracketed));
        int splits = 0;
        // Tracks the furthest item offset so far, so that a repeated or earlier offset makes no
        // second split. For a phrase from 3 to 10 with offsets 3, 5, 5 and 8, splits arise at 5
        // and 8 and recordCount becomes 3.
        std::uint32_t running = q.data.start;
        for (const BDataItem& item : q.data.items) {
            const auto offset = static_cast<std::uint32_t>(item.offset);
            if (offset > running && offset < q.data.end && records.size() < kMaxRecords) {
                StructureRecord split;
                split.first = static_cast<std::int16_t>(offset);
                split.code = kStructureSplit;
                // Only items with these two codes name a description whose dictionary can be
                // looked up; other splits take the default one.
                const bool selects = item.code == 0x1FF || item.code == 0x9FF;
                const JDOrigin origin = selects ? q.GetDescriptionOrigin(item.code) : JDOrigin{0, -1, -1};
                split.dictionary = origin.IsValid() ? DictionaryOf(origin) : DefaultDictionary();
                records.push_back(split);
                ++splits;
            }
            if (offset > running)
                running = offset;
        }
        records[static_cast<std::size_t>(index)].recordCount = 1 + splits;
        placed.emplace_back(&q, index);
    }
    next = static_cast<int>(records.size());
    if (placed.empty())
        return next;
    records[static_cast<std::size_t>(parent)].firstChild = static_cast<std::uint16_t>(blockStart);
    // Counts brackets and split points too: two phrases, one of them with two splits, give 4.
    records[static_cast<std::size_t>(parent)].childCount = static_cast<std::uint16_t>(next - blockStart);
    // Each call returns the end of the table, which is where the next phrase's block starts.
    for (const auto& [q, index] : placed)
        next = AddChildren(*q, records, index, next, depth + 1);
    return next;
}

}  // namespace

int AddChildStructureRecords(const PhraseNode& phrase, std::vector<StructureRecord>& records, int parent, int next)
{
    return AddChildren(phrase, records, parent, next, 0);
}

int BuildStructureRecords(const SentenceWordList& list, std::vector<StructureRecord>& records)
{
    records.clear();
    records.reserve(kInitialRecords);
    if (list.phraseRoot == nullptr)
        return 0;
    StructureRecord root;
    // The negative position makes BuildStructureAndRanges pass over the root, which therefore has
    // no ranges.
    root.first = -1;
    root.dictionary = kNoDictionary;
    root.code = kStructureRoot;
    records.push_back(root);
    return AddChildStructureRecords(*list.phraseRoot, records, 0, 1);
}

// Joins pieces that touch or overlap: 4 with length 2 and 6 with length 3 become one range at 4
// with length 5, while a piece starting at 8 after the first would open a new range. Pieces of
// length 0 are ignored.
int AddSourceWordRanges(const SourceWord* word, std::vector<TextRange>& ranges)
{
    int added = 0;
    int links = 0;
    for (const SourceWord* piece = word; piece != nullptr && links < kMaxChainLinks; piece = piece->nextPart, ++links) {
        if (piece->length == 0)
            continue;
        const auto start = static_cast<std::int16_t>(piece->offset);
        const auto length = static_cast<std::int16_t>(piece->length);
        // Until this word has added a range, the last one in the vector belongs to another word
        // and must not be extended.
        if (added > 0) {
            TextRange& last = ranges.back();
            if (start <= last.start + last.length) {
                // The maximum keeps the old end when the new piece lies inside the range.
                last.length = static_cast<std::int16_t>(std::max(last.start + last.length, start + length) - last.start);
                continue;
            }
        }
        ranges.push_back(TextRange{start, length});
        ++added;
    }
    return added;
}

// Works like AddSourceWordRanges but bridges a gap of one character: 0 with length 4 and 5 with
// length 2 become one range of length 7. A piece that ends before the current stretch does gets a
// range of its own.
int AddTargetWordRanges(const TargetWord* word, std::vector<TextRange>& ranges)
{
    int added = 0;
    int links = 0;
    for (const TargetWord* piece = word; piece != nullptr && links < kMaxChainLinks; piece = piece->next, ++links) {
        if (piece->length == 0)
            continue;
        const auto start = static_cast<std::int16_t>(piece->offset);
        const auto length = static_cast<std::int16_t>(piece->length);
        if (added > 0) {
            TextRange& last = ranges.back();
            const int end = last.start + last.length;
            // One blank between two words of a chain still makes one stretch of the output.
            if (start <= end + 1 && start + length >= end) {
                last.length = static_cast<std::int16_t>(start + length - last.start);
                continue;
            }
        }
        ranges.push_back(TextRange{start, length});
        ++added;
    }
    return added;
}

int BuildStructureAndRanges(const SentenceWordList& list, std::vector<StructureRecord>& records, std::vector<TextRange>& ranges)
{
    const int count = BuildStructureRecords(list, records);
    ranges.clear();
    for (StructureRecord& record : records) {
        record.sourceRangeCount = 0;
        record.targetRangeCount = 0;
        // The position has to be saved here, because the next statement reuses the field for the
        // range index.
        const std::int16_t position = record.first;
        record.first = static_cast<std::int16_t>(ranges.size());
        if (position < 0)
            continue;
        record.sourceWord = list.FindSourceWordAt(static_cast<std::uint32_t>(position));
        if (record.sourceWord != nullptr) {
            record.sourceRangeCount = static_cast<std::uint16_t>(AddSourceWordRanges(record.sourceWord, ranges));
            // Must directly follow the source ranges: the record stores no start for the target
            // ranges, which begin at first + sourceRangeCount.
            record.targetRangeCount = static_cast<std::uint16_t>(AddTargetWordRanges(record.sourceWord->firstTarget, ranges));
            continue;
        }
        // With no source word at the position, a bracket head loses its special code, and both
        // bracket codes lose their dictionary.
        if (record.code == kStructureBracketHead) {
            record.code = kStructureUnplaced;
            record.dictionary = kNoDictionary;
        } else if (record.code == kStructureBracketed) {
            record.dictionary = kNoDictionary;
        }
        // An empty range preserves the position, which the record itself no longer holds.
        ranges.push_back(TextRange{position, 0});
        record.sourceRangeCount = 1;
    }
    return count;
}

void CollectPhraseSpans(const SentenceWordList& list, PhraseSpanList& spans)
{
    // Clearing comes before the early return, so a list without a phrase tree leaves no old spans
    // behind.
    spans.Free();
    std::vector<StructureRecord> records;
    std::vector<TextRange> ranges;
    if (BuildStructureAndRanges(list, records, ranges) <= 0)
        return;
    // The span builder reads each record's first source range as its word span.
    std::vector<PhraseRecord> flat(records.size());
    // Holds a word only for records that have a source range, so its indexes differ from the
    // record indexes; wordRef links the two.
    std::vector<WordSpan> words;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const StructureRecord& record = records[i];
        PhraseRecord& out = flat[i];
        // A source word whose pieces all have length 0 leaves the count at 0; first then points at
        // ranges that are not its source, so the count is tested before first is used.
        if (record.sourceRangeCount > 0 && static_cast<std::size_t>(record.first) < ranges.size()) {
            const TextRange& range = ranges[static_cast<std::size_t>(record.first)];
            out.wordRef = static_cast<std::int16_t>(words.size());
            words.push_back(WordSpan{range.start, range.length});
        }
        out.firstChild = static_cast<std::int16_t>(record.childCount > 0 ? record.firstChild : 0);
        out.childRecords = static_cast<std::int16_t>(record.childCount);
        out.phraseClass = record.code;
        out.recordCount = record.recordCount;
        out.sourceWord = record.sourceWord;
    }
    WordSpan whole;
    // Starts at record 0, the root. The flat records keep the indexes of the structure records, so
    // firstChild holds for both.
    BuildPhraseSpans(0, whole, flat, words, spans);
    spans.Sort();
}
