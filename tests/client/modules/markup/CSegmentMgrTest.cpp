/*
 * Checks how running text is cut into sentence records, and how inline controls are taken out of a
 * text. The case tables go through helpers that return the sentences found, while the other tests
 * drive a segmenter directly: flags first, then the text, then the records by index. Records hold
 * positions and not text, so the input must stay at hand to read them. The abbreviation tables are
 * shared by the process, and the fixture loads them before its first test and unloads them after
 * its last.
 */
#include "SegTestSupport.h"

#include "TestFolder.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Short forms for the second field of an expected sentence. Rows that leave it out expect 0, and a
// third field gives the letter of the inline group around the sentence.
constexpr int32_t H = kSegHeading;
constexpr int32_t N = kSegNotProse;

// The tables every English case runs with: a few titles, as the installed files hold them.
class SegmenterTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. The folder is static and so lasts until the
    // process ends.
    static void SetUpTestSuite()
    {
        static TestFolder folder{"segtables"};
        const auto nonEnd = folder.Path() / "non_end_abbrev.tbl";
        const auto general = folder.Path() / "gen_abbrev.tbl";
        // Each stream closes at the end of its statement, so both tables are complete on disk
        // before they are loaded.
        std::ofstream(nonEnd) << "# titles\nMr.\nDr.\nFig.\nNo.\ne.g.\n";
        std::ofstream(general) << "etc.\nInc.\nU.S.\n";
        // Loading leaves a table alone that is already there, so tables from an earlier suite must
        // go first.
        CAbbrevMgr::UnloadTables();
        CAbbrevMgr::LoadTables(nonEnd.c_str(), general.c_str());
    }
    static void TearDownTestSuite() { CAbbrevMgr::UnloadTables(); }
};

// One row of a case table. The name is used only in the failure message.
struct Dcase
{
    const char* name;
    std::string text;
    std::vector<Dsent> expected;
};

}  // namespace

