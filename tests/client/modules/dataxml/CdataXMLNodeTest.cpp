/*
 * Tests the node side of an XML wrapper: building an XPath for a node, selecting by XPath,
 * labelling nodes for a tree and reading their text, markup and attributes. The fixture keeps one
 * CdataXML object and parses UTF-8 literals with it, so the result code and error text that a call
 * leaves behind can be checked right after it. Node text comes back in Shift-JIS, which is why
 * expected strings outside ASCII go through a conversion before they are compared.
 */
#include "modules/dataxml/CdataXML.h"

#include "codepage/CodePage.h"

#include <gtest/gtest.h>

namespace {

std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

class CdataXMLNodeTest : public ::testing::Test {
protected:
    std::unique_ptr<xml::XmlDocument> Parse(const std::string& text)
    {
        // A fatal ASSERT cannot be used in a function that returns a value. A failed parse is
        // therefore recorded with its error text, and null still goes back to the caller.
        auto doc = xml.ParseXmlText(text);
        EXPECT_NE(doc, nullptr) << xml.GetErrorText();
        return doc;
    }
    std::string PathOf(const xml::XmlDocument& doc, const xml::XmlNode& target)
    {
        std::string path;
        // True tells only that the call did not fail. It also comes back for a target in another
        // document, so callers have to compare the path itself.
        EXPECT_TRUE(xml.MakeXPath(doc, doc.GetDocumentNode(), target, "", path));
        return path;
    }
    xml::XmlNode Select(const xml::XmlDocument& doc, const std::string& xpath)
    {
        return xml.SelectSingleNode(doc, xpath);
    }

