/*
 * Checks the XML document tree and the event-driven reader on text given directly or written to a
 * test folder. A document is loaded with LoadText or LoadFile and then read through XmlNode
 * handles, which Walk flattens into type and name pairs for comparison with an expected list.
 * SelectNodes answers XPath queries with handles of the same kind, so its results can be compared
 * with those from Children and Attributes. Failures arrive as return codes, with the details in
 * GetParseError for a document and in CollectingHandler for the reader.
 */
#include "xml/XmlDocument.h"
#include "xml/XmlSaxReader.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace xml;

namespace {

// Binary mode writes the bytes unchanged, and the temporary stream closes before the return, so a
// parser can open the finished file at once.
void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Drops the success flag, so a node without a value reads as an empty string here. A test that
// cares about the difference calls XmlNode::Value itself.
std::string Value(const XmlNode& node)
{
    std::string value;
    node.Value(value);
    return value;
}

// Every node below (and including) the node, depth first, with its type and name.
void Walk(const XmlNode& node, std::vector<std::pair<int, std::string>>& out)
{
    out.emplace_back(node.Type(), node.Name());
    // Attributes are not children and so don't appear in the output.
    for (const XmlNode& child : node.Children())
        Walk(child, out);
}

// Joins the text pieces into one string, so a test doesn't depend on how the parser splits them.
// Nothing is reset between parses; use a new handler where earlier text or errors would confuse a
// check.
class CollectingHandler : public XmlSaxHandler {
public:
    void Characters(std::string_view utf8) override { text += utf8; }
    void Error(const XmlParseError& error) override { errors.push_back(error); }
    std::string text;
    std::vector<XmlParseError> errors;
};

}  // namespace

TEST(XmlDocument, NodeKindsFollowTheDomNumbering)
{
    XmlDocument doc;
    ASSERT_EQ(doc.LoadText("<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n"
                           "<!DOCTYPE doc [<!ENTITY co \"Kelmora\"> <!ENTITY % p \"x\"> <!ELEMENT doc ANY>]>\n"
                           "<!--c--><?pi data?><doc a=\"1\">t&co;<![CDATA[<x>]]><e/></doc>"),
              kOk);
    std::vector<std::pair<int, std::string>> nodes;
    Walk(doc.GetDocumentNode(), nodes);
    // The XML declaration counts as an instruction (7). The document type (10) lists the general
    // entity "co" with its replacement text, but neither the parameter entity nor the element
    // declaration. The reference (5) inside the element has the replacement text as its child too,
    // hence the #text right after it.
    const std::vector<std::pair<int, std::string>> expected = {
        {9, "#document"},  {7, "xml"},     {10, "doc"},  {6, "co"},
        {3, "#text"},      {8, "#comment"}, {7, "pi"},    {1, "doc"},
        {3, "#text"},      {5, "co"},       {3, "#text"}, {4, "#cdata-section"},
        {1, "e"},
    };
    EXPECT_EQ(nodes, expected);
    const XmlNode declaration = doc.GetDocumentNode().Children()[0];
    EXPECT_EQ(Value(declaration), "version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"");
    ASSERT_EQ(declaration.Attributes().size(), 3u);
    EXPECT_EQ(declaration.Attributes()[1].Name(), "encoding");
    EXPECT_EQ(Value(declaration.Attributes()[1]), "Shift_JIS");
    EXPECT_EQ(declaration.Attributes()[1].Type(), kAttributeNode);
    const XmlNode root = doc.GetDocumentElement();
    // Text expands the reference, "t" + "Kelmora" + "<x>", whereas Xml below writes the reference
    // and the CDATA section back as they stood.
    EXPECT_EQ(root.Text(), "tKelmora<x>");
    EXPECT_EQ(root.Xml(), "<doc a=\"1\">t&co;<![CDATA[<x>]]><e/></doc>");
    std::string none;
    // An element has no value of its own, which the flag tells apart from an empty one.
    EXPECT_FALSE(root.Value(none));
}

TEST(XmlDocument, IdentityIsTheNodeNotItsContent)
{
    XmlDocument doc;
    ASSERT_EQ(doc.LoadText("<doc><p>x</p><p>x</p></doc>"), kOk);
    const auto children = doc.GetDocumentElement().Children();
    ASSERT_EQ(children.size(), 2u);
    // The two paragraphs have the same name and text and still differ. Handles to one node are
    // equal even when they come from separate calls, as the next line shows.
    EXPECT_NE(children[0], children[1]);
    EXPECT_EQ(children[0], doc.GetDocumentElement().Children()[0]);
    std::vector<XmlNode> selected;
    // XPath counts from 1, so p[2] is children[1].
    ASSERT_EQ(doc.SelectNodes(doc.GetDocumentNode(), "/doc/p[2]", selected), kOk);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], children[1]);
}

