/*
 * Checks the editing operations of CdataNBase: splitting and joining sentences, shifting one side
 * against the other, deleting and replacing text, and the rules on what may be edited. Most tests
 * build a few entries, take their state with Lines, run one operation, compare the result, then
 * undo and compare with the first state. The editor link receives the caret position and answers
 * questions about the display mode, while the recorder supplies queued answers to message boxes.
 * Texts are double-byte encoded, so offsets and limits count bytes.
 */
#include "PairDocFixture.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every line as "original|translation|flags".
std::vector<std::string> Lines(CtestPairDoc& t)
{
    // An edit may still sit in the current-sentence buffer, so it is flushed before the stored
    // lines are read. In the flag numbers, 1 is translated, 2 is locked, and 3 is both.
    t.doc.FlushCurSent();
    std::vector<std::string> out;
    for (int32_t i = 1; i <= t.doc.GetLineCount(); ++i) {
        out.push_back(t.Text(i, kNSideOrg) + "|" + t.Text(i, kNSideTrn) + "|" +
                      std::to_string(t.doc.GetSentFlags(i, kNNumberLine)));
    }
    return out;
}

using V = std::vector<std::string>;

// Answers from a field, so a test can turn align mode on after the document has been initialised
// with this editor.
class CalignEditor : public CtestEditLink
{
public:
    bool IsAlignMode() const override { return align; }
    bool align = false;
};

} // namespace

// Line numbering adds one entry, while sentence numbering also puts a "\n" line with flag 8
// between the parts. At offset 0 or 7, the text's length, the text stays whole and keeps its flag,
// and an empty entry is added before or after it. At offset 4 it is cut into "abc " and "def". In
// each case the translation stays with the text, or with its first part.
TEST(SplitSent, AtStartInsideAndEndInBothNumberings)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        int32_t position;
        uint16_t numbering;
        V after;
    };
    const std::vector<Case> cases = {
        {"line numbering, start", 0, kNNumberLine, {"||0", "abc def|x|1", "z|y|1"}},
        {"line numbering, inside (the split entry loses its translated flag)", 4, kNNumberLine,
         {"abc |x|0", "def||0", "z|y|1"}},
        {"line numbering, end", 7, kNNumberLine, {"abc def|x|1", "||0", "z|y|1"}},
        {"sentences, start", 0, kNNumberSent, {"||0", "\n|\n|8", "abc def|x|1", "z|y|1"}},
        {"sentences, inside", 4, kNNumberSent, {"abc |x|0", "\n|\n|8", "def||0", "z|y|1"}},
        {"sentences, end", 7, kNNumberSent, {"abc def|x|1", "\n|\n|8", "||0", "z|y|1"}},
    };
    for (const Case& c : cases) {
        CtestPairDoc t;
        t.Add("abc def", "x", kNFlagTranslated);
        t.Add("z", "y", kNFlagTranslated);
        const V before = Lines(t);
        ASSERT_EQ(t.doc.SplitSentUndo(1, c.position, kNSideOrg, c.numbering), 0) << c.what;
        EXPECT_EQ(Lines(t), c.after) << c.what;
        EXPECT_EQ(t.editor.caretIndex, 2) << c.what;
        EXPECT_EQ(t.editor.locks, 0) << c.what;
        ASSERT_EQ(t.doc.Undo(), 0) << c.what;
        EXPECT_EQ(Lines(t), before) << c.what << ": undo removes the new lines and restores one";
    }
}

TEST(SplitSent, PhrasesAtOrAfterTheSplitMoveShifted)
{
    CtestPairDoc t;
    t.Add("abc def ghi", "x");
    // A count of 2, then five values for each phrase, of which the second and third are its start
    // and end: 0 to 2 and 8 to 10.
    const int16_t ranges[] = {2, 1, 0, 2, 0, 0, 1, 8, 10, 0, 0};
    t.doc.SetPhraseRanges(1, kNSideOrg, 0, ranges, 0);
    t.doc.SetSentTag(1, "<p>", 0, 0);
    // The phrase at 0 to 2 lies before the split and stays. The one at 8 to 10 moves to the new
    // entry, less the split offset of 4, and so becomes 4 to 6. The new entry also gets the tag,
    // but no translation.
    ASSERT_EQ(t.doc.SplitSent(1, 4, kNSideOrg, kNNumberLine), 0);
    EXPECT_EQ(Ranges(t.doc.GetPhraseRanges(2, kNSideOrg, 0)), (std::vector<std::vector<int16_t>>{{1, 4, 6}}));
    EXPECT_EQ(Ranges(t.doc.GetPhraseRanges(1, kNSideOrg, 0)), (std::vector<std::vector<int16_t>>{{1, 0, 2}}));
    EXPECT_EQ(t.Text(2, kNSideTrn), "");
    EXPECT_STREQ(t.doc.GetSentTag(2, 0), "<p>");
}

