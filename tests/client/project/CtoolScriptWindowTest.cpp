// User scripts in the running program: the script dialogs open and close, the tool menu's script
// command runs a listed script with its tray icon, and the abort ends it.

#include "RunningAppTest.h"
#include "TestDBus.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroMenus.h"
#include "project/CtoolScriptFileCustomDlg.h"
#include "project/CtoolScriptSelectDlg.h"
#include "project/CtoolTrsFileRunDlg.h"
#include "WholeFile.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The initializer runs before main, so the session is registered before GoogleTest sets its
// environments up; GoogleTest owns the object and deletes it.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// A test first writes the script and its list, then opens a document window, queues the answer to
// the selection dialog and only then sends command 36037. The queued answer has to come before the
// command, because the command does not return while the modal dialog waits.
class CtoolScriptWindowTest : public RunningAppTest {
protected:
    void SetUp() override
    {
        // The base has to run first: the script folder is built from the common path that m_app
        // holds.
        RunningAppTest::SetUp();
        m_scripts = fs::path(m_app->GetAppParam()->GetPath().m_strCommonPath) / "script";
        fs::create_directories(m_scripts);
    }
    // A script that writes its arguments one a line, then sleeps; listed as "記録".
    fs::path ListRecordingScript(const std::string& sleep)
    {
        const fs::path script = m_scripts / "rec.sh";
        // The arguments are written before the sleep, into args.txt beside the script. The sleep
        // sets how long the script counts as running: "1" leaves room to check the running state,
        // "30" outlasts the test so that only the abort ends it.
        WriteWholeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\nsleep " +
                                   sleep + "\n");
        std::string list;
        // The list file is Shift-JIS, so the UTF-8 literal is converted first. Each row holds a
        // name, a kind and a path in which %CommonDir% stands for the common folder. The System
        // row names the same script and is there to show that the selection dialog leaves it out.
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS,
                          "記録,Operation,%CommonDir%script/rec.sh\nシステム,System,%CommonDir%script/rec.sh\n", list);
        WriteWholeFile(m_scripts / "qztr_script_list.csv", list);
        return script;
    }
    // Presses the OK of the script selection dialog once it is shown.
    void ChooseScriptWhenAsked()
    {
        // The lambda waits in the event queue until the modal dialog's own loop runs it. If
        // something dispatches events between this call and the command, it runs with no dialog
        // open and fails the test.
        wxTheApp->CallAfter([this] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CtoolScriptSelectDlg*>(window); dialog && dialog->IsModal()) {
                    // The event goes to the button and, being a command event, travels up to the
                    // dialog, so the dialog's own OK handling runs as it would after a click.
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(dialog->FindWindow(wxID_OK));
                    dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                    return;
                }
            ADD_FAILURE() << "no script selection dialog";
        });
    }
    // The limit counts rounds of Pump, not clock time: 10 gives 200 rounds, which is ten seconds
    // if a Pump takes about 50 ms. The condition is asked once more at the end, so one that came
    // true in the last round still counts.
    bool WaitUntil(const std::function<bool()>& done, int seconds = 10)
    {
        for (int i = 0; i < seconds * 20 && !done(); ++i)
            Pump();
        return done();
    }
    bool Enabled(unsigned id)
    {
        // Asks the frame the way wx refreshes a menu item. A handler that never calls Enable
        // leaves GetSetEnabled false, and wx then leaves the item alone, so that case counts as
        // enabled.
        wxUpdateUIEvent update(CtaMiroMenus::WxId(id));
        update.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }

    static void shootScreen(const std::string& name)
    {
        const wxSize size = wxGetDisplaySize();
        wxImage shot(size);
        std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), 0, 0, size.x, size.y);
        // The copy fills the image buffer exactly, so the sizes must agree: 800 by 600 pixels need
        // 1,440,000 bytes. With any other length the picture is saved black.
        if (rgb.size() == static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        const auto folder = fs::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
        fs::create_directories(folder);
        shot.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
    }

    fs::path m_scripts;
};

