/*
 * Builds binary analysis records and checks the tables of words and phrases that are read from
 * them. A record goes through Load, which fills the tables in text units; Layout then turns them
 * into pixel widths for a window, and Draw and Scroll work on that result. The engine type given
 * to Load decides which nodes count as words and what a code is called. Damaged records must lead
 * to shorter or empty tables, and the drawing code must cope with whatever is left.
 */
#include "modules/tool/CtoolAnalyzeTables.h"

#include "modules/edit/CeditNRecordSurface.h"

#include "AnalyzeRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The encoded bytes die when this function returns, so the tables must be usable without them. The
// result of Load is dropped: a refused record shows up as empty tables.
CtoolAnalyzeTables Load(const RecordBuilder& r, int engineType = 2)
{
    CtoolAnalyzeTables t;
    const std::vector<uint8_t> bytes = r.Encode();
    t.Load(bytes.data(), bytes.size(), engineType);
    return t;
}

// Cuts the words out of the first text by their start and length. A negative label marks a gap of
// unanalysed text, shown here by a trailing "-", so "cd ef-" is a gap and "cd" a word.
std::vector<std::string> WordTexts(const CtoolAnalyzeTables& t)
{
    std::vector<std::string> out;
    for (const DtoolAnalyzeWord& w : t.GetWords())
        out.push_back(t.GetFirst().substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)) +
                      (w.label < 0 ? "-" : ""));
    return out;
}

TEST(CtoolAnalyzeTables, ARecordOfEngineOneMarkedWithoutAnalysisHasNoTables)
{
    RecordBuilder r;
    r.first = "ab";
    r.Word(0, 2);
    // The pair is a header field and the value forced into it after the builder has worked out the
    // rest.
    r.overrides = {13, 4095};
    const CtoolAnalyzeTables marked = Load(r, 1);
    EXPECT_FALSE(marked.HasTables());
    EXPECT_TRUE(marked.IsNoAnalysis());
    // The mark means nothing to the other engines.
    EXPECT_TRUE(Load(r, 2).HasTables());
    CtoolAnalyzeTables empty;
    // A null record of length zero is refused and not read.
    EXPECT_FALSE(empty.Load(nullptr, 0, 2));
}

TEST(CtoolAnalyzeTables, WordsComeInTextOrderAndEqualStartsKeepNodeOrder)
{
    RecordBuilder r;
    r.first = "one two six";
    r.second = "ONE TWO";
    // The nodes are added out of text order, at 8, 0, 4 and 4. Sorting by start must be stable:
    // "two" was added before "tw", so it stays in front although both start at 4.
    r.Word(8, 3, 0x11);
    r.Word(0, 3, 0x21, 0, 3);
    r.Word(4, 3, 0x30);
    r.Word(4, 2, 0x40);
    r.Phrase({0, 1, 2, 3});
    EXPECT_EQ(WordTexts(Load(r)), (std::vector<std::string>{"one", "two", "tw", "six"}));
    const CtoolAnalyzeTables t = Load(r);
    // The entry carries its place in both texts, 0 with length 3 each time, and the code 0x21.
    EXPECT_EQ(t.GetWords()[0], (DtoolAnalyzeWord{0, 3, 0, 3, 0x21, -1}));
    // The EJ engine counts only leaves; engine 1 only nodes with a word mark.
    EXPECT_EQ(Load(r, 0).GetWords().size(), 4u);
    // Node 0 is "six", the first one added. Without its mark engine 1 passes over it, while the
    // other three stay.
    r.nodes[0].mark = -1;
    EXPECT_EQ(WordTexts(Load(r, 1)), (std::vector<std::string>{"one", "two", "tw"}));
}

TEST(CtoolAnalyzeTables, UnanalysedTextBetweenWordsBecomesOneGapButBlanksDoNot)
{
    RecordBuilder r;
    // The words cover 0 to 2, 10 to 12 and 13 to 15. Between the first two lies "  cd ef ", which
    // is trimmed to one gap, "cd ef", from 4 to 9. Between the last two is a single blank, so no
    // gap is made.
    r.first = "ab  cd ef gh ij";
    r.Word(0, 2);
    r.Word(10, 2);
    r.Word(13, 2);
    EXPECT_EQ(WordTexts(Load(r)), (std::vector<std::string>{"ab", "cd ef-", "gh", "ij"}));
    RecordBuilder leading;
    leading.first = "  ab cd tail";
    leading.Word(2, 2);
    leading.Word(5, 2);
    // Text after the last word gets no gap; leading blanks make none either.
    EXPECT_EQ(WordTexts(Load(leading)), (std::vector<std::string>{"ab", "cd"}));
}

