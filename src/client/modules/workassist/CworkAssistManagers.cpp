/*
 * Links the translation commands with the ruby, the back translation and the confirmation
 * translation: a job number names the tool to stop, and an answer command id names the tool that
 * takes the engine's answer.
 */
#include "modules/workassist/CworkAssistManagers.h"

int CworkAssistManagers::RunningJobOf(const CcmdFrameLink* frame) const
{
    if (!frame)
        return 0;
    // The frame counts only while the tool is not idle.
    if (m_assign.GetState() != CassignTranMgr::kIdle && m_assign.GetFrame() == frame)
        return kAssignJob;
    if (m_verify.GetState() != CverifyTranMgr::kIdle && m_verify.GetFrame() == frame)
        return kVerifyJob;
    if (m_confirm.GetState() != CCnfTranMgr::kIdle && m_confirm.GetFrame() == frame)
        return kConfirmJob;
    return 0;
}

void CworkAssistManagers::StopJob(int manager)
{
    if (manager == kAssignJob)
        m_assign.Stop();
    else if (manager == kVerifyJob)
        m_verify.Stop();
    else if (manager == kConfirmJob)
        m_confirm.Stop();
}

void CworkAssistManagers::OnEngineAnswer(unsigned id)
{
    if (id == CassignTranMgr::kAnswerCommandId)
        m_assign.OnEngineAnswer();
    else if (id == CverifyTranMgr::kAnswerCommandId)
        m_verify.OnEngineAnswer();
    else if (id == CCnfTranMgr::kAnswerCommandId)
        m_confirm.OnEngineAnswer();
}

bool CworkAssistManagers::DeliverToAnswerWindow(const void* window, unsigned id)
{
    // True says that the window belongs to one of the two engine sets, even when the id fits
    // neither tool and nothing is done with it.
    if (m_verifyEngines.IndexOfAnswerWindow(window) < 0 && m_confirmEngines.IndexOfAnswerWindow(window) < 0)
        return false;
    if (id == CverifyTranMgr::kAnswerCommandId || id == CCnfTranMgr::kAnswerCommandId)
        OnEngineAnswer(id);
    return true;
}
