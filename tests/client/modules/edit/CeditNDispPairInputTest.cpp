/*
 * Feeds keys, typed characters and mouse events to the two-column sentence display and checks the
 * caret, selection, picks, cursor shape and document afterwards. InputRig supplies three sentences
 * and a recording edit interface: the display turns input into calls on that interface, text and
 * lock changes are carried out on the document, and joins and splits are just logged. Input the
 * display turns down is counted in the editor's refusals. Tests that change text directly flush it
 * and set up the view again before sending input, and a mouse gesture is a press, optional drags
 * and a release in that order.
 */
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

// The document's edits as the pair-document operations will make them: characters go straight
// into the side's text, joins and splits are only recorded.
class CtestEdits : public IeditNPairEdits
{
public:
    explicit CtestEdits(CdataNBase& doc) : m_doc(doc) {}

    // A second byte of 0 means a single-byte character; otherwise both bytes go in together as one
    // character. Offsets count bytes, and an offset past the end makes std::string throw.
    int16_t InsertChar(int32_t sent, int16_t side, int32_t offset, uint8_t first, uint8_t second) override
    {
        std::string t = m_doc.GetText(sent, static_cast<uint16_t>(side), kNNumberSent);
        std::string ins(1, static_cast<char>(first));
        if (second) ins += static_cast<char>(second);
        t.insert(static_cast<size_t>(offset), ins);
        log.push_back("insert " + std::to_string(sent) + ":" + std::to_string(offset) + " " + ins);
        return m_doc.SetText(sent, static_cast<uint16_t>(side), t.c_str(), kNNumberSent, 1, 0);
    }
    int16_t DeleteChars(int32_t sent, int16_t side, int32_t offset, int32_t count) override
    {
        std::string t = m_doc.GetText(sent, static_cast<uint16_t>(side), kNNumberSent);
        // A count reaching past the end is cut by std::string, but an offset past the end throws.
        t.erase(static_cast<size_t>(offset), static_cast<size_t>(count));
        log.push_back("delete " + std::to_string(sent) + ":" + std::to_string(offset) + "+" + std::to_string(count));
        return m_doc.SetText(sent, static_cast<uint16_t>(side), t.c_str(), kNNumberSent, 1, 0);
    }
    int16_t DeleteRange(const DeditNSelection& r, int16_t flag) override
    {
        log.push_back("range " + std::to_string(r.startSent) + ":" + std::to_string(r.startOffset) + "-" +
                      std::to_string(r.endSent) + ":" + std::to_string(r.endOffset) + " flag " + std::to_string(flag));
        // A range within one sentence is really deleted, so it leaves two log lines, "range" and
        // then "delete". For 2 to 28 the count is 26. A range over several sentences is logged and
        // reported as done without touching the text.
        if (r.startSent == r.endSent) return DeleteChars(r.startSent, r.startSide, r.startOffset, r.endOffset - r.startOffset) == 0 ? 0 : -1;
        return 0;
    }
    // Success is reported but the document keeps its sentences, so after a split or join the tests
    // still see the old numbering.
    int16_t SplitSent(int32_t sent, int16_t side, int32_t offset) override
    {
        log.push_back("split " + std::to_string(sent) + ":" + std::to_string(side) + ":" + std::to_string(offset));
        return 0;
    }
    int16_t JoinSent(int32_t sent) override
    {
        log.push_back("join " + std::to_string(sent));
        return 0;
    }
    int16_t JoinAligned(int16_t side, int32_t first, int32_t second) override
    {
        log.push_back("align " + std::to_string(side) + ":" + std::to_string(first) + "+" + std::to_string(second));
        return 0;
    }
    bool IsPartBoundary(int32_t sent) override { return sent == boundary; }
    // Passed on to the document as well as logged, since the next click decides from the stored
    // state whether to lock or unlock.
    int16_t SetLockState(int32_t sent, uint16_t state) override
    {
        log.push_back("lock " + std::to_string(sent) + "=" + std::to_string(state));
        return m_doc.SetLockState(sent, state, kNNumberSent, 0);
    }

    std::vector<std::string> log;
    // Sentence numbers start at 1, so -1 means that no sentence is a part boundary.
    int32_t boundary = -1;

private:
    CdataNBase& m_doc;
};

