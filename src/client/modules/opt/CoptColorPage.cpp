/*
 * Shows the editor's colours as text on the page's buttons and parses that text back when the page
 * stores. Both loops use the button table's index as the index into the colour record, so the
 * table's order must follow the record's.
 */
#include "modules/opt/CoptColorPage.h"

#include "modules/opt/CoptUtil.h"

// The loops index the record up to kColorCount, so a record of another size has to stop the build.
static_assert(std::tuple_size_v<decltype(CoptColorData::m_colors)> == CoptColorPage::kColorCount);

const CoptColorPage::Button CoptColorPage::kButtons[kColorCount] = {
    {kFirstButtonId + 0, "レベル1(&1):"},
    {kFirstButtonId + 1, "レベル2(&2):"},
    {kFirstButtonId + 2, "レベル3(&3):"},
    {kFirstButtonId + 3, "レベル4(&4):"},
    {kFirstButtonId + 4, "完全一致(&E):"},
    {kFirstButtonId + 5, "文型一致(&P):"},
    {kFirstButtonId + 6, "自動文型一致(&V):"},
    {kFirstButtonId + 7, "部分完全一致(&W):"},
    {kFirstButtonId + 8, "部分文型一致(&Y):"},
    {kFirstButtonId + 9, "類似文(&N):"},
    {kFirstButtonId + 10, "機械翻訳(&H):"},
    {kFirstButtonId + 11, "編集文番号(&D):"},
    {kFirstButtonId + 12, "翻訳しない(&S):"},
    {kFirstButtonId + 13, "学習辞書(&L):"},
    {kFirstButtonId + 14, "自動辞書選択(&A):"},
    {kFirstButtonId + 15, "HTMLタグ(&T):"},
    {kFirstButtonId + 16, "背景1(&B):"},
    {kFirstButtonId + 17, "背景2(&C):"},
    {0, nullptr},
    {kFirstButtonId + 19, "定義語(&M):"},
    {kFirstButtonId + 20, "訳振り 原文(&O):"},
    {kFirstButtonId + 21, "訳振り 訳語(&Z):"},
};

void CoptColorPage::ShowPageData()
{
    if (!m_pItems)
        return;
    for (int i = 0; i < kColorCount; ++i)
        if (kButtons[i].id)
            CoptUtil::SetItemText(m_pItems, kButtons[i].id, CoptUtil::FormatRGB(m_work.m_colors[i]));
}

void CoptColorPage::StorePageData()
{
    if (!m_pData)
        return;
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    for (int i = 0; i < kColorCount; ++i) {
        std::string text;
        // A colour is written only when its item's text could be read; otherwise the record keeps
        // the value it had.
        if (kButtons[i].id && CoptUtil::GetItemText(m_pItems, kButtons[i].id, text))
            m_pData->m_colors[i] = CoptUtil::ParseRGB(text);
    }
}
