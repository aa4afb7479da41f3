/*
 * Passes job queries, stops and engine answers to the assign manager after matching its state and
 * frame, the job number or the command id.
 */
#include "modules/assist/CworkAssistManagers.h"

int CworkAssistManagers::RunningJobOf(const CcmdFrameLink* frame) const
{
    return frame && m_assign.GetState() != CassignTranMgr::kIdle && m_assign.GetFrame() == frame ? kAssignJob : 0;
}

void CworkAssistManagers::StopJob(int manager)
{
    if (manager == kAssignJob)
        m_assign.Stop();
}

void CworkAssistManagers::OnEngineAnswer(unsigned id)
{
    if (id == CassignTranMgr::kAnswerCommandId)
        m_assign.OnEngineAnswer();
}
