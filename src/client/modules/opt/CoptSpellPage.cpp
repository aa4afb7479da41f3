/*
 * Moves the spelling options between the page's data and its radios. ShowPageData fills them from
 * m_work, StorePageData reads them back into m_pData, and both showing and clicking go through
 * EnableGrammarLevel.
 */
#include "modules/opt/CoptSpellPage.h"

#include "modules/opt/CoptUtil.h"

void CoptSpellPage::ShowPageData()
{
    if (!m_pItems)
        return;
    CoptUtil::SetRadio(m_pItems, IDC_SPELL_ONLY, 2, m_work.m_bSpellCheck);
    CoptUtil::SetRadio(m_pItems, IDC_LEVEL_CASUAL, 3, m_work.m_nSyntaxLevel);
    EnableGrammarLevel(m_work.m_bSpellCheck);
}

void CoptSpellPage::StorePageData()
{
    if (!m_pData)
        return;
    if (!m_pItems) {
        // Without controls there is nothing to read, so the base class stores.
        CoptPageBase::StorePageData();
        return;
    }
    m_pData->m_bSpellCheck = CoptUtil::GetCheckedRadio(m_pItems, IDC_SPELL_ONLY, 2);
    m_pData->m_nSyntaxLevel = CoptUtil::GetCheckedRadio(m_pItems, IDC_LEVEL_CASUAL, 3);
}

void CoptSpellPage::OnCommand(int id)
{
    if (id == IDC_SPELL_ONLY || id == IDC_SPELL_GRAMMAR)
        EnableGrammarLevel(CoptUtil::GetCheckedRadio(m_pItems, IDC_SPELL_ONLY, 2));
}

void CoptSpellPage::EnableGrammarLevel(int mode)
{
    // Mode counts from IDC_SPELL_ONLY, so 1 is IDC_SPELL_GRAMMAR.
    for (int id : {IDC_LEVEL_LABEL, IDC_LEVEL_FRAME, IDC_LEVEL_CASUAL, IDC_LEVEL_STANDARD, IDC_LEVEL_FORMAL})
        CoptUtil::EnableItem(m_pItems, id, mode == 1);
}