    CdataXML xml;
};

TEST_F(CdataXMLNodeTest, PathsCarryPositionsOnlyWhereNeeded)
{
    auto doc = Parse("<doc><p id=\"1\">a<b/>second<!--c--></p><p>x</p><q>y</q></doc>");
    // A position appears only among siblings of the same kind: doc has two p elements, so the
    // second is p[2], while the single q has none. The b element splits the text of the first p
    // into two nodes, which makes "second" text()[2]. An attribute yields the path of its element.
    const struct {
        const char* select;
        const char* path;
    } rows[] = {
        {"/doc/p[2]", "/doc/p[2]"},
        {"/doc/q", "/doc/q"},
        {"/doc/p[1]/@id", "/doc/p[1]"},
        {"/doc/p[1]/text()[2]", "/doc/p[1]/text()[2]"},
        {"/doc/p[1]/comment()", "/doc/p[1]/comment()"},
        {"/doc/q/text()", "/doc/q/text()"},
        {"/doc", "/doc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.select);
        const xml::XmlNode target = Select(*doc, row.select);
        ASSERT_TRUE(target);
        EXPECT_EQ(PathOf(*doc, target), row.path);
        EXPECT_EQ(Select(*doc, PathOf(*doc, target)), target.Type() == xml::kAttributeNode ? Select(*doc, "/doc/p[1]") : target);
    }
    // A target elsewhere leaves the path empty; a path already found is kept.
    auto other = Parse("<doc/>");
    std::string path;
    EXPECT_TRUE(xml.MakeXPath(*doc, doc->GetDocumentNode(), other->GetDocumentElement(), "", path));
    EXPECT_EQ(path, "");
    path = "/kept";
    EXPECT_TRUE(xml.MakeXPath(*doc, doc->GetDocumentNode(), Select(*doc, "/doc/q"), "", path));
    EXPECT_EQ(path, "/kept");
}

TEST_F(CdataXMLNodeTest, NamespacedPathsNeedTheSelectionNamespaces)
{
    auto doc = Parse("<w:document xmlns:w=\"urn:w\"><w:body><w:p/><w:p/></w:body></w:document>");
    // Reached by child index, because a query with the w prefix cannot work until the selection
    // namespaces are set.
    const xml::XmlNode second = doc->GetDocumentElement().Children()[0].Children()[1];
    std::string path;
    EXPECT_FALSE(xml.MakeXPath(*doc, doc->GetDocumentNode(), second, "", path)) << "an unknown prefix fails the call";
    EXPECT_LT(xml.GetResultCode(), 0);
    doc->SetSelectionNamespaces("xmlns:w='urn:w'");
    EXPECT_EQ(xml.GetSelectionNamespaces(*doc), "xmlns:w='urn:w'");
    EXPECT_EQ(PathOf(*doc, second), "/w:document/w:body/w:p[2]");
}

TEST_F(CdataXMLNodeTest, LabelsByNodeKind)
{
    auto doc = Parse("<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY e \"Ent\">]>"
                     "<doc><p id=\"1\" lang=\"en\">  日本語 </p><!-- one\r\ntwo\nthree --><?pi  go  ?>"
                     "<![CDATA[cd]]>&e;<q/></doc>");
    const xml::XmlNode root = doc->GetDocumentElement();
    // Entity references stay nodes of their own instead of melting into the text, so &e; is
    // children[4] and q is children[5].
    const auto children = root.Children();
    const struct {
        xml::XmlNode node;
        std::string label;
    } rows[] = {
        {doc->GetDocumentNode(), "#document"},
        {doc->GetDocumentNode().Children()[0], "xml (version=\"1.0\")"},
        {doc->GetDocumentNode().Children()[1], "doc"},
        {doc->GetDocumentNode().Children()[1].Children()[0], "e (Ent)"},
        {children[0], "p (id=1 lang=en)"},
        {children[0].Attributes()[0], "1"},
        {children[0].Children()[0], Sjis("日本語")},
        {children[1], "one two three"},
        {children[2], "pi (go)"},
        {children[3], "cd"},
        {children[4], "e (Ent)"},
        {children[5], "q"},
        {xml::XmlNode(), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        int image = -1, selected = -1;
        const int type = xml.GetNodeType(row.node);
        EXPECT_EQ(xml.GetNodeLabel(row.node, type, image, selected), row.label);
        // The two image indexes follow from the node type alone: a null node has type 0 and so
        // gets images 0 and 13.
        EXPECT_EQ(image, type);
        EXPECT_EQ(selected, type + 13);
    }
}

TEST_F(CdataXMLNodeTest, NodeOperationsConvertTextAndRecordFailures)
{
    // Parsed as UTF-8 although the declaration names another encoding.
    auto doc = Parse("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><doc a=\"&amp;①\">髙𠮷<e/></doc>");
    const xml::XmlNode root = doc->GetDocumentElement();
    // The second character, U+20BB7, has no Shift-JIS form and is written as its decimal
    // reference, 134071.
    EXPECT_EQ(xml.GetNodeText(root), Sjis("髙") + "&#134071;");
    EXPECT_EQ(xml.GetNodeXml(root), "<doc a=\"&amp;" + Sjis("①") + "\">" + Sjis("髙") + "&#134071;<e/></doc>");
    std::string value;
    EXPECT_TRUE(xml.GetAttributes(root, "a", value));
    // The attribute's value is unescaped, while GetNodeXml above keeps the &amp; of the markup.
    EXPECT_EQ(value, "&" + Sjis("①"));
    EXPECT_FALSE(xml.GetAttributes(root, "b", value));
    EXPECT_TRUE(xml.HasChildNodes(root));
    EXPECT_FALSE(xml.HasChildNodes(root.Children()[1]));
    EXPECT_EQ(xml.GetNodeValue(root), "");

    std::vector<xml::XmlNode> list;
    const std::string all = "//e";
    EXPECT_EQ(xml.GetChildNodes(doc->GetDocumentNode(), list, &all), 1);
    const std::string broken = "//[";
    // A malformed query gives -1 rather than 0, so a caller can tell an error from an empty
    // result.
    EXPECT_EQ(xml.GetChildNodes(doc->GetDocumentNode(), list, &broken), -1);
    EXPECT_EQ(xml.GetErrorText(), "(C00CF003):\r\n");
    EXPECT_EQ(xml.GetChildNodes(xml::XmlNode(), list), -1);
    EXPECT_EQ(xml.GetNodeType(xml::XmlNode()), 0);
    EXPECT_FALSE(Select(*doc, ""));
    EXPECT_FALSE(Select(*doc, "/none"));
    EXPECT_EQ(xml.GetDocumentElement(*doc), root);

    EXPECT_EQ(xml.ParseXmlText("<doc>"), nullptr);
    // Unlike node text, the error text is compared with a UTF-8 literal as it stands.
    EXPECT_EQ(xml.GetErrorText().rfind("XMLパースエラー(", 0), 0u);
}

}  // namespace
