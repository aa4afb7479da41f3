#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the dialog of one category does, without its window: a new category when it starts without
// a name, else a change. The name is compared exactly (case and blanks count) with the others.
class CbookmarkCategoryEditModel
{
public:
    static constexpr size_t kMaxName = 128;

    CbookmarkCategoryEditModel(const std::optional<std::string>& name, uint32_t colour);

    void SetNameList(const std::vector<std::string>& others) { m_others = others; }
    bool IsNew() const { return m_new; }
    const char* Caption() const;
    const char* OkText() const;

    // Texts keep at most kMaxName bytes.
    void SetName(const std::string& name);
    const std::string& GetName() const { return m_name; }
    void SetColour(uint32_t colour) { m_colour = colour; }
    uint32_t GetColour() const { return m_colour; }
    bool CanOk() const { return !m_name.empty(); }
    // OK: false, with the message shown, when another category has the name.
    bool OnOk() const;

private:
    std::string m_name;
    uint32_t m_colour;
    bool m_new;
    std::vector<std::string> m_others;
};
