#pragma once

// The running program for a window test: a private installation and user (AppTestHome), the
// application started through its real start-up with messages recorded, and its main window; Stop
// closes every document without asking and ends the program. Needs the WxSession environment.

#include "AppTestHome.h"
#include "WxAppTestSession.h"

#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"
#include "modules/data/CdataNBase.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "project/CtaMiroChildFrame.h"

#include "Sjis.h"

#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Types a text into a pane as the toolkit delivers committed characters.
inline void TypeInto(wxWindow* pane, const std::u32string& text)
{
    for (char32_t c : text) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = static_cast<wxChar>(c);
        key.m_keyCode = c < 128 ? static_cast<int>(c) : WXK_NONE;
        key.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(key);
    }
}

class RunningAppTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start()
    {
        // The window tests open what they need: a start without files opens no new documents
        // unless a test asks for them.
        m_home.SetStartDocuments(m_startDocuments);
        CtraceApi::SetLogFolder(m_home.Root() / "state" / "brennic" / "log");
        // A file opened by name is asked about first; the window tests take what the file suggests.
        if (m_preOpenAnswer)
            CfilePreOpenTypeDlg::SetAnswerHook(m_preOpenAnswer);
        else
            CfilePreOpenTypeDlg::SetAnswerHook([](CfilePreOpenTypeModel& model) { return model.OnOK(); });
        m_app = new CtaMiroApp;
        m_app->SetProgramFolder(m_home.ProgramFolder());
        m_recorder = std::make_shared<CmsgRecordingDisplay>();
        m_app->SetMessageDisplay(m_recorder);
        wxApp::SetInstance(m_app);
        // The command line: the program's name and the files of m_args.
        std::vector<std::string> line{"brennic"};
        line.insert(line.end(), m_args.begin(), m_args.end());
        std::vector<char*> pointers;
        for (auto& arg : line)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        m_app->argc = static_cast<int>(line.size());
        m_app->argv.Init(m_app->argc, pointers.data());
        ASSERT_TRUE(m_app->CallOnInit()) << m_home.Trace();
        m_frame = m_app->GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        // The instance's lock and socket are in this test's own runtime folder (AppTestHome): no
        // other test program, nor the user's own running program, takes this one's files.
        ASSERT_TRUE(m_app->IsInstanceOwner());
        const auto runtime = m_home.Root() / "run" / "brennic";
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_directory(runtime, ec) && !std::filesystem::is_empty(runtime, ec));
        m_frame->SetSize(1100, 760);
        Pump();
    }
    void Stop()
    {
        if (!m_app)
            return;
        if (m_frame) {
            // Nothing to save: the documents close without asking.
            for (auto* doc : m_app->GetDocManager()->GetDocumentsVector()) {
                doc->Modify(false);
                if (auto* miro = dynamic_cast<CtaMiroDoc*>(doc); miro && miro->GetPairDoc())
                    miro->GetPairDoc()->ClearModified();
            }
            m_frame->Close(true);
            Pump();
        }
        m_app->OnExit();
        wxApp::SetInstance(WxSession::m_base);
        delete m_app;
        m_app = nullptr;
        m_frame = nullptr;
        CmsgApi::SetDisplay(nullptr);
        CtraceApi::SetLogFolder({});
        CfilePreOpenTypeDlg::SetAnswerHook(nullptr);
    }
    // Starts the program again with a built engine data folder as the installation's JE folder.
    void RestartWithEngineData(const std::filesystem::path& data)
    {
        Stop();
        const auto je = m_home.Root() / "inst" / "je";
        std::filesystem::remove_all(je);
        std::filesystem::create_directory_symlink(data, je);
        Start();
    }
    void Pump()
    {
        for (int i = 0; i < 8; ++i) {
            m_app->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    // Runs the program's events until done() holds or the time is up; answers done()'s last value.
    // For what the program finishes in its own time (a translation run, a key from the display): a
    // loaded machine may take many times longer than an idle one.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return done();
            m_app->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    CtaMiroView* ViewOf(wxDocument* doc) { return doc ? dynamic_cast<CtaMiroView*>(doc->GetFirstView()) : nullptr; }
    // Whether a command of the active menu bar is enabled once the menu that holds it has opened.
    bool enabled(unsigned command)
    {
        wxMenu* owner = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(command), &owner);
        if (!item || !owner)
            return false;
        m_frame->PrepareMenu(owner);
        owner->UpdateUI(m_frame);
        return item->IsEnabled();
    }
    // Chooses a menu item as the menu bar does once it is enabled; false when it is not.
    bool ChooseMenu(unsigned command)
    {
        if (!enabled(command))
            return false;
        wxMenu* owner = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(command), &owner);
        wxCommandEvent choose(wxEVT_MENU, item->GetId());
        choose.SetEventObject(owner);
        return m_frame->GetEventHandler()->ProcessEvent(choose);
    }
    // The label of a command in the active menu bar after the menu that holds it opened.
    std::string label(unsigned command)
    {
        wxMenu* owner = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(command), &owner);
        if (!item)
            return "(none)";
        m_frame->PrepareMenu(owner);
        return item->GetItemLabel().utf8_string();
    }

    // Opens a text file of the given lines (Shift-JIS for Japanese) into a new document window.
    CtaMiroDoc* OpenText(const std::string& name, const std::string& lines)
    {
        const auto file = m_home.Root() / name;
        std::ofstream(file, std::ios::binary) << lines;
        auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(file.string()));
        Pump();
        return doc;
    }
    // The visible text of a side of a sentence (0 the source, 1 the translation), as UTF-8.
    static std::string SentenceText(CtaMiroDoc* doc, int32_t sentence, uint16_t side)
    {
        char buffer[1024];
        doc->GetPairDoc()->GetVisibleText(sentence, side, buffer, sizeof buffer, 1);
        return Utf8(buffer);
    }
    // A key on the keyboard, through the display; answers once the program has taken it.
    void Press(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator().Char(key, modifiers);
        Pump();
    }
    // The editing pane of a document once its engine is connected and the pane has the keyboard;
    // null when either does not come.
    CtaMiroEditPane* ReadyPane(CtaMiroDoc* doc)
    {
        auto* view = doc ? ViewOf(doc) : nullptr;
        auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
        if (!pane || !PumpUntil([view] { return view->GetChildFrame()->GetEngine() != nullptr; }, std::chrono::seconds(30)) ||
            !PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(30)))
            return nullptr;
        return pane;
    }
    // Translates the first sentence afresh with Ctrl+T; answers whether its English came.
    bool TranslateFirstSentence(CtaMiroEditPane* pane, CtaMiroDoc* doc)
    {
        doc->GetPairDoc()->SetText(1, 1, "", 1, 0, 1);
        pane->SetCaret(1, 0, 0);
        Press('t', wxMOD_CONTROL);
        return PumpUntil([&] { return !pane->IsTrsBusy() && !SentenceText(doc, 1, 1).empty(); });
    }

    AppTestHome m_home;
    int m_startDocuments = 0;
    std::vector<std::string> m_args;
    // How the question before opening a file is answered; by default with what the file suggests.
    std::function<bool(CfilePreOpenTypeModel&)> m_preOpenAnswer;
    CtaMiroApp* m_app = nullptr;
    CtaMiroMainFrame* m_frame = nullptr;
    std::shared_ptr<CmsgRecordingDisplay> m_recorder;
};
