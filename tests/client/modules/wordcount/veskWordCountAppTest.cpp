/*
 * Runs the word count inside the started program, from its menu command to the rows of the
 * finished list. A modal dialog holds up the call that opens it, so a wxModalDialogHook steps in
 * as the dialog opens and queues the user's actions with CallAfter; they then run in the dialog's
 * own loop. The hooks keep what they saw in public fields, which the test reads after the command
 * has returned. A hook works from its construction to its destruction, so it has to exist before
 * the command that opens the dialog.
 */
#include "../../project/RunningAppTest.h"

#include "modules/wordcount/veskWordCountAskFileTypeDialog.h"

#include "modules/wordcount/veskWordCountDialog.h"
#include "modules/wordcount/veskWordCountListView.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace vesk;

namespace {

// Registered during static initialisation, so that the environment is set up before the first
// test; gtest takes ownership of the object.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Plays the user of the word count: drops the files on the dialog, confirms the question, starts,
// waits for the end, notes the rows and closes the dialog; message boxes are noted and confirmed.
class CwordCountUser : public wxModalDialogHook {
public:
    explicit CwordCountUser(std::vector<std::wstring> files) : m_files(std::move(files)) { Register(); }
    ~CwordCountUser() override { Unregister(); }

    // wxID_NONE lets the dialog open as usual; another value becomes the result of ShowModal and
    // the dialog never appears. Message boxes are answered that way, the count's own dialogs
    // really open.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        if (auto* ask = dynamic_cast<WordCountAskFileTypeDialog*>(dialog)) {
            // The OK click is queued because the dialog's loop does not run yet at this point;
            // there would be nothing for the click to end.
            ask->CallAfter([ask] {
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ask->ProcessWindowEvent(ok);
            });
            return wxID_NONE;
        }
        if (auto* count = dynamic_cast<WordCountDialog*>(dialog)) {
            opened = true;
            count->CallAfter([this, count] { Drive(*count); });
            return wxID_NONE;
        }
        // A dialog the test does not expect is cancelled unseen, so that it cannot leave the test
        // waiting.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    bool opened = false;
    int windowsDuringCount = 0;
    std::vector<std::string> messages;
    std::vector<std::string> results;

private:
    void Drive(WordCountDialog& dialog)
    {
        // Dropping the files opens the question in a nested modal loop; the call returns after
        // Enter's queued OK has closed it, so the list is filled before the start below.
        dialog.OnDropFiles(m_files);
        wxCommandEvent start(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(start);
        // The poll posts itself again after Drive has returned, so it is a member and not a local.
        // The reference to the dialog holds because nothing is posted any more after EndModal.
        m_poll = [this, &dialog] {
            if (dialog.GetModel().IsRunning()) {
                const auto windows = wxDocManager::GetDocumentManager()->GetDocumentsVector().size();
                // The highest number seen over the polls is kept, since the count's windows come
                // and go. Files counted one after another give 2 with the user's window; three
                // windows at once would give 4.
                windowsDuringCount = std::max(windowsDuringCount, static_cast<int>(windows));
                wxMilliSleep(5);
                dialog.CallAfter(m_poll);
                return;
            }
            // Column 3 holds the result, such as "3 ワード". The rows are read before EndModal, while
            // the dialog is still there.
            for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
                results.push_back(dialog.GetList().GetItemText(row, 3).utf8_string());
            shootFrame(&dialog, "wordcount-in-program.png");
            dialog.EndModal(wxID_CANCEL);
        };
        dialog.CallAfter(m_poll);
    }

    std::vector<std::wstring> m_files;
    std::function<void()> m_poll;
};

class WordCountInProgram : public RunningAppTest {
};

}  // namespace

TEST_F(WordCountInProgram, TheViewsCommandOpensTheCountAndThreeDroppedFilesCountToTheEnd)
{
    m_frame->RunCommand(36101);
    Pump();
    auto docs = m_app->GetDocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 1u);
    CtaMiroView* view = ViewOf(docs[0]);
    ASSERT_NE(view, nullptr);
    std::vector<std::wstring> files;
    const char* texts[] = {"One two three.\n", "Four five.\nSix seven eight.\n", "Nine\n"};
    for (int i = 0; i < 3; ++i) {
        const auto path = m_home.Root() / ("count" + std::to_string(i) + ".txt");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the count opens the file.
        std::ofstream(path, std::ios::binary) << texts[i];
        files.push_back(path.wstring());
    }
    CwordCountUser user(files);
    // Returns when the poll has ended the dialog, so the notes of the user are complete in the
    // checks below.
    EXPECT_TRUE(view->RunCommand(38049));
    EXPECT_TRUE(user.opened);
    EXPECT_EQ(user.messages, (std::vector<std::string>{"ワードカウントが終了しました。"}));
    // The second file has two words on its first line and three on its second, which makes 5.
    EXPECT_EQ(user.results, (std::vector<std::string>{"3 ワード", "5 ワード", "1 ワード"}));
    EXPECT_EQ(user.windowsDuringCount, 2) << "one window of the count's own beside the user's";
    Pump();
    EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 1u) << "the count's windows are closed";
}

