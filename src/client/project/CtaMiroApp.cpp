#include "modules/workassist/CworkAssistManagers.h"
#include "project/CtaMiroApp.h"
#include "modules/settings/RegIniPath.h"

#include "grammar/gcdllwnt.h"
#include "modules/docparam/CdataOptDictInstall.h"
#include "modules/grammar/CduckCorrectionDlg.h"
#include "modules/grammar/DuckGc.h"
#include "instance/CinstanceChecker.h"
#include "modules/app/CappServices.h"
#include "modules/app/CappSharedFiles.h"
#include "modules/cmd/CcmdTrmAdapter.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmSettings.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelKeyRouter.h"
#include "modules/opt/CoptAccelWxMenu.h"
#include "process/Cprocess.h"
#include "tomecat/tomecat.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CdataWxDisplay.h"
#include "project/CfileOperationDlgWindow.h"
#include "modules/data/CeditNColor.h"
#include "modules/data/CdataNClip.h"
#include "modules/edit/CeditNWxClipboard.h"
#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptDictRenameDlg.h"
#include "modules/opt/CoptOptionLauncher.h"
#include "modules/opt/CoptOptionPropertySheet.h"
#include "modules/opt/CoptPageHooks.h"
#include "project/CmsgWxDisplay.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroDocEJ.h"
#include "project/CtaMiroDocJE.h"
#include "project/CtaMiroAppLink.h"
#include "project/CtaMiroDefwordHost.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroImportProgress.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroView.h"
#include "project/CtoolSharedFilesDlg.h"
#include "modules/docparam/CdataDocParam.h"
#include "project/CtaMultiDocTemplate.h"

#include <sys/utsname.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "project/CtaMiroAutomation.h"

#include <wx/settings.h>
#include <wx/datetime.h>
#include <wx/translation.h>
#include <wx/utils.h>

namespace {

CeditNWxClipboard& desktopClipboard()
{
    static CeditNWxClipboard clipboard;
    return clipboard;
}

// The desktop theme's colours that the pair documents' colour tables start from.
DeditNSysColors desktopColours()
{
    auto colour = [](wxSystemColour index) {
        const wxColour c = wxSystemSettings::GetColour(index);
        return RGB(c.Red(), c.Green(), c.Blue());
    };
    DeditNSysColors colours;
    colours.crWindowText = colour(wxSYS_COLOUR_WINDOWTEXT);
    colours.crGrayText = colour(wxSYS_COLOUR_GRAYTEXT);
    colours.crHighlightText = colour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    colours.crWindow = colour(wxSYS_COLOUR_WINDOW);
    colours.crHighlight = colour(wxSYS_COLOUR_HIGHLIGHT);
    colours.cr3DLight = colour(wxSYS_COLOUR_3DLIGHT);
    colours.cr3DDarkShadow = colour(wxSYS_COLOUR_3DDKSHADOW);
    colours.crMenuText = colour(wxSYS_COLOUR_MENUTEXT);
    colours.crMenu = colour(wxSYS_COLOUR_MENU);
    return colours;
}

// Shutdown ranks: the settings end first, the instance lock last.
enum : int { kEndRecentFiles = 0, kEndSettings = 1, kEndServices = 5, kEndInstance = 9 };

std::vector<std::string> argumentsOf(int argc, const wxCmdLineArgsArray& argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i].utf8_string());
    return args;
}

// The running instance may have another current folder: it gets absolute names.
std::string absoluteName(const std::string& name)
{
    std::error_code ec;
    auto path = std::filesystem::absolute(name, ec);
    return ec ? name : path.lexically_normal().string();
}

}  // namespace

CtaMiroCommandLineInfo& GetGlobalCommandLineInfo()
{
    static CtaMiroCommandLineInfo info;
    return info;
}

CtaMiroApp::CtaMiroApp() : m_workAssist(std::make_unique<CworkAssistManagers>()) {}
CtaMiroApp::~CtaMiroApp()
{
    // An application deleted without its exit (a start that failed half-way, a test that stopped
    // early) still takes back the links it installed: nothing may reach it once it is gone.
    if (m_started && !m_exited)
        ExitInstance();
}

CtaMiroMainFrame* CtaMiroApp::GetMainFrame() const { return dynamic_cast<CtaMiroMainFrame*>(GetTopWindow()); }

CbookmarkMgr* CtaMiroApp::GetBookmarkMgr() const
{
    CtaMiroMainFrame* frame = GetMainFrame();
    return frame ? &frame->GetBookmarkMgr() : nullptr;
}