TEST(XmlDocument, NoDeclarationNoFirstInstruction)
{
    XmlDocument doc;
    ASSERT_EQ(doc.LoadText("<doc/>"), kOk);
    EXPECT_FALSE(doc.HasDeclaration());
    ASSERT_EQ(doc.GetDocumentNode().Children().size(), 1u);
    EXPECT_EQ(doc.GetDocumentNode().Children()[0].Type(), kElementNode);
    // A created declaration becomes the document's first instruction.
    ASSERT_EQ(doc.SetDeclaration("version=\"1.0\" encoding=\"UTF-8\""), kOk);
    EXPECT_EQ(doc.GetDocumentNode().Children()[0].Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // An incomplete declaration is refused as an argument error.
    EXPECT_EQ(doc.SetDeclaration("version="), kErrorInvalidArgument);
}

TEST(XmlDocument, NamespacedNamesAndDeclarationsAsAttributes)
{
    XmlDocument doc;
    ASSERT_EQ(doc.LoadText("<w:document xmlns:w=\"urn:w\" xmlns=\"urn:d\" w:id=\"7\" b=\"2\"><w:p/></w:document>"), kOk);
    const XmlNode root = doc.GetDocumentElement();
    EXPECT_EQ(root.Name(), "w:document");
    std::vector<std::string> attributes;
    for (const XmlNode& a : root.Attributes())
        attributes.push_back(a.Name() + "=" + Value(a));
    EXPECT_EQ(attributes, (std::vector<std::string>{"xmlns:w=urn:w", "xmlns=urn:d", "w:id=7", "b=2"}));
    EXPECT_EQ(root.Attributes()[0].Xml(), "xmlns:w=\"urn:w\"");

    // XPath knows the prefixes the document's selection namespaces name, and only those.
    std::vector<XmlNode> nodes;
    // The document itself declares "w", yet the query fails until the prefix is registered for
    // selection.
    EXPECT_EQ(doc.SelectNodes(doc.GetDocumentNode(), "/w:document/w:p", nodes), kErrorXPath);
    // Both quote styles are accepted in the list.
    doc.SetSelectionNamespaces("xmlns:w='urn:w' xmlns:d=\"urn:d\"");
    ASSERT_EQ(doc.SelectNodes(doc.GetDocumentNode(), "/w:document/w:p", nodes), kOk);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Name(), "w:p");
    // The namespace axis leads to the same node that Attributes lists for the declaration. The
    // count of one also shows that SelectNodes replaces the earlier results and doesn't append to
    // them.
    ASSERT_EQ(doc.SelectNodes(root, "namespace::w", nodes), kOk);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0], root.Attributes()[0]);
}

TEST(XmlDocument, BlankTextIsDroppedOutsidePreservedSpace)
{
    XmlDocument doc;
    ASSERT_EQ(doc.LoadText("<doc>\n  <a> x </a>\n  <b xml:space=\"preserve\"> <c>  </c></b>\n"
                           "  <d xml:space=\"preserve\"><e xml:space=\"default\"> </e></d></doc>"),
              kOk);
    std::vector<std::pair<int, std::string>> nodes;
    Walk(doc.GetDocumentElement(), nodes);
    // The three texts are " x ", kept because it isn't all blank, the single space in "b", and the
    // two spaces in "c", which inherits "preserve". The element "e" switches back to "default" and
    // loses its blank.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "doc"}, {1, "a"}, {3, "#text"}, {1, "b"}, {3, "#text"}, {1, "c"}, {3, "#text"}, {1, "d"}, {1, "e"},
    };
    EXPECT_EQ(nodes, expected);
}

