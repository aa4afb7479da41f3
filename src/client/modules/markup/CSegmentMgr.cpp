#include "modules/markup/CSegmentMgr.h"

#include "modules/markup/CSegScanCore.h"

#include <string>
#include <typeinfo>

CSegmentMgr_E::CSegmentMgr_E(const char* nonEndPath, const char* generalPath)
{
    LoadTables(nonEndPath, generalPath);
}

// A class derived from these may change how records are built: only the segmenters themselves
// let the scanner build plain sentences' records directly.
void CSegmentMgr_E::Scan()
{
    m_bDirectRecords = typeid(*this) == typeid(CSegmentMgr_E) && !m_bTagAware;
    CSegScanCore(*this, true).Run();
}

void CSegmentMgr_J::Scan()
{
    m_bDirectRecords = typeid(*this) == typeid(CSegmentMgr_J) && !m_bTagAware;
    CSegScanCore(*this, false).Run();
}

std::string CleanInlineControls(std::string_view text)
{
    // Every control starts with a backslash; most sentences hold none and come back as they are.
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            // A double-byte character is kept whole: its trail byte may be a backslash.
            out += text[i];
            if (i + 1 < text.size()) out += text[++i];
            continue;
        }
        if (b == '\\' && i + 1 < text.size()) {
            const char a = text[i + 1];
            if (a == '|' || a == '_') {
                ++i;
                continue;
            }
            if (a == '}' && (i == 0 || text[i - 1] == '\n')) {
                ++i;
                continue;
            }
            const bool letter = (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z');
            if (letter && i + 2 < text.size() && text[i + 2] == '{') {
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
