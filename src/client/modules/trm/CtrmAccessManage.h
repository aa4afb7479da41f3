#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "modules/trm/CtrmExports.h"
#include "recallbase/recallbase.h"

class CdataAppParam;
class CmsgApi;
class CsharedOpenLocker;

// The initialisation worker: its thread and its exit code, 259 ("still active") until the procedure
// has returned.
struct CtrmInitWorker {
    static constexpr int kStillActive = 259;
    std::thread thread;
    std::atomic<int> exitCode{kStillActive};
};

// One entry of the memory list of the settings: path and display name.
using CtrmDBEntry = std::pair<std::string, std::string>;

// The program's one way to its translation-memory library: loads it by absolute path, binds its
// exports, starts it in the background or the foreground, runs the pane searches on workers and keeps
// the settings' memory list in step with the shared-file manager.
//
// Used from the GUI thread; only the initialisation worker and the search workers call the library
// from other threads, and each search worker gets its own search type.
class CtrmAccessManage {
public:
    // settings: where the start mode, the registry key and the user folder come from (null: start
    // mode 0 and no memory list); messages: the main window's message object (null: the shared one).
    explicit CtrmAccessManage(CdataAppParam* settings = nullptr, CmsgApi* messages = nullptr);
    // Waits for the initialisation worker and the running searches, ends the library and unloads it.
    virtual ~CtrmAccessManage();
    CtrmAccessManage(const CtrmAccessManage&) = delete;
    CtrmAccessManage& operator=(const CtrmAccessManage&) = delete;

    // Loads the library at path (absolute; a relative path is refused) and binds it, then names the
    // settings and the folders to it. 0 loaded (or already loaded), -1 not loaded, -2 an export is
    // missing (the module stays loaded, nothing is called).
    int LoadTMLibrary(const std::string& iniFile, const std::string& registryKey, const std::string& commonFolder,
                      const std::string& userFolder, const std::string& libraryPath);
    // 0 when every required export was found, -1 otherwise; every pointer is filled either way.
    int BindExports();
    bool IsLoaded() const { return m_hModule != nullptr; }
    // Loaded with every required export bound: only then is the library started or searched.
    bool IsBound() const { return m_hModule != nullptr && m_bBound; }

    // Starts the library as the start mode says: 0 ready or started, -1 nothing loaded, -2 failed.
    int Init();
    // Non-zero once the library is ready; polls the worker of start mode 0.
    int IsInitDone();
    // Waits for a running initialisation worker and releases it.
    void WaitThread();

    // Start a pane search on its own worker: 0 started, -1 not started.
    int SearchExact();
    int SearchKeyword();
    int SearchFuzzy();
    // Waits until every search worker started so far has returned.
    void WaitSearches();

    // The memories of the settings kept in the shared-file manager's download folder.
    void GetDBList(std::vector<CtrmDBEntry>& list);
    void RegisterDownloadFolderDBs();
    void ReloadSharedDBNames();

    // The pane: makes the library's window in it and hands it the callbacks. 0, or -1 when the
    // library made no window (nothing is registered then).
    int Create(void* pane, const char* name);
    // Hands the library the program's callbacks, in the order of the export list.
    void RegisterCallbacks();
    // Where the library's notifications go in place of the main window.
    void SetNotifySink(void (*post)(void* context, unsigned wParam, void* lParam), void* context);
    RecallNotifySink* GetNotifySink() { return &m_sink; }

    void BeginOpenLock(const std::string& path);
    void EndOpenLock();
    // The write lock of a shared memory's network copy, taken through the shared-file manager while
    // a batch registration writes and uploads it: true taken (or held already), false when another
    // client holds it or there is no manager.
    bool LockRegDB(const std::string& netPath);
    // Releases the write lock; nothing when none is held.
    void UnlockRegDB();
    // True while the write lock of this network copy is held: the registrations of the batch then
    // go into the local copy alone, and the batch uploads once at its end.
    bool HoldsRegLock(const std::string& netPath) const { return m_pRegLock && m_strRegLockPath == netPath; }

    // Wrappers: the export's result, or -1 (nothing for a void export) when it is not bound.
    void TMExit();
    void TMShowWindow(int show);
    void TMResizeWindow(int left, int top, int width, int height);
    void TMSetMessageAPI(void* messageObject);
    int TMEnableUpdateCmdUI(int command);  // 0 when unbound
    int TMExecCommand(int command);  // 0 when unbound
    int TMSrch2(void* engine, const char* source, char* translation, int size, int options, void* block1, void* block2);
    int TMGetTranType();
    int TMSetDocName(const char* title);
    void TMSetTranKind(int kind);
    void TMSetFont(int index, const RecallLogFont& font);
    void TMSetResultFont(const char* faceName, int pointSize);
    void TMRefreshGrid();
    // Empty the buffer first, then the export's result (0 whole, 1 cut, negative failed).
    int TMGetSrcText(char* buffer, int size);
    int TMGetTrnText(char* buffer, int size);
    void TMSetSentencePair(const char* source, const char* translation, int untranslated);
    void TMAddSentencePair();
    int TMDeleteSentencePair();
    int TMAddSentencePairDirect(const char* source, const char* translation, int untranslated);
    void TMStop();
    void TMImportDialog();
    void TMExportDialog();
    void TMPreferenceDialog();
    void TMListTmemDialog();
    void TMSetNetShareAvailable(int available);
    int TMReopenAllDB();
    int TMCloseAllDB();
    int TMReopenRegDB();
    int TMCloseRegDB();
    int TMReopenAllUserDB();
    int TMCloseAllUserDB();
    int TMReopenDBAtPath(const char* path);
    int TMCloseDBAtPath(const char* path);
    int TMReloadDBNameAtPath(const char* path, const char** name);
    int TMGetOtherDBNameAtPath(const char* path, const char** name);
    int TMSetDBNameAtPath(const char* path, const char* name, const char* comment);
    int TMGetWritableUserDBPath(std::string& path);

    // The title of the active document window's document, handed to the library before its dialogs.
    void SetActiveDocTitle(std::string title) { m_strActiveDocTitle = std::move(title); }
    void SetActiveDocName();

    // The worker procedures.
    friend int gInitProc(CtrmAccessManage* manager);
    friend int gSearchProc(CtrmAccessManage* manager, int type);

private:
    int startMode() const;
    int startSearch(int type, const char* traceFormat);

    void* m_hModule = nullptr;
    bool m_bBound = false;
    void* m_pPane = nullptr;
    int m_nSearchType = 0;
#define TRM_POINTER(name, required) decltype(&::name) m_p##name = nullptr;
    TRM_EXPORTS(TRM_POINTER)
#undef TRM_POINTER
    std::unique_ptr<CtrmInitWorker> m_pInitThread;
    int m_bInitDone = 0;
    // The exit code of the last initialisation worker that was released.
    int m_nLastInitExitCode = CtrmInitWorker::kStillActive;

    CdataAppParam* m_pSettings = nullptr;
    CmsgApi* m_pMessages = nullptr;
    RecallNotifySink m_sink{};
    std::string m_strActiveDocTitle;
    std::unique_ptr<CsharedOpenLocker> m_pRegLock;
    std::string m_strRegLockPath;
    // The running search workers, so that the library is not unloaded under one.
    std::mutex m_searchLock;
    std::condition_variable m_searchDone;
    int m_nRunningSearches = 0;
};

int gInitProc(CtrmAccessManage* manager);
int gSearchProc(CtrmAccessManage* manager, int type);