// Sentence 2's original wraps after its 24th letter (rows 3 and 4).
struct InputRig : DisplayRig
{
    // The base class is constructed first, so the document exists by the time the edits take their
    // reference to it.
    InputRig() : edits(pair.doc)
    {
        Add("aaa", "bbb");
        // The text column holds 24 letters of 8 pixels, so 30 letters fill row 3 and put 6 on row
        // 4. With the extra row after each sentence, sentence 1 has rows 1 and 2, sentence 2 rows
        // 3 to 5, and sentence 3 starts on row 6. The mouse tests rely on these rows.
        Add(std::string(30, 'c').c_str(), "t");
        Add("d", "");
        editor.edits = &edits;
        Top();
    }
    void Caret(int32_t s, int32_t o, int16_t sub = 0, int16_t side = 0)
    {
        display.SetCaretPos(s, o, sub, side);
        // Without the reset an earlier anchor could remain, and a following Shift key would extend
        // from there instead of from this position.
        display.ResetSelection(2, 0);
    }
    // Order is sentence, byte offset, sub, side, the same as the arguments of Caret. Side 0 is the
    // original and 1 the translation. Sub 1 puts the caret behind the character at the offset,
    // which is how the end of a wrapped row is told from the start of the next.
    std::tuple<int32_t, int32_t, int16_t, int16_t> Pos() const
    {
        DeditNPos p;
        display.GetCaretPos(p);
        return {p.sent, p.offset, p.sub, p.side};
    }
    CtestEdits edits;
};

// The order gives the key codes that OnKeyCommand receives, 0 to 11, so entries cannot be moved or
// inserted freely.
enum { kTab = 0, kEnter, kBack, kDelete, kHome, kEnd, kPageDown, kPageUp, kUp, kDown, kRight, kLeft };

// A starting caret, the keys to send and the caret expected afterwards, both in the order of Pos.
// The last value is the number of refusals; a refused key must also leave the caret where it was.
struct KeyCase
{
    const char* name;
    std::tuple<int32_t, int32_t, int16_t, int16_t> from;
    std::vector<std::pair<int, int>> keys;  // key code, control
    std::tuple<int32_t, int32_t, int16_t, int16_t> to;
    int refusals;
};

class Keys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(Keys, MoveTheCaretOrRefuse)
{
    const KeyCase& k = GetParam();
    InputRig rig;
    rig.Caret(std::get<0>(k.from), std::get<1>(k.from), std::get<2>(k.from), std::get<3>(k.from));
    // The last argument, Shift, stays 0, so these keys move the caret without selecting.
    for (auto [key, control] : k.keys) rig.display.OnKeyCommand(key, static_cast<int16_t>(control), 0);
    EXPECT_EQ(rig.Pos(), k.to);
    EXPECT_EQ(rig.editor.refusals, k.refusals);
}

