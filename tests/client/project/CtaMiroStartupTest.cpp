/*
 * Runs the application object through its start, event loop and exit inside one test process, and
 * checks the outcome from the service journal, the trace text and a message display that records
 * instead of showing. The tests call CallOnInit, OnRun and OnExit themselves, in that order, in
 * place of the wxWidgets entry point; a refused start goes no further than the first. An exit
 * command is queued before OnRun, or by a poll running inside it, so the loop ends without a
 * person. Tests that need several starts drop the fixture's application and make fresh ones over
 * the same home folder, so files written between two starts are there for the second.
 */
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"

#include "AppTestHome.h"
#include "WxAppTestSession.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "instance/CinstanceChecker.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "project/CtaMiroMenus.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> journalOf(const CtaMiroApp& app) { return app.GetStartup().GetJournal(); }

// One wx session for the whole test program; each test makes its own application object.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Owns one application at a time through a raw pointer. MakeApp does not delete an earlier one, so
// a test that makes its own must call DropApp first.
class CtaMiroStartup : public ::testing::Test {
protected:
    void SetUp() override { MakeApp(); }
    void TearDown() override { DropApp(); }

    // The log folder is set before the constructor runs, so that tracing is already directed into
    // the test's home. The program folder and the display must be in place before CallOnInit,
    // which is where the services start.
    void MakeApp()
    {
        CtraceApi::SetLogFolder(m_home.Root() / "state" / "brennic" / "log");
        m_app = new CtaMiroApp;
        m_app->SetProgramFolder(m_home.ProgramFolder());
        m_recorder = std::make_shared<CmsgRecordingDisplay>();
        m_app->SetMessageDisplay(m_recorder);
        wxApp::SetInstance(m_app);
    }
    void DropApp()
    {
        // The session's base application becomes the wx instance again before the delete,
        // otherwise wxTheApp would point at a deleted object.
        wxApp::SetInstance(WxSession::m_base);
        delete m_app;
        m_app = nullptr;
        CmsgApi::SetDisplay(nullptr);
        CtraceApi::SetLogFolder({});
    }

    // Lives as long as the test, not as long as one application, so settings and records on disk
    // outlast DropApp.
    AppTestHome m_home;
    CtaMiroApp* m_app = nullptr;
    // Replaced by each MakeApp, so the messages counted belong to the current application alone.
    std::shared_ptr<CmsgRecordingDisplay> m_recorder;
};

}  // namespace

TEST_F(CtaMiroStartup, RefusedServiceEndsWhatStartedThenShowsItsExactText)
{
    // These names must match the journal's own, because the last start entry is compared with
    // "start " plus the name.
    const std::vector<std::string> steps = {"settings", "recent files", "engine", "memory", "grammar tables", "shortcuts", "conversion library"};
    DropApp();
    for (const auto& failing : steps) {
        MakeApp();
        const std::string text = "The " + failing + " could not start.";
        // The failure has to be planted before CallOnInit, which is the call that reaches the
        // failing step.
        m_app->InjectStartFailure(failing, text);
        EXPECT_FALSE(m_app->CallOnInit()) << failing;
        ASSERT_EQ(m_recorder->Shown().size(), 1u) << failing << ": " << m_recorder->Shown().front().text << " / " << m_recorder->Shown().back().text;
        EXPECT_EQ(m_recorder->Shown()[0].text, text);
        EXPECT_EQ(m_recorder->Shown()[0].type, 0x202u);
        EXPECT_EQ(m_app->GetTopWindow(), nullptr) << "no window after a refused start";
        EXPECT_EQ(m_app->GetAppParam(), nullptr) << failing << ": the settings were not ended";
        // Everything that started has ended again, and the failing step is the last start.
        const auto journal = journalOf(*m_app);
        std::size_t starts = 0, ends = 0;
        // An entry that does not begin with "start " counts as an end.
        for (const auto& entry : journal)
            (entry.rfind("start ", 0) == 0 ? starts : ends) += 1;
        // The failing step is journaled as started but has no end of its own. With "settings"
        // failing, "start system" and "start settings" give two starts against one end, and index
        // 1 holds "start settings". That index is right only while the starts all come before the
        // first end, so the next check covers this order too.
        EXPECT_EQ(ends + 1, starts) << failing;
        EXPECT_EQ(journal[starts - 1], "start " + failing);
        // The instance lock went with it: the next start is the only one.
        instance::CinstanceChecker next(CtaMiroApp::kInstanceName);
        EXPECT_TRUE(next.Acquire()) << failing;
        DropApp();
    }
    MakeApp();  // the fixture's own TearDown follows
}

