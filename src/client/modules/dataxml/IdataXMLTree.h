#pragma once

#include "xml/XmlNode.h"

#include <cstdint>
#include <string>

// The outline tree as the XML document fills and searches it: items under a root, each with a
// label (Shift-JIS), an image and a selected image, a mark shown over the image and the node it
// stands for. Item 0 is no item. GUI thread only.
class IdataXMLTree {
public:
    using Item = intptr_t;
    virtual ~IdataXMLTree() = default;
    virtual Item GetRootItem() = 0;
    // Appends an expanded item as the last child of the parent; 0 when it could not be made.
    virtual Item AppendItem(Item parent, const std::string& label, int image, int selectedImage,
                            const xml::XmlNode& node) = 0;
    virtual Item GetFirstChild(Item item) = 0;
    virtual Item GetNextSibling(Item item) = 0;
    virtual xml::XmlNode GetItemNode(Item item) = 0;
    // The mark (0 none) shown over the item's image.
    virtual void SetItemMark(Item item, int mark) = 0;
    virtual Item GetSelection() = 0;
    // Item 0 clears the selection.
    virtual void SelectItem(Item item) = 0;
};
