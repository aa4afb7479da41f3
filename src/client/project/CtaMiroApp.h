#pragma once

#include "modules/app/CappEngineSet.h"
#include "modules/app/CappMessages.h"
#include "modules/app/CappRecentFiles.h"
#include "modules/app/CappStartup.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/app/CtaMiroCommandLineInfo.h"

#include "project/CsplashWnd.h"

#include <wx/weakref.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CbookmarkMgr;
class CdataAppParam;
class wxDocManager;
class CmsgDisplay;
class CappSharedFiles;
class CcmdTrmAdapter;
class CcmdTrmLink;
class CtrmAccessManage;
class CoptAccelDataMgr;
class CoptAccelKeyRouter;
class CtaMiroAppLink;
class CtaMiroAutomation;
class CworkAssistManagers;
class CtaMiroDefwordHost;
class CtaMiroMainFrame;
class CtaMiroChildFrame;
class CtaMiroView;
class ItaMiroPane;
class wxDocument;
namespace instance {
class CinstanceChecker;
}

// The application object: owns the program-wide services for the whole run. InitInstance starts
// them in order and builds the main frame; a second start hands its files to the running instance
// and ends at once; ExitInstance ends the services in their shutdown order.
class CtaMiroApp : public wxApp {
public:
    // Names the lock and the socket of the running instance.
    static constexpr const char* kInstanceName = "Mirel-TolmeckV4";

    CtaMiroApp();
    ~CtaMiroApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    bool InitInstance();
    int ExitInstance();

    // Opens one document of the command line, a hand-off or a drop. Documents open in their own
    // windows once those exist; until then the request is traced and kept.
    virtual void OpenDocumentFile(const std::string& path);
    const std::vector<std::string>& GetOpenRequests() const { return m_openRequests; }
    // The new-file command (57600): new documents of the kinds the settings name (FRAME/NewType:
    // 1 EJ, 2 JE, 3 both, 0 none), the EJ one active. A start that opens no file runs it.
    void OnFileNew();

    // Files another start of the program handed over: raise the window, open each.
    void OnFilesHandedOver(const std::vector<std::string>& names);

    // Commands posted to the program's windows, and their timers; drained on the GUI thread. The
    // main frame receives them as menu commands.
    CappCommandQueue& GetCommandQueue() { return m_commands; }
    void PostMainCommand(unsigned id);
    void SetCommandTimer(const void* target, unsigned id, std::chrono::milliseconds interval, bool once);
    void DrainCommands();

    CdataAppParam* GetAppParam() const { return m_param.get(); }
    // The work-assist tools (the translation ruby), for the whole run.
    CworkAssistManagers& GetWorkAssistManagers() { return *m_workAssist; }
    const CappEngineSet& GetEngineSet() const { return m_engineSet; }
    CengineAccessManage& GetEngineAccess() { return m_engineAccess; }
    CappRecentFiles* GetRecentFiles() const { return m_recentFiles.get(); }
    CtaMiroMainFrame* GetMainFrame() const;
    // The active document window, its document, its view and the view's current pane; null when
    // there is none. None of them creates anything.
    CtaMiroChildFrame* GetActiveChildFrame() const;
    wxDocument* GetActiveDoc() const;
    CtaMiroView* GetActiveView() const;
    ItaMiroPane* GetActiveEdit() const;
    // The main frame's bookmark manager; null without a main frame.
    CbookmarkMgr* GetBookmarkMgr() const;
    // True without an active document window or direction, else what the engine access says of it.
    bool IsEngineError();
    // Asked after modal dialogs whether an operation must be given up: never here.
    bool IsQuitPending() const { return false; }
    // Open documents of a direction (0 EJ, 1 JE), and of those the ones whose view runs a translation.
    int CountDocuments(int direction) const;
    int CountTranslatingDocs(int direction) const;
    // When the program started, as the user's date and time, and the time since ("%D 日%H時間%M分%S秒経過").
    std::string GetStartTimeText() const;
    std::string GetElapsedTimeText(std::int64_t& seconds) const;
    // Handles the window events that are waiting.
    void PumpPendingMessages();
    // The options: mode 0 the environment, 1 the translation options of the active document
    // window's direction (any other mode nothing), opened at the dictionary page with pageFlag and
    // with page as the dictionary to select. The sheet's result; 2 when it did not run.
    virtual int OpenOptionSheet(int mode, bool pageFlag, int page);
    // The document manager with the EJ and JE templates; null before start-up made it.
    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    // The shared-file manager: started at the end of start-up (non-zero: configured, the main
    // window's timers run); the check once a document window shows (non-zero: done); the poll of
    // its records; its end at exit.
    int InitSharedFiles();
    int CheckSharedFilesOnBoot();
    // The shared dictionaries and memories take the records again (the boot check, 36201, 36202).
    void ReloadSharedFiles();
    // Whether shared files are configured (the shared menus show).
    bool IsSharedFilesConfigured() const;
    // The shared-file object with its links to the settings and the memory; null before start-up.
    CappSharedFiles* GetSharedFiles();
    void PollSharedFiles();
    void TerminateSharedFiles();
    // Starts the update notifier "<system>/bin/newsbell" when it is installed; false when it is not
    // there or could not be started.
    bool StartUpdateCheck(bool windowPosition, bool showIfNone, bool forced);
    bool IsSpellCheckAvailable() const { return m_bSpellCheck; }
    CoptAccelDataMgr* GetAccelDataMgr() const { return m_accelDataMgr.get(); }
    // The translation-memory manager exists with its library bound.
    bool HasTrmAccess() const;
    CtrmAccessManage* GetTrmAccessManage() const { return m_trmAccess.get(); }
    // The memory as the translation run searches it; null until its library has started.
    CcmdTrmLink* GetReadyTrmAccess();
    bool IsHiddenStart() const { return m_hiddenStart; }
    // Started by automation ("/Automation", "/Embedding"): hidden, no new document, no backups.
    bool IsAutomation() const { return m_bAutomation; }
    // The automation server; null when there is no session bus.
    CtaMiroAutomation* GetAutomation() const { return m_automation.get(); }
    bool IsHandedOver() const { return m_handedOver; }
    // This start holds the instance lock: a second start hands its files to it.
    bool IsInstanceOwner() const;
    const CappStartup& GetStartup() const { return m_startup; }

