// Phrase ranges of the original set from selections, with snapping to words and markup, and the
// queries the editor uses. The edit buffer keeps the ranges' own rules (no straddling, at most 32).
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNUndo.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstring>

namespace {

// The kind that the undo variants below hand to RecordLines.
constexpr uint16_t kKindSaved = 64;
constexpr int16_t kPossessiveType = 4;
constexpr unsigned kMsgEndBeforeStart = 40053;

// Reads the range count from the first value of a record. A null record counts as empty, and the
// clamp keeps a bad count from sending the loops past the record.
int Count(const int16_t* rec) { return rec ? std::clamp<int>(rec[0], 0, kNMaxPhrases) : 0; }

} // namespace

// Turns a selection in visible positions into a byte range and adds it to the current sentence
// buffer. When IsEJ() is 1 the end is exclusive on entry and becomes inclusive below; otherwise it
// is taken as inclusive already. Snapping to words happens on positions, before the conversion to
// bytes, and the choice among the byte ranges needs the loaded buffer.
int16_t CdataNBase::SetPhrase(int32_t index, int32_t start, int32_t end, uint16_t side, uint16_t numbering,
                              int16_t type, int16_t noSnap, int32_t caretPos, int16_t notify, int16_t internalType)
{
    side = ResolveSide(index, side, numbering);
    const bool ej = IsEJ() == 1;
    const int32_t selectedEnd = end;
    bool possessive = false;
    if (ej) {
        if (type == kPossessiveType && end >= 2) {
            const char* t = GetText(index, side, numbering);
            const int32_t b = CharToBytePos(index, side, end, numbering, 1);
            const auto len = static_cast<int32_t>(t ? std::strlen(t) : 0);
            // Notes whether the selection stopped just before an apostrophe, or between an
            // apostrophe and its s. This has to be read before snapping moves the end, and it
            // switches off the trimming of the ending further down.
            if (t && b >= 0 && b < len) possessive = t[b] == '\'' || (t[b] == 's' && b > 0 && t[b - 1] == '\'');
        }
        if (!noSnap) {
            // Line numbering needs mode 3, which counts visible bytes of a line, so that the edges
            // come back in the same units as start and end.
            const int16_t mode = numbering != kNNumberLine ? static_cast<int16_t>(numbering) : 3;
            start = FindWordEdge(index, side, start, 0x8000, mode);
            end = FindWordEdge(index, side, end, 0, mode);
        }
        // From here on end names the last selected position, as the buffer's ranges include both
        // ends.
        --end;
    }
    // An empty selection ends here: with start and end both 4, end is now 3. Nothing has been
    // flushed or loaded at this point.
    if (end < start) {
        CmsgApi::Shared().Display(0x100u, kMsgEndBeforeStart);
        return kNBadArg;
    }
    // The flush comes before the load, which replaces the current sentence; if either fails, its
    // code goes back and no range is added.
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, caretPos, side, numbering, notify);
    if (r != kNOk) return r;
    // Each end is converted with both snaps. The two results differ only where hidden bytes stand
    // next to that position, and when neither end differs there is nothing to choose.
    const int32_t sf = CharToBytePos(index, side, start, numbering, 0);
    const int32_t sb = CharToBytePos(index, side, start, numbering, 1);
    const int32_t ef = CharToBytePos(index, side, end, numbering, 0);
    const int32_t eb = CharToBytePos(index, side, end, numbering, 1);
    int32_t s = sf, e = ef;
    if (sf != sb || ef != eb) {
        // A candidate is usable when the buffer reports no existing range that it would straddle.
        const auto clear = [&](int32_t a, int32_t b) { return m_pCurSent->IsStraddlingPhrase(a, b) == 0; };
        if (clear(sf, eb)) {
            s = sf, e = eb;
        } else if (clear(sb, ef)) {
            // If the pair sf and ef is clear, the values set at the declaration of s and e stand
            // and no search is needed.
            s = sb, e = ef;
        } else if (!clear(sf, ef)) {
            // Every start between the two snaps against every end between theirs, in byte offsets: a
            // finite search that ends with the first range that straddles nothing, or leaves the
            // refusal to the buffer.
            bool found = false;
            // Starts go up and ends go down, so the earliest start that works wins, with the
            // furthest end that works for it. If none works, s and e keep sf and ef and AddPhrase
            // gives the verdict.
            for (int32_t a = std::min(sb, sf); a <= std::max(sb, sf) && !found; ++a) {
                for (int32_t b = std::max(eb, ef); b >= std::min(eb, ef) && !found; --b) {
                    if (a <= b && clear(a, b)) {
                        s = a, e = b;
                        found = true;
                    }
                }
            }
        }
    }
    // Drops a closing 's from the range. For "John's" selected whole without snapping, the
    // exclusive end 6 becomes 5, t[5] is 's' and t[4] the apostrophe, so e becomes 3 and the range
    // covers "John".
    if (ej && type == kPossessiveType && selectedEnd >= 2 && !possessive) {
        const char* t = m_pCurSent->GetText(side);
        if (e >= 1 && t[e] == 's' && t[e - 1] == '\'') e -= 2;
    }
    // With internalType set, type is already a stored kind and must not be mapped a second time.
    const int16_t kind = internalType ? type : PhraseTypeToKind(type, IsEJ());
    return m_pCurSent->AddPhrase(kind, static_cast<int16_t>(s), static_cast<int16_t>(e), 0, 0, 0, notify);
}