CtaMiroChildFrame* CtaMiroApp::GetActiveChildFrame() const
{
    auto* frame = GetMainFrame();
    return frame ? frame->GetActiveMiroChild() : nullptr;
}

wxDocument* CtaMiroApp::GetActiveDoc() const
{
    auto* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CtaMiroView* CtaMiroApp::GetActiveView() const
{
    auto* frame = GetMainFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

ItaMiroPane* CtaMiroApp::GetActiveEdit() const
{
    auto* view = GetActiveView();
    return view ? view->GetEdit() : nullptr;
}

bool CtaMiroApp::IsEngineError()
{
    auto* child = GetActiveChildFrame();
    if (!child || child->GetDirection() < 0)
        return true;
    return m_engineAccess.IsError(child->GetDirection(), child) != 0;
}

int CtaMiroApp::CountDocuments(int direction) const
{
    int count = 0;
    if (m_docManager)
        for (auto* node : m_docManager->GetDocuments())
            if (auto* doc = dynamic_cast<CtaMiroDoc*>(static_cast<wxDocument*>(node)); doc && doc->GetDirection() == direction)
                ++count;
    return count;
}

int CtaMiroApp::OpenOptionSheet(int mode, bool pageFlag, int page)
{
    return CoptOptionLauncher::OpenOptionSheet(GetAppParam(), mode, page, pageFlag);
}

void CtaMiroApp::installOptionHooks()
{
    CoptOptionPropertySheet::Install();
    CoptOptionLauncher::InstallDocumentHooks();
    CoptPageHooks::Get().openWebAddress = CappServices::OpenWithAssociatedApp;
    CoptLaunchHooks& hooks = CoptLaunchHooks::Get();
    hooks.updateStyle = [this](const std::string& style, int direction) {
        if (CtaMiroMainFrame* main = GetMainFrame()) {
            main->UpdateStyleCombo(style, direction);
            main->ChangeTranStyle(style, false);
        }
    };
    // The editor's fonts, colours and layout switches come from the settings: into a view when its
    // document opens or its window becomes active, and into the active one when options are taken.
    auto settingsTarget = [](CtaMiroView* view) -> CdataEditView* {
        auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
        return pane ? pane->GetSettingsTarget() : nullptr;
    };
    CdataDocParamHooks::Get().applyViewSettings = [this, settingsTarget](void* view) {
        if (CdataEditView* target = settingsTarget(static_cast<CtaMiroView*>(view)); target && m_param) {
            m_param->ApplyFontToView(target);
            m_param->ApplyEditorToView(target);
        }
    };
    CdataDocParamHooks::Get().setCheckLevel = [](int level) { DuckSetCheckLevel(level); };
    CoptDataMgrHooks::Get().activeEditView = [this, settingsTarget] {
        return settingsTarget(GetActiveView());
    };
    CoptDataMgrHooks::Get().restartBackups = [this] {
        if (!m_docManager || !m_param)
            return;
        const int interval = m_param->GetFileSetting().BackupInterval;
        for (auto* node : m_docManager->GetDocuments()) {
            // Only documents whose backup was set up when they were saved keep one.
            auto* doc = dynamic_cast<CtaMiroDoc*>(static_cast<wxDocument*>(node));
            if (doc && doc->GetCore() && !doc->GetCore()->GetBackupFile().empty())
                doc->SetBackupTimer(interval < 1 ? 0 : interval * 60000);
        }
    };
    hooks.afterEnvironmentSaved = [this] {
        if (auto* doc = dynamic_cast<CtaMiroDoc*>(GetActiveDoc()); doc && GetActiveView())
            doc->ReconnectEngine();
        if (m_trmAccess && m_param) {
            std::string face;
            int pointSize = 0;
            GetTMListFont(*m_param, face, pointSize);
            m_trmAccess->TMSetResultFont(face.c_str(), pointSize);
            m_trmAccess->TMRefreshGrid();
        }
    };
}

int CtaMiroApp::CountTranslatingDocs(int direction) const
{
    int count = 0;
    if (!m_docManager)
        return 0;
    for (auto* node : m_docManager->GetDocuments()) {
        auto* doc = dynamic_cast<CtaMiroDoc*>(static_cast<wxDocument*>(node));
        if (!doc || doc->GetDirection() != direction)
            continue;
        for (auto* viewNode : doc->GetViews()) {
            auto* view = dynamic_cast<CtaMiroView*>(static_cast<wxView*>(viewNode));
            if (view && view->GetEdit() && view->GetEdit()->IsTrsBusy()) {
                ++count;
                break;
            }
        }
    }
    return count;
}

std::string CtaMiroApp::GetStartTimeText() const
{
    const wxDateTime start(static_cast<time_t>(std::chrono::system_clock::to_time_t(m_tStartTime)));
    return (start.FormatDate() + " " + start.FormatTime()).utf8_string();
}

std::string CtaMiroApp::GetElapsedTimeText(std::int64_t& seconds) const
{
    seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - m_tStartTime).count();
    if (seconds < 0)
        seconds = 0;
    return CappServices::FormatElapsedTime(seconds);
}

void CtaMiroApp::PumpPendingMessages()
{
    ProcessPendingEvents();
    Yield(true);
}

namespace {

// Every text of the program is Japanese; the toolkit's own labels (the print preview's buttons
// and page line, its stock buttons) follow them rather than the desktop's language, so that one
// window does not mix two languages. Without the toolkit's catalog they stay as they are.
void installToolkitTexts()
{
    wxTranslations* current = wxTranslations::Get();
    if (current && current->GetBestTranslation("wxstd") == "ja")
        return;
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_JAPANESE);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

}  // namespace

bool CtaMiroApp::OnInit()
{
    // wx's own command-line parser would refuse the program's switches: ours reads the line.
    if (InitInstance())
        return true;
    // wx does not call OnExit after a refused OnInit: the services that started end here.
    ExitInstance();
    return false;
}

int CtaMiroApp::OnRun()
{
    // A second start that handed its files over has nothing to run.
    if (m_handedOver)
        return 0;
    return wxApp::OnRun();
}

int CtaMiroApp::OnExit()
{
    ExitInstance();
    return wxApp::OnExit();
}

bool CtaMiroApp::InitInstance()
{
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() start\n");
    m_started = true;
    if (m_messageDisplay)
        CmsgApi::SetDisplay(m_messageDisplay);
    else
        CmsgWxDisplay::Install();
    CdataDisplay::Install(std::make_shared<CdataWxDisplay>());
    // The documents copy to and paste from the desktop's clipboard, which other programs share.
    CdataNClip::SetDefaultClipboard(&desktopClipboard());
    CoptDictRenameDlg::InstallAsDictNameQuestion();
    installOptionHooks();
    CeditNColor::SetDesktopColors(desktopColours());
    SetWaitCursorHandler([](bool busy) { busy ? wxBeginBusyCursor() : wxEndBusyCursor(); });
    CtaMiroImportProgress::Install();
    // The memory library and the dictionary page open their file-operation dialogs in these windows.
    CfileOperationDlgWindow::Install();
    installToolkitTexts();

    const auto args = argumentsOf(argc, argv);
    m_instance = std::make_unique<instance::CinstanceChecker>(kInstanceName);
    std::string error;
    if (!m_instance->Acquire(&error)) {
        if (error.empty()) {
            auto& global = GetGlobalCommandLineInfo();
            ParseCommandLine(args, global);
            std::vector<std::string> names;
            for (int i = 0; i < global.GetFileCount(); ++i)
                names.push_back(absoluteName(global.GetFileName(i)));
            if (!m_instance->HandOver(names, &error)) {
                CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                CtraceApi::TraceFile("CtaMiroApp::InitInstance() no hand-off: %s\n", error);
            }
            CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
            CtraceApi::TraceFile("CtaMiroApp::InitInstance() 既に起動しているため、起動を中止する\n");
            m_handedOver = true;
            return true;
        }
        // A runtime folder we cannot trust: this start runs on alone rather than not at all.
        CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroApp::InitInstance() no instance lock: %s\n", error);
    }

    m_commandTimer = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { DrainCommands(); }, m_commandTimer->GetId());
    m_commands.SetWakeup([this] { CallAfter([this] { DrainCommands(); }); });

    // The splash step comes before the line is read for the documents: a first look at it tells
    // whether this start shows one.
    CtaMiroCommandLineInfo probe;
    ParseCommandLine(args, probe);
    m_bSplashAllowed = !probe.m_bRunAutomated && !probe.m_bRunEmbedded && probe.m_bShowSplash;
    // Nor does a start that only takes the automation registration away: it ends at once.
    m_bSplashAllowed = m_bSplashAllowed && !probe.IsHiddenStart() &&
                       probe.m_nShellCommand != CCommandLineInfo::AppUnregister;
    CtaMiroCommandLineInfo cmdInfo;
    addSteps(cmdInfo);
    cmdInfo.m_onHiddenStart = [this] {
        if (m_param)
            m_param->GetFileSetting().BackupInterval = 0;
    };
    m_startup.m_show = [this](const std::string& text) {
        hideSplash();
        CmsgApi::Shared().Display(0x202u, text);
    };
    if (!m_startup.Start())
        return false;
    ParseCommandLine(args, cmdInfo);
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() Call ParseCommandLine() m_bRunEmbedded=%d,m_bRunAutomated=%d\n",
                         cmdInfo.m_bRunEmbedded ? 1 : 0, cmdInfo.m_bRunAutomated ? 1 : 0);
    m_bAutomation = cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated;
    {
        std::error_code ec;
        const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::AppUnregister) {
            // Unregistering is the whole run.
            CtaMiroAutomation::Unregister(program);
            m_handedOver = true;
            return true;
        }
        CtaMiroAutomation::Register(program);
    }

    // The document templates: EJ and JE translation documents.
    m_docManager = std::make_unique<wxDocManager>();
    new CtaMultiDocTemplate(m_docManager.get(), 611, CLASSINFO(CtaMiroDocEJ), CLASSINFO(CtaMiroViewEJ));
    new CtaMultiDocTemplate(m_docManager.get(), 612, CLASSINFO(CtaMiroDocJE), CLASSINFO(CtaMiroViewJE));
    m_hiddenStart = cmdInfo.IsHiddenStart();
    auto* frame = new CtaMiroMainFrame(m_docManager.get());
    SetTopWindow(frame);
    // The commands reach the program through this link from now on.
    m_appLink = std::make_unique<CtaMiroAppLink>(*this);
    CcmdAppLink::Install(m_appLink.get());
    m_defwordHost = std::make_unique<CtaMiroDefwordHost>(*this);
    CtaMiroDefwordHost::Install(m_defwordHost.get());
    if (cmdInfo.IsHiddenStart()) {
        frame->ExitAfterHiddenStart();
    } else if (m_bAutomation) {
        // A start for a script: the main window stays hidden, no document opens, nothing is backed up.
        m_param->GetFileSetting().BackupInterval = 0;
    } else {
        frame->Show();
        // A start whose files all failed to open (or that named none) begins with new documents.
        const int files = cmdInfo.GetFileCount();
        auto left = std::make_shared<int>(files);
        auto opened = std::make_shared<int>(0);
        // By absolute name, as a second start hands its files over: the document's name and the
        // recent-file list must not depend on the folder the program was started in.
        for (int i = 0; i < files; ++i)
            queueOpen(absoluteName(cmdInfo.GetFileName(i)), [this, left, opened](bool ok) {
                *opened += ok ? 1 : 0;
                if (--*left == 0 && *opened == 0)
                    OnFileNew();
            });
        if (files == 0)
            OnFileNew();
    }

    m_automation = std::make_unique<CtaMiroAutomation>(*this, m_bAutomation);
    if (!m_automation->Start())
        m_automation.reset();

    // The grammar checker: without its dictionary the program runs on without spell checking.
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() Call DuckInitGc()\n");
    DuckInstallWxUi();
    GcSetUserFolder(m_param->GetPath().m_strUserPath.c_str());
    m_bSpellCheck = DuckInitGc(nullptr, frame, kInstanceName, m_param->GetPath().m_strCommonPath.c_str(), 0, 757) >= 0;
    m_param->SetGrammarCheckerRunning(m_bSpellCheck);
    if (!m_bSpellCheck && !m_hiddenStart)
        CmsgApi::Shared().Display(0x202u, "スペルチェックの辞書ファイルが見つかりません。\nスペルチェックの機能が使えません。");

    // The last step: from now on a second start finds this window.
    if (m_instance->IsOwner()) {
        const bool listening = m_instance->Listen(
            [this](std::vector<std::string> names) {
                CallAfter([this, names = std::move(names)] { OnFilesHandedOver(names); });
            },
            &error);
        if (!listening) {
            CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 1);
            CtraceApi::TraceFile("CtaMiroApp::InitInstance() no hand-offs: %s\n", error);
        }
    }
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::InitInstance() end\n");
    m_sharedFiles = std::make_unique<CappSharedFiles>(m_param->GetPath().m_strUserPath);
    m_sharedFiles->m_bWriteLog = m_param->GetFileSetting().WriteLog != 0;
    m_sharedFiles->m_ask = [this](int) {
        int ask = m_param->GetFileSetting().DLOnBootShowMsg;
        CbootDLMsgDlg dialog(GetMainFrame(), &ask);
        const bool yes = dialog.ShowModal() == wxID_OK;
        m_param->GetFileSetting().DLOnBootShowMsg = ask;
        return yes;
    };
    m_sharedFiles->m_download = [this] {
        if (auto* main = GetMainFrame())
            main->DownloadSharedFiles(false);
    };
    if (InitSharedFiles() != 0)
        frame->StartSharedFileTimers();
    StartUpdateCheck(true, false, false);
    hideSplash();
    return true;
}

