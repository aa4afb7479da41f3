// Keys, typing and clicks of the pair display reaching a real pair document.
#include "DisplayFixture.h"

#include "modules/edit/CeditNPairEdits.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values go to OnKeyCommand as plain numbers, so their order must match the key numbering
// there.
enum { kTab = 0, kEnter, kBack, kDelete, kHome, kEnd };

struct EditRig : DisplayRig
{
    // The document comes from the base class and so exists before edits is bound to it. The three
    // sentences go straight into the document, and the editor is then pointed at edits, which has
    // to happen before a test sends keys.
    EditRig() : edits(pair.doc)
    {
        Add("abc", "xyz");
        Add("d" KAN "e", "uvw");
        Add("fg", "st");
        editor.edits = &edits;
        Top();
    }
    void Caret(int32_t s, int32_t o, int16_t side = 0)
    {
        display.SetCaretPos(s, o, 0, side);
        // Drops any selection left by an earlier step, so the next key acts at the caret and not
        // on a range.
        display.ResetSelection(2, 0);
    }
    void Key(int key, int16_t shift = 0) { display.OnKeyCommand(key, 0, shift); }
    std::string Org(int32_t s) { return Side(s, kNSideOrg); }
    std::string Trn(int32_t s) { return Side(s, kNSideTrn); }
    std::string Side(int32_t s, uint16_t side)
    {
        const char* t = pair.doc.GetText(s, side, kNNumberSent);
        // The marker tells a missing sentence apart from one whose text is empty.
        return t ? t : "<none>";
    }
    DeditNPos Pos() const
    {
        DeditNPos p;
        display.GetCaretPos(p);
        return p;
    }
    CmsgScopedRecorder shown;
    CeditNPairEdits edits;
};

TEST(PairEdits, TypingAndDeletingAreUndoableStepsOfTheDocument)
{
    EditRig rig;
    rig.Caret(1, 1);
    rig.display.InsertChar('X', 0);
    EXPECT_EQ(rig.Org(1), "aXbc");
    EXPECT_EQ(rig.Pos().offset, 2);
    rig.Caret(2, 1);
    rig.Key(kDelete);  // both bytes of the kanji
    EXPECT_EQ(rig.Org(2), "de");
    rig.Caret(2, 0, kNSideTrn);
    // Both bytes of the character arrive in one call, so it is stored, and later removed by one
    // backspace, as a unit.
    rig.display.InsertChar(0x8A, 0xBF);
    EXPECT_EQ(rig.Trn(2), KAN "uvw");
    rig.Key(kBack);
    EXPECT_EQ(rig.Trn(2), "uvw");
    EXPECT_EQ(rig.editor.refusals, 0);
    // Only changes of the original refresh the bookmark pane's entry.
    EXPECT_EQ(rig.editor.bookmarkUpdates, (std::vector<int32_t>{1, 2, 2}));

    // The four edits above are four undo steps, taken back from the last to the first, with no
    // merging of neighbouring keystrokes.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(rig.pair.doc.Undo(), 0) << i;
    EXPECT_EQ(rig.Org(1), "abc");
    EXPECT_EQ(rig.Org(2), "d" KAN "e");
    EXPECT_EQ(rig.Trn(2), "uvw");
}