using P = std::tuple<int32_t, int32_t, int16_t, int16_t>;
// The wrap falls between offsets 23 and 24 of sentence 2. Right from 23 first shows the caret at
// the end of the upper row, as 23 with sub 1, and a second Right reaches 24 at the start of the
// lower row. Left from 24 goes back to 23 with sub 1. Down within the sentence adds one row of 24
// letters, so 2 becomes 26, and Up takes it away again. Moves beyond the first or last sentence
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeyCase{"right_at_wrap_shows_line_end_then_next_start", P{2, 23, 0, 0}, {{kRight, 0}}, P{2, 23, 1, 0}, 0},
                      KeyCase{"right_twice_at_wrap", P{2, 23, 0, 0}, {{kRight, 0}, {kRight, 0}}, P{2, 24, 0, 0}, 0},
                      KeyCase{"left_from_row_start_stays_after", P{2, 24, 0, 0}, {{kLeft, 0}}, P{2, 23, 1, 0}, 0},
                      KeyCase{"right_at_end_goes_to_next_sentence", P{1, 3, 0, 0}, {{kRight, 0}}, P{2, 0, 0, 0}, 0},
                      KeyCase{"left_at_start_goes_to_previous_end", P{2, 0, 0, 0}, {{kLeft, 0}}, P{1, 3, 0, 0}, 0},
                      KeyCase{"left_in_sentence_1_refused", P{1, 0, 0, 0}, {{kLeft, 0}}, P{1, 0, 0, 0}, 1},
                      KeyCase{"right_at_last_end_refused", P{3, 1, 0, 0}, {{kRight, 0}}, P{3, 1, 0, 0}, 1},
                      KeyCase{"control_home", P{3, 1, 0, 0}, {{kHome, 1}}, P{1, 0, 0, 0}, 0},
                      KeyCase{"control_end", P{1, 1, 0, 0}, {{kEnd, 1}}, P{3, 1, 0, 0}, 0},
                      KeyCase{"end", P{2, 3, 0, 0}, {{kEnd, 0}}, P{2, 30, 0, 0}, 0},
                      KeyCase{"up_in_sentence_1_refused", P{1, 1, 0, 0}, {{kUp, 0}}, P{1, 1, 0, 0}, 1},
                      KeyCase{"down_in_last_refused", P{3, 1, 0, 0}, {{kDown, 0}}, P{3, 1, 0, 0}, 1},
                      KeyCase{"down_to_next_sentence", P{1, 1, 0, 0}, {{kDown, 0}}, P{2, 1, 0, 0}, 0},
                      KeyCase{"down_within_sentence", P{2, 2, 0, 0}, {{kDown, 0}}, P{2, 26, 0, 0}, 0},
                      KeyCase{"up_within_sentence", P{2, 26, 0, 0}, {{kUp, 0}}, P{2, 2, 0, 0}, 0},
                      KeyCase{"up_to_previous_sentence", P{2, 2, 0, 0}, {{kUp, 0}}, P{1, 2, 0, 0}, 0},
                      KeyCase{"tab_to_translation", P{1, 2, 0, 0}, {{kTab, 0}}, P{1, 0, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairKeys, InputBeforeAnyLayoutDoesNothing)
{
    DisplayRig rig;
    rig.Add("abc", "def");
    CeditNDispPair bare;
    CtestEditor editor;
    editor.doc = &rig.pair.doc;
    bare.Init(&editor, &rig.paint);  // no layout yet: no row table
    // Sends all twelve key codes, then mouse events and a character. Every handler has to cope
    // with a missing row table.
    for (int key = 0; key < 12; ++key) bare.OnKeyCommand(key, 0, 0);
    bare.OnButtonDown(50, 10, 0);
    bare.OnDrag(50, 30);
    bare.OnButtonUp(50, 30);
    bare.InsertChar('x', 0);
    int32_t x = 0, y = 0;
    // Without rows there is no point to report, and the call answers -10.
    EXPECT_EQ(bare.GetCharPoint(1, 0, 0, 0, &x, &y), -10);
    EXPECT_EQ(rig.pair.Text(1, 0), "abc");
}

TEST(PairKeys, ShiftExtendsTheSelectionFromTheAnchor)
{
    InputRig rig;
    rig.Caret(1, 0);
    rig.display.OnKeyCommand(kRight, 0, 1);
    rig.display.OnKeyCommand(kRight, 0, 1);
    DeditNSelection sel;
    EXPECT_EQ(rig.display.GetSelection(sel), 1);
    // The end offset is exclusive: two steps from the anchor at 0 give 0 to 2, the first two
    // letters.
    EXPECT_EQ(std::make_tuple(sel.startSent, sel.startOffset, sel.endSent, sel.endOffset), std::make_tuple(1, 0, 1, 2));
    rig.display.OnKeyCommand(kRight, 0, 0);  // a plain move drops it
    EXPECT_EQ(rig.display.GetSelection(sel), 0);
}

TEST(PairKeys, ControlMovesByWordsAndTheWordAtTheCaret)
{
    InputRig rig;
    // This bypasses the display, so the sentence is flushed and the view set up again before the
    // caret is placed.
    rig.pair.doc.SetText(1, 0, "hello big world", kNNumberSent, 1, 0);
    rig.pair.doc.FlushCurSent();
    rig.Top();
    rig.Caret(1, 0);
    rig.display.OnKeyCommand(kRight, 1, 0);
    // The words of the new text start at 0, 6 and 10. Control+Right from 0 goes to 6, and
    // Control+Left from the end at 15 goes back to 10.
    EXPECT_EQ(rig.Pos(), P(1, 6, 0, 0));
    char word[256];
    EXPECT_EQ(rig.display.GetWordAtCaret(word, 0), 1);
    EXPECT_STREQ(word, "big");
    EXPECT_EQ(rig.display.GetWordAtCaret(word, 1), -1);  // not the caret's side
    rig.display.OnKeyCommand(kEnd, 0, 0);
    rig.display.OnKeyCommand(kLeft, 1, 0);
    EXPECT_EQ(rig.Pos(), P(1, 10, 0, 0));
    rig.display.SelectRange(1, 0, 0, 1, 5, 0, 0);
    // With a selection inside one sentence the selected text is returned instead of the word at
    // the caret. A selection over two sentences, tried next, gives -1.
    EXPECT_EQ(rig.display.GetWordAtCaret(word, 0x8000), 1);
    EXPECT_STREQ(word, "hello");
    rig.display.SelectRange(1, 0, 0, 2, 5, 0, 0);
    EXPECT_EQ(rig.display.GetWordAtCaret(word, 0), -1);
}

TEST(PairKeys, TypingAndDeletionGoToTheDocument)
{
    InputRig rig;
    rig.Caret(1, 1);
    rig.display.InsertChar('x', 0);
    // The insertion at offset 1 turns "aaa" into "axaa" and moves the caret to 2.
    EXPECT_EQ(rig.pair.Text(1, 0), "axaa");
    EXPECT_EQ(rig.Pos(), P(1, 2, 0, 0));
    rig.display.InsertChar('\t', 0);  // ignored
    rig.display.OnKeyCommand(kBack, 0, 0);
    EXPECT_EQ(rig.pair.Text(1, 0), "aaa");
    EXPECT_EQ(rig.Pos(), P(1, 1, 0, 0));
    rig.display.OnKeyCommand(kDelete, 0, 0);
    EXPECT_EQ(rig.pair.Text(1, 0), "aa");
    rig.display.OnKeyCommand(kEnter, 0, 0);
    rig.Caret(2, 0);
    rig.display.OnKeyCommand(kBack, 0, 0);
    // Backspace removes the byte before the caret at 2 and Delete the byte after it at 1, so both
    // log "delete 1:1+1". The tab leaves no entry. A join names the later of the two sentences.
    EXPECT_EQ(rig.edits.log, (std::vector<std::string>{"insert 1:1 x", "delete 1:1+1", "delete 1:1+1", "split 1:0:1", "join 2"}));
    // Backspace at the start of sentence 2 puts the caret where the texts would meet, at the end
    // of "aa" in sentence 1.
    EXPECT_EQ(rig.Pos(), P(1, 2, 0, 0));
    EXPECT_EQ(rig.editor.refusals, 0);

    // Refusals: joining past the last sentence, a part boundary, no document edits at all.
    rig.Caret(3, 1);
    rig.display.OnKeyCommand(kDelete, 0, 0);
    EXPECT_EQ(rig.editor.refusals, 1);
    // Sentence 3 now counts as a part boundary, and typing into it is refused before any text
    // changes.
    rig.edits.boundary = 3;
    rig.display.InsertChar('y', 0);
    EXPECT_EQ(rig.editor.refusals, 2);
    rig.editor.edits = nullptr;
    rig.display.OnKeyCommand(kBack, 0, 0);
    EXPECT_EQ(rig.editor.refusals, 3);
    EXPECT_EQ(rig.pair.Text(3, 0), "d");
}

TEST(PairKeys, TypingReplacesASelection)
{
    InputRig rig;
    rig.Caret(2, 0);
    // Selects 26 of the 30 letters. Deleting them leaves "cccc", and the Z then goes in at offset
    // 2, so the caret ends at 3 and the selection is gone.
    rig.display.SelectRange(2, 2, 0, 2, 28, 0, 0);
    rig.display.InsertChar('Z', 0);
    EXPECT_EQ(rig.pair.Text(2, 0), "ccZcc");
    EXPECT_EQ(rig.Pos(), P(2, 3, 0, 0));
    DeditNSelection sel;
    EXPECT_EQ(rig.display.GetSelection(sel), 0);
}

// The vertical middle of a row: rows are 16 pixels high and start at 4, so row 1 gives 12 and row
// 6 gives 92.
constexpr int32_t RowMid(int row) { return (row - 1) * 16 + 4 + 8; }

TEST(PairMouse, NumberColumnDragsSelectWholeSentences)
{
    InputRig rig;
    DeditNSelection sel;
    // The pressed sentence is the anchor. Dragging upwards gives 1 to 3 with the ends put in
    // order, and dragging back to row 3 shrinks it to 2 to 3 because the anchor stays on sentence
    // 3.
    rig.display.OnButtonDown(20, RowMid(6), 0);  // sentence 3
    rig.display.OnDrag(20, RowMid(1));           // up to sentence 1
    EXPECT_EQ(rig.display.GetSelection(sel), 4);
    EXPECT_EQ(std::make_pair(sel.startSent, sel.endSent), std::make_pair(1, 3));
    rig.display.OnDrag(20, RowMid(3));
    rig.display.GetSelection(sel);
    EXPECT_EQ(std::make_pair(sel.startSent, sel.endSent), std::make_pair(2, 3));
    rig.display.OnDrag(100, RowMid(3));  // leaving the column drops it
    EXPECT_EQ(rig.display.GetSelection(sel), 0);
    EXPECT_EQ(rig.display.OnButtonUp(100, RowMid(3)), 11);
}

TEST(PairMouse, AttributeCellClicksToggleLocks)
{
    InputRig rig;
    // At x = 5 the pointer is in the attribute column. The lock changes once press and release
    // have both hit the same sentence's cell, and toggles between 0 and 1.
    rig.display.OnButtonDown(5, RowMid(1), 0);
    rig.display.OnButtonUp(5, RowMid(1));
    EXPECT_EQ(rig.pair.doc.GetLockState(1, kNNumberSent), 1);
    rig.display.OnButtonDown(5, RowMid(1), 0);
    rig.display.OnButtonUp(5, RowMid(1));
    EXPECT_EQ(rig.pair.doc.GetLockState(1, kNNumberSent), 0);
    // Press on one sentence's cell, release on another's: no lock changes.
    rig.display.OnButtonDown(5, RowMid(1), 0);
    rig.display.OnButtonUp(5, RowMid(3));
    EXPECT_EQ(rig.pair.doc.GetLockState(1, kNNumberSent), 0);
    EXPECT_EQ(rig.pair.doc.GetLockState(2, kNNumberSent), 0);
    // A right click on a translation-locked sentence makes it user-locked, a second one unlocks it.
    rig.pair.doc.SetLockState(2, 1, kNNumberSent, 0);
    // The right button acts on release alone and goes from state 1 to 2, then from 2 to 0.
    rig.display.OnRightButtonUp(5, RowMid(3));
    EXPECT_EQ(rig.pair.doc.GetLockState(2, kNNumberSent), 2);
    rig.display.OnRightButtonUp(5, RowMid(3));
    EXPECT_EQ(rig.pair.doc.GetLockState(2, kNNumberSent), 0);
    // The log also proves that the press and release on different sentences made no call at all.
    // The state set directly on the document is absent from it.
    EXPECT_EQ(rig.edits.log, (std::vector<std::string>{"lock 1=1", "lock 1=0", "lock 2=2", "lock 2=0"}));
}

TEST(PairMouse, ClickPlacesTheCaretAndDragSelectsText)
{
    InputRig rig;
    // Text starts at x = 40 with 8-pixel letters, and a click goes to the nearest letter boundary:
    // 3 pixels in is offset 0, while 15 pixels in is offset 2.
    rig.display.OnButtonDown(40 + 3, RowMid(1), 0);
    EXPECT_EQ(rig.Pos(), P(1, 0, 0, 0));
    EXPECT_EQ(rig.display.GetClickRegion(), 0);
    rig.display.OnDrag(40 + 15, RowMid(1));
    EXPECT_EQ(rig.display.OnButtonUp(40 + 15, RowMid(1)), 0);
    DeditNSelection sel;
    EXPECT_EQ(rig.display.GetSelection(sel), 1);
    EXPECT_EQ(std::make_pair(sel.startOffset, sel.endOffset), std::make_pair(0, 2));
    // A click in the translation switches the input method for that side (English: closed).
    rig.editor.imeOpens.clear();
    rig.display.OnButtonDown(240 + 3, RowMid(1), 0);
    rig.display.OnButtonUp(240 + 3, RowMid(1));
    EXPECT_EQ(rig.Pos(), P(1, 0, 0, 1));
    // Exactly one switch is expected, to closed; the list was emptied first so that earlier clicks
    // do not count.
    EXPECT_EQ(rig.editor.imeOpens, std::vector<bool>{false});
    EXPECT_EQ(rig.display.GetSelection(sel), 0);
}

TEST(PairMouse, AlignPicksListsJoinsAndFixedPairs)
{
    InputRig rig;
    rig.display.SetAlignMode(true);
    // A click past the text of sentence 1's original picks it into the original's list.
    rig.display.OnButtonDown(40 + 100, RowMid(1), 0);
    // The pick is already known while the button is down, but it enters the side's list on
    // release.
    EXPECT_EQ(rig.display.GetPicks().first, 1);
    rig.display.OnButtonUp(40 + 100, RowMid(1));
    EXPECT_EQ(rig.display.GetPicked(0), std::vector<int32_t>{1});
    EXPECT_EQ(rig.Pos(), P(1, 0, 0, 0));
    rig.Paint();
    bool picked = false;
    // The highlight fill starts at the row's top, 8 pixels above its middle, and at x = 64, where
    // the three letters end.
    for (const auto& f : rig.surface.Of("fill"))
        if (f.y == RowMid(1) - 8 && f.x == 40 + 24 && f.bg == rig.colours->GetBackground(7)) picked = true;
    EXPECT_TRUE(picked);
    // Press on sentence 1, drag to sentence 3 on the same side, release: the two are joined.
    rig.display.OnButtonDown(40 + 100, RowMid(1), 0);
    rig.display.OnDrag(40 + 100, RowMid(6));
    // The drag records the second sentence of the join; the edit itself is made on release.
    EXPECT_EQ(rig.display.GetPicks().second, 3);
    rig.display.OnButtonUp(40 + 100, RowMid(6));
    EXPECT_EQ(rig.edits.log, std::vector<std::string>{"align 0:1+3"});
    // A completed join also empties the side's list, including sentence 1 from the earlier click.
    EXPECT_TRUE(rig.display.GetPicked(0).empty());
    // The attribute cell fixes the pair and a second release frees it; a fixed pair takes no pick.
    rig.display.OnButtonDown(5, RowMid(3), 0);
    rig.display.OnButtonUp(5, RowMid(3));
    EXPECT_EQ(rig.pair.doc.GetAlignMark(2, kNNumberSent), 2);
    rig.display.OnButtonDown(40 + 100, RowMid(3), 0);
    // Sentence 2 is fixed now, so the press starts no pick and the first value stays -1.
    EXPECT_EQ(rig.display.GetPicks().first, -1);
    rig.display.OnButtonUp(40 + 100, RowMid(3));
    rig.display.OnButtonDown(5, RowMid(3), 0);
    rig.display.OnButtonUp(5, RowMid(3));
    EXPECT_EQ(rig.pair.doc.GetAlignMark(2, kNNumberSent), 0);
    // Clicks on text still place the caret.
    rig.display.OnButtonDown(40 + 3, RowMid(1), 0);
    rig.display.OnButtonUp(40 + 3, RowMid(1));
    EXPECT_EQ(rig.Pos(), P(1, 0, 0, 0));
    EXPECT_EQ(rig.editor.refusals, 0);
}

TEST(PairMarks, MarkCountsAreCutToTheTenSlots)
{
    InputRig rig;
    DeditNMarks marks;
    marks.orgCount = 50;
    marks.trnCount = 50;
    marks.ranges[0][0] = 1;
    marks.ranges[0][1] = 2;
    rig.display.SetMarks(2, marks, 0, 0);
    int32_t sent = 0;
    DeditNMarks back;
    rig.display.GetMarks(sent, back, 0);
    EXPECT_EQ(sent, 2);
    // The ten slots are shared by both sides and the original is served first. Its 50 becomes 10,
    // which leaves 0 for the translation.
    EXPECT_EQ(back.orgCount, 10);
    EXPECT_EQ(back.trnCount, 0);
    DeditNSelection sel;
    EXPECT_EQ(rig.display.GetSelection(sel), 0x21);
    // Showing marks also moves the caret to the start of the first range, offset 1.
    EXPECT_EQ(rig.Pos(), P(2, 1, 0, 0));
    // Enter with marks shown only clears them.
    rig.display.OnKeyCommand(kEnter, 0, 0);
    EXPECT_EQ(rig.editor.clearMarks, 1);
    EXPECT_TRUE(rig.edits.log.empty());
}

TEST(PairMouse, CursorsFollowTheColumns)
{
    using C = DeditNCursor;
    InputRig rig;
    rig.display.SetColumnWidth(CeditNDisplay::kDispBookmark, 1);
    rig.display.RecalcLayout(0);
    rig.Top();
    const int32_t numberLeft = rig.display.GetNumberLeft(), l0 = rig.display.GetOrgTextLeft();
    const int32_t bookmarkW = rig.display.GetColumnWidth(CeditNDisplay::kBookmarkWidth);
    // The first probe is at the column's width less one, which would lie outside the window if the
    // column had no width.
    ASSERT_GT(bookmarkW, 0);
    const int32_t y = RowMid(1);
    // Resets the cursor before each probe, so the shape left by the previous one cannot pass for
    // the new result.
    const auto at = [&](int32_t x) {
        rig.editor.cursor = C::kArrow;
        rig.display.SetCursorAt(x, y);
        return rig.editor.cursor;
    };
    // The probes sit on both sides of the edge: a column includes its left edge, and its right
    // edge already belongs to the next column.
    EXPECT_EQ(at(bookmarkW - 1), C::kBookmark);
    EXPECT_EQ(at(bookmarkW), C::kPin);
    EXPECT_EQ(at(numberLeft), C::kNumber);
    EXPECT_EQ(at(l0), C::kBeam);
    EXPECT_EQ(at(rig.editor.width + 5), C::kArrow);

    // Align mode: pins left of the numbers, the beam only on text.
    rig.display.SetAlignMode(true);
    EXPECT_EQ(at(numberLeft - 1), C::kPin);
    EXPECT_EQ(at(l0 + 4), C::kBeam);
    EXPECT_EQ(at(l0 + 8 * 20), C::kArrow) << "past the end of sentence 1's original";

    // Without the attribute column: numbers left of the text.
    rig.display.SetAlignMode(false);
    rig.display.SetColumnWidth(CeditNDisplay::kDispBookmark, 0);
    rig.display.SetColumnWidth(CeditNDisplay::kDispAttr, 0);
    rig.display.RecalcLayout(0);
    // With neither the bookmark nor the attribute column, the number column reaches the window's
    // left edge.
    EXPECT_EQ(at(1), C::kNumber);
    EXPECT_EQ(at(rig.display.GetOrgTextLeft()), C::kBeam);
}

TEST(PairCaretAt, RedrawSentAtPlacesTheCaretAtTheVisibleOffsetAndRepaintsTheSentence)
{
    InputRig rig;
    const std::string text = "a|bc";  // one hidden markup byte
    // Attributes go with the bytes of the text, so they are set after it, and the sentence is
    // flushed before the layout is recalculated.
    const auto attrs = AttrsFor(text);
    rig.pair.doc.SetText(1, kNSideOrg, text.c_str(), kNNumberSent, 0, 0);
    rig.pair.doc.SetAttrs(1, kNSideOrg, attrs.data(), kNNumberSent, 0);
    rig.pair.doc.FlushCurSent();
    rig.display.RecalcLayout(0);
    rig.Top();
    rig.Caret(3, 0);
    // Drops the drawing done so far, so that the calls checked below come from RedrawSentAt.
    rig.surface.calls.clear();
    rig.display.RedrawSentAt(1, 3, kNSideOrg);  // the byte of "c"
    // The argument counts stored bytes and the caret counts visible ones. Byte 3 of "a|bc" is "c",
    // and without the hidden byte that is offset 2. The caret was on sentence 3, so the sentence
    // changes too.
    EXPECT_EQ(rig.Pos(), (std::tuple<int32_t, int32_t, int16_t, int16_t>{1, 2, 0, 0}));
    std::vector<std::string> texts;
    for (const auto& c : rig.surface.Of("text")) texts.push_back(c.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string("abc")), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), std::string("d")), texts.end()) << "only sentence 1 repainted";

    rig.display.RedrawSentAt(1, 100, kNSideOrg);  // beyond the text: its end
    EXPECT_EQ(rig.Pos(), (std::tuple<int32_t, int32_t, int16_t, int16_t>{1, 3, 0, 0}));
    rig.display.RedrawSentAt(9, 0, kNSideOrg);  // no such sentence: nothing
    EXPECT_EQ(rig.Pos(), (std::tuple<int32_t, int32_t, int16_t, int16_t>{1, 3, 0, 0}));
}

TEST(PairKeys, CaretMovesClearTheStatusMessage)
{
    InputRig rig;
    rig.Caret(1, 1);
    rig.display.OnKeyCommand(kRight, 0, 0);
    rig.display.OnKeyCommand(kLeft, 0, 0);
    // One clear for each of the two keys; placing the caret through the rig adds none.
    EXPECT_EQ(rig.editor.statusClears, 2);
}

}  // namespace
