// The pair editor's logic over a fake window: layout, mirroring, scrolling, typing, gestures,
// align mode and find.
#include "EditorFixture.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNDefs.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

// Takes int values because bytes above 0x7F, such as 0x93, would be a narrowing error in a list of
// signed char. The cast keeps the bit pattern, which is what the Shift-JIS comparisons need.
std::string S(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST(CeditNEditBase, TypedCharactersBecomeShiftJisBytes)
{
    struct Case
    {
        const char* name;
        std::u32string typed;
        std::string stored;
    };
    // Every code point is a separate OnChar call, so a combining mark arrives after its base. In
    // "ka-dakuten" U+FF76 and U+FF9E are two calls but must end as the single character 0x83 0x4B;
    // in "a-handakuten" the same kind of sequence must leave two characters, four bytes.
    const Case cases[] = {
        {"ascii", U"Ab 1", "Ab 1"},
        {"kanji", U"日本語", S({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA})},
        // Enter never stores a carriage return.
        {"enter", U"a\rb", "ab"},
        // Half-width katakana arrives full width; the voiced mark combines with it.
        {"ka-dakuten", U"\uFF76\uFF9E", S({0x83, 0x4B})},
        // A semi-voiced mark that cannot combine with ア is stored as its full-width form.
        {"a-handakuten", U"ア\uFF9F", S({0x83, 0x41, 0x81, 0x4B})},
        {"ha-handakuten", U"ハ\uFF9F", S({0x83, 0x70})},
        // A character without a Shift-JIS form is not inserted.
        {"no-sjis", U"a\u00E9b", "ab"},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps text, caret and any half-combined input of one case out of
        // the next.
        EditorRig rig;
        ASSERT_EQ(rig.status, 0);
        rig.Fill({{"", ""}});
        for (char32_t ch : c.typed) rig.edit.OnChar(ch);
        EXPECT_EQ(rig.Org(1), c.stored) << c.name;
    }
}

TEST(CeditNEditBase, HalfTypedCharacterIsDroppedOnFocusChange)
{
    EditorRig rig;
    rig.Fill({{"x", ""}});
    rig.edit.SetCaretPos(1, 1, 0, int16_t{0}, int16_t{1}, int16_t{0});
    // 0x93 is a Shift-JIS lead byte, so it cannot be stored by itself and has to wait for its
    // trail byte.
    rig.edit.OnCharByte(0x93);
    EXPECT_TRUE(rig.edit.HasPendingLead());
    rig.edit.OnKillFocus();
    EXPECT_FALSE(rig.edit.HasPendingLead());
    // 'a' is 0x61, which is also a valid trail byte. If 0x93 were still held, the two would pair
    // up into one character and the text would not be "xa".
    rig.edit.OnCharByte('a');
    EXPECT_EQ(rig.Org(1), "xa");
}

TEST(CeditNEditBase, PaneLayoutClampsNegativeHeights)
{
    EditorRig rig;
    rig.doc->SetPaneMode(2);
    rig.edit.SetSplitHeight(900);  // beyond the owner's 700 pixels
    // The upper editor gets the split height less 23 pixels, here 877, and is not cut down to the
    // owner's 700.
    EXPECT_EQ(rig.edit.GetHeight(), 900 - 23);
    CeditNEditBase lower;
    // This editor is created on the same fake window as the upper one, so both record their moves
    // in one list. moves.back() belongs to the lower editor only because its SetSplitHeight is the
    // last call before the check.
    ASSERT_EQ(lower.Create(&rig.window, 0x0800, rig.doc, 4, nullptr, nullptr, 0), 0);
    lower.SetSplitHeight(900);
    EXPECT_EQ(lower.GetHeight(), 0);
    EXPECT_EQ(rig.window.moves.back().h, 0);
    // The mode is changed on the document, and the editor is then resized to take it up. In mode 3
    // the upper editor has height 0 and reports itself hidden.
    rig.doc->SetPaneMode(3);
    rig.edit.ResizeToParent(1);
    EXPECT_EQ(rig.edit.GetHeight(), 0);
    EXPECT_TRUE(rig.edit.IsHiddenByPane());
}

TEST(CeditNEditBase, MirroringAndRedrawLock)
{
    EditorRig rig;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}});
    // The lower editor gets its own window here, so that what each editor draws can be checked
    // separately.
    CtestWindow lowerWindow;
    CeditNEditBase lower;
    ASSERT_EQ(lower.Create(&lowerWindow, 0x0800, rig.doc, 4, nullptr, nullptr, 0), 0);
    rig.doc->SetPaneMode(2);
    rig.edit.SetSplitHeight(300);
    lower.SetSplitHeight(300);
    CeditNEditBase::Link(rig.edit, lower);

    rig.window.surface.calls.clear();
    rig.edit.Redraw(int16_t{1}, 1, -1, int16_t{6});
    EXPECT_FALSE(rig.window.surface.Of("text").empty());
    EXPECT_FALSE(lowerWindow.surface.Of("text").empty()) << "the active editor drives its twin";

    // Locking the active editor also locks its linked twin, so the Redraw below must leave both
    // freshly cleared surfaces without a single call.
    rig.edit.LockRedraw();
    EXPECT_TRUE(lower.IsRedrawLocked());
    rig.window.surface.calls.clear();
    lowerWindow.surface.calls.clear();
    rig.edit.Redraw(int16_t{1}, 1, -1, int16_t{6});
    EXPECT_TRUE(rig.window.surface.calls.empty());
    EXPECT_TRUE(lowerWindow.surface.calls.empty());

    // The lower editor is not the active one: unlocking it frees only itself.
    lower.UnlockRedraw();
    EXPECT_FALSE(lower.IsRedrawLocked());
    EXPECT_TRUE(rig.edit.IsRedrawLocked());
    // The lower surface was cleared under the lock and the blocked Redraw added nothing, so this
    // text can come only from UnlockRedraw, which repaints without a further Redraw call.
    EXPECT_FALSE(lowerWindow.surface.Of("text").empty());
    EXPECT_TRUE(rig.window.surface.calls.empty());

    // Focus moves the drive to the lower editor.
    lower.OnSetFocus();
    EXPECT_TRUE(lower.IsActive());
    EXPECT_FALSE(rig.edit.IsActive());
}

