// The edit control: command table, refusal while translating, context menus and paragraphs.
#include "EditorFixture.h"

#include "modules/bookmark/CbookmarkMgr.h"

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

// The cast is to a reference, so a factory of another type throws std::bad_cast and fails the test
// at once. The pointer from GetFactory is dereferenced unchecked and must not be null.
CeditNRecordingFactory& Rec(EditorRig& rig, EeditNFactory f)
{
    return dynamic_cast<CeditNRecordingFactory&>(*rig.edit.GetFactory(f));
}

TEST(CtaMiroEdit, CommandTableRoutesEachIdToItsFactory)
{
    struct Case
    {
        int32_t id;
        EeditNFactory factory;
        std::vector<std::pair<int, int32_t>> words;  // word index, value; empty: no block
    };
    // A row with an empty word list demands a call with no parameter block at all. The other rows
    // demand a block and name just the words that matter: 36255 must arrive with 5 in word 2, and
    // 36171 with 1 in word 2 and 0 in word 3.
    const Case cases[] = {
        {57634, EeditNFactory::kEdit, {}},
        {36004, EeditNFactory::kFind, {}},
        {36053, EeditNFactory::kFind, {}},
        {36022, EeditNFactory::kTrs, {}},
        {36062, EeditNFactory::kAttr, {}},
        {36130, EeditNFactory::kTrm, {}},
        {36034, EeditNFactory::kTdic, {{0, 0x00010001}, {6, 0}, {10, 0}}},
        {36231, EeditNFactory::kEdit, {{2, 2}}},
        {36255, EeditNFactory::kEdit, {{2, 5}}},
        {37000, EeditNFactory::kEdit, {{2, -1}}},
        {36139, EeditNFactory::kTrs, {{2, 1}}},
        {36171, EeditNFactory::kTrs, {{2, 1}, {3, 0}}},
    };
    for (const Case& c : cases) {
        // Each id gets its own rig, so the single recorded call can only come from this command.
        EditorRig rig;
        EXPECT_TRUE(rig.edit.OnCommand(c.id)) << c.id;
        auto& calls = Rec(rig, c.factory).calls;
        // This has to be an ASSERT, because calls[0] is read right after it.
        ASSERT_EQ(calls.size(), 1u) << c.id;
        EXPECT_EQ(calls[0].id, c.id);
        EXPECT_EQ(calls[0].hasParam, !c.words.empty()) << c.id;
        for (auto [i, v] : c.words) EXPECT_EQ(calls[0].param.words[static_cast<size_t>(i)], v) << c.id << " word " << i;
    }
    // Beyond the 31st bookmark category there is no handler.
    EditorRig rig;
    EXPECT_FALSE(rig.edit.OnCommand(36281));
}

TEST(CtaMiroEdit, TranslationCommandsAreRemembered)
{
    EditorRig rig;
    rig.edit.OnCommand(36057);
    // The second command must replace the first one, so both steps are checked on the same rig.
    EXPECT_EQ(rig.edit.GetLastTrsCommand(), 36057);
    rig.edit.OnCommand(36145);
    EXPECT_EQ(rig.edit.GetLastTrsCommand(), 36145);
}

TEST(CtaMiroEdit, InputIsRefusedWhileTranslating)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"abc", ""}});
    // The typed character, the Backspace and the click below must each be turned away while this
    // flag is set. The text stays "abc", the mouse is not captured and a message is shown.
    rig.view.translating = true;
    rig.edit.OnCharMsg(U'x');
    rig.edit.OnKeyDownMsg(2);  // Backspace
    rig.edit.OnLButtonDownMsg(60, 10);
    EXPECT_EQ(rig.Org(1), "abc");
    EXPECT_FALSE(rig.window.capture);
    ASSERT_FALSE(rec->Shown().empty());
    EXPECT_EQ(rec->Shown().back().type, 0x2000u);
    // The refused input must not have reached the translation factory. This also gives a zero
    // count, so the single call found after Escape belongs to Escape.
    EXPECT_TRUE(Rec(rig, EeditNFactory::kTrs).calls.empty());
    // Escape is the exception to the refusal: it sends 36022 to the translation factory while the
    // flag is still set.
    rig.edit.OnKeyDownMsg(CtaMiroEdit::kKeyEscape);
    ASSERT_EQ(Rec(rig, EeditNFactory::kTrs).calls.size(), 1u);
    EXPECT_EQ(Rec(rig, EeditNFactory::kTrs).calls[0].id, 36022);
    rig.view.translating = false;
    // Offset 3 is the end of "abc", so the accepted character gives "abcx". This shows that the
    // refusal ends with the flag.
    rig.edit.SetCaretPos(1, 3, 0, int16_t{0}, int16_t{1}, int16_t{0});
    rig.edit.OnCharMsg(U'x');
    EXPECT_EQ(rig.Org(1), "abcx");
}