TEST(CtoolAnalyzeTables, PhrasesMeasureTheirSubtreeAndTheTablesStopAtTheirRoom)
{
    RecordBuilder r;
    r.first = "a b c";
    r.Word(0, 1);
    r.Word(2, 1);
    r.Word(4, 1);
    r.Phrase({0, 1}, 0x10);
    // Nodes 0 to 2 are the words, so 3 is the phrase added just above. This phrase holds a phrase
    // of height 1 and a word, which gives it height 2, and it reaches from 0 to 5, over the whole
    // text.
    r.Phrase({3, 2}, 0x100);
    const CtoolAnalyzeTables t = Load(r);
    EXPECT_EQ(t.GetPhrases(), (std::vector<DtoolAnalyzePhrase>{{1, 0, 3, 0x10}, {2, 0, 5, 0x100}}));
    EXPECT_EQ(t.GetGreatestHeight(), 2);

    RecordBuilder many;
    for (int i = 0; i < 1025; ++i)
        many.first += "x ";
    // Word i starts at 2 * i. The tables keep the first 1024, so the last start is 2 * 1023 and
    // the word at 2048 is dropped, without the record being refused.
    for (int i = 0; i < 1025; ++i)
        many.Word(2 * i, 1);
    const CtoolAnalyzeTables words = Load(many);
    ASSERT_EQ(words.GetWords().size(), CtoolAnalyzeTables::kMaxWords);
    EXPECT_EQ(words.GetWords().back().start, 2 * 1023);

    RecordBuilder phrases;
    phrases.first = "ab";
    phrases.Word(0, 2);
    // All these phrases cover the same word. Repeats are not merged, so the table fills up and
    // stops at its limit.
    for (int i = 0; i < 1501; ++i)
        phrases.Phrase({0});
    EXPECT_EQ(Load(phrases).GetPhrases().size(), CtoolAnalyzeTables::kMaxPhrases);
}

TEST(CtoolAnalyzeTables, DamagedRecordsGiveFewerEntriesAndNeverReadOutside)
{
    // The undamaged record has nodes 0 and 1 as words and node 2 as the phrase over them. Span 0
    // is the first word's place in the sentence, span 1 its place in the translation and span 2
    // the second word's place.
    const auto base = [] {
        RecordBuilder r;
        r.first = "ab cd";
        r.second = "XY";
        r.Word(0, 2, 0x11, 0, 2);
        r.Word(3, 2);
        r.Phrase({0, 1});
        return r;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they work
        // on the builder they are given.
        void (*damage)(RecordBuilder&);
        // The expected count includes gaps. With a bad span in node 0, "cd" is still a word and
        // "ab" comes back as a gap, which makes 2.
        size_t words;
        size_t phrases;
    };
    const Case cases[] = {
        // The bytes behind the node table read as one more node: within the record, so taken.
        {"node count past the table", [](RecordBuilder& r) { r.overrides = {0, 30000}; }, 3, 2},
        {"negative node count", [](RecordBuilder& r) { r.overrides = {0, -5}; }, 0, 0},
        {"node table past the texts", [](RecordBuilder& r) { r.overrides = {2, 20000}; }, 0, 0},
        {"span table past the texts", [](RecordBuilder& r) { r.overrides = {3, 30000}; }, 0, 0},
        {"span index past the table", [](RecordBuilder& r) { r.nodes[1].span = 500; }, 1, 1},
        // The text before the one word left becomes a gap.
        {"negative span index", [](RecordBuilder& r) { r.nodes[0].span = -2; }, 2, 1},
        {"span beyond the sentence", [](RecordBuilder& r) { r.spans[2] = {3, 40}; }, 1, 1},
        {"negative span start", [](RecordBuilder& r) { r.spans[2] = {-1, 2}; }, 1, 1},
        {"translation span beyond its text", [](RecordBuilder& r) { r.spans[1] = {1, 9}; }, 2, 1},
        {"child number past the nodes", [](RecordBuilder& r) { r.children = {0, 700}; }, 2, 1},
        {"child table past the texts", [](RecordBuilder& r) { r.nodes[2].childPos = 20000; }, 2, 0},
        {"child loops to its parent", [](RecordBuilder& r) { r.children = {2, 1}; }, 2, 1},
        {"first text past the record", [](RecordBuilder& r) { r.overrides = {5, 30000}; }, 0, 0},
        {"second text past the record", [](RecordBuilder& r) { r.overrides = {6, 30000}; }, 0, 0},
        {"first text inside the header", [](RecordBuilder& r) { r.overrides = {5, 4}; }, 0, 0},
    };
    for (const Case& c : cases) {
        RecordBuilder r = base();
        c.damage(r);
        const CtoolAnalyzeTables t = Load(r);
        EXPECT_EQ(t.GetWords().size(), c.words) << c.name;
        EXPECT_EQ(t.GetPhrases().size(), c.phrases) << c.name;
        CeditNRecordSurface surface;
        // Layout and Draw run on a copy of the damaged tables. Nothing is compared afterwards: the
        // point is that both get through bad or empty entries.
        CtoolAnalyzeTables laid = t;
        laid.Layout(surface, 300);
        laid.Draw(surface, 300, 200);
    }
    // Cut records: the decoder refuses them, every length of them.
    const std::vector<uint8_t> whole = base().Encode();
    // The loop stops one short of the full size, so every proper prefix is tried, the empty one
    // included.
    for (size_t length = 0; length < whole.size(); ++length) {
        CtoolAnalyzeTables t;
        EXPECT_FALSE(t.Load(whole.data(), length, 2)) << length;
    }
}