TEST(CeditNEditBase, LargeDocumentScalesTheScrollBar)
{
    EditorRig rig;
    while (rig.doc->GetLineCount() > 0) rig.doc->DeleteSent(1, 0);
    // i equals the number of sentences already inserted, so each one goes to the end. The inserts
    // go straight to the document, hence the explicit RecalcLayout and Redraw before the scroll
    // range is read.
    for (int i = 0; i < 60000; ++i) rig.doc->InsertSent(i, "s", "", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 0);
    rig.edit.GetPairDisplay()->RecalcLayout(0);
    rig.edit.Redraw(int16_t{1}, 1, -1, int16_t{6});
    // The bar's range stops at 20000, so one bar position stands for 60000 / 20000 = 3 sentences.
    // Thumb position 100 below therefore has to give top sentence 100 * 3 = 300.
    EXPECT_EQ(rig.window.surface.scrollMax, 20000);
    rig.edit.OnVScroll(CeditNEditBase::kVsThumbTrack, 100);
    EXPECT_EQ(rig.edit.GetTopSent(), 300);
}

TEST(CeditNEditBase, WheelCountsNotchesFromPartialRotations)
{
    EditorRig rig;
    std::vector<std::pair<std::string, std::string>> many(60, {"text", "text"});
    rig.Fill(many);
    // A sentence takes two rows: its text and the gap below it.
    rig.window.wheelLines = 2;
    // -60 of 120 is half a notch downwards. The editor must carry it over to the next call;
    // rounding each call by itself would give 0 both times and never scroll.
    rig.edit.OnMouseWheel(-60, 120);
    EXPECT_EQ(rig.edit.GetTopSent(), 1) << "half a notch scrolls nothing";
    // Now -60 - 60 = -120 makes a full notch: 2 wheel lines, so 2 rows, which is one sentence, and
    // the top goes from 1 to 2.
    rig.edit.OnMouseWheel(-60, 120);
    EXPECT_EQ(rig.edit.GetTopSent(), 2) << "two halves make one notch";
    // No rotation must scroll nothing, which also shows that the completed notch was used up and
    // is not counted again.
    rig.edit.OnMouseWheel(0, 120);
    EXPECT_EQ(rig.edit.GetTopSent(), 2);
}