TEST(CtaMiroEdit, ContextMenusByAreaAndState)
{
    EditorRig rig(true);  // an EJ control
    rig.Fill({{"one", "eins"}, {"two", "zwei"}});
    // The x position picks the menu: a click at 10 gets menu 818, one at 100 gets 700.
    rig.edit.ShowContextMenu(10, 10, 1, 0, 4);
    ASSERT_EQ(rig.view.menus.back(), 818);
    EXPECT_TRUE(rig.view.removed.count(36167)) << "claim translation only in the Tesk edition";
    rig.view.edition = "TESK";
    // The same click is repeated with only the edition changed. Item 36167 must now be absent from
    // the removed set, so that set has to describe the latest menu and not add up over several.
    rig.edit.ShowContextMenu(10, 10, 1, 0, 4);
    EXPECT_FALSE(rig.view.removed.count(36167));

    rig.edit.ShowContextMenu(100, 10, 1, 0, 0);
    EXPECT_EQ(rig.view.menus.back(), 700);
    // Nothing is selected and no text has been put on the clipboard board yet, so these items must
    // be disabled.
    for (int32_t id : {57635, 57634, 36050, 57637, 57643, 57644, 38150, 38168})
        EXPECT_TRUE(rig.view.disabled.count(id)) << id;
    // The selection and the foreign clipboard text are both in place before the menu is shown
    // again, so the two items checked below are enabled by the pair of steps together.
    rig.edit.SelectRange(1, 0, 0, 1, 2, 0, 0);
    rig.board.PutForeignText("x");
    rig.edit.ShowContextMenu(100, 10, 1, 0, 0);
    EXPECT_FALSE(rig.view.disabled.count(57634));
    EXPECT_FALSE(rig.view.disabled.count(57637));

    // Align mode uses its own menu; a chosen item runs.
    rig.edit.OnCommand(38140);
    EXPECT_TRUE(rig.edit.IsAlignMode());
    EXPECT_EQ(rig.view.hides, 1);
    // Both originals have to be marked before the menu opens, since the chosen command works on
    // the marked blocks: "one" and "two" change places.
    rig.edit.ToggleOrgBlock(1);
    rig.edit.ToggleOrgBlock(2);
    // The view returns this id as the user's choice, and ShowContextMenu then runs it. The swapped
    // text is therefore the proof that the choice was carried out.
    rig.view.answer = 38157;
    rig.edit.ShowContextMenu(100, 10, 1, 0, 0);
    EXPECT_EQ(rig.view.menus.back(), 705);
    EXPECT_EQ(rig.Org(1), "two") << "the swap ran";
}

TEST(CtaMiroEdit, RightDragShowsNoMenu)
{
    EditorRig rig;
    rig.Fill({{"one", "eins"}});
    rig.edit.OnRButtonDownMsg(100, 10);
    // Moving 30 pixels with the right button down turns the press into a drag, and the release
    // must then show no menu.
    rig.edit.OnMouseMoveMsg(130, 10, false);
    rig.edit.OnRButtonUpMsg(130, 10);
    EXPECT_TRUE(rig.view.menus.empty());
    // A press and release on one spot shows exactly one menu. Coming after the drag, it also
    // proves that the drag left no state behind to suppress it.
    rig.edit.OnRButtonDownMsg(100, 10);
    rig.edit.OnRButtonUpMsg(100, 10);
    EXPECT_EQ(rig.view.menus.size(), 1u);
}

