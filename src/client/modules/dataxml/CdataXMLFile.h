#pragma once

#include "modules/dataxml/CdataXML.h"

#include <cstdint>
#include <string>
#include <vector>

// The SAX probe of an XML file: collects up to 1,024 bytes of its character data (Shift-JIS) and
// tells whether it is Japanese. A file the SAX parse refuses goes to the DOM probe.
class CdataXMLFile : public CdataXML {
public:
    static constexpr int kProbeBytes = 1024;

    // TRUE when the file parsed (by SAX, or else by the DOM probe); japanese is then 1 or 0. On
    // FALSE GetErrorText() tells why.
    virtual bool ReadText(const std::string& path, int32_t& japanese);

    // The collected bytes and the capacity the probe left (the count collected once it ended).
    const char* GetText() const { return m_text.data(); }
    int GetCapacity() const { return m_nCapacity; }

protected:
    // A zeroed buffer of capacity + 1 bytes.
    void StartBuffer(int capacity);

    std::vector<char> m_text;
    int m_nCapacity = 0;

private:
    class ContentHandler;
};