TEST(CeditNEditBase, GestureRecorder)
{
    CeditNEditBase e;
    e.StartGesture(100, 100);
    e.FeedGesture(110, 100);  // under the threshold: nothing, the point stays
    // Distance is measured from the last accepted point, still (100, 100). Small moves thus add
    // up: 121 is 21 away from the start though only 11 from the previous move.
    e.FeedGesture(121, 100);  // 21 to the right of the start
    EXPECT_EQ(e.GetGestures()[0], 6);
    // Alternating strokes: the sixth different one overwrites the fifth slot, the count stays 4.
    int32_t y = 100;
    // The comma operator guarantees that y is updated in the first call before the second reads
    // it. Each pass feeds two moves: i = 0 gives (121, 130) and (151, 130), i = 1 gives (121, 100)
    // and (181, 100).
    for (int i = 0; i < 6; ++i) e.FeedGesture(121, y += (i % 2 ? -30 : 30)), e.FeedGesture(121 + 30 * (i + 1), y);
    EXPECT_EQ(e.GetGestureCount(), 4);
    // The last move fed ran right, from (121, 100) to (301, 100), and the result is again 6, the
    // code that the first rightward stroke recorded.
    EXPECT_EQ(e.StopGesture(), 6);
    e.FeedGesture(500, 500);
    EXPECT_EQ(e.GetGestureCount(), 4) << "a stopped recorder takes no moves";
}

TEST(CeditNEditBase, AutoscrollTimerRunsOnlyOutsideWhileDragging)
{
    EditorRig rig;
    rig.Fill({{"one", "two"}});
    rig.edit.OnLButtonDown(60, 10);
    // y = 5000 is far below the window, so the drag starts timer 1. Coming back inside at y = 20
    // has to stop it again.
    rig.edit.OnMouseMove(60, 5000, true);
    EXPECT_EQ(rig.window.timers.count(1), 1u);
    rig.edit.OnMouseMove(60, 20, true);
    EXPECT_TRUE(rig.window.timers.empty());
    // The timer is started once more so that the button release happens while it runs; the release
    // must end both the timer and the mouse capture.
    rig.edit.OnMouseMove(60, 5000, true);
    rig.edit.OnLButtonUp(60, 5000);
    EXPECT_TRUE(rig.window.timers.empty());
    EXPECT_FALSE(rig.window.capture);
}

// ----------------------------------------------------------------------------------------------
// Align mode

std::vector<std::pair<std::string, std::string>> Numbered(int n)
{
    std::vector<std::pair<std::string, std::string>> v;
    // Each text carries its starting number, so after a move or join the text itself shows which
    // sentence it came from.
    for (int i = 1; i <= n; ++i) v.push_back({"o" + std::to_string(i), "t" + std::to_string(i)});
    return v;
}