void CtaMiroApp::hideSplash()
{
    if (CsplashWnd* splash = m_pSplashWnd.get()) {
        m_pSplashWnd = nullptr;
        splash->HideSplash();
    }
}

void CtaMiroApp::addSteps(const CtaMiroCommandLineInfo& /*cmdInfo*/)
{
    auto guarded = [this](const std::string& name, std::function<std::string()> start) {
        return [this, name, start = std::move(start)]() -> std::string {
            if (auto fault = m_faults.find(name); fault != m_faults.end())
                return fault->second;
            return start ? start() : std::string();
        };
    };
    m_startup.Add({"system", guarded("system",
                                 [] {
                                     utsname name{};
                                     if (::uname(&name) == 0) {
                                         CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                         CtraceApi::TraceFile("CtaMiroApp::InitInstance() OS %s %s %s\n",
                                             name.sysname, name.release, name.machine);
                                     }
                                     return std::string();
                                 }),
        nullptr, kEndServices});
    m_startup.Add({"settings", guarded("settings",
                                   [this] {
                                       m_param = std::make_unique<CdataAppParam>(m_programFolder);
                                       if (m_param->Init()) {
                                           RegisterShippedOptDicts(m_param->GetModulePath(),
                                                                   m_param->GetPath().m_strSystemPath);
                                           return std::string();
                                       }
                                       std::string text = m_param->GetInitErrorText();
                                       return text.empty() ? std::string("The settings could not be read.") : text;
                                   }),
        [this] {
            if (m_param)
                m_param->Term();
            m_param.reset();
        },
        kEndSettings});
    // Services whose own code has not joined the program yet start as traced hooks, so their
    // place in the order is kept and a test can refuse them.
    // The framework's own values (the recent files) live under the company and product keys.
    // The picture lies beside the program, whatever the current folder.
    m_startup.Add({"splash", guarded("splash",
                                 [this] {
                                     CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                     if (!CsplashWnd::IsWanted(!m_bSplashAllowed, false,
                                                               m_param ? m_param->GetFrameSetting().Splash : 0)) {
                                         CtraceApi::TraceFile("CtaMiroApp::InitInstance() splash none\n");
                                         return std::string();
                                     }
                                     const std::string folder =
                                         m_programFolder.empty() ? kelmora::GetModuleFolder() : m_programFolder;
                                     auto* splash = new CsplashWnd(nullptr, 0, 0x0F);
                                     if (splash->LoadFromFile((std::filesystem::path(folder) / "Splash.bmp").string())) {
                                         splash->ShowSplash();
                                         splash->Update();
                                         m_pSplashWnd = splash;
                                         CtraceApi::TraceFile("CtaMiroApp::InitInstance() splash shown\n");
                                     } else {
                                         splash->Destroy();
                                         CtraceApi::TraceFile("CtaMiroApp::InitInstance() splash none\n");
                                     }
                                     return std::string();
                                 }),
        [this] { hideSplash(); }, kEndServices});
    m_startup.Add({"recent files", guarded("recent files",
                                       [this] {
                                           m_recentFiles = std::make_unique<CappRecentFiles>(
                                               m_param->GetCompanyName(), m_param->GetProductName());
                                           m_recentFiles->Load();
                                           return std::string();
                                       }),
        [this] {
            if (m_recentFiles)
                m_recentFiles->Save();
            m_recentFiles.reset();
        },
        kEndRecentFiles});
    m_startup.Add({"engine", guarded("engine",
                                 [this] {
                                     const char* failed = "翻訳エンジンモジュールの初期処理に失敗しました。";
                                     if (!m_engineSet.Load())
                                         return std::string(failed);
                                     // Engine answers come back to their windows through the queue.
                                     m_engineAccess.SetPoster([this](const void* window, unsigned id) {
                                         m_commands.Post(window, id);
                                     });
                                     if (!m_engineAccess.Init(m_param->GetPath().m_strSystemPath.c_str(),
                                                              m_engineSet.Count(), m_engineSet.Records()))
                                         return std::string(failed);
                                     CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                     CtraceApi::TraceFile("CtaMiroApp::InitInstance() engine access Result=%d\n",
                                                          m_engineAccess.GetResultCode());
                                     return std::string();
                                 }),
        [this] {
            m_engineAccess.Term();
            m_engineSet.Free();
        },
        kEndServices});
    m_startup.Add({"memory", guarded("memory",
                                 [this] {
                                     CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                     CtraceApi::TraceFile("CtaMiroApp::InitInstance() 翻訳メモリアクセス\n");
                                     m_trmAccess = std::make_unique<CtrmAccessManage>(m_param.get());
                                     CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                     CtraceApi::TraceFile("CtaMiroApp::InitInstance() new CtrmAccessManage => %p\n",
                                                          reinterpret_cast<std::uintptr_t>(m_trmAccess.get()));
                                     std::string error;
                                     if (StartTrmAccess(*m_param, *m_trmAccess, error) < 0)
                                         return error;
                                     m_trmAdapter = std::make_unique<CcmdTrmAdapter>(*m_trmAccess);
                                     return std::string();
                                 }),
        [this] {
            // The manager waits for its workers and unloads the library.
            m_trmAdapter.reset();
            m_trmAccess.reset();
        },
        kEndServices});
    // The grammar tables are read from the installation's EJ folder.
    m_startup.Add({"grammar tables", guarded("grammar tables",
                                         [this] {
                                             std::string folder = m_param->GetPath().m_strSystemSubPath[0];
                                             while (folder.size() > 1 && folder.back() == '/')
                                                 folder.pop_back();
                                             CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                             CtraceApi::TraceFile("CtaMiroApp::InitInstance() call td_init_ej()\n");
                                             if (td_init_ej(folder.c_str()) < 0)
                                                 return std::string("文法テーブルファイルが読み込めません。(拡張子 gtb)");
                                             return std::string();
                                         }),
        [] { td_end_ej(); }, kEndServices});
    m_startup.Add({"shortcuts", guarded("shortcuts",
                                    [this] {
                                        m_accelDataMgr = std::make_unique<CoptAccelDataMgr>(
                                            m_param ? m_param->GetPath().m_strUserPath : std::string(),
                                            m_param ? m_param->GetEditionName() : std::string());
                                        CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
                                        CtraceApi::TraceFile("CtaMiroApp::InitInstance() new CoptAccelDataMgr => %p\n",
                                                             reinterpret_cast<std::uintptr_t>(m_accelDataMgr.get()));
                                        m_accelDataMgr->Init();
                                        m_accelDataMgr->LoadUserAccel();
                                        CoptAccelWxMenu::Install(m_accelDataMgr.get());
                                        m_accelRouter = std::make_unique<CoptAccelKeyRouter>();
                                        return std::string();
                                    }),
        [this] {
            CoptAccelWxMenu::Install(nullptr);
            m_accelRouter.reset();
            m_accelDataMgr.reset();
        },
        kEndServices});
    m_startup.Add({"conversion library", guarded("conversion library", nullptr), nullptr, kEndServices});
    m_startup.Add({"instance", nullptr,
        [this] {
            if (m_instance)
                m_instance->Release();
        },
        kEndInstance});
}

