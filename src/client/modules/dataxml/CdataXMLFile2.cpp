/*
 * Parses an XML file into a DOM and walks it depth first, gathering a small text sample from which
 * the language is judged, and picking up the declared encoding on the way. Buffer, count and full
 * flag are members shared by the whole recursion, so LoadText resets them before each walk.
 */
#include "modules/dataxml/CdataXMLFile2.h"

#include "modules/data/CdataMLang.h"
#include "modules/data/CdataWorkFile.h"

#include <cstring>

bool CdataXMLFile2::LoadText(const std::string& path, int32_t& japanese, int32_t& codePage)
{
    xml::XmlDocument document;
    if (!SetResult(document.LoadFile(path))) {
        RecordParseError(document);
        return false;
    }
    StartBuffer(kProbeBytes);
    m_nCollected = 0;
    m_bFull = 0;
    m_strEncoding.clear();
    // A walk that fails leaves japanese and codePage untouched although the result is still true,
    // so callers should set them beforehand.
    if (CollectText(document.GetDocumentNode(), 0)) {
        japanese = CdataWorkFile::IsJapaneseText(m_text.data(), static_cast<size_t>(m_nCollected)) ? 1 : 0;
        codePage = m_strEncoding.empty() ? 65001 : CdataMLang::GetCodePageOfCharset(m_strEncoding);
    }
    return true;
}

bool CdataXMLFile2::CollectText(const xml::XmlNode& node, int depth)
{
    PumpMessages();
    std::vector<xml::XmlNode> children;
    if (GetChildNodes(node, children) < 0 || m_bFull)
        return false;
    bool result = false;
    for (const xml::XmlNode& child : children) {
        const int type = GetNodeType(child);
        bool appended = false;
        if (type == xml::kTextNode || type == xml::kCDataSectionNode || type == xml::kCommentNode) {
            const std::string value = GetNodeValue(child);
            // A value that does not fit is dropped whole: with 1000 bytes held and 30 more to
            // come, 1030 passes 1024, so the capacity shrinks to 1000. Returning true lets the
            // sample gathered so far be judged.
            if (m_nCollected + static_cast<int>(value.size()) > m_nCapacity) {
                m_text[static_cast<size_t>(m_nCollected)] = '\0';
                m_nCapacity = m_nCollected;
                m_bFull = 1;
                return true;
            }
            std::memcpy(m_text.data() + m_nCollected, value.data(), value.size());
            m_nCollected += static_cast<int>(value.size());
            appended = true;
        } else if (type == xml::kProcessingInstructionNode) {
            std::string encoding;
            // A later instruction that has an encoding replaces the earlier one.
            if (GetAttributes(child, "encoding", encoding))
                m_strEncoding = encoding;
        }
        if (!appended && HasChildNodes(child) && !CollectText(child, depth + 1))
            return false;
        result = true;
        if (m_bFull)
            break;
    }
    return result;
}
