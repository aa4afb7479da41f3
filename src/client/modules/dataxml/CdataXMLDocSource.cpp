/*
 * Hands an XML document to its importer as text nodes and takes back the sentence ranges found for
 * them. Load makes one node per piece, the importer works on the nodes, and RefreshOutline then
 * writes the resulting line numbers to the pieces. Pieces and nodes are matched by index, so
 * neither list may be reordered in between.
 */
#include "modules/dataxml/CdataXMLDocSource.h"

#include "modules/data/CdataNBase.h"

CdataXMLDocSource::CdataXMLDocSource(CdataXMLDoc& doc, CdataNBase& pair, std::function<void(CdataXMLDoc&)> outline)
    : m_doc(doc), m_pair(pair), m_outline(std::move(outline))
{
}

bool CdataXMLDocSource::Load(const char* path)
{
    // Cleared before any check, so a failed load leaves no nodes of the previous document.
    m_pieces.clear();
    m_nodes.clear();
    if (path == nullptr || !m_doc.Load(path))
        return false;
    m_pieces = m_doc.MakeImportPieces();
    m_nodes.reserve(m_pieces.size());
    for (const CdataXMLDoc::Dpiece& piece : m_pieces) {
        DdataXmlTextNode node;
        node.strText = piece.text;
        // Every piece is a sentence of its own: a unit already holds its whole element.
        node.pParent = piece.parent;
        node.bAttribute = piece.attribute;
        node.bUnit = piece.unit;
        m_nodes.push_back(std::move(node));
    }
    return true;
}

void CdataXMLDocSource::RefreshOutline()
{
    // The import has made the sentences: the records keep their lines from here on.
    for (size_t k = 0; k < m_pieces.size() && k < m_nodes.size(); ++k) {
        const DdataXmlTextNode& node = m_nodes[k];
        // A node with no valid range, such as first 0 or last below first, leaves its piece's
        // lines as they were.
        if (node.nFirstSent < 1 || node.nLastSent < node.nFirstSent)
            continue;
        m_doc.SetPieceLines(m_pieces[k], m_pair.SentToLine(node.nFirstSent), m_pair.SentToLine(node.nLastSent));
    }
    if (m_outline)
        m_outline(m_doc);
}

bool CdataXMLDocSource::Save(const char* path, const char* encodingName, int mode)
{
    if (path == nullptr || !m_doc.IsLoaded())
        return false;
    // A null or empty name keeps the encoding the document already has.
    if (encodingName != nullptr && *encodingName != '\0')
        m_doc.SetEncoding(encodingName);
    return m_doc.Save(path, mode);
}

namespace {

// The XML original together with its importer's view of it.
class CdataXMLPairDoc : public CdataXMLDoc {
public:
    CdataXMLPairDoc(CdataNBase& pair, CdataAppParam* settings, std::function<void(CdataXMLDoc&)> outline)
        : CdataXMLDoc(&pair, settings), m_source(*this, pair, std::move(outline))
    {
    }
    CdataXMLDocSource& Source() { return m_source; }

private:
    CdataXMLDocSource m_source;
};

}  // namespace

void UseXmlDocuments(DdataNServices& services, CdataAppParam* settings, std::function<void(CdataXMLDoc&)> outline)
{
    services.makeXmlDoc = [settings, outline](CdataNBase& pair) -> std::unique_ptr<CdataXMLDocLink> {
        auto doc = std::make_unique<CdataXMLPairDoc>(pair, settings, outline);
        // The importer gets a raw pointer into the document, valid only while that document lives.
        // Without a CdataNIo the document is still made, just not linked.
        if (auto* io = dynamic_cast<CdataNIo*>(pair.GetIo()))
            io->SetXmlSource(&doc->Source());
        return doc;
    };
}