// A space goes between the originals only when the characters on both sides of the seam are
// single-byte. Sentence numbering makes the second numbered entry join the first, across the
// unnumbered line break between them.
TEST(JoinWithPrev, SpacingLineBreaksLockAndUndo)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        const char *org1, *org2;
        V after;
    };
    const std::vector<Case> cases = {
        {"single-byte letters get a space", "ab", "cd", {"ab cd|one two|3"}},
        {"a double-byte character gets none", "ab", KAN "cd", {"ab" KAN "cd|one two|3"}},
        {"an ending double-byte character neither", "ab" KAN, "cd", {"ab" KAN "cd|one two|3"}},
    };
    for (const Case& c : cases) {
        CtestPairDoc t;
        t.Add(c.org1, "one", kNFlagTranslated);
        t.Add("\n", "\n", kNFlagUnnumbered);
        t.Add(c.org2, "two", kNFlagTranslated);
        const V before = Lines(t);
        ASSERT_EQ(t.doc.JoinWithPrevUndo(2, kNSideOrg, kNNumberSent), 0) << c.what;
        EXPECT_EQ(Lines(t), c.after) << c.what << " (the line break goes, both translations lock)";
        EXPECT_EQ(t.editor.caretIndex, 1);
        // The caret belongs where the second text begins: offset 3 in "ab cd", after the added
        // space, 2 when the second text starts with KAN, and 4 when the first ends with it. The
        // difference between the full and the visible length is added, because the caret counts in
        // the full text.
        EXPECT_EQ(t.editor.caretPos, static_cast<int32_t>(t.doc.GetTextLength(1, 0, 3, 0) - t.Visible(1, 0).size() +
                                                          t.Visible(1, 0).find(c.org2[0] == 'c' ? "cd" : KAN)))
            << c.what;
        ASSERT_EQ(t.doc.Undo(), 0);
        EXPECT_EQ(Lines(t), before) << c.what;
    }
}

TEST(OneSideLineInsert, MovesTheSideDownAndLocks)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t;
    t.Add("A", "a1 a2", 1);
    t.Add("B", "b", 1);
    t.Add("C", "", 0);
    uint8_t data[4] = {1, 2, 3, 4};
    t.doc.SetExtraData(2, 0, 4, data, 1, nullptr, 0);
    const V before = Lines(t);
    // The question about the engine data answered No changes nothing.
    shown->QueueAnswer(7);
    EXPECT_EQ(t.doc.OneSideLineInsertUndo(1, 3, kNSideTrn), -1);
    EXPECT_EQ(Lines(t), before);
    // 6 is the Yes button and 7 above is No. After Yes, the moved lines have no extra data, which
    // GetExtraOffset reports as -1.
    shown->QueueAnswer(6);
    ASSERT_EQ(t.doc.OneSideLineInsertUndo(1, 3, kNSideTrn), 0);
    // Moved sentences are locked (0x02) and, having lost their engine data, no longer translated.
    EXPECT_EQ(Lines(t), (V{"A|a1 |1", "B|a2|2", "C|b|2"}));
    EXPECT_EQ(t.doc.GetExtraOffset(2, 0), -1);
    EXPECT_EQ(t.doc.GetExtraOffset(3, 0), -1);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(Lines(t), before);

    // The last sentence's side is full: a sentence is added at the end.
    ASSERT_EQ(t.doc.OneSideLineInsertUndo(3, 0, kNSideOrg), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 4);
    EXPECT_EQ(t.Text(4, kNSideOrg), "C");
    EXPECT_EQ(t.Text(3, kNSideOrg), "");

    CtestPairDoc u;
    u.Add("A", "a");
    u.Add("B", "");
    shown->Clear();
    // The last translation is empty, so there is nothing to move down: the call returns -1 and
    // shows a message.
    EXPECT_EQ(u.doc.OneSideLineInsertUndo(2, 0, kNSideTrn), -1);
    EXPECT_EQ(shown->Shown().back().text, "片側改行挿入はされません。");
}