TEST(XmlDocument, ParseErrorsTellWhereAndWhy)
{
    TestFolder folder("xmldoc");
    const auto path = folder.Path() / "a b%20+c.xml";
    Write(path, "<doc>\n  <p>open\n</doc>\n");
    XmlDocument doc;
    const int32_t code = doc.LoadFile(path);
    EXPECT_LT(code, 0);
    EXPECT_FALSE(doc.IsLoaded());
    const XmlParseError& error = doc.GetParseError();
    EXPECT_EQ(error.code, code);
    EXPECT_EQ(error.kind, 2);
    EXPECT_EQ(error.line, 3);
    EXPECT_GT(error.column, 0);
    EXPECT_NE(error.reason.find("mismatch"), std::string::npos) << error.reason;
    // Each special character of the file name is escaped once: the space becomes %20, the plus
    // %2B, and the percent sign %25, which turns the literal "%20" into "%2520". The folder
    // separators stay as they are.
    EXPECT_EQ(error.url, (folder.Path() / "a%20b%2520%2Bc.xml").string());

    // The same document is loaded again, so its parse error must now describe the missing file.
    EXPECT_EQ(doc.LoadFile(folder.Path() / "missing.xml"), kErrorFileUnreadable);
    EXPECT_NE(doc.GetParseError().reason.find("missing.xml"), std::string::npos);
}

TEST(XmlDocument, HostileInputFailsQuicklyAndReadsNothingElse)
{
    TestFolder folder("xmlhostile");
    const auto canary = folder.Path() / "canary.txt";
    Write(canary, "SECRET-CANARY");
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lol\">";
    // Each level repeats the one before ten times, so l9 would expand to 3 × 10^9 characters from
    // a very short file.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><l>&l9;</l>";
    // The binary row states its length of 10 because its first byte is zero and would otherwise
    // end the string at once.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"entity bomb", laughs},
        {"external entity", "<!DOCTYPE d [<!ENTITY x SYSTEM \"file://" + canary.string() + "\">]><d>&x;</d>"},
        {"external DTD", "<!DOCTYPE d SYSTEM \"http://198.51.100.1/never.dtd\"><d/>"},
        {"parameter entity", "<!DOCTYPE d [<!ENTITY % x SYSTEM \"" + canary.string() + "\"> %x;]><d/>"},
        {"truncated", "<?xml version=\"1.0\"?><doc><p>text"},
        {"binary", std::string("\x00\xFF\x13\x89PK\x03\x04<\x01", 10)},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = folder.Path() / "in.xml";
        Write(path, row.bytes);
        const auto start = std::chrono::steady_clock::now();
        XmlDocument doc;
        const int32_t code = doc.LoadFile(path);
        // This row has to be refused. The others may load or fail, as long as the checks below
        // hold.
        if (std::string(row.name) == "entity bomb") {
            EXPECT_LT(code, 0) << "libxml2's amplification limit stays";
        }
        if (code == kOk) {
            // Accepted only without anything from outside in it.
            EXPECT_EQ(doc.GetDocumentElement().Xml().find("SECRET"), std::string::npos);
            // The limit of 1,048,576 bytes shows that no runaway expansion took place.
            EXPECT_LT(doc.GetDocumentElement().Text().size(), 1u << 20);
        } else {
            EXPECT_FALSE(doc.GetParseError().reason.empty());
        }
        CollectingHandler sax;
        // The return code is left unchecked on purpose of the same freedom: what counts is the
        // text that reached the handler.
        XmlSaxReader().ParseFile(path, sax);
        EXPECT_EQ(sax.text.find("SECRET"), std::string::npos);
        EXPECT_LT(sax.text.size(), 1u << 20);
        // The clock started before the document was loaded, so the five seconds cover both
        // parsers.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST(XmlSaxReader, DeliversTextAndErrors)
{
    TestFolder folder("xmlsax");
    const auto path = folder.Path() / "s.xml";
    // Plain text, a CDATA section and an escaped ampersand must all arrive as characters, in
    // document order.
    Write(path, "<doc>a<![CDATA[b]]>&amp;c</doc>");
    CollectingHandler good;
    EXPECT_EQ(XmlSaxReader().ParseFile(path, good), kOk);
    EXPECT_EQ(good.text, "ab&c");
    EXPECT_TRUE(good.errors.empty());

    Write(path, "<doc>a</dog>");
    CollectingHandler bad;
    EXPECT_LT(XmlSaxReader().ParseFile(path, bad), 0);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_EQ(bad.errors[0].kind, 2);
    EXPECT_EQ(bad.errors[0].line, 1);
    EXPECT_EQ(XmlSaxReader().ParseFile(folder.Path() / "none.xml", bad), kErrorFileUnreadable);
}
