/*
 * Copies six editor switches between the page's check boxes and the data: ShowPageData reads the
 * working copy m_work, while StorePageData writes to m_pData.
 */
#include "modules/opt/CoptEditorPage.h"

#include "modules/opt/CoptUtil.h"

namespace {

std::array<int*, 6> fields(CoptEditorData& data)
{
    // The order must match kSwitches, because both loops pair a field with its check box by index.
    return {&data.m_bMouseOver, &data.m_bDispAttr, &data.m_bDispNum, &data.m_bZeroFormat, &data.m_bRuledLine,
            &data.m_bDispBookmark};
}

}  // namespace

void CoptEditorPage::ShowPageData()
{
    if (!m_pItems)
        return;
    const auto values = fields(m_work);
    for (size_t i = 0; i < values.size(); ++i)
        CoptUtil::SetItemCheck(m_pItems, kSwitches[i], *values[i]);
}

void CoptEditorPage::StorePageData()
{
    if (!m_pData)
        return;
    // Without controls there are no check boxes to read, so the base class does the storing.
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    const auto values = fields(*m_pData);
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = CoptUtil::IsItemChecked(m_pItems, kSwitches[i]) ? 1 : 0;
}
