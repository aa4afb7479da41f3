// The flat phrase structure of a translated sentence: records per phrase, bracket and split point,
// their source and output ranges, and the phrase spans made from them.

#include "analysis/PhraseNode.h"
#include "generate/SentenceWordList.h"
#include "generate/StructureRecords.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// A root phrase node whose children are deleted with it.
struct PhraseTree {
    PhraseTree() { root.kind = PhraseNode::kRoot; }
    ~PhraseTree() { DeletePhraseTree(root.firstSentinel->next); }
    // A phrase over [start, end) of category with items {code, offset}, under parent (the root for
    // null).
    PhraseNode* Add(std::uint32_t start, std::uint32_t end, int category, const std::vector<std::pair<int, int>>& items = {},
                    PhraseNode* parent = nullptr)
    {
        auto* phrase = new PhraseNode();
        phrase->kind = PhraseNode::kChartPhrase;
        phrase->data.start = start;
        phrase->data.end = end;
        phrase->data.category = category;
        for (const auto& [code, offset] : items)
            phrase->data.AppendItem(code, nullptr, offset);
        (parent != nullptr ? parent : &root)->AppendChild(phrase);
        return phrase;
    }
    PhraseNode root;
};

using Row = std::tuple<int, int, int, int, int>;  // position, code, firstChild, childCount, recordCount

std::vector<Row> Rows(const std::vector<StructureRecord>& records)
{
    std::vector<Row> rows;
    for (const StructureRecord& r : records)
        rows.emplace_back(r.first, r.code, r.firstChild, r.childCount, r.recordCount);
    return rows;
}

std::vector<Row> Build(PhraseNode& root)
{
    SentenceWordList list;
    list.phraseRoot = &root;
    std::vector<StructureRecord> records;
    const int count = BuildStructureRecords(list, records);
    EXPECT_EQ(count, static_cast<int>(records.size()));
    return Rows(records);
}

TEST(StructureRecords, PhrasesAndSplitPoints)
{
    {
        SCOPED_TRACE("an item at the phrase's own start: code 192, no split point");
        PhraseTree tree;
        tree.Add(0, 6, 16, {{0x101, 0}});
        EXPECT_EQ(Build(tree.root), (std::vector<Row>{{-1, 256, 1, 1, 0}, {0, 192, 0, 0, 1}}));
    }
    {
        SCOPED_TRACE("two items at one offset: one split point; children after the parent's block");
        PhraseTree tree;
        PhraseNode* verb = tree.Add(0, 10, 33, {{0x101, 4}, {0x3001, 4}});
        tree.Add(0, 2, 16, {}, verb);
        EXPECT_EQ(Build(tree.root), (std::vector<Row>{{-1, 256, 1, 2, 0}, {0, 33, 3, 1, 2}, {4, 192, 0, 0, 0}, {0, 16, 0, 0, 1}}));
    }
    {
        SCOPED_TRACE("an empty child without items ends the level");
        PhraseTree tree;
        tree.Add(0, 2, 16);
        tree.Add(2, 2, 16);
        tree.Add(2, 4, 16);
        EXPECT_EQ(Build(tree.root), (std::vector<Row>{{-1, 256, 1, 1, 0}, {0, 16, 0, 0, 1}}));
    }
    SentenceWordList none;
    std::vector<StructureRecord> records(3);
    EXPECT_EQ(BuildStructureRecords(none, records), 0);
    EXPECT_TRUE(records.empty());
}

TEST(StructureRecords, BracketRecordsFollowTheFilteredChildren)
{
    PhraseTree tree;
    // 「ab」 over [0, 4) with the brackets as items 226 at 1 and 227 at 3, one child of its own at
    // [4, 6) and the content "ab" in its content tree.
    PhraseNode* bracket = tree.Add(0, 4, 16, {{226, 1}, {227, 3}});
    bracket->posWord = 0;
    tree.Add(4, 6, 16, {}, bracket);
    PhraseNode content;
    content.kind = PhraseNode::kRoot;
    bracket->data.subResult = &content;
    auto* word = new PhraseNode();
    word->kind = PhraseNode::kChartPhrase;
    word->data.start = 1;
    word->data.end = 3;
    word->data.category = 16;
    content.AppendChild(word);
    const std::vector<Row> rows = Build(tree.root);
    bracket->data.subResult = nullptr;
    DeletePhraseTree(content.firstSentinel->next);
    // The root's block holds the phrase and its two split points; the phrase's block its own child,
    // then the brackets around the content.
    EXPECT_EQ(rows, (std::vector<Row>{{-1, 256, 1, 3, 0},
                                      {0, 4094, 4, 4, 3},
                                      {1, 192, 0, 0, 0},
                                      {3, 192, 0, 0, 0},
                                      {4, 16, 0, 0, 1},  // its own child
                                      {0, 226, 0, 0, 1},  // the opening bracket
                                      {1, 16, 0, 0, 1},   // the content
                                      {3, 227, 0, 0, 1}}));
}

