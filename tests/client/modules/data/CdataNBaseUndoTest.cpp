/*
 * Checks how a pair document undoes and redoes line edits, reading back texts, step kinds, message
 * ids, sentence counts and editor state. A step is opened with BeginUndo, the lines it will touch
 * are saved by RecordUndo or RecordUndoTyping, and only then does the text change, because what is
 * saved is what Undo puts back. A successful Undo moves the step over to the redo side, and Redo
 * moves it back. Both answer 0 when they did something and -1 when they refused.
 */
#include "PairDocFixture.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Collects the arguments of the calls, so a test can compare how many there were as well as what
// they asked for.
class CcountingBookmarks : public CdataNBookmarkLink
{
public:
    void RequestUpdate(int32_t sentence) override { requests.push_back(sentence); }
    std::vector<int32_t> requests;
};

// One user step over a line: open the step, save the line, change it, as the editing operations do.
void EditLine(CtestPairDoc& t, int32_t line, const std::string& text)
{
    t.doc.BeginUndo();
    // An ASSERT that fails here leaves only this helper; the calling test carries on, so look at
    // the first failure reported.
    ASSERT_EQ(t.doc.RecordUndo(64, line, line, line, 0, 1, 0), 0);
    ASSERT_EQ(t.doc.SetText(line, 1, text.c_str(), 0, 0, 0), 0);
}

} // namespace

TEST(CdataNBaseUndo, OnlyTheLastNinetyNineOfAHundredFiftyStepsCanBeUndone)
{
    CtestPairDoc t;
    t.Add("orig", "step 0");
    for (int i = 1; i <= 150; ++i) EditLine(t, 1, "step " + std::to_string(i));
    CmsgScopedRecorder rec;
    int undone = 0;
    while (t.doc.Undo() == 0) ++undone;
    EXPECT_EQ(undone, 99);
    // Step i saved the text "step i-1", so undoing steps 150 down to 52, which is 99 of them, ends
    // at "step 51".
    EXPECT_EQ(t.Text(1, 1), "step 51");
    ASSERT_FALSE(rec->ShownIds().empty());
    EXPECT_EQ(rec->ShownIds().back(), 40064u);
    EXPECT_EQ(t.doc.GetUndoKind(), 0);
}

TEST(CdataNBaseUndo, UndoAndRedoSwapTheLineBackAndForth)
{
    CtestPairDoc t;
    t.Add("a", "one");
    t.Add("b", "two");
    EditLine(t, 2, "TWO");
    EXPECT_EQ(t.doc.GetUndoKind(), 64);
    CmsgScopedRecorder rec;
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(2, 1), "two");
    EXPECT_EQ(t.doc.GetRedoKind(), 64);
    EXPECT_EQ(t.editor.caretIndex, 2);
    EXPECT_EQ(t.editor.locks, 0) << "redraw unlocked again";
    ASSERT_EQ(t.doc.Redo(), 0);
    EXPECT_EQ(t.Text(2, 1), "TWO");
    EXPECT_EQ(t.doc.GetRedoKind(), 0);
    ASSERT_EQ(t.doc.Undo(), 0) << "the redone step can be undone again";
    EXPECT_EQ(t.Text(2, 1), "two");
    EXPECT_EQ(t.doc.GetLineCount(), 2);
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40060, 40068, 40060}));
}

TEST(CdataNBaseUndo, ANewStepDiscardsWhatCouldBeRedone)
{
    CtestPairDoc t;
    t.Add("a", "one");
    EditLine(t, 1, "two");
    ASSERT_EQ(t.doc.Undo(), 0);
    // Saves "one", the text the Undo above put back, so the last Undo of this test must end there
    // and not at "two".
    EditLine(t, 1, "three");
    CmsgScopedRecorder rec;
    EXPECT_EQ(t.doc.Redo(), -1);
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40069}));
    EXPECT_EQ(t.Text(1, 1), "three");
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(1, 1), "one");
}

TEST(CdataNBaseUndo, ClearingTheHistoryAlsoEmptiesTheRedoStack)
{
    CtestPairDoc t;
    t.Add("a", "one");
    EditLine(t, 1, "two");
    EditLine(t, 1, "three");
    ASSERT_EQ(t.doc.Undo(), 0);
    // With both steps on the redo side, the refused Redo below can only come from the clearing.
    ASSERT_EQ(t.doc.Undo(), 0);
    ASSERT_EQ(t.doc.ClearUndoHistory(), 0);
    CmsgScopedRecorder rec;
    EXPECT_EQ(t.doc.Redo(), -1);
    EXPECT_EQ(t.doc.Undo(), -1);
    EXPECT_EQ(rec->ShownIds(), (std::vector<unsigned>{40069, 40064}));
    EXPECT_EQ(t.Text(1, 1), "one");
}