TEST(CeditNEditBaseAlign, DeletingBlocksDeletesShiftedEntries)
{
    EditorRig rig;
    rig.Fill(Numbered(10));
    rig.edit.SetAlignMode(1);
    // The blocks are marked out of order on purpose. Deleting 3 moves o5 up to position 4, so a
    // later delete at position 5 would hit o6 unless the command allows for the shift.
    for (int s : {9, 3, 5}) rig.edit.ToggleOrgBlock(s);
    EXPECT_TRUE(rig.edit.IsOrgBlock(5));
    EXPECT_EQ(rig.edit.AlignDeleteLines(), 1);
    std::vector<std::string> left;
    for (int s = 1; s <= rig.doc->GetSentCount(); ++s) left.push_back(rig.Org(s));
    EXPECT_EQ(left, (std::vector<std::string>{"o1", "o2", "o4", "o6", "o7", "o8", "o10"}));
    // The command also empties the block list, so no mark is left pointing at a renumbered
    // sentence.
    EXPECT_FALSE(rig.edit.HasBlocksOnlyOneSide());
}

TEST(CeditNEditBaseAlign, BlockListsAndPredicates)
{
    EditorRig rig;
    rig.Fill(Numbered(5));
    rig.edit.SetAlignMode(1);
    // The return value tells the first block apart: -1 for an empty list, while the later calls
    // here return the number of the sentence toggled, whether it goes on or off.
    EXPECT_EQ(rig.edit.ToggleOrgBlock(4), -1) << "the first block of an empty list";
    EXPECT_EQ(rig.edit.ToggleOrgBlock(2), 2);
    EXPECT_TRUE(rig.edit.HasTwoBlocksOneSide());
    EXPECT_EQ(rig.edit.ToggleOrgBlock(4), 4);  // toggled off
    EXPECT_TRUE(rig.edit.HasOneBlockOneSide());
    rig.edit.ToggleTrnBlock(1);
    EXPECT_TRUE(rig.edit.HasBlocksBothSides());
    EXPECT_FALSE(rig.edit.HasBlocksOnlyOneSide());
    // Switching on again keeps the lists.
    rig.edit.SetAlignMode(1);
    EXPECT_TRUE(rig.edit.IsOrgBlock(2));
    // A command whose blocks do not fit empties them and does nothing.
    EXPECT_EQ(rig.edit.AlignSwapBlocks(), 0);
    // One original block (2) and one translation block (1) were marked, but a swap works on two
    // blocks of the same side, as the swap case in JoinsAndSwaps does with 1 and 5.
    EXPECT_FALSE(rig.edit.IsOrgBlock(2));
    EXPECT_EQ(rig.Org(2), "o2");
}

TEST(CeditNEditBaseAlign, JoinsAndSwaps)
{
    struct Case
    {
        const char* name;
        int16_t (CeditNEditBase::*op)();
        // Prev and next name the block that receives the text, head and tail the end where it is
        // added. With {2, 4}, next-head puts o2 before o4 in sentence 4. Source sentences become
        // empty but stay, so the later pairs keep their numbers.
        std::vector<int> blocks;
        std::vector<std::string> org;
    };
    // A JE document: the original is Japanese, joined without a space.
    const Case cases[] = {
        {"prev-tail", &CeditNEditBase::AlignJoinPrevTail, {2, 3, 4}, {"o1", "o2o3o4", "", "", "o5"}},
        {"next-head", &CeditNEditBase::AlignJoinNextHead, {2, 4}, {"o1", "", "o3", "o2o4", "o5"}},
        {"next-tail", &CeditNEditBase::AlignJoinNextTail, {2, 4}, {"o1", "", "o3", "o4o2", "o5"}},
        {"prev-head", &CeditNEditBase::AlignJoinPrevHead, {2, 4}, {"o1", "o4o2", "o3", "", "o5"}},
        {"swap", &CeditNEditBase::AlignSwapBlocks, {1, 5}, {"o5", "o2", "o3", "o4", "o1"}},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        rig.Fill(Numbered(5));
        rig.edit.SetAlignMode(1);
        for (int b : c.blocks) rig.edit.ToggleOrgBlock(b);
        // The parentheses around the member pointer expression are required, because a call binds
        // tighter than .* does.
        EXPECT_EQ((rig.edit.*c.op)(), 1) << c.name;
        std::vector<std::string> org;
        for (int s = 1; s <= 5; ++s) org.push_back(rig.Org(s));
        EXPECT_EQ(org, c.org) << c.name;
    }
}

