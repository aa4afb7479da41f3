#pragma once

#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base of the XML classes: the result of the last XML call, the last parse error and the text
// that callers show for it, and the node operations every XML class uses. Texts given to and taken
// from the nodes are Shift-JIS (a character Shift-JIS cannot hold travels as "&#N;"); error texts are
// UTF-8. Operations answer their failure value rather than throw. GUI thread only; not copyable.
class CdataXML {
public:
    CdataXML() = default;
    virtual ~CdataXML() = default;
    CdataXML(const CdataXML&) = delete;
    CdataXML& operator=(const CdataXML&) = delete;

    virtual bool Load(const std::string& /*path*/) { return false; }
    virtual bool IsLoaded() const { return false; }
    virtual bool IsUserTagTable() const { return false; }
    virtual bool Validate(const std::string& /*path*/) { return false; }
    // A diagnostic walk without output.
    virtual void DumpTree(const xml::XmlNode& node, int level);

    // Stores the code as the result code; TRUE when it is not negative.
    bool SetResult(int32_t code);
    int32_t GetResultCode() const { return m_nResult; }
    // Takes the document's parse error as the last error (kind 2, source the decoded URL).
    void RecordParseError(const xml::XmlDocument& document);
    // Takes an error of a SAX parse; the source stays as it is.
    void RecordSaxError(int kind, int32_t code, int line, int column, const std::string& message);
    // The text that tells the user about the last error, or about a failed call; empty when neither.
    std::string GetErrorText() const;
    // Lets the caller's window handle its messages during long walks; may be empty.
    void SetMessagePump(std::function<void()> pump) { m_pump = std::move(pump); }

    // Node operations; each records its result code.
    int GetNodeType(const xml::XmlNode& node);
    std::string GetNodeValue(const xml::XmlNode& node);
    std::string GetNodeText(const xml::XmlNode& node);
    std::string GetNodeXml(const xml::XmlNode& node);
    bool HasChildNodes(const xml::XmlNode& node);
    // With an XPath, the nodes it selects from the node; without, the node's children. The list's
    // length, or -1 when a call failed.
    int GetChildNodes(const xml::XmlNode& node, std::vector<xml::XmlNode>& list, const std::string* xpath = nullptr);
    // The value of the node's attribute of that name; FALSE when it has none.
    bool GetAttributes(const xml::XmlNode& node, const std::string& name, std::string& value);
    xml::XmlNode GetDocumentElement(const xml::XmlDocument& document);
    std::string GetSelectionNamespaces(const xml::XmlDocument& document);
    // The first node an XPath selects from the document; null without an XPath or a match.
    xml::XmlNode SelectSingleNode(const xml::XmlDocument& document, const std::string& xpath);
    // A new document holding the text, parsed as UTF-8 whatever its declaration says; null (with the
    // parse error recorded) when it does not parse.
    std::unique_ptr<xml::XmlDocument> ParseXmlText(const std::string& text);
    // The XPath of the target when it lies below the parent, with positions only where they are
    // needed; path stays empty otherwise (and is left alone when not empty). FALSE when a call failed.
    bool MakeXPath(const xml::XmlDocument& context, const xml::XmlNode& parent, const xml::XmlNode& target,
                   const std::string& prefix, std::string& path);
    // The node's outline label, with the image (the node type) and the selected image (type + 13).
    std::string GetNodeLabel(const xml::XmlNode& node, int type, int& image, int& selectedImage);

protected:
    void PumpMessages() const
    {
        if (m_pump)
            m_pump();
    }
    // Copies the result and error members of another object.
    void TakeErrorOf(const CdataXML& other);

private:
    int32_t m_nResult = 0;
    int m_nErrorKind = 0;
    std::string m_strErrorSource;
    int m_nLine = -1;
    int m_nColumn = -1;
    std::string m_strErrorReason;
    std::function<void()> m_pump;
};
