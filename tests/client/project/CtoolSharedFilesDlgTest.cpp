/*
 * Checks the shared files dialog, the administrator key dialog and the question asked at start,
 * each as a real window. The fixture builds a pretend network folder and the user's local copies
 * in a temporary folder, and registers both pairs with the file manager before one network file
 * changes. The list dialog works through a model over that manager, so a read started in the
 * dialog can be followed down to the bytes of the local copy. Messages come back through a
 * callback instead of a message box.
 */
#include "project/CtoolSharedFilesDlg.h"

#include "TestFolder.h"
#include "WholeFile.h"
#include "WxAppTestSession.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/opt/CoptDictWindows.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Five rounds with a 10 ms rest give events that arrive late at least 50 ms to be handled.
void pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// A shared EJ dictionary changed on the network and a shared memory that did not.
class CtoolSharedFilesDlgTest : public ::testing::Test {
protected:
    // The order matters: the pretend root is set before the manager starts, and both pairs are
    // equal when they are added. Only then does the dictionary change, so it alone shows as
    // changed.
    CtoolSharedFilesDlgTest()
    {
        CsharedFileMgr::SetTestNetworkRoots({(folder.Path() / "net").string()});
        WriteWholeFile(net("dict.udc"), "old dict");
        WriteWholeFile(copy("dict.udc"), "old dict");
        WriteWholeFile(net("memory.rcb"), "memory");
        WriteWholeFile(copy("memory.rcb"), "memory");
        manager = CsharedFileMgr::Initialize(user.string());
        // The paths carry no extension, although the files end in .udc and .rcb.
        manager->AddInfo(0, net("dict").string(), copy("dict").string(), "共有辞書");
        manager->AddInfo(2, net("memory").string(), copy("memory").string(), "共有メモリ");
        WriteWholeFile(net("dict.udc"), "new dict");
        // Both writes can fall within one tick of the file clock, so the time is moved five
        // seconds ahead to make the network file clearly newer.
        fs::last_write_time(net("dict.udc"), fs::file_time_type::clock::now() + std::chrono::seconds(5));
    }
    // The manager and the roots are static state that would reach the next test. This body runs
    // before the members are destroyed, so the folder still exists while the manager shuts down.
    ~CtoolSharedFilesDlgTest() override
    {
        CsharedFileMgr::Terminate();
        CsharedFileMgr::SetTestNetworkRoots({});
    }
    fs::path net(const std::string& name) const { return folder.Path() / "net" / name; }
    fs::path copy(const std::string& name) const { return user / "netshare" / "copy" / name; }

    TestFolder folder{"shared-dialog"};
    // Built from folder, so it must stay declared after it.
    fs::path user = folder.Path() / "user";
    CsharedFileMgr* manager = nullptr;
};

}  // namespace

TEST_F(CtoolSharedFilesDlgTest, ListsTheFilesByTabAndDownloadsTheChosenOnes)
{
    CtoolSharedFilesModel model(*manager, nullptr);
    std::string report;
    CtoolSharedFilesModel::Links links;
    links.report = [&](const std::string& text, bool) { report = text; };
    auto* dialog = new CtoolSharedFilesDlg(nullptr, model, links);
    dialog->Show();
    pump();
    CoptDictList* list = dialog->GetList();
    ASSERT_EQ(dialog->GetTabs()->GetPageCount(), 4u);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetColumnCount(), 5);
    EXPECT_EQ(list->GetItemText(0, 0), wxString::FromUTF8("共有辞書"));
    EXPECT_EQ(list->GetItemText(0, 3), wxString::FromUTF8("○"));
    EXPECT_EQ(list->GetItemText(1, 3), "--");
    EXPECT_EQ(list->GetColumnWidth(4), 230);
    EXPECT_TRUE(dialog->GetReadButton()->IsEnabled());
    shoot(dialog, "shared-files-dialog.png");

    // Chosen rows only: nothing chosen, nothing to read.
    dialog->GetTargets()->SetSelection(2);
    // SetSelection sends no event in wx, so the choice is announced by hand; otherwise the dialog
    // would not learn of it.
    wxCommandEvent choice(wxEVT_CHOICE, dialog->GetTargets()->GetId());
    choice.SetEventObject(dialog->GetTargets());
    dialog->GetTargets()->ProcessWindowEvent(choice);
    EXPECT_FALSE(dialog->GetReadButton()->IsEnabled());
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    pump();
    EXPECT_TRUE(dialog->GetReadButton()->IsEnabled());
    dialog->OnRead();
    EXPECT_EQ(ReadWholeFile(copy("dict.udc")), "new dict");
    EXPECT_EQ(report, "共有ファイルの読み込みが完了しました。");
    EXPECT_EQ(list->GetItemText(0, 3), "--") << "copied down: no longer changed";

    // The memory tab lists the memory alone, without the kind column.
    dialog->GetTabs()->ChangeSelection(3);
    // ChangeSelection, unlike SetSelection, sends no page event, so the model and the list are
    // brought up to date by hand.
    model.SetTab(3);
    dialog->FillList();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetItemText(0, 2), "---");
    shoot(dialog, "shared-files-dialog-memory.png");
    // Destroy only schedules the deletion; the pump after it lets that happen while model and
    // links still exist.
    dialog->Destroy();
    pump();
}

TEST_F(CtoolSharedFilesDlgTest, AdministratorKeyIsShownAndCopied)
{
    auto* dialog = new CtoolAdminKeyDlg(nullptr);
    dialog->Show();
    pump();
    const wxString key = dialog->GetKeyText()->GetValue();
    EXPECT_EQ(key, wxString::FromUTF8(CadminInfoParser::GetOwnAdminInfoStr()));
    // Two empty strings would pass the comparison above, so emptiness is checked on its own.
    EXPECT_FALSE(key.empty());
    shoot(dialog, "admin-key-dialog.png");
    // When the copy reports failure, the clipboard is not examined. The locker keeps it open for
    // GetData and closes it at the end of the block.
    if (dialog->CopyKey()) {
        wxClipboardLocker lock;
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        EXPECT_EQ(data.GetText(), key);
    }
    dialog->Destroy();
    pump();
}

TEST_F(CtoolSharedFilesDlgTest, BootQuestionKeepsTheAskAgainChoiceWithEitherAnswer)
{
    for (const int answer : {wxID_YES, wxID_NO}) {
        // Starts at 1, so a final 0 can only have been written by the dialog through the pointer.
        int askAgain = 1;
        CbootDLMsgDlg dialog(nullptr, &askAgain);
        EXPECT_TRUE(dialog.GetAskBox()->GetValue());
        // Queued on the dialog before ShowModal blocks. It clears the box and then sends the
        // answer's button event, once with Yes and once with No.
        dialog.CallAfter([&dialog, answer] {
            shoot(&dialog, "boot-download-question.png");
            dialog.GetAskBox()->SetValue(false);
            wxCommandEvent click(wxEVT_BUTTON, answer);
            dialog.ProcessWindowEvent(click);
        });
        const int result = dialog.ShowModal();
        // Yes comes back as wxID_OK and No as wxID_CANCEL, yet both must store the cleared box.
        EXPECT_EQ(result, answer == wxID_YES ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(askAgain, 0);
    }
}