TEST(CtoolAnalyzeTables, LayoutDrawsWordsLabelsAndInnerPhrasesOnly)
{
    RecordBuilder r;
    r.first = "ab cde";
    r.second = "XY";
    r.Word(0, 2, 0x11, 0, 2);
    r.Word(3, 3, 0x7F);  // a code whose name is empty: no label, no bracket
    // Node 2 is a phrase over "ab" alone. Node 3 joins it with "cde" and so covers the sentence at
    // height 2.
    r.Phrase({0}, 0x10);
    r.Phrase({2, 1}, 0x100);
    CtoolAnalyzeTables t = Load(r);
    CeditNRecordSurface surface;  // 8 pixels a byte, 16 a line
    t.Layout(surface, 40);
    // Widths: "ab" 16 but the label needs 16 + 4; "cde" 24. The average character is 8.
    EXPECT_EQ(t.GetWords()[0].width, 20);
    EXPECT_EQ(t.GetWords()[1].width, 24);
    // One average character follows each word, the last one too: 20 + 8 + 24 + 8 = 60. A window 40
    // wide then leaves 20 to scroll.
    EXPECT_EQ(t.GetTotalWidth(), 20 + 8 + 24 + 8);
    EXPECT_EQ(t.GetScrollMax(), 60 - 40);
    // After Layout the phrase is measured in pixels: it starts at 0 and takes the 20 of its word,
    // which the label had widened.
    EXPECT_EQ(t.GetPhrases()[0], (DtoolAnalyzePhrase{1, 0, 20, 0x10}));
    t.Draw(surface, 40, 200);
    // The texts are compared in drawing order. A word comes first, then its translation and label
    // where it has them, and the phrase name in brackets follows after the words.
    std::vector<std::string> texts;
    for (const auto& call : surface.Of("text"))
        texts.push_back(call.text);
    // The whole-sentence phrase (the greatest height) is not drawn.
    EXPECT_EQ(texts, (std::vector<std::string>{"ab", "XY", "\x96\xBC", "cde", "[\x96\xBC]"}));
    EXPECT_EQ(surface.Of("line").size(), 8u);
}

TEST(CtoolAnalyzeTables, ScrollingStaysBetweenZeroAndTheMaximum)
{
    RecordBuilder r;
    for (int i = 0; i < 20; ++i) {
        r.first += "abcd ";
        r.Word(5 * i, 4);
    }
    CtoolAnalyzeTables t = Load(r);
    CeditNRecordSurface surface;
    t.Layout(surface, 100);
    const int max = t.GetScrollMax();
    ASSERT_GT(max, 100);
    // Codes 0 and 6 have nothing to do at the left end. Code 1 then adds 16, code 3 adds 25 and
    // code 7 adds 8, which makes 49, and the unknown code 99 leaves it there.
    EXPECT_EQ(t.Scroll(0), 0);
    EXPECT_EQ(t.Scroll(6), 0);
    EXPECT_EQ(t.Scroll(1), 16);
    EXPECT_EQ(t.Scroll(3), 16 + 25);
    EXPECT_EQ(t.Scroll(7), 16 + 25 + 8);
    EXPECT_EQ(t.Scroll(99), 16 + 25 + 8);
    // A position passed in is held between 0 and the maximum: max + 500 gives max here, and -30
    // gives 0 at the end of the test.
    EXPECT_EQ(t.Scroll(5, max + 500), max);
    EXPECT_EQ(t.Scroll(1), max);
    // Going from 100 to 400 pixels takes 300 off the maximum. The position stood at the old
    // maximum, so it has to move back with it.
    t.Resize(400);
    EXPECT_EQ(t.GetScrollMax(), max - 300);
    EXPECT_EQ(t.GetScrollPos(), max - 300);
    // When everything fits, the maximum is 1 and not 0 or a negative number.
    t.Resize(10000);
    EXPECT_EQ(t.GetScrollMax(), 1);
    EXPECT_EQ(t.Scroll(4, -30), 0);
}

}  // namespace

namespace {

// A label is one whole Shift-JIS character, two bytes. The second byte can lie in the ASCII range,
// as 0x4F does for 0x61 of engine 0, so cutting by single bytes would break it. The same code can
// mean something else to another engine, and a code without a name, -1 among them, gives an empty
// label.
TEST(CtoolAnalyzeTables, LabelsAreTheFirstCharacterOfEachEnginesPartOfSpeechName)
{
    struct Case {
        int code, engineType;
        std::string label;
    };
    const Case cases[] = {
        {0x11, 2, "\x96\xBC"},  // 名詞
        {0x21, 2, "\x93\xAE"},  // 動詞
        {0x7F, 2, ""},
        {0x61, 0, "\x91\x4F"},  // 前置詞
        {0x100, 0, "\x95\xB6"},  // 文
        {0xF0, 0, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtoolAnalyzeTables::LabelOf(c.code, c.engineType), c.label) << c.code << " " << c.engineType;
}

}  // namespace
