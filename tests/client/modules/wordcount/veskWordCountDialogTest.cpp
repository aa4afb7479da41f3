/*
 * Takes the real dialog from the drop of files to the finished rows. The dialog is shown without a
 * modal loop, so the test itself has to turn the event loop with Yield for the count's results to
 * arrive. CanswerDialogs deals with the modal dialogs opened on the way and notes what they
 * showed. The checks follow the order of a count: rows after the drop, locked controls during the
 * run, results and unlocked controls after it.
 */
#include "WordCountTestSupport.h"

#include "../../project/WxAppTestSession.h"

#include "modules/wordcount/veskWordCountAskFileTypeDialog.h"
#include "modules/wordcount/veskWordCountDialog.h"
#include "modules/wordcount/veskWordCountListView.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include <chrono>
#include <string>
#include <vector>

using namespace vesk;

namespace {

// Answers the dialogs the word count opens: message boxes are noted and confirmed, the question
// for dropped files is shown, photographed and confirmed with its OK button as a user would.
class CanswerDialogs : public wxModalDialogHook {
public:
    CanswerDialogs() { Register(); }
    ~CanswerDialogs() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        // The box is never shown: its text is noted and OK becomes the result of ShowModal.
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        if (auto* ask = dynamic_cast<WordCountAskFileTypeDialog*>(dialog)) {
            ++asked;
            // Queued until the question's own loop runs, so that the controls are read and
            // photographed as the user would see them and the OK click has a loop to end.
            ask->CallAfter([ask, this] {
                auto* encoding = dynamic_cast<wxChoice*>(ask->FindWindow(6440));
                auto* original = dynamic_cast<wxRadioButton*>(ask->FindWindow(6000));
                // -1 stands for a missing control or an empty selection. The initial -2 of the
                // field remains if the question was never opened, so the two failures can be told
                // apart.
                askedEncoding = encoding ? encoding->GetSelection() : -1;
                askedOriginal = original && original->GetValue();
                shootFrame(ask, "wordcount-ask.png");
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ask->ProcessWindowEvent(ok);
            });
            return wxID_NONE;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    int asked = 0;
    int askedEncoding = -2;
    bool askedOriginal = false;
};

class WordCountDialogWindow : public ::testing::Test {
};

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

}  // namespace

TEST_F(WordCountDialogWindow, ThreeDroppedFilesCountToTheEndWithTheirRows)
{
    // The host is declared before the dialog and so outlives it, and the hook is in place before
    // the drop opens its question.
    CtestWordCountHost host;
    CanswerDialogs answers;
    WordCountDialog dialog(nullptr, host);
    dialog.Show();
    std::vector<std::wstring> dropped;
    const char* texts[] = {"One two three.\n", "Four five six seven eight.\nNine ten.\n", "Eleven\n"};
    for (int i = 0; i < 3; ++i) {
        const auto path = host.File("file" + std::to_string(i + 1) + ".txt");
        WriteBytes(path, texts[i]);
        dropped.push_back(path.wstring());
    }
    // A folder dropped with them is skipped.
    dropped.push_back(host.folder.Path().wstring());
    // Comes back after the question has been confirmed, so the rows can be checked at once.
    dialog.OnDropFiles(dropped);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(answers.askedEncoding, 0) << "the first entry of the encoding list";
    EXPECT_TRUE(answers.askedOriginal);
    WordCountListView& list = dialog.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0).utf8_string(), "file1.txt");
    // Column 2 names the side of the English; the question was confirmed unchanged, with the
    // original side selected.
    EXPECT_EQ(list.GetItemText(0, 2).utf8_string(), "原文側");

    wxCommandEvent start(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(start);
    // Still running for certain: the end of the count reaches the dialog through the event loop,
    // which has not turned since the start.
    EXPECT_TRUE(dialog.GetModel().IsRunning());
    EXPECT_FALSE(dialog.FindWindow(6706)->IsEnabled()) << "no adding while counting";
    // One button starts and stops the count. Its label follows the state, "中断" during the run and
    // "開始" again afterwards, while its id stays wxID_OK.
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))->GetLabel().utf8_string(), "中断");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Yield delivers what the counting thread has posted; the short sleep keeps the loop from
    // taking a whole processor, and the deadline turns a hanging count into a failed check.
    while (dialog.GetModel().IsRunning() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_FALSE(dialog.GetModel().IsRunning());
    // One more turn for events that were still in the queue when the model became idle.
    wxTheApp->Yield(true);
    EXPECT_EQ(answers.messages, (std::vector<std::string>{"ワードカウントが終了しました。"}));
    EXPECT_EQ(list.GetItemText(0, 3).utf8_string(), "3 ワード");
    // Five words on the first line and two on the second.
    EXPECT_EQ(list.GetItemText(1, 3).utf8_string(), "7 ワード");
    EXPECT_EQ(list.GetItemText(2, 3).utf8_string(), "1 ワード");
    EXPECT_TRUE(dialog.FindWindow(6706)->IsEnabled());
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))->GetLabel().utf8_string(), "開始");
    EXPECT_EQ(host.closed, 3);
    shootFrame(&dialog, "wordcount-dialog.png");
    dialog.Hide();
}