TEST_F(SegmenterTest, EnglishCases)
{
    // What follows a period decides as much as the tables do. "Mr." is in the non-end table and
    // holds the sentence together, but "Ms." is in neither table and ends it before "Smith".
    // "Sect." is unlisted too, yet the number after it keeps the sentence whole. "etc." from the
    // general table does not end the sentence even before the capital of "Then".
    const Dcase cases[] = {
        {"two sentences", "This is one. This is two.", {{"This is one."}, {"This is two."}}},
        {"exclamation and question", "Stop! Why? Go.", {{"Stop!"}, {"Why?"}, {"Go."}}},
        {"closing quote after the period", "He said \"go.\" Then left.", {{"He said \"go.\""}, {"Then left."}}},
        {"title in the non-end table", "Ask Mr. Smith now. Then go.", {{"Ask Mr. Smith now."}, {"Then go."}}},
        {"title missing from the tables", "Ask Ms. Smith now.", {{"Ask Ms."}, {"Smith now."}}},
        {"abbreviation of the general table", "Use pens, inks etc. Then go.", {{"Use pens, inks etc. Then go."}}},
        {"ending at an inner period", "The U.S. Navy sails.", {{"The U.S. Navy sails."}}},
        {"No. before a number", "See No. 5 for details.", {{"See No. 5 for details."}}},
        {"capitalised abbreviation before a number", "See Sect. 5 now.", {{"See Sect. 5 now."}}},
        {"period then a lower-case word", "He saw it. then he left.", {{"He saw it. then he left."}}},
        {"colon and semicolon end sentences", "Note: this matters; really.", {{"Note:"}, {"this matters;"}, {"really."}}},
        {"period inside a word", "Open file.txt now.", {{"Open file.txt now."}}},
        {"period before a capitalised word", "end.The next one.", {{"end."}, {"The next one."}}},
        {"decimal number", "Pi is 3.14 roughly.", {{"Pi is 3.14 roughly."}}},
        // A double-byte character is one mark: its trail byte (g of “, [ of ー) is never read as text.
        {"double-byte quotes are whole marks", "He said “Go now.” Then “they left.” Done.",
         {{"He said “Go now.”"}, {"Then “they left.”"}, {"Done."}}},
        {"quoted heading line", "“Quoted Title”\nThis is the body. It goes on.",
         {{"“Quoted Title”", H}, {"This is the body."}, {"It goes on."}}},
        {"long-vowel mark opens no bracket", "Use the ー mark (long). Then go.", {{"Use the ー mark (long)."}, {"Then go."}}},
        {"comma after a quoted period", "\"Go.\", he said.", {{"\"Go.\", he said."}}},
        {"sixth period in brackets",
         "Look (A. B. C. D. E. F. G) here.",
         {{"Look (A. B. C. D. E. F."}, {"G) here."}}},
        {"no terminator", "No terminator here", {{"No terminator here"}}},
        {"a bracket left open ends with its sentence", "Left (open\n\nNext one. Last one.",
         {{"Left (open"}, {"Next one."}, {"Last one."}}},
        {"heading line", "Introduction\nThis is the body. It goes on.", {{"Introduction", H}, {"This is the body."}, {"It goes on."}}},
        {"blank line ends a sentence", "Para one\n\nPara two", {{"Para one"}, {"Para two"}}},
        {"long line continues",
         "A line that goes on and on and on for a long while and does not stop yet\nbut continues here.",
         {{"A line that goes on and on and on for a long while and does not stop yet\nbut continues here."}}},
        {"deeper capital line", "This is the first line of a paragraph\n    Indented starts anew.",
         {{"This is the first line of a paragraph"}, {"Indented starts anew."}}},
        {"deeper lower-case line continues",
         "This sentence runs on over a fairly long first line of text here\n    and keeps going.",
         {{"This sentence runs on over a fairly long first line of text here\n    and keeps going."}}},
        {"table row", "cell one\tcell two\tcell three\n", {{"cell one"}, {"cell two"}, {"cell three"}}},
        {"numbered list", "Steps:\n1. Open the file.\n2. Close it.\n",
         {{"Steps:"}, {"1.", N}, {"Open the file."}, {"2.", N}, {"Close it."}}},
        {"bullets", "* first item\n* second item\n", {{"*", N}, {"first item"}, {"*", N}, {"second item"}}},
        {"letter mark", "A. Introduction\n", {{"A.", N}, {"Introduction", H}}},
        {"not a list mark: decimal", "1.5 litres\n", {{"1.5 litres"}}},
        {"not a list mark: rule line", "----\n", {{"----", N}}},
        {"digits alone on a line", "42\n", {{"42"}}},
        {"inline group", "\\b{Group one. Group two.\\} After.",
         {{"Group one.", 0, 'b'}, {"Group two.", 0, 'b'}, {"After."}}},
        {"forced break", "Break here\\|and here.", {{"Break here\\|"}, {"and here."}}},
        {"escaped terminator", "Keep\\_. together.", {{"Keep\\_. together."}}},
        {"line-break characters only", "\n\n  \n", {}},
        {"empty", "", {}},
    };
    // Brackets hold back only so many periods: in "(A. B. C. D. E. F. G)" the first five are
    // passed over and the sixth ends the sentence. A list mark becomes a record of its own,
    // flagged as not prose, with the item's text after it.
    for (const auto& c : cases) EXPECT_EQ(SegmentEnglish(c.text), c.expected) << c.name;
}

TEST_F(SegmenterTest, LineBreakModeEndsEveryLine)
{
    // The second argument turns the mode on. Without it the same kind of long line runs on into
    // the next one, as the "long line continues" case shows.
    EXPECT_EQ(SegmentEnglish("A line that goes on and on and on for a long while and does not stop yet\nbut here.", 1),
              (std::vector<Dsent>{{"A line that goes on and on and on for a long while and does not stop yet"},
                                  {"but here."}}));
}