TEST(CeditNEditBaseAlign, PairingJoinsTheOtherSideAndFixesThePair)
{
    EditorRig rig;
    rig.Fill(Numbered(4));
    rig.edit.SetAlignMode(1);
    rig.edit.ToggleOrgBlock(1);
    rig.edit.ToggleTrnBlock(2);
    rig.edit.ToggleTrnBlock(3);
    // Translations 2 and 3 are joined and placed beside original 1. The t1 that stood there moves
    // down to 2, and 3 is left empty, so no text is lost.
    EXPECT_EQ(rig.edit.AlignSetPair(), 1);
    EXPECT_EQ(rig.Trn(1), "t2 t3") << "the English translation side is joined with a space";
    EXPECT_EQ(rig.Trn(2), "t1");
    EXPECT_EQ(rig.Trn(3), "");
    EXPECT_EQ(rig.doc->GetAlignMark(1, 1), 2);
    EXPECT_FALSE(rig.edit.HasBlocksBothSides());
}

TEST(CeditNEditBaseAlign, RerunWithoutAnAlignmentManagerIsNotAvailable)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill(Numbered(2));
    // No SetAutoAlign call was made on this rig, so the rerun has to return 0 and tell the user
    // instead of using a missing manager.
    EXPECT_EQ(rig.edit.RerunAutoAlign(), 0);
    ASSERT_FALSE(rec->Shown().empty());
    EXPECT_NE(rec->Shown().back().text.find("利用できません"), std::string::npos);
}

// An alignment that reverses the document's pairs, or fails with a reason.
class CfakeAutoAlign : public IeditNAutoAlign
{
public:
    int32_t Rerun(CdataNBase& doc, std::string& message) override
    {
        // The note is handed over before the success check, so a failed run can still give its
        // reason.
        message = note;
        if (!succeed) return 0;
        const int32_t n = doc.GetSentCount();
        std::vector<std::pair<std::string, std::string>> pairs;
        // All pairs are copied into strings before the first delete, since the texts are gone from
        // the document afterwards. Reading from n down to 1 gives the reversed order.
        for (int32_t i = n; i >= 1; --i) pairs.emplace_back(doc.GetText(i, 0, 1), doc.GetText(i, 1, 1));
        // The remaining sentences move up after each delete, so removing sentence 1 n times
        // empties the document.
        for (int32_t i = 0; i < n; ++i) doc.DeleteSent(1, 1);
        for (const auto& p : pairs)
            doc.InsertSent(doc.GetLineCount(), p.first.c_str(), p.second.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1),
                           nullptr, 0, 1);
        return n;
    }
    bool succeed = true;
    std::string note;
};

