/*
 * Runs the English or Japanese segmenter over a UTF-8 sentence and gives back plain values that a
 * test can compare and print. The text is converted to Shift-JIS first, segmented with flags 1 and
 * the given line break mode, and each segment is then cut out and turned back into UTF-8.
 */
#pragma once

#include "modules/markup/CSegmentMgr.h"

#include "Sjis.h"

#include <ostream>
#include <string>
#include <vector>

// One sentence as a test reads it: its text in UTF-8, flags and group letter.
struct Dsent
{
    std::string text;
    int32_t flags = 0;
    int32_t group = 0;
    bool operator==(const Dsent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Dsent& s)
{
    os << "{\"" << s.text << "\"";
    if (s.flags) os << ", 0x" << std::hex << s.flags << std::dec;
    if (s.group) os << ", '" << static_cast<char>(s.group) << "'";
    return os << "}";
}

inline std::vector<Dsent> Sentences(CSegMgrBase& seg, const std::string& sjis)
{
    std::vector<Dsent> out;
    for (int32_t i = 0; i < seg.GetCount(); ++i) {
        // Segment positions are byte offsets into the Shift-JIS text, so the caller must pass the
        // same string it segmented; cutting the UTF-8 form would split at wrong places.
        const CSegPos& p = seg.GetSegment(i);
        out.push_back({Utf8(sjis.substr(static_cast<size_t>(p.nStart), static_cast<size_t>(p.GetLength()))), p.nFlags,
                       p.nGroup});
    }
    return out;
}

inline std::vector<Dsent> SegmentEnglish(const std::string& utf8, uint8_t lineBreakMode = 0)
{
    const std::string text = Sjis(utf8);
    CSegmentMgr_E seg(nullptr, nullptr);
    seg.SetFlags(1);
    seg.SetLineBreakMode(lineBreakMode);
    seg.Segment(text.data(), static_cast<int32_t>(text.size()));
    return Sentences(seg, text);
}

inline std::vector<Dsent> SegmentJapanese(const std::string& utf8, uint8_t lineBreakMode = 0)
{
    const std::string text = Sjis(utf8);
    CSegmentMgr_J seg;
    seg.SetFlags(1);
    seg.SetLineBreakMode(lineBreakMode);
    seg.Segment(text.data(), static_cast<int32_t>(text.size()));
    return Sentences(seg, text);
}
