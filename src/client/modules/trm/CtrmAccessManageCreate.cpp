// The library's window in the pane, and the callbacks it is handed.

#include "commonvault/CsharedFileMgr.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/trm/CtrmCallbacks.h"
#include "modules/trm/CtrmSettings.h"

// The result font is set before the library makes its window, and the callbacks are handed over
// only once that window exists. m_pPane is recorded before the library is asked, so it keeps the
// pane even when -1 is returned for a window that was not made.
int CtrmAccessManage::Create(void* pane, const char*)
{
    if (!IsBound())
        return -1;
    if (m_pSettings) {
        std::string face;
        int pointSize = 0;
        GetTMListFont(*m_pSettings, face, pointSize);
        TMSetResultFont(face.c_str(), pointSize);
    }
    m_pPane = pane;
    // The library posts its notifications to the sink, which stands for the pane's owner frame.
    if (!m_pTMCreate || m_pTMCreate(pane, &m_sink) == 0)
        return -1;
    // Leaves an existing record alone, so the second call inside RegisterCallbacks changes
    // nothing.
    CtrmCallbacks::CreateLastOperation();
    if (CsharedFileMgr* shared = CsharedFileMgr::GetInstance())
        TMSetNetShareAvailable(shared->m_bSharingAvailable);
    RegisterCallbacks();
    TMShowWindow(1);
    return 0;
}

void CtrmAccessManage::RegisterCallbacks()
{
    // The setters below are called without a null test of their own, so this guard has to come
    // first.
    if (!IsBound())
        return;
    // The callbacks are static and find their manager and settings through what is stored here, so
    // it must be in place before the library receives the first of them. PreRegDB, for example,
    // asks this manager about the write lock. A later registration by another manager replaces
    // this one.
    CtrmCallbacks::SetManager(this, m_pSettings);
    CtrmCallbacks::CreateLastOperation();
    m_pTMSetCallBackForOperationDlg(&RunTrmOperationDlg);
    m_pTMSetCallBackForGetLastOperationResult(&CtrmCallbacks::GetLastOperationResult);
    m_pTMSetCallBackForGetNetPath(&CtrmCallbacks::GetNetPath);
    m_pTMSetCallBackForGetDownloadPath(&CtrmCallbacks::GetDownloadPath);
    m_pTMSetCallBackForCanWriteFiles(&CtrmCallbacks::CanWriteFiles);
    m_pTMSetCallBackForCanReadFiles(&CtrmCallbacks::CanReadFiles);
    m_pTMSetCallBackForDownload(&CtrmCallbacks::Download);
    m_pTMSetCallBackForRegisterToSharedDB(&CtrmCallbacks::RegisterToSharedDB);
    m_pTMSetCallBackForUnregisterFromSharedDB(&CtrmCallbacks::UnregisterFromSharedDB);
    m_pTMSetCallBackForSlimSharedDB(&CtrmCallbacks::SlimSharedDB);
    m_pTMSetCallBackForIsModifiedNetDB(&CtrmCallbacks::IsModifiedNetDB);
    m_pTMSetCallBackForPreRegDB(&CtrmCallbacks::PreRegDB);
    m_pTMSetCallBackForPostRegDB(&CtrmCallbacks::PostRegDB);
    m_pTMSetCallBackForDownSync(&CtrmCallbacks::DownSync);
    m_pTMSetCallBackForUpSync(&CtrmCallbacks::UpSync);
    m_pTMSetCallBackForCheckWritePermission(&CtrmCallbacks::CheckWritePermission);
    m_pTMSetCallBackForCheckExistSharedDB(&CtrmCallbacks::CheckExistSharedDB);
    m_pTMSetCallBackForCheckExistIniFile(&CtrmCallbacks::CheckExistIniFile);
    m_pTMSetCallBackForWaitForWritable(&CtrmCallbacks::WaitForWritable);
    m_pTMSetCallBackForBeginOpenLock(&CtrmCallbacks::BeginOpenLock);
    m_pTMSetCallBackForEndOpenLock(&CtrmCallbacks::EndOpenLock);
    m_pTMSetCallBackForModifySharedDBName(&CtrmCallbacks::ModifySharedDBName);
    m_pTMSetCallBackForLocal2UNCPath(&CtrmCallbacks::Local2UNCPath);
}

// The lock lives with the callbacks, not in this object, so the program and the library share a
// single one. The callback's 0 or 1 is dropped here.
void CtrmAccessManage::BeginOpenLock(const std::string& path)
{
    CtrmCallbacks::BeginOpenLock(path);
}

void CtrmAccessManage::EndOpenLock()
{
    CtrmCallbacks::EndOpenLock();
}
