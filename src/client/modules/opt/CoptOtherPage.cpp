/*
 * Turns the page's three buttons into requests to the sheet, which does the actual work on the
 * model. Export and import first ask for a file, import and reset-all ask for confirmation, and
 * the chosen path is kept as the next proposal.
 */
#include "modules/opt/CoptOtherPage.h"

#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

namespace {

bool askFile(const CoptFileAsk& ask, std::string& path)
{
    // With no hook set the answer is the same as a cancelled dialog, so export and import end
    // quietly.
    auto& hook = CoptPageHooks::Get().askFile;
    return hook && hook(ask, path);
}

}  // namespace

void CoptOtherPage::OnCommand(int id)
{
    switch (id) {
    case IDC_EXPORT: exportSettings(); break;
    case IDC_IMPORT: importSettings(); break;
    case IDC_RESET_ALL: resetAll(); break;
    default: break;
    }
}

void CoptOtherPage::exportSettings()
{
    CoptFileAsk ask;
    ask.m_bSave = true;
    ask.m_strFile = m_work.m_strOptionFile;
    ask.m_strDefaultExt = "ini";
    // Outside the environment scope title and filter stay empty.
    if (environment()) {
        ask.m_strTitle = kExportCaption;
        ask.m_strFilter = kFilter;
    }
    std::string path;
    if (!askFile(ask, path))
        return;
    // The sheet gets the address of a local string, which works because the request is finished
    // before this method returns.
    if (m_pSheet)
        m_pSheet->OnOptRequest(EoptRequest::OPTREQ_EXPORT, reinterpret_cast<intptr_t>(&path));
    m_work.m_strOptionFile = path;
}

void CoptOtherPage::importSettings()
{
    CoptFileAsk ask;
    ask.m_strFile = m_work.m_strOptionFile;
    if (environment()) {
        ask.m_strTitle = kImportCaption;
        ask.m_strFilter = kFilter;
    }
    std::string path;
    if (!askFile(ask, path))
        return;
    // Asked only once a file has been chosen. Any answer but Yes leaves both the settings and the
    // remembered path as they were.
    if (CoptUtil::ShowMessage(environment() ? kImportCaption : "", kImportQuestion,
                              CmsgType::kQuestion | CmsgType::kYesNo)
        != CmsgResult::kYes)
        return;
    if (m_pSheet)
        m_pSheet->OnOptRequest(EoptRequest::OPTREQ_IMPORT, reinterpret_cast<intptr_t>(&path));
    m_work.m_strOptionFile = path;
}

void CoptOtherPage::resetAll()
{
    if (CoptUtil::ShowMessage(environment() ? kResetCaption : "", kResetQuestion,
                              CmsgType::kQuestion | CmsgType::kYesNo)
        == CmsgResult::kYes
        && m_pSheet)
        m_pSheet->OnOptRequest(EoptRequest::OPTREQ_RESET_ENV, 0);
}
