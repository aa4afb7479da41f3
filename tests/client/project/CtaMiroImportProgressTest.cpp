// The progress window of a long import.
#include "WxAppTestSession.h"

#include "project/CtaMiroImportProgress.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/progdlg.h>

#include <chrono>

namespace {
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);
}

TEST(CtaMiroImportProgress, AppearsOnlyForLongImportsAndShowsTheStage)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "brennic", wxDefaultPosition, wxSize(640, 400));
    frame->Show();
    {
        // A short import never shows the window.
        CtaMiroImportProgress quick(frame, std::chrono::hours(1));
        // One hour cannot pass between construction and this call, so even a tenth of the work
        // done creates no dialog.
        quick.Update("ファイルを読み込んでいます...", 10, 100);
        EXPECT_EQ(quick.GetDialog(), nullptr);
    }
    {
        CtaMiroImportProgress slow(frame, std::chrono::milliseconds(0));
        // With no delay to wait out, the first update already creates the dialog.
        slow.Update("テキストを解析しています...", 1, 2);
        ASSERT_NE(slow.GetDialog(), nullptr);
        slow.Update("文を挿入しています...", 6000, 13558);
        wxGenericProgressDialog* dialog = slow.GetDialog();
        EXPECT_TRUE(dialog->IsShown());
        // 6000 * 1000 / 13558 is 442.54, and the fraction is dropped.
        EXPECT_EQ(dialog->GetValue(), 442);
        EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8("文を挿入しています..."));
        EXPECT_FALSE(frame->IsEnabled()) << "the program's window waits for the import";
        shootFrame(reinterpret_cast<wxFrame*>(dialog), "import-progress-mid.png");
        // The last sentence keeps the window up until the import itself ends.
        slow.Update("文を挿入しています...", 13558, 13558);
        // The count has reached its total, 13558 of 13558, yet the dialog must stay; it goes when
        // slow leaves its scope.
        EXPECT_TRUE(dialog->IsShown());
        shootFrame(reinterpret_cast<wxFrame*>(dialog), "import-progress.png");
    }
    // Checked after the block because the destructor of slow is what enables the frame again.
    EXPECT_TRUE(frame->IsEnabled()) << "closing the window gives the program back";
    // Top-level wx windows are ended with Destroy(), which defers the deletion until pending
    // events are handled.
    frame->Destroy();
}