// Runs SetPhrase as one undo step. The line is recorded before the change, because afterwards its
// old state could no longer be captured, and a negative result is passed through FailStep. The
// other undo variants in this file follow the same order.
int16_t CdataNBase::SetPhraseUndo(int32_t index, int32_t start, int32_t end, uint16_t side, uint16_t numbering,
                                  int16_t type, int16_t noSnap, int32_t caretPos, int16_t notify, int16_t internalType)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, start, side, numbering);
    const int16_t r = SetPhrase(index, start, end, side, numbering, type, noSnap, caretPos, notify, internalType);
    return r < 0 ? FailStep(r) : r;
}

// Adds a range of the original side given in byte offsets. Unlike SetPhrase it neither snaps nor
// looks for a range that straddles nothing, so the caller's offsets reach the buffer as they are.
int16_t CdataNBase::AddPhraseAt(int32_t index, int32_t startByte, int32_t endByte, uint16_t numbering,
                                int16_t internalType, int16_t notify)
{
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, startByte, kNSideOrg, numbering, notify);
    if (r != kNOk) return r;
    return m_pCurSent->AddPhrase(internalType, static_cast<int16_t>(startByte), static_cast<int16_t>(endByte), 0, 0, 0,
                                 1);
}

// caretPos serves the undo record only; the range itself comes from the byte offsets.
int16_t CdataNBase::AddPhraseAtUndo(int32_t index, int32_t startByte, int32_t endByte, uint16_t numbering,
                                    int16_t internalType, int16_t notify, int32_t caretPos)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, caretPos, kNSideOrg, numbering);
    const int16_t r = AddPhraseAt(index, startByte, endByte, numbering, internalType, notify);
    return r < 0 ? FailStep(r) : r;
}

// Hands start, end and the two extra values to the buffer without conversion, after loading the
// entry with notify 0.
int16_t CdataNBase::SetPhraseGap(int32_t index, int32_t start, int32_t end, int16_t value1, int16_t value2,
                                 uint16_t numbering, int16_t internalType, int32_t caretPos)
{
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, caretPos, kNSideOrg, numbering, 0);
    if (r != kNOk) return r;
    return m_pCurSent->AddPhraseGap(internalType, static_cast<int16_t>(start), static_cast<int16_t>(end), value1, value2);
}

int16_t CdataNBase::SetPhraseGapUndo(int32_t index, int32_t start, int32_t end, int16_t value1, int16_t value2,
                                     uint16_t numbering, int16_t internalType, int32_t caretPos)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, caretPos, kNSideOrg, numbering);
    const int16_t r = SetPhraseGap(index, start, end, value1, value2, numbering, internalType, caretPos);
    return r < 0 ? FailStep(r) : r;
}

// Applies to whatever range the buffer finds at the position. The offset is taken with snap -1, so
// it stays on the visible byte itself and does not slide onto hidden bytes beside it.
int16_t CdataNBase::ChangePhraseType(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t type,
                                     int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    const int32_t at = CharToBytePos(index, side, position, numbering, -1);
    return m_pCurSent->ChangePhraseType(PhraseTypeToKind(type, IsEJ()), at);
}

int16_t CdataNBase::ChangePhraseUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t type,
                                     int16_t notify)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, 0, side, numbering);
    const int16_t r = ChangePhraseType(index, position, side, numbering, type, notify);
    return r < 0 ? FailStep(r) : r;
}

// A non-negative answer from the buffer is reduced to kNOk, so callers can compare with kNOk; a
// negative one is passed on as the error.
int16_t CdataNBase::RemovePhrase(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    const int32_t at = CharToBytePos(index, side, position, numbering, -1);
    const int16_t left = m_pCurSent->RemovePhrase(at);
    return left < 0 ? left : kNOk;
}

