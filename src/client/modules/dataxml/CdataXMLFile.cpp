#include "modules/dataxml/CdataXMLFile.h"

#include "modules/data/CdataWorkFile.h"
#include "modules/dataxml/CdataXMLFile2.h"

#include "xml/XmlProgramText.h"
#include "xml/XmlSaxReader.h"

#include <cstring>

// Appends each text chunk whole while it fits; whitespace-only chunks are skipped. Once a chunk
// would pass the capacity, nothing more is taken, not even part of it.
class CdataXMLFile::ContentHandler : public xml::XmlSaxHandler {
public:
    explicit ContentHandler(CdataXMLFile& owner) : m_owner(owner) {}

    void Characters(std::string_view utf8) override
    {
        if (m_full)
            return;
        const std::string text = xml::ToProgramText(utf8);
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            return;
        const size_t n = text.size();
        if (m_position + n > static_cast<size_t>(m_owner.m_nCapacity)) {
            m_full = true;
            return;
        }
        std::memcpy(m_owner.m_text.data() + m_position, text.data(), n);
        m_position += n;
    }
    void Error(const xml::XmlParseError& error) override
    {
        m_owner.RecordSaxError(error.kind, error.code, error.line, error.column, error.reason);
    }
    void EndDocument()
    {
        m_owner.m_text[m_position] = '\0';
        m_owner.m_nCapacity = static_cast<int>(m_position);
    }

private:
    CdataXMLFile& m_owner;
    size_t m_position = 0;
    bool m_full = false;
};

void CdataXMLFile::StartBuffer(int capacity)
{
    m_nCapacity = capacity;
    m_text.assign(static_cast<size_t>(capacity) + 1, '\0');
}

bool CdataXMLFile::ReadText(const std::string& path, int32_t& japanese)
{
    SetResult(xml::kOk);
    StartBuffer(kProbeBytes);
    ContentHandler handler(*this);
    xml::XmlSaxReader reader;
    if (SetResult(reader.ParseFile(path, handler))) {
        handler.EndDocument();
        japanese = CdataWorkFile::IsJapaneseText(m_text.data(), static_cast<size_t>(m_nCapacity)) ? 1 : 0;
        return true;
    }
    // The SAX parse failed: the DOM probe answers, and its error is the one to show.
    CdataXMLFile2 probe;
    int32_t codePage = 0;
    const bool loaded = probe.LoadText(path, japanese, codePage);
    TakeErrorOf(probe);
    return loaded;
}
