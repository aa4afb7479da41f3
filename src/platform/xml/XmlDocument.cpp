/*
 * Parses XML into a libxml2 tree, keeps the tree with its first parse error and its declaration as
 * written, and runs XPath queries over it. LoadFile, LoadFileValidating and LoadText first call
 * Clear, then hand their bytes to Parse, which alone sets m_doc. Parse errors travel from
 * libxml2's callback through the thread-local t_errors into m_error. The XmlNode handles given out
 * point into the tree, so a new load or the destructor makes them invalid.
 */
#include "xml/XmlDocument.h"

#include "xml/XmlParserPolicy.h"

#include "codepage/CodePage.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

namespace xml {

namespace {

// Collects what RecordParseError sees during one Parse. A warning fills first but leaves haveError
// false, so it alone does not fail the load.
struct ParseErrors {
    XmlParseError first;
    bool haveError = false;
};

// The parse of this thread. Entity content is parsed in a context of its own, so the callback cannot
// find the record through its context.
thread_local ParseErrors* t_errors = nullptr;

void RecordParseError(void*, xmlErrorPtr error)
{
    ParseErrors* errors = t_errors;
    if (!errors || !error)
        return;
    // The first error counts; a warning only while no error came.
    const bool isError = error->level != XML_ERR_WARNING;
    // After warning, warning, error the record holds the error: the second warning is dropped, the
    // error replaces the first warning, and nothing replaces the error.
    if (errors->haveError || (!isError && errors->first.code != kOk))
        return;
    CopyError(*error, errors->first.kind, errors->first.reason, errors->first.line, errors->first.column);
    // The low 12 bits of libxml2's code go into the result: code 76 gives kParseErrorBase | 0x04C.
    // The unsigned cast keeps the bit work off a negative number.
    errors->first.code = static_cast<int32_t>(static_cast<uint32_t>(kParseErrorBase) | (error->code & 0xFFF));
    errors->haveError = isError;
}

// Installed for XPath so that libxml2 does not print its messages; SelectNodes reports the failure
// through its result code instead.
void IgnoreError(void*, xmlErrorPtr) {}

// A single pass over the input, so the "%" it writes is not escaped again: "a b%.xml" gives
// "a%20b%25.xml". Other bytes pass through unchanged.
std::string EscapeAsUrl(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '+')
            out += "%2B";
        else if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

// The whole file in one read where its size is known (read a character at a time, a large file took
// longer to read than to parse), then anything past that size or, with no size known (a pipe), all
// to its end.
// Works on the buffer, as reading to the end did, so the stream's state says only whether it opened.
void ReadAll(std::ifstream& in, std::string& bytes)
{
    if (!in)
        return;
    std::filebuf* buffer = in.rdbuf();
    // The offset of the end is the size; a pipe gives -1. Sizes of 0 and below skip the block read
    // and leave the work to the iterators below.
    const std::streamoff size = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    if (size > 0 && buffer->pubseekpos(0, std::ios::in) == 0) {
        bytes.resize(static_cast<size_t>(size));
        // sgetn may deliver less than asked when the file has shrunk meanwhile. The second resize
        // cuts the unused zero bytes, which would otherwise be parsed as content.
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(buffer->sgetn(bytes.data(), size), 0)));
    }
    bytes.append(std::istreambuf_iterator<char>(buffer), std::istreambuf_iterator<char>());
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Pseudo-attributes "name='value' name2=\"value\"" in their order; FALSE when the text is not such a list.
bool ReadPseudoAttributes(std::string_view text, std::vector<std::pair<std::string, std::string>>& out)
{
    // On FALSE, out can still hold the pairs read before the bad one, so a caller must go by the
    // result. For version='1.0' encoding="UTF-8" it holds (version, 1.0) and (encoding, UTF-8).
    out.clear();
    size_t i = 0;
    for (;;) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        // The text may end only here, between two attributes, so an empty or blank text is a valid
        // list without entries.
        if (i == text.size())
            return true;
        const size_t name = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=')
            ++i;
        const std::string key(text.substr(name, i - name));
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (key.empty() || i == text.size() || text[i] != '=')
            return false;
        ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size() || (text[i] != '"' && text[i] != '\''))
            return false;
        const char quote = text[i++];
        // The value runs to the next quote of the same kind, so the other kind may stand inside
        // it. Entities and character references in it stay as written.
        const size_t close = text.find(quote, i);
        if (close == std::string_view::npos)
            return false;
        out.emplace_back(key, std::string(text.substr(i, close - i)));
        i = close + 1;
    }
}

