/*
 * Wraps operations on XML nodes and documents so that their outcome is reported through one result
 * code. The node operations pass their check to SetResult first and then convert what the node
 * gives to program text; names and XPaths from callers are converted the other way. Parse failures
 * are copied into the error members, from which GetErrorText builds the message for the user. The
 * next operation overwrites the result code, so a caller has to read it right after the call it
 * belongs to.
 */
#include "modules/dataxml/CdataXML.h"

#include "modules/data/UrlText.h"

#include "xml/XmlProgramText.h"

#include <cstdio>

namespace {

// The cast to unsigned keeps the bit pattern of a negative code: -1 prints as FFFFFFFF. Eight
// digits and the terminator fit the 16 characters.
std::string Hex(int32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(code));
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The search goes on behind the inserted text, so a replacement that itself contains from is not
// replaced again. from must not be empty: an empty match would be found without end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void CdataXML::DumpTree(const xml::XmlNode&, int) {}

// Replaces the code alone and leaves the parse error members as they are.
bool CdataXML::SetResult(int32_t code)
{
    m_nResult = code;
    return code >= 0;
}

void CdataXML::RecordParseError(const xml::XmlDocument& document)
{
    const xml::XmlParseError& error = document.GetParseError();
    m_nResult = error.code;
    m_strErrorReason = error.reason;
    m_strErrorSource = DecodeUrlText(error.url);
    m_nLine = error.line;
    m_nColumn = error.column;
    m_nErrorKind = 2;
}

void CdataXML::RecordSaxError(int kind, int32_t code, int line, int column, const std::string& message)
{
    m_nErrorKind = kind;
    m_nResult = code;
    m_nLine = line;
    m_nColumn = column;
    m_strErrorReason = message;
}

std::string CdataXML::GetErrorText() const
{
    // A recorded parse error goes before a bare result code. The second test is for nonzero, so a
    // positive code gives a text too, although SetResult counts it as success.
    if (m_nErrorKind != 0)
        return "XMLパースエラー(" + Hex(m_nResult) + "): " + m_strErrorReason + "\r\n" + m_strErrorSource +
               "(行番号:" + std::to_string(m_nLine) + ",列番号:" + std::to_string(m_nColumn) + ")\r\n";
    if (m_nResult != 0)
        return "(" + Hex(m_nResult) + "):" + m_strErrorReason + "\r\n";
    return {};
}

// The message pump is left out: this object goes on with the callback set on it.
void CdataXML::TakeErrorOf(const CdataXML& other)
{
    m_nResult = other.m_nResult;
    m_nErrorKind = other.m_nErrorKind;
    m_strErrorSource = other.m_strErrorSource;
    m_nLine = other.m_nLine;
    m_nColumn = other.m_nColumn;
    m_strErrorReason = other.m_strErrorReason;
}

int CdataXML::GetNodeType(const xml::XmlNode& node)
{
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return 0;
    return node.Type();
}

std::string CdataXML::GetNodeValue(const xml::XmlNode& node)
{
    std::string value;
    // A null node is recorded as an error. A node whose Value call fails also gives an empty text,
    // but the result code stays kOk.
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument) || !node.Value(value))
        return {};
    return xml::ToProgramText(value);
}

std::string CdataXML::GetNodeText(const xml::XmlNode& node)
{
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return {};
    return xml::ToProgramText(node.Text());
}

std::string CdataXML::GetNodeXml(const xml::XmlNode& node)
{
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return {};
    return xml::ToProgramText(node.Xml());
}

bool CdataXML::HasChildNodes(const xml::XmlNode& node)
{
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return false;
    return node.HasChildren();
}

int CdataXML::GetChildNodes(const xml::XmlNode& node, std::vector<xml::XmlNode>& list, const std::string* xpath)
{
    list.clear();
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return -1;
    if (!xpath) {
        list = node.Children();
        return static_cast<int>(list.size());
    }
    // The node is the context of the path. A path that matches nothing is no failure as such: the
    // answer is then 0, not -1.
    if (!SetResult(node.Document()->SelectNodes(node, xml::FromProgramText(*xpath), list)))
        return -1;
    return static_cast<int>(list.size());
}

bool CdataXML::GetAttributes(const xml::XmlNode& node, const std::string& name, std::string& value)
{
    value.clear();
    if (!SetResult(node ? xml::kOk : xml::kErrorInvalidArgument))
        return false;
    // Converted once, so that the loop compares names in the nodes' own encoding. A missing
    // attribute and a null node both answer FALSE; the result code tells them apart.
    const std::string wanted = xml::FromProgramText(name);
    for (const xml::XmlNode& attribute : node.Attributes()) {
        if (attribute.Name() == wanted) {
            value = GetNodeValue(attribute);
            return true;
        }
    }
    return false;
}

