/*
 * Keeps categories and their commands in the order they were added and searches them one after
 * another. A command id may occur in several categories, so the searches by id collect every
 * match, while those by name stop at the first. Elements and categories are owned here, and
 * callers get plain pointers that last until the list is cleared or destroyed.
 */
#include "modules/opt/CoptAccelMenuData.h"

#include <algorithm>

namespace {

// Other bytes stay as they are, so UTF-8 letters beyond ASCII must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool CoptAccelMenuData::SameName(const std::string& a, const std::string& b)
{
    // The size test also keeps std::equal from reading past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

CoptAccelMenuElement* CoptAccelMenuParam::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_elements[static_cast<size_t>(index)].get() : nullptr;
}

CoptAccelMenuElement* CoptAccelMenuParam::FindCommand(uint32_t command, const std::string& name, int* index) const
{
    for (int i = 0; i < GetCount(); ++i) {
        auto* element = m_elements[static_cast<size_t>(i)].get();
        if (element->GetCommand() == command && CoptAccelMenuData::SameName(element->GetName(), name)) {
            // The index is written only on a match; otherwise the caller's value stays.
            if (index)
                *index = i;
            return element;
        }
    }
    return nullptr;
}

CoptAccelMenuElement* CoptAccelMenuParam::AddCommand(uint32_t command, std::string name)
{
    // Each element has its own allocation, so earlier pointers survive the growth of the vector.
    m_elements.push_back(std::make_unique<CoptAccelMenuElement>(command, std::move(name)));
    return m_elements.back().get();
}

int CoptAccelMenuData::FindCommand(uint32_t command, std::vector<CoptAccelMenuElement*>& found) const
{
    // Results of an earlier call are dropped, not added to.
    found.clear();
    for (const auto& category : m_categories)
        for (int i = 0; i < category->GetCount(); ++i)
            if (category->GetAt(i)->GetCommand() == command)
                found.push_back(category->GetAt(i));
    return static_cast<int>(found.size());
}

CoptAccelMenuParam* CoptAccelMenuData::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_categories[static_cast<size_t>(index)].get() : nullptr;
}

void CoptAccelMenuData::GetCommandNames(uint32_t command, std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& category : m_categories)
        for (int i = 0; i < category->GetCount(); ++i)
            if (category->GetAt(i)->GetCommand() == command)
                names.push_back("[" + category->GetName() + "] " + category->GetAt(i)->GetName());
}

CoptAccelMenuParam* CoptAccelMenuData::FindCategory(const std::string& name) const
{
    for (const auto& category : m_categories)
        if (SameName(category->GetName(), name))
            return category.get();
    return nullptr;
}

CoptAccelMenuParam* CoptAccelMenuData::AddCategory(std::string name)
{
    // Duplicates are not checked here: FindCategory would go on answering the first category of
    // that name, which is why FindOrAddCategory looks first.
    m_categories.push_back(std::make_unique<CoptAccelMenuParam>(std::move(name)));
    return m_categories.back().get();
}

CoptAccelMenuParam* CoptAccelMenuData::FindOrAddCategory(const std::string& name)
{
    if (auto* category = FindCategory(name))
        return category;
    return AddCategory(name);
}