TEST(CtaMiroEdit, ParagraphTextGrowsToFit)
{
    EditorRig rig;
    const std::string longText(3000, 'w');
    rig.Fill({{longText, ""}, {"end\n", ""}, {"next", ""}});
    // This is both input and output: it goes in as the sentence to start from and comes back as
    // the sentence after the paragraph. The "\n" in sentence 2 ends the paragraph, so 1 becomes 3
    // and "next" is left out of the text.
    int32_t first = 1;
    std::string text;
    EXPECT_EQ(rig.edit.GetParagraphText(0, first, 3, text), 0);
    EXPECT_EQ(text, longText + "end\n");
    EXPECT_EQ(first, 3);
    EXPECT_EQ(rig.edit.GetParagraphText(2, first, 3, text), -1);
}

// Where a click lands on a character of a side.
std::pair<int32_t, int32_t> CharAt(EditorRig& rig, int32_t sent, int32_t offset, int16_t side)
{
    int32_t x = 0, y = 0;
    rig.edit.GetPairDisplay()->GetCharPoint(sent, offset, 0, side, &x, &y);
    // The small offset moves the point off the cell's corner and into the character, so the click
    // does not depend on how an edge is rounded. The point follows the current layout, so ask for
    // it after the text has been filled in.
    return {x + 2, y + 4};
}

TEST(CtaMiroEdit, CorrespondenceClicksChangeTheEquivalent)
{
    struct Case
    {
        const char* name;
        int16_t direction;
        bool mouseOver, shift, active;
        int16_t side;
        int32_t offset;
        std::vector<int32_t> commands;
        bool caretMoved;  // the click went on to the editor's own handler
    };
    // The marks cover offsets 1 to 3 of the original and 0 to 1 of the translation. Offset 2 on
    // side 0 and offset 1 on side 1 are therefore inside, and offset 6 is outside. The direction
    // value matters with Shift: on the original side, 0 sends 36107 while 1 sends nothing.
    const Case cases[] = {
        {"inside a range", 1, false, false, true, 0, 2, {36003}, false},
        {"inside, the other side", 1, false, false, true, 1, 1, {36003}, false},
        {"shift in an EJ control", 0, false, true, true, 0, 2, {36107}, false},
        {"shift in a JE control, original", 1, false, true, true, 0, 2, {}, false},
        {"shift in a JE control, translation", 1, false, true, true, 1, 1, {36003}, false},
        {"outside every range", 1, false, false, true, 0, 6, {36108}, true},
        {"control not active yet", 1, false, false, false, 0, 2, {}, true},
        {"mouse-over option, no hover marks", 1, true, false, true, 0, 2, {}, true},
    };
    for (const Case& c : cases) {
        EditorRig rig(false, {}, c.direction);
        rig.Fill({{"abcdefgh", "wxyz"}});
        rig.view.mouseOver = c.mouseOver;
        rig.window.shift = c.shift;
        DeditNMarks marks;
        marks.orgCount = 1;
        marks.trnCount = 1;
        // A range is a start and a length: 1 and 3 take "bcd" from "abcdefgh".
        marks.ranges[0][0] = 1;  // "bcd"
        marks.ranges[0][1] = 3;
        marks.ranges[1][0] = 0;  // "wx"
        marks.ranges[1][1] = 2;
        rig.edit.SetMarks(1, marks, 0, 0);
        // The marks must be in force before the click. Otherwise the rows that expect no command
        // would pass without testing anything.
        ASSERT_TRUE(rig.edit.GetSelMode() & 0x20) << c.name;
        if (!c.active) {
            // Linking a second editor makes this one inactive, and a click on an inactive control
            // must send no command even inside a range.
            EditorRig other;
            CeditNEditBase::Link(other.edit, rig.edit);
            ASSERT_FALSE(rig.edit.IsActive());
            auto [x, y] = CharAt(rig, 1, c.offset, c.side);
            rig.edit.OnLButtonDownMsg(x, y);
            EXPECT_TRUE(Rec(rig, EeditNFactory::kEdit).calls.empty()) << c.name;
            continue;
        }
        auto [x, y] = CharAt(rig, 1, c.offset, c.side);
        rig.edit.OnLButtonDownMsg(x, y);
        std::vector<int32_t> ids;
        for (const auto& call : Rec(rig, EeditNFactory::kEdit).calls) ids.push_back(call.id);
        EXPECT_EQ(ids, c.commands) << c.name;
        int32_t s = 0, o = 0, sub = 0;
        int16_t side = 0;
        rig.edit.GetCaretPos(s, o, sub, side);
        EXPECT_EQ(side, c.side) << c.name;
        // A click passed on to the editor puts the caret on the clicked character. A click handled
        // as a correspondence puts it at the start of the range, which is 1 on the original side
        // and 0 on the other, even when no command was sent.
        if (c.caretMoved)
            EXPECT_EQ(o, c.offset) << c.name;
        else
            EXPECT_EQ(o, c.side == 0 ? 1 : 0) << c.name << ": the caret goes to the range start";
        rig.edit.OnLButtonUpMsg(x, y);
    }
}

