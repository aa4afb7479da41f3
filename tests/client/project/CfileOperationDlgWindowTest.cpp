// The file-operation dialogs in their real windows: the copy, move and delete page, the sharing pages
// and the add-administrator window. Screenshots go to the build tree's screenshots folder.

#include "project/CfileOperationDlgWindow.h"

#include "TestFolder.h"
#include "WholeFile.h"
#include "WxAppTestSession.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/fileoperation/CfileOperationFilePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Searches the given window and what lies below it, so two open dialogs with the same ids do not
// get mixed up. The answer is null when the id is missing or the control is not a T.
template <class T>
T* byId(wxWindow* window, int id)
{
    return dynamic_cast<T*>(wxWindow::FindWindowById(id, window));
}

class CfileOperationDlgWindowTest : public ::testing::Test {
protected:
    // The folder named network is declared a network root before the manager is initialised with a
    // user folder under local. One temporary tree thus holds both a shared and a private side.
    void SetUp() override
    {
        fs::create_directories(m_folder.Path() / "network" / "team");
        fs::create_directories(m_folder.Path() / "local" / "other");
        WriteWholeFile(m_folder.Path() / "local" / "dic" / "words.jdc", "words");
        CsharedFileMgr::SetTestNetworkRoots({(m_folder.Path() / "network").string()});
        CsharedFileMgr::Initialize((m_folder.Path() / "local" / "user").string());
    }
    // The roots belong to the class, not to an object, so they are emptied again or the next test
    // would inherit them. The manager is ended first.
    void TearDown() override
    {
        CsharedFileMgr::Terminate();
        CsharedFileMgr::SetTestNetworkRoots({});
    }
    std::string path(const std::string& relative) const { return (m_folder.Path() / relative).string(); }

    TestFolder m_folder{"fileoperation-window"};
    CmsgScopedRecorder m_messages;
};

TEST_F(CfileOperationDlgWindowTest, TheFilePageCopiesThroughItsButtons)
{
    // The path has no extension; the title below shows that the dialog adds .jdc for a dictionary.
    CdictOperationDlg dialog(false, path("local/dic/words"), "Words");
    CfileOperationDlgWindow window(nullptr, dialog);
    EXPECT_EQ(window.GetTitle().utf8_string(), "辞書操作 - Words ( words.jdc )");
    ASSERT_EQ(window.GetNotebook()->GetPageCount(), 2u);
    EXPECT_EQ(window.GetNotebook()->GetPageText(0).utf8_string(), "ファイル操作");
    EXPECT_EQ(window.GetNotebook()->GetPageText(1).utf8_string(), "共有操作");
    EXPECT_FALSE(window.GetRunButton()->IsEnabled()) << "no folder yet";
    auto* comment = byId<wxTextCtrl>(&window, 6548);
    ASSERT_NE(comment, nullptr);
    EXPECT_FALSE(comment->IsShown()) << "a dictionary has no comment";

    int result = -1;
    // Queued now, run inside the loop that ShowModal starts. The references stay valid because
    // ShowModal does not return before the window is closed.
    wxTheApp->CallAfter([&] {
        // Setting a text control's value raises its change event, so the Run button follows
        // without an event made by hand.
        byId<wxTextCtrl>(&window, 6544)->SetValue(wxString::FromUTF8(path("local/other")));
        EXPECT_TRUE(window.GetRunButton()->IsEnabled());
        shootFrame(&window, "fileoperation-file-page.png");
        // Delete turns the destination and the information off.
        auto* remove = byId<wxRadioButton>(&window, 6541);
        // A radio button set by code raises no event, so the choice is sent by hand; without it
        // the page would not hear of the change. The same goes for the way back to copy.
        remove->SetValue(true);
        wxCommandEvent choose(wxEVT_RADIOBUTTON, 6541);
        choose.SetEventObject(remove);
        remove->ProcessWindowEvent(choose);
        EXPECT_FALSE(byId<wxTextCtrl>(&window, 6544)->IsEnabled());
        auto* copy = byId<wxRadioButton>(&window, 6539);
        copy->SetValue(true);
        wxCommandEvent back(wxEVT_RADIOBUTTON, 6539);
        back.SetEventObject(copy);
        copy->ProcessWindowEvent(back);
        EXPECT_TRUE(byId<wxTextCtrl>(&window, 6544)->IsEnabled());
        wxCommandEvent run(wxEVT_BUTTON, 6538);
        run.SetEventObject(window.GetRunButton());
        // Nothing here ends the modal loop. The wxID_OK below comes from the operation itself,
        // once the copy is done.
        window.GetRunButton()->ProcessWindowEvent(run);
    });
    result = window.ShowModal();
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(ReadWholeFile(path("local/other/words.jdc")), "words");
    EXPECT_EQ(dialog.GetResult().m_nDone, 1);
}