// With 0 as the last argument the text joins the line above, and with 1 it takes in the line
// below. The translations further down then move up one line. Every line from the joined one to
// the end comes out locked and no longer translated, even D, whose translation was empty all
// along.
TEST(OneSideJoin, JoinsAndMovesUpOrRefuses)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t;
    t.Add("A", "a", 1);
    t.Add("B", "b", 1);
    t.Add("C", "c", 1);
    t.Add("D", "", 0);
    const V before = Lines(t);
    ASSERT_EQ(t.doc.OneSideJoinUndo(2, kNSideTrn, 0), 0);
    EXPECT_EQ(Lines(t), (V{"A|a b|2", "B|c|2", "C||2", "D||2"}));
    EXPECT_EQ(t.editor.caretIndex, 1);
    // Offset 2 is just after "a ", where the joined "b" begins.
    EXPECT_EQ(t.editor.caretPos, 2);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(Lines(t), before);
    ASSERT_EQ(t.doc.OneSideJoinUndo(2, kNSideTrn, 1), 0);
    EXPECT_EQ(Lines(t), (V{"A|a|1", "B|b c|2", "C||2", "D||2"}));

    // Emptied so that the count below covers these two refusals only: the first line has nothing
    // above it and the last nothing below.
    shown->Clear();
    EXPECT_EQ(t.doc.OneSideJoinUndo(1, kNSideTrn, 0), -1);
    EXPECT_EQ(t.doc.OneSideJoinUndo(4, kNSideTrn, 1), -1);
    EXPECT_EQ(shown->Shown().size(), 2u);
    EXPECT_EQ(shown->Shown().back().text, "片側文結合はされません。");
}

TEST(DeleteSelection, SidesEntriesAndUndo)
{
    CmsgScopedRecorder shown;
    {
        CtestPairDoc t;
        t.Add("A", "a");
        t.Add("B", "b");
        const V before = Lines(t);
        ASSERT_EQ(t.doc.DeleteSelection(1, 0, kNSideOrg, 2, 1, kNSideTrn, kNNumberSent, 1), 0);
        EXPECT_EQ(Lines(t), (V{"||0"})) << "one empty sentence stays";
        ASSERT_EQ(t.doc.Undo(), 0);
        EXPECT_EQ(Lines(t), before);
    }
    {
        CtestPairDoc t;
        t.Add("A", "a");
        t.Add("s", "s", kNFlagUnnumbered);
        t.Add("B", "b");
        t.Add("C", "c");
        const V before = Lines(t);
        // By line, 2 to 3 means the unnumbered "s" and "B". Both sides are selected in full, so
        // the entries themselves go, not just their texts.
        ASSERT_EQ(t.doc.DeleteSelection(2, 0, kNSideOrg, 3, 1, kNSideTrn, 0xFFFF, 1), 0);
        EXPECT_EQ(Lines(t), (V{"A|a|0", "C|c|0"})) << "line display removes exactly the lines";
        ASSERT_EQ(t.doc.Undo(), 0);
        EXPECT_EQ(Lines(t), before);
    }
    {
        CtestPairDoc t;
        t.Add("hello world", "x");
        const V before = Lines(t);
        ASSERT_EQ(t.doc.DeleteSelection(1, 5, kNSideOrg, 1, 11, kNSideOrg, kNNumberSent, 1), 0);
        EXPECT_EQ(t.Text(1, kNSideOrg), "hello");
        // The deletion and this replacement are separate undo steps, so two undos are needed to
        // get back to the start.
        ASSERT_EQ(t.doc.ReplaceSelectionText(1, 0, kNSideOrg, 1, 1, kNSideOrg, "J", nullptr, 0, kNNumberSent, 1), 0);
        ASSERT_EQ(t.doc.Undo(), 0);
        ASSERT_EQ(t.doc.Undo(), 0);
        EXPECT_EQ(Lines(t), before);
        // This selection starts in the original and ends in the translation of the same entry. Its
        // end offset 2 lies past the one-byte "x", and the call still succeeds.
        ASSERT_EQ(t.doc.DeleteSelection(1, 0, kNSideOrg, 1, 2, kNSideTrn, kNNumberSent, 1), 0);
        CtestPairDoc headless(false, {}, false);
        headless.Add("a", "b");
        EXPECT_EQ(headless.doc.DeleteSelection(1, 0, 0, 1, 1, 0, 1, 1), -1);
    }
}

