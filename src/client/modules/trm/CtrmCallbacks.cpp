/*
 * Answers the memory library's requests about shared memories by passing them to the shared-file
 * manager and turning the outcome into a plain number, usually 1 or 0.
 * CtrmAccessManage::RegisterCallbacks stores the manager and settings here and then hands the
 * functions to the library. What has to outlast a call is kept in file-level variables: the last
 * operation, the element of a running registration, the open lock and the last download path.
 * PreRegDB and PostRegDB belong together: the first takes hold of the network copy and refreshes
 * the local one, the second uploads what changed and lets go. BeginOpenLock and EndOpenLock
 * bracket a lock in the same way.
 */
#include "modules/trm/CtrmCallbacks.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/trm/CtrmAccessManage.h"
#include "notifex/CmsgApi.h"

namespace {

// The type number handed to the shared-file manager; CtrmAccessManageInit.cpp passes the same 2 as
// a literal.
constexpr int kTM = 2;
constexpr int kWaitMs = 6000;
constexpr const char* kSourceFile = "src/client/modules/trm/trmaccessmanage";

// Neither pointer is owned, so both objects must outlive their use by the callbacks or be replaced
// through SetManager.
CtrmAccessManage* g_pManager = nullptr;
CdataAppParam* g_pSettings = nullptr;
std::unique_ptr<DtrmOperationResult> g_pLastOperation;
// Carries the element from PreRegDB to PostRegDB. When it is null, PostRegDB has nothing to upload
// or release and returns 1.
std::unique_ptr<CsharedFileElement> g_pRegElement;
std::unique_ptr<CsharedOpenLocker> g_pOpenLocker;
// Keeps the downloaded path alive after Download has returned, because the library receives only a
// pointer to its characters. The next download overwrites it.
std::string g_strDownloadResult;

void errorLog(CsharedFileMgr& shared, int line, int code, const std::string& path)
{
    shared.WriteErrorLog(kSourceFile, line, code, path, -1);
}

void showBox(const std::string& text)
{
    CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kError, text);
}

std::string upper(std::string text)
{
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return upper(a) == upper(b);
}

}  // namespace

void CtrmCallbacks::SetManager(CtrmAccessManage* manager, CdataAppParam* settings)
{
    g_pManager = manager;
    g_pSettings = settings;
}

CtrmAccessManage* CtrmCallbacks::GetManager()
{
    return g_pManager;
}

void CtrmCallbacks::CreateLastOperation()
{
    if (!g_pLastOperation)
        g_pLastOperation = std::make_unique<DtrmOperationResult>();
}

// Also drops a registration element and an open lock that are still pending, not just the last
// result.
void CtrmCallbacks::ReleaseLastOperation()
{
    g_pLastOperation.reset();
    g_pRegElement.reset();
    g_pOpenLocker.reset();
}

DtrmOperationResult* CtrmCallbacks::GetLastOperation()
{
    return g_pLastOperation.get();
}

// Null output pointers are skipped, so a caller can ask for some of the values. The strings are
// not copied: they point into the last-operation record and hold only until it is changed or
// released.
int CtrmCallbacks::GetLastOperationResult(int* operation, int* moved, const char** source, const char** destination,
                                          const char** downloadPath, const char** name, const char** comment, int* done)
{
    const DtrmOperationResult* last = g_pLastOperation.get();
    if (!last)
        return -1;
    if (operation)
        *operation = last->operation;
    if (moved)
        *moved = last->moved;
    if (source)
        *source = last->source.c_str();
    if (destination)
        *destination = last->destination.c_str();
    if (downloadPath)
        *downloadPath = last->downloadPath.c_str();
    if (name)
        *name = last->name.c_str();
    if (comment)
        *comment = last->comment.c_str();
    if (done)
        *done = last->done;
    return 0;
}

// The pointer given back belongs to the manager's record, so it is good only while that record is
// unchanged. On 0 the output is left as it was.
int CtrmCallbacks::GetNetPath(const char* downloadPath, const char** netPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !downloadPath || !netPath)
        return 0;
    const DsharedFileInfo* info = shared->ElementInfoFromDownloadPath(kTM, downloadPath);
    if (!info)
        return 0;
    *netPath = info->m_strNetPath.c_str();
    return 1;
}

int CtrmCallbacks::GetDownloadPath(const char* netPath, const char** downloadPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath || !downloadPath)
        return 0;
    const DsharedFileInfo* info = shared->ElementInfoFromNetPath(kTM, netPath);
    if (!info)
        return 0;
    *downloadPath = info->m_strDownloadPath.c_str();
    return 1;
}

