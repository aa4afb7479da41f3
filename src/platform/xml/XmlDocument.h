#pragma once

#include "xml/XmlNode.h"
#include "xml/XmlResult.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlDoc;

namespace xml {

// One parsed XML document over libxml2. Parsing never reaches the network or another file, keeps
// libxml2's entity limits, substitutes no entity and drops text that is only white space, except
// inside xml:space="preserve". Every operation answers a result code (XmlResult.h) and keeps the first
// parse error of the last load. Not thread-safe; not copyable.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses a file, in the encoding its bytes and declaration name. kOk, or a negative code with
    // GetParseError() telling why; the document is then empty.
    int32_t LoadFile(const std::filesystem::path& path);
    // Parses a file with its DTD and checks it against the DTD. The DTD and external entities are
    // read only from the given folders (the file's own folder among them when wanted); every other
    // external load is refused and reported. No entity is substituted. kOk when the file is
    // well-formed and valid, else a negative code with GetParseError() telling why; the document is
    // then empty.
    int32_t LoadFileValidating(const std::filesystem::path& path, const std::vector<std::filesystem::path>& folders);
    // Parses UTF-8 text in memory as UTF-8, whatever encoding its declaration names.
    int32_t LoadText(std::string_view utf8);
    bool IsLoaded() const { return m_doc != nullptr; }
    const XmlParseError& GetParseError() const { return m_error; }
    // The loaded file's path with "%", "+" and blanks percent-escaped, as a URL names it.
    const std::string& GetUrl() const { return m_url; }

    // The document node, null when nothing is loaded.
    XmlNode GetDocumentNode() const;
    // The root element, null when there is none.
    XmlNode GetDocumentElement() const;

    // The namespace prefixes that XPath expressions may use: "xmlns:p='uri' xmlns:q=\"uri\"".
    void SetSelectionNamespaces(std::string value) { m_selectionNamespaces = std::move(value); }
    const std::string& GetSelectionNamespaces() const { return m_selectionNamespaces; }
    // The nodes an XPath expression selects from the context node, in document order. kOk when the
    // expression evaluated (also to nothing), kErrorXPath when it is not valid or not a node set.
    int32_t SelectNodes(const XmlNode& context, const std::string& xpath, std::vector<XmlNode>& nodes) const;

    // The XML declaration: whether there is one, and its pseudo-attributes as written.
    bool HasDeclaration() const { return m_hasDeclaration; }
    const std::vector<std::pair<std::string, std::string>>& GetDeclaration() const { return m_declaration; }
    // Creates or replaces the declaration from its text ("version=\"1.0\" encoding=\"UTF-8\""); the
    // version, encoding and standalone values become the document's own. kErrorInvalidArgument when
    // the text is not a list of pseudo-attributes.
    int32_t SetDeclaration(std::string_view text);

    // Writes well-formed UTF-8 XML text to a file in the named encoding (the declaration names it;
    // characters the encoding lacks become character references). kOk, kErrorInvalidArgument when
    // the text is not well-formed or the encoding unknown, kErrorFileUnreadable when the file could
    // not be written.
    static int32_t WriteEncoded(const std::filesystem::path& path, std::string_view utf8, const std::string& encoding);

private:
    friend class XmlNode;
    int32_t Parse(std::string_view bytes, const char* url, const char* encoding, int options);
    void Clear();

    _xmlDoc* m_doc = nullptr;
    XmlParseError m_error;
    std::string m_url;
    std::string m_selectionNamespaces;
    bool m_hasDeclaration = false;
    std::vector<std::pair<std::string, std::string>> m_declaration;
};

}  // namespace xml