TEST_F(CtaMiroStartup, CleanStartRunsTheServicesInOrderShowsTheWindowAndEndsInOrder)
{
    ASSERT_TRUE(m_app->CallOnInit());
    auto* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetMsgApi().GetCaption(), "翻訳エディタ");
    ASSERT_NE(m_app->GetAppParam(), nullptr);
    EXPECT_EQ(m_app->GetEngineSet().Count(), 2);
    EXPECT_TRUE(m_recorder->Shown().empty());

    // A look at the window as the user gets it.
    m_app->CallAfter([frame] {
        // Runs inside OnRun, since CallAfter only queues it.
        frame->Update();
        wxClientDC screen(frame);
        const wxSize size = frame->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        // The bitmap must be released from the memory context before it is saved; wxWidgets does
        // not allow free use of a bitmap that is still selected.
        memory.SelectObject(wxNullBitmap);
        wxImage::AddHandler(new wxPNGHandler);
        shot.SaveFile(wxString(BRENNIC_SCREENSHOT_DIR) + "/brennic-main-window.png", wxBITMAP_TYPE_PNG);
    });
    // The exit command travels through the command queue to the main frame.
    m_app->CallAfter([this] { m_app->PostMainCommand(CtaMiroMainFrame::kAppExit); });
    // Queued calls run in the order they were posted, so the picture is taken before the exit
    // command is sent.
    EXPECT_EQ(m_app->OnRun(), 0);
    // The wxWidgets entry point would make this call after OnRun; here the test has to. The
    // journal belongs to the application, so it is read after this and before DropApp.
    m_app->OnExit();

    // The ends do not mirror the starts: recent files, settings and system end first, then the
    // other seven in the order they started.
    const std::vector<std::string> expected = {"start system", "start settings", "start splash", "start recent files",
        "start engine", "start memory", "start grammar tables", "start shortcuts", "start conversion library",
        "start instance", "end recent files", "end settings", "end system", "end splash", "end engine", "end memory", "end grammar tables", "end shortcuts", "end conversion library",
        "end instance"};
    EXPECT_EQ(journalOf(*m_app), expected);
    const std::string trace = m_home.Trace();
    EXPECT_NE(trace.find("CtaMiroApp::InitInstance() splash shown"), std::string::npos) << "the program's Splash.bmp";
    const auto settings = trace.find("CtaMiroApp::InitInstance() settings");
    const auto end = trace.find("CtaMiroApp::InitInstance() end");
    const auto exit = trace.find("CtaMiroApp::ExitInstance() settings");
    // A text that is not found gives npos, the largest size_t, which would pass as "later" in the
    // comparisons below; hence these checks come first.
    ASSERT_NE(settings, std::string::npos) << trace;
    ASSERT_NE(end, std::string::npos);
    ASSERT_NE(exit, std::string::npos);
    EXPECT_LT(settings, end);
    EXPECT_LT(end, exit);
}

// A file named relative to the folder the program starts in is opened by its whole name: the
// recent files list it once, under a name that still finds it from another folder.
TEST_F(CtaMiroStartup, AFileNamedRelativeOnTheCommandLineIsListedByItsWholeName)
{
    const fs::path file = m_home.Root() / "docs" / "a.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "文です。\n";
    // The result depends on the current folder of the test process, which is also the folder the
    // program resolves the name against.
    const std::string relative = fs::relative(file).string();
    ASSERT_FALSE(fs::path(relative).is_absolute());
    // Accepts the question before opening at once, so no dialog waits for an answer. The hook is
    // static and outlives the application, which is why the test clears it at the end.
    CfilePreOpenTypeDlg::SetAnswerHook([](CfilePreOpenTypeModel& model) { return model.OnOK(); });
    const std::vector<std::string> line = {"brennic", relative};
    // The pointers lead into the strings of "line", which must stay unchanged while they are used.
    // The closing null follows the argv convention and is not counted: two arguments, three
    // pointers.
    std::vector<const char*> args = {line[0].c_str(), line[1].c_str(), nullptr};
    m_app->argc = 2;
    m_app->argv.Init(m_app->argc, const_cast<char**>(args.data()));
    ASSERT_TRUE(m_app->CallOnInit());

    // The open is queued: the loop runs until the document is there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Queues itself again until a recent file appears or 60 seconds have passed, and posts the
    // exit in both cases, so OnRun returns even if the open fails; the list comparison then
    // reports it. It is a std::function because a lambda cannot name itself, and it is captured by
    // reference, so it must outlive the loop.
    std::function<void()> poll = [&] {
        if (!m_app->GetRecentFiles()->Files().empty() || std::chrono::steady_clock::now() > until) {
            m_app->PostMainCommand(CtaMiroMainFrame::kAppExit);
            return;
        }
        // Keeps the poll from spinning, while going back to the loop after each pause lets the
        // queued open run.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_app->CallAfter(poll);
    };
    m_app->CallAfter(poll);
    EXPECT_EQ(m_app->OnRun(), 0);
    // Compares the whole list, so a second entry under the relative name would fail as well.
    EXPECT_EQ(m_app->GetRecentFiles()->Files(), (std::vector<std::string>{file.string()})) << m_home.Trace();
    m_app->OnExit();
    CfilePreOpenTypeDlg::SetAnswerHook({});
}

