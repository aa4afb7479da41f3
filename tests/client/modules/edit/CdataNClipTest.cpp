// The pair clipboard over an in-memory clipboard, with the editor's selection and the real importer.
#include "EditorFixture.h"

#include "modules/data/CdataNDefs.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

CdataNClip& Clip(EditorRig& rig)
{
    return *rig.doc->GetClip();
}

std::vector<std::string> Originals(EditorRig& rig)
{
    std::vector<std::string> v;
    for (int s = 1; s <= rig.doc->GetSentCount(); ++s) v.push_back(rig.Org(s));
    return v;
}

TEST(CdataNClip, CopiesSentencesPairsAndPieces)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}, {"three", "drei"}, {"four", "vier"}, {"five", "fuenf"}});
    // Originals 3 to 5, whatever the offsets inside them.
    rig.edit.SelectRange(3, 2, 0, 5, 1, 0, 0);
    EXPECT_EQ(rig.edit.GetSelMode(), 0x11);
    EXPECT_EQ(Clip(rig).Copy(), 0);
    EXPECT_EQ(rig.board.m_text, "three\r\nfour\r\nfive\r\n");
    EXPECT_EQ(rig.board.m_flag, 0);
    // Both sides of two sentences: pairs.
    rig.edit.SelectRange(1, 0, 0, 2, 4, 1, 0);
    EXPECT_EQ(rig.edit.GetSelMode(), 0x13);
    EXPECT_EQ(Clip(rig).Copy(), 0);
    EXPECT_EQ(rig.board.m_text, "one\r\neins\r\ntwo\r\nzwei\r\n");
    EXPECT_EQ(rig.board.m_flag, 2);
    // A piece of one text.
    rig.edit.SelectRange(2, 1, 1, 2, 3, 1, 0);
    EXPECT_EQ(Clip(rig).Copy(), 0);
    EXPECT_EQ(rig.board.m_text, "we");
    EXPECT_EQ(rig.board.m_flag, 0xFFFF);
    // Without a selection nothing is copied and the clipboard keeps what it had.
    rig.board.PutForeignText("keep");
    rig.edit.ClipSelectionChanged(0, 2, 1, 1, 2, 1, 1);
    EXPECT_EQ(Clip(rig).Copy(), -1);
    EXPECT_EQ(rig.board.m_text, "keep");
}

TEST(CdataNClip, CopyFailsWhenItPlacedNothingAndCutThenKeepsTheText)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"hello world", ""}});
    rig.edit.SelectRange(1, 0, 0, 1, 5, 0, 0);
    rig.board.m_failOpen = true;
    EXPECT_EQ(Clip(rig).Copy(), -1);
    EXPECT_EQ(Clip(rig).Cut(), -1);
    EXPECT_EQ(rig.Org(1), "hello world");
    rig.board.m_failOpen = false;
    rig.board.m_failText = true;
    EXPECT_EQ(Clip(rig).Cut(), -1);
    EXPECT_EQ(rig.Org(1), "hello world");
    rig.board.m_failText = false;
    EXPECT_EQ(Clip(rig).Cut(), 0);
    EXPECT_EQ(rig.Org(1), " world");
    EXPECT_EQ(rig.board.m_text, "hello");
}

TEST(CdataNClip, PasteModesFromForeignText)
{
    CmsgScopedRecorder rec;
    {
        // A short text into the translation goes into the entry at the caret.
        EditorRig rig;
        rig.Fill({{"one", "ab"}});
        rig.board.PutForeignText("First. Second.");
        rig.edit.SetCaretPos(1, 1, 0, int16_t{1}, int16_t{1}, int16_t{0});
        EXPECT_EQ(Clip(rig).Paste(-1, 0), 0);
        EXPECT_EQ(rig.doc->GetSentCount(), 1);
        EXPECT_EQ(rig.Trn(1), "aFirst. Second.b");
    }
    {
        // On the original side running text is cut into sentences by the real importer.
        EditorRig rig;
        rig.Fill({{"one", ""}});
        rig.board.PutForeignText("First sentence here. Second sentence here.");
        rig.edit.SetCaretPos(1, 3, 0, int16_t{0}, int16_t{1}, int16_t{0});
        EXPECT_EQ(Clip(rig).Paste(-1, 0), 0);
        EXPECT_EQ(Originals(rig), (std::vector<std::string>{"one", "First sentence here.", "Second sentence here."}));
    }
}

TEST(CdataNClip, PairsPasteAsNewEntriesThroughTheRealImporter)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}});
    rig.edit.SelectRange(1, 0, 0, 2, 4, 1, 0);
    ASSERT_EQ(Clip(rig).Copy(), 0);
    rig.edit.ClipSelectionChanged(0, 2, 3, 0, 2, 3, 0);
    EXPECT_EQ(Clip(rig).Paste(-1, 0), 0);
    EXPECT_EQ(Originals(rig), (std::vector<std::string>{"one", "two", "one", "two"}));
    EXPECT_EQ(rig.Trn(3), "eins");
    EXPECT_EQ(rig.Trn(4), "zwei");
    // One undo takes the paste back.
    rig.doc->Undo();
    EXPECT_EQ(Originals(rig), (std::vector<std::string>{"one", "two"}));
    // The line-paste command ignores the flag word: one line per entry.
    rig.edit.ClipSelectionChanged(0, 2, 3, 0, 2, 3, 0);
    EXPECT_EQ(Clip(rig).Paste(0, 0), 0);
    EXPECT_EQ(Originals(rig), (std::vector<std::string>{"one", "two", "one", "eins", "two", "zwei"}));
}

