/*
 * Reads the user tag table from an XML file into a list of entries, one for each Information
 * element wherever it stands. Load parses the file, AnalyzeNode fills an entry's attributes and
 * four tag lists, and ReadTagList gathers the strings of each list. FindTagTable then searches the
 * result by id.
 */
#include "modules/dataxml/CdataXMLUserTagManage.h"

#include "xml/XmlProgramText.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsTrue(std::string value)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for bytes above 127.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "true";
}

}  // namespace

bool CdataXMLUserTagManage::Load(const std::string& path)
{
    m_entries.clear();
    Document() = std::make_unique<xml::XmlDocument>();
    if (!SetResult(Document()->LoadFile(path))) {
        RecordParseError(*Document());
        return false;
    }
    // The result of Load tells only whether the file parsed; if the analysis stops early, the
    // entries completed before that stay.
    AnalyzeNode(Document()->GetDocumentNode(), 0);
    return true;
}

bool CdataXMLUserTagManage::AnalyzeNode(const xml::XmlNode& node, int /*level*/)
{
    const xml::XmlDocument* document = node.Document();
    if (!document)
        return SetResult(xml::kErrorNoDocument);
    std::vector<xml::XmlNode> information;
    if (!SetResult(document->SelectNodes(document->GetDocumentNode(), "//Information", information)))
        return false;
    static const std::string kLists[] = {"ConnectList", "IgnoreList", "RemoveList", "AttrList"};
    for (const xml::XmlNode& element : information) {
        CdataXMLTagTableInfo entry;
        for (const xml::XmlNode& attribute : element.Attributes()) {
            const std::string name = attribute.Name();
            const std::string value = GetNodeValue(attribute);
            // An empty attribute leaves the entry's default, such as id 0 or check false.
            if (name.empty() || value.empty())
                continue;
            if (name == "id")
                entry.id = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
            else if (name == "title")
                entry.title = value;
            else if (name == "check")
                entry.check = IsTrue(value);
        }
        // Must stay in the same order as kLists, since both are read with one index.
        std::vector<std::string>* lists[] = {&entry.ConnectList, &entry.IgnoreList, &entry.RemoveList, &entry.AttrList};
        for (size_t k = 0; k < 4; ++k)
            if (!ReadTagList(element, &kLists[k], *lists[k]))
                return false;
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool CdataXMLUserTagManage::ReadTagList(const xml::XmlNode& node, const std::string* name, std::vector<std::string>& list)
{
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(node, children) < 0)
        return false;
    for (const xml::XmlNode& child : children) {
        // The name filters only the first level. The recursion passes null, so below the named
        // list element any grouping element is entered and its Items join the same list.
        if (child.Type() != xml::kElementNode || (name && child.Name() != *name))
            continue;
        if (child.Name() != "Item") {
            if (!ReadTagList(child, nullptr, list))
                return false;
            continue;
        }
        std::string text = GetNodeText(child);
        // Attribute values follow the text in braces, in order: an Item with text p and one
        // attribute of value x gives p{x}.
        for (const xml::XmlNode& attribute : child.Attributes())
            text += "{" + GetNodeValue(attribute) + "}";
        if (!text.empty())
            list.push_back(std::move(text));
    }
    return true;
}

const CdataXMLTagTableInfo* CdataXMLUserTagManage::FindTagTable(int32_t id) const
{
    // With duplicate ids the first entry in the file wins. The pointer is into m_entries and dies
    // with the next Load.
    for (const CdataXMLTagTableInfo& entry : m_entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
