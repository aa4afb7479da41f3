/*
 * Holds one category's name and colour while they are edited, and refuses a name found in the list
 * of others. That list starts empty, so it has to be set before OK for duplicates to be noticed.
 */
#include "modules/bookmark/CbookmarkCategoryEditModel.h"

#include "notifex/CmsgApi.h"

#include <algorithm>

CbookmarkCategoryEditModel::CbookmarkCategoryEditModel(const std::optional<std::string>& name, uint32_t colour)
    : m_colour(colour), m_new(!name.has_value())
{
    // Goes through SetName so that a starting name gets the same length limit as a typed one.
    if (name) SetName(*name);
}

const char* CbookmarkCategoryEditModel::Caption() const
{
    return m_new ? "ブックマーク：分類の追加" : "ブックマーク：分類の変更";
}

const char* CbookmarkCategoryEditModel::OkText() const { return m_new ? "作成(&M)" : "変更(&M)"; }

void CbookmarkCategoryEditModel::SetName(const std::string& name) { m_name = name.substr(0, kMaxName); }

bool CbookmarkCategoryEditModel::OnOk() const
{
    if (std::find(m_others.begin(), m_others.end(), m_name) != m_others.end()) {
        CmsgApi::Shared().Display(0x201u, "同じ名称の分類が存在します。\n別の名称を指定して下さい。");
        return false;
    }
    return true;
}