// The XML declaration at the start of the bytes, read in whatever byte order marks them.
bool ReadDeclaration(std::string_view bytes, std::vector<std::pair<std::string, std::string>>& out)
{
    std::string head;
    // The declaration has to close within the first 1024 bytes; one whose "?>" comes later counts
    // as absent.
    const std::string_view start = bytes.substr(0, 1024);
    // UTF-16 is recognised by its byte order mark or, without one, by how "<" is laid out: 3C 00
    // is little-endian, 00 3C big-endian.
    if (start.size() >= 2 && ((start[0] == '\xFF' && start[1] == '\xFE') || (start[0] == '<' && start[1] == '\0'))) {
        std::u16string wide;
        // Clearing the lowest bit of the size drops an odd last byte, so 7 bytes are converted as
        // 6.
        codepage::ToUTF16(codepage::kUTF16LE, start.substr(0, start.size() & ~size_t(1)), wide);
        codepage::FromUTF16(codepage::kUTF8, wide, head);
    } else if (start.size() >= 2 &&
               ((start[0] == '\xFE' && start[1] == '\xFF') || (start[0] == '\0' && start[1] == '<'))) {
        std::u16string wide;
        codepage::ToUTF16(codepage::kUTF16BE, start.substr(0, start.size() & ~size_t(1)), wide);
        codepage::FromUTF16(codepage::kUTF8, wide, head);
    } else {
        head.assign(start);
    }
    if (head.compare(0, 3, "\xEF\xBB\xBF") == 0)
        head.erase(0, 3);
    // The blank after "<?xml" is required so that a processing instruction such as
    // <?xml-stylesheet ...?> is not taken for the declaration.
    if (head.compare(0, 5, "<?xml") != 0 || head.size() < 6 || !IsBlank(head[5]))
        return false;
    const size_t end = head.find("?>");
    return end != std::string::npos && ReadPseudoAttributes(std::string_view(head).substr(5, end - 5), out);
}

// Text that is only white space is no node of the document, unless xml:space="preserve" keeps it.
void DropBlankText(xmlNodePtr parent, bool preserve)
{
    for (xmlNodePtr node = parent->children; node;) {
        // Taken before the node may be freed, since its next pointer is gone afterwards.
        xmlNodePtr next = node->next;
        if (node->type == XML_TEXT_NODE && !preserve && xmlIsBlankNode(node)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        } else if (node->type == XML_ELEMENT_NODE) {
            // An element inherits its parent's setting, and a value other than "preserve" or
            // "default" leaves it so. In <a xml:space="preserve"> <b xml:space="default"> </b></a>
            // the blank in a stays and the one in b goes.
            bool inner = preserve;
            if (xmlChar* space = xmlGetNsProp(node, BAD_CAST "space", XML_XML_NAMESPACE)) {
                if (xmlStrEqual(space, BAD_CAST "preserve"))
                    inner = true;
                else if (xmlStrEqual(space, BAD_CAST "default"))
                    inner = false;
                // xmlGetNsProp returns a copy that the caller has to free.
                xmlFree(space);
            }
            DropBlankText(node, inner);
        }
        node = next;
    }
}

// A value that is not a proper list registers nothing, and an expression using its prefixes then
// fails with kErrorXPath. Plain "xmlns" is skipped: XPath 1.0 has no default namespace, so an
// unprefixed name means no namespace. "xmlns:p" registers "p".
void RegisterNamespaces(xmlXPathContextPtr context, std::string_view value)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPseudoAttributes(value, pairs))
        return;
    for (const auto& [name, uri] : pairs)
        if (name.compare(0, 6, "xmlns:") == 0 && name.size() > 6)
            xmlXPathRegisterNs(context, BAD_CAST name.c_str() + 6, BAD_CAST uri.c_str());
}

}  // namespace

XmlDocument::XmlDocument() { InitParser(); }

XmlDocument::~XmlDocument() { Clear(); }

// Leaves m_error, m_url and m_selectionNamespaces alone: the loads reset the first two themselves,
// and the selection prefixes carry over to the next document.
void XmlDocument::Clear()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = nullptr;
    m_hasDeclaration = false;
    m_declaration.clear();
}