TEST(CeditNEditBaseAlign, RerunShowsCompletionAndItsNoteOrTheFailureReason)
{
    struct Case {
        bool succeed;
        std::string note;
        int32_t result;
        std::vector<std::string> shown;
    };
    // On success the completion message comes first and a non-empty note follows it. On failure
    // only the reason is shown, and with an empty reason nothing at all. The result 3 is the
    // sentence count returned by the fake.
    const Case cases[] = {
        {true, "", 3, {"自動アラインの再実行が完了しました。"}},
        {true, "note", 3, {"自動アラインの再実行が完了しました。", "note"}},
        {false, "自動アラインの実行をキャンセルしました", 0, {"自動アラインの実行をキャンセルしました"}},
        {false, "", 0, {}},
    };
    for (const auto& c : cases) {
        CmsgScopedRecorder rec;
        EditorRig rig;
        rig.Fill(Numbered(3));
        // The caret starts on the last pair, so that its move to pair 1 after a successful run can
        // be seen.
        rig.edit.SetCaretPos(3, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
        CfakeAutoAlign align;
        align.succeed = c.succeed;
        align.note = c.note;
        rig.edit.SetAutoAlign(&align);
        const std::string firstBefore = rig.Org(1);
        EXPECT_EQ(rig.edit.RerunAutoAlign(), c.result) << c.note;
        std::vector<std::string> shown;
        for (const auto& m : rec->Shown()) shown.push_back(m.text);
        EXPECT_EQ(shown, c.shown) << c.note;
        EXPECT_EQ(rig.Org(1) != firstBefore, c.succeed) << c.note;
        if (c.succeed) {
            int32_t sentence = 0, offset = 0, sub = 0;
            int16_t side = 0;
            rig.edit.GetCaretPos(sentence, offset, sub, side);
            EXPECT_EQ(sentence, 1) << "the caret goes to the first pair";
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Find

TEST(CeditNEditBaseFind, NearestOfSeveralStringsWins)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"zz abc xyz", ""}, {"abc", ""}});
    // The null search string below makes FindString use this list. In "zz abc xyz", "bc" is at 4
    // and "xyz" at 7, so the second entry wins by position, and the selection runs from 4 to 6,
    // end exclusive.
    rig.edit.GetFindList() = {"xyz", "bc"};
    EXPECT_GT(rig.edit.FindString(CeditNEditBase::kFindForward, nullptr, nullptr, 0), 0);
    int32_t s1, o1, s2, o2;
    int16_t a, b;
    rig.edit.GetSelection(s1, o1, a, s2, o2, b);
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(o1, 4);
    EXPECT_EQ(o2, 6);
    // From the caret at the end of that match the next one is xyz.
    EXPECT_GT(rig.edit.FindString(CeditNEditBase::kFindForward, nullptr, nullptr, 0), 0);
    rig.edit.GetSelection(s1, o1, a, s2, o2, b);
    EXPECT_EQ(o1, 7);
    // Equal positions: the later string of the list sets the length.
    rig.edit.SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    // Both strings match at offset 3, so only the length can tell which one was taken: 3 for
    // "abc", 2 for "ab".
    rig.edit.GetFindList() = {"ab", "abc"};
    rig.edit.FindString(CeditNEditBase::kFindForward, nullptr, nullptr, 0);
    rig.edit.GetSelection(s1, o1, a, s2, o2, b);
    EXPECT_EQ(o2 - o1, 3);
}

TEST(CeditNEditBaseFind, MissWithoutWrapShowsBothMessagesAndKeepsTheCaret)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"abc", ""}, {"def", ""}});
    // The only "abc" is in sentence 1, behind the caret, so a forward search without kFindWrap
    // cannot reach it.
    rig.edit.SetCaretPos(2, 1, 0, int16_t{0}, int16_t{1}, int16_t{0});
    EXPECT_EQ(rig.edit.FindString(CeditNEditBase::kFindForward, "abc", nullptr, 1), -1);
    const auto ids = rec->ShownIds();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], 40032u);
    EXPECT_EQ(rec->Shown().back().text, "見つかりませんでした。");
    int32_t s, o, sub;
    int16_t side;
    rig.edit.GetCaretPos(s, o, sub, side);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(o, 1);
}

TEST(CeditNEditBaseFind, ReplaceAllEndsWhenTheReplacementHoldsThePattern)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"a-a", ""}, {"xa", ""}});
    rig.edit.GetFindList() = {"a"};
    rig.edit.SetFindDialogOpen(true);
    // With wrapping on, the search could come back to the "aa" it has just written and find "a"
    // again without end. The count must stay at the three matches of the starting text: two in
    // "a-a" and one in "xa".
    const int32_t n = rig.edit.ReplaceAll(CeditNEditBase::kFindForward | CeditNEditBase::kFindWrap, "aa");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rig.Org(1), "aa-aa");
    EXPECT_EQ(rig.Org(2), "xaa");
}

