/*
 * Checks the data that surrounds the analysis passes: the table of nested spans, the spans that
 * clause segmentation adds, the hints that go in and out, and the choice of name codes. Sentences
 * are built by hand as BData chains whose start and end are byte offsets into the text, so a
 * two-byte character takes up two. Hints, settings, name lists and the patent switch outlive a
 * single call, so tests that change them must put them back. Span results are compared as short
 * strings, which show a whole table at once when a case fails.
 */
#include "PassSequence.h"

#include "analysis/AnalysisHints.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "analysis/ClauseSegmentation.h"
#include "analysis/JEKakari.h"
#include "analysis/passes/SpanNesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Writes each run as {position,spanId,kind,reference}, the notation of the expected tables below.
std::string Runs(const SpanRunTable& table)
{
    std::ostringstream out;
    for (const SpanRun& r : table)
        out << '{' << r.position << ',' << r.spanId << ',' << r.kind << ',' << r.reference << '}';
    return out.str();
}

// A run holds from its position up to the next run's. Span ids count from 1, with 0 for text
// outside any span, and the kind is the id the span was given.
TEST(SpanNesting, TheTableTellsTheInnermostSpanOfEveryPosition)
{
    struct Span {
        std::int32_t id;
        std::uint32_t start, length;
    };
    struct Case {
        const char* name;
        std::vector<Span> spans;
        std::int32_t count;
        const char* runs;
    };
    // In the nested case span 2 covers 2 to 6, so the table returns to span 1 at 6 and to no span
    // at 10. In the next case span 2 would reach 4 + 6 = 10 but is cut at 6, where its holder
    // ends. A table with spans opens with a run for no span at 0, even if a span starts there, and
    // closes with one at 2147483647; without spans it is empty.
    const Case cases[] = {
        {"none", {}, 0, ""},
        {"one", {{7, 5, 3}}, 1, "{0,0,0,-1}{5,1,7,-1}{8,0,0,-1}{2147483647,0,0,-1}"},
        {"nested", {{1, 0, 10}, {2, 2, 4}}, 2, "{0,0,0,-1}{0,1,1,-1}{2,2,2,-1}{6,1,1,-1}{10,0,0,-1}{2147483647,0,0,-1}"},
        {"a span past the end of the one that holds it ends with it", {{1, 0, 6}, {2, 4, 6}}, 2,
         "{0,0,0,-1}{0,1,1,-1}{4,2,2,-1}{6,0,0,-1}{2147483647,0,0,-1}"},
        {"a span near the end stops at 0x7FFFFFFF", {{3, 0x7FFFFFF0, 0x40}}, 1,
         "{0,0,0,-1}{2147483632,1,3,-1}{2147483647,0,0,-1}"},
    };
    for (const Case& c : cases) {
        PhraseSpanList list;
        for (const Span& s : c.spans)
            list.spans.push_back({s.id, -1, s.start, s.length, 0});
        // Starts at a value no case expects, so the case without spans also proves that the count
        // is written.
        std::int32_t count = -1;
        const SpanRunTable table = BuildSpanNesting(list, count);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(Runs(table), c.runs) << c.name;
    }
    PhraseSpanList one;
    one.Add(7, 5, 3, 0);
    std::int32_t count = 0;
    // The span covers 5 to 8, its end excluded: position 4 still falls in the opening run, and 5
    // and 7 share a segment. The closing position has no run of its own to return, hence null.
    // Without a table, all text counts as one segment.
    const SpanRunTable table = BuildSpanNesting(one, count);
    EXPECT_EQ(SpanRunAt(&table, 4)->spanId, 0);
    EXPECT_EQ(SpanRunAt(&table, 5)->spanId, 1);
    EXPECT_EQ(SpanRunAt(&table, 0x7FFFFFFF), nullptr);
    EXPECT_TRUE(InSameSegment(&table, 5, 7));
    EXPECT_FALSE(InSameSegment(&table, 4, 5));
    EXPECT_TRUE(InSameSegment(nullptr, 4, 5));
}

// Writes each span as id@start+length followed by a space, so the expected strings end in a space
// too.
std::string Spans(const PhraseSpanList& list)
{
    std::ostringstream out;
    for (const PhraseSpan& s : list.spans)
        out << s.id << '@' << s.start << '+' << s.length << ' ';
    return out.str();
}

