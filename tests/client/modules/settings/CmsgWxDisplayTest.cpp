#include "project/CmsgWxDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/testing.h>

namespace {

class CmsgWxDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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

}  // namespace
