/*
 * Looks up dictionary terms for the sentence at the caret, marks them in the display and puts a
 * chosen equivalent into the translation. The show path runs two engine requests over one list of
 * dictionary ids, then turns the second answer into fixed-size records for the display's term
 * list. Highlighting and replacing start instead from the entry selected in the pane, and both
 * need the pane to be visible, no run active and no block selected. Replacing ends by running the
 * show path again, so the list and highlights follow the changed text.
 */
#include "modules/cmd/CcmdEdit.h"

#include <algorithm>
#include <cstring>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CeditNDisplay.h"
#include "modules/edit/CeditNEditBase.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr size_t kArrayHeader = 4;
constexpr size_t kArrayEntry = 52;
constexpr size_t kHighlightRecord = 48;

// Empty after at most 1,025 leading blanks and tabs.
bool blankText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && i < 1025 && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Empty text counts as blank. The scan stops at its limit, so 1,025 blanks are blank but 1,026
    // are not.
    return i >= text.size();
}

int16_t read16(const uint8_t* p)
{
    int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

std::vector<std::vector<uint8_t>> CcmdEdit::HighlightRecords(const std::vector<uint8_t>& array, int count,
                                                              const std::vector<int>& yougoIds)
{
    std::vector<std::vector<uint8_t>> out;
    if (count <= 0 || array.size() < kArrayHeader)
        return out;
    // The count comes with the bytes from the engine: only entries the bytes hold are read.
    const size_t room = (array.size() - kArrayHeader) / kArrayEntry;
    // The smaller of the two counts wins: 108 bytes hold (108 - 4) / 52 = 2 entries, so a count of
    // 5 reads two.
    const size_t n = std::min(static_cast<size_t>(count), room);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* entry = array.data() + kArrayHeader + i * kArrayEntry;
        // The engine's entry: a 32-bit word number, the two-character dictionary code, then the two
        // counts and the spans the display reads.
        const int16_t orgCount = read16(entry + 6);
        const int16_t trnCount = read16(entry + 8);
        // An entry has room for ten spans, shared by both sides. Counts of 4 and 7 would index
        // past them, so such an entry is dropped and the output can be shorter than count.
        if (orgCount < 0 || trnCount < 0 || orgCount + trnCount > 10)
            continue;
        const int id = read16(entry + 4);
        const int32_t flag = std::find(yougoIds.begin(), yougoIds.end(), id) != yougoIds.end() ? 1 : 0;
        std::vector<uint8_t> record(kHighlightRecord, 0);
        std::memcpy(record.data(), &flag, sizeof flag);
        // 44 bytes are the two 16-bit counts and ten start/length pairs (4 + 40). They land behind
        // the 4-byte flag and fill the 48-byte record exactly.
        std::memcpy(record.data() + 4, entry + 6, 44);
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::pair<int, int>> CcmdEdit::ReplaceRanges(const std::vector<DengineMarks>& records)
{
    std::vector<std::pair<int, int>> ranges;
    for (const DengineMarks& m : records) {
        if (!m.IsSound() || m.trnCount <= 0)
            continue;
        // Original spans come first in ranges, so the translation spans begin at index orgCount.
        const int first = m.orgCount;
        int start = m.ranges[first][0];
        int length = m.ranges[first][1];
        if (start < 0 || length <= 0)
            continue;
        // Spans that touch are joined into one range: (3,2) and (5,4) become (3,6). The first gap
        // or empty span ends the range, and the spans after it are not used.
        for (int i = first + 1; i < m.orgCount + m.trnCount; ++i) {
            if (m.ranges[i][0] != start + length || m.ranges[i][1] <= 0)
                break;
            length += m.ranges[i][1];
        }
        const std::pair<int, int> range{start, length};
        // Several records can name the same translation range; keeping it twice would replace the
        // text there twice.
        if (std::find(ranges.begin(), ranges.end(), range) == ranges.end())
            ranges.push_back(range);
    }
    // Last range first: replacing at 10 before 4 leaves the offset 4 valid even when the new text
    // has another length.
    std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return ranges;
}

void CcmdEdit::execEditShowYougo(int, DcmdParam* param)
{
    // Only the low 16 bits of the first parameter count, and a null parameter means the pane is
    // not brought forward.
    showYougo(param && static_cast<uint16_t>((*param)[0]) == 1);
}

void CcmdEdit::showYougo(bool showPane)
{
    CcmdEditLink* edit = GetEdit();
    CcmdFrameLink* frame = GetFrame();
    CeditNEditBase* ed = editor();
    CengineAccessBase* engine = GetEngineAccess();
    if (!edit || !frame || runActive())
        return;
    CcmdAppLink* app = CcmdAppLink::Get();
    CcmdEquivPaneLink* pane = app ? app->GetEquivPane() : nullptr;
    if (pane)
        pane->RefreshYougoList();
    // The old highlights go before the checks below, so an early return does not leave terms of
    // another sentence on display.
    if (ed && ed->GetDisplay())
        ed->GetDisplay()->ClearTermList();
    CdataDocParam* params = frame->GetDocParam();
    if (!params || !params->HasYougoDict() || blockSelected() || !engine)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    loadSentToEngine(sentence, false);
    if (!readSentence(sentence) || blankText(m_org))
        return;
    // The requests below work on copies, so both see the sentence as it was read here, whatever
    // happens to the members meanwhile.
    const std::string original = m_org, translation = m_trn;
    const std::vector<uint8_t> data = m_data;
    if (showPane && pane)
        pane->ShowYougoTab();
    std::vector<int> ids = params->GetDictList()->CreateYougoDicIDs();
    if (ids.empty())
        return;
    CmsgApi* msg = GetMsgApi();
    CengineAccessParam search;
    search.SetSentenceSearchDictionary(original, ids, 0);
    if (!engine->Request(EengineRequest::kSentenceSearchDictionary, &search)) {
        if (msg)
            msg->Display(0x102u, 41201, engine->GetResultCode());
        return;
    }
    CengineAccessParam result;
    result.SetGuessAllEquiv(original, translation, data.empty() ? nullptr : data.data(), static_cast<int>(data.size()),
                            ids, 0);
    if (!engine->Request(EengineRequest::kGuessAllEquiv, &result)) {
        if (msg)
            msg->Display(0x102u, 41202, engine->GetResultCode());
    } else {
        // The list is filled only in a visible pane; the highlights below are set either way.
        if (pane && pane->IsPaneVisible())
            pane->SetYougoList(result, search, false);
        int count = 0;
        const std::vector<uint8_t>& array = result.GetEquivArray(count);
        std::vector<DeditNTermRecord> terms;
        for (const std::vector<uint8_t>& record : HighlightRecords(array, count, ids)) {
            DeditNTermRecord term;
            // Offsets follow the record built by HighlightRecords: flag at 0, counts at 4 and 6,
            // spans from 8.
            std::memcpy(&term.kind, record.data(), 4);
            std::memcpy(&term.orgCount, record.data() + 4, 2);
            std::memcpy(&term.trnCount, record.data() + 6, 2);
            std::memcpy(term.ranges, record.data() + 8, 40);
            terms.push_back(term);
        }
        if (ed && ed->GetDisplay())
            ed->GetDisplay()->SetTermList(std::move(terms));
    }
    // Reached after a failed equivalent request too, whereas a failed dictionary search has
    // already returned.
    loadSentToEngine(sentence, false);
    if (ed)
        ed->RepaintAll();
    CengineAccessDataDictList::ReleaseYougoDicIDs(ids);
}

bool CcmdEdit::yougoReady(DengineYougoEntry& entry)
{
    CcmdAppLink* app = CcmdAppLink::Get();
    CcmdEquivPaneLink* pane = app ? app->GetEquivPane() : nullptr;
    // The selection is read before the last three checks, so entry may be filled even when the
    // result is false; use it only on true.
    return pane && pane->IsPaneVisible() && pane->GetYougoSelection(entry) && doc() && !runActive() &&
           !blockSelected();
}

void CcmdEdit::execEditHighlightYougo(int, DcmdParam*)
{
    DengineYougoEntry entry;
    CcmdEditLink* edit = GetEdit();
    CeditNEditBase* ed = editor();
    if (!edit || !ed || !yougoReady(entry) || entry.marks.empty())
        return;
    const DengineMarks& first = entry.marks.front();
    // With no original span, ranges[0] would belong to the translation and the caret below would
    // go to the wrong offset.
    if (!first.IsSound() || first.orgCount < 1)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    // A caret already on side 0 stays where it is.
    if (side != 0)
        edit->SetCaret(sentence, first.ranges[0][0], 0);
    DeditNMarks marks;
    marks.orgCount = first.orgCount;
    marks.trnCount = first.trnCount;
    for (int i = 0; i < 10; ++i) {
        marks.ranges[i][0] = first.ranges[i][0];
        marks.ranges[i][1] = first.ranges[i][1];
    }
    ed->SetMarksPair(sentence, marks, 0, 0);
}

void CcmdEdit::execEditReplaceYougo(int, DcmdParam*)
{
    DengineYougoEntry entry;
    CcmdEditLink* edit = GetEdit();
    CdataNBase* d = doc();
    if (!edit || !d || !yougoReady(entry))
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    // Measured once, before any replacement. With a length of 20, a range (18,4) ends at 22 and is
    // skipped.
    const int32_t length = d->GetTextLength(sentence, kNSideTrn, 1, 0);
    if (length <= 0)
        return;
    for (const auto& [start, count] : ReplaceRanges(entry.marks)) {
        // A range the translation does not hold belongs to another text: it is left alone.
        if (start + count > length)
            continue;
        d->ReplaceTextUndo(sentence, start, kNSideTrn, count, entry.equivalent.c_str(),
                           static_cast<int32_t>(entry.equivalent.size()), numbering(), 1);
    }
    edit->RepaintSent(sentence);
    showYougo(false);
    // The caret is read again because the position taken before the replacements may no longer fit
    // the text.
    edit->GetCaret(sentence, offset, side);
    hoverCorrespondence(sentence, offset, side, 1);
    edit->ClearMarks();
}
