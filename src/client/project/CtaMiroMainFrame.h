#pragma once

#include "modules/app/CappMessages.h"
#include "modules/frame/CframeActivation.h"
#include "modules/frame/CframeMainLogic.h"

#include <wx/aui/aui.h>
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

class CeditXMLTreeCtrlBar;
class CbookmarkMainCtrlBar;
class CtdicMainCtrlBar;
class CeqivMainCtrlBar;
class CworkAssistMainCtrlBar;
class CbookmarkMgr;
class CmsgApi;
class CtaMiroChildFrame;
class CtaMiroTdicHost;
class CtaMiroTrmHost;
class CtaMiroView;
class CtaMiroToolHost;
class CtoolScriptRunner;
struct CtoolScriptData;
class wxChoice;
class wxTaskBarIcon;
class wxComboBox;

class CengineAccessManage;
namespace vesk { class Exception; }

// What the last script the automation ran left to do when it ends: 0 nothing, 1 its open dialog
// returned a file, 2 its save dialog did, 3 and 4 the paste that runs a pre-processing script.
extern int g_nScriptFileState;

// Shows a text in the framework's message box (style: wxOK, wxICON_... flags); the box's answer.
int WideMessageBox(const std::wstring& text, long style, int helpId = 0);
// Shows an exception of the utility classes with the icon of its type; the box's answer.
int ShowException(const vesk::Exception& exception);
// The memory library's answer for a command's code or id; 0 without a memory access.
int TrmEnableUpdateCmdUI(int code);
int TrmExecCommand(int id);

// The program's engine access as the document windows reach it when they are activated and left;
// it notes what they asked, oldest first.
class CtaMiroEngineAccess : public IdocEngineAccess {
public:
    explicit CtaMiroEngineAccess(CengineAccessManage* manage) : m_pManage(manage) {}
    CengineAccessBase* Connect(int direction, const void* frame, int timeoutMs) override;
    void DisConnect(const void* frame) override;
    void SetActivate(int direction, const void* frame, bool active) override;
    void Release(const void* frame) override;
    const std::vector<std::string>& GetJournal() const { return m_journal; }

private:
    CengineAccessManage* m_pManage;
    std::vector<std::string> m_journal;
};

// The program's one main window: menu bar, five toolbars, a nine-pane status bar, six docking
// panes around the tabbed document windows, all in one AUI manager. Document windows open as
// tabs; files dropped on it, or handed over by a second start of the program, open as documents.
class CtaMiroMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame> {
public:
    // The application's exit command; a hidden start posts it to itself 500 ms after start-up.
    static constexpr int kAppExit = 57665;
    // The docking panes by name.
    enum Pane { kDicPane, kEquivPane, kTrmPane, kBookmarkPane, kAssistPane, kOutlinePane, kPaneCount };
    enum Toolbar { kStdBar, kTrsBar, kTrmBar, kWebBar, kPaneBar, kToolbarCount };

    explicit CtaMiroMainFrame(wxDocManager* manager = nullptr);
    ~CtaMiroMainFrame() override;

    // The message object every window reaches through the main window.
    CmsgApi& GetMsgApi() { return *m_pMsgApi; }
    // Starts or completes the memory library's initialisation when there is a memory access: 1 ready.
    int InitTrmAccess();
    // The bookmark manager, for the frame's whole life.
    CbookmarkMgr& GetBookmarkMgr() { return *m_pBookmarkMgr; }
    CbookmarkMainCtrlBar* GetBookmarkBar() const { return m_pBookmarkBar; }
    CeditXMLTreeCtrlBar* GetOutlineBar() const { return m_pOutlineBar; }
    // The outline pane shows the active document's XML outline (on activation and timer 2013).
    void UpdateOutlinePane();
    // The dictionary and equivalents panes (null when their creation failed).
    CtdicMainCtrlBar* GetDicBar() const { return m_pDicBar; }
    CeqivMainCtrlBar* GetEquivBar() const { return m_pEquivBar; }
    // The dictionary and equivalents panes follow the document window and its engine.
    void AttachDictPanes(CtaMiroChildFrame* frame);
    // The work-assist pane's content; null without an application object.
    CworkAssistMainCtrlBar* GetAssistBar() const { return m_pAssistBar; }
    IdocEngineAccess& GetEngineAccess() { return *m_pEngineAccess; }
    const CtaMiroEngineAccess& GetEngineJournal() const { return *m_pEngineJournal; }

