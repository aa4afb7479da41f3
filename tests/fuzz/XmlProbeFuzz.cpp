// Feeds arbitrary bytes to the language probes of an XML file (SAX, then DOM) and walks the parsed
// document as the outline does: the label and the XPath of every node, up to a few hundred.

#include "FuzzFile.h"
#include "modules/dataxml/CdataXMLFile.h"
#include "modules/dataxml/CdataXMLFile2.h"

#include <cstdio>

namespace {

void Walk(CdataXML& xml, const xml::XmlDocument& doc, const xml::XmlNode& node, int& budget)
{
    if (--budget < 0)
        return;
    int image = 0, selected = 0;
    xml.GetNodeLabel(node, xml.GetNodeType(node), image, selected);
    std::string path;
    if (budget % 16 == 0)
        xml.MakeXPath(doc, doc.GetDocumentNode(), node, "", path);
    for (const xml::XmlNode& attribute : node.Attributes())
        xml.GetNodeLabel(attribute, xml.GetNodeType(attribute), image, selected);
    for (const xml::XmlNode& child : node.Children())
        Walk(xml, doc, child, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".xml";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    int32_t japanese = 0, codePage = 0;
    CdataXMLFile sax;
    if (!sax.ReadText(path, japanese))
        sax.GetErrorText();
    CdataXMLFile2 dom;
    dom.LoadText(path, japanese, codePage);
    xml::XmlDocument doc;
    if (doc.LoadFile(path) == xml::kOk) {
        CdataXML walker;
        int budget = 300;
        Walk(walker, doc, doc.GetDocumentNode(), budget);
    }
    std::remove(path.c_str());
    return 0;
}
