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
    // A backslash is also a common trail byte of double-byte characters: the text is walked a
    // character at a time, and the runs between controls are copied whole.
    std::string out;
    size_t run = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            // A double-byte character is kept whole: its trail byte may be a backslash.
            ++i;
            continue;
        }
        if (b != '\\' || i + 1 >= n) continue;
        const char a = text[i + 1];
        size_t control = 0;
        if (a == '|' || a == '_') {
            control = 2;
        } else if (a == '}' && (i == 0 || text[i - 1] == '\n')) {
            control = 2;
        } else {
            const bool letter = (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z');
            if (letter && i + 2 < n && text[i + 2] == '{') control = 3;
        }
        if (control == 0) continue;
        if (out.empty()) out.reserve(n);
        out.append(text.substr(run, i - run));
        i += control - 1;
        run = i + 1;
    }
    if (run == 0) return std::string(text);
    out.append(text.substr(std::min(run, n)));
    return out;
}