    // Brings the window to the front (restoring it when minimised), then opens each file.
    void TakeFiles(const std::vector<std::string>& names);
    // The shared-file timers: 2007 every 100 ms until the boot check is done, 2008 every second.
    static constexpr int kSharedBootTimer = 2007;
    static constexpr int kSharedPollTimer = 2008;
    void StartSharedFileTimers();
    bool IsSharedFileTimerRunning(int id) const;
    // A web-search window became active: the equivalents pane's lists empty.
    void OnHtmlChildActivated();
    // Copies down the shared files (all when force is set, else the changed ones) with the
    // dictionaries and memories closed around it; nothing when none are configured.
    void DownloadSharedFiles(bool force);
    // "共有ファイルの確認" after the records were taken again (36202).
    void RunSharedFilesDialog();
    // A hidden start: the window stays hidden and closes itself shortly after start-up.
    void ExitAfterHiddenStart();

    wxAuiManager& GetAuiManager() { return m_mgr; }
    // The pane's AUI name ("dic", "equiv", "trm", "bookmark", "assist", "outline").
    static const char* PaneName(Pane pane);
    static const char* ToolbarName(Toolbar bar);
    bool HasPane(Pane pane);
    bool IsPaneShown(Pane pane);
    void ShowPane(Pane pane, bool show);
    bool IsToolbarShown(Toolbar bar);
    wxAuiToolBar* GetToolbar(Toolbar bar) const { return m_toolbars[bar]; }

    // 1 hides the docking panes and the web toolbar (remembering which were shown), 0 shows again
    // those that were.
    void HidePanes(int hide);
    bool IsEditAreaMaximized() const { return m_hide.IsMaximized(); }
    void RedrawFrame();
    void ShowOutlinePane(bool show);

    // The style combo box: the styles of a direction (0 EJ, 1 JE; 2 empties it), the named one selected.
    void UpdateStyleCombo(const std::string& name, int direction);
    void EnableStyleCombo(bool enable);
    // The active parameters take the style; with broadcast the other windows hear of it.
    void ChangeTranStyle(const std::string& name, bool apply, bool broadcast = true);
    std::string GetSearchKeyword() const;
    // The keyword box takes a searched keyword: on top when the settings keep a keyword history,
    // then selected.
    void AddSearchKeyword(const std::string& keyword);
    // A web-search window on the chosen search engine: its start page without a keyword, else its
    // search for the keyword (UTF-8).
    void OpenWebSearch(const std::string& keyword);
    // Selects the given keyword, else the settings' last one, in the keyword box.
    void SelectLastKeyword(const std::string& keyword);
    // The history button's list: the newest web pages from 37200 up, then "URLを開く(&U)...".
    wxMenu* BuildHistoryMenu();
    bool IsTmSearching() const { return m_bTmSearching; }
    unsigned GetApplicationLook() const { return m_nLook; }
    // Runs one of our command ids as the menus do.
    void RunCommand(unsigned id);
    // The shortcut dialog; on OK its keys act at once and are saved.
    void RunAccelDialog();

    // A registered message or a broadcast that reached this window; the handler's answer.
    long OnRegisteredMessage(const CappMessage::Posted& posted);
    // Broadcasts a registered message to the program's top-level windows (this one).
    void Broadcast(const char* name);

    // The active document window and its view, or null.
    CtaMiroChildFrame* GetActiveMiroChild() const;
    CtaMiroView* GetActiveView() const;
    // A new document of the direction (0 EJ, 1 JE); jej: a JE document with the confirmation line.
    wxDocument* NewDocument(int direction, bool jej = false);

    void OnChildCreated(CtaMiroChildFrame* frame) { m_children.push_back(frame); }
    const std::vector<CtaMiroChildFrame*>& GetChildren() const { return m_children; }
    void OnChildActivated(CtaMiroChildFrame* frame);
    void OnChildDeactivated(CtaMiroChildFrame* frame);
    void OnChildDestroyed(CtaMiroChildFrame* frame);
    void ShowProgressBarInAllFrames(bool show);
    // An empty hook after documents were opened.
    void NotifyDocOpened() {}
    // An empty hook: tab icons stay as they are.
    void SetTabIcon(wxWindow*, int) {}
    // Empty hooks: toolbar menus drop down by themselves; no automation client waits on the frame.
    void DropDownToolbarMenu(unsigned) {}
    void NotifyAutomationExit(int) {}
    // Every shown toolbar updates its buttons now.
    void UpdateToolbarsCmdUI();

    // The search-engine menu: the settings' engines (at most 30) from 37220 up, the current one checked.
    wxMenu* BuildEngineMenu();
    // Before a menu opens: the engine list is refilled, the file menu gets the recent files, and
    // what the edition lacks is removed.
    void PrepareMenu(wxMenu* menu);
    // The recent files as numbered entries above the exit item of a file menu.
    void FillRecentFiles(wxMenu* menu);
    // Opens the recent file of the index; when it is missing or cannot be opened, it leaves the list.
    void OpenRecentFile(int index);