// 各社、この社 ... : nouns of two-byte characters whose stems the text spells.
TEST(ClauseSegmentation, ParallelNounsGetTheirBoundaryAndStretch)
{
    const std::string sha = "\x8E\xD0";      // 社
    const std::string kono = "\x82\xB1\x82\xCC";  // この
    const std::string sono = "\x82\xBB\x82\xCC";  // その
    const std::string comma = "\x81\x41";    // 、
    struct Case {
        const char* name;
        // A builder instead of a finished sentence, so each row's nodes are made when the row runs
        // and freed at its end.
        std::function<BData*()> sentence;
        std::string text;
        const char* spans;
    };
    // Span 88 covers the noun with its comma, and span 2000 runs from there to the end of the
    // later noun. In the first row these are bytes 0 to 4 and 4 to 8. In the この row the first
    // determiner stays outside span 88, which starts at 4, while the second one is inside span
    // 2000, bytes 8 to 14. Without a match neither span is added.
    const Case cases[] = {
        {"a comma noun repeated later",
         [] { return MakeSequence({{{.end = 4, .items = {0xC01}}}, {{.category = 0x21, .start = 4, .end = 6}}, {{.start = 6, .end = 8}}}); },
         sha + comma + "\x88\xEA" + sha, "88@0+4 2000@4+4 "},
        {"one morpheme gets nothing", [] { return MakeSequence({{{.end = 2}}}); }, sha, ""},
        {"この does not stop the walk back",
         [] {
             return MakeSequence({{{.category = 0x22, .end = 4, .headLength = 4}}, {{.start = 4, .end = 8, .items = {0xC01}}},
                                  {{.category = 0x22, .start = 8, .end = 12, .headLength = 4}}, {{.start = 12, .end = 14}}});
         },
         kono + sha + comma + kono + sha, "88@4+4 2000@8+6 "},
        {"so a different determiner before the later noun matches nothing",
         [] {
             return MakeSequence({{{.category = 0x22, .end = 4, .headLength = 4}}, {{.start = 4, .end = 8, .items = {0xC01}}},
                                  {{.category = 0x22, .start = 8, .end = 12, .headLength = 4}}, {{.start = 12, .end = 14}}});
         },
         kono + sha + comma + sono + sha, ""},
    };
    for (const Case& c : cases) {
        BData* head = c.sentence();
        PhraseSpanList spans;
        SegmentSentence(c.text, head, spans);
        EXPECT_EQ(Spans(spans), c.spans) << c.name;
        FreeNodeTree(head);
    }
}

// Runs the same sentence twice with patent analysis on: an empty list receives spans, while a list
// that already holds a caller's span must come back unchanged.
TEST(ClauseSegmentation, CallerSegmentsSuppressPatentAndParallelSpans)
{
    SetPatentAnalysis(true);
    BData* head = MakeSequence({{{.category = 0x21, .end = 2}}, {{.category = 0x21, .start = 2, .end = 4, .items = {0x1001}, .headLength = 1, .entry = MakeEntry(0x21, {{}})}}});
    PhraseSpanList spans;
    SegmentSentence(std::string(4, 'x'), head, spans);
    EXPECT_EQ(Spans(spans), "0@0+4 99@0+2 ") << "a plain verb chained up to its closing verb";
    PhraseSpanList given;
    given.Add(1000, 0, 1, 0);
    SegmentSentence(std::string(4, 'x'), head, given);
    EXPECT_EQ(Spans(given), "1000@0+1 ");
    // The switch stays on until it is turned off, and this test has no fixture to do so.
    SetPatentAnalysis(false);
    FreeNodeTree(head);
}

// Installed hints and name lists stay in force after a test, so both are reset here, even when an
// assertion ends the test early.
class AnalysisHintsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetAnalysisHints(nullptr, 0);
        ApplyNameListerValue("");
    }
};

// Of 300 entries, those numbered 0 to 255 are kept and the end entry follows at 256, so the table
// needs room for 257. Cost and candidate count come from the block, the mode from the second
// argument.
TEST_F(AnalysisHintsTest, AtMost256EntriesAreInstalledBeforeTheEndEntry)
{
    std::vector<AnalysisHintEntry> entries(300);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {static_cast<std::int32_t>(i), 1};
    AnalysisHints hints{50, 7, 300, entries.data()};
    SetAnalysisHints(&hints, 3);
    EXPECT_EQ(AnalysisHintTable()[255].first, 255);
    EXPECT_EQ(AnalysisHintTable()[256].second, kHintTableEnd);
    EXPECT_EQ(Analysis().acceptableCost, 50);
    EXPECT_EQ(Analysis().candidatesPerPhrase, 7);
    EXPECT_EQ(Analysis().lastAnalysisMode, 3);

    AnalysisHints nullBlock{50, 7, 2, nullptr};
    SetAnalysisHints(&nullBlock, 4);
    EXPECT_EQ(AnalysisHintTable()[0].second, kHintTableEnd) << "a null entry pointer installs no hints";
    // The block asks for 50, but without entries its settings are not taken over either. The mode
    // is still stored, even when there is no block at all.
    EXPECT_EQ(Analysis().acceptableCost, 0);
    SetAnalysisHints(nullptr, 9);
    EXPECT_EQ(AnalysisHintTable()[0].second, kHintTableEnd);
    EXPECT_EQ(Analysis().lastAnalysisMode, 9);
}

