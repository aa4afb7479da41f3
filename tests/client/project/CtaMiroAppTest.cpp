#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"

#include "AppTestHome.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/init.h>

// Starts the application object as the program does, closes the main window from inside the
// event loop and expects the loop to end on its own.
TEST(CtaMiroApp, StartsWithMainWindowAndEndsWhenItCloses)
{
    AppTestHome home;
    auto* app = new CtaMiroApp;
    app->SetProgramFolder(home.ProgramFolder());
    app->SetMessageDisplay(std::make_shared<CmsgRecordingDisplay>());
    wxApp::SetInstance(app);
    int argc = 1;
    char arg0[] = "brennic";
    char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
    ASSERT_TRUE(app->CallOnInit());

    auto* frame = dynamic_cast<CtaMiroMainFrame*>(app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());

    app->CallAfter([frame] { frame->Close(); });
    EXPECT_EQ(app->OnRun(), 0);
    EXPECT_EQ(app->GetTopWindow(), nullptr);

    app->OnExit();
    wxEntryCleanup();
    CmsgApi::SetDisplay(nullptr);
}