xml::XmlNode CdataXML::GetDocumentElement(const xml::XmlDocument& document)
{
    SetResult(document.IsLoaded() ? xml::kOk : xml::kErrorNoDocument);
    return document.GetDocumentElement();
}

std::string CdataXML::GetSelectionNamespaces(const xml::XmlDocument& document)
{
    SetResult(xml::kOk);
    return xml::ToProgramText(document.GetSelectionNamespaces());
}

xml::XmlNode CdataXML::SelectSingleNode(const xml::XmlDocument& document, const std::string& xpath)
{
    // Returns before SetResult, so the code of the previous call stays in place.
    if (xpath.empty())
        return {};
    std::vector<xml::XmlNode> nodes;
    if (!SetResult(document.SelectNodes(document.GetDocumentNode(), xml::FromProgramText(xpath), nodes)) ||
        nodes.empty())
        return {};
    return nodes.front();
}

std::unique_ptr<xml::XmlDocument> CdataXML::ParseXmlText(const std::string& text)
{
    auto document = std::make_unique<xml::XmlDocument>();
    if (!SetResult(document->LoadText(text))) {
        // The error is held by the document, which is released on return, so it has to be copied
        // out first.
        RecordParseError(*document);
        return nullptr;
    }
    return document;
}

bool CdataXML::MakeXPath(const xml::XmlDocument& context, const xml::XmlNode& parent, const xml::XmlNode& target,
                         const std::string& prefix, std::string& path)
{
    if (!path.empty())
        return true;
    // Searches depth first and lengthens prefix by one step per level; prefix must select the
    // parent. For the second of two item elements below /list, the plain path /list/item selects
    // two nodes, so the step becomes item[2] and the result /list/item[2].
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(parent, children) < 0)
        return false;
    const xml::XmlNode root = context.GetDocumentNode();
    for (const xml::XmlNode& child : children) {
        // A nested call that found the target also returns TRUE; the filled path is what ends the
        // search here.
        if (!path.empty())
            break;
        const int type = GetNodeType(child);
        const std::string name = xml::ToProgramText(child.Name());
        std::string step = type == xml::kElementNode                                      ? name
                           : type == xml::kTextNode || type == xml::kCDataSectionNode ? "text()"
                           : type == xml::kCommentNode                                 ? "comment()"
                                                                                       : "processing-instruction()";
        // A position is added only where the path without it selects more than one node.
        const std::string plain = prefix + "/" + step;
        std::vector<xml::XmlNode> selected;
        if (GetChildNodes(root, selected, &plain) < 0)
            return false;
        if (selected.size() > 1)
            for (size_t i = 0; i < selected.size(); ++i)
                if (selected[i] == child)
                    step += "[" + std::to_string(i + 1) + "]";
        const std::string own = prefix + "/" + step;
        // An attribute as target is answered with the path of the element that carries it.
        if (type == xml::kElementNode)
            for (const xml::XmlNode& attribute : child.Attributes())
                if (attribute == target) {
                    path = own;
                    return true;
                }
        if (child == target) {
            path = own;
            return true;
        }
        if (HasChildNodes(child) &&
            !MakeXPath(context, child, target, prefix + "/" + (type == xml::kElementNode ? step : name), path))
            return false;
    }
    return true;
}

std::string CdataXML::GetNodeLabel(const xml::XmlNode& node, int type, int& image, int& selectedImage)
{
    // Set before the name is tested, so the caller gets both images even with an empty label: type
    // 1 gives 1 and 14.
    image = type;
    selectedImage = type + 13;
    const std::string name = xml::ToProgramText(node.Name());
    if (name.empty())
        return {};
    std::string value = Trim(GetNodeValue(node));
    // The pair has to go first; otherwise one line break would turn into two spaces.
    ReplaceAll(value, "\r\n", " ");
    ReplaceAll(value, "\r", " ");
    ReplaceAll(value, "\n", " ");
    switch (type) {
    case xml::kUnknownNode: return "---";
    case xml::kElementNode: {
        std::string pairs;
        for (const xml::XmlNode& attribute : node.Attributes())
            pairs += xml::ToProgramText(attribute.Name()) + "=" + GetNodeValue(attribute) + " ";
        while (!pairs.empty() && pairs.back() == ' ')
            pairs.pop_back();
        return pairs.empty() ? name : name + " (" + pairs + ")";
    }
    case xml::kAttributeNode: return value;
    case xml::kEntityReferenceNode:
    case xml::kEntityNode: return name + " (" + GetNodeText(node) + ")";
    case xml::kProcessingInstructionNode: return name + " (" + value + ")";
    case xml::kTextNode:
    case xml::kCDataSectionNode:
    case xml::kCommentNode: return value;
    default: return name;
    }
}
