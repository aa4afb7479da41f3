#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xml {

class XmlDocument;

// Node types as the DOM numbers them; 0 is "unknown".
enum XmlNodeType : int {
    kUnknownNode = 0,
    kElementNode = 1,
    kAttributeNode = 2,
    kTextNode = 3,
    kCDataSectionNode = 4,
    kEntityReferenceNode = 5,
    kEntityNode = 6,
    kProcessingInstructionNode = 7,
    kCommentNode = 8,
    kDocumentNode = 9,
    kDocumentTypeNode = 10,
    kDocumentFragmentNode = 11,
    kNotationNode = 12,
};

// A handle on one node of an XmlDocument, valid while the document lives. Two handles are equal
// exactly when they name the same node (identity, not content). Besides libxml2's own nodes, a
// handle can name an "xmlns" declaration of an element (listed as an attribute), the document's XML
// declaration (a first processing instruction "xml") and one pseudo-attribute of it. Texts are UTF-8.
// Not thread-safe: one thread uses a document and its nodes at a time.
class XmlNode {
public:
    XmlNode() = default;

    bool IsNull() const { return m_kind == Kind::None; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const XmlNode& other) const
    {
        return m_kind == other.m_kind && m_node == other.m_node && m_index == other.m_index;
    }
    bool operator!=(const XmlNode& other) const { return !(*this == other); }

    // The document the node belongs to; null for a null handle.
    const XmlDocument* Document() const { return m_document; }
    // The DOM node type; kUnknownNode for a null handle.
    XmlNodeType Type() const;
    // The qualified name ("w:p", "xmlns:w"), or the DOM's fixed names ("#text", "#comment",
    // "#cdata-section", "#document"); a processing instruction's target.
    std::string Name() const;
    // The value of attributes, declarations, text, CDATA sections, comments and processing
    // instructions; FALSE (and value emptied) for node types that have none.
    bool Value(std::string& value) const;
    // All the text the node holds (its own value, or its descendants' text joined).
    std::string Text() const;
    // The node's children in document order: for the document its XML declaration (when it has one)
    // first; for the internal subset its entity declarations; for an entity reference the entity's
    // content.
    std::vector<XmlNode> Children() const;
    bool HasChildren() const;
    // An element's attributes: its "xmlns" declarations first, then the attributes in document
    // order; the XML declaration's pseudo-attributes. Empty for every other node.
    std::vector<XmlNode> Attributes() const;
    // The node written as XML (UTF-8).
    std::string Xml() const;

    // A hash that agrees with ==, for maps keyed by node.
    size_t Hash() const
    {
        return reinterpret_cast<size_t>(m_node) * 31u + static_cast<size_t>(m_index) * 7u + static_cast<size_t>(m_kind);
    }

private:
    friend class XmlDocument;
    enum class Kind : uint8_t { None, Node, Namespace, Declaration, DeclarationAttribute };
    XmlNode(const XmlDocument* document, Kind kind, void* node, int index = 0)
        : m_document(document), m_node(node), m_index(index), m_kind(kind)
    {
    }

    const XmlDocument* m_document = nullptr;
    void* m_node = nullptr;  // libxml2's node, attribute, namespace or document
    int m_index = 0;         // the pseudo-attribute's position
    Kind m_kind = Kind::None;
};

struct XmlNodeHash {
    size_t operator()(const XmlNode& node) const { return node.Hash(); }
};

}  // namespace xml
