/*
 * Runs the automatic alignment dialog for a document and passes engine requests on under the
 * owning window's key.
 */
#include "modules/edit/CautoAlignRerun.h"

#include "lumeport/CengineAccessManage.h"
#include "modules/assist/AutoAlignDlg.h"

namespace {

// The engine time-out a window's connection keeps, in milliseconds.
constexpr int kEngineTimeout = 60000;

}  // namespace

CengineAccessBase* CautoAlignEngineLink::Connect(int direction)
{
    return m_pAccess ? m_pAccess->Connect(direction, m_pWindow, kEngineTimeout) : nullptr;
}

void CautoAlignEngineLink::DisConnect()
{
    if (m_pAccess)
        m_pAccess->DisConnect(m_pWindow);
}

int32_t CautoAlignRerun::Rerun(CdataNBase& doc, std::string& message)
{
    if (!m_pMgr)
        m_pMgr = std::make_unique<AutoAlignMgr>(m_strLibrary, m_pEngine);
    // The manager outlives the run; the parent window is asked for anew each time, and may be
    // null.
    return RunAutoAlignDialog(m_parent ? m_parent() : nullptr, *m_pMgr, doc, message);
}