int32_t XmlDocument::LoadFile(const std::filesystem::path& path)
{
    // Cleared before reading, so that a failed load leaves an empty document and not the previous
    // one.
    Clear();
    m_error = {};
    m_url = EscapeAsUrl(path.string());
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    ReadAll(in, bytes);
    if (!in || in.bad() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        m_error.code = kErrorFileUnreadable;
        m_error.kind = 2;
        m_error.reason = "failed to load \"" + path.string() + "\"";
        m_error.url = m_url;
        return m_error.code;
    }
    // The null encoding lets libxml2 find it from the byte order mark and the declaration.
    return Parse(bytes, m_url.c_str(), nullptr, ParseOptions());
}

int32_t XmlDocument::LoadFileValidating(const std::filesystem::path& path,
                                        const std::vector<std::filesystem::path>& folders)
{
    Clear();
    m_error = {};
    m_url = EscapeAsUrl(path.string());
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    ReadAll(in, bytes);
    if (!in || in.bad()) {
        m_error.code = kErrorFileUnreadable;
        m_error.kind = 2;
        m_error.reason = "failed to load \"" + path.string() + "\"";
        m_error.url = m_url;
        return m_error.code;
    }
    // Must stay alive across Parse, because the DTD and its entities are loaded during the parse.
    const XmlLoadFolders scope(folders);
    // The URL the parser resolves relative names against is the file's own path.
    const std::string base = path.string();
    // DTDLOAD fetches the external subset and DTDVALID fills ctxt->valid, which Parse tests when
    // that option is set. The base is the unescaped path, unlike the URL in LoadFile.
    const int32_t result = Parse(bytes, base.c_str(), nullptr, ParseOptions() | XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID);
    // Set here as well because Parse's early refusals, such as input above INT_MAX, leave the URL
    // empty.
    m_error.url = m_url;
    return result;
}

int32_t XmlDocument::WriteEncoded(const std::filesystem::path& path, std::string_view utf8, const std::string& encoding)
{
    InitParser();
    if (utf8.size() > static_cast<size_t>(INT_MAX))
        return kErrorInvalidArgument;
    // The explicit "UTF-8" overrides the encoding the text's declaration names, which may already
    // be the target encoding while the bytes are still UTF-8.
    xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", ParseOptions());
    if (!doc)
        return kErrorInvalidArgument;
    const char* name = encoding.empty() ? "UTF-8" : encoding.c_str();
    // Looked up just to refuse an unknown name before the file is touched. xmlSaveFileEnc takes
    // the name and not this handler, so the handler is closed again.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name);
    if (!handler) {
        xmlFreeDoc(doc);
        return kErrorInvalidArgument;
    }
    xmlCharEncCloseFunc(handler);
    const int written = xmlSaveFileEnc(path.c_str(), doc, name);
    xmlFreeDoc(doc);
    return written < 0 ? kErrorFileUnreadable : kOk;
}

int32_t XmlDocument::LoadText(std::string_view utf8)
{
    Clear();
    m_error = {};
    m_url.clear();
    return Parse(utf8, nullptr, "UTF-8", ParseOptions());
}

int32_t XmlDocument::Parse(std::string_view bytes, const char* url, const char* encoding, int options)
{
    InitParser();
    // libxml2 takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        m_error.code = kErrorInvalidArgument;
        m_error.kind = 2;
        return m_error.code;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        m_error.code = kErrorInvalidArgument;
        m_error.kind = 2;
        return m_error.code;
    }
    ParseErrors errors;
    // Points at a local, so it must be reset before Parse returns. RecordParseError ignores calls
    // while it is null.
    t_errors = &errors;
    ctxt->sax->serror = RecordParseError;
    // With the validator's text handlers cleared, validity messages arrive through serror alone.
    ctxt->vctxt.error = nullptr;
    ctxt->vctxt.warning = nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url, encoding, options);
    // haveError is tested beside wellFormed because libxml2 reports some errors, such as an
    // undeclared namespace prefix, without clearing wellFormed. Validity counts only when DTDVALID
    // was asked for.
    const bool wellFormed = doc && ctxt->wellFormed && !errors.haveError &&
                            ((options & XML_PARSE_DTDVALID) == 0 || ctxt->valid);
    xmlFreeParserCtxt(ctxt);
    t_errors = nullptr;
    if (!wellFormed) {
        if (doc)
            xmlFreeDoc(doc);
        m_error = errors.first;
        // A parse can fail with no error recorded. It then gets the bare base code, with the text
        // of a recorded warning if there was one, so the caller does not see kOk for a failed
        // load.
        if (m_error.code == kOk || !errors.haveError) {
            m_error.code = kParseErrorBase;
            if (m_error.reason.empty())
                m_error.reason = "Document is empty";
        }
        m_error.kind = 2;
        m_error.url = m_url;
        return m_error.code;
    }
    m_doc = doc;
    for (xmlNodePtr node = m_doc->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            DropBlankText(node, false);
    // Read again from the raw bytes because the libxml2 tree keeps the version, encoding and
    // standalone values but not the list of pseudo-attributes in written order.
    m_hasDeclaration = ReadDeclaration(bytes, m_declaration);
    return kOk;
}