TEST_F(CtoolScriptWindowTest, TheScriptDialogsOpenAndClose)
{
    ListRecordingScript("0");
    CdataAppParam& param = *m_app->GetAppParam();
    CtoolScriptSelectDlg select(m_frame, param);
    int shown = 0;
    // Queued before ShowModal, which blocks until the lambda ends the dialog. The counter proves
    // that the lambda ran, since a dialog closed in another way could also return wxID_CANCEL.
    wxTheApp->CallAfter([&] {
        auto* combo = dynamic_cast<wxComboBox*>(select.FindWindow(CtaMiroMenus::WxId(6570)));
        ASSERT_NE(combo, nullptr);
        // Two rows are listed, but only the Operation one may appear.
        EXPECT_EQ(combo->GetCount(), 1u) << "the System entry is not offered";
        EXPECT_EQ(combo->GetStringSelection().utf8_string(), "記録");
        shootFrame(&select, "script_select_dialog.png");
        ++shown;
        select.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(select.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(shown, 1);

    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    WriteWholeFile(folder / "a.txt", "hello\n");
    CtoolScriptFileCustomDlg file(m_frame, param, 0, true, "txt", (folder / "a.txt").string(), 0,
                                  "Text (*.txt)|*.txt|All (*.*)|*.*");
    wxTheApp->CallAfter([&] {
        ASSERT_NE(file.GetDialog(), nullptr);
        // The toolkit's own chooser is sized by the toolkit: the screen shows it as a person sees it.
        for (int i = 0; i < 40; ++i)
            Pump();
        shootScreen("script_file_dialog.png");
        ++shown;
        // Ending the inner dialog is enough: its cancel comes back as the result of
        // file.ShowModal.
        file.GetDialog()->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(file.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(shown, 2);

    CtoolTrsFileRunDlg run(m_frame, param, 0);
    EXPECT_EQ(run.GetTitle().utf8_string(), "ファイル翻訳(EJ)");
    wxTheApp->CallAfter([&] {
        EXPECT_FALSE(run.FindWindow(wxID_OK)->IsEnabled()) << "no file listed yet";
        shootFrame(&run, "file_translation_dialog.png");
        ++shown;
        run.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(run.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(shown, 3);
}

TEST_F(CtoolScriptWindowTest, TheScriptCommandRunsAListedScriptWithItsTrayIcon)
{
    const fs::path script = ListRecordingScript("1");
    ASSERT_NE(m_frame->NewDocument(1), nullptr);
    Pump();
    ChooseScriptWhenAsked();
    m_frame->RunCommand(36037);
    ASSERT_TRUE(m_frame->IsScriptRunning());
    EXPECT_TRUE(m_frame->IsScriptIconShown());
    EXPECT_EQ(m_frame->GetStatusPaneText(0).utf8_string(), script.string() + " スクリプト実行中...");
    EXPECT_FALSE(Enabled(36101)) << "no new window while a script runs";
    EXPECT_FALSE(Enabled(36102));
    // Close(false) lets the frame veto the request, and a veto is what makes it return false.
    EXPECT_FALSE(m_frame->Close(false)) << "the window stays while a script runs";
    EXPECT_EQ(m_recorder->Shown().back().text, "スクリプト実行中のため終了することはできません。");
    shootFrame(m_frame, "script_running.png");

    ASSERT_TRUE(WaitUntil([&] { return !m_frame->IsScriptRunning(); }));
    Pump();
    EXPECT_FALSE(m_frame->IsScriptIconShown()) << "the icon goes with the script";
    EXPECT_TRUE(Enabled(36101));
    // One argument a line. The window made by NewDocument(1) is a JE one, hence "/TK:JE".
    EXPECT_EQ(ReadWholeFile(m_scripts / "args.txt"), "/ST:1\n/PID:Brennic.App.4\n/TK:JE\n/DT:Opened\n")
        << "an empty document window is offered to the script";
}

TEST_F(CtoolScriptWindowTest, TheTrayMenuAbortEndsTheScriptAndSaysSo)
{
    const fs::path script = ListRecordingScript("30");
    ASSERT_NE(m_frame->NewDocument(0), nullptr);
    Pump();
    ChooseScriptWhenAsked();
    m_frame->RunCommand(36037);
    ASSERT_TRUE(m_frame->IsScriptRunning());
    m_frame->RunCommand(36162);
    // Checked with no Pump in between: the script has to be over by the time the command returns.
    EXPECT_FALSE(m_frame->IsScriptRunning());
    EXPECT_FALSE(m_frame->IsScriptIconShown());
    EXPECT_EQ(m_recorder->Shown().back().text, "スクリプトの実行を中断しました。\r\n" + script.string());
    Pump();
    // A second abort has nothing to end and says nothing.
    const size_t count = m_recorder->Shown().size();
    m_frame->RunCommand(36162);
    EXPECT_EQ(m_recorder->Shown().size(), count);
}

}  // namespace

namespace {

// The program on a private session bus, as a desktop session gives it one.
class CtoolScriptAutomationTest : public CtoolScriptWindowTest {
protected:
    void SetUp() override
    {
        // The bus has to be up before the base starts the program, so that the program finds it
        // from the start.
        m_bus = std::make_unique<TestBus>();
        CtoolScriptWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the program goes down while its bus is still there.
        CtoolScriptWindowTest::TearDown();
        m_bus.reset();
    }
    std::unique_ptr<TestBus> m_bus;
};

}  // namespace

TEST_F(CtoolScriptAutomationTest, AListedScriptGetsItsDocumentOverTheBus)
{
    // The script asks the program named by its "/PID:" for the document its "/DT:" and "/TK:" name
    // and writes what it got.
    const fs::path script = m_scripts / "doc.sh";
    // D-Bus does not let a part of a bus name begin with a digit, so sed turns "Brennic.App.4"
    // into "Brennic.App._4". The second sed pattern keeps what stands between the quotes of a
    // gdbus reply: "('/obj/1',)" becomes "/obj/1". Kind and document type are set on the App
    // object before trpDoc is read, because they choose the document. The title call also sends
    // its error output to the log, where the test looks for it.
    WriteWholeFile(script,
                   "#!/bin/sh\n"
                   "for a in \"$@\"; do case \"$a\" in /PID:*) pid=${a#/PID:};; /TK:*) tk=${a#/TK:};;"
                   " /DT:*) dt=${a#/DT:};; esac; done\n"
                   "log=\"$(dirname \"$0\")/doc.log\"\n"
                   "name=$(printf '%s' \"$pid\" | sed 's/\\.\\([0-9]\\)/._\\1/g')\n"
                   "call() { gdbus call --session --dest \"$name\" \"$@\"; }\n"
                   "app=$(call --object-path / --method Brennic.Automation.CreateObject"
                   " | sed \"s/.*'\\(.*\\)'.*/\\1/\")\n"
                   "P=org.freedesktop.DBus.Properties\n"
                   "call --object-path \"$app\" --method $P.Set Brennic.Automation.App trpKind \"<'$tk'>\" >> \"$log\"\n"
                   "call --object-path \"$app\" --method $P.Set Brennic.Automation.App trpDocType \"<'$dt'>\" >> \"$log\"\n"
                   "doc=$(call --object-path \"$app\" --method $P.Get Brennic.Automation.App trpDoc"
                   " | sed \"s/.*'\\(.*\\)'.*/\\1/\")\n"
                   "echo \"doc $doc\" >> \"$log\"\n"
                   "call --object-path \"$doc\" --method $P.Get Brennic.Automation.Doc trpTitle >> \"$log\" 2>&1\n"
                   "call --object-path \"$app\" --method Brennic.Automation.App.Release >> \"$log\"\n");
    // Adds the owner's rights, execution among them, and keeps the bits already set.
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    std::string list;
    // Replaces the list with a single row, so pressing OK in the selection dialog can only mean
    // this script.
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, "文書,Operation,%CommonDir%script/doc.sh\n", list);
    WriteWholeFile(m_scripts / "qztr_script_list.csv", list);
    ASSERT_NE(m_frame->NewDocument(1), nullptr);
    Pump();
    // Taken before the script runs, to be compared with the title the script reads over the bus.
    const std::string title = m_app->GetDocManager()->GetCurrentDocument()->GetUserReadableName().utf8_string();
    ASSERT_NE(title.find("JE"), std::string::npos) << title;

    ChooseScriptWhenAsked();
    m_frame->RunCommand(36037);
    ASSERT_TRUE(m_frame->IsScriptRunning()) << m_home.Trace();
    // Each gdbus call starts a process of its own, so this wait gets 60 instead of the usual 10.
    // WaitUntil keeps the program's events moving meanwhile.
    ASSERT_TRUE(WaitUntil([&] { return !m_frame->IsScriptRunning(); }, 60));
    const std::string log = ReadWholeFile(m_scripts / "doc.log");
    // With no object path in the reply, the script would log "doc" with nothing of this form after
    // it.
    EXPECT_NE(log.find("doc /obj/"), std::string::npos) << log << m_home.Trace();
    // The document is the JE window the script was offered.
    EXPECT_NE(log.find("'" + title + "'"), std::string::npos) << title << "\n" << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}