// An exit while the window and its new documents are still open (the program ended without
// running its loop): the documents are asked about and closed, and the window goes, while the
// settings they read are still there.
TEST_F(CtaMiroStartup, ExitWithTheWindowAndDocumentsOpenClosesThemBeforeTheSettings)
{
    ASSERT_TRUE(m_app->CallOnInit());
    ASSERT_NE(m_app->GetMainFrame(), nullptr);
    ASSERT_FALSE(m_app->GetDocManager()->GetDocumentsVector().empty()) << "a start without files opens new documents";

    // OnRun was not called, so nothing has closed the window or its documents before this point.
    m_app->OnExit();

    EXPECT_EQ(m_app->GetTopWindow(), nullptr) << "the main window went with the exit";
    EXPECT_EQ(m_app->GetDocManager(), nullptr);
    const std::string trace = m_home.Trace();
    const auto asked = trace.find("CtaMiroDoc::SaveModified() END");
    const auto settings = trace.find("CtaMiroApp::ExitInstance() settings");
    ASSERT_NE(asked, std::string::npos) << trace;
    ASSERT_NE(settings, std::string::npos) << trace;
    EXPECT_LT(asked, settings) << "the document was closed after its settings had gone";
    // The text after << is evaluated only when the check fails, that is when there is a first
    // message to show.
    EXPECT_TRUE(m_recorder->Shown().empty()) << m_recorder->Shown().front().text;
}

namespace {

// Whether the tool menu, as it opens, holds the shared sub-menu.
bool toolMenuHasShared(CtaMiroMainFrame* frame)
{
    wxMenuBar* bar = frame->GetMenuBar();
    // A missing menu bar is treated like a missing menu: the answer is false.
    const int at = bar ? bar->FindMenu(wxString::FromUTF8("ツール(&T)")) : wxNOT_FOUND;
    if (at == wxNOT_FOUND)
        return false;
    wxMenu* tools = bar->GetMenu(static_cast<size_t>(at));
    // No one opens the menu here, so the preparation that goes with opening is called by hand; it
    // must come before the items are searched.
    frame->PrepareMenu(tools);
    // The label alone is not enough: the item must also have a sub-menu that holds the command.
    // The comparison includes the "&" of the shortcut letter, which GetItemLabel keeps.
    for (const wxMenuItem* item : tools->GetMenuItems())
        if (item->GetItemLabel() == wxString::FromUTF8("共有(&H)"))
            return item->GetSubMenu() && item->GetSubMenu()->FindItem(CtaMiroMenus::WxId(36202));
    return false;
}

// The services that start once the window is there: the grammar tables and the checker are traced
// in order, an installed update notifier is started with its arguments, and configured shared files
// start the main window's timers.
TEST_F(CtaMiroStartup, UpdateNotifierAndSharedFileTimersStartAfterTheWindow)
{
    const fs::path inst = m_home.Root() / "inst";
    const fs::path marker = m_home.Root() / "newsbell-args";
    {
        // Stands in for the notifier. The shell's printf repeats its format for each argument, so
        // /all, /winpos and rightbottom are written as "/all|/winpos|rightbottom|". The inner
        // block closes the file, so the script is complete on disk before it is run.
        std::ofstream script(inst / "bin" / "newsbell");
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << marker.string() << "'\n";
    }
    fs::permissions(inst / "bin" / "newsbell", fs::perms::owner_all);
    ASSERT_TRUE(m_app->CallOnInit());
    // Copied out now because this application is deleted before the records are written for the
    // next start.
    const std::string userFolder = m_app->GetAppParam()->GetPath().m_strUserPath;
    auto* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsSharedFileTimerRunning(CtaMiroMainFrame::kSharedBootTimer)) << "nothing shared yet";
    // The notifier is a process of its own, so its file appears some time after the start; the
    // wait is at most 100 times 20 ms, about two seconds.
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(marker);
    std::string args;
    std::getline(in, args);
    EXPECT_EQ(args, "/all|/winpos|rightbottom|");
    const std::string trace = m_home.Trace();
    const auto tables = trace.find("call td_init_ej()");
    const auto checker = trace.find("Call DuckInitGc()");
    ASSERT_NE(tables, std::string::npos);
    ASSERT_NE(checker, std::string::npos);
    EXPECT_LT(tables, checker);
    // Compared with the dictionary on the machine, so the test holds whether or not one is
    // installed.
    EXPECT_EQ(m_app->IsSpellCheckAvailable(), fs::exists("/usr/share/hunspell/en_US.dic"));
    EXPECT_FALSE(toolMenuHasShared(frame)) << "nothing shared: no shared sub-menu";
    // The update command asks the notifier to speak even when there is nothing new.
    fs::remove(marker);
    // Sends the menu command straight to the frame, without opening a menu.
    wxCommandEvent update(wxEVT_MENU, CtaMiroMenus::WxId(38043));
    frame->ProcessWindowEvent(update);
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the file before printf fills it, so it can exist while still empty; the
    // pause leaves time for the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream again(marker);
    std::getline(again, args);
    EXPECT_EQ(args, "/all|/showmsgifnone|/forced|");
    m_app->CallAfter([this] { m_app->PostMainCommand(CtaMiroMainFrame::kAppExit); });
    EXPECT_EQ(m_app->OnRun(), 0);
    m_app->OnExit();
    DropApp();

