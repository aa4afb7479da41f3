/*
 * Keeps one shared set of hooks, and answers IsSharingActive from the installed function before
 * asking the shared-file manager.
 */
#include "modules/opt/CoptPageHooks.h"

#include "commonvault/CsharedFileMgr.h"

CoptPageHooks& CoptPageHooks::Get()
{
    static CoptPageHooks hooks;
    return hooks;
}

bool CoptPageHooks::IsSharingActive()
{
    if (Get().sharingActive)
        return Get().sharingActive();
    const CsharedFileMgr* manager = CsharedFileMgr::GetInstance();
    return manager && manager->m_bSharingAvailable;
}