int CtaMiroApp::ExitInstance()
{
    if (m_exited)
        return 0;
    m_exited = true;
    hideSplash();
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::ExitInstance()\n");
    // Scripts' objects reach the windows: they go first.
    m_automation.reset();
    if (CcmdAppLink::Get() == m_appLink.get())
        CcmdAppLink::Install(nullptr);
    if (m_defwordHost && GetDefwordHost() == m_defwordHost.get())
        CtaMiroDefwordHost::Install(nullptr);
    // The options' hooks reach this application and its windows.
    CoptLaunchHooks::Get() = CoptLaunchHooks();
    CoptDataMgrHooks::Get() = CoptDataMgrHooks();
    CdataDocParamHooks::Get().applyViewSettings = nullptr;
    CdataDocParamHooks::Get().setCheckLevel = nullptr;
    if (CdataNClip::GetDefaultClipboard() == &desktopClipboard())
        CdataNClip::SetDefaultClipboard(nullptr);
    // The documents and their windows read the settings, the engine and the memory: they go first.
    closeWindows();
    m_docManager.reset();
    m_startup.Shutdown();
    DuckEndGc();
    TerminateSharedFiles();
    m_sharedFiles.reset();
    m_commands.SetWakeup(nullptr);
    m_commandTimer.reset();
    if (m_instance)
        m_instance->Release();
    m_instance.reset();
    // The display services live on wx: they must not outlive it.
    CdataDisplay::Install(nullptr);
    return 0;
}