TEST(CtaMiroEdit, PhraseInformationInTheStatusLineAndTheBox)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"abcdefghij", "x"}});
    std::array<int16_t, kNPhraseRecordValues> ranges{};
    // The first value is the number of phrases, and records of five values follow, so the second
    // record starts at index 1 + 5 = 6. Character 3 lies in both phrases and character 8 only in
    // the outer one.
    ranges[0] = 2;
    const int16_t outer[] = {2, 0, 9, 0, 0}, inner[] = {2, 2, 5, 0, 0};
    std::copy(std::begin(outer), std::end(outer), ranges.begin() + 1);
    std::copy(std::begin(inner), std::end(inner), ranges.begin() + 6);
    ASSERT_EQ(rig.doc->SetPhraseRanges(1, 0, kNNumberSent, ranges.data(), 0), 0);
    rig.doc->FlushCurSent();
    auto [x, y] = CharAt(rig, 1, 3, 0);
    rig.edit.OnLButtonDownMsg(x, y);
    rig.edit.OnLButtonUpMsg(x, y);
    // Two phrases contain character 3, and without Control the status line names the innermost,
    // level 2.
    EXPECT_NE(rig.view.status.find("番号 = 2 / レベル = 2"), std::string::npos) << rig.view.status;
    const size_t boxes = rec->Shown().size();
    // Control and several phrases: every level in a box, the innermost first.
    rig.window.control = true;
    rig.edit.OnLButtonDownMsg(x, y);
    rig.edit.OnLButtonUpMsg(x, y);
    ASSERT_EQ(rec->Shown().size(), boxes + 1);
    const auto& box = rec->Shown().back();
    EXPECT_EQ(box.type, 0x201u);
    const size_t two = box.text.find("レベル = 2"), one = box.text.find("レベル = 1");
    // Both searches must succeed before the positions are compared: a missing level 1 would give
    // npos, which is larger than any position and would pass the order check.
    ASSERT_NE(two, std::string::npos) << box.text;
    ASSERT_NE(one, std::string::npos) << box.text;
    EXPECT_LT(two, one);
    EXPECT_NE(box.text.find("原文側"), std::string::npos);
    // One phrase only: the status line even with Control.
    auto [x2, y2] = CharAt(rig, 1, 8, 0);
    rig.edit.OnLButtonDownMsg(x2, y2);
    // Control is still down here, so the unchanged box count shows that a single phrase opens no
    // box.
    EXPECT_EQ(rec->Shown().size(), boxes + 1);
    EXPECT_NE(rig.view.status.find("レベル = 1"), std::string::npos) << rig.view.status;
}

