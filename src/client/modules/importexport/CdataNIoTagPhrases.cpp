// The tag phrases of a sentence's original: the tags that the catalog's translate and ignore tables
// list become protected phrase ranges, so that the editor and the engine keep them whole.
#include "modules/importexport/CdataNIo.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CTagPhrase.h"

#include <string>
#include <vector>

namespace {

constexpr int16_t kTagPair = 16;   // start tag and end tag around content, the content the gap
constexpr int16_t kSingleTag = 33; // one tag, hidden whole
constexpr int16_t kRunPair = kNPhrasePartMark | kTagPair; // two run marks around the words of a run

bool OnlyBlanks(const std::string& text, const CTPPos& span)
{
    for (int32_t i = span.nPos; i < span.nPos + span.nLen; ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

} // namespace

int16_t CdataNIo::BuildTagPhrases(int32_t index, uint16_t numbering) { return MarkTagPhrases(index, numbering); }

int16_t CdataNIo::MarkRunMarks(int32_t index, uint16_t numbering)
{
    if (m_pDoc == nullptr || m_pDoc->GetPartNames().empty()) return kNOk;
    const char* stored = m_pDoc->GetText(index, kNSideOrg, numbering);
    const std::string text = stored ? stored : "";
    std::vector<DpartMarkAt> marks = FindPartMarks(text);
    std::erase_if(marks, [&](const DpartMarkAt& m) { return m.index >= m_pDoc->GetPartNames().size(); });
    // The marks close and open runs in turn: each pair holds the words of one run, hidden itself so
    // that the engine reads only the words and gives back where they lie in the English.
    for (size_t i = 0; i + 1 < marks.size(); i += 2) {
        const int16_t r = m_pDoc->SetPhraseGap(index, static_cast<int32_t>(marks[i].first),
                                               static_cast<int32_t>(marks[i + 1].last),
                                               static_cast<int16_t>(marks[i].last),
                                               static_cast<int16_t>(marks[i + 1].first), numbering, kRunPair, 0);
        if (r < 0 || (r & 0x8000)) return r;
    }
    return kNOk;
}

int16_t CdataNIo::MarkTagPhrases(int32_t index, uint16_t numbering)
{
    if (m_pDoc == nullptr) return kNOk;
    if (const int16_t r = MarkRunMarks(index, numbering); r != kNOk) return r;
    // Without a catalog's tables the importer holds no tag data: nothing to mark.
    if (!m_pTranslate && !m_pIgnore) return kNOk;
    const int32_t last = numbering == kNNumberSent ? m_pDoc->GetSentCount() : m_pDoc->GetLineCount();
    if (index < 1 || index > last || m_pDoc->GetPhraseRanges(index, kNSideOrg, numbering) == nullptr) return -1;
    const char* stored = m_pDoc->GetText(index, kNSideOrg, numbering);
    const std::string text = stored ? stored : "";
    CSpVector<CTagPhrase> phrases;
    ::BuildTagPhrases(text, m_pTranslate.get(), m_pIgnore.get(), phrases);

    int16_t r = kNOk;
    auto add = [&](int32_t start, int32_t end, int32_t gapStart, int32_t gapEnd, int16_t type) {
        r = m_pDoc->SetPhraseGap(index, start, end, static_cast<int16_t>(gapStart), static_cast<int16_t>(gapEnd),
                                 numbering, type, 0);
        return r >= 0 && !(r & 0x8000);
    };
    for (int32_t i = 0; i < phrases.GetCount(); ++i) {
        const CTagPhrase& p = phrases[i];
        bool ok;
        if (p.bHasEnd && p.content.nLen > 0 && !OnlyBlanks(text, p.content)) {
            // The gap runs from the start tag's ">" to the end tag's "<".
            ok = add(p.start.nPos, p.end.Last(), p.start.Last(), p.end.nPos, kTagPair);
        } else {
            ok = add(p.start.nPos, p.start.Last(), p.start.nPos, p.start.Last(), kSingleTag);
            if (ok && p.bHasEnd) ok = add(p.end.nPos, p.end.Last(), p.end.nPos, p.end.Last(), kSingleTag);
        }
        if (!ok) {
            // A refused range leaves no half-built set behind.
            m_pDoc->ClearPhrases(index, kNSideOrg, numbering, 0);
            return r;
        }
    }
    // Callers take any non-zero answer for a failure: a range accepted is 0.
    return kNOk;
}
