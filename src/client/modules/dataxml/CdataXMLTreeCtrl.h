#pragma once

#include "modules/dataxml/IdataXMLTree.h"

#include <wx/treectrl.h>

// The outline tree over a wx tree control: labels shown in UTF-8, the node kept as item data, a
// mark shown as the item's state image. The control is not owned and must outlive the object.
class CdataXMLTreeCtrl : public IdataXMLTree {
public:
    explicit CdataXMLTreeCtrl(wxTreeCtrl& tree);

    Item GetRootItem() override;
    Item AppendItem(Item parent, const std::string& label, int image, int selectedImage, const xml::XmlNode& node) override;
    Item GetFirstChild(Item item) override;
    Item GetNextSibling(Item item) override;
    xml::XmlNode GetItemNode(Item item) override;
    void SetItemMark(Item item, int mark) override;
    Item GetSelection() override;
    void SelectItem(Item item) override;

private:
    static Item ToItem(const wxTreeItemId& id) { return reinterpret_cast<Item>(id.GetID()); }
    static wxTreeItemId ToId(Item item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }

    wxTreeCtrl& m_tree;
};
