#pragma once

#include "modules/bookmark/IbookmarkDocument.h"

#include <cstdint>
#include <string>
#include <vector>

class CbookmarkMgr;

// The category part of the two bookmarking dialogs: an existing category from the box, or a new one
// with a name and colour. Applying it makes the chosen category the document's current one.
class CbookmarkChoiceModel
{
public:
    static constexpr size_t kMaxCategories = 32;

    // Takes the document's categories and current one.
    void Load(IbookmarkDocument& doc);
    const std::vector<DbookmarkCategory>& Categories() const { return m_categories; }

    void ChooseNew(bool on) { m_new = on; }
    bool IsNewChosen() const { return m_new; }
    void Select(int32_t index) { m_selected = index; }
    int32_t GetSelected() const { return m_selected; }
    void SetNewName(const std::string& name);
    const std::string& GetNewName() const { return m_name; }
    void SetNewColour(uint32_t colour) { m_colour = colour; }
    uint32_t GetNewColour() const { return m_colour; }

    // Enabling: the box with the existing choice, the name and colour with the new one.
    bool BoxEnabled() const { return !m_new; }
    bool NewFieldsEnabled() const { return m_new; }
    bool ChoiceComplete() const { return !m_new || !m_name.empty(); }

    // Creates or selects the category and has the pane follow; false (a message was shown) when the
    // dialog stays open.
    bool Apply(IbookmarkDocument& doc, CbookmarkMgr* mgr);

private:
    std::vector<DbookmarkCategory> m_categories;
    int32_t m_selected = 0;
    bool m_new = false;
    std::string m_name;
    uint32_t m_colour = 0;
};
