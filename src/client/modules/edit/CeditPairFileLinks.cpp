/*
 * Stores the document's package and XML in the pair file as blocks led by a 64-bit size. The
 * blocks carry no tags, so loading has to read them in the order they were saved. Each method
 * stops at the first failure and returns false.
 */
#include "modules/edit/CeditPairFileLinks.h"

#include "modules/edit/CeditFileIo.h"

namespace {

bool WriteBytes(CeditFileWriter& file, const std::vector<uint8_t>& bytes)
{
    return file.WriteLE<uint64_t>(bytes.size()) == 0 && file.Write(bytes.data(), bytes.size()) == 0;
}

bool ReadBytes(CeditByteCursor& file, std::vector<uint8_t>& bytes)
{
    uint64_t size = 0;
    // A size beyond the bytes left is refused before anything is taken, and bytes keeps its
    // content.
    if (!file.Read(size) || size > file.Remaining()) return false;
    const uint8_t* p = file.Take(static_cast<size_t>(size));
    bytes.assign(p, p + size);
    return true;
}

} // namespace

bool CtaMiroDocStandIn::SaveOOXML(CeditFileWriter& file) { return WriteBytes(file, m_package); }

bool CtaMiroDocStandIn::LoadOOXML(CeditByteCursor& file, uint16_t /*code*/) { return ReadBytes(file, m_package); }

bool CtaMiroDocStandIn::SaveXmlPayload(CeditFileWriter& file)
{
    if (file.WriteLE<int32_t>(m_bHasOriginalXml ? 1 : 0) != 0) return false;
    if (m_bHasOriginalXml && !WriteBytes(file, m_originalXml)) return false;
    return WriteBytes(file, m_xml);
}

bool CtaMiroDocStandIn::LoadXmlPayload(CeditByteCursor& file)
{
    int32_t count = 0;
    if (!file.Read(count)) return false;
    m_bHasOriginalXml = count >= 1;
    // Cleared before reading, so a short or failed payload leaves no XML from the document loaded
    // before.
    m_originalXml.clear();
    m_xml.clear();
    if (count >= 1 && !ReadBytes(file, m_originalXml)) return false;
    // Without an original the document's XML still follows when the writer put it there.
    if (count < 1 && file.Remaining() == 0) return true;
    return ReadBytes(file, m_xml);
}
