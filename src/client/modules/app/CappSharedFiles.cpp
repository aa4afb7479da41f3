/*
 * Ties the shared-file manager's lifetime to the program and decides when shared files are copied
 * down. InitSharedFiles has to succeed first: until then m_bStarted is false and the other public
 * calls leave the manager alone. The boot check reloads the records, counts the changed files,
 * asks, and then downloads. PollRecords compares the records file's time with m_nRecordsStamp and
 * builds the manager anew when they differ, so a manager pointer taken before a poll must not be
 * used after it.
 */
#include "modules/app/CappSharedFiles.h"

#include "commonvault/CsharedFileMgr.h"
#include "notifex/CtraceApi.h"

#include <filesystem>

CappSharedFiles::~CappSharedFiles() { TerminateSharedFiles(); }

std::string CappSharedFiles::recordsFile() const
{
    return (std::filesystem::path(m_strUserFolder) / "netshare" / "SharedFiles.txt").string();
}

std::int64_t CappSharedFiles::recordsStamp() const
{
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(recordsFile(), ec);
    // The error_code overload keeps a missing file from throwing. Since 0 stands for an unreadable
    // time, a records file that disappears or comes back also shows as a changed stamp.
    return ec ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
}

int CappSharedFiles::InitSharedFiles()
{
    if (m_strUserFolder.empty())
        return 0;
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(m_strUserFolder);
    if (manager)
        manager->m_bWriteLog = m_bWriteLog;
    // Without records the manager is dropped again and m_bStarted stays false. PollRecords then
    // returns early, so records that appear later need another InitSharedFiles call.
    if (!manager || !manager->m_bSharingAvailable || manager->GetAllInfo().empty()) {
        CsharedFileMgr::Terminate();
        return 0;
    }
    m_bStarted = true;
    m_nRecordsStamp = recordsStamp();
    CtraceApi::TraceInfo("CappSharedFiles.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroApp::InitSharedFiles() %d shared files\n", static_cast<int>(manager->GetAllInfo().size()));
    return 1;
}

int CappSharedFiles::CheckSharedFilesOnBoot(bool documentWindowVisible, const Options& options)
{
    CsharedFileMgr* manager = m_bStarted ? CsharedFileMgr::GetInstance() : nullptr;
    if (!manager)
        return 1;
    // Tested before m_bBootChecked is set, so a call made too early does not use up the one check.
    if (!documentWindowVisible)
        return 0;
    if (m_bBootChecked)
        return 1;
    // Set before the work starts: a further call that arrives while the question is open returns 1
    // and does not begin a second check.
    m_bBootChecked = true;
    ReloadSharedFiles();
    if (!options.downloadOnBoot)
        return 1;
    const int changed = CheckModifiedAll();
    if (changed == 0)
        return 1;
    // With no m_ask set the download goes ahead unasked. A refusal still counts as a finished
    // check.
    if (options.askBeforeDownload && m_ask && !m_ask(changed))
        return 1;
    if (m_download)
        m_download();
    else
        DownloadSharedFiles(false);
    return 1;
}

void CappSharedFiles::ReloadSharedFiles()
{
    if (!m_bStarted || !CsharedFileMgr::GetInstance())
        return;
    // Records another instance wrote since they were read count.
    PollRecords();
    // Fetched only after the poll, which may have replaced the instance.
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!manager)
        return;
    if (m_links.refreshSharedDicts) {
        m_links.refreshSharedDicts(0);
        m_links.refreshSharedDicts(1);
    }
    if (m_links.refreshSharedMemories)
        m_links.refreshSharedMemories();
    // The first dictionary found is enough: the lists are reloaded once, however many dictionaries
    // the records name.
    for (const DsharedFileInfo& info : manager->GetAllInfo()) {
        if (info.m_nType == 0 || info.m_nType == 1) {
            if (m_links.reloadDictLists)
                m_links.reloadDictLists();
            break;
        }
    }
}