    // The next start finds a shared memory in the user's records and runs both timers.
    fs::create_directories(m_home.Root() / "net");
    std::ofstream(m_home.Root() / "net" / "tm.rcb") << "memory";
    {
        // Written while no application exists, into the user folder the next one will use, so that
        // its start finds the record. The block ends this manager before the application makes its
        // own.
        CsharedFileMgr records(userFolder);
        records.AddInfo(2, (m_home.Root() / "net" / "tm").string(), userFolder + "/netshare/tm", "tm");
        records.SaveInfo();
    }
    MakeApp();
    ASSERT_TRUE(m_app->CallOnInit());
    frame = m_app->GetMainFrame();
    EXPECT_TRUE(frame->IsSharedFileTimerRunning(CtaMiroMainFrame::kSharedBootTimer));
    EXPECT_TRUE(frame->IsSharedFileTimerRunning(CtaMiroMainFrame::kSharedPollTimer));
    EXPECT_NE(CsharedFileMgr::GetInstance(), nullptr);
    EXPECT_TRUE(toolMenuHasShared(frame));
    m_app->CallAfter([this] { m_app->PostMainCommand(CtaMiroMainFrame::kAppExit); });
    EXPECT_EQ(m_app->OnRun(), 0);
    m_app->OnExit();
    EXPECT_EQ(CsharedFileMgr::GetInstance(), nullptr) << "ended at exit";
}

}  // namespace

namespace {

// A start by automation or a hidden start shows no splash, nor does FRAME/Splash 0.
TEST_F(CtaMiroStartup, NoSplashForAutomationHiddenStartOrSplashZero)
{
    struct Case {
        std::vector<std::string> line;
        bool splashOff;
    };
    // Each case has a single reason for showing no splash. The one that edits the settings file
    // must stay last: the file is in the shared home and is not restored, so a later case would
    // pass because of it.
    const Case cases[] = {{{"brennic", "/Automation"}, false}, {{"brennic", "/HS"}, false}, {{"brennic"}, true}};
    DropApp();
    for (const Case& c : cases) {
        MakeApp();
        if (c.splashOff) {
            const auto path = std::filesystem::path(m_home.ProgramFolder()) / "DefaultSettings.ini";
            std::ifstream in(path);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto at = text.find("Splash=1");
            ASSERT_NE(at, std::string::npos);
            // Both texts are 8 characters long, so the rest of the file keeps its place.
            text.replace(at, 8, "Splash=0");
            // The temporary stream closes at the end of the statement, so the new text is on disk
            // before CallOnInit reads the settings.
            std::ofstream(path, std::ios::trunc) << text;
        }
        std::vector<const char*> args;
        for (const std::string& arg : c.line)
            args.push_back(arg.c_str());
        args.push_back(nullptr);
        // Counts the arguments without the closing null: "brennic" and "/HS" give 2.
        m_app->argc = static_cast<int>(c.line.size());
        m_app->argv.Init(m_app->argc, const_cast<char**>(args.data()));
        ASSERT_TRUE(m_app->CallOnInit()) << c.line.back();
        const std::string trace = m_home.Trace();
        EXPECT_NE(trace.find("CtaMiroApp::InitInstance() splash none"), std::string::npos) << c.line.back();
        EXPECT_EQ(trace.find("CtaMiroApp::InitInstance() splash shown"), std::string::npos) << c.line.back();
        m_app->CallAfter([this] { m_app->PostMainCommand(CtaMiroMainFrame::kAppExit); });
        EXPECT_EQ(m_app->OnRun(), 0);
        m_app->OnExit();
        DropApp();
    }
    // Leaves an application for TearDown to drop, as after an ordinary test.
    MakeApp();
}

}  // namespace
