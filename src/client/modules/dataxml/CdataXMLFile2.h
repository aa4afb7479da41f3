#pragma once

#include "modules/dataxml/CdataXMLFile.h"

#include <cstdint>
#include <string>

// The DOM probe of an XML file: up to 1,024 bytes of its text, CDATA and comments (Shift-JIS),
// whether they are Japanese, and the file's code page from its XML declaration (65001 without one).
class CdataXMLFile2 : public CdataXMLFile {
public:
    // TRUE when the file parsed; japanese and codePage are set when the walk ended without a failed
    // call. On FALSE GetErrorText() holds the parse error.
    virtual bool LoadText(const std::string& path, int32_t& japanese, int32_t& codePage);
    // Appends the text below the node to the buffer; TRUE when the walk ended without a failed call.
    virtual bool CollectText(const xml::XmlNode& node, int depth);

    // The number of bytes collected.
    int GetCollected() const { return m_nCollected; }

private:
    int m_nCollected = 0;
    int m_bFull = 0;
    std::string m_strEncoding;
};