int CtrmCallbacks::CanWriteFiles(const char* path)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    return shared && path ? shared->CanOpen(kTM, path, 17, 1) : 0;
}

int CtrmCallbacks::CanReadFiles(const char* path)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    return shared && path ? shared->CanOpen(kTM, path, 32, 1) : 0;
}

int CtrmCallbacks::Download(const char* netPath, const char** downloadPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath || !downloadPath)
        return 0;
    if (shared->Download(kTM, netPath, g_strDownloadResult, 1) != kSharedOk)
        return 0;
    *downloadPath = g_strDownloadResult.c_str();
    return 1;
}

// A missing name is registered as an empty one; a missing path is refused.
int CtrmCallbacks::RegisterToSharedDB(const char* netPath, const char* downloadPath, const char* name)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath || !downloadPath)
        return 0;
    return shared->AddInfo(kTM, netPath, downloadPath, name ? name : "") == kSharedOk ? 1 : 0;
}

int CtrmCallbacks::UnregisterFromSharedDB(const char* netPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath)
        return 0;
    return shared->RemoveInfoFromNetPath(kTM, netPath) == kSharedOk ? 1 : 0;
}

// netPaths lists the memories to keep. With A, B and C registered and only B listed, the files and
// registrations of A and C are removed. A failure does not stop the loop; it only turns the final
// result into 0.
int CtrmCallbacks::SlimSharedDB(int count, const char** netPaths)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return 0;
    bool keepSome = count > 0 && netPaths;
    bool ok = true;
    for (const DsharedFileInfo& info : shared->ExtractInfoByType(kTM)) {
        if (!keepSome) {
            // Without a keep list only the registrations go; the files stay.
            ok = shared->RemoveInfoFromDownloadPath(kTM, info.m_strDownloadPath) == kSharedOk && ok;
            continue;
        }
        bool keep = false;
        // Null entries in the list are passed over, and the search ends at the first match.
        for (int i = 0; i < count && !keep; ++i)
            keep = netPaths[i] && sameIgnoringCase(netPaths[i], info.m_strNetPath);
        if (keep)
            continue;
        ok = shared->DeleteFiles(kTM, info.m_strDownloadPath) == kSharedOk && ok;
        ok = shared->RemoveInfoFromDownloadPath(kTM, info.m_strDownloadPath) == kSharedOk && ok;
    }
    return ok ? 1 : 0;
}

int CtrmCallbacks::IsModifiedNetDB(const char* netPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    return shared && netPath ? shared->CheckModifiedWithNetPath(kTM, netPath) : 0;
}