// One call makes one cut, so a remainder may still be over the limit: 30 letters at limit 10 give
// 10 and 20. The parts end up on neighbouring lines with no line break entry between them, even in
// sentence numbering, unlike SplitSentUndo.
TEST(SplitLongSent, FallsBackToTheLimitOutsideDoubleByteCharacters)
{
    struct Case
    {
        const char* what;
        std::string text;
        int32_t limit;
        std::string first;
    };
    const std::vector<Case> cases = {
        {"no separator: at the limit", std::string(30, 'a'), 10, std::string(10, 'a')},
        {"after the last separator before the limit", "aaa bbb ccc ddd", 12, "aaa bbb "},
        {"never inside a double-byte character", "x" KAN KAN KAN KAN KAN KAN, 4, "x" KAN},
    };
    for (const Case& c : cases) {
        CtestPairDoc t;
        t.Add(c.text.c_str(), "");
        ASSERT_EQ(t.doc.SplitLongSent(1, c.limit, kNNumberSent), 0) << c.what;
        EXPECT_EQ(t.Text(1, kNSideOrg), c.first) << c.what;
        EXPECT_EQ(t.Text(1, kNSideOrg) + t.Text(2, kNSideOrg), c.text) << c.what;
    }
}

TEST(EditPermission, SeparatorsAndFixedAlignments)
{
    // Declared before the document, so it is destroyed after it and the document's pointer to it
    // stays valid.
    CalignEditor editor;
    CdataNBase doc;
    TestFolder folder("pairdoc");
    ASSERT_EQ(doc.Init(&editor, 0, folder.Path().c_str(), folder.Path().c_str(), 77), 0);
    for (uint16_t flags : {0, 0, kNFlagSeparator | kNFlagUnnumbered, 0}) {
        doc.InsertSent(doc.GetLineCount(), "x", "y", MakeEntryHeader(flags, 0, 0, 0, 0, -1), nullptr, 0, 1);
    }
    doc.SetAlignMark(2, 0x02, kNNumberLine, 0);
    doc.FlushCurSent();
    EXPECT_EQ(doc.CanEditRange(1, 0, 0, 2, 0, 1, kNNumberLine), 1);
    EXPECT_EQ(doc.CanEditRange(2, 0, 0, 4, 0, 1, kNNumberLine), 0) << "a separator in the range";
    EXPECT_EQ(doc.CanEditRange(3, 0, 0, 3, 1, 0, kNNumberLine), 0);
    EXPECT_EQ(doc.CanEditSent(3, 0, 0, kNNumberLine), 0);
    EXPECT_EQ(doc.CanEditSent(2, 0, 0, kNNumberLine), 1);
    EXPECT_EQ(doc.CanJoinWithPrev(2, 0, kNNumberLine), 1);
    EXPECT_EQ(doc.CanJoinWithPrev(4, 0, kNNumberLine), 0);
    editor.align = true;
    EXPECT_EQ(doc.CanEditSent(2, 0, 0, kNNumberLine), 0) << "a fixed alignment in align mode";
    EXPECT_EQ(doc.CanEditRange(1, 0, 0, 2, 0, 1, kNNumberLine), 0);
    EXPECT_EQ(doc.CanJoinWithPrev(2, 0, kNNumberLine), 0);
}

TEST(TextEdits, InsertDeleteReplaceWithUndo)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t;
    t.Add("abc", "x");
    // 0x8ABF is KAN's two bytes in one value. The character takes up offsets 1 and 2, and "bc"
    // starts at 3.
    ASSERT_EQ(t.doc.InsertCharUndo(1, 1, kNSideOrg, 0x8ABF, 0x0801, kNNumberLine), 0);
    t.doc.FlushCurSent();
    EXPECT_EQ(t.Text(1, kNSideOrg), "a" KAN "bc");
    ASSERT_EQ(t.doc.ReplaceTextUndo(1, 0, kNSideOrg, 1, "Z", 1, kNNumberLine, 0), 0);
    // After the replacement the text is "Z", KAN, "bc", so offset 3 is the "b", just past the
    // double-byte character.
    ASSERT_EQ(t.doc.DeleteCharUndo(1, 3, kNSideOrg, kNNumberLine, 0, 1), 0);
    t.doc.FlushCurSent();
    EXPECT_EQ(t.Text(1, kNSideOrg), "Z" KAN "c");
    // The insert, the replacement and the deletion are one step each, undone last first.
    ASSERT_EQ(t.doc.Undo(), 0);
    ASSERT_EQ(t.doc.Undo(), 0);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(1, kNSideOrg), "abc");
    ASSERT_EQ(t.doc.InsertPartMark(1, "word/document.xml", 9, 0, kNNumberLine, 1, 0, 0), 0);
    EXPECT_EQ(t.Text(2, kNSideOrg), DAGGER "0");
    EXPECT_EQ(t.doc.GetPartNames().back(), "word/document.xml");
}