namespace {

// Plays the user who opens the count's Add dialog and reads it: clicks 追加, notes the texts that
// the file dialog shows beside the file list, cancels it and closes the count.
class CaddDialogReader : public wxModalDialogHook {
public:
    CaddDialogReader() { Register(); }
    ~CaddDialogReader() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* count = dynamic_cast<WordCountDialog*>(dialog)) {
            m_count = count;
            count->CallAfter([count] {
                // The click is built by hand with the button as its source and goes to the
                // button's handler, from where it travels up to the dialog as a real one does.
                wxWindow* add = count->FindWindow(6706);
                wxCommandEvent click(wxEVT_BUTTON, 6706);
                click.SetEventObject(add);
                add->GetEventHandler()->ProcessEvent(click);
            });
            return wxID_NONE;
        }
        // The file dialog passes here twice on its way to the screen; it is read once.
        if (auto* open = dynamic_cast<wxFileDialog*>(dialog); open && !m_read) {
            m_read = true;
            open->CallAfter([this, open] {
                // A std::function, because the lambda calls itself for the children. It goes depth
                // first in child order, which fixes the order of the texts the test compares;
                // GetLabelText leaves out the access-key marks.
                std::function<void(wxWindow*)> read = [&](wxWindow* window) {
                    if (auto* text = dynamic_cast<wxStaticText*>(window))
                        shownTexts.push_back(text->GetLabelText().utf8_string());
                    for (wxWindow* child : window->GetChildren())
                        read(child);
                };
                if (wxWindow* extra = open->GetExtraControl())
                    read(extra);
                // Cancelled once its own loop runs.
                open->CallAfter([this, open] {
                    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                    cancel.SetEventObject(open);
                    open->GetEventHandler()->ProcessEvent(cancel);
                });
            });
            return wxID_NONE;
        }
        // The second pass of the file dialog must also get wxID_NONE, or the dialog would be
        // cancelled before it is shown.
        return dynamic_cast<wxFileDialog*>(dialog) ? wxID_NONE : wxID_CANCEL;
    }
    // The count closes once the file dialog has left the screen (its way out passes here twice).
    void Exit(wxDialog* dialog) override
    {
        // Testing for exactly 2 queues the closing once, even if a further exit were reported.
        if (dynamic_cast<wxFileDialog*>(dialog) && ++m_fileExits == 2)
            m_count->CallAfter([this] { m_count->EndModal(wxID_CANCEL); });
    }

    std::vector<std::string> shownTexts;

private:
    // Not owned. Enter sets it before it queues the click on the Add button, so it is there when
    // the file dialog's exits use it.
    WordCountDialog* m_count = nullptr;
    bool m_read = false;
    int m_fileExits = 0;
};

}  // namespace

TEST_F(WordCountInProgram, TheEnglishOfAJapaneseToEnglishTranslationIsCountedToo)
{
    m_frame->RunCommand(36102);
    Pump();
    ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 1u);
    ASSERT_TRUE(enabled(38049)) << "the word count in a JE window";
    EXPECT_EQ(label(38049), "英文ワードカウント(&W)...") << "one access key, as the menu bar takes it";

    CaddDialogReader user;
    wxMenu* owner = nullptr;
    // FindItem also hands back the menu that holds the item; it becomes the source of the event,
    // as in a real choice from the menu bar.
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(38049), &owner);
    ASSERT_NE(item, nullptr);
    wxCommandEvent choose(wxEVT_MENU, item->GetId());
    choose.SetEventObject(owner);
    // The choice is handled in this call, which comes back after the count has closed; the texts
    // are complete by then.
    EXPECT_TRUE(m_frame->GetEventHandler()->ProcessEvent(choose));
    // The Add dialog's texts as the screen shows them: no access-key mark stands in them.
    EXPECT_EQ(user.shownTexts, (std::vector<std::string>{"エンコード(C) :", "英語データの位置 :"}));
}
