// The find, replace, unknown-word, batch phrase and progress dialogs in their real windows over
// an English-to-Japanese document window of the running program.
#include "EnglishDocWindowTest.h"
#include "WxAppTestSession.h"

#include "codepage/CodePage.h"
#include "modules/cmd/CattrPhraseCollectDlg.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/cmd/CfindCancelDlg.h"
#include "modules/cmd/CfindReplaceDlg.h"
#include "modules/cmd/CfindTextDlg.h"
#include "modules/cmd/CfindUnknownWordDlg.h"
#include "modules/cmd/CfindWxDialogs.h"
#include "modules/data/CdataNBase.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroView.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <deque>
#include <fstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CfindDialogsWindow : public EnglishDocWindowTest {
protected:
    CfindDialogsWindow() : EnglishDocWindowTest("find.txt") {}
    // Side 0 is the original text, here the English. A null answer becomes an empty string,
    // because std::string must not be built from null. Sentences count from 1.
    std::string Org(int32_t sentence)
    {
        const char* text = m_doc->GetPairDoc()->GetText(sentence, 0, 1);
        return text ? text : "";
    }
    // Sends the button event straight to the control; its handler has finished on return. A
    // missing id ends only this helper.
    static void Click(wxWindow* dialog, int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    // Gives start sentence, start offset and end offset. The end sentence and the sides are
    // dropped, so the result is complete only for a selection within one sentence.
    std::vector<int32_t> Selection(CeditNEditBase& edit)
    {
        int32_t s1, o1, s2, o2;
        int16_t a, b;
        edit.GetSelection(s1, o1, a, s2, o2, b);
        return {s1, o1, o2};
    }
};

TEST_F(CfindDialogsWindow, FindOverAnEnglishWindowFindsTheNearerOfTwoStrings)
{
    CeditNEditBase* edit = Open("The red fox ran. A blue fox sat.\n");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m_doc->GetDirection(), 0);
    ASSERT_TRUE(m_view->RunCommand(36004));
    CfindTextDlg* dialog = m_view->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(6623));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(dialog->FindWindow(6023)->IsEnabled()) << "no search text yet";
    // Each line is a search string of its own, so this looks for "blue" or "fox", whichever comes
    // first.
    text->SetValue("blue\nfox");
    EXPECT_TRUE(dialog->FindWindow(6023)->IsEnabled());
    // The caret goes to the start of sentence 1, because the search runs on from the caret.
    edit->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    Click(dialog, 6023);
    const int32_t sentence = Selection(*edit)[0];
    // In "The red fox ran." the f is at offset 8, so "fox" covers 8 to 11. "blue" is first on the
    // list but stands in the next sentence.
    EXPECT_EQ(Selection(*edit), (std::vector<int32_t>{sentence, 8, 11})) << "fox comes before blue";
    EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "閉じる");
    shootFrame(dialog, "find-text-dialog.png");
    // F3 goes on with the same strings: "blue" opens the second sentence.
    m_view->RunCommand(36005);
    // In "A blue fox sat." the word "blue" covers 2 to 6.
    EXPECT_EQ(Selection(*edit), (std::vector<int32_t>{sentence + 1, 2, 6}));
    Click(dialog, wxID_CANCEL);
    // The view lets go of its dialog only after pending events have been handled, so the check for
    // null has to wait for this.
    Pump();
    EXPECT_EQ(m_view->GetFindDialog(), nullptr);
}