TEST_F(SegmenterTest, JapaneseCases)
{
    // After a closing quotation mark the next character decides: と carries the sentence on, while
    // a kanji starts a new one. The full stop 。 ends a sentence even inside brackets, but the
    // full-width period ． does not.
    const Dcase cases[] = {
        {"two sentences", "これは文です。これも文です。", {{"これは文です。"}, {"これも文です。"}}},
        {"quotation followed by to", "彼は「行く。」と言った。次。", {{"彼は「行く。」と言った。"}, {"次。"}}},
        {"quotation followed by a kanji", "彼は「行く。」彼女は来た。", {{"彼は「行く。」"}, {"彼女は来た。"}}},
        {"maru ends inside brackets", "彼は（注。注）です。", {{"彼は（注。"}, {"注）です。"}}},
        {"full-width period held by brackets", "彼は（注．注）です。", {{"彼は（注．注）です。"}}},
        {"maru and closing parenthesis before text", "です。）次です。", {{"です。）次です。"}}},
        {"question and exclamation", "本当？はい！", {{"本当？"}, {"はい！"}}},
        {"short line ends", "見出し\n本文です。\n", {{"見出し"}, {"本文です。"}}},
        {"bullets", "・項目一\n・項目二\n", {{"・", N}, {"項目一"}, {"・", N}, {"項目二"}}},
        {"numbered heading", "１．はじめに\n本文。", {{"１．", N}, {"はじめに"}, {"本文。"}}},
        {"circled number", "①最初\n", {{"①", N}, {"最初"}}},
        {"parenthesised mark", "（１）手順\n", {{"（１）", N}, {"手順"}}},
        {"quote brackets are no mark", "「１」です。", {{"「１」です。"}}},
        {"ASCII line is not prose", "Version 1.0\n本文です。", {{"Version 1.0", N}, {"本文です。"}}},
        {"indented line", "本文が長く続いている文章の最初の行であり、まだ続いていく。\n　　次の段落です。",
         {{"本文が長く続いている文章の最初の行であり、まだ続いていく。"}, {"次の段落です。"}}},
        {"table row", "項目\t値です\n", {{"項目"}, {"値です"}}},
        {"no terminator", "終わりなし", {{"終わりなし"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(SegmentJapanese(c.text), c.expected) << c.name;
}

TEST_F(SegmenterTest, JisInputShowsTheMessageAndGivesNoSentence)
{
    CmsgScopedRecorder recorder;
    // The escape sequences switch to the double-byte set and back to ASCII. The bytes between them
    // are plain 7-bit characters, so without the escapes they would look like English text.
    const std::string jis = "\x1b$B$3$l\x1b(B text.";
    CSegmentMgr_J seg;
    seg.SetFlags(1);
    seg.Segment(jis.data(), static_cast<int32_t>(jis.size()));
    // The ASCII words after the escapes give no sentence either: the whole text is turned down.
    EXPECT_EQ(seg.GetCount(), 0);
    EXPECT_TRUE(seg.SawJisInput());
    // One message for the whole text, not one for each escape sequence.
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_NE(recorder->Shown()[0].text.find("JIS"), std::string::npos);
}

TEST_F(SegmenterTest, StretchesAreMovedByTheirOffset)
{
    const std::string text = "One. Two.";
    CSegmentMgr_E seg(nullptr, nullptr);
    // With bit 0 set the blank between the two sentences makes no record, which is why the count
    // is 2.
    seg.SetFlags(1);
    seg.SegmentAt(text.data(), static_cast<int32_t>(text.size()), 100);
    ASSERT_EQ(seg.GetCount(), 2);
    EXPECT_EQ(seg.GetSegment(0).nStart, 100);
    // "Two." starts at 5 in the text itself, after four characters and a blank, and 5 + 100 = 105.
    // The offset moves the start and leaves the length at 4.
    EXPECT_EQ(seg.GetSegment(1).nStart, 105);
    EXPECT_EQ(seg.GetSegment(1).GetLength(), 4);
}

// A segmenter derived from ours builds its records through the record steps it may override, and
// without flags bit 0 the white space between sentences is kept as records of its own.
TEST_F(SegmenterTest, DerivedSegmenterSeesEveryRecordStep)
{
    struct DcountingSegmenter : CSegmentMgr_J
    {
        int pushed = 0;
        // Counts the call and passes the record on. Without the call to the base class the record
        // would not be handled as in the plain segmenter, and the comparison below would fail.
        void PushSegment(CSegPos& record) override
        {
            ++pushed;
            CSegmentMgr_J::PushSegment(record);
        }
    };
    const std::string text = Sjis("これは文です。これも文です。\n\n見出し\n");
    DcountingSegmenter derived;
    derived.SetFlags(1);
    derived.Segment(text.data(), static_cast<int32_t>(text.size()));
    CSegmentMgr_J plain;
    plain.SetFlags(1);
    plain.Segment(text.data(), static_cast<int32_t>(text.size()));
    // Overriding a step must not change the outcome: both segmenters have to find the same
    // sentences.
    EXPECT_EQ(Sentences(derived, text), Sentences(plain, text));
    EXPECT_EQ(Sentences(plain, text), (std::vector<Dsent>{{"これは文です。"}, {"これも文です。"}, {"見出し"}}));
    EXPECT_EQ(derived.pushed, 3 * 3); // before, the sentence and after, for each

    CSegmentMgr_J keeping;
    // With bit 0 clear, the line break after the last sentence comes back as a fourth record with
    // a flag of its own.
    keeping.SetFlags(0);
    keeping.Segment(text.data(), static_cast<int32_t>(text.size()));
    EXPECT_EQ(Sentences(keeping, text),
              (std::vector<Dsent>{{"これは文です。"}, {"これも文です。"}, {"見出し"}, {"\n", kSegAroundMark}}));
}

TEST_F(SegmenterTest, HostileInputNeverReadsPastTheText)
{
    std::string binary;
    // 37 is odd, so the products run through all 256 byte values before they repeat. The 4096
    // bytes hold each value 16 times, among them zeros, lead bytes and controls.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    // The lengths are given by hand because a zero byte would otherwise end the text early. In the
    // second input the 16 takes in the closing zero as well.
    const std::string inputs[] = {
        binary,
        std::string("abc\0def.\0\0 ghi.", 16),
        std::string(1 << 20, 'x'),
        std::string("text \x8A", 6),               // a lead byte cut off at the end
        std::string("(((((((((((((((((((((((. a.", 27), // brackets never closed
        std::string("\\b{\\c{\\d{", 9),
    };
    // Both segmenters get every input, since each follows rules of its own for brackets, marks and
    // double-byte characters.
    for (const auto& in : inputs) {
        CSegmentMgr_E e(nullptr, nullptr);
        e.SetFlags(1);
        e.Segment(in.data(), static_cast<int32_t>(in.size()));
        CSegmentMgr_J j;
        j.SetFlags(1);
        j.Segment(in.data(), static_cast<int32_t>(in.size()));
        // Both are read through their common base class, so one loop checks the two sets of
        // records.
        for (CSegMgrBase* seg : {static_cast<CSegMgrBase*>(&e), static_cast<CSegMgrBase*>(&j)}) {
            for (int32_t i = 0; i < seg->GetCount(); ++i) {
                const CSegPos& p = seg->GetSegment(i);
                // The rule for every record, whatever the input: it starts and ends inside the
                // text and is never empty. Code that cuts the text by these positions relies on
                // it.
                EXPECT_GE(p.nStart, 0);
                EXPECT_LE(p.GetEnd(), static_cast<int32_t>(in.size()));
                EXPECT_GT(p.GetLength(), 0);
            }
        }
    }
}

TEST(CleanInlineControls, RemovesOnlyTheControls)
{
    // A closing control goes only at the start of the text or right after a line break, so
    // "mid\}dle" keeps it. Bytes are read in pairs after a lead byte: in 95 5C 5C 7C the first
    // backslash belongs to 95, the second begins a forced break, and 95 5C is left.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\|b", "ab"},
        {"a\\_.b", "a.b"},
        {"\\}rest", "rest"},
        {"x\n\\}y", "x\ny"},
        {"mid\\}dle", "mid\\}dle"},
        {"\\b{bold", "bold"},
        {"\\[keep\\]", "\\[keep\\]"},
        {"\x95\\\\|", "\x95\\"}, // a trail byte that is a backslash stays with its lead byte
        {"\\|\\|a\\_b\\|", "ab"},    // controls side by side and at both ends
        {"\x83\\a\\b{c\\", "\x83\\ac\\"}, // a lone backslash at the end stays
    };
    for (const auto& c : cases) EXPECT_EQ(CleanInlineControls(c.in), c.out) << c.in;
}