    // Runs a user script for the direction (0 EJ, 1 JE, -1 none): true when it started and, with
    // wait, ended with exit code 0. Waiting keeps the windows alive. A failed start shows why.
    bool RunScript(int direction, const CtoolScriptData& request, bool wait);
    // A script started here still runs: the window does not close and new documents wait.
    bool IsScriptRunning() const;
    // 36162: ends the running script (exit code 1) and says so with its path.
    void OnToolScriptEnd();
    // The notification-area icon of a running script is shown.
    bool IsScriptIconShown() const;

    // The status bar's text of a pane (after the last idle update).
    wxString GetStatusPaneText(int pane) const;
    // The widest text of each status pane (none for the message pane), and the room a pane leaves
    // around its text.
    static const std::vector<wxString>& StatusPaneSamples();
    static constexpr int kStatusPaneMargin = 8;
    void UpdateStatusPanes();

protected:
    // The status line repaints a field whole when its text changes.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

private:
    void runFileNew(unsigned id);
    void bindScriptCommands();
    void bindSharedCommands();
    // Without shared files the tool menus lose their "共有(&H)" sub-menu and the item after it.
    void removeSharedMenu(wxMenu* menu);
    void releaseToolHost();
    bool execProcess(int notify, const std::string& path, const std::vector<std::string>& commandLine);
    void showScriptIcon(bool show);
    // The waiting thread's end: the icon goes.
    void onScriptEnd();
    void fitStatusPanes();
    void fillEngineMenu(wxMenu* menu);
    void createToolbars();
    void createPanes();
    void createDictPane(int pane, unsigned id);
    // What the work-assist pane reaches of this window.
    struct DworkAssistHooks assistHooks();
    void bindCommands();
    // A memory command of the frame, by its export.
    void runTrmCommand(unsigned id);
    void togglePane(Pane pane);
    void toggleToolbar(Toolbar bar);
    void applyLook(unsigned look);
    void restoreWorkspace();

    void OnDropFiles(wxDropFilesEvent& event);
    void OnAppExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // Asks about each changed document in turn (Yes saves it at once). False at the first Cancel
    // or refusal: every document stays open, the unsaved ones still marked changed. True once all
    // are answered, and then none of them counts as changed any more.
    bool askAboutChangedDocuments();
    void OnIdle(wxIdleEvent& event);
    void prepareMenuBar();
    void markModifiedTabs();
    void OnStyleChosen(wxCommandEvent& event);
    void OnKeywordEnter(wxCommandEvent& event);
    void OnKeywordChosen(wxCommandEvent& event);
    std::vector<std::string> keywordItems() const;

    wxAuiManager m_mgr;
    std::unique_ptr<CmsgApi> m_pMsgApi;
    std::unique_ptr<CbookmarkMgr> m_pBookmarkMgr;
    // The memory commands' view of this window, installed while the memory pane exists.
    std::unique_ptr<CtaMiroTrmHost> m_pTrmHost;
    // The dictionary commands' view of this window.
    std::unique_ptr<CtaMiroTdicHost> m_pTdicHost;
    CbookmarkMainCtrlBar* m_pBookmarkBar = nullptr;
    CeditXMLTreeCtrlBar* m_pOutlineBar = nullptr;
    std::unique_ptr<wxTimer> m_outlineTimer;
    CtdicMainCtrlBar* m_pDicBar = nullptr;
    CeqivMainCtrlBar* m_pEquivBar = nullptr;
    CworkAssistMainCtrlBar* m_pAssistBar = nullptr;
    std::unique_ptr<IdocEngineAccess> m_pEngineAccess;
    CtaMiroEngineAccess* m_pEngineJournal = nullptr;
    wxAuiToolBar* m_toolbars[kToolbarCount] = {};
    wxChoice* m_pStyleCombo = nullptr;
    wxComboBox* m_pKeywordCombo = nullptr;
    std::vector<std::string> m_styleNames;
    int m_nStyleIndex = -1;
    int m_nKeywordIndex = -1;
    int m_nEngineCmdId = 37220;
    CframeHidePanes m_hide;
    bool m_bTmSearching = false;
    bool m_bResendDicts = false;
    // Counts the shortcut tables applied, so that closed menus show the new shortcuts.
    unsigned m_accelRound = 0;
    bool m_newJEJ = false;  // the new document the file command makes is a JEJ one
    bool m_bReopenTmDbs = false;
    bool m_bFirstStart = false;
    unsigned m_nLook = 38228;
    std::vector<CtaMiroChildFrame*> m_children;
    std::unique_ptr<wxTimer> m_sharedBootTimer;
    std::unique_ptr<wxTimer> m_sharedPollTimer;
    std::unique_ptr<CtoolScriptRunner> m_pScriptRunner;
    std::unique_ptr<wxTaskBarIcon> m_pScriptIcon;
    // The tool commands' and the file translation run's view of this window.
    std::unique_ptr<CtaMiroToolHost> m_pToolHost;
};