TEST_F(AnalysisHintsTest, ExportWritesPhrasesChildrenFirstUpToTheCapacity)
{
    JEKakari analyzer{nullptr, 1};
    BData* sentence = MakeSequence({{{.category = 0x10, .end = 4, .items = {0x201}}}, {{.category = 0x21, .start = 4, .end = 6}}});
    const std::string text(6, 'x');
    PhraseSpanList none;
    PhraseNode* tree = analyzer.Analyze(text, sentence, 5, 0, false, false, none);
    ASSERT_NE(tree, nullptr);
    struct Case {
        std::int32_t capacity;
        std::int32_t written;
    };
    // The count is the room in the buffer on the way in and the number of entries written on the
    // way out. The tree gives three entries, so room for 10 yields 3, room for 2 cuts the list,
    // and a negative count writes nothing. The return value is the same in each case.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{10, 3}, Case{-1, 0}}) {
        // The filler -5 shows where writing stopped. Ten entries leave the one after the last
        // written within the buffer in every case.
        std::vector<AnalysisHintEntry> out(10, AnalysisHintEntry{-5, -5});
        AnalysisHints hints{0, 0, c.capacity, out.data()};
        EXPECT_EQ(ExportAnalysisHints(&hints, tree), 5);
        EXPECT_EQ(hints.count, c.written) << c.capacity;
        EXPECT_EQ(hints.candidatesPerPhrase, 100);
        if (c.written == 3) {
            EXPECT_EQ(out[0].first, 0x10);
            EXPECT_EQ(out[1].first, 0x201);
            EXPECT_EQ(out[1].second, 2);
            EXPECT_EQ(out[2].first, 0x21);
            EXPECT_EQ(out[2].second, 4);
        }
        EXPECT_EQ(out[static_cast<std::size_t>(c.written)].first, -5) << "nothing past the count";
    }
}

// Records are parted by semicolons; the first field names the slot and the rest are its values.
TEST_F(AnalysisHintsTest, NameListerFillsAndResetsItsSlots)
{
    ApplyNameListerValue("901 902 903;905 906");
    EXPECT_EQ(NameListSlot(901), (std::vector<std::int32_t>{902, 903}));
    EXPECT_EQ(NameListSlot(905), (std::vector<std::int32_t>{906}));
    // Each new value replaces the whole setting: 901 and 905 are not named as slots here, so they
    // fall back to holding just their own code.
    ApplyNameListerValue("902 901");
    EXPECT_EQ(NameListSlot(901), (std::vector<std::int32_t>{901}));
    EXPECT_EQ(NameListSlot(905), (std::vector<std::int32_t>{905}));
    EXPECT_EQ(NameListSlot(902), (std::vector<std::int32_t>{901}));
    ApplyNameListerValue("903 1 2 3 4 5 6 7 8 9 10 11;904;999 1;906 5 99999999999 7");
    EXPECT_EQ(NameListSlot(903), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "ten of twelve fields";
    EXPECT_TRUE(NameListSlot(904).empty()) << "a record of one field";
    EXPECT_EQ(NameListSlot(906), (std::vector<std::int32_t>{5, 7})) << "a field past the int range is skipped";
    SetNameLister("907 908");
    EXPECT_EQ(NameListSlot(907), (std::vector<std::int32_t>{908}));
}

// First asks about single codes on a phrase built by hand, then lets ApplyNameLists choose among a
// slot's values.
TEST_F(AnalysisHintsTest, NamePhrasesTakeTheFirstCompatibleCode)
{
    PhraseNode person;
    person.kind = PhraseNode::kChartPhrase;
    person.data.category = 16;
    PhraseCandidate reading;
    reading.features.Add(6);
    reading.flags.set(4);
    person.candidates.push_back(reading);
    EXPECT_TRUE(IsCompatibleWithName(902, person)) << "a strict human reading";
    EXPECT_FALSE(IsCompatibleWithName(901, person)) << "not an organisation";
    EXPECT_TRUE(IsCompatibleWithName(1234, person)) << "no name code";
    // The reading is unchanged, so the category alone makes the phrase unfit for the name code.
    person.data.category = 33;
    EXPECT_FALSE(IsCompatibleWithName(902, person));

    JEKakari analyzer{nullptr, 1};
    // The phrase has to be made by the analyzer, since ApplyNameLists is given nothing else to
    // find it by.
    PhraseNode* node = analyzer.NewPhrase();
    node->kind = PhraseNode::kChartPhrase;
    node->data.category = 16;
    node->classCode.code = 901;
    node->candidates.push_back(reading);
    // Slot 901 offers 905 and then 902. They are tried in this order, and the first that fits
    // replaces the phrase's code.
    ApplyNameListerValue("901 905 902");
    ApplyNameLists(analyzer);
    EXPECT_EQ(node->classCode.code, 902) << "905 wants a non-strict reading; 902 fits";

    // The value applied above does not name 903, so that slot offers only 903 itself, which
    // feature 43 does not fit. The code then stays and the reading is changed to suit it. The
    // flags are cleared first, so that flag 4 can only come from the call.
    node->classCode.code = 903;
    node->candidates[0].features = SemanticFeatureList(43);
    node->candidates[0].flags.reset();
    ApplyNameLists(analyzer);
    EXPECT_EQ(node->classCode.code, 903) << "no value fits: a rule settles it";
    EXPECT_EQ(node->candidates[0].features.Numbers(), (std::vector<std::int16_t>{112})) << "the class's feature";
    EXPECT_TRUE(node->candidates[0].TestFlag(4)) << "a strict class";
}

}  // namespace
