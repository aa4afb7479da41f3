/*
 * Runs message codes through CmsgApi with a CmsgWxDisplay installed, inside a real wxWidgets
 * program started for each test. The fixture builds the app, a main frame with a status bar, and
 * the display, in that order, and takes them down in reverse. Modal hooks answer the message
 * boxes, so no one has to click.
 */
#include "project/CmsgWxDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/testing.h>

namespace {

class CmsgWxDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before wxEntryStart, which initialises the app object already set instead of
        // making its own.
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        m_frame = new wxFrame(nullptr, wxID_ANY, "main");
        m_frame->CreateStatusBar();
        wxTheApp->SetTopWindow(m_frame);
        m_previous = CmsgApi::SetDisplay(std::make_shared<CmsgWxDisplay>());
    }
    void TearDown() override
    {
        // The display is a process-wide setting, so the earlier one goes back before the frame is
        // destroyed.
        CmsgApi::SetDisplay(m_previous);
        m_frame->Destroy();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    wxFrame* m_frame = nullptr;
    std::shared_ptr<CmsgDisplay> m_previous;
};

TEST_F(CmsgWxDisplayTest, StatusTextsGoToTheStatusBarAndQuestionsToADialog)
{
    CmsgApi msg;
    msg.Display(0x100, 40008, 12);
    EXPECT_TRUE(m_frame->GetStatusBar()->GetStatusText().ToStdString(wxConvUTF8).find("12") != std::string::npos);

    wxTEST_DIALOG(EXPECT_EQ(msg.Display(0x401, 40282), CmsgResult::kNo), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(msg.GetResultCode(), CmsgResult::kNo);
    wxTEST_DIALOG(EXPECT_EQ(msg.Display(m_frame, 0x202, "%s作成エラー", "/tmp/x"), CmsgResult::kOk),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
}

// A message box raised while a dialog is open stands over that dialog, not over the main window
// (which the desktop would then raise above the dialog, leaving it hidden and the program looking
// frozen), and its buttons speak Japanese.
class ExpectQuestionOver : public wxExpectModal<wxMessageDialog> {
public:
    explicit ExpectQuestionOver(wxWindow** seen) : wxExpectModal<wxMessageDialog>(wxID_NO), m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_seen = dialog->GetParent();
        EXPECT_EQ(dialog->GetYesLabel().utf8_string(), "はい(_Y)");
        EXPECT_EQ(dialog->GetNoLabel().utf8_string(), "いいえ(_N)");
        EXPECT_EQ(dialog->GetCancelLabel().utf8_string(), "キャンセル");
        return wxID_NO;
    }

private:
    // Points at the caller's variable, because OnInvoked is const and can hand the parent out only
    // this way.
    wxWindow** m_seen;
};

TEST_F(CmsgWxDisplayTest, AQuestionAskedWhileADialogIsOpenStandsOverThatDialog)
{
    CmsgApi msg;
    m_frame->Show();
    wxDialog settings(m_frame, wxID_ANY, wxString::FromUTF8("翻訳設定"));
    wxWindow* over = nullptr;
    int answer = 0;
    // ShowModal blocks until EndModal, so the question is queued first and runs from the dialog's
    // own event loop. Without EndModal here the test would hang.
    settings.CallAfter([&] {
        wxTEST_DIALOG(answer = msg.Display(0x402, 40282), ExpectQuestionOver(&over));
        settings.EndModal(wxID_OK);
    });
    settings.ShowModal();
    EXPECT_EQ(over, &settings);
    EXPECT_EQ(answer, CmsgResult::kNo);

    // With no dialog open, the main window.
    wxTEST_DIALOG(msg.Display(0x402, 40282), ExpectQuestionOver(&over));
    EXPECT_EQ(over, m_frame);
}

}  // namespace
