/*
 * Passes the dictionary requests on to the program's shared-file manager. Apart from
 * RenameNetCopy, which goes through DicRenamer, the calls that use the manager fetch it anew and
 * have an answer for the case that there is none. A dictionary is known by its kind together with
 * its network path or its local, downloaded path.
 */
#include "modules/opt/CoptSharedDicts.h"

#include <memory>

#include "commonvault/CsharedFileMgr.h"

CoptSharedDicts& CoptSharedDicts::Get()
{
    static CoptSharedDicts services;
    return services;
}

bool CoptSharedDicts::IsActive() const
{
    const CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    return manager && manager->m_bSharingAvailable;
}

bool CoptSharedDicts::ToNetPath(const std::string& path, std::string& net) const
{
    // The manager's own test of a network folder (its mount, or where a link leads); the path keeps
    // the form the user gave, as the shared-file records and the file operations keep it.
    if (!CsharedFileMgr::GetInstance() || !CsharedFileMgr::IsUNCPath(path))
        return false;
    // Written only on success: after false, net still holds what the caller put there.
    net = path;
    return true;
}

int CoptSharedDicts::Download(int kind, const std::string& net, std::string& local)
{
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    return manager ? manager->Download(kind, net, local, 0) : kSharedError;
}

void CoptSharedDicts::DeleteFiles(int kind, const std::string& local)
{
    if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance())
        manager->DeleteFiles(kind, local);
}

void CoptSharedDicts::Record(int kind, const std::string& net, const std::string& local, const std::string& name)
{
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!manager)
        return;
    // Adding only an unregistered path avoids a second record for the same file. The time is
    // updated afterwards in both cases, since a new record has to exist before it can be found by
    // its network path.
    if (!manager->IsRegisteredFromNetPath(kind, net))
        manager->AddInfo(kind, net, local, name);
    manager->UpdateModTimeWithNetPath(kind, net);
}

std::string CoptSharedDicts::NetPathOf(int kind, const std::string& local) const
{
    const CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    DsharedFileInfo info;
    if (!manager || !manager->GetInfoFromDownloadPath(kind, local, info))
        return {};
    return info.m_strNetPath;
}

int CoptSharedDicts::CheckWritePermission(int kind, const std::string& local, std::string& text) const
{
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!manager)
        return kSharedNoAdminInfo;
    // The element made by the manager belongs to this call, and unique_ptr frees it on each way
    // out.
    std::unique_ptr<CsharedFileElement> element(manager->CreateElmObjFromDownloadPath(kind, local));
    if (!element)
        return kSharedNoAdminInfo;
    const int code = element->CheckWritePermission();
    // text changes only for a real refusal; with kSharedOk or kSharedNoAdminInfo it stays as it
    // was.
    if (code != kSharedOk && code != kSharedNoAdminInfo)
        text = element->GetWritePermissionErrorMessage(code);
    return code;
}

bool CoptSharedDicts::CanWrite(int kind, const std::string& net) const
{
    const CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    return manager && manager->CanOpen(kind, net, 17, 1);
}

int CoptSharedDicts::RenameNetCopy(int kind, const std::string& net, const std::string& name)
{
    return CsharedFileMgr::DicRenamer({}, {}).Rename(kind, net, name);
}

void CoptSharedDicts::UpdateModTime(int kind, const std::string& net)
{
    if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance())
        manager->UpdateModTimeWithNetPath(kind, net);
}

void CoptSharedDicts::WriteErrorLog(int line, int code, const std::string& path)
{
    if (CsharedFileMgr* manager = CsharedFileMgr::GetInstance())
        manager->WriteErrorLog("CoptDataMgr.cpp", line, code, path, 0);
}

bool CoptSharedDicts::WaitForDictAccess(int kind, const std::string& local, const std::string& name, int ms)
{
    CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    if (!manager)
        return true;
    // The request to close comes before the wait, so other holders have up to ms to let go. A file
    // that does not exist needs no wait, and false is returned only after the message was shown.
    manager->BroadcastCloseAllUserDict();
    if (!manager->IsExist(kind, local) || manager->WaitForAccess(kind, local, 1, ms))
        return true;
    manager->ShowErrorMessageForAnotherClientUsing(kind, name, local);
    return false;
}