int CappSharedFiles::CheckModifiedAll()
{
    CsharedFileMgr* manager = m_bStarted ? CsharedFileMgr::GetInstance() : nullptr;
    if (!manager)
        return 0;
    int changed = 0;
    for (const DsharedFileInfo& info : manager->GetAllInfo())
        if (manager->CheckModifiedWithNetPath(info.m_nType, info.m_strNetPath))
            ++changed;
    return changed;
}

int CappSharedFiles::DownloadSharedFiles(bool force)
{
    CsharedFileMgr* manager = m_bStarted ? CsharedFileMgr::GetInstance() : nullptr;
    if (!manager)
        return 0;
    if (m_links.closeUserDicts)
        m_links.closeUserDicts(-1);
    manager->BroadcastCloseAllUserDict();
    // The memories close only when one of them is to be copied: a user may be searching them.
    bool reopenMemories = false;
    if (m_links.closeAllMemories) {
        bool memoryChanged = false;
        for (const DsharedFileInfo& info : manager->ExtractInfoByType(2))
            if (force || manager->CheckModifiedWithNetPath(2, info.m_strNetPath))
                memoryChanged = true;
        // Only a close that succeeded is paired with a reopen at the end.
        if (memoryChanged && m_links.closeAllMemories() == 0)
            reopenMemories = true;
    }
    manager->BroadcastCloseAllUserTMDB();

    int last = kSharedOk;
    for (const DsharedFileInfo& info : manager->GetAllInfo()) {
        if (!force && !manager->CheckModifiedWithNetPath(info.m_nType, info.m_strNetPath))
            continue;
        const int result = manager->DownSyncWithNetPath(info.m_nType, info.m_strNetPath);
        if (result == kSharedOk) {
            ++m_nDownloaded;
        } else {
            // A failure does not stop the loop, and a later success does not clear it: a failure
            // followed by a good copy still returns the failure.
            last = result;
            CtraceApi::TraceInfo("CappSharedFiles.cpp", __LINE__, 1);
            CtraceApi::TraceFile("CtaMiroMainFrame::DownloadSharedFiles() %s: %d\n", info.m_strNetPath, result);
        }
    }
    // Record changes made up to here count as known, so the next PollRecords does not rebuild the
    // manager for them.
    m_nRecordsStamp = recordsStamp();
    if (m_links.inform)
        m_links.inform(last == kSharedOk ? "共有ファイルの読み込みが完了しました。"
                                         : "共有ファイルの読み込み中にエラーが発生しました。\n" +
                                               manager->GetErrorMessage(last, -1));
    if (m_links.refreshSharedDicts)
        m_links.refreshSharedDicts(-1);
    if (m_links.resendDicts)
        m_links.resendDicts(-1);
    if (m_links.updateSharedMemoryNames)
        m_links.updateSharedMemoryNames();
    if (reopenMemories && m_links.reopenAllMemories)
        m_links.reopenAllMemories();
    return last;
}

bool CappSharedFiles::PollRecords()
{
    if (!m_bStarted)
        return false;
    const std::int64_t stamp = recordsStamp();
    if (stamp == m_nRecordsStamp)
        return false;
    // The manager reads its records when it is made: it is made again over the same folder.
    CsharedFileMgr::Terminate();
    if (CsharedFileMgr* manager = CsharedFileMgr::Initialize(m_strUserFolder))
        manager->m_bWriteLog = m_bWriteLog;
    // This is the stamp read before the rebuild. A write that lands during the rebuild gives a
    // different time and is picked up by the next poll.
    m_nRecordsStamp = stamp;
    return true;
}

void CappSharedFiles::TerminateSharedFiles()
{
    if (!m_bStarted)
        return;
    // Cleared so that the destructor does nothing after an explicit call.
    m_bStarted = false;
    CsharedFileMgr::Terminate();
}
