// The phrase commands and the batch phrase dialog's model over a real pair editor.
#include "FindHarness.h"

#include "modules/cmd/CattrPhraseCollectModel.h"
#include "modules/cmd/CcmdAttr.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

// The kind of the phrase at a place of the original, -1 for none.
int phraseAt(FindRig& f, int32_t sentence, int32_t offset)
{
    // The query works at the caret, so this moves it. A test that also checks the selection has to
    // do that first.
    f.Caret(sentence, offset);
    // The preset matters only together with the test of the result: without a phrase the answer is
    // -1 whatever was left in type.
    int16_t type = -1;
    return f.rig.edit.GetPhraseAtCaret(type) > 0 ? type : -1;
}

TEST(CcmdAttr, KindOfEachCommandAndDirection)
{
    struct Case {
        int id, ej, je;
    };
    // The second and third numbers are the kinds for directions 0 and 1. Command 36063 gives 4 in
    // one and 12 in the other. Here -1 means that the command stands for no kind, which is not the
    // same as kind 0.
    for (const Case& c : {Case{36062, 5, 5}, Case{36063, 4, 12}, Case{36064, 6, 8}, Case{36065, 7, 10}, Case{36066, 8, 0},
                          Case{36069, 11, 9}, Case{36070, 12, 0}, Case{36072, 4, 12}, Case{36073, 5, 5},
                          Case{36079, 11, 9}, Case{36081, -1, -1}, Case{36071, -1, -1}}) {
        EXPECT_EQ(CcmdAttr::KindOf(c.id, 0), c.ej) << c.id;
        EXPECT_EQ(CcmdAttr::KindOf(c.id, 1), c.je) << c.id;
    }
    // The dialog's lists end at their end row; a code outside the table picks the first row.
    EXPECT_EQ(CattrPhraseCollectModel::KindTable(0)[9].code, 0xFFFF);
    // The end row comes after six kinds here and after nine in direction 0, so a row number of one
    // list does not carry over to the other.
    EXPECT_EQ(CattrPhraseCollectModel::KindTable(1)[6].code, 0xFFFF);
    EXPECT_EQ(CattrPhraseCollectModel::KindRow(1, 9), 3);
    EXPECT_EQ(CattrPhraseCollectModel::KindRow(1, 5), 0);
}

TEST(CcmdAttr, SetChangeReleaseAndTheDialogThroughTheFactory)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"the big cat sat", ""}});
    CcmdAttrFactory factory(&f.frame.link);
    // Offsets 4 to 11 cover "big cat". The checks at offset 5 therefore look inside the phrase.
    f.rig.edit.SelectRange(1, 4, 0, 1, 11, 0, 2);
    factory.Execute(36063, nullptr);
    EXPECT_EQ(phraseAt(f, 1, 5), 4);
    // The caret is inside the phrase since the check above. The same phrase changes from kind 4 to
    // 6 and is not set a second time.
    factory.Execute(36074, nullptr);
    EXPECT_EQ(phraseAt(f, 1, 5), 6);
    factory.Execute(36081, nullptr);
    EXPECT_EQ(phraseAt(f, 1, 5), -1);
    factory.Execute(36199, nullptr);
    EXPECT_EQ(f.frame.view.calls, (std::vector<std::string>{"phrases 0"}));
}

TEST(CattrPhraseCollectModel, OpeningTakesTheWordAtTheCaret)
{
    FindRig f;
    f.rig.Fill({{"the big cat", ""}});
    // Offset 5 is inside "big", which runs from 4 to 7.
    f.Caret(1, 5);
    CattrPhraseCollectModel model(&f.rig.edit, f.Kind());
    model.Init();
    EXPECT_EQ(model.m_text, "big");
    EXPECT_TRUE(model.FindEnabled());
    EXPECT_TRUE(model.SetEnabled());
    // Edited text no longer belongs to the word found, so setting and removing stay disabled until
    // a search succeeds again.
    model.TextChanged();
    EXPECT_FALSE(model.SetEnabled());
    EXPECT_FALSE(model.RemoveEnabled());
    // Without an edit control nothing happens.
    CattrPhraseCollectModel none(nullptr, 0);
    none.Init();
    EXPECT_FALSE(none.FindNext());
    EXPECT_EQ(none.SetAll(), -1);
}

TEST(CattrPhraseCollectModel, TwoLineSearchFindsTheNearerFirst)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"zz dog cat", ""}});
    f.Caret(1, 0);
    CattrPhraseCollectModel model(&f.rig.edit, f.Kind());
    // The lines are entered in the opposite order to the text, where "dog" is at 3 and "cat" at 7.
    // The place in the text decides which is found first, while the stored strings keep the order
    // of entry.
    model.m_text = "cat\r\ndog";
    ASSERT_TRUE(model.FindNext());
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 3, 6}));
    EXPECT_TRUE(model.SetEnabled());
    EXPECT_TRUE(model.FindNext());
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 7, 10}));
    EXPECT_EQ(CcmdFindState::Of(f.Kind()).GetStrings(), (std::vector<std::string>{"cat", "dog"}));
}

