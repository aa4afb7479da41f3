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
    return ec ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
}

int CappSharedFiles::InitSharedFiles()
{
    if (m_strUserFolder.empty())
        return 0;
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(m_strUserFolder);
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
    if (!documentWindowVisible)
        return 0;
    if (m_bBootChecked)
        return 1;
    m_bBootChecked = true;
    if (!options.downloadOnBoot)
        return 1;
    int changed = 0;
    for (const DsharedFileInfo& info : manager->GetAllInfo())
        if (manager->CheckModifiedWithNetPath(info.m_nType, info.m_strNetPath))
            ++changed;
    if (changed == 0)
        return 1;
    if (options.askBeforeDownload && m_ask && !m_ask(changed))
        return 1;
    for (const DsharedFileInfo& info : manager->GetAllInfo()) {
        if (!manager->CheckModifiedWithNetPath(info.m_nType, info.m_strNetPath))
            continue;
        const int result = manager->DownSyncWithNetPath(info.m_nType, info.m_strNetPath);
        if (result == kSharedOk) {
            ++m_nDownloaded;
        } else {
            CtraceApi::TraceInfo("CappSharedFiles.cpp", __LINE__, 1);
            CtraceApi::TraceFile("CtaMiroApp::CheckSharedFilesOnBoot() %s: %d\n", info.m_strNetPath, result);
        }
    }
    m_nRecordsStamp = recordsStamp();
    return 1;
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
    CsharedFileMgr::Initialize(m_strUserFolder);
    m_nRecordsStamp = stamp;
    return true;
}

void CappSharedFiles::TerminateSharedFiles()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    CsharedFileMgr::Terminate();
}