TEST(CtaMiroEdit, TerminologyWordsFollowTheSettingsSwitch)
{
    for (int liveUpdate : {0, 1}) {
        for (bool dictionary : {false, true}) {
            // The editor keeps a pointer to these settings, so they are declared before the rig
            // and outlive it.
            CdataAppParam settings;
            settings.SetLiveUpdate(liveUpdate);
            EditorRig rig;
            rig.edit.SetSettings(&settings);
            rig.view.yougoDict = dictionary;
            rig.Fill({{"one", "eins"}});
            rig.edit.OnSetFocus();
            // Gaining focus may send commands of its own. They are cleared so that the counts
            // below start from zero.
            Rec(rig, EeditNFactory::kEdit).calls.clear();
            rig.edit.UpdateYougoDisp();
            // This is a reference to the live list, so it also shows the call added by the menu
            // command further down.
            const auto& calls = Rec(rig, EeditNFactory::kEdit).calls;
            if (liveUpdate && dictionary) {
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(calls[0].id, 36225);
                EXPECT_EQ(calls[0].param.words[0], 0);
            } else {
                EXPECT_TRUE(calls.empty()) << liveUpdate << dictionary;
            }
            // The menu command asks with flag 1 whatever the switch.
            rig.edit.OnCommand(36225);
            // With both switches on, the automatic call and the menu call make 2. With only the
            // dictionary on, the menu call makes 1. Without a dictionary even the menu command
            // sends nothing.
            EXPECT_EQ(calls.size(), (liveUpdate && dictionary ? 2u : dictionary ? 1u : 0u));
            if (!calls.empty()) {
                EXPECT_EQ(calls.back().param.words[0], 1);
            }
        }
    }
}

TEST(CtaMiroEdit, OneSideEditsAndBookmarks)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}});
    // The caret is at the start of sentence 2 on the translation side, where a Backspace has to
    // join sentences. Only the translation may move up, so the second original stays "two".
    rig.edit.SetCaretPos(2, 0, 0, int16_t{1}, int16_t{1}, int16_t{0});
    rig.edit.EditOneSide(2);  // Backspace on one side: the translation joins the one above
    EXPECT_EQ(rig.Org(2), "two");
    EXPECT_NE(rig.Trn(1), "eins");
    const int refreshes = rig.view.bookmarkRefreshes;
    rig.edit.SetBookmarkRange(1, 2, true);
    EXPECT_TRUE(rig.doc->IsInCurCategory(1, 1));
    EXPECT_TRUE(rig.doc->IsInCurCategory(2, 1));
    // Two sentences are marked, but the bookmark pane is refreshed once for the whole range.
    EXPECT_EQ(rig.view.bookmarkRefreshes, refreshes + 1);
}

int32_t CaretSent(CtaMiroEdit& edit)
{
    int32_t sentence = 0, offset = 0, sub = 0;
    int16_t side = 0;
    edit.GetCaretPos(sentence, offset, sub, side);
    return sentence;
}

TEST(CtaMiroEdit, BookmarkJumpsAndTheLimitUseTheProgramsMarkList)
{
    CmsgScopedRecorder rec;
    // Declared before the rig, because the rig's view holds a pointer to it.
    CbookmarkMgr marks;
    EditorRig rig;
    rig.view.bookmarks = &marks;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}, {"three", "drei"}, {"four", "vier"}});
    CtaMiroEdit& edit = rig.edit;
    // With marks on 2 and 4 and the caret on 2, a forward jump goes to 4, the next wraps to 2, and
    // a backward jump wraps to 4 again.
    marks.Marks().Replace({2, 4});
    edit.SetCaretPos(2, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    edit.JumpToBookmark(1);
    EXPECT_EQ(CaretSent(edit), 4);
    edit.JumpToBookmark(1);
    EXPECT_EQ(CaretSent(edit), 2) << "wraps to the first mark";
    edit.JumpToBookmark(-1);
    EXPECT_EQ(CaretSent(edit), 4) << "wraps to the last mark";
    EXPECT_EQ(edit.GetLastBookmark(), 4);
    // A list at the limit refuses one more.
    std::vector<int32_t> full(10000);
    // The marks run from 100 to 10099, so sentence 1 is not among them and would be a new entry,
    // number 10001.
    for (int32_t i = 0; i < 10000; ++i) full[static_cast<size_t>(i)] = 100 + i;
    marks.Marks().Replace(full);
    edit.SetBookmarkRange(1, 1, true);
    EXPECT_FALSE(rig.doc->IsInCurCategory(1, 1));
    // Exactly one message is expected, so the jumps above must not have shown any.
    ASSERT_EQ(rec->Shown().size(), 1u);
    EXPECT_EQ(rec->Shown()[0].text, "これ以上ブックマークをつけることはできません。\nブックマークは10000個までです。");
}

}  // namespace
