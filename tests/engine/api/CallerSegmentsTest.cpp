/*
 * Takes text whose segments the caller has marked through the steps that handle it: attribute
 * words become flags and codes, the segments are cut out of the source, the template becomes an
 * entry of literals and slots, blanks are trimmed, the segmentation is validated and the result is
 * compared with the template. The steps are tested on hand-built input, but the join test runs
 * SplitSegments first because ApplyJoinMarkers needs its working text and records. Segment records
 * and node flags carry the state between steps. Node chains are raw pointers, released with
 * FreeNodeTree.
 */
#include "api/CallerSegments.h"

#include "analysis/BData.h"
#include "entry/JDEntry.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Spans {start, length} in order, with ids 1, 2, ...
PhraseSpanList Spans(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges)
{
    PhraseSpanList list;
    std::int32_t id = 1;
    for (const auto& [start, length] : ranges)
        list.spans.push_back(PhraseSpan{id++, -1, start, length, 0});
    return list;
}

TEST(CallerSegments, AttributeWordsGiveFlagsAndCodes)
{
    struct Case {
        std::string text;
        std::uint32_t flags;
        std::vector<std::int32_t> codes;
    };
    // Flags of several words are combined. PL alone gives 0x20, so NOART adds 0x18 to reach 0x38;
    // TO alone gives 0x180, so ING adds 0x200 to reach 0x380. Codes are listed in the order of the
    // words.
    const Case cases[] = {
        {"NOART, pl", 0x38, {32, 33, 25}},
        {"DEF", 0x4, {35}},
        {"to/ING", 0x380, {4, 20}},
        {"np uc", 0x0, {31}},
        {"Def xyz", 0x0, {}},  // neither the upper- nor the lower-case word
        {"", 0x0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The leftover 99 must be gone afterwards: the parser replaces the list and does not
        // append to it.
        std::vector<std::int32_t> codes{99};
        EXPECT_EQ(ParseSegmentAttributes(c.text, static_cast<std::uint32_t>(c.text.size()), 0, codes), c.flags);
        EXPECT_EQ(codes, c.codes);
    }
    std::vector<std::int32_t> codes;
    // The arguments after the text are the length and then the offset: two bytes from offset 3 are
    // "PL". In the next call the same window cuts PLURAL down to PL, which still counts as the
    // word.
    EXPECT_EQ(ParseSegmentAttributes("xx PL", 2, 3, codes), 0x20u) << "from the offset, at most length bytes";
    EXPECT_EQ(ParseSegmentAttributes("xx PLURAL", 2, 3, codes), 0x20u);
    EXPECT_EQ(ParseSegmentAttributes("PL", 2, 50, codes), 0u) << "an offset past the text reads nothing";
    // PL starts at offset 127, just behind the last byte read, although the length passed is 200.
    EXPECT_EQ(ParseSegmentAttributes(std::string(127, ' ') + "PL", 200, 0, codes), 0u) << "at most 127 bytes";
}

TEST(CallerSegments, SplitKeepsOnlyTheSegmentsOfTheSource)
{
    const std::string source = "aaaaabbbbbcccccddddd";
    const std::string preSegmented = "X NOART,pl Y to";
    std::string working;
    SegmentRecords records;
    // In the template, offset 2 with length 8 covers "NOART,pl" and offset 13 with length 2 covers
    // "to". Span i of the source belongs to span i of the template.
    ASSERT_EQ(SplitSegments(source, preSegmented, Spans({{0, 5}, {10, 5}}), Spans({{2, 8}, {13, 2}}), working, records), 2);
    // Text outside the segments is overwritten with blanks, not removed, so the working text keeps
    // its 20 bytes and offsets into the source stay valid for it.
    EXPECT_EQ(working, "aaaaa     ccccc     ");
    EXPECT_EQ((std::vector<std::int32_t>{records[1].sourceEnd, records[1].sourceStart, records[1].sourceLength,
                                         records[1].targetStart, records[1].targetLength}),
              (std::vector<std::int32_t>{15, 10, 5, 13, 2}));
    EXPECT_EQ(records[0].flags, 0x38u);
    EXPECT_EQ(records[0].codes, (std::vector<std::int32_t>{32, 33, 25}));
    EXPECT_EQ(records[1].flags, 0x180u) << "TO makes a verbal segment";

    EXPECT_EQ(SplitSegments(source, preSegmented, Spans({{0, 5}}), Spans({}), working, records), 0);
    EXPECT_EQ(working, source) << "span lists of different sizes split nothing";

    // A target span that runs past the template is cut at its end before its words are read.
    ASSERT_EQ(SplitSegments(source, "ab PL", Spans({{0, 2}}), Spans({{3, 400}}), working, records), 1);
    EXPECT_EQ(records[0].targetLength, 2);
    EXPECT_EQ(records[0].flags, 0x20u);
    // A start past the template is moved back to its end, here 60000 to 2, which leaves an empty
    // target.
    ASSERT_EQ(SplitSegments(source, "ab", Spans({{0, 2}}), Spans({{60000, 4}}), working, records), 1);
    EXPECT_EQ(records[0].targetStart, 2);
    EXPECT_EQ(records[0].targetLength, 0);

    // The spans are all empty, so it is their number, 101, that is refused, with an error code and
    // not with 0.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> many(101, {0, 0});
    EXPECT_EQ(SplitSegments(source, preSegmented, Spans(many), Spans(many), working, records), EG_ERR_TOO_MANY_SPANS);
}

// A flat copy of a translation element that can be compared and printed. A slot has no word and
// shows as empty text with epos 0; an empty literal still shows its "@++@" and its epos.
struct ElemView {
    std::int32_t caseNo;
    std::string word;
    std::int32_t epos;
    std::vector<std::int32_t> ginfo;
    bool operator==(const ElemView&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages,
// which would otherwise show raw bytes.
void PrintTo(const ElemView& e, std::ostream* out)
{
    *out << "{case " << e.caseNo << ", \"" << e.word << "\", epos " << e.epos << ", ginfo " << ::testing::PrintToString(e.ginfo)
         << "}";
}

// Reads the first translation of the first pattern; at(0) throws if the entry has no pattern.
std::vector<ElemView> Elements(const BData& node)
{
    std::vector<ElemView> out;
    for (const JDTransElem& e : node.entry->patterns.at(0).GetTrans(0)->elems)
        out.push_back({e.caseNo, e.word ? e.word->text : "", e.word ? e.word->epos : 0, e.ginfo});
    return out;
}

TEST(CallerSegments, JoinMarkersTurnTheTemplateIntoLiteralsAndSlots)
{
    const std::string preSegmented = "PL 12345 TO";  // 11 bytes, segments at 0-2 and 8-10
    std::string working;
    SegmentRecords records;
    PhraseSpanList sourceSpans = Spans({{0, 3}, {5, 3}});
    ASSERT_EQ(SplitSegments("abc  def", preSegmented, sourceSpans, Spans({{0, 3}, {8, 3}}), working, records), 2);
    // The caller owns the returned node, so the smart pointer gets FreeNodeTree as its deleter.
    std::unique_ptr<BData, void (*)(BData*)> node(ApplyJoinMarkers(working, &preSegmented, 2, records, sourceSpans),
                                                  FreeNodeTree);
    ASSERT_NE(node, nullptr);
    // The node has no width and sits at the end of the 8-byte working text, behind both segments.
    EXPECT_EQ(node->start, 8u);
    EXPECT_EQ(node->end, 8u);
    EXPECT_EQ(node->category, 16);
    EXPECT_EQ(node->entry->origin, (JDOrigin{6, 0, 0}));
    // Template bytes 0-2 and 8-10 become the slots for segments 1 and 2, and bytes 3-7 become the
    // literal between them. Nothing follows the second segment, yet a closing literal is still
    // written, with epos 96 where the one between has 65. A slot lists the codes of its attribute
    // words and then 9999.
    EXPECT_EQ(Elements(*node), (std::vector<ElemView>{{1, "", 0, {25, 9999}},
                                                      {0, "@+12345+@", 65, {}},
                                                      {2, "", 0, {4, 9999}},
                                                      {0, "@++@", 96, {}}}));
    const JDTrans& translation = *node->entry->patterns[0].GetTrans(0);
    EXPECT_EQ(translation.elems[1].word->definite, 2);
    EXPECT_EQ(translation.elems[1].word->indefinite, 2);
    const auto& caseElems = node->entry->patterns[0].caseElems;
    ASSERT_EQ(caseElems.size(), 2u);
    // The PL segment asks for pos 16, the same number as a noun's category; the verbal TO segment
    // asks for 127.
    EXPECT_EQ(caseElems[0].pos, 16);
    EXPECT_EQ(caseElems[1].pos, 127);
    // ApplyJoinMarkers overwrites the ids in the caller's own list, which Spans had set to 1 and
    // 2.
    EXPECT_EQ(sourceSpans[0].id, 2000);
    EXPECT_EQ(sourceSpans[1].id, 5000);

    // Touching segments, the second one written first: an empty literal lies between their slots.
    const std::string touching = "Ab Cd";
    // Source "x" is paired with "Cd" and "y" with "Ab ", so the slots come out in template order,
    // 2 before 1. Neither text is an attribute word, which leaves 9999 as the only code.
    ASSERT_EQ(SplitSegments("xy", touching, Spans({{0, 1}, {1, 1}}), Spans({{3, 2}, {0, 3}}), working, records), 2);
    node.reset(ApplyJoinMarkers(working, &touching, 2, records, sourceSpans));
    EXPECT_EQ(Elements(*node), (std::vector<ElemView>{{2, "", 0, {9999}},
                                                      {0, "@++@", 65, {}},
                                                      {1, "", 0, {9999}},
                                                      {0, "@++@", 96, {}}}));

    EXPECT_EQ(ApplyJoinMarkers(working, nullptr, 2, records, sourceSpans), nullptr);
    EXPECT_EQ(ApplyJoinMarkers(working, &touching, 0, records, sourceSpans), nullptr);
}

// A noun node over [start, end) whose entry translates as word.
BData* NounWithWord(std::uint32_t start, std::uint32_t end, const std::string& word)
{
    BData* node = NewBData();
    node->start = start;
    node->end = end;
    node->category = 16;
    auto entry = std::make_unique<JDEntry>();
    JDTransElem elem;
    elem.SetWord(std::make_unique<JDEWord>());
    elem.word->text = word;
    JDTrans translation;
    translation.SetElems({elem});
    JDPattern pattern;
    pattern.SetTranslations({translation});
    entry->patterns.push_back(std::move(pattern));
    // The unique_ptr gives up the entry here, leaving the node as its holder; the tests free it
    // along with the node chain.
    node->SetEntry(entry.release());
    return node;
}

std::string FirstWord(const BData& node)
{
    return node.entry->patterns[0].GetTrans(0)->elems[0].word->text;
}

TEST(CallerSegments, MaskedRangesGiveTheirTextToTheNodesInside)
{
    const std::string text = "\\[abc\\] \\[ x";
    BData* first = NounWithWord(0, 7, "zzz");
    first->next = NounWithWord(8, 10, "yy");
    first->next->next = NounWithWord(11, 12, "x");
    // The ranges are a flat list of start and end pairs. For 0 to 7 the two-byte marks at both
    // ends are taken off, leaving bytes 2 to 4, "abc". The pair 20, 30 lies past the 12 bytes of
    // text and touches no node.
    MatchCallerRanges(first, text, {0, 7, 8, 10, 20, 30});
    EXPECT_EQ(FirstWord(*first), "abc");
    EXPECT_EQ(FirstWord(*first->next), "\\[") << "a range of only the two marks is used as it stands";
    EXPECT_EQ(FirstWord(*first->next->next), "x") << "outside every range";
    FreeNodeTree(first);
}

TEST(CallerSegments, TrailingBlanksAreTrimmed)
{
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \x40 escape.
    const std::string text = "ab  \x81\x40" "cd\x81\x40";
    // Going back from 6, the two-byte blank 81 40 and then two plain blanks are dropped, which
    // gives 2.
    EXPECT_EQ(TrimSpanSpaces(0, text, 6), 2u);
    EXPECT_EQ(TrimSpanSpaces(0, text, 8), 8u);
    EXPECT_EQ(TrimSpanSpaces(0, text, 10), 8u);
    // Trimming stops at the start of the span, so a span of nothing but blanks becomes empty and
    // never ends before it begins.
    EXPECT_EQ(TrimSpanSpaces(2, text, 6), 2u);
}

// Nodes of the sequence in order with their start, end and flags.
std::vector<std::vector<std::uint32_t>> Walk(const BData* node)
{
    std::vector<std::vector<std::uint32_t>> out;
    for (; node != nullptr; node = node->next)
        out.push_back({node->start, node->end, node->flags, static_cast<std::uint32_t>(node->segmentIndex)});
    return out;
}

TEST(CallerSegments, TrimmingDropsBlankNodesAndAppendsTheSegmentation)
{
    const std::string text = "ab   cd \x81\x40";
    SegmentRecords records;
    records[0].sourceEnd = 2;
    records[1].sourceEnd = 7;
    BData* nodes = NounWithWord(0, 4, "ab");
    nodes->nextAlternative = NounWithWord(0, 3, "a");
    nodes->next = NounWithWord(4, 5, " ");
    nodes->next->next = NounWithWord(5, 10, "cd");
    BData* segmentation = NewBData();
    // The first node shrinks from 0-4 to 0-2 and the last from 5-10 to 5-7. These new ends equal
    // the sourceEnd of records 0 and 1, and the nodes get flags 0x300 and those segment numbers.
    // The node 4-5 holds only a blank and drops out of the chain.
    BData* result = TrimSegmentSpaces(nodes, segmentation, text, 2, records);
    ASSERT_EQ(result, nodes);
    EXPECT_EQ(Walk(result), (std::vector<std::vector<std::uint32_t>>{
                                {0, 2, 0x300, 0}, {5, 7, 0x300, 1}, {0, 0, 0x400, 0}}));
    EXPECT_EQ(result->nextAlternative->flags, 0x300u) << "alternatives are trimmed and marked too";
    // The segmentation node is now the last link of the chain, so this one call frees it as well.
    FreeNodeTree(result);

    segmentation = NewBData();
    nodes = NounWithWord(0, 3, "");
    nodes->next = NounWithWord(3, 4, "");
    // With no node left, the segmentation itself becomes the head of the result.
    EXPECT_EQ(TrimSegmentSpaces(nodes, segmentation, "      ", 2, records), segmentation) << "nothing but blanks";
    EXPECT_EQ(TrimSegmentSpaces(nullptr, segmentation, text, 2, records), segmentation);
    EXPECT_EQ(segmentation->flags, 0x400u);
    FreeNodeTree(segmentation);
}

// A node for the segmentation check: category, flags, text span, items.
BData* Node(std::int32_t category, std::uint32_t flags, std::uint32_t start, std::uint32_t end,
            std::vector<std::int32_t> items = {}, std::int32_t kind = 0)
{
    BData* node = NewBData();
    node->category = category;
    node->flags = flags;
    node->start = start;
    node->end = end;
    node->kind = kind;
    for (const std::int32_t code : items)
        node->AppendItem(code, nullptr, static_cast<std::int32_t>(end));
    return node;
}

// Links the nodes in the order given, whatever their text offsets. The list must not be empty,
// because its first node is returned.
BData* Chain(std::vector<BData*> nodes)
{
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i]->next = nodes[i + 1];
    return nodes.front();
}

TEST(CallerSegments, ValidationAcceptsSegmentsThatEndInAWordThatCanStandForThem)
{
    constexpr std::uint32_t in = 0x100;
    // The end value contains the 0x100 bit too: the last node of a segment is also a node inside
    // it.
    constexpr std::uint32_t end = 0x300;
    // かなカナ: hiragana at 0-3, katakana at 4-7.
    const std::string text = "\x82\xA9\x82\xC8\x83\x4A\x83\x69()";
    struct Case {
        const char* label;
        // A function rather than a node, so that each case builds a fresh chain just before the
        // check and the loop can free it.
        std::function<BData*()> nodes;
        bool verbal;
        bool accepted;
    };
    // Rows in a group change one thing. The three 3073 rows end in the same noun, so the item
    // before 3073 decides: 0x501 and 513 are refused, 0x301 is accepted. The rows with flag 0x80
    // differ in script: a node over the hiragana at 0-4 is refused, one over the katakana at 4-8
    // is accepted.
    const std::vector<Case> cases = {
        {"noun at the end", [] { return Chain({Node(33, in, 0, 2), Node(16, end, 2, 4)}); }, false, true},
        {"verb at the end", [] { return Chain({Node(16, in, 0, 2), Node(33, end, 2, 4)}); }, false, false},
        {"verb ending a verbal segment", [] { return Node(33, end, 0, 2); }, true, true},
        {"noun alternative of a verb", [] {
             // The verb alone would be refused, as in the second row; one alternative that can
             // stand for the segment is enough.
             BData* verb = Node(33, end, 0, 2);
             verb->nextAlternative = Node(16, end, 0, 2);
             return verb;
         }, false, true},
        {"noun with a suffix item of class 0x300", [] { return Node(16, end, 0, 2, {0x301}); }, false, true},
        {"noun with another item", [] { return Node(16, end, 0, 2, {0x401}); }, false, false},
        {"item 3076 after a symbol", [] { return Chain({Node(224, in, 0, 1, {}, 16), Node(16, end, 1, 2, {3076})}); }, false, true},
        {"item 3076 without a symbol", [] { return Node(16, end, 0, 2, {3076}); }, false, false},
        {"3073 after a 0x500 item", [] { return Chain({Node(16, in, 0, 2, {0x501, 3073}), Node(16, end, 2, 4)}); }, false, false},
        {"3073 after 513", [] { return Chain({Node(16, in, 0, 2, {513, 3073}), Node(16, end, 2, 4)}); }, false, false},
        {"3073 after another item", [] { return Chain({Node(16, in, 0, 2, {0x301, 3073}), Node(16, end, 2, 4)}); }, false, true},
        {"retried hiragana at the start", [] { return Chain({Node(16, in | 0x80, 0, 4), Node(16, end, 4, 8)}); }, false, false},
        {"retried katakana at the start", [] { return Chain({Node(16, in | 0x80, 4, 8), Node(16, end, 8, 8)}); }, false, true},
        {"retried hiragana noun at the end", [] { return Node(16, end | 0x80, 0, 4); }, false, false},
        {"closing mark after its opening mark", [] {
             // The closing mark (kind 9) is accepted because an opening mark (kind 8) comes
             // earlier in the same segment. It is the order of the chain that counts here: the
             // verb at 4-8 is linked after the mark at 8-9.
             return Chain({Node(16, in, 0, 4), Node(224, in, 8, 9, {}, 8), Node(33, in, 4, 8), Node(224, end, 9, 10, {}, 9)});
         }, false, true},
        {"closing mark without an opening mark", [] { return Chain({Node(16, in, 0, 4), Node(224, end, 9, 10, {}, 13)}); },
         false, false},
        {"opening mark in an earlier segment", [] {
             // The opening mark carries the end flag, so it closes the first segment and the
             // closing mark falls into the next one.
             return Chain({Node(16, in, 0, 4), Node(224, end, 8, 9, {}, 8), Node(224, end, 9, 10, {}, 9)});
         }, false, false},
        {"nodes outside the segments are skipped", [] { return Chain({Node(33, 0, 0, 2), Node(16, end, 2, 4), Node(33, 0x400, 8, 8)}); },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SegmentRecords records;
        // 0x180 is what the word TO gives a segment; it lets a verb end the segment, which 0x8
        // does not.
        records[0].flags = c.verbal ? 0x180 : 0x8;
        records[1].flags = 0x8;
        BData* nodes = c.nodes();
        EXPECT_EQ(ValidateSegmentation(nodes, text, 2, records), c.accepted);
        FreeNodeTree(nodes);
    }
}

TEST(CallerSegments, ResultMustBeTheTemplateWithOnlyItsSegmentsReplaced)
{
    const std::string preSegmented = "[A] and [B].";
    const PhraseSpanList target = Spans({{0, 3}, {8, 3}});
    struct Case {
        const char* label;
        std::string result;
        PhraseSpanList placed;
        bool fits;
    };
    // What lies outside the spans has to match the template: " and " between them and "." after
    // them. In the swapped case those texts still match, but the first span lies behind the
    // second, so the result is refused.
    const Case cases[] = {
        {"segments replaced", "the cat and two dogs.", Spans({{0, 7}, {12, 8}}), true},
        {"text between changed", "the cat or two dogs.", Spans({{0, 7}, {11, 8}}), false},
        {"text after changed", "the cat and two dogs!", Spans({{0, 7}, {12, 8}}), false},
        // Span i of the result pairs with span i of the template.
        {"segments swapped", "two dogs and the cat.", PhraseSpanList{{{1, -1, 13, 7, 0}, {2, -1, 0, 8, 0}}}, false},
        {"one span missing", "the cat and two dogs.", Spans({{0, 7}}), false},
        {"span past the result", "the cat and two dogs.", Spans({{0, 7}, {12, 900}}), false},
        {"overlapping spans", "the cat and two dogs.", Spans({{0, 13}, {12, 8}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MapResultSpans(preSegmented, c.placed, c.result, target), c.fits);
    }
    // Here the result is good and the template's own span is at fault: 8 + 90 runs past its 12
    // bytes.
    EXPECT_FALSE(MapResultSpans(preSegmented, Spans({{0, 7}, {12, 8}}), "the cat and two dogs.", Spans({{0, 3}, {8, 90}})))
        << "a target span past the template";
}

TEST(CallerSegments, CodesAgreeWithTheNumberAndCountOfAWord)
{
    struct Case {
        std::int32_t number;
        std::int32_t count;
        std::vector<std::int32_t> codes;
        bool agree;
    };
    // One agreeing code is enough: number 1 with count 1 fails for 31 alone but passes for 31 with
    // 24. Code 24 goes with number 1 and 25 with number 2, and both fail when the count is 2,
    // which 31 accepts. Codes 32 and 33 have no say, and an empty list agrees.
    const Case cases[] = {
        {0, 0, {}, true},         {0, 0, {32, 33}, true},  {1, 0, {24}, true},  {1, 2, {24}, false},
        {2, 0, {24}, false},      {2, 1, {25}, true},      {2, 2, {25}, false}, {1, 2, {31}, true},
        {1, 1, {31}, false},      {1, 1, {31, 24}, true},  {0, 1, {24, 25, 31}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "number " << c.number << ", count " << c.count);
        JDEWord word;
        word.number = c.number;
        word.count = c.count;
        EXPECT_EQ(SegmentCodesAgree(word, c.codes), c.agree);
    }
}

}  // namespace