void CtaMiroApp::closeWindows()
{
    // An exit that did not come through the main window's close (one without the event loop, as
    // tests end the program) still finds it open: it closes as the user closes it, documents and all.
    if (CtaMiroMainFrame* frame = GetMainFrame())
        frame->Close(true);
    // Closed windows wait for the next idle time to be deleted; there is none after this.
    DeletePendingObjects();
}

bool CtaMiroApp::HasTrmAccess() const { return m_trmAccess && m_trmAccess->IsBound(); }

CcmdTrmLink* CtaMiroApp::GetReadyTrmAccess()
{
    // The run searches the memory only once its library has started.
    if (!HasTrmAccess() || !m_trmAdapter || !m_trmAccess->IsInitDone())
        return nullptr;
    return m_trmAdapter.get();
}

int CtaMiroApp::InitSharedFiles() { return m_sharedFiles ? m_sharedFiles->InitSharedFiles() : 0; }

int CtaMiroApp::CheckSharedFilesOnBoot()
{
    if (!m_sharedFiles)
        return 1;
    auto* frame = GetMainFrame();
    auto* child = frame ? frame->GetActiveMiroChild() : nullptr;
    CappSharedFiles::Options options;
    if (m_param) {
        options.downloadOnBoot = m_param->GetFileSetting().DownloadOnBoot != 0;
        options.askBeforeDownload = m_param->GetFileSetting().DLOnBootShowMsg != 0;
    }
    return GetSharedFiles()->CheckSharedFilesOnBoot(child && child->IsShownOnScreen(), options);
}