TEST(PairEdits, EnterSplitsAndBackspaceJoinsBack)
{
    EditRig rig;
    rig.editor.lastBookmark = 3;
    rig.Caret(1, 1);
    rig.Key(kEnter);
    ASSERT_EQ(rig.pair.doc.GetSentCount(), 4);
    EXPECT_EQ(rig.Org(1), "a");
    EXPECT_EQ(rig.Org(2), "bc");
    EXPECT_EQ(rig.Pos().sent, 2);
    EXPECT_EQ(rig.Pos().offset, 0);
    rig.Key(kBack);
    ASSERT_EQ(rig.pair.doc.GetSentCount(), 3);
    EXPECT_EQ(rig.Org(1), "a bc") << "the document spaces two one-byte characters at the seam";
    EXPECT_EQ(rig.Pos().sent, 1);
    // The caret stops at the seam, behind the "a" and in front of the space that the join put in.
    EXPECT_EQ(rig.Pos().offset, 1);
    // Both moved sentences at or before the last bookmark: the whole pane refreshes each time.
    EXPECT_EQ(rig.editor.bookmarkUpdates, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(rig.editor.refusals, 0);
}

TEST(PairEdits, RangeDeletionAndRefusals)
{
    EditRig rig;
    // Offsets 1 to 3 cover "bc", so one key press removes both bytes.
    rig.display.SelectRange(1, 1, 0, 1, 3, 0, 0);
    rig.Key(kDelete);
    EXPECT_EQ(rig.Org(1), "a");
    EXPECT_EQ(rig.editor.bookmarkUpdates, (std::vector<int32_t>{0}));

    rig.Caret(1, 0);
    rig.Key(kBack);  // nothing before sentence 1
    EXPECT_EQ(rig.editor.refusals, 1);
    rig.Caret(3, 2);
    rig.Key(kDelete);  // nothing after the last sentence
    EXPECT_EQ(rig.editor.refusals, 2);
    EXPECT_EQ(rig.pair.doc.GetSentCount(), 3);
}

TEST(PairEdits, PartBoundaryIsNeitherTypedIntoNorJoined)
{
    EditRig rig;
    rig.Add("sep", "", kNFlagSeparator);
    rig.Add("hi", "ho");
    // The two sentences were added after the rig had been set up, so the layout has to be computed
    // again.
    rig.display.RecalcLayout(0);
    const int32_t sep = 4;
    ASSERT_TRUE(rig.edits.IsPartBoundary(sep));
    EXPECT_FALSE(rig.edits.IsPartBoundary(3));
    EXPECT_NE(rig.edits.InsertChar(sep, 0, 0, 'Q', 0), 0);
    // The join partner of this sentence would be the separator in front of it, so both texts must
    // survive unchanged.
    EXPECT_NE(rig.edits.JoinSent(sep + 1), 0);
    EXPECT_NE(rig.edits.SetLockState(sep, 1), 0);
    EXPECT_EQ(rig.Org(sep), "sep");
    EXPECT_EQ(rig.Org(sep + 1), "hi");
    EXPECT_NE(rig.edits.JoinSent(1), 0) << "sentence 1 has nothing before it";
}

TEST(PairEdits, ShiftKeysBreakAndJoinOneSide)
{
    EditRig rig;
    rig.Caret(1, 1, kNSideTrn);
    rig.Key(kEnter, 1);
    ASSERT_EQ(rig.editor.refusals, 0);
    EXPECT_EQ(rig.Trn(1), "x");
    EXPECT_EQ(rig.Trn(2), "yz");
    // The translations below move down by one to make room, while the originals keep their places,
    // so the pairing shifts from here on.
    EXPECT_EQ(rig.Trn(3), "uvw");
    EXPECT_EQ(rig.Org(2), "d" KAN "e") << "the other side stays";
    EXPECT_EQ(rig.Pos().sent, 2);

    rig.Caret(2, 0, kNSideTrn);
    rig.Key(kBack, 1);
    ASSERT_EQ(rig.editor.refusals, 0);
    EXPECT_EQ(rig.Trn(1), "x yz");
    EXPECT_EQ(rig.Trn(2), "uvw");
    EXPECT_EQ(rig.Pos().sent, 1);
    EXPECT_EQ(rig.Pos().offset, 1);

    rig.Caret(1, 3, kNSideTrn);
    rig.Key(kDelete, 1);
    // The caret is at 3 in the four-byte "x yz", not at its end, yet no character is deleted: the
    // key joins the whole next translation.
    EXPECT_EQ(rig.Trn(1), "x yz uvw");
    EXPECT_EQ(rig.Trn(2), "st");
    EXPECT_EQ(rig.editor.bookmarkUpdates, (std::vector<int32_t>{0, 0, 0}));

    // Nothing before the first sentence to join with.
    rig.Caret(1, 0, kNSideTrn);
    rig.Key(kBack, 1);
    EXPECT_EQ(rig.editor.refusals, 1);
    EXPECT_EQ(rig.Trn(1), "x yz uvw");

    // An OOXML original keeps its sentences: the keys do nothing at all.
    const std::string before = rig.Trn(1);
    rig.editor.ooxml = true;
    rig.Caret(1, 1, kNSideTrn);
    rig.Key(kEnter, 1);
    EXPECT_EQ(rig.Trn(1), before);
    // The count is still the 1 from the refused join above, so this key was ignored without even a
    // refusal.
    EXPECT_EQ(rig.editor.refusals, 1);
}

TEST(PairEdits, LockClicksAreUndoable)
{
    EditRig rig;
    // The attribute column's left click toggles the translation lock.
    int32_t x = 0, y = 0;
    // Only y is used from this point, to find the row of sentence 2. The click itself goes to the
    // column at the left edge.
    rig.display.GetCharPoint(2, 0, 0, 0, &x, &y);
    const int32_t attrX = 5;
    rig.display.OnButtonDown(attrX, y + 2, 0);
    rig.display.OnButtonUp(attrX, y + 2);
    EXPECT_EQ(rig.pair.doc.GetLockState(2, kNNumberSent), 1);
    ASSERT_EQ(rig.pair.doc.Undo(), 0);
    EXPECT_EQ(rig.pair.doc.GetLockState(2, kNNumberSent), 0);
}

TEST(PairEdits, BookmarkCellClickTogglesTheCurrentCategory)
{
    EditRig rig;
    rig.pair.doc.SetBookmarkCategories({{"todo", 0x00ff00}});
    // The click acts on the current category, so one must exist and be selected first.
    rig.pair.doc.SetCurBookmarkCategory(0);
    rig.display.SetColumnWidth(CeditNDisplay::kDispBookmark, 1);
    rig.display.RecalcLayout(0);
    rig.Top();
    // Rows are 16 high below a margin of 4, and 8 aims at the middle: 12 for sentence 1, and 2 *
    // 16 + 12 = 44 for sentence 2.
    const int32_t row1 = 4 + 8, row2 = 2 * 16 + 4 + 8;  // sentence 2 starts on row 3
    rig.display.OnButtonDown(2, row1, 0);
    EXPECT_EQ(rig.display.OnButtonUp(2, row1), 13);
    EXPECT_TRUE(rig.pair.doc.IsInCurCategory(1, kNNumberSent));
    // Pressed on one sentence, released on another: nothing changes.
    rig.display.OnButtonDown(2, row1, 0);
    rig.display.OnButtonUp(2, row2);
    EXPECT_TRUE(rig.pair.doc.IsInCurCategory(1, kNNumberSent));
    EXPECT_FALSE(rig.pair.doc.IsInCurCategory(2, kNNumberSent));
    // A complete second click on the same sentence takes the mark away again.
    rig.display.OnButtonDown(2, row1, 0);
    rig.display.OnButtonUp(2, row1);
    EXPECT_FALSE(rig.pair.doc.IsInCurCategory(1, kNNumberSent));
    EXPECT_EQ(rig.Org(1), "abc") << "no text changed";
}

}  // namespace
