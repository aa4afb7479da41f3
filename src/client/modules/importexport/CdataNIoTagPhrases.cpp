// The tag phrases of a sentence's original: the tags that the catalog's translate and ignore tables
// list become protected phrase ranges, so that the editor and the engine keep them whole.
#include "modules/importexport/CdataNIo.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/markup/CSpExtTagTbl.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTagPair = 16;   // start tag and end tag around content, the content the gap
constexpr int16_t kSingleTag = 33; // one tag, hidden whole

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool EndsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' || c == '/' || c == '>'; }

// One tag of the text: bytes first..last (inclusive), its name upper-cased, and whether it ends.
struct Dtag
{
    int32_t first = 0;
    int32_t last = 0;
    std::string name;
    bool end = false;
};

// The tags of a text in order: "<" or "</" followed by a name, up to the next ">".
std::vector<Dtag> ScanTags(const std::string& text)
{
    std::vector<Dtag> tags;
    const auto n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n; ++i) {
        if (IsLeadByte(static_cast<uint8_t>(text[static_cast<size_t>(i)]))) {
            ++i;
            continue;
        }
        if (text[static_cast<size_t>(i)] != '<') continue;
        Dtag tag;
        tag.first = i;
        int32_t k = i + 1;
        if (k < n && text[static_cast<size_t>(k)] == '/') {
            tag.end = true;
            ++k;
        }
        const int32_t nameStart = k;
        while (k < n && !EndsName(text[static_cast<size_t>(k)])) ++k;
        if (k == nameStart) continue;
        tag.name = text.substr(static_cast<size_t>(nameStart), static_cast<size_t>(k - nameStart));
        for (char& c : tag.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const size_t close = text.find('>', static_cast<size_t>(k));
        if (close == std::string::npos) break;
        // A "<" before the ">" starts another tag: this one is plain text.
        const size_t next = text.find('<', static_cast<size_t>(k));
        if (next != std::string::npos && next < close) {
            i = static_cast<int32_t>(next) - 1;
            continue;
        }
        tag.last = static_cast<int32_t>(close);
        i = tag.last;
        tags.push_back(std::move(tag));
    }
    return tags;
}

bool OnlyBlanks(const std::string& text, int32_t from, int32_t to)
{
    for (int32_t i = from; i <= to; ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

} // namespace

int16_t CdataNIo::BuildTagPhrases(int32_t index, uint16_t numbering)
{
    // Without a catalog's tables the importer holds no tag data: nothing to build.
    if (m_pDoc == nullptr || (!m_pTranslate && !m_pIgnore)) return kNOk;
    const int32_t last = numbering == kNNumberSent ? m_pDoc->GetSentCount() : m_pDoc->GetLineCount();
    if (index < 1 || index > last || m_pDoc->GetPhraseRanges(index, kNSideOrg, numbering) == nullptr) return -1;
    const char* stored = m_pDoc->GetText(index, kNSideOrg, numbering);
    const std::string text = stored ? stored : "";
    const std::vector<Dtag> tags = ScanTags(text);

    // Which listed tags are paired, looked up once per tag.
    auto listed = [&](const std::string& name, bool& paired) {
        for (CSpExtTagTbl* table : {m_pTranslate.get(), m_pIgnore.get()}) {
            if (!table) continue;
            CExtTag key{name, false};
            if (table->Find(key)) {
                paired = key.bPaired;
                return true;
            }
        }
        return false;
    };
    struct Drange
    {
        int32_t start, end, gapStart, gapEnd;
        int16_t type;
    };
    std::vector<Drange> ranges;
    std::vector<bool> used(tags.size(), false);
    // Inner records first: a start tag is matched with the nearest unmatched end tag of its name
    // after it, scanning from the last start tag back, so that nested pairs close innermost first.
    for (size_t s = tags.size(); s-- > 0;) {
        const Dtag& open = tags[s];
        bool paired = false;
        if (open.end || !listed(open.name, paired)) continue;
        size_t match = tags.size();
        if (paired) {
            for (size_t e = s + 1; e < tags.size(); ++e) {
                if (!used[e] && tags[e].end && tags[e].name == open.name) {
                    match = e;
                    break;
                }
            }
        }
        used[s] = true;
        if (match == tags.size()) {
            ranges.push_back({open.first, open.last, open.first, open.last, kSingleTag});
            continue;
        }
        used[match] = true;
        const Dtag& close = tags[match];
        if (close.first - 1 >= open.last + 1 && !OnlyBlanks(text, open.last + 1, close.first - 1)) {
            ranges.push_back({open.first, close.last, open.last, close.first, kTagPair});
        } else {
            ranges.push_back({open.first, open.last, open.first, open.last, kSingleTag});
            ranges.push_back({close.first, close.last, close.first, close.last, kSingleTag});
        }
    }
    // Listed end tags with no start tag of their own are single tags too.
    for (size_t e = 0; e < tags.size(); ++e) {
        bool paired = false;
        if (!used[e] && tags[e].end && listed(tags[e].name, paired)) {
            ranges.push_back({tags[e].first, tags[e].last, tags[e].first, tags[e].last, kSingleTag});
        }
    }

    for (const Drange& range : ranges) {
        const int16_t r = m_pDoc->SetPhraseGap(index, range.start, range.end, static_cast<int16_t>(range.gapStart),
                                 static_cast<int16_t>(range.gapEnd), numbering, range.type, 0);
        if (r < 0 || (r & 0x8000)) {
            // A refused range leaves no half-built set behind.
            m_pDoc->ClearPhrases(index, kNSideOrg, numbering, 0);
            return r;
        }
    }
    return kNOk;
}