TEST_F(CfindDialogsWindow, ReplaceAllInTheReplaceDialog)
{
    CeditNEditBase* edit = Open("One cat. Two cats. No dog.\n");
    ASSERT_NE(edit, nullptr);
    // The dialog is built here and not by the view's command, so the test itself raises the edit's
    // flag and lowers it at the end.
    edit->SetFindDialogOpen(true);
    CfindReplaceModel model;
    model.SetFindData("cat", nullptr, 0x0A, 0);
    CfindReplaceDlg dialog(m_view->GetViewWindow(), model, *edit, 0, nullptr);
    dialog.Show();
    // wxTextEntry is the text interface that a text control and a combo box share. It is not
    // derived from wxWindow, so the pointer has to be cast across with dynamic_cast.
    auto* replace = dynamic_cast<wxTextEntry*>(dynamic_cast<wxWindow*>(dialog.FindWindow(6030)));
    ASSERT_NE(replace, nullptr);
    replace->SetValue("bird");
    Click(&dialog, 6035);
    // The sentences are joined before the search, so the test does not depend on how the text was
    // split. "Two birds." shows that the match inside "cats" is replaced too and the s is kept.
    std::string all;
    for (int32_t s = 1; s <= m_doc->GetPairDoc()->GetSentCount(); ++s)
        all += Org(s);
    EXPECT_NE(all.find("One bird."), std::string::npos) << all;
    EXPECT_NE(all.find("Two birds."), std::string::npos) << all;
    EXPECT_EQ(all.find("cat"), std::string::npos) << all;
    EXPECT_EQ(m_recorder->Shown().back().text, "2 箇所置換しました。");
    shootFrame(&dialog, "find-replace-dialog.png");
    Click(&dialog, wxID_CANCEL);
    edit->SetFindDialogOpen(false);
}

// A modal dialog of type T that the test works with in place of the user, then cancels.
template <class T>
class Operate : public wxExpectModalBase<T, Operate<T>> {
public:
    explicit Operate(std::function<void(T&)> act) : m_act(std::move(act)) {}

protected:
    // The toolkit's test hook calls this in place of the modal loop, and the value returned
    // becomes ShowModal's result. As no loop runs, the actions call the dialog's own methods.
    int OnInvoked(T* dialog) const override
    {
        m_act(*dialog);
        return wxID_CANCEL;
    }

private:
    std::function<void(T&)> m_act;
};

TEST_F(CfindDialogsWindow, ReplaceAndPhraseCommandsOpenTheirDialogsFromTheMenuIds)
{
    CeditNEditBase* edit = Open("One cat. Two cats.\n");
    ASSERT_NE(edit, nullptr);
    const int32_t first = 1;
    // Offsets 4 to 7 of "One cat." are the word "cat", which the dialog must take over as its
    // search text.
    edit->SelectRange(first, 4, 0, first, 7, 0, 2);
    // Ctrl+H: the replace dialog opens with the selected word.
    wxTEST_DIALOG(m_view->RunCommand(36007), Operate<CfindReplaceDlg>([](CfindReplaceDlg& dialog) {
                      EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6623))->GetValue().utf8_string(), "cat");
                      dynamic_cast<wxComboBox*>(dialog.FindWindow(6030))->SetValue("dog");
                      dialog.DoReplaceAll();
                      dialog.DoClose();
                  }));
    std::string all;
    for (int32_t s = 1; s <= m_doc->GetPairDoc()->GetSentCount(); ++s)
        all += Org(s);
    EXPECT_EQ(all.find("cat"), std::string::npos) << all;
    EXPECT_NE(all.find("Two dogs."), std::string::npos) << all;
    // Ctrl+E in an English document sets "翻訳しない" (4) on the selection.
    edit->SelectRange(first, 0, 0, first, 3, 0, 2);
    ASSERT_TRUE(m_view->RunCommand(36063));
    edit->SetCaretPos(first, 1, 0, int16_t{0}, int16_t{1}, int16_t{0});
    // Starts at a value that differs from the expected 4, so the call has to fill it in.
    int16_t type = -1;
    EXPECT_GT(edit->GetPhraseAtCaret(type), 0);
    EXPECT_EQ(type, 4);
    // The batch phrase dialog lists the English kinds.
    wxTEST_DIALOG(m_view->RunCommand(36199), Operate<CattrPhraseCollectDlg>([](CattrPhraseCollectDlg& dialog) {
                      EXPECT_EQ(dynamic_cast<wxChoice*>(dialog.FindWindow(6530))->GetCount(), 9u);
                      dialog.DoClose();
                  }));
}

// Stands in for the search through a document: it hands out the queued words one by one with 1,
// then answers 0 when none is left. The position arguments stay untouched, and calls of End are
// counted.
class ScriptedSearch : public IfindUnknownWordSearch {
public:
    int16_t FindNext(int32_t&, int32_t&, std::string& word) override
    {
        if (words.empty())
            return 0;
        word = words.front();
        words.pop_front();
        return 1;
    }
    void End() override { ++ends; }
    int16_t Replace(const std::string&, const std::string&) override { return 2; }
    std::deque<std::string> words;
    int ends = 0;
};

