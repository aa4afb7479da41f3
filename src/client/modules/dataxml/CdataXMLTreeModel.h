#pragma once

#include "modules/dataxml/IdataXMLTree.h"

#include <string>
#include <vector>

// An outline tree in memory: what a tree control would hold, for logic without a window.
class CdataXMLTreeModel : public IdataXMLTree {
public:
    struct Ditem {
        Item parent = 0;
        std::string label;
        int image = 0;
        int selectedImage = 0;
        int mark = 0;
        xml::XmlNode node;
        std::vector<Item> children;
    };

    CdataXMLTreeModel() : m_items(1) {}
    Item GetRootItem() override { return kRoot; }
    Item AppendItem(Item parent, const std::string& label, int image, int selectedImage, const xml::XmlNode& node) override;
    Item GetFirstChild(Item item) override;
    Item GetNextSibling(Item item) override;
    xml::XmlNode GetItemNode(Item item) override { return Valid(item) ? At(item).node : xml::XmlNode(); }
    void SetItemMark(Item item, int mark) override
    {
        if (Valid(item))
            Edit(item).mark = mark;
    }
    Item GetSelection() override { return m_selection; }
    void SelectItem(Item item) override { m_selection = Valid(item) ? item : 0; }

    const Ditem& At(Item item) const { return m_items[static_cast<size_t>(item - kRoot)]; }
    // The labels in depth-first order, each led by two spaces per level below the root.
    std::vector<std::string> Outline() const;

private:
    static constexpr Item kRoot = 1;
    Ditem& Edit(Item item) { return m_items[static_cast<size_t>(item - kRoot)]; }
    bool Valid(Item item) const { return item > kRoot && item - kRoot < static_cast<Item>(m_items.size()); }

    std::vector<Ditem> m_items;
    Item m_selection = 0;
};
