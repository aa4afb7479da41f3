#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One command of a category: the name by which the shortcut dialog shows it (the menu path
// without mnemonics and key texts, parts joined by " / ") and its id.
class CoptAccelMenuElement {
public:
    CoptAccelMenuElement(uint32_t command, std::string name) : m_nCommand(command), m_strName(std::move(name)) {}

    void SetName(std::string name) { m_strName = std::move(name); }
    const std::string& GetName() const { return m_strName; }
    void SetCommand(uint32_t command) { m_nCommand = command; }
    uint32_t GetCommand() const { return m_nCommand; }

private:
    uint32_t m_nCommand;
    std::string m_strName;
};

// One category (a top-level menu item): its name and its commands in menu order.
class CoptAccelMenuParam {
public:
    explicit CoptAccelMenuParam(std::string name = {}) : m_strName(std::move(name)) {}
    CoptAccelMenuParam(const CoptAccelMenuParam&) = delete;
    CoptAccelMenuParam& operator=(const CoptAccelMenuParam&) = delete;

    void SetName(std::string name) { m_strName = std::move(name); }
    const std::string& GetName() const { return m_strName; }
    // Null for an index out of range.
    CoptAccelMenuElement* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // The element of this id whose name equals name (ASCII letters without regard to case), and
    // its index; null when there is none.
    CoptAccelMenuElement* FindCommand(uint32_t command, const std::string& name, int* index = nullptr) const;
    CoptAccelMenuElement* AddCommand(uint32_t command, std::string name);

private:
    std::string m_strName;
    std::vector<std::unique_ptr<CoptAccelMenuElement>> m_elements;
};

// The category list, in the order the menus give it. Not thread-safe.
class CoptAccelMenuData {
public:
    CoptAccelMenuData() = default;
    CoptAccelMenuData(const CoptAccelMenuData&) = delete;
    CoptAccelMenuData& operator=(const CoptAccelMenuData&) = delete;

    // Every element of the id, from every category in order; answers their number.
    int FindCommand(uint32_t command, std::vector<CoptAccelMenuElement*>& found) const;
    // Null for an index out of range.
    CoptAccelMenuParam* GetAt(int index) const;

    int GetCount() const { return static_cast<int>(m_categories.size()); }
    // "[" category "] " element name for every element of the id, in order.
    void GetCommandNames(uint32_t command, std::vector<std::string>& names) const;
    // The category of the name (ASCII letters without regard to case); null when there is none.
    CoptAccelMenuParam* FindCategory(const std::string& name) const;
    CoptAccelMenuParam* AddCategory(std::string name);
    CoptAccelMenuParam* FindOrAddCategory(const std::string& name);
    void Clear() { m_categories.clear(); }

    // Equality of names as the categories and commands compare them.
    static bool SameName(const std::string& a, const std::string& b);

private:
    std::vector<std::unique_ptr<CoptAccelMenuParam>> m_categories;
};