TEST(CeditNEditBaseFind, ReplaceComparesTheWholeSelection)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    const std::string longText(300, 'q');
    rig.Fill({{longText + "Z" + longText + "Y", ""}});
    rig.edit.SetFindDialogOpen(true);
    // The selection and the string agree in their first 250 bytes but not after.
    rig.edit.SelectRange(1, 0, 0, 1, 301, 0, 2);
    // The selection is 300 q and Z, the string 300 q and Y, so they differ only in byte 301. A
    // comparison of just the leading bytes would replace the wrong text.
    EXPECT_EQ(rig.edit.Replace(CeditNEditBase::kFindForward, (longText + "Y").c_str(), "R", 0), -1);
    EXPECT_EQ(rig.Org(1), longText + "Z" + longText + "Y");
    rig.edit.SelectRange(1, 0, 0, 1, 301, 0, 2);
    rig.edit.Replace(CeditNEditBase::kFindForward, (longText + "Z").c_str(), "R", 0);
    EXPECT_EQ(rig.Org(1), "R" + longText + "Y");
    // Replacing needs one sentence.
    rig.Fill({{"ab", ""}, {"cd", ""}});
    rig.edit.SelectRange(1, 0, 0, 2, 1, 0, 2);
    // This selection runs from sentence 1 into sentence 2, so the replace is refused with -1.
    EXPECT_EQ(rig.edit.FindString(CeditNEditBase::kFindReplace, "x", "y", 0), -1);
}

class CfakeEngine : public CengineAccessBase
{
public:
    int Request(int type, CengineAccessParam* param) override
    {
        EXPECT_EQ(type, EengineRequest::kFindUnknownWord);
        // Text and length are copied for each request, so the test can check them after the call,
        // when the parameter object may be gone.
        texts.push_back(param->GetFindUnknownWordText());
        lengths.push_back(param->GetFindUnknownWordTextLength());
        const std::string& t = param->GetFindUnknownWordText();
        // The search starts at the offset in the request, so a word before that point is not
        // reported again.
        const size_t at = t.find("QQ", static_cast<size_t>(param->GetFindUnknownWordOffset()));
        if (at == std::string::npos) {
            SetResultCode(0);
        } else {
            param->SetFindUnknownWordResult(static_cast<int>(at), 2, "QQ dict");
            SetResultCode(1);
        }
        // The return value is 1 in both cases; whether a word was found is carried by the result
        // code alone.
        return 1;
    }
    std::vector<std::string> texts;
    std::vector<int> lengths;
};

TEST(CeditNEditBaseFind, UnknownWordSearchSendsTheWholeOriginal)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    const std::string big(5000, 'a');
    rig.Fill({{big + "QQ", ""}, {"none", ""}});
    CfakeEngine engine;
    rig.edit.SetEngineAccess(&engine);
    int32_t s = 1, o = 0;
    std::string dict;
    EXPECT_EQ(rig.edit.FindUnknownWord(s, o, dict, 1), 1);
    ASSERT_FALSE(engine.texts.empty());
    EXPECT_EQ(engine.texts[0].size(), 5002u);
    EXPECT_EQ(engine.lengths[0], 5002);
    // The offset comes back behind the word found, 5000 + 2, so the next call with the same
    // variables continues after it.
    EXPECT_EQ(o, 5002);
    EXPECT_EQ(dict, "QQ dict");
    // With continueSearch 0 only the starting sentence is looked at.
    s = 2;
    o = 0;
    EXPECT_EQ(rig.edit.FindUnknownWord(s, o, dict, 0), 0);
    // Even without a hit, the sentence number has moved on past the one searched, from 2 to 3.
    EXPECT_EQ(s, 3);
    // The caret on the translation side: the search does nothing.
    engine.texts.clear();
    rig.edit.SetCaretPos(1, 0, 0, int16_t{1}, int16_t{1}, int16_t{0});
    rig.edit.StartUnknownWordSearch();
    EXPECT_TRUE(engine.texts.empty());
}

}  // namespace