// Prepares a shared memory for a registration: the network copy must exist and be writable, is
// then held against other clients, and the local copy is refreshed if it is out of date. A path
// with no shared element gives 1, since there is nothing to synchronise.
int CtrmCallbacks::PreRegDB(const char* downloadPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !downloadPath)
        return 0;
    g_pRegElement.reset(shared->CreateElmObjFromDownloadPath(kTM, downloadPath));
    CsharedFileElement* element = g_pRegElement.get();
    if (!element)
        return 1;
    // A batch registration holds the write lock and synchronises once around all its pairs.
    if (g_pManager && g_pManager->HoldsRegLock(element->GetNetPath())) {
        // With the element gone, the PostRegDB that follows neither uploads nor releases, which
        // leaves both to the batch.
        g_pRegElement.reset();
        return 1;
    }
    if (!element->IsExistNetFile()) {
        int answer = CmsgApi::Shared().Display(
            CmsgType::kQuestion | CmsgType::kYesNo,
            "以下の共有翻訳メモリが見つからないため処理が中断されました。\n\n【名称】 %s\n【場所】 %s\n\n共有情報を破棄しますか？",
            element->GetName(), element->GetNetPath());
        // Either answer ends the registration with 0. Yes gives up the shared entry; no keeps it
        // and clears only its time stamp.
        if (answer == CmsgResult::kYes)
            element->RemoveFromDB();
        else
            element->ClearModTime();
        errorLog(*shared, __LINE__, -1, element->GetNetPath());
        g_pRegElement.reset();
        return 0;
    }
    int permission = element->CheckWritePermission();
    // Missing administration information does not block the registration; other codes are shown to
    // the user and end it.
    if (permission != kSharedOk && permission != kSharedNoAdminInfo) {
        showBox(element->GetWritePermissionErrorMessage(permission));
        g_pRegElement.reset();
        return 0;
    }
    // The hold comes before the freshness check: a client that uploads between the two would
    // otherwise be overwritten by this one's stale copy.
    int error = kSharedOk;
    // A first argument of 1 takes the hold, 0 gives it back.
    element->SharedExclusiveForNetFile(1, error);
    if (error != kSharedOk) {
        errorLog(*shared, __LINE__, error, element->GetNetPath());
        return 0;
    }
    // The outcome of the release goes into a variable of its own and is ignored. The lambda holds
    // a plain pointer, so it must run before g_pRegElement is reset.
    auto release = [element] {
        int released = kSharedOk;
        element->SharedExclusiveForNetFile(0, released);
    };
    if (element->IsChangedModTimeWithDB()) {
        // The local file is about to be replaced, so the clients are told to close it and access
        // is awaited before the download starts.
        shared->BroadcastCloseAllUserTMDB();
        if (!shared->WaitForAccess(kTM, element->GetDownloadPath(), 1, kWaitMs)) {
            shared->ShowErrorMessageForAnotherClientUsing(kTM, element->GetName(), "");
            release();
            g_pRegElement.reset();
            return 0;
        }
        if (element->DownSync(0) != kSharedOk) {
            release();
            return 0;
        }
    }
    element->UpdateModTime();
    // PostRegDB compares the local file with the time recorded here to see whether the
    // registration wrote anything. Recorded before the download above, the download itself would
    // count as a change and cause a needless upload.
    element->RecordModTimeForDLFile(error);
    if (error != kSharedOk)
        errorLog(*shared, __LINE__, error, element->GetNetPath());
    return error == kSharedOk ? 1 : 0;
}

int CtrmCallbacks::PostRegDB()
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    CsharedFileElement* element = g_pRegElement.get();
    if (!element)
        return 1;
    if (!shared) {
        g_pRegElement.reset();
        return 0;
    }
    // The starting value is not a success, so the change check has to set kSharedOk itself before
    // anything is uploaded or 1 is returned. An unchanged file with kSharedOk gives 1 without an
    // upload.
    int error = kSharedUnknown;
    // The upload and its time stamp (or the rescue) happen while the hold of the pre-registration
    // keeps other clients out; released first, a write of another client in between would be
    // overwritten by this upload.
    if (element->IsChangedModTimeForDLFile(error) && error == kSharedOk) {
        int code = element->UpSync();
        if (code != kSharedOk) {
            // The library has this memory open, so it is closed around the rescue and reopened
            // afterwards. The upload's code is kept in error, so the function returns 0 even if
            // the rescue works.
            std::string downloadPath = element->GetDownloadPath();
            if (g_pManager)
                g_pManager->TMCloseDBAtPath(downloadPath.c_str());
            element->RescueUpSync(code);
            if (g_pManager)
                g_pManager->TMReopenDBAtPath(downloadPath.c_str());
            errorLog(*shared, __LINE__, code, element->GetNetPath());
            error = code;
        } else {
            // Records the time of this client's own upload; without it the next PreRegDB would
            // take the upload for a foreign change and download again.
            element->UpdateModTime();
        }
    }
    // Reached whether the upload worked, failed or was not needed, so the hold is given back in
    // each case. The separate variable keeps the release from altering the result.
    int released = kSharedOk;
    element->SharedExclusiveForNetFile(0, released);
    g_pRegElement.reset();
    return error == kSharedOk ? 1 : 0;
}

// Fetches the network copy without comparing time stamps. As in PreRegDB, the local file must
// first be closed by its users, and 0 is returned if it does not become free.
int CtrmCallbacks::DownSync(const char* netPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath)
        return 0;
    std::unique_ptr<CsharedFileElement> element(shared->CreateElmObjFromNetPath(kTM, netPath));
    if (!element)
        return 0;
    shared->BroadcastCloseAllUserTMDB();
    if (!shared->WaitForAccess(kTM, element->GetDownloadPath(), 1, kWaitMs)) {
        shared->ShowErrorMessageForAnotherClientUsing(kTM, element->GetName(), "");
        return 0;
    }
    return element->DownSync(0) == kSharedOk ? 1 : 0;
}

