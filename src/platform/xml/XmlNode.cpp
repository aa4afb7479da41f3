/*
 * Gives a DOM-like view of a parsed document: type, name, value, text, children, attributes and
 * markup of whatever an XmlNode handle points to. A Node handle wraps a libxml2 node and a
 * Namespace handle an xmlNs, while the two declaration kinds read the list kept by XmlDocument,
 * since the tree has no node for the XML declaration. The methods therefore settle m_kind before
 * they treat m_node as a tree node. Handles own nothing and depend on the document staying loaded.
 */
#include "xml/XmlNode.h"

#include "xml/XmlDocument.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

namespace xml {

namespace {

// Valid only for Kind::Node: a Namespace handle holds an xmlNs, whose fields lie differently.
xmlNodePtr AsNode(void* node) { return static_cast<xmlNodePtr>(node); }

// For strings that libxml2 allocated for the caller: copies the text, then frees it. Null gives an
// empty string.
std::string Owned(xmlChar* text)
{
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

// For strings the tree still owns, which must not be freed; otherwise the same as Owned.
std::string Plain(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string QualifiedName(const xmlChar* prefix, const xmlChar* name)
{
    return prefix ? Plain(prefix) + ":" + Plain(name) : Plain(name);
}

XmlNodeType TypeOf(xmlElementType type)
{
    switch (type) {
    case XML_ELEMENT_NODE: return kElementNode;
    case XML_ATTRIBUTE_NODE: return kAttributeNode;
    case XML_TEXT_NODE: return kTextNode;
    case XML_CDATA_SECTION_NODE: return kCDataSectionNode;
    case XML_ENTITY_REF_NODE: return kEntityReferenceNode;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return kEntityNode;
    case XML_PI_NODE: return kProcessingInstructionNode;
    case XML_COMMENT_NODE: return kCommentNode;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return kDocumentNode;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return kDocumentTypeNode;
    case XML_DOCUMENT_FRAG_NODE: return kDocumentFragmentNode;
    case XML_NOTATION_NODE: return kNotationNode;
    // Element, attribute and other DTD declarations end here, and IsShownChild uses the unknown
    // type to leave such children out.
    default: return kUnknownNode;
    }
}

// The first node of a node's content: for an entity reference the entity's content.
xmlNodePtr FirstChild(xmlNodePtr node)
{
    if (node->type == XML_ENTITY_REF_NODE) {
        // The child of an entity reference is the entity's declaration, whose own children are the
        // content. An undeclared entity has none, so null is returned.
        xmlNodePtr entity = node->children;
        return entity && entity->type == XML_ENTITY_DECL ? entity->children : nullptr;
    }
    if (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE || node->type == XML_DTD_NODE ||
        node->type == XML_ENTITY_DECL || node->type == XML_ATTRIBUTE_NODE || node->type == XML_DOCUMENT_FRAG_NODE)
        return node->children;
    return nullptr;
}

// Child kinds the DOM shows: the internal subset shows only its general entity declarations.
bool IsShownChild(xmlNodePtr parent, xmlNodePtr child)
{
    if (parent->type == XML_DTD_NODE) {
        if (child->type != XML_ENTITY_DECL)
            return false;
        const auto* entity = reinterpret_cast<xmlEntityPtr>(child);
        // Parameter entities serve the DTD alone and are hidden; general entities, internal or
        // external, are shown.
        return entity->etype != XML_INTERNAL_PARAMETER_ENTITY && entity->etype != XML_EXTERNAL_PARAMETER_ENTITY;
    }
    return TypeOf(child->type) != kUnknownNode;
}

// Values are written in double quotes whatever the source used: version='1.0' comes back as
// version="1.0".
std::string DeclarationText(const XmlDocument& document)
{
    std::string text;
    for (const auto& [name, value] : document.GetDeclaration())
        text += (text.empty() ? "" : " ") + name + "=\"" + value + "\"";
    return text;
}

}  // namespace

XmlNodeType XmlNode::Type() const
{
    switch (m_kind) {
    case Kind::None: return kUnknownNode;
    case Kind::Namespace:
    case Kind::DeclarationAttribute: return kAttributeNode;
    case Kind::Declaration: return kProcessingInstructionNode;
    case Kind::Node: break;
    }
    return TypeOf(AsNode(m_node)->type);
}

std::string XmlNode::Name() const
{
    switch (m_kind) {
    case Kind::None: return {};
    case Kind::Namespace: {
        const auto* ns = static_cast<xmlNsPtr>(m_node);
        // The default namespace has no prefix and is named "xmlns"; a prefix p gives "xmlns:p".
        return ns->prefix ? "xmlns:" + Plain(ns->prefix) : "xmlns";
    }
    case Kind::Declaration: return "xml";
    // m_index is a position in the present declaration, so a handle taken before SetDeclaration
    // must not be used with a shorter list.
    case Kind::DeclarationAttribute: return m_document->GetDeclaration()[static_cast<size_t>(m_index)].first;
    case Kind::Node: break;
    }
    xmlNodePtr node = AsNode(m_node);
    switch (node->type) {
    case XML_ELEMENT_NODE:
    // An attribute can be read through xmlNodePtr here because xmlAttr and xmlNode share their
    // leading fields up to ns.
    case XML_ATTRIBUTE_NODE: return QualifiedName(node->ns ? node->ns->prefix : nullptr, node->name);
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return Plain(node->name);
    }
}

// The result tells a node without a value from one whose value is empty: an element answers false,
// an empty comment true with an empty string.
bool XmlNode::Value(std::string& value) const
{
    value.clear();
    switch (m_kind) {
    case Kind::None: return false;
    case Kind::Namespace: value = Plain(static_cast<xmlNsPtr>(m_node)->href); return true;
    case Kind::Declaration: value = DeclarationText(*m_document); return true;
    case Kind::DeclarationAttribute:
        value = m_document->GetDeclaration()[static_cast<size_t>(m_index)].second;
        return true;
    case Kind::Node: break;
    }
    xmlNodePtr node = AsNode(m_node);
    switch (node->type) {
    // An attribute's text can be split over several text and entity reference children;
    // xmlNodeGetContent joins them into a new string, which Owned frees.
    case XML_ATTRIBUTE_NODE: value = Owned(xmlNodeGetContent(node)); return true;
    // These hold their text themselves (what xmlNodeGetContent would copy): read in place.
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        if (node->content)
            value.assign(reinterpret_cast<const char*>(node->content));
        return true;
    default: return false;
    }
}

std::string XmlNode::Text() const
{
    std::string value;
    // Declaration and namespace handles have no subtree, so their text is their value; a null
    // handle gives an empty string.
    if (m_kind != Kind::Node) {
        Value(value);
        return value;
    }
    xmlNodePtr node = AsNode(m_node);
    // The document's text is that of its root element, so comments and processing instructions
    // outside the root do not add to it.
    if (node->type == XML_DOCUMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(node));
        return root ? Owned(xmlNodeGetContent(root)) : std::string();
    }
    if (node->type == XML_DTD_NODE)
        return {};
    // The content belongs to the declaration, hence Plain and not Owned.
    if (node->type == XML_ENTITY_DECL)
        return Plain(reinterpret_cast<xmlEntityPtr>(node)->content);
    return Owned(xmlNodeGetContent(node));
}

std::vector<XmlNode> XmlNode::Children() const
{
    std::vector<XmlNode> children;
    if (m_kind != Kind::Node)
        return children;
    xmlNodePtr node = AsNode(m_node);
    // The declaration comes first, as in the file. Its handle carries the document node in m_node,
    // but its name and value come from m_document.
    if (node->type == XML_DOCUMENT_NODE && m_document->HasDeclaration())
        children.push_back(XmlNode(m_document, Kind::Declaration, m_node));
    for (xmlNodePtr child = FirstChild(node); child; child = child->next)
        if (IsShownChild(node, child))
            children.push_back(XmlNode(m_document, Kind::Node, child));
    return children;
}

// Must agree with Children(): the same declaration test and the same IsShownChild filter, stopping
// at the first hit without building a list.
bool XmlNode::HasChildren() const
{
    if (m_kind != Kind::Node)
        return false;
    xmlNodePtr node = AsNode(m_node);
    if (node->type == XML_DOCUMENT_NODE && m_document->HasDeclaration())
        return true;
    for (xmlNodePtr child = FirstChild(node); child; child = child->next)
        if (IsShownChild(node, child))
            return true;
    return false;
}

std::vector<XmlNode> XmlNode::Attributes() const
{
    std::vector<XmlNode> attributes;
    if (m_kind == Kind::Declaration) {
        for (size_t i = 0; i < m_document->GetDeclaration().size(); ++i)
            attributes.push_back(XmlNode(m_document, Kind::DeclarationAttribute, m_node, static_cast<int>(i)));
        return attributes;
    }
    if (m_kind != Kind::Node || AsNode(m_node)->type != XML_ELEMENT_NODE)
        return attributes;
    xmlNodePtr node = AsNode(m_node);
    // libxml2 keeps namespace declarations apart from the attributes, so they come first whatever
    // the written order: <a x="1" xmlns:p="u"> gives xmlns:p, then x.
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
        attributes.push_back(XmlNode(m_document, Kind::Namespace, ns));
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
        attributes.push_back(XmlNode(m_document, Kind::Node, attribute));
    return attributes;
}

std::string XmlNode::Xml() const
{
    std::string value;
    switch (m_kind) {
    case Kind::None: return {};
    case Kind::Namespace:
    case Kind::DeclarationAttribute: Value(value); return Name() + "=\"" + value + "\"";
    case Kind::Declaration: return "<?xml " + DeclarationText(*m_document) + "?>";
    case Kind::Node: break;
    }
    xmlNodePtr node = AsNode(m_node);
    if (node->type == XML_DOCUMENT_NODE) {
        std::string text;
        // Children() includes the declaration, and a line break follows the last child too: a
        // declared document with an empty root gives "<?xml version=\"1.0\"?>\r\n<a/>\r\n".
        for (const XmlNode& child : Children())
            text += child.Xml() + "\r\n";
        return text;
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return {};
    if (node->type == XML_ATTRIBUTE_NODE) {
        xmlChar* raw = xmlNodeGetContent(node);
        // The content comes back with its entities resolved, so it has to be escaped again for
        // markup: a&b becomes a&amp;b.
        if (raw)
            xmlAttrSerializeTxtContent(buffer, node->doc, reinterpret_cast<xmlAttrPtr>(node), raw);
        xmlFree(raw);
        // Copied before xmlBufferFree, as the pointer belongs to the buffer.
        std::string content = Plain(xmlBufferContent(buffer));
        xmlBufferFree(buffer);
        return Name() + "=\"" + content + "\"";
    }
    // Level 0 and format 0 add no indentation, so the markup keeps just the white space the tree
    // holds.
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    std::string text = Plain(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return text;
}

}  // namespace xml
