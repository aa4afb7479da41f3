/*
 * Moves the system options between m_work, the dialog controls and m_pData. ShowPageData fills the
 * controls from m_work and sets m_bShared, which StorePageData later consults, so showing comes
 * before storing. The interval and the filter path are also held in members: the interval because
 * its text may be invalid, the path because it changes only through the file dialog. OnKillActive
 * is the step that reports a bad interval to the user.
 */
#include "modules/opt/CoptSystemPage.h"

#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

void CoptSystemPage::ShowPageData()
{
    if (!m_pItems || !m_pInfo)
        return;
    CoptUtil::SetItemCheck(m_pItems, IDC_LAYOUT_RESET, m_work.m_nRunFlag);
    CoptUtil::SetSpinRange(m_pItems, IDC_INTERVAL_SPIN, 0, kMaxInterval);
    m_nInterval = m_work.m_nBackupInterval;
    CoptUtil::SetItemText(m_pItems, IDC_INTERVAL, std::to_string(m_nInterval));
    CoptUtil::SetRadio(m_pItems, IDC_NEW_EJ, 3, m_work.m_nNewType);
    // The sharing state is read once here and kept, so that storing follows the same state that
    // decided which controls are visible.
    m_bShared = CoptPageHooks::IsSharingActive();
    if (m_bShared) {
        CoptUtil::SetItemCheck(m_pItems, IDC_SHARED_LOAD, m_work.m_bDownloadOnBoot);
        CoptUtil::SetItemCheck(m_pItems, IDC_SHARED_CONFIRM, m_work.m_bDLOnBootShowMsg);
        // The confirmation box has meaning only while loading at start is ticked; OnCommand
        // repeats this rule on each click.
        CoptUtil::EnableItem(m_pItems, IDC_SHARED_CONFIRM, m_work.m_bDownloadOnBoot != 0);
    }
    for (int id : {IDC_SHARED_LABEL, IDC_SHARED_FRAME, IDC_SHARED_LOAD, IDC_SHARED_CONFIRM})
        CoptUtil::ShowItem(m_pItems, id, m_bShared);
    if (!m_bCreated)
        for (int id : kMemoryGroup)
            CoptUtil::ShowItem(m_pItems, id, false);
    m_strPath = m_work.m_strXMLTagFilterTable;
    CoptUtil::SetItemText(m_pItems, IDC_TAG_FILTER, m_strPath);
}

void CoptSystemPage::StorePageData()
{
    if (!m_pData)
        return;
    // Without controls there is nothing to read back, so the base class does the storing.
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    // The check runs silently here. Empty or invalid text leaves m_nInterval at the last accepted
    // number, so a value outside 0 to 60 is not taken from the text.
    CoptUtil::CheckNumber(m_pItems, IDC_INTERVAL, 0, kMaxInterval, m_nInterval, false);
    m_pData->m_nBackupInterval = m_nInterval;
    m_pData->m_nRunFlag = CoptUtil::IsItemChecked(m_pItems, IDC_LAYOUT_RESET) ? 1 : 0;
    m_pData->m_nNewType = CoptUtil::GetCheckedRadio(m_pItems, IDC_NEW_EJ, 3);
    // With sharing inactive both flags are stored as 0, whatever the hidden boxes hold.
    m_pData->m_bDownloadOnBoot = m_bShared && CoptUtil::IsItemChecked(m_pItems, IDC_SHARED_LOAD) ? 1 : 0;
    m_pData->m_bDLOnBootShowMsg = m_bShared && CoptUtil::IsItemChecked(m_pItems, IDC_SHARED_CONFIRM) ? 1 : 0;
    m_pData->m_strXMLTagFilterTable = m_strPath;
}

bool CoptSystemPage::OnKillActive()
{
    // Refusing here keeps the page active, with the message shown and the bad text selected.
    if (m_pItems && !CoptUtil::CheckNumber(m_pItems, IDC_INTERVAL, 0, kMaxInterval, m_nInterval, true))
        return false;
    return CoptPageBase::OnKillActive();
}

void CoptSystemPage::OnCommand(int id)
{
    switch (id) {
    case IDC_LAYOUT_RESET: layoutClicked(); break;
    case IDC_SHARED_LOAD:
        CoptUtil::EnableItem(m_pItems, IDC_SHARED_CONFIRM, CoptUtil::IsItemChecked(m_pItems, IDC_SHARED_LOAD));
        break;
    case IDC_TAG_FILTER_BROWSE: browseTagFilter(); break;
    default: break;
    }
}

void CoptSystemPage::layoutClicked()
{
    // Once the user has agreed, the box toggles freely; what it shows is stored.
    if (m_work.m_nRunFlag)
        return;
    // Any answer but yes leaves the flag at 0 and clears the box again, so the next click asks
    // once more.
    const bool yes = CoptUtil::ShowMessage(kLayoutCaption, kLayoutQuestion, CmsgType::kQuestion | CmsgType::kYesNo)
        == CmsgResult::kYes;
    m_work.m_nRunFlag = yes ? 1 : 0;
    CoptUtil::SetItemCheck(m_pItems, IDC_LAYOUT_RESET, yes);
}

void CoptSystemPage::browseTagFilter()
{
    CoptFileAsk ask;
    ask.m_strTitle = kTagFilterTitle;
    ask.m_strFilter = kTagFilterFilter;
    ask.m_strFile = m_strPath;
    std::string path;
    // A missing hook counts as a cancelled dialog: path and control stay unchanged.
    auto& hook = CoptPageHooks::Get().askFile;
    if (!hook || !hook(ask, path))
        return;
    m_strPath = path;
    CoptUtil::SetItemText(m_pItems, IDC_TAG_FILTER, m_strPath);
}
