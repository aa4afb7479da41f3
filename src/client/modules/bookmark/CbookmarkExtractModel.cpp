/*
 * Applies the chosen category first, because the marks go into the document's current one, then
 * marks the sentences one by one.
 */
#include "modules/bookmark/CbookmarkExtractModel.h"

#include "modules/bookmark/CbookmarkMgr.h"

bool CbookmarkExtractModel::OnOk(IbookmarkDocument* doc, CbookmarkMgr* mgr)
{
    // With no results or no document the dialog simply closes, and no category is created.
    if (m_results.empty() || doc == nullptr) return true;
    if (!Apply(*doc, mgr)) return false;
    const int32_t count = doc->GetSentCount();
    for (const std::vector<int32_t>& term : m_results)
        for (int32_t s : term)
            if (s > 0 && s <= count) doc->SetMarks(s, s, true);
    doc->Repaint();
    if (mgr) {
        mgr->RequestUpdateAll();
        mgr->UpdateCategoryList();
    }
    return true;
}