CappSharedFiles* CtaMiroApp::GetSharedFiles()
{
    if (!m_sharedFiles)
        return nullptr;
    // The links follow what exists now: the memory access starts after the shared files.
    CappSharedFiles::Links& links = m_sharedFiles->m_links;
    links.refreshSharedDicts = [](int direction) {
        for (int d = 0; d <= 1; ++d)
            if (direction == -1 || direction == d)
                RegisterSharedDicts(d);
    };
    links.reloadDictLists = [this] { if (m_param) m_param->ReloadAllDicts(); };
    links.closeUserDicts = [this](int direction) { if (m_param) m_param->CloseUserDicts(direction); };
    links.resendDicts = [this](int direction) { if (m_param) m_param->SetDictToAllEngines(direction, -1); };
    links.inform = [](const std::string& text) { CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kNotice, text); };
    CtrmAccessManage* trm = m_trmAccess.get();
    links.refreshSharedMemories = trm ? std::function<void()>([trm] { trm->ReloadSharedDBNames(); }) : nullptr;
    links.updateSharedMemoryNames = links.refreshSharedMemories;
    links.closeAllMemories = trm ? std::function<int()>([trm] { return trm->TMCloseAllDB(); }) : nullptr;
    links.reopenAllMemories = trm ? std::function<void()>([trm] {
        CmsgApi::Shared().Display(0x101u, "翻訳メモリを再設定しています。しばらくお待ちください...");
        trm->TMReopenAllDB();
        CmsgApi::Shared().Display(0x100u, "");
    }) : nullptr;
    return m_sharedFiles.get();
}