TEST(AlignPairs, JoinAndSwapSideTexts)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t(true); // EJ: the original is English
    t.Add("One.", KAN);
    t.Add("Two.", JI);
    const V before = Lines(t);
    ASSERT_EQ(t.doc.JoinPairTexts(2, 1, kNSideOrg, kNNumberLine), 0);
    EXPECT_EQ(t.Text(2, kNSideOrg), "One. Two.");
    EXPECT_EQ(t.Text(1, kNSideOrg), "");
    ASSERT_EQ(t.doc.JoinPairTexts(1, 2, kNSideTrn, kNNumberLine), 0);
    EXPECT_EQ(t.Text(1, kNSideTrn), KAN JI) << "no space between Japanese texts";
    ASSERT_EQ(t.doc.SwapSideTexts(1, 2, kNSideOrg, kNNumberLine), 0);
    EXPECT_EQ(t.Text(1, kNSideOrg), "One. Two.");
    EXPECT_EQ(t.Text(2, kNSideOrg), "");
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & kNFlagTransLock, kNFlagTransLock);
    // The two joins and the swap are one undo step each.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(Lines(t).front().substr(0, 5), "One.|");
    EXPECT_EQ(t.Text(2, kNSideOrg), "Two.");
}

namespace {

// Holds each element's first and last line in a vector that the test fills and reads directly. The
// index k is zero-based and isn't range-checked, so it must be below GetElementCount.
class CelementLines : public CdataXMLDocLink
{
public:
    int32_t GetElementCount() const override { return static_cast<int32_t>(lines.size()); }
    bool GetElementLines(int32_t k, int32_t& first, int32_t& last) const override
    {
        first = lines[static_cast<size_t>(k)].first;
        last = lines[static_cast<size_t>(k)].second;
        return true;
    }
    void SetElementLines(int32_t k, int32_t first, int32_t last) override { lines[static_cast<size_t>(k)] = {first, last}; }
    std::vector<std::pair<int32_t, int32_t>> lines;
};

} // namespace

TEST(SplitLongSent, XmlElementsFollowTheNewLine)
{
    CelementLines* elements = nullptr;
    DdataNServices services;
    services.makeXmlDoc = [&](CdataNBase&) {
        auto made = std::make_unique<CelementLines>();
        made->lines = {{1, 2}, {3, 3}};
        // The document takes over the object, so the test keeps only a plain pointer, which is
        // good for as long as the document holds the link.
        elements = made.get();
        return made;
    };
    CtestPairDoc t(false, services);
    t.Add(std::string(20, 'a').c_str(), "");
    t.Add("b", "");
    t.Add("c", "");
    t.doc.SetOrgFormat(0x0800);
    // The factory must have run by now, since the last check reads the lines through this pointer.
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(t.doc.SplitLongSent(1, 10, kNNumberLine), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 4);
    EXPECT_EQ(elements->lines, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {4, 4}}));
}

// Because the editor reports the confirmation side as shown, the join merges that side too, with a
// space just like the other texts. No line break entry lies between the two sentences here.
TEST(JoinWithPrev, ConfirmationLineJoinsWhenShown)
{
    CmsgScopedRecorder shown;
    class Cconfirming : public CtestEditLink
    {
    public:
        bool IsConfirmationShown() const override { return true; }
    } editor;
    CdataNBase doc;
    TestFolder folder("pairdoc");
    ASSERT_EQ(doc.Init(&editor, 0, folder.Path().c_str(), folder.Path().c_str(), 78), 0);
    doc.InsertSent(0, "ab", "one", MakeEntryHeader(1, 0, 0, 0, 0, -1), nullptr, 0, 1);
    doc.InsertSent(1, "cd", "two", MakeEntryHeader(1, 0, 0, 0, 0, -1), nullptr, 0, 1);
    doc.SetText(1, kNSideConf, "c1", 0, 1, 0);
    doc.SetText(2, kNSideConf, "c2", 0, 1, 0);
    doc.FlushCurSent();
    ASSERT_EQ(doc.JoinWithPrevUndo(2, kNSideOrg, kNNumberSent), 0);
    EXPECT_STREQ(doc.GetText(1, kNSideConf, 0), "c1 c2");
    EXPECT_STREQ(doc.GetText(1, kNSideTrn, 0), "one two");
}