int CtrmCallbacks::UpSync(const char* netPath)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared || !netPath)
        return 0;
    std::unique_ptr<CsharedFileElement> element(shared->CreateElmObjFromNetPath(kTM, netPath));
    if (!element)
        return 0;
    int code = element->UpSync();
    // A failed upload is handed to the rescue with its code and still returns 0; the time stamp is
    // renewed only after a successful one.
    if (code != kSharedOk) {
        element->RescueUpSync(code);
        errorLog(*shared, __LINE__, code, element->GetNetPath());
        return 0;
    }
    element->UpdateModTime();
    return 1;
}

// fromNet says whether path is the network or the download path. An unknown memory gives 1 and
// leaves permitted alone; kSharedOk gives 1 with permitted 1; kSharedNoAdminInfo gives 1 with
// permitted 0. Other codes are logged and give 0, again without setting permitted.
int CtrmCallbacks::CheckWritePermission(const std::string& path, int fromNet, int showMessage, int* permitted)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return 0;
    std::unique_ptr<CsharedFileElement> element(fromNet ? shared->CreateElmObjFromNetPath(kTM, path)
                                                        : shared->CreateElmObjFromDownloadPath(kTM, path));
    if (!element)
        return 1;
    int code = element->CheckWritePermission();
    if (code == kSharedOk || code == kSharedNoAdminInfo) {
        if (permitted)
            *permitted = code == kSharedOk ? 1 : 0;
        return 1;
    }
    if (showMessage)
        showBox(element->GetWritePermissionErrorMessage(code));
    errorLog(*shared, __LINE__, code, path);
    return 0;
}

int CtrmCallbacks::CheckExistSharedDB(const std::string& path)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    return shared && shared->IsExist(kTM, path) ? 1 : 0;
}

int CtrmCallbacks::CheckExistIniFile(const std::string& path)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    return shared && shared->IsExistIniFile(kTM, path) ? 1 : 0;
}

// Works on a bare path with no element behind it, so the message about the other client carries no
// name.
int CtrmCallbacks::WaitForWritable(const std::string& path)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return 0;
    shared->BroadcastCloseAllUserTMDB();
    if (shared->WaitForAccess(kTM, path, 1, kWaitMs))
        return 1;
    shared->ShowErrorMessageForAnotherClientUsing(kTM, "", "");
    return 0;
}

int CtrmCallbacks::BeginOpenLock(const std::string& path)
{
    // Only one open lock exists at a time: a second call drops the first lock even if the new one
    // then fails.
    g_pOpenLocker.reset();
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return 0;
    int error = kSharedOk;
    g_pOpenLocker.reset(shared->CreateOpenLocker(kTM, path, 16, error));
    if (error != kSharedOk) {
        // A locker may come back along with an error, so it is dropped and no half-made lock stays
        // behind.
        g_pOpenLocker.reset();
        showBox("共有翻訳メモリの書き込みをブロックする際にエラーが発生しました。");
        errorLog(*shared, __LINE__, error, path);
        return 0;
    }
    return 1;
}

void CtrmCallbacks::EndOpenLock()
{
    g_pOpenLocker.reset();
}

// Returns the manager's own codes instead of the 1 or 0 used by the functions above, so a caller
// must compare with kSharedOk.
int CtrmCallbacks::ModifySharedDBName(const std::string& downloadPath, const std::string& name)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return kSharedError;
    DsharedFileInfo* info = shared->ElementInfoFromDownloadPath(kTM, downloadPath);
    if (!info)
        return kSharedNotRegistered;
    info->m_strName = name;
    std::string netPath = info->m_strNetPath;
    return shared->UpdateModTimeWithNetPath(kTM, netPath);
}

// result is written only when 1 is returned.
int CtrmCallbacks::Local2UNCPath(const std::string& path, std::string& result)
{
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (!shared)
        return 0;
    std::string converted;
    if (!shared->Local2UNCPath(path, converted))
        return 0;
    // A path inside the user's own folder is private: it has no shared form.
    std::string userFolder = g_pSettings ? g_pSettings->GetPath().m_strUserPath : std::string();
    if (!userFolder.empty()) {
        std::string canonicalUser;
        // The user folder is converted the same way as the path, or the two forms could never
        // match; if that fails, the folder is compared as it is written. Upper-casing both sides
        // makes the comparison ignore case.
        if (!shared->Local2UNCPath(userFolder, canonicalUser))
            canonicalUser = userFolder;
        if (upper(converted).find(upper(canonicalUser)) != std::string::npos)
            return 0;
    }
    result = converted;
    return 1;
}