TEST(CdataNBaseUndo, AStepOverSeveralLinesRestoresEveryLineOfItsRange)
{
    CcountingBookmarks bookmarks;
    DdataNServices services;
    services.pBookmarks = &bookmarks;
    CtestPairDoc t(false, services);
    for (const char* s : {"a", "b", "c", "d"}) t.Add(s, s);
    // Swap the translations of lines 2 and 3 as one step recorded over both.
    t.doc.BeginUndo();
    ASSERT_EQ(t.doc.RecordUndo(256, 2, 3, 2, 0, 1, 0), 0);
    t.doc.SetText(2, 1, "c", 0, 0, 0);
    t.doc.SetText(3, 1, "b", 0, 0, 0);
    // Takes one number away, so the count of 3 and its return to 4 show that Undo restores the
    // numbering together with the texts.
    t.doc.SetUnnumbered(3, 1, 0, 0);
    ASSERT_EQ(t.doc.GetSentCount(), 3);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 4);
    for (int line = 1; line <= 4; ++line) EXPECT_EQ(t.Text(line, 1), std::string(1, static_cast<char>('a' + line - 1)));
    EXPECT_EQ(t.doc.GetSentCount(), 4);
    EXPECT_EQ(bookmarks.requests, (std::vector<int32_t>{-1}));
    ASSERT_EQ(t.doc.Redo(), 0);
    EXPECT_EQ(t.Text(2, 1), "c");
    EXPECT_EQ(t.Text(3, 1), "b");
    EXPECT_EQ(t.doc.GetSentCount(), 3);
}

TEST(CdataNBaseUndo, SentenceNumbersOfARecordAreTurnedIntoLines)
{
    CtestPairDoc t;
    // Flag 0x08 leaves this line unnumbered; without it line and sentence numbers would agree and
    // a missing conversion would go unnoticed.
    t.Add("\n", "\n", 0x08);
    t.Add("a", "one");
    t.doc.BeginUndo();
    ASSERT_EQ(t.doc.RecordUndo(64, 1, 1, 1, 0, 1, 1), 0); // sentence 1 is line 2
    t.doc.SetText(2, 1, "two", 0, 0, 0);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(2, 1), "one");
    EXPECT_EQ(t.Text(1, 1), "\n");
}

TEST(CdataNBaseUndo, ATypingStepRestoresItsEntryFromTheSecondCopy)
{
    CtestPairDoc t;
    t.Add("a", "one");
    t.Add("b", "two");
    t.doc.BeginUndo();
    // The 3 is the caret position that Undo hands back to the editor further down.
    ASSERT_EQ(t.doc.RecordUndoTyping(0, 2, 2, 2, 3, 1, 0), 0);
    EXPECT_EQ(t.doc.GetUndoKind(), 130);
    CdataNSent& buf = t.Load(2);
    buf.DeleteChar(2, 1, 0, 0);
    EXPECT_EQ(t.Text(2, 1), "tw");
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(2, 1), "two");
    EXPECT_EQ(t.Text(1, 1), "one");
    EXPECT_EQ(t.editor.caretPos, 3);
    ASSERT_EQ(t.doc.Redo(), 0);
    EXPECT_EQ(t.Text(2, 1), "tw");
}

TEST(CdataNBaseUndo, ATypingStepOverTheOnlyLineRestoresIt)
{
    CtestPairDoc t;
    t.Add("only", "x");
    t.doc.BeginUndo();
    ASSERT_EQ(t.doc.RecordUndoTyping(0, 1, 1, 1, 0, 0, 0), 0);
    t.doc.SetText(1, 0, "changed", 0, 1, 0);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 1);
    EXPECT_EQ(t.Text(1, 0), "only");
}

TEST(CdataNBaseUndo, AFailedOperationStepsBackSoItsRecordIsSkipped)
{
    CtestPairDoc t;
    t.Add("a", "one");
    EditLine(t, 1, "two");
    t.doc.BeginUndo(); // an operation that then fails
    // The step just opened holds no record, so the kind reads 0 until stepping back uncovers the
    // earlier one.
    EXPECT_EQ(t.doc.GetUndoKind(), 0);
    ASSERT_EQ(t.doc.StepUndoBack(), 0);
    EXPECT_EQ(t.doc.GetUndoKind(), 64);
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(t.Text(1, 1), "one");
}

TEST(CdataNBaseUndo, NothingHappensWithoutAnEditor)
{
    // The last argument builds the document without an editor; the edit itself still works, only
    // undoing is refused.
    CtestPairDoc t(false, {}, false);
    t.Add("a", "one");
    EditLine(t, 1, "two");
    EXPECT_EQ(t.doc.Undo(), -1);
    EXPECT_EQ(t.doc.GetUndoKind(), 0);
    EXPECT_EQ(t.Text(1, 1), "two");
}