TEST_F(CfileOperationDlgWindowTest, ABigCopyRunsUnderItsProgressWindow)
{
    // Big enough for the progress window; sparse, so it takes no room at the source.
    fs::resize_file(path("local/dic/words.jdc"), 40 * 1024 * 1024);
    // The source was "words" and has been stretched to 40 * 1024 * 1024 = 41,943,040 bytes. The
    // copy must have that full size, not just the five written bytes.
    CdictOperationDlg dialog(false, path("local/dic/words"), "Words");
    CfileOperationDlgWindow window(nullptr, dialog);
    wxTheApp->CallAfter([&] {
        byId<wxTextCtrl>(&window, 6544)->SetValue(wxString::FromUTF8(path("local/other")));
        wxCommandEvent run(wxEVT_BUTTON, 6538);
        run.SetEventObject(window.GetRunButton());
        window.GetRunButton()->ProcessWindowEvent(run);
    });
    EXPECT_EQ(window.ShowModal(), wxID_OK);
    EXPECT_EQ(fs::file_size(path("local/other/words.jdc")), 40u * 1024 * 1024);
    // Looks for a visible top-level window that bears the operation window's title without being
    // that window. One left over would be the progress window.
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_FALSE(top->IsShown() && top->GetLabel() == window.GetTitle() && top != &window) << "the progress is gone";
}

TEST_F(CfileOperationDlgWindowTest, SharingPagesAndTheAddAdministratorWindow)
{
    // Built with true and with a dictionary that has no file in the folders, unlike the edit case
    // below, which is built with false over a registered shared one. The windows in this test are
    // shown without a modal loop, so the checks run straight after each step.
    CdictOperationDlg start(true, path("local/dic/terms"), "Terms");
    CfileOperationDlgWindow startWindow(nullptr, start);
    startWindow.GetNotebook()->SetSelection(1);
    startWindow.Show();
    EXPECT_FALSE(startWindow.GetRunButton()->IsEnabled());
    byId<wxTextCtrl>(&startWindow, 6586)->SetValue(wxString::FromUTF8(path("network/team")));
    EXPECT_TRUE(startWindow.GetRunButton()->IsEnabled());
    shootFrame(&startWindow, "fileoperation-start-sharing.png");
    startWindow.Hide();

    // A shared dictionary administered by the user and one other.
    WriteWholeFile(path("network/team/words.jdc"), "words");
    // The sharing file names one administrator per line: the current user first, then bob@desk.
    // The list must therefore have two rows, with row 1 split at the @ into "bob" and "desk".
    WriteWholeFile(path("network/team/words.shr"),
                   "[commonvault]\nadmin=" + CadminInfoParser::GetOwnAdminInfoStr() + "\nadmin=bob@desk\n");
    // The shared dictionary is registered after both files exist and before the dialog is built
    // over it. The answer 0 is success.
    ASSERT_EQ(CsharedFileMgr::GetInstance()->AddInfo(1, path("network/team/words"), path("local/dic/words"), "Words"), 0);
    CdictOperationDlg edit(false, path("network/team/words"), "Words");
    CfileOperationDlgWindow editWindow(nullptr, edit);
    editWindow.GetNotebook()->SetSelection(1);
    editWindow.Show();
    auto* list = byId<wxListCtrl>(&editWindow, 6596);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0).utf8_string(), "bob");
    EXPECT_EQ(list->GetItemText(1, 1).utf8_string(), "desk");
    EXPECT_TRUE(byId<wxButton>(&editWindow, 6593)->IsEnabled()) << "the file is held: adding is possible";
    // Being an administrator allows adding, but Run waits until there is a change to carry out.
    EXPECT_FALSE(editWindow.GetRunButton()->IsEnabled()) << "nothing changed yet";
    shootFrame(&editWindow, "fileoperation-edit-sharing.png");
    editWindow.Hide();

    CfileOperationAddAdminWindow add(nullptr);
    add.Show();
    auto* ok = byId<wxButton>(&add, wxID_OK);
    EXPECT_FALSE(ok->IsEnabled());
    // The field starts empty and OK grey; a name in the form user@machine enables it.
    byId<wxTextCtrl>(&add, 6616)->SetValue("carol@desk");
    EXPECT_TRUE(ok->IsEnabled());
    shootFrame(&add, "fileoperation-add-administrator.png");
    add.Hide();
}

}  // namespace
