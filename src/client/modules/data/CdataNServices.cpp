#include "modules/data/CdataNServices.h"

#include "modules/data/CdataNDefs.h"

#include <cstring>

int16_t CdataNIoStandIn::Init(CdataNBase* doc, const char* /*dataFolder*/, const char* /*workFolder*/,
                              int32_t /*number*/)
{
    return doc ? kNOk : kNBadArg;
}

int16_t CdataNIoStandIn::Reset()
{
    m_wOrgFormat = 0;
    m_strTypeName.clear();
    return kNOk;
}

void CdataNIoStandIn::SetImportTypeName(const char* name)
{
    m_strTypeName.assign(name ? name : "", name ? strnlen(name, 16) : 0);
}

int16_t CdataNIoStandIn::BuildTagPhrases(int32_t /*index*/, uint16_t /*numbering*/) { return kNOk; }

std::string CdataXMLDocLink::ConvertXMLEntity(const std::string& text) const
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < text.size()) {
            out.append(text, i, 2);
            ++i;
            continue;
        }
        switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += static_cast<char>(b);
        }
    }
    return out;
}
