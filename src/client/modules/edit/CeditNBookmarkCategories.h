#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CdataNBase;

// A category as the category dialog lists it: name, colour (0x00BBGGRR) and the index of the
// document's category it came from, -1 for one added in the dialog.
struct DeditNCategoryItem
{
    std::string name;
    uint32_t colour = 0;
    int32_t origin = -1;
    bool operator==(const DeditNCategoryItem&) const = default;
};

// What the bookmark category dialog does, without its window: a work list of the document's
// categories that the buttons change, and OK, which gives the document the new list (deleted
// categories leave every sentence's marks, later ones move down) and the new current category.
class CeditNBookmarkCategoryModel
{
public:
    static constexpr size_t kMaxCategories = 32;

    explicit CeditNBookmarkCategoryModel(CdataNBase& doc);

    const std::vector<DeditNCategoryItem>& Items() const { return m_items; }
    int32_t GetSelected() const { return m_selected; }
    void Select(int32_t index) { m_selected = (index >= 0 && index < Count()) ? index : -1; }
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }

    // Button states.
    bool CanAdd() const { return m_items.size() < kMaxCategories; }
    bool CanChange() const { return m_selected >= 0; }
    bool CanDelete() const { return m_selected >= 0; }
    // The names of every item but one (-1: all), for the edit dialog's duplicate check.
    std::vector<std::string> NamesExcept(int32_t index) const;

    // False when the name is empty or taken, or the list is full (nothing changes).
    bool Add(const std::string& name, uint32_t colour);
    bool Change(int32_t index, const std::string& name, uint32_t colour);
    // Refused with a message while the list holds one category or none.
    bool Delete(int32_t index);
    // OK.
    void Apply();

private:
    bool NameFree(const std::string& name, int32_t except) const;

    CdataNBase& m_doc;
    std::vector<DeditNCategoryItem> m_items;
    int32_t m_selected = -1;
};

// The bookmark category dialog as the edit control opens it: the wx window's, a fake in tests. True
// for OK.
class IeditNBookmarkDialogs
{
public:
    virtual ~IeditNBookmarkDialogs() = default;
    virtual bool EditCategories(CeditNBookmarkCategoryModel& model) = 0;
};

// A menu the edit control fills (the bookmark category menu): the wx window wraps its menus in it.
class IeditNMenu
{
public:
    virtual ~IeditNMenu() = default;
    virtual void Clear() = 0;
    virtual void Append(int32_t id, const std::string& text) = 0;
};