void CtaMiroApp::ReloadSharedFiles()
{
    if (auto* shared = GetSharedFiles())
        shared->ReloadSharedFiles();
}

bool CtaMiroApp::IsSharedFilesConfigured() const { return m_sharedFiles && m_sharedFiles->IsStarted(); }

void CtaMiroApp::PollSharedFiles()
{
    if (m_sharedFiles)
        m_sharedFiles->PollRecords();
}

void CtaMiroApp::TerminateSharedFiles()
{
    if (m_sharedFiles)
        m_sharedFiles->TerminateSharedFiles();
}

bool CtaMiroApp::StartUpdateCheck(bool windowPosition, bool showIfNone, bool forced)
{
    if (!m_param)
        return false;
    const auto program = std::filesystem::path(m_param->GetPath().m_strSystemPath) / "bin" / "newsbell";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec))
        return false;
    std::vector<std::string> args{program.string(), "/all"};
    if (showIfNone)
        args.push_back("/showmsgifnone");
    if (windowPosition) {
        args.push_back("/winpos");
        args.push_back("rightbottom");
    }
    if (forced)
        args.push_back("/forced");
    std::string error;
    if (process::SpawnDetached(args, &error) < 0) {
        CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroApp::StartUpdateCheck() %s\n", error);
        CmsgApi::Shared().Display(0x202u, "アップデートの確認中にエラーが発生しました。");
        return false;
    }
    return true;
}