TEST_F(CfindDialogsWindow, UnknownWordDialog)
{
    ASSERT_NE(Open("Frobnicate the widget.\n"), nullptr);
    ScriptedSearch search;
    // One word only: the first press of "next" must show it, the second must find nothing, end the
    // search once and hide the dialog.
    search.words = {"zorp"};
    std::vector<int> commands;
    // The model's commands are collected instead of being carried out, so the test sees which one
    // a button sends.
    CfindUnknownWordModel model(search, [&](int id, DcmdParam&) { commands.push_back(id); });
    // Word and replacement start out equal, which keeps the replace button grey until the text is
    // edited.
    model.SetWord("Frobnicate", "Frobnicate", 1, 10);
    CfindUnknownWordDlg dialog(m_view->GetViewWindow(), model, m_pane->GetScreenRect());
    dialog.Show();
    EXPECT_FALSE(dialog.FindWindow(6032)->IsEnabled()) << "the replacement equals the word";
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6292))->SetValue("Frob");
    EXPECT_TRUE(dialog.FindWindow(6032)->IsEnabled());
    shootFrame(&dialog, "find-unknown-word-dialog.png");
    Click(&dialog, 6293);
    EXPECT_EQ(commands, std::vector<int>{36035});
    Click(&dialog, 6024);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6291))->GetValue().utf8_string(), "zorp");
    Click(&dialog, 6024);
    EXPECT_EQ(search.ends, 1);
    EXPECT_FALSE(dialog.IsShown()) << "no further word: the dialog ends";
}

TEST_F(CfindDialogsWindow, BatchPhraseDialogSetsAll)
{
    CeditNEditBase* edit = Open("A cat sat. The cat ran. My cat slept.\n");
    ASSERT_NE(edit, nullptr);
    // Offset 3 lies inside "cat" of "A cat sat.", so the dialog must start with that word although
    // nothing is selected.
    edit->SetCaretPos(1, 3, 0, int16_t{0}, int16_t{1}, int16_t{0});
    CattrPhraseCollectModel model(edit, 0);
    CattrPhraseCollectDlg dialog(m_view->GetViewWindow(), model, m_pane->GetScreenRect(), 0);
    dialog.Show();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6623))->GetValue().utf8_string(), "cat");
    Click(&dialog, 6534);
    // One "cat" in each of the three sentences gives 3, the same number the closing message names.
    EXPECT_EQ(model.GetChanged(), 3);
    EXPECT_EQ(m_recorder->Shown().back().text, "3 箇所フレーズをセットしました。");
    shootFrame(&dialog, "find-batch-phrase-dialog.png");
    Click(&dialog, wxID_CANCEL);
    EXPECT_NE(m_doc->GetPairDoc()->IsModified(), 0);
}

TEST_F(CfindDialogsWindow, ProgressDialogCancelledStopsItsOwner)
{
    CeditNEditBase* edit = Open("Some text.\n");
    ASSERT_NE(edit, nullptr);
    CfindWxDialogs dialogs(m_pane, *edit, 0, {}, {});
    // A fake owner: it updates the dialog per step and stops when the flag is set.
    int steps = 0;
    for (int32_t position = 0; position < 100; ++position) {
        // A true answer tells the owner that the user has cancelled; the owner has to stop by
        // itself.
        if (dialogs.ShowProgress("文 " + std::to_string(position), position, 100))
            break;
        ++steps;
        // Steps 0 to 40 are counted before the cancel, which makes 41. The call for position 41
        // then returns true and the loop ends before counting again.
        if (position == 40) {
            shootFrame(dialogs.GetProgress(), "find-progress-dialog.png");
            Click(dialogs.GetProgress(), wxID_CANCEL);
            EXPECT_FALSE(dialogs.GetProgress()->IsShown()) << "cancel hides the dialog";
        }
    }
    EXPECT_EQ(steps, 41);
    // Cancel only hides the dialog and sets its flag. The object must stay so that the owner can
    // still read the flag, until CloseProgress lets it go and the pointer becomes null.
    ASSERT_NE(dialogs.GetProgress(), nullptr) << "the dialog stays until its owner ends it";
    EXPECT_TRUE(dialogs.GetProgress()->IsCancelled());
    dialogs.CloseProgress();
    EXPECT_EQ(dialogs.GetProgress(), nullptr);
}

}  // namespace
