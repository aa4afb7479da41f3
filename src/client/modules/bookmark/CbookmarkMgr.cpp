/*
 * Forwards update, enabling and worker requests to the pane, and does nothing while m_pane is
 * null, so callers need not check for one.
 */
#include "modules/bookmark/CbookmarkMgr.h"

#include "modules/bookmark/IbookmarkPane.h"

void CbookmarkMgr::RequestUpdate(int32_t sentence)
{
    // The pair -1, -1 asks the pane for a whole rebuild; another number becomes a range of one
    // sentence.
    if (sentence == -1)
        RequestUpdateRange(-1, -1);
    else
        RequestUpdateRange(sentence, sentence);
}

void CbookmarkMgr::RequestUpdateRange(int32_t first, int32_t last)
{
    if (m_pane) m_pane->RequestUpdateRange(first, last);
}

void CbookmarkMgr::UpdateCategoryList()
{
    if (m_pane) m_pane->UpdateCategoryList();
}

void CbookmarkMgr::EnablePane(bool enable)
{
    if (m_pane) m_pane->EnablePane(enable);
}

void CbookmarkMgr::StopWorker()
{
    if (m_pane) m_pane->StopWorker();
}
