#include "modules/edit/CeditNBookmarkCategories.h"

#include "modules/data/CdataNBase.h"
#include "notifex/CmsgApi.h"

#include <algorithm>

CeditNBookmarkCategoryModel::CeditNBookmarkCategoryModel(CdataNBase& doc) : m_doc(doc)
{
    const std::vector<DdataNCategory>& list = doc.GetCategories();
    for (size_t i = 0; i < list.size(); ++i)
        m_items.push_back({list[i].strName, list[i].crValue, static_cast<int32_t>(i)});
}

std::vector<std::string> CeditNBookmarkCategoryModel::NamesExcept(int32_t index) const
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < Count(); ++i)
        if (i != index) out.push_back(m_items[static_cast<size_t>(i)].name);
    return out;
}

bool CeditNBookmarkCategoryModel::NameFree(const std::string& name, int32_t except) const
{
    const std::vector<std::string> names = NamesExcept(except);
    return !name.empty() && std::find(names.begin(), names.end(), name) == names.end();
}

bool CeditNBookmarkCategoryModel::Add(const std::string& name, uint32_t colour)
{
    if (!CanAdd() || !NameFree(name, -1)) return false;
    m_items.push_back({name, colour & 0xFFFFFF, -1});
    return true;
}

bool CeditNBookmarkCategoryModel::Change(int32_t index, const std::string& name, uint32_t colour)
{
    if (index < 0 || index >= Count() || !NameFree(name, index)) return false;
    DeditNCategoryItem& item = m_items[static_cast<size_t>(index)];
    item.name = name;
    item.colour = colour & 0xFFFFFF;
    return true;
}

bool CeditNBookmarkCategoryModel::Delete(int32_t index)
{
    if (m_items.size() <= 1) {
        CmsgApi::Shared().Display(0x200u, "これ以上分類の削除はできません。\n分類は少なくとも１つは必要です。");
        return false;
    }
    if (index < 0 || index >= Count()) return false;
    m_items.erase(m_items.begin() + index);
    if (m_selected >= Count()) m_selected = Count() - 1;
    if (m_selected == index) m_selected = -1;
    return true;
}

void CeditNBookmarkCategoryModel::Apply()
{
    uint32_t current = m_doc.GetCurBookmarkCategory();
    std::vector<DdataNCategory>& categories = m_doc.GetCategories();
    const auto old = static_cast<int32_t>(categories.size());
    // Categories no item came from leave the document, the last first, so that the indexes of the
    // ones still to go hold; each takes its bit out of every sentence's marks and the later bits
    // move down. The current category stays the same category while one before it goes.
    for (int32_t i = old - 1; i >= 0; --i) {
        const bool kept =
            std::any_of(m_items.begin(), m_items.end(), [i](const DeditNCategoryItem& it) { return it.origin == i; });
        if (kept) continue;
        // The document never drops its last category: a spare behind it (marked nowhere) lets the
        // last old one go too; the new list replaces the spare below.
        if (categories.size() == 1) categories.push_back({std::string(), 0});
        m_doc.RemoveBookmarkCategory(static_cast<uint32_t>(i));
        if (static_cast<uint32_t>(i) == current)
            current = 0;
        else if (static_cast<uint32_t>(i) < current)
            --current;
    }
    std::vector<DdataNCategory> list;
    for (const DeditNCategoryItem& item : m_items) list.push_back({item.name, item.colour});
    if (m_selected >= 0)
        current = static_cast<uint32_t>(m_selected);
    else if (current >= m_items.size())
        current = 0;
    m_doc.SetBookmarkCategories(list);
    m_doc.SetCurBookmarkCategory(current);
}