TEST(CdataNClip, PasteOverASelectionIsOneStepAndChecksTheClipboardFirst)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"hello world", ""}});
    rig.doc->SetText(1, 0, "hello world!", 1, 1, 0);  // an earlier step of the history
    rig.doc->FlushCurSent();
    rig.edit.SelectRange(1, 0, 0, 1, 5, 0, 0);
    // Nothing to paste: the selection stays.
    rig.board.m_hasText = false;
    EXPECT_EQ(Clip(rig).Paste(-1, 0), -1);
    EXPECT_EQ(rig.Org(1), "hello world!");
    // An empty text is checked before the deletion too.
    rig.board.PutForeignText(std::string(1, '\0'));
    EXPECT_EQ(Clip(rig).Paste(-1, 0), -1);
    EXPECT_EQ(rig.Org(1), "hello world!");
    rig.board.PutForeignText("bye");
    rig.edit.SelectRange(1, 0, 0, 1, 5, 0, 0);
    EXPECT_EQ(Clip(rig).Paste(-1, 0), 0);
    EXPECT_EQ(rig.Org(1), "bye world!");
    rig.doc->Undo();
    EXPECT_EQ(rig.Org(1), "hello world!") << "deletion and paste are undone together";
    rig.doc->Redo();
    EXPECT_EQ(rig.Org(1), "bye world!") << "and redone together";
}

// An importer whose line loader fails, so that a paste fails after its deletion.
class CfailingIo : public CdataNIoStandIn
{
public:
    int32_t PasteLineEntries(int32_t, const char*, int32_t, int16_t, uint16_t) override { return -1; }
};

TEST(CdataNClip, FailedPasteRestoresTheSelectionAndKeepsTheHistory)
{
    CmsgScopedRecorder rec;
    DdataNServices services;
    services.makeIo = [] { return std::make_unique<CfailingIo>(); };
    EditorRig rig(false, services);
    rig.Fill({{"keep me", ""}});
    rig.doc->BeginUndo();
    rig.doc->RecordUndo(64, 1, 1, 1, 0, 0, 1);
    rig.doc->SetText(1, 0, "keep me here", 1, 1, 0);
    rig.doc->FlushCurSent();
    const uint16_t before = rig.doc->GetUndoKind();
    ASSERT_NE(before, 0);
    rig.board.PutForeignText("x");
    rig.board.m_hasFlag = true;  // copied sentences: pasted as new entries, which fails
    rig.board.m_flag = 0;
    rig.edit.SelectRange(1, 0, 0, 1, 4, 0, 0);
    EXPECT_LT(Clip(rig).Paste(-1, 0), 0);
    EXPECT_EQ(rig.Org(1), "keep me here");
    EXPECT_EQ(rig.edit.GetSelMode(), 1) << "the selection is back";
    EXPECT_EQ(rig.doc->GetUndoKind(), before) << "the history is kept";
    rig.doc->Undo();
    EXPECT_EQ(rig.Org(1), "keep me");
}

TEST(CdataNClip, CanPasteRules)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    rig.Fill({{"one", "eins"}, {"two", "zwei"}});
    EXPECT_EQ(Clip(rig).CanPaste(), 0) << "empty clipboard";
    rig.board.PutForeignText("x");
    EXPECT_EQ(Clip(rig).CanPaste(), 1);
    rig.edit.SelectSentRange(1, 2, 0);
    EXPECT_EQ(Clip(rig).CanPaste(), 0) << "whole sentences selected";
    rig.edit.ClipSelectionChanged(0, 1, 0, 0, 1, 0, 0);
    rig.doc->SetOrgFormat(0x800);
    rig.board.m_hasFlag = true;
    rig.board.m_flag = 2;
    EXPECT_EQ(Clip(rig).CanPaste(), 0) << "pairs into an XML original";
    rig.board.m_hasFlag = false;
    EXPECT_EQ(Clip(rig).CanPaste(), 1);
}

TEST(CdataNClip, SplitPasteCutsAtSeparatorsOnly)
{
    CmsgScopedRecorder rec;
    {
        EditorRig rig(true);
        rig.Fill({{"", ""}});
        rig.board.PutForeignText("One.  Two. Three\nFour");
        ASSERT_EQ(Clip(rig).Paste(-1, 1), 0);
        EXPECT_EQ(rig.doc->GetText(1, 0, 0), std::string("One.  "));
        EXPECT_EQ(rig.doc->GetText(2, 0, 0), std::string("Two. Three"));
        EXPECT_EQ(rig.doc->GetText(3, 0, 0), std::string("\n"));
        EXPECT_TRUE(rig.doc->IsUnnumbered(3, 0));
        EXPECT_EQ(rig.doc->GetText(4, 0, 0), std::string("Four"));
    }
    {
        // The trail byte 0x81 of one character and "B" after it are not a full stop.
        EditorRig rig;
        rig.Fill({{"", ""}});
        rig.board.PutForeignText("\x88\x81" "B\x81\x42X");
        ASSERT_EQ(Clip(rig).Paste(-1, 1), 0);
        EXPECT_EQ(rig.doc->GetText(1, 0, 0), std::string("\x88\x81" "B\x81\x42"));
        EXPECT_EQ(rig.doc->GetText(2, 0, 0), std::string("X"));
    }
}

}  // namespace
