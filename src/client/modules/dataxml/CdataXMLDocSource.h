#pragma once

#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/importexport/CdataNIo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdataAppParam;
class CdataNBase;

// The XML original of a pair document as its importer reads and writes it: each text-bearing
// record outside a unit is one text node, each unit one node holding its markup joined in table
// order; the lines the import makes are stored back into the records. GUI thread only.
class CdataXMLDocSource : public CdataXmlSource {
public:
    // doc and pair are not owned and must outlive the object; outline (may be empty) refreshes the
    // main window's outline pane from the document.
    CdataXMLDocSource(CdataXMLDoc& doc, CdataNBase& pair, std::function<void(CdataXMLDoc&)> outline);

    bool Load(const char* path) override;
    std::string GetErrorText() const override { return m_doc.GetErrorText(); }
    std::vector<DdataXmlTextNode>& GetTextNodes() override { return m_nodes; }
    void RefreshOutline() override;
    std::string GetEncodingName() const override { return m_doc.GetEncoding(); }
    bool Save(const char* path, const char* encodingName, int mode) override;

private:
    CdataXMLDoc& m_doc;
    CdataNBase& m_pair;
    std::function<void(CdataXMLDoc&)> m_outline;
    std::vector<CdataXMLDoc::Dpiece> m_pieces;
    std::vector<DdataXmlTextNode> m_nodes;
};

// What a pair document is built with so that its XML original is a CdataXMLDoc read and written by
// its importer. settings (may be null) is not owned and must outlive the documents.
void UseXmlDocuments(DdataNServices& services, CdataAppParam* settings,
                     std::function<void(CdataXMLDoc&)> outline = {});
