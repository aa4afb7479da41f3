/*
 * Shows sixteen on/off settings as check boxes and reads them back, both through one table of
 * control ids and record fields. Machine translation is switched on in the controls when no memory
 * search would run, once when the data is shown and again when the user leaves the page.
 * StorePageData then picks up the corrected box like any other.
 */
#include "modules/opt/CoptModePage.h"

#include "modules/opt/CoptUtil.h"

namespace {

struct Switch {
    int id;
    int CoptModeData::*field;
};

// A new switch needs only a row here to be shown and stored.
constexpr Switch kSwitches[] = {
    {CoptModePage::IDC_UPPER, &CoptModeData::m_bUpperToLower},
    {CoptModePage::IDC_SPLIT_LONG, &CoptModeData::m_bSplitLong},
    {CoptModePage::IDC_IMPERATIVE, &CoptModeData::m_bImperative},
    {CoptModePage::IDC_DESUMASU, &CoptModeData::m_bDesuMasu},
    {CoptModePage::IDC_PROPER_NOUN, &CoptModeData::m_bKeepProperNoun},
    {CoptModePage::IDC_COMPOUND, &CoptModeData::m_bSplitCompound},
    {CoptModePage::IDC_POSSESSIVE, &CoptModeData::m_bPossessive},
    {CoptModePage::IDC_KATAKANA, &CoptModeData::m_bJoinKatakana},
    {CoptModePage::IDC_SRCH_EXACT, &CoptModeData::m_bSrchExact},
    {CoptModePage::IDC_SRCH_PATTERN, &CoptModeData::m_bSrchPattern},
    {CoptModePage::IDC_SRCH_AUTO_PATTERN, &CoptModeData::m_bSrchAutoPattern},
    {CoptModePage::IDC_SRCH_PARTIAL_PERFECT, &CoptModeData::m_bSrchPartialPerfect},
    {CoptModePage::IDC_SRCH_PARTIAL_PATTERN, &CoptModeData::m_bSrchPartialPattern},
    {CoptModePage::IDC_SRCH_NEAR, &CoptModeData::m_bSrchNear},
    {CoptModePage::IDC_MACHINE, &CoptModeData::m_bMachine},
    {CoptModePage::IDC_USE_TM, &CoptModeData::m_bUseTMResult},
};

// True when neither a search nor machine translation is checked. The loop relies on consecutive
// ids from IDC_SRCH_EXACT to IDC_MACHINE.
bool noSearchChecked(IoptDialogItems* items)
{
    for (int id = CoptModePage::IDC_SRCH_EXACT; id <= CoptModePage::IDC_MACHINE; ++id)
        if (CoptUtil::IsItemChecked(items, id))
            return false;
    return true;
}

}  // namespace

void CoptModePage::OnInitDialog()
{
    // The box is hidden but stays in kSwitches, so its stored value passes through it unchanged as
    // on or off.
    CoptUtil::ShowItem(m_pItems, IDC_KATAKANA, false);
    CoptUtil::EnableItem(m_pItems, IDC_KATAKANA, false);
    CoptPageBase::OnInitDialog();
}

void CoptModePage::ShowPageData()
{
    if (!m_pItems)
        return;
    for (const Switch& s : kSwitches)
        CoptUtil::SetItemCheck(m_pItems, s.id, m_work.*s.field);
    const bool noSearch = !m_work.m_bSrchExact && !m_work.m_bSrchPattern && !m_work.m_bSrchAutoPattern
        && !m_work.m_bSrchPartialPerfect && !m_work.m_bSrchPartialPattern && !m_work.m_bSrchNear;
    // m_work keeps its value; only the box is checked, even if m_bMachine is 0.
    if (noSearch)
        CoptUtil::SetItemCheck(m_pItems, IDC_MACHINE, 1);
}

void CoptModePage::StorePageData()
{
    if (!m_pData)
        return;
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    for (const Switch& s : kSwitches)
        m_pData->*s.field = CoptUtil::IsItemChecked(m_pItems, s.id) ? 1 : 0;
}

bool CoptModePage::OnKillActive()
{
    if (!CoptPageBase::OnKillActive())
        return false;
    // Runs only after the base has agreed to leave.
    if (m_pItems && noSearchChecked(m_pItems))
        CoptUtil::SetItemCheck(m_pItems, IDC_MACHINE, 1);
    return true;
}
