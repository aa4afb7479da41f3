/*
 * Edits the bookmark categories as rows of a list control and turns them back into records when
 * the page stores. ShowPageData fills the list from the working copy; from then on the list itself
 * holds the edits, and the add, change and delete commands read its rows, alter them and set them
 * again. OnCommand refreshes the buttons after every command, so their state follows the row count
 * and the selection.
 */
#include "modules/opt/CoptBookmarkPage.h"

#include <cstdio>

#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

namespace {

std::string rowOf(const std::string& name, uint32_t colour)
{
    return name + "\t" + CoptUtil::FormatRGB(colour);
}

void splitRow(const std::string& row, std::string& name, uint32_t& colour)
{
    const size_t tab = row.find('\t');
    name = row.substr(0, tab);
    // A row without a tab is all name: find gives npos, substr takes the whole text, and the
    // colour becomes 0, which is black.
    colour = tab == std::string::npos ? 0 : CoptUtil::ParseRGB(row.substr(tab + 1));
}

bool editCategory(std::string& name, uint32_t& colour, const std::vector<std::string>& names, bool add)
{
    // The dialog is reached through a hook. With no hook set the answer is false, which the
    // callers treat like Cancel, leaving the list as it was.
    auto& edit = CoptPageHooks::Get().editCategory;
    return edit && edit(name, colour, names, add);
}

}  // namespace

void CoptBookmarkPage::OnInitDialog()
{
    CoptPageBase::OnInitDialog();
    updateButtons();
}

void CoptBookmarkPage::ShowPageData()
{
    if (!m_pItems)
        return;
    std::vector<std::string> rows;
    for (const DbookmarkCategory& category : m_work.m_categories)
        rows.push_back(rowOf(category.name, category.color));
    CoptUtil::FillComboStrings(m_pItems, IDC_LIST, rows);
    updateButtons();
}

void CoptBookmarkPage::StorePageData()
{
    if (!m_pData)
        return;
    // Without controls there are no rows to read, so the base class does the storing.
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    m_pData->m_categories.clear();
    IoptItem* list = m_pItems->FindItem(IDC_LIST);
    if (!list)
        return;
    for (const std::string& row : list->GetStrings()) {
        DbookmarkCategory category;
        splitRow(row, category.name, category.color);
        m_pData->m_categories.push_back(category);
    }
}

void CoptBookmarkPage::OnCommand(int id)
{
    if (!m_pItems)
        return;
    switch (id) {
    case IDC_ADD: addCategory(); break;
    case IDC_CHANGE: changeCategory(); break;
    case IDC_DELETE: deleteCategory(); break;
    default: break;
    }
    updateButtons();
}

void CoptBookmarkPage::updateButtons()
{
    IoptItem* list = m_pItems ? m_pItems->FindItem(IDC_LIST) : nullptr;
    if (!list)
        return;
    const bool selected = list->GetSelection() >= 0;
    CoptUtil::EnableItem(m_pItems, IDC_ADD, list->GetStrings().size() < kMaxCategories);
    CoptUtil::EnableItem(m_pItems, IDC_CHANGE, selected);
    CoptUtil::EnableItem(m_pItems, IDC_DELETE, selected);
}

void CoptBookmarkPage::addCategory()
{
    IoptItem* list = m_pItems->FindItem(IDC_LIST);
    if (!list)
        return;
    std::vector<std::string> rows = list->GetStrings();
    if (rows.size() >= kMaxCategories)
        return;
    std::vector<std::string> names;
    for (const std::string& row : rows)
        names.push_back(row.substr(0, row.find('\t')));
    std::string name;
    uint32_t colour = 0;
    if (!editCategory(name, colour, names, true))
        return;
    rows.push_back(rowOf(name, colour));
    list->SetStrings(rows);
}

void CoptBookmarkPage::changeCategory()
{
    IoptItem* list = m_pItems->FindItem(IDC_LIST);
    const int selected = list ? list->GetSelection() : -1;
    std::vector<std::string> rows = list ? list->GetStrings() : std::vector<std::string>();
    if (selected < 0 || static_cast<size_t>(selected) >= rows.size())
        return;
    // The selected row's own name is left out of the names to avoid, so that a category can keep
    // its name while only its colour changes.
    std::vector<std::string> others;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i != static_cast<size_t>(selected))
            others.push_back(rows[i].substr(0, rows[i].find('\t')));
    std::string name;
    uint32_t colour = 0;
    splitRow(rows[static_cast<size_t>(selected)], name, colour);
    if (!editCategory(name, colour, others, false))
        return;
    rows[static_cast<size_t>(selected)] = rowOf(name, colour);
    list->SetStrings(rows);
    // Setting the strings replaces the rows, so the changed row is selected again by its index,
    // which has not moved.
    list->SetSelection(selected);
}

void CoptBookmarkPage::deleteCategory()
{
    IoptItem* list = m_pItems->FindItem(IDC_LIST);
    if (!list)
        return;
    std::vector<std::string> rows = list->GetStrings();
    const int selected = list->GetSelection();
    // This test comes before the one for the selection, so the message appears for the last
    // category even when no row is selected.
    if (rows.size() <= 1) {
        CoptUtil::ShowMessage({}, kLastCategoryText, CmsgType::kBox, kLastCategoryId);
        return;
    }
    if (selected < 0 || static_cast<size_t>(selected) >= rows.size())
        return;
    rows.erase(rows.begin() + selected);
    list->SetStrings(rows);
    list->Focus();
}
