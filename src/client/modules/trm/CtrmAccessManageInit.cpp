// Starting the memory library, the pane searches and the memory list of the settings.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <system_error>

#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmSettings.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

// The slots are numbered from 1, so the loops below read DBFILE01 to DBFILE32.
constexpr int kListSize = 32;
// A memory list entry kept in the shared-file manager's download folder.
constexpr int kAttrDownloadFolder = 0x10;
constexpr unsigned kStatusText = 257;

// The line comes from the caller because __LINE__ used in here would name this helper instead.
template <class... A>
void trace(int line, std::string_view format, const A&... args)
{
    CtraceApi::TraceInfo("trmaccessmanage", line, 0);
    CtraceApi::TraceFile(format, args...);
}

std::string pointerText(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

long elapsedSeconds(std::time_t since)
{
    return static_cast<long>(std::time(nullptr) - since);
}

// Fills the slot number into a value name: "DBFILE%02d" with 7 gives "DBFILE07".
std::string key(const char* format, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Folds only the letters a to z, byte by byte ('a' is 97, less 32 is 65, 'A'); other bytes must
// match exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

int CtrmAccessManage::startMode() const
{
    return m_pSettings ? m_pSettings->GetTMIniSw() : 0;
}

// Turns the library's answer round: its non-zero success becomes exit code 0 and its zero becomes
// -1. Init and IsInitDone test the worker's code for 0, so the two conventions must not be mixed.
int gInitProc(CtrmAccessManage* manager)
{
    std::time_t start = std::time(nullptr);
    trace(__LINE__, "gInitProc()-TMSrvInit() 開始 Param=%s\n", pointerText(manager));
    int code = manager->m_pTransMemInit();
    trace(__LINE__, "gInitProc()-TMSrvInit() 終了 Code=%d 処理に要した時間は %ld 秒\n", code, elapsedSeconds(start));
    return code != 0 ? 0 : -1;
}

// Modes 1 and 2 start the library on the calling thread and return when it has finished; otherwise
// a worker does it. A 0 from the call that creates the worker means only that it was started, and
// IsInitDone tells when the library is ready.
int CtrmAccessManage::Init()
{
    // A library with an export missing is never started.
    if (!IsBound())
        return -1;
    if (m_bInitDone)
        return 0;
    if (m_pTMInitOK() != 0) {
        m_bInitDone = 1;
        return 0;
    }
    int mode = startMode();
    if (mode == 1 || mode == 2) {
        CmsgApi& messages = m_pMessages ? *m_pMessages : CmsgApi::Shared();
        if (mode == 2)
            messages.Display(kStatusText, "翻訳メモリを使用するために準備中です。しばらくお待ちください...");
        if (m_pTransMemInit() == 0)
            return -2;
        if (mode == 2)
            messages.Display(kStatusText, "翻訳メモリの使用が可能になりました。");
        m_bInitDone = 1;
        return 0;
    }
    if (!m_pInitThread) {
        auto worker = std::make_unique<CtrmInitWorker>();
        // The thread writes its code through this plain pointer. Moving the unique_ptr into
        // m_pInitThread does not move the record, and WaitThread joins the thread before it
        // deletes the record, so the pointer stays valid for the worker's whole life.
        CtrmInitWorker* record = worker.get();
        try {
            worker->thread = std::thread([this, record] { record->exitCode = gInitProc(this); });
        } catch (const std::system_error&) {
            // m_pInitThread is still empty here, so the next Init tries again.
            return -2;
        }
        m_pInitThread = std::move(worker);
        trace(__LINE__, "CtrmAccessManage::Init() %s\n", pointerText(this));
        return 0;
    }
    // A worker is still there: its result decides. A failed start leaves the memory unready, and the
    // next Init starts a new worker.
    int exitCode = m_pInitThread->exitCode;
    WaitThread();
    if (exitCode == CtrmInitWorker::kStillActive)
        exitCode = m_nLastInitExitCode;
    if (exitCode != 0)
        return -2;
    m_bInitDone = 1;
    return 0;
}

// Does not wait for a running worker: WaitThread is reached only after the exit code has been set,
// when the thread has nothing left but to end. A failed worker is released as well and m_bInitDone
// stays 0, which lets the next Init start a new one.
int CtrmAccessManage::IsInitDone()
{
    if (startMode() != 0 || !m_hModule || !m_pInitThread)
        return m_bInitDone;
    int exitCode = m_pInitThread->exitCode;
    if (exitCode == CtrmInitWorker::kStillActive)
        return m_bInitDone;
    WaitThread();
    if (exitCode == 0)
        m_bInitDone = 1;
    return m_bInitDone;
}

void CtrmAccessManage::WaitThread()
{
    if (!m_pInitThread)
        return;
    // A std::thread that is destroyed while joinable ends the program, so the join has to come
    // before the reset. It also makes the code copied below the final one.
    if (m_pInitThread->thread.joinable())
        m_pInitThread->thread.join();
    m_nLastInitExitCode = m_pInitThread->exitCode;
    m_pInitThread.reset();
}

int gSearchProc(CtrmAccessManage* manager, int type)
{
    std::time_t start = std::time(nullptr);
    trace(__LINE__, "gSearchProc() Type = %d 開始 --->\n", type);
    int code = 0;
    switch (type) {
    case 0:
        code = manager->m_pTMSearchExact();
        break;
    case 1:
        code = manager->m_pTMSearchKeyword();
        break;
    case 2:
        code = manager->m_pTMSearchFuzzy();
        break;
    // Another type calls nothing and is traced with code 0.
    default:
        break;
    }
    trace(__LINE__, "gSearchProc() Type = %d 終了 Code=%d 処理に要した時間は %ld 秒\n", type, code, elapsedSeconds(start));
    return code;
}

int CtrmAccessManage::startSearch(int type, const char* traceFormat)
{
    if (!IsBound())
        return -1;
    m_nSearchType = type;
    {
        // Counted before the thread exists: if the worker counted itself, WaitSearches could see 0
        // while a search was about to begin.
        std::lock_guard guard(m_searchLock);
        ++m_nRunningSearches;
    }
    std::thread worker;
    try {
        // The worker is handed its own type: a later search sets another without touching this one.
        worker = std::thread([this, type] {
            gSearchProc(this, type);
            // The notification is sent under the lock, so a waiter cannot return and let the
            // manager be destroyed while m_searchDone is still in use.
            std::lock_guard guard(m_searchLock);
            --m_nRunningSearches;
            m_searchDone.notify_all();
        });
    } catch (const std::system_error&) {
        // No worker will take the count back, so it is done here; otherwise WaitSearches would
        // never return.
        std::lock_guard guard(m_searchLock);
        --m_nRunningSearches;
        return -1;
    }
    // The id is read before detach, after which the thread object no longer has one.
    std::ostringstream id;
    id << worker.get_id();
    trace(__LINE__, traceFormat, id.str());
    worker.detach();
    return 0;
}

int CtrmAccessManage::SearchExact()
{
    return startSearch(0, "CtrmAccessManage::SearchExact() ThreadID = %s\n");
}

int CtrmAccessManage::SearchKeyword()
{
    return startSearch(1, "CtrmAccessManage::SearchKeyword() ThreadID = %s\n");
}

int CtrmAccessManage::SearchFuzzy()
{
    return startSearch(2, "CtrmAccessManage::SearchFuzzy() ThreadID = %s\n");
}

void CtrmAccessManage::WaitSearches()
{
    std::unique_lock guard(m_searchLock);
    m_searchDone.wait(guard, [this] { return m_nRunningSearches == 0; });
}

int CtrmAccessManage::TMSrch2(void* engine, const char* source, char* translation, int size, int options,
                              void* block1, void* block2)
{
    trace(__LINE__, "CtrmAccessManage::TMSrch2()\n");
    if (!m_pTMSrch2)
        return -1;
    return m_pTMSrch2(engine, source, translation, size, options, block1, block2);
}

// Empty slots are skipped rather than ending the list, so gaps do no harm. An attribute of 0x11
// has the download-folder bit and is listed; 0x01 is not.
void CtrmAccessManage::GetDBList(std::vector<CtrmDBEntry>& list)
{
    list.clear();
    if (!m_pSettings)
        return;
    kelmora::RegistryAccessor profile = GetTMProfile(*m_pSettings);
    for (int n = 1; n <= kListSize; ++n) {
        std::string path = profile.GetString(key("DBFILE%02d", n), "");
        if (path.empty())
            continue;
        std::string name = profile.GetString(key("DBNAME%02d", n), "");
        int attr = profile.GetInt(key("DBATTR%02d", n), 0);
        if (attr & kAttrDownloadFolder)
            list.emplace_back(path, name);
    }
}

void CtrmAccessManage::RegisterDownloadFolderDBs()
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return;
    std::vector<CtrmDBEntry> list;
    GetDBList(list);
    for (const auto& [path, name] : list) {
        // The same path is given as network path and as download path. The registration test keeps
        // a second run from adding the memory again.
        if (shared->IsExistIniFile(2, path) && !shared->IsRegisteredFromDownloadPath(2, path))
            shared->AddInfo(2, path, path, name);
    }
    // The memory "user" in the user folder is considered only when the settings list no
    // download-folder memory at all.
    if (!list.empty() || !m_pSettings)
        return;
    std::string path = GetTMUserFolder(*m_pSettings) + "user";
    if (!shared->IsExistIniFile(2, path) || shared->IsRegisteredFromDownloadPath(2, path))
        return;
    // The last path element is the fallback name; it stays when the library's export is unbound,
    // fails or gives no name.
    std::string name = CsharedFileMgr::GetLastPathElement(path);
    const char* stored = nullptr;
    if (TMGetOtherDBNameAtPath(path.c_str(), &stored) == 0 && stored)
        name = stored;
    shared->AddInfo(2, path, path, name);
}

void CtrmAccessManage::ReloadSharedDBNames()
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return;
    for (const DsharedFileInfo& info : shared->ExtractInfoByType(2)) {
        // The loop's entry is const, so the record to rename is looked up by its download path.
        DsharedFileInfo* record = shared->ElementInfoFromDownloadPath(2, info.m_strDownloadPath);
        if (!record)
            continue;
        const char* name = nullptr;
        if (TMReloadDBNameAtPath(info.m_strDownloadPath.c_str(), &name) != 0 || !name)
            continue;
        record->m_strName = name;
        shared->SaveInfo();
        if (!m_pSettings)
            continue;
        kelmora::RegistryAccessor profile = GetTMProfile(*m_pSettings);
        // The loop does not stop at the first match, so a path listed in several slots gets the
        // new name in all of them.
        for (int n = 1; n <= kListSize; ++n) {
            if (sameIgnoringCase(profile.GetString(key("DBFILE%02d", n), ""), info.m_strDownloadPath))
                profile.SetString(key("DBNAME%02d", n), name);
        }
    }
}