int16_t CdataNBase::RemovePhraseUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering,
                                     int16_t notify)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, 0, side, numbering);
    const int16_t r = RemovePhrase(index, position, side, numbering, notify);
    return r < 0 ? FailStep(r) : r;
}

int16_t CdataNBase::GetOrgPhraseList(int32_t index, uint16_t numbering, int16_t* list)
{
    return GetPhraseList(index, kNSideOrg, numbering, list);
}

// Lists the ranges that cover a position and returns how many there are. With ranges 2 to 9 and 4
// to 6, byte 5 gives 2 with indexes 1 and 2, and byte 8 gives 1 with index 1. Each output array
// may be null; otherwise it needs room for kNMaxPhrases values.
int16_t CdataNBase::GetPhrasesAt(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t* types,
                                 int16_t* indexes, int16_t* families)
{
    side = ResolveSide(index, side, numbering);
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    const int32_t at = CharToBytePos(index, side, position, numbering, -1);
    int16_t n = 0;
    for (int i = 0; i < Count(rec); ++i) {
        // After the count, a record holds kNPhraseValues values per range, beginning with the type
        // bits, the first byte and the last byte, both inclusive.
        const int16_t* q = rec + 1 + i * kNPhraseValues;
        if (at < q[1] || at > q[2]) continue;
        // A part mark at the position overrules the rest: the answer is 0 even when earlier ranges
        // were already written to the arrays.
        if (q[0] & kNPhrasePartMark) {
            if (types) types[0] = 0;
            return 0;
        }
        if (types) types[n] = PhraseKindToType(q[0], IsEJ());
        // Indexes are counted from 1, in the order of the record.
        if (indexes) indexes[n] = static_cast<int16_t>(i + 1);
        if (families) families[n] = static_cast<int16_t>(q[0] & 0x0F00);
        ++n;
    }
    return n;
}

// An entry without counted text has no phrases, whatever its record says. A range whose last byte
// lies before its first is ignored, while a range of one byte counts.
int16_t CdataNBase::HasPhrases(int32_t index, uint16_t side, uint16_t numbering)
{
    side = ResolveSide(index, side, numbering);
    if (GetTextLength(index, side, static_cast<int16_t>(numbering == kNNumberSent ? 1 : 0), 0) <= 0) return 0;
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    for (int i = 0; i < Count(rec); ++i) {
        const int16_t* q = rec + 1 + i * kNPhraseValues;
        if (q[2] >= q[1]) return 1;
    }
    return 0;
}

int16_t CdataNBase::IsEditablePos(int32_t index, int32_t& position, uint16_t side, uint16_t numbering)
{
    side = ResolveSide(index, side, numbering);
    // With a phrase mix below 2 any position is editable and the ranges need no look.
    if (GetPhraseMix(index, side, numbering) < 2) return 1;
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    const int32_t at = CharToBytePos(index, side, position, kNNumberSent, -1);
    for (int i = 0; i < Count(rec); ++i) {
        const int16_t* q = rec + 1 + i * kNPhraseValues;
        if ((q[0] & kNPhraseFamilyMask) == kNPhraseFamilyInner && at >= q[1] && at <= q[2]) return 0;
    }
    return 1;
}

// Fetches the translation for the engine together with its phrase list. The result is 0 with an
// empty text when the translation has no visible characters, an error code when the load fails,
// and otherwise what the buffer returns. list may be null; otherwise it needs 1 + 3 * kNMaxPhrases
// values, for the count and then type, first and last of each range.
int32_t CdataNBase::SetTrnWithPhrases(int32_t index, std::string& out, int16_t* list, uint16_t numbering)
{
    out.clear();
    if (GetTextLength(index, kNSideTrn, 1, 0) <= 0 && GetTextLength(index, kNSideTrn, 3, 0) <= 0) return 0;
    if (list) {
        // Byte offsets here; the buffer turns them into positions of the engine's text.
        const int16_t* rec = GetPhraseRanges(index, kNSideTrn, numbering);
        list[0] = static_cast<int16_t>(Count(rec));
        for (int i = 0; i < Count(rec); ++i) {
            const int16_t* q = rec + 1 + i * kNPhraseValues;
            int16_t* item = list + 1 + 3 * i;
            // The stored kind is first mapped to a type of the current direction and then to its
            // counterpart in the opposite one.
            item[0] = OppositePhraseType(PhraseKindToType(q[0], IsEJ()), IsEJ());
            item[1] = q[1];
            item[2] = q[2];
        }
    }
    const int16_t r = LoadCurSentQuiet(index, 0, kNSideTrn, numbering, 0);
    if (r != kNOk) return r;
    return m_pCurSent->GetTrnForTransWithList(out, list, 0);
}