TEST(CattrPhraseCollectModel, SetAllCoversEachMatchOnceAndEnds)
{
    struct Case {
        const char* name;
        std::vector<int32_t> selection;  // sentence, first, end; empty: nothing selected
        int32_t count;
        const char* message;
    };
    // The starting points make the pass go round the end of the document: from sentence 2 the
    // match in sentence 1 comes last, and from sentence 4 three matches are still to come. The
    // selection {1, 4, 7} is the word "one".
    const Case cases[] = {
        {"from the second of four matches", {2, 2, 5}, 4, "4 箇所フレーズをセットしました。"},
        {"from a selection that is no match", {1, 4, 7}, 4, "4 箇所フレーズをセットしました。"},
        {"from the last match", {4, 4, 7}, 4, "4 箇所フレーズをセットしました。"},
        {"nothing selected", {}, -1, nullptr},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder rec;
        FindRig f;
        f.rig.Fill({{"cat one", ""}, {"a cat", ""}, {"cat", ""}, {"the cat", ""}});
        if (!c.selection.empty())
            f.rig.edit.SelectRange(c.selection[0], c.selection[1], 0, c.selection[0], c.selection[2], 0, 2);
        CattrPhraseCollectModel model(&f.rig.edit, f.Kind());
        model.m_text = "cat";
        // Row 2 is kind 6 in this direction, the value checked at each match below.
        model.m_nKindRow = 2;
        // Drops earlier messages, so that an empty list below proves that this call showed none.
        rec->Clear();
        EXPECT_EQ(model.SetAll(), c.count) << c.name;
        if (!c.message) {
            EXPECT_TRUE(rec->Shown().empty()) << c.name;
            EXPECT_EQ(phraseAt(f, 1, 1), -1) << c.name;
            continue;
        }
        EXPECT_EQ(rec->Shown().back().text, c.message) << c.name;
        // The starting selection must be back after the pass. It is compared before phraseAt moves
        // the caret.
        EXPECT_EQ(f.Selection(), c.selection) << c.name;
        // Sentence and offset of each "cat". One is added below so that the caret stands inside
        // the match and not at its edge.
        const int32_t starts[][2] = {{1, 0}, {2, 2}, {3, 0}, {4, 4}};
        for (const auto& at : starts)
            EXPECT_EQ(phraseAt(f, at[0], at[1] + 1), 6) << c.name << " " << at[0];
        // Nothing else got a phrase.
        EXPECT_EQ(phraseAt(f, 1, 5), -1) << c.name;
        EXPECT_EQ(model.GetChanged(), 4) << c.name;
    }
}

TEST(CattrPhraseCollectModel, RemoveAllAndTheModifiedFlag)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"cat", ""}, {"dog", ""}});
    // Starts from a clear flag, so that the check below shows the effect of Set.
    f.rig.doc->ClearModified();
    CattrPhraseCollectModel model(&f.rig.edit, f.Kind());
    model.m_text = "cat";
    ASSERT_TRUE(model.FindNext());
    // One change marks the document through the edit operation.
    EXPECT_TRUE(model.Set());
    EXPECT_EQ(model.GetChanged(), 1);
    EXPECT_NE(f.rig.doc->IsModified(), 0);
    EXPECT_EQ(phraseAt(f, 1, 1), 5);
    // The selection is "dog" in the second sentence, so the pass has to come round to the match in
    // the first.
    f.rig.edit.SelectRange(2, 0, 0, 2, 3, 0, 2);
    EXPECT_EQ(model.RemoveAll(), 1);
    EXPECT_EQ(rec->Shown().back().text, "1 箇所フレーズを解除しました。");
    EXPECT_EQ(phraseAt(f, 1, 1), -1);
    f.rig.edit.SelectRange(2, 0, 0, 2, 3, 0, 2);
    model.m_text = "none";
    // Without a match the result is 0 and a message is shown; -1 without a message is kept for
    // having nothing selected.
    EXPECT_EQ(model.SetAll(), 0);
    EXPECT_EQ(rec->Shown().back().text, "フレーズをセットできませんでした。");
    // Cleared again after the changes, so that only Close can have set the flag that is checked
    // next.
    f.rig.doc->ClearModified();
    model.Close();
    EXPECT_NE(f.rig.doc->IsModified(), 0);
}

}  // namespace
