#include "modules/edit/CeditPairFileLinks.h"

#include "modules/edit/CeditFileIo.h"

#include <cstring>

namespace {

constexpr size_t kMaxBlock = 64000;
const char kDefwordMarker[] = "DFWD0000";

std::vector<uint8_t> ModeBlock(int32_t a, int32_t b, int32_t c)
{
    std::vector<uint8_t> out;
    for (int32_t v : {a, b, c}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    return out;
}

bool FirstValueMarks(const uint8_t* block, size_t length)
{
    if (block == nullptr || length < 4) return false;
    int32_t first = 0;
    std::memcpy(&first, block, 4);
    return first < 0;
}

bool WriteBytes(CeditFileWriter& file, const std::vector<uint8_t>& bytes)
{
    return file.WriteLE<uint64_t>(bytes.size()) == 0 && file.Write(bytes.data(), bytes.size()) == 0;
}

bool ReadBytes(CeditByteCursor& file, std::vector<uint8_t>& bytes)
{
    uint64_t size = 0;
    if (!file.Read(size) || size > file.Remaining()) return false;
    const uint8_t* p = file.Take(static_cast<size_t>(size));
    bytes.assign(p, p + size);
    return true;
}

} // namespace

void CeditDocParamStandIn::Reset()
{
    for (int32_t i = 0; i < 13; ++i) m_options[i] = i;
    m_dictList = {'D', 'E', 'F'};
    m_dictIds.Clear();
    m_appliedIds.Clear();
    m_modeData = ModeBlock(-1, 0x1 | 0x2, 1);
    m_spellData = ModeBlock(-1, 1, 2);
    m_strDefwords.clear();
    m_strStyleName.clear();
    m_wFileRead = 0;
}

std::vector<uint8_t> CeditDocParamStandIn::GetTransOptions()
{
    std::vector<uint8_t> out(sizeof m_options);
    std::memcpy(out.data(), m_options, out.size());
    return out;
}

bool CeditDocParamStandIn::SetTransOptions(const uint8_t* block, size_t length)
{
    const size_t count = length / 4;
    for (size_t i = 0; i < count && i < 13; ++i) std::memcpy(&m_options[i], block + 4 * i, 4);
    return count <= 13;
}

bool CeditDocParamStandIn::SaveDict(std::vector<uint8_t>& block)
{
    block = m_dictList;
    return true;
}

bool CeditDocParamStandIn::LoadDict(const uint8_t* block, size_t length)
{
    if (block == nullptr || length == 0 || length > kMaxBlock) return false;
    m_dictList.assign(block, block + length);
    return true;
}

bool CeditDocParamStandIn::SetModeData(const uint8_t* block, size_t length)
{
    if (!FirstValueMarks(block, length)) return false;
    m_modeData.assign(block, block + length);
    return true;
}

bool CeditDocParamStandIn::SetSpellData(const uint8_t* block, size_t length)
{
    if (!FirstValueMarks(block, length)) return false;
    m_spellData.assign(block, block + length);
    return true;
}

bool CeditDocParamStandIn::MakeDefwordBlock(std::vector<uint8_t>& block)
{
    if (m_bDefwordFails) return false;
    block.assign(kDefwordMarker, kDefwordMarker + 8);
    block.push_back(1);
    block.insert(block.end(), m_strDefwords.begin(), m_strDefwords.end());
    return true;
}

bool CeditDocParamStandIn::ReadDefwordBlock(const uint8_t* block, size_t length)
{
    if (block == nullptr || length < 9 || std::memcmp(block, kDefwordMarker, 8) != 0) return false;
    m_strDefwords.assign(reinterpret_cast<const char*>(block) + 9, length - 9);
    return true;
}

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
    m_originalXml.clear();
    m_xml.clear();
    if (count >= 1 && !ReadBytes(file, m_originalXml)) return false;
    // Without an original the document's XML still follows when the writer put it there.
    if (count < 1 && file.Remaining() == 0) return true;
    return ReadBytes(file, m_xml);
}