XmlNode XmlDocument::GetDocumentNode() const
{
    return m_doc ? XmlNode(this, XmlNode::Kind::Node, m_doc) : XmlNode();
}

XmlNode XmlDocument::GetDocumentElement() const
{
    xmlNodePtr root = m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
    return root ? XmlNode(this, XmlNode::Kind::Node, root) : XmlNode();
}

int32_t XmlDocument::SelectNodes(const XmlNode& context, const std::string& xpath, std::vector<XmlNode>& nodes) const
{
    nodes.clear();
    if (!m_doc)
        return kErrorNoDocument;
    // Handles of another document are refused, and so are null, namespace and declaration handles,
    // whose m_node is not a tree node XPath could start from.
    if (context.m_document != this || context.m_kind != XmlNode::Kind::Node)
        return kErrorInvalidArgument;
    xmlXPathContextPtr xp = xmlXPathNewContext(m_doc);
    if (!xp)
        return kErrorXPath;
    xp->error = IgnoreError;
    RegisterNamespaces(xp, m_selectionNamespaces);
    xp->node = static_cast<xmlNodePtr>(context.m_node);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), xp);
    int32_t code = kOk;
    // An expression giving a number, string or boolean, such as count(//a), fails here although it
    // evaluated. An empty node set passes and leaves nodes empty.
    if (!result || result->type != XPATH_NODESET) {
        code = kErrorXPath;
    } else if (result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            if (node->type != XML_NAMESPACE_DECL) {
                nodes.push_back(XmlNode(this, XmlNode::Kind::Node, node));
                continue;
            }
            // XPath hands out copies of namespace nodes whose "next" is their element: find the
            // element's own declaration.
            auto* copy = reinterpret_cast<xmlNsPtr>(node);
            auto* element = reinterpret_cast<xmlNodePtr>(copy->next);
            if (!element || element->type != XML_ELEMENT_NODE)
                continue;
            // A declaration inherited from an ancestor is not in nsDef and gives no node: in <a
            // xmlns:p="u"><b/></a>, //a/namespace::p finds one and //b/namespace::p none.
            for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
                if (xmlStrEqual(ns->prefix, copy->prefix) && xmlStrEqual(ns->href, copy->href))
                    nodes.push_back(XmlNode(this, XmlNode::Kind::Namespace, ns));
        }
    }
    // Frees the namespace copies too, which is why the handles above point at the element's own
    // declarations.
    if (result)
        xmlXPathFreeObject(result);
    xmlXPathFreeContext(xp);
    return code;
}

int32_t XmlDocument::SetDeclaration(std::string_view text)
{
    if (!m_doc)
        return kErrorNoDocument;
    // Parsed into a local list first, so a malformed text changes neither the document nor the old
    // declaration.
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPseudoAttributes(text, pairs))
        return kErrorInvalidArgument;
    for (const auto& [name, value] : pairs) {
        if (name == "version") {
            // The document owns this string and frees it with xmlFree, so the old one is released
            // and the new one allocated by xmlStrdup. A value the text does not name stays as it
            // was in the tree.
            xmlFree(const_cast<xmlChar*>(m_doc->version));
            m_doc->version = xmlStrdup(BAD_CAST value.c_str());
        } else if (name == "encoding") {
            xmlFree(const_cast<xmlChar*>(m_doc->encoding));
            m_doc->encoding = xmlStrdup(BAD_CAST value.c_str());
        } else if (name == "standalone") {
            // Anything but "yes" counts as no.
            m_doc->standalone = value == "yes" ? 1 : 0;
        }
    }
    m_declaration = std::move(pairs);
    m_hasDeclaration = true;
    return kOk;
}

}  // namespace xml
