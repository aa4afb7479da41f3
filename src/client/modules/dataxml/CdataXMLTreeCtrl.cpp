/*
 * Adapts a wxTreeCtrl to the outline interface. Items travel as integers made from the control's
 * own item pointers, with 0 for no item, so an item is usable only while the control still holds
 * it. Each appended item carries its XML node as item data, which GetItemNode reads back.
 */
#include "modules/dataxml/CdataXMLTreeCtrl.h"

#include "xml/XmlProgramText.h"

namespace {

// The node an item stands for.
class CnodeData : public wxTreeItemData {
public:
    explicit CnodeData(const xml::XmlNode& node) : m_node(node) {}
    const xml::XmlNode& Node() const { return m_node; }

private:
    xml::XmlNode m_node;
};

}  // namespace

CdataXMLTreeCtrl::CdataXMLTreeCtrl(wxTreeCtrl& tree) : m_tree(tree) {}

CdataXMLTreeCtrl::Item CdataXMLTreeCtrl::GetRootItem()
{
    wxTreeItemId root = m_tree.GetRootItem();
    // Made on first request with an empty label and no item data, so GetItemNode answers an empty
    // node for it.
    if (!root.IsOk())
        root = m_tree.AddRoot(wxString());
    return ToItem(root);
}

CdataXMLTreeCtrl::Item CdataXMLTreeCtrl::AppendItem(Item parent, const std::string& label, int image,
                                                    int selectedImage, const xml::XmlNode& node)
{
    if (!parent)
        return 0;
    // The control takes ownership of the CnodeData and deletes it with the item. Labels arrive in
    // the program's encoding and must become UTF-8 first.
    const wxTreeItemId id = m_tree.AppendItem(ToId(parent), wxString::FromUTF8(xml::FromProgramText(label)), image,
                                              selectedImage, new CnodeData(node));
    // Items show expanded; a hidden root has nothing to expand.
    if (id.IsOk() && !(m_tree.HasFlag(wxTR_HIDE_ROOT) && ToId(parent) == m_tree.GetRootItem()))
        m_tree.Expand(ToId(parent));
    return id.IsOk() ? ToItem(id) : 0;
}

CdataXMLTreeCtrl::Item CdataXMLTreeCtrl::GetFirstChild(Item item)
{
    if (!item)
        return 0;
    // wx demands a cookie for its own child iteration; it can be dropped here because callers go
    // on with GetNextSibling.
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = m_tree.GetFirstChild(ToId(item), cookie);
    return child.IsOk() ? ToItem(child) : 0;
}

CdataXMLTreeCtrl::Item CdataXMLTreeCtrl::GetNextSibling(Item item)
{
    if (!item)
        return 0;
    const wxTreeItemId next = m_tree.GetNextSibling(ToId(item));
    return next.IsOk() ? ToItem(next) : 0;
}

xml::XmlNode CdataXMLTreeCtrl::GetItemNode(Item item)
{
    if (!item)
        return {};
    const auto* data = dynamic_cast<const CnodeData*>(m_tree.GetItemData(ToId(item)));
    return data ? data->Node() : xml::XmlNode();
}

void CdataXMLTreeCtrl::SetItemMark(Item item, int mark)
{
    // Marks count from 1 and state images from 0, so mark 1 shows image 0; mark 0 or below removes
    // the image.
    if (item && m_tree.GetStateImageList())
        m_tree.SetItemState(ToId(item), mark > 0 ? mark - 1 : wxTREE_ITEMSTATE_NONE);
}

CdataXMLTreeCtrl::Item CdataXMLTreeCtrl::GetSelection()
{
    const wxTreeItemId selected = m_tree.GetSelection();
    return selected.IsOk() ? ToItem(selected) : 0;
}

void CdataXMLTreeCtrl::SelectItem(Item item)
{
    if (item)
        m_tree.SelectItem(ToId(item));
    else
        m_tree.UnselectAll();
}