void CtaMiroApp::OpenDocumentFile(const std::string& path) { queueOpen(path, {}); }

void CtaMiroApp::queueOpen(const std::string& path, std::function<void(bool)> done)
{
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::OpenDocumentFile() %s\n", path);
    m_openRequests.push_back(path);
    if (m_recentFiles)
        m_recentFiles->Add(path);
    CtaMiroQueueOpenDocumentFile(path, std::move(done));
}

void CtaMiroApp::OnFileNew()
{
    CtraceApi::TraceInfo("CtaMiroApp.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::OnFileNew()\n");
    if (!m_param || !m_docManager)
        return;
    // The kinds of new document the user chose (FRAME/NewType: 1 EJ, 2 JE, 3 both), and the one
    // to make active, as the new-file command reads them.
    const auto& frameSetting = m_param->GetFrameSetting();
    DcmdParam param;
    param[0] = static_cast<intptr_t>((static_cast<uint32_t>(frameSetting.NewType) & 0xFFFFu) |
                                     ((static_cast<uint32_t>(frameSetting.ActiveType) & 0xFFFFu) << 16));
    CtaMiroFileHost host;
    CcmdFileFactory factory(host);
    if (auto cmd = factory.Create())
        cmd->Execute(57600, &param);
    if (auto* pane = GetActiveEdit())
        pane->Activate();
}

bool CtaMiroApp::IsInstanceOwner() const { return m_instance && m_instance->IsOwner(); }

void CtaMiroApp::OnFilesHandedOver(const std::vector<std::string>& names)
{
    if (auto* frame = GetMainFrame())
        frame->TakeFiles(names);
}

void CtaMiroApp::PostMainCommand(unsigned id)
{
    if (auto* frame = GetMainFrame())
        m_commands.Post(frame, id);
}

void CtaMiroApp::SetCommandTimer(const void* target, unsigned id, std::chrono::milliseconds interval, bool once)
{
    m_commands.SetTimer(target, id, interval, once);
    scheduleCommandTimer();
}

void CtaMiroApp::DrainCommands()
{
    auto* frame = GetMainFrame();
    for (const auto& posted : m_commands.Drain()) {
        // Only windows that are still there get commands: a window that goes removes its own.
        if (!frame)
            continue;
        // The back translation's hidden answer windows take their engine's answers.
        if (m_workAssist && m_workAssist->DeliverToAnswerWindow(posted.target, posted.id))
            continue;
        if (posted.target != frame) {
            deliverToDocumentWindow(posted);
            continue;
        }
        // Command ids and registered numbers share a range (57665 is both a command and in the
        // registered block): a registered message is a number that names one.
        if (!RegisteredMessage::NameOf(posted.id).empty()) {
            frame->OnRegisteredMessage(posted);
            continue;
        }
        wxCommandEvent command(wxEVT_MENU, CtaMiroMenus::WxId(posted.id));
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    scheduleCommandTimer();
}

void CtaMiroApp::deliverToDocumentWindow(const CappMessage::Posted& posted)
{
    auto* child = m_appLink ? m_appLink->FindFrame(posted.target) : nullptr;
    auto* view = child ? child->GetMiroView() : nullptr;
    if (!view)
        return;
    if (const std::string name = RegisteredMessage::NameOf(posted.id); !name.empty()) {
        const int* word = std::any_cast<int>(&posted.payload);
        view->OnRegisteredMessage(name, word ? *word : 0);
        return;
    }
    if (posted.timer && posted.target == static_cast<const void*>(child)) {
        // A frame's timer: it runs once, then its id goes to the view (the run takes the
        // expiry of its engine timer as the engine's answer).
        m_commands.KillTimer(posted.target, posted.id);
        view->OnPostedCommand(posted.id);
        return;
    }
    view->OnPostedCommand(posted.id);
}

void CtaMiroApp::scheduleCommandTimer()
{
    if (!m_commandTimer)
        return;
    const auto due = m_commands.NextDue();
    if (!due) {
        m_commandTimer->Stop();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    m_commandTimer->StartOnce(static_cast<int>(std::max<std::int64_t>(1, wait.count())));
}
