/*
 * Keeps the outline as a flat vector in which an item's number is its index plus one and the root
 * sits at index 0. Links are numbers, not pointers, so they survive growth of the vector.
 */
#include "modules/dataxml/CdataXMLTreeModel.h"

#include <functional>

CdataXMLTreeModel::Item CdataXMLTreeModel::AppendItem(Item parent, const std::string& label, int image,
                                                      int selectedImage, const xml::XmlNode& node)
{
    if (parent != kRoot && !Valid(parent))
        return 0;
    // Taken before the push: with only the root stored, the size is 1 and the first item becomes
    // 2, at index 1.
    const Item item = kRoot + static_cast<Item>(m_items.size());
    m_items.push_back({parent, label, image, selectedImage, 0, node, {}});
    // Looked up after the push, which may move the elements and would leave an earlier reference
    // dangling.
    Edit(parent).children.push_back(item);
    return item;
}

CdataXMLTreeModel::Item CdataXMLTreeModel::GetFirstChild(Item item)
{
    if (item != kRoot && !Valid(item))
        return 0;
    const auto& children = At(item).children;
    return children.empty() ? 0 : children.front();
}

CdataXMLTreeModel::Item CdataXMLTreeModel::GetNextSibling(Item item)
{
    // The root is not Valid, so it has no siblings and its parent 0 is never used as an index.
    if (!Valid(item))
        return 0;
    const auto& siblings = At(At(item).parent).children;
    for (size_t k = 0; k + 1 < siblings.size(); ++k)
        if (siblings[k] == item)
            return siblings[k + 1];
    return 0;
}

std::vector<std::string> CdataXMLTreeModel::Outline() const
{
    std::vector<std::string> lines;
    std::function<void(Item, size_t)> walk = [&](Item item, size_t depth) {
        for (Item child : At(item).children) {
            // Children of the root get no indent, their children two spaces.
            lines.push_back(std::string(depth * 2, ' ') + At(child).label);
            walk(child, depth + 1);
        }
    };
    walk(kRoot, 0);
    return lines;
}
