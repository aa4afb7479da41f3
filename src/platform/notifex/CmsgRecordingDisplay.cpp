/*
 * Records requests in place of a real display, with a scope object that swaps the recorder in and
 * out.
 */
#include "notifex/CmsgRecordingDisplay.h"

int CmsgRecordingDisplay::Show(const CmsgRequest& request)
{
    m_shown.push_back(request);
    if (!request.isQuestion())
        return CmsgResult::kOk;
    if (m_answers.empty())
        return CmsgResult::kYes;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<unsigned> CmsgRecordingDisplay::ShownIds() const
{
    std::vector<unsigned> ids;
    for (const CmsgRequest& request : m_shown)
        ids.push_back(request.id);
    return ids;
}

// m_recorder must stay declared before m_previous, whose initializer passes it on.
CmsgScopedRecorder::CmsgScopedRecorder()
    : m_recorder(std::make_shared<CmsgRecordingDisplay>()), m_previous(CmsgApi::SetDisplay(m_recorder))
{
}

// Nested recorders must end in reverse order, or an outdated display is put back.
CmsgScopedRecorder::~CmsgScopedRecorder()
{
    CmsgApi::SetDisplay(m_previous);
}