    // Tests: makes the named start-up step refuse with the given text.
    void InjectStartFailure(const std::string& step, const std::string& text) { m_faults[step] = text; }
    // Tests: the installation's program folder (by default the running program's), and a message
    // display in place of message boxes.
    void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }
    // The folder set for the program, empty when it is the program file's own.
    const std::string& GetProgramFolder() const { return m_programFolder; }
    void SetMessageDisplay(std::shared_ptr<CmsgDisplay> display) { m_messageDisplay = std::move(display); }

private:
    void addSteps(const CtaMiroCommandLineInfo& cmdInfo);
    // Lets the options open in their window and reach the main frame, documents and memory.
    void installOptionHooks();
    // Opens a file once the current event is handled; done, when given, learns whether it opened.
    void queueOpen(const std::string& path, std::function<void(bool)> done);

    void scheduleCommandTimer();
    // A command posted to a document window or its view, or one of their timers.
    void deliverToDocumentWindow(const CappMessage::Posted& posted);

    CappStartup m_startup;
    // The start-up picture, from the splash step to the end of start-up (it may hide itself earlier).
    wxWeakRef<CsplashWnd> m_pSplashWnd;
    bool m_bSplashAllowed = false;
    void hideSplash();
    // Closes the main window and its documents if they are still open and deletes the closed windows.
    void closeWindows();
    CappCommandQueue m_commands;
    std::unique_ptr<wxTimer> m_commandTimer;
    std::unique_ptr<instance::CinstanceChecker> m_instance;
    std::unique_ptr<CdataAppParam> m_param;
    CappEngineSet m_engineSet;
    CengineAccessManage m_engineAccess;
    std::unique_ptr<CappRecentFiles> m_recentFiles;
    std::unique_ptr<wxDocManager> m_docManager;
    std::unique_ptr<CtaMiroAppLink> m_appLink;
    std::unique_ptr<CworkAssistManagers> m_workAssist;
    std::unique_ptr<CtaMiroDefwordHost> m_defwordHost;
    std::unique_ptr<CoptAccelDataMgr> m_accelDataMgr;
    std::unique_ptr<CoptAccelKeyRouter> m_accelRouter;
    std::unique_ptr<CtrmAccessManage> m_trmAccess;
    std::unique_ptr<CcmdTrmAdapter> m_trmAdapter;
    std::unique_ptr<CappSharedFiles> m_sharedFiles;
    bool m_bSpellCheck = false;
    bool m_hiddenStart = false;
    bool m_bAutomation = false;
    std::unique_ptr<CtaMiroAutomation> m_automation;
    std::vector<std::string> m_openRequests;
    std::map<std::string, std::string> m_faults;
    std::string m_programFolder;
    std::shared_ptr<CmsgDisplay> m_messageDisplay;
    bool m_handedOver = false;
    bool m_exited = false;
    // InitInstance has begun installing the program's links (displays, hooks, clipboard).
    bool m_started = false;
    std::chrono::system_clock::time_point m_tStartTime = std::chrono::system_clock::now();
};

wxDECLARE_APP(CtaMiroApp);

// The command line of a second start, parsed before the hand-off.
CtaMiroCommandLineInfo& GetGlobalCommandLineInfo();