TEST(StructureRecords, RangesOfWordsAndOfPlacesWithoutAWord)
{
    PhraseTree tree;
    PhraseNode* noun = tree.Add(0, 4, 16);
    PhraseNode* bracket = tree.Add(6, 8, 16, {{226, 7}, {227, 7}});
    bracket->posWord = 6;
    PhraseNode content;
    content.kind = PhraseNode::kRoot;
    bracket->data.subResult = &content;

    SentenceWordList list;
    list.phraseRoot = &tree.root;
    SourceWord* source = list.AddSourceWord(new SourceWord{0, 0, 2, noun, 0, nullptr, nullptr});
    source->nextPart = list.AddSourceWord(new SourceWord{0, 2, 2, noun, 0x101, nullptr, nullptr});
    source->firstTarget = list.AddTargetWord(new TargetWord(0, 2, "ab cd"));
    source->firstTarget->next = list.AddTargetWord(new TargetWord(3, 2, "ab cd"));

    std::vector<StructureRecord> records;
    std::vector<TextRange> ranges;
    // root, noun, bracket phrase, its split point at 7, opening and closing bracket
    ASSERT_EQ(BuildStructureAndRanges(list, records, ranges), 6);
    bracket->data.subResult = nullptr;
    std::vector<std::pair<int, int>> flat;
    for (const TextRange& range : ranges)
        flat.emplace_back(range.start, range.length);
    // The noun: its two pieces as one source range, its two words (one blank apart) as one output
    // range; the records of the bracket phrase find no word: one empty range each, and code 16 for
    // the phrase.
    EXPECT_EQ(flat, (std::vector<std::pair<int, int>>{{0, 4}, {0, 5}, {6, 0}, {7, 0}, {6, 0}, {7, 0}}));
    EXPECT_EQ(records[1].first, 0);
    EXPECT_EQ(records[1].sourceRangeCount, 1);
    EXPECT_EQ(records[1].targetRangeCount, 1);
    EXPECT_EQ(records[1].sourceWord, source);
    EXPECT_EQ(records[2].code, 16);
    EXPECT_EQ(records[2].dictionary, kNoDictionary);
    EXPECT_EQ(records[2].first, 2);
    EXPECT_EQ(records[2].sourceRangeCount, 1);
}

TEST(StructureRecords, OutputWordsTwoBlanksApartStayTwoRanges)
{
    struct Case {
        std::uint32_t secondOffset;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {3, {{0, 5}}},          // "ab cd"
        {4, {{0, 2}, {4, 2}}},  // "ab  cd"
        {1, {{0, 3}}},          // overlapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondOffset);
        TargetWord first(0, 2, "ab  cdef");
        TargetWord second(c.secondOffset, 2, "ab  cdef");
        first.next = &second;
        std::vector<TextRange> ranges;
        EXPECT_EQ(AddTargetWordRanges(&first, ranges), static_cast<int>(c.expected.size()));
        std::vector<std::pair<int, int>> flat;
        for (const TextRange& range : ranges)
            flat.emplace_back(range.start, range.length);
        EXPECT_EQ(flat, c.expected);
    }
    std::vector<TextRange> ranges;
    EXPECT_EQ(AddSourceWordRanges(nullptr, ranges), 0);
    EXPECT_EQ(AddTargetWordRanges(nullptr, ranges), 0);
}

TEST(StructureRecords, PhraseSpansOfAVerbWithAParticleOrOfNoTree)
{
    PhraseTree tree;
    PhraseNode* verb = tree.Add(0, 6, 33, {{0x102, 4}});
    SentenceWordList list;
    list.phraseRoot = &tree.root;
    list.AddSourceWord(new SourceWord{0, 0, 4, verb, 0, nullptr, nullptr});
    list.AddSourceWord(new SourceWord{0, 4, 2, verb, 0x102, nullptr, nullptr});
    PhraseSpanList spans;
    spans.Add(99, 0, 1, 0);
    CollectPhraseSpans(list, spans);
    std::string listed;
    for (const PhraseSpan& span : spans.spans)
        listed += std::to_string(span.id) + " " + std::to_string(span.start) + "+" + std::to_string(span.length) + "; ";
    EXPECT_EQ(listed, "7000 0+6; 5000 0+4; 12001 4+2; ");

    list.phraseRoot = nullptr;
    CollectPhraseSpans(list, spans);
    EXPECT_TRUE(spans.Empty());
}

}  // namespace
