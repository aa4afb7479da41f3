// Structural and text editing of the pair document: text operations inside one entry, splitting and
// joining sentences, deleting a selection, the one-side realignment operations, the pair operations
// of align mode and the permission tests. Each user operation makes one undo step.
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/CdataNUndo.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The kinds tell an undo step what was done to the lines it holds. Each one is a single bit of its
// own, so a kind can be ORed into a step's kind, as PasteSentences does with the one it defines.
constexpr uint16_t kKindSaved = 64;
constexpr uint16_t kKindSplit = 16;
constexpr uint16_t kKindJoin = 32;
constexpr uint16_t kKindSwap = 256;
constexpr uint16_t kKindPairJoin = 512;
constexpr uint16_t kKindOneSideInsert = 1024;
constexpr uint16_t kKindOneSideJoin = 2048;
constexpr uint16_t kKindReplace = 4096;
constexpr uint16_t kAttrSpace = 0x4801;
constexpr uint16_t kAlignFixed = 0x02;
constexpr int kAnswerNo = 7;
// The part-mark character "†" in Shift-JIS.
constexpr char kPartMark[] = "\x81\xF5";

// The -1 is the extra offset of an entry without engine data; AskAboutEngineData counts values
// from 0 upwards as data that can be lost.
DdataNHeaderEntry EmptyHeader(uint16_t flags = 0) { return MakeEntryHeader(flags, 0, 0, 0, 0, -1); }

// A side's text and attribute words (its NUL's word included), copied out of the list.
struct DsideCopy
{
    std::string text;
    // Holds one word more than the text has bytes: "ab" comes with three words. Code that builds a
    // copy has to include that last word, as SetAttrs is handed the whole array.
    std::vector<uint16_t> attrs;
};

// The class of the first (or last) visible character of a side, or 0xFFFF when it has none.
uint16_t EdgeClass(const char* text, const uint16_t* attrs, bool last)
{
    if (!text || !attrs) return 0xFFFF;
    const auto len = static_cast<int32_t>(std::strlen(text));
    for (int32_t k = 0; k < len; ++k) {
        const int32_t i = last ? len - 1 - k : k;
        // Bytes that are invisible or not of a position class are passed over, so a marker at the
        // edge of the text does not hide the character next to it. For a double-byte character the
        // class found depends on which of its bytes passes this test.
        if (IsPositionClass(attrs[i]) && IsVisibleAttr(attrs[i])) return attrs[i] & kNAttrClassMask;
    }
    return 0xFFFF;
}

// Restores the redraw of the editor on every way out.
class CeditLock
{
public:
    // Accepts a null editor and then does nothing. Redraw is held from here until the enclosing
    // scope ends, so the position of the declaration decides which steps run without painting.
    explicit CeditLock(CdataNEditLink* editor) : m_pEditor(editor)
    {
        if (m_pEditor) m_pEditor->LockRedraw(true);
    }
    ~CeditLock()
    {
        if (m_pEditor) m_pEditor->LockRedraw(false);
    }
    CeditLock(const CeditLock&) = delete;
    CeditLock& operator=(const CeditLock&) = delete;

private:
    CdataNEditLink* m_pEditor;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

int32_t CdataNBase::LineOf(int32_t index, uint16_t numbering)
{
    // Any numbering other than kNNumberSent is taken to be a line number already and comes back
    // unchanged. A sentence number is looked up in the list, and 0 is returned when there is no
    // list.
    if (numbering != kNNumberSent) return index;
    return m_pSentList ? m_pSentList->FindLine(index, kNNumberSent) : 0;
}

int16_t CdataNBase::RecordLines(uint16_t kind, int32_t first, int32_t last, int32_t caretIndex, int32_t caretPos,
                                uint16_t caretSide, uint16_t caretNumbering)
{
    // Needs the step opened by BeginUndo, and has to run before the lines change, because it
    // copies them as they stand now. Operations that add or remove lines call SetFirst again
    // afterwards with the range that then exists.
    if (m_pCurUndo == nullptr) return kNBadArg;
    m_pCurUndo->SetCaret(caretIndex, caretPos, caretSide, caretNumbering);
    const int16_t r = CopyEntriesTo(first, last, m_pCurUndo->m_pFirst.get());
    m_pCurUndo->SetFirst(kind, first, last);
    return r;
}

// A failed operation must never be undone: the position steps back over its step.
int16_t CdataNBase::FailStep(int16_t status)
{
    // Only the position in the undo sequence moves here; no text is put back. A caller that has
    // removed something and wants it back must restore it before calling this, as PasteSentences
    // does.
    StepUndoBack();
    return status;
}

bool CdataNBase::LineLocked(int32_t line)
{
    // A separator is locked in every mode, while the fixed mark counts in align mode alone.
    if (GetSentFlags(line, kNNumberLine) & kNFlagSeparator) return true;
    return m_pOwnerEditor && m_pOwnerEditor->IsAlignMode() && (GetAlignMark(line, kNNumberLine) & kAlignFixed);
}

bool CdataNBase::AskAboutEngineData(int32_t from, int32_t to, const char* question)
{
    for (int32_t s = from; s <= to; ++s) {
        // The first numbered sentence with an extra offset of 0 or more settles the matter: the
        // question is put once, for the whole range. When none is found the caller may go on
        // without asking.
        if (!IsUnnumbered(s, kNNumberSent) && GetExtraOffset(s, kNNumberSent) >= 0) {
            return CmsgApi::Shared().Display(0x401u, question) != kAnswerNo;
        }
    }
    return true;
}

// Appends the side text of line `source` to line `target`, with one space between two single-byte
// characters; with movePhrases the source original's ranges follow, shifted.
int16_t CdataNBase::AppendSide(int32_t target, uint16_t side, int32_t source, bool movePhrases)
{
    // Pending edits are written out first, because both sides are read through pointers below and
    // must show the latest text. An empty source is a success that leaves the target alone,
    // without a space added.
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    const char* st = GetText(source, side, kNNumberLine);
    const uint16_t* sa = GetAttrs(source, side, kNNumberLine);
    if (!st || !*st || !sa) return kNOk;
    // The source is copied out because the inserts below load and change another entry, and the
    // pointers obtained from GetText and GetAttrs should not be relied on across that.
    DsideCopy from{st, std::vector<uint16_t>(sa, sa + std::strlen(st) + 1)};
    std::vector<int16_t> ranges;
    if (const int16_t* p = GetPhraseRanges(source, side, kNNumberLine); movePhrases && p) {
        // p[0] is the number of ranges and each range takes kNPhraseValues words after it. The
        // count is clamped before it is used as a length, so a damaged count cannot make the copy
        // run past the maximum.
        ranges.assign(p, p + 1 + std::clamp<int16_t>(p[0], 0, kNMaxPhrases) * kNPhraseValues);
    }
    const char* tt = GetText(target, side, kNNumberLine);
    auto at = static_cast<int32_t>(tt ? std::strlen(tt) : 0);
    // Joining "end." to "Next" gives "end. Next", while a double-byte character on either edge
    // gets no space. With an empty target there is no edge to look at, and nothing is inserted
    // before the text.
    if (at > 0 && EdgeClass(tt, GetAttrs(target, side, kNNumberLine), true) == kNClassSingle &&
        EdgeClass(from.text.c_str(), from.attrs.data(), false) == kNClassSingle) {
        r = InsertSpace(target, at, side);
        if (r != kNOk) return r;
        // The space now stands at the old end, so the appended text and its phrase ranges start
        // one byte later.
        ++at;
    }
    r = InsertTextAttrs(target, at, side, from.text.c_str(), from.attrs.data(), static_cast<int32_t>(from.text.size()),
                        kNNumberLine, 0);
    if (r != kNOk || ranges.size() <= 1) return r;
    const int16_t* own = GetPhraseRanges(target, side, kNNumberLine);
    std::vector<int16_t> merged(own, own + 1 + std::clamp<int16_t>(own ? own[0] : 0, 0, kNMaxPhrases) * kNPhraseValues);
    if (merged.empty()) merged.push_back(0);
    for (int i = 0; i < ranges[0] && merged[0] < kNMaxPhrases; ++i) {
        const int16_t* q = &ranges[static_cast<size_t>(1 + i * kNPhraseValues)];
        // The second and third values are byte positions and move with the text: with at equal to
        // 21, a range of 3 and 7 becomes 24 and 28. The other three values are carried over
        // unchanged. Ranges beyond kNMaxPhrases are left out.
        merged.insert(merged.end(), {q[0], static_cast<int16_t>(q[1] + at), static_cast<int16_t>(q[2] + at), q[3], q[4]});
        ++merged[0];
    }
    return SetPhraseRanges(target, side, kNNumberLine, merged.data(), 0);
}

// ---------------------------------------------------------------------------------------------
// Text inside one entry

int16_t CdataNBase::DeleteChars(int32_t index, int32_t position, uint16_t side, int32_t count, uint16_t numbering,
                                int16_t notify)
{
    // The side is resolved once and before loading, so that the load and the edit act on the same
    // side. The other text operations in this group follow the same sequence of resolve, load,
    // then change m_pCurSent.
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    return m_pCurSent->DeleteChars(position, side, count, notify);
}

// Loads the entry with the position after the character, then deletes the character at position
// itself. DeleteChar answers with a position or a negative status, so any value from 0 upwards is
// turned into kNOk for the caller.
int16_t CdataNBase::DeleteCharAt(int32_t index, int32_t position, uint16_t side, uint16_t numbering)
{
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position + 1, side, numbering, 1);
    if (r != kNOk) return r;
    const int32_t at = m_pCurSent->DeleteChar(position, side, 0, numbering == kNNumberSent ? 1 : 0);
    return at < 0 ? static_cast<int16_t>(at) : kNOk;
}

// A value above 0xFF is a double-byte character with the lead byte in the high half: 0x82A0 is
// inserted as 0x82 and then 0xA0. The class bits of attr are replaced for each byte, while its
// other bits apply to both. If the lead byte fails, the trail byte is not tried.
int16_t CdataNBase::InsertChars(int32_t index, int32_t position, uint16_t side, uint16_t chars, uint16_t attr,
                                uint16_t numbering)
{
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position, side, numbering, 1);
    if (r != kNOk) return r;
    int32_t at = 0;
    if (chars > 0xFF) {
        const auto keep = static_cast<uint16_t>(attr & ~kNAttrClassMask);
        at = m_pCurSent->InsertChar(position, side, static_cast<uint8_t>(chars >> 8), keep | kNClassLead);
        if (at >= 0) at = m_pCurSent->InsertChar(position + 1, side, static_cast<uint8_t>(chars), keep | kNClassTrail);
    } else {
        at = m_pCurSent->InsertChar(position, side, static_cast<uint8_t>(chars), attr);
    }
    return at < 0 ? static_cast<int16_t>(at) : kNOk;
}

int16_t CdataNBase::InsertText(int32_t index, int32_t position, uint16_t side, const char* text, int32_t length,
                               uint16_t numbering, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    return m_pCurSent->InsertText(position, side, text, length, notify);
}

int16_t CdataNBase::InsertTextAttrs(int32_t index, int32_t position, uint16_t side, const char* text,
                                    const uint16_t* attrs, int32_t length, uint16_t numbering, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    return m_pCurSent->InsertTextAttrs(position, side, text, attrs, length, numbering, notify);
}

// Takes a line number and a byte offset and leaves the screen alone. The attribute word is given
// explicitly, so the space does not take derived attributes.
int16_t CdataNBase::InsertSpace(int32_t line, int32_t offset, uint16_t side)
{
    return InsertTextAttrs(line, offset, side, " ", &kAttrSpace, 1, kNNumberLine, 0);
}

// Deletes first and inserts at the same position. When the insert fails the old characters are
// already gone, so the caller has to treat an error as a changed entry.
int16_t CdataNBase::ReplaceText(int32_t index, int32_t position, uint16_t side, int32_t count, const char* text,
                                int32_t length, uint16_t numbering, int16_t notify)
{
    const int16_t r = DeleteChars(index, position, side, count, numbering, notify);
    if (r != kNOk) return r;
    return InsertText(index, position, side, text, length, numbering, notify);
}

// The work is done on the loaded sentence and stays there until a flush, which is why SplitSent
// and JoinLines call FlushCurSent before they read the text again. A notify of 1 repaints the
// original side.
int16_t CdataNBase::DropGapPhrases(int32_t index, uint16_t numbering, int16_t notify, int16_t clearFlag)
{
    const int16_t r = LoadCurSent(index, 0, kNSideOrg, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->DropGapPhrases(clearFlag);
    if (notify == 1) Repaint(index, kNSideOrg);
    return kNOk;
}

// The part name is kept in m_partNames and the text carries its index in that list: the third name
// gets the mark followed by 2. Both sides receive the same mark. Since existing marks refer to
// list positions, names must not be reordered or removed from the middle.
int16_t CdataNBase::InsertPartMark(int32_t after, const std::string& partName, uint16_t flags, uint16_t pattern,
                                   uint16_t numbering, int16_t derive, uint32_t bitsLow, uint32_t bitsHigh)
{
    const int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    m_partNames.push_back(partName);
    const std::string mark = kPartMark + std::to_string(m_partNames.size() - 1);
    return InsertSent(after, mark.c_str(), mark.c_str(), MakeEntryHeader(flags, pattern, bitsLow, bitsHigh, 0, -1),
                      nullptr, numbering, derive);
}

// ---------------------------------------------------------------------------------------------
// Entry operations with an undo step of their own

int16_t CdataNBase::InsertCharUndo(int32_t index, int32_t position, uint16_t side, uint16_t chars, uint16_t attr,
                                   uint16_t numbering)
{
    // The trail byte of a character being typed belongs to its lead byte's step.
    const bool own = (attr & kNAttrClassMask) != kNClassTrail;
    // A double-byte character typed as two calls makes one step: the lead byte opens it and the
    // trail byte just adds to the line already recorded. For the same reason a failing trail byte
    // does not step back, as the step is not its own.
    if (own) {
        BeginUndo();
        const int32_t line = LineOf(index, numbering);
        RecordLines(kKindSaved, line, line, index, position, side, numbering);
    }
    const int16_t r = InsertChars(index, position, side, chars, attr, numbering);
    return (r != kNOk && own) ? FailStep(r) : r;
}

// A run of deletions shares one step. The first call, with continued at 0, opens it; later calls
// leave the record as it is and, on failure, do not step back over a step that also covers earlier
// deletions.
int16_t CdataNBase::DeleteCharUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering,
                                   int16_t continued, int16_t /*notify*/)
{
    if (!continued) {
        BeginUndo();
        RecordUndoTyping(0, index, index, index, position, side, numbering);
    }
    const int16_t r = DeleteCharAt(index, position, side, numbering);
    return (r != kNOk && !continued) ? FailStep(r) : r;
}

// One step covers both halves, the deletion and the insertion, because neither DeleteChars nor
// InsertText opens a step itself.
int16_t CdataNBase::ReplaceTextUndo(int32_t index, int32_t position, uint16_t side, int32_t count, const char* text,
                                    int32_t length, uint16_t numbering, int16_t notify)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindReplace, line, line, index, position, side, numbering);
    const int16_t r = ReplaceText(index, position, side, count, text, length, numbering, notify);
    return r != kNOk ? FailStep(r) : r;
}

int16_t CdataNBase::SetLockStateUndo(int32_t index, uint16_t state, uint16_t numbering, int16_t notify)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, 0, kNSideOrg, numbering);
    const int16_t r = SetLockState(index, state, numbering, notify);
    return r != kNOk ? FailStep(r) : r;
}

// The range is turned into lines before recording, so unnumbered lines between the two sentences
// are part of the copy as well. The caret is recorded as zeros, since this operation has no caret
// position of its own.
int16_t CdataNBase::SetLockRange(int32_t first, int32_t last, uint16_t state, uint16_t numbering)
{
    BeginUndo();
    RecordLines(kKindSaved, LineOf(first, numbering), LineOf(last, numbering), 0, 0, 0, 0);
    const int16_t r = SetLockStateRange(first, last, state, numbering);
    return r != kNOk ? FailStep(r) : r;
}

// This is the form for a user action. Code already inside a step calls PutSentFlags instead,
// because a BeginUndo in the middle would divide one operation into two steps.
int16_t CdataNBase::SetSentFlags(int32_t index, uint16_t flags, uint16_t numbering, int16_t notify)
{
    BeginUndo();
    const int32_t line = LineOf(index, numbering);
    RecordLines(kKindSaved, line, line, index, 0, kNSideOrg, numbering);
    const int16_t r = PutSentFlags(index, flags, numbering, notify);
    return r != kNOk ? FailStep(r) : r;
}

// ---------------------------------------------------------------------------------------------
// Selections

int16_t CdataNBase::DeleteSelection(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end, int32_t endPos,
                                    uint16_t lastSide, uint16_t numbering, int16_t deleteEntries)
{
    // Works in four ways: part of one side in one entry is cut by position; one side over several
    // entries is emptied; whole entries are deleted when deleteEntries is 1; otherwise the sides
    // between firstSide and lastSide are emptied. Beyond the first case startPos and endPos are
    // not used, so the entries concerned are cleared completely.
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    BeginUndo();
    SetModified();
    FlushCurSent();
    if (m_pCurUndo == nullptr) return kNNoMemory;
    CdataNUndo& record = *m_pCurUndo;
    const auto saveSecond = [&](uint16_t kind, int32_t a, int32_t b) {
        const int16_t r = CopyEntriesTo(a, b, record.m_pSecond.get());
        // The copy is taken before anything is deleted and goes into the second half of the
        // record, unlike RecordLines, which fills the first half.
        record.SetSecond(kind, a, b);
        return r;
    };
    int16_t r = kNOk;
    if (start == end && firstSide == lastSide) {
        record.SetCaret(start, startPos, firstSide, numbering);
        const int32_t line = LineOf(start, numbering);
        r = saveSecond(0, line, line);
        if (r == kNOk) r = DeleteChars(start, startPos, firstSide, endPos - startPos, numbering, 1);
        if (r != kNOk) return FailStep(r);
        m_pOwnerEditor->ClearMarks(0);
        Repaint(start, firstSide);
    } else {
        record.SetCaret(start, 0, firstSide, numbering);
        const int32_t lastIndex = numbering == kNNumberSent ? GetSentCount() : GetLineCount();
        const int32_t a = start <= 1 ? 1 : LineOf(start, numbering);
        const int32_t b = end >= lastIndex ? GetLineCount() : LineOf(end, numbering);
        CeditLock lock(m_pOwnerEditor);
        if (firstSide == lastSide) {
            r = saveSecond(0, a, b);
            for (int32_t e = start; e <= end && r == kNOk; ++e) {
                r = SetText(e, firstSide, "", numbering, 1, 0);
                // The ranges refer to text that has just been emptied, so they are cleared along
                // with it.
                if (r == kNOk) r = ClearPhrases(e, firstSide, numbering, 0);
            }
        } else if (deleteEntries == 1) {
            r = saveSecond(1, a, b);
            // Runs from the bottom up because deleting a line renumbers those below it; the lines
            // still to be deleted keep their numbers.
            for (int32_t line = b; line >= a && r == kNOk; --line) r = DeleteSent(line, kNNumberLine);
            if (r == kNOk && GetSentCount() == 0) {
                // A document keeps at least one sentence, so an empty one is put in when the last
                // has gone. The second kind changes from 1 to 2 to tell the undo about this extra
                // line.
                r = InsertSent(0, "", "", EmptyHeader(), nullptr, kNNumberLine, 1);
                record.m_wSecondKind = 2;
            }
        } else {
            r = saveSecond(1, a, b);
            for (int32_t e = start; e <= end && r == kNOk; ++e) {
                for (uint16_t side : {kNSideOrg, kNSideTrn}) {
                    // Sides are compared by slot rather than by value, so a selection from the
                    // original to the translation empties both, and a selection that covers one
                    // slot leaves the other alone.
                    if (r == kNOk && SideSlot(side) >= SideSlot(firstSide) && SideSlot(side) <= SideSlot(lastSide)) {
                        r = SetText(e, side, "", numbering, 1, 0);
                    }
                }
            }
        }
        if (r == kNOk) r = FlushCurSent();
        if (r != kNOk) return FailStep(r);
        m_pOwnerEditor->ClearMarks(0);
        const int32_t lastNow = numbering == kNNumberSent ? GetSentCount() : GetLineCount();
        // The entry at start may no longer exist: when sentences 4 and 5 of 5 are deleted, the
        // caret goes to sentence 3.
        m_pOwnerEditor->SetCaretPos(std::min(start, lastNow), 0, 0, firstSide, numbering);
        m_pOwnerEditor->ScrollToCaret();
    }
    record.m_wKind = 2;
    return kNOk;
}

int16_t CdataNBase::ReplaceSelectionChars(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end,
                                          int32_t endPos, uint16_t lastSide, uint16_t chars, uint16_t attr,
                                          uint16_t numbering, int16_t deleteEntries)
{
    const int16_t r = DeleteSelection(start, startPos, firstSide, end, endPos, lastSide, numbering, deleteEntries);
    if (r != kNOk) return r;
    // Belongs to the step opened by DeleteSelection, because InsertChars opens none. A single undo
    // step therefore covers both the removed selection and the typed character.
    return InsertChars(start, startPos, firstSide, chars, attr, numbering);
}

int16_t CdataNBase::ReplaceSelectionText(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end,
                                         int32_t endPos, uint16_t lastSide, const char* text, const uint16_t* attrs,
                                         int32_t length, uint16_t numbering, int16_t deleteEntries)
{
    const int16_t r = DeleteSelection(start, startPos, firstSide, end, endPos, lastSide, numbering, deleteEntries);
    if (r != kNOk) return r;
    // Without attribute words the inserted text takes derived ones.
    if (attrs == nullptr) return InsertText(start, startPos, firstSide, text, length, numbering, 1);
    return InsertTextAttrs(start, startPos, firstSide, text, attrs, length, numbering, 1);
}

// ---------------------------------------------------------------------------------------------
// Split and join

int16_t CdataNBase::SplitSent(int32_t line, int32_t offset, uint16_t side, uint16_t numbering)
{
    // Always works on a line number and a byte offset. The numbering just decides whether a
    // line-break entry is placed between the two halves. No undo step is opened here;
    // SplitSentUndo does that, and SplitLongSent leaves it to its caller.
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    const int32_t len = GetTextLength(line, side, 0, 0);
    int32_t breakAfter = line;
    if (offset >= len) {
        // A split at or past the end moves no text: an empty line follows the old one.
        r = InsertSent(line, "", "", EmptyHeader(), nullptr, kNNumberLine, 1);
    } else if (offset > 0) {
        // Gap phrases have to go, and the result has to be flushed, before the text is read, since
        // offsets measured earlier may no longer fit. This is also why offset is limited again to
        // the new length.
        r = DropGapPhrases(line, kNNumberLine, 0, 1);
        if (r == kNOk) r = FlushCurSent();
        if (r != kNOk) return r;
        const char* text = GetText(line, side, kNNumberLine);
        const uint16_t* attrs = GetAttrs(line, side, kNNumberLine);
        const auto total = static_cast<int32_t>(std::strlen(text));
        offset = std::min(offset, total);
        // The tail and its attribute words are copied before InsertSent changes the list. The end
        // is total + 1 so that the word of the terminating NUL comes along.
        const DsideCopy tail{std::string(text + offset), std::vector<uint16_t>(attrs + offset, attrs + total + 1)};
        const std::string tag = GetSentTag(line, kNNumberLine) ? GetSentTag(line, kNNumberLine) : "";
        std::vector<int16_t> moved{0};
        if (side == kNSideOrg) {
            const int16_t* p = GetPhraseRanges(line, kNSideOrg, kNNumberLine);
            for (int i = 0; p && i < std::clamp<int16_t>(p[0], 0, kNMaxPhrases); ++i) {
                const int16_t* q = p + 1 + i * kNPhraseValues;
                // A range that starts before the cut stays with the first line. The others move
                // and are counted from the cut: with offset 10, a range of 12 and 15 becomes 2 and
                // 5.
                if (q[1] < offset) continue;
                moved.insert(moved.end(), {q[0], static_cast<int16_t>(q[1] - offset), static_cast<int16_t>(q[2] - offset),
                                           q[3], q[4]});
                ++moved[0];
            }
        }
        uint16_t flags = GetSentFlags(line, kNNumberLine);
        // These flags go to the new line. Splitting the original leaves the new line without a
        // translation, so the translated and locked flags are taken off; splitting another side
        // gives it text there, so the translated flag is set.
        flags = side == kNSideOrg ? static_cast<uint16_t>(flags & ~(kNFlagTranslated | kNFlagTransLock))
                                  : static_cast<uint16_t>(flags | kNFlagTranslated);
        const bool org = side == kNSideOrg;
        r = InsertSent(line, org ? tail.text.c_str() : "", org ? "" : tail.text.c_str(), EmptyHeader(flags),
                       tag.empty() ? nullptr : tag.c_str(), kNNumberLine, 1);
        if (r == kNOk) r = SetAttrs(line + 1, side, tail.attrs.data(), kNNumberLine, 0);
        if (r == kNOk && org) r = SetPhraseRanges(line + 1, kNSideOrg, kNNumberLine, moved.data(), 0);
        if (r == kNOk) r = FlushCurSent();
        if (r == kNOk) r = LoadCurSent(line, 0, side, kNNumberLine, 0);
        // The tail is cut from the first line last, when its copy is already in place on the line
        // below. A failure in one of the earlier steps therefore leaves the original text whole.
        if (r == kNOk) r = m_pCurSent->DeleteChars(offset, side, total - offset, 0);
    } else {
        // A split at offset 0 puts the empty line in front. The old text moves to line + 1, so the
        // break inserted after line still lands between the two.
        r = InsertSent(line - 1, "", "", EmptyHeader(), nullptr, kNNumberLine, 1);
    }
    if (r == kNOk && numbering == kNNumberSent) {
        r = InsertSent(breakAfter, "\n", "\n", EmptyHeader(kNFlagUnnumbered), nullptr, kNNumberLine, 1);
    }
    const int16_t f = FlushCurSent();
    return r != kNOk ? r : f;
}

int16_t CdataNBase::SplitSentUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    BeginUndo();
    SetModified();
    FlushCurSent();
    side = ResolveSide(index, side, numbering);
    const bool bySentence = numbering == kNNumberSent;
    const int32_t line = LineOf(index, numbering);
    // Sentence positions count characters and are converted to a byte offset; in line numbering
    // the position is a byte offset already.
    const int32_t offset = bySentence ? CharToBytePos(index, side, position, numbering, 2) : position;
    RecordLines(kKindSplit, line, line, index, position, side, numbering);
    int16_t r = kNOk;
    {
        // The inner scope ends the redraw lock before the caret is moved and scrolled to, so those
        // calls act on an editor that paints again.
        CeditLock lock(m_pOwnerEditor);
        r = SplitSent(line, offset, side, numbering);
    }
    if (r != kNOk) return FailStep(r);
    const uint16_t caretSide = bySentence ? side : GetFlagSide(index + 1, numbering);
    m_pOwnerEditor->SetCaretPos(index + 1, 0, 0, caretSide, numbering);
    m_pOwnerEditor->ScrollToCaret();
    if (m_pCurUndo) m_pCurUndo->SetFirst(kKindSplit, line, line + (bySentence ? 2 : 1));
    return kNOk;
}

// Looks for a good place to cut an overlong original: after a double-byte character or after a
// word delimiter, whichever comes last before the limit. Without such a place it cuts at the limit
// itself. The limit counts bytes, and zero or less is refused.
int16_t CdataNBase::SplitLongSent(int32_t index, int32_t limit, uint16_t numbering)
{
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    const char* text = GetText(index, kNSideOrg, numbering);
    const uint16_t* attrs = GetAttrs(index, kNSideOrg, numbering);
    if (!text || !attrs || limit <= 0) return kNBadArg;
    const auto len = static_cast<int32_t>(std::strlen(text));
    int32_t candidate = -1, passed = 0;
    for (int32_t k = 0; k < len; ++k) {
        if (!IsVisibleAttr(attrs[k]) || !IsPositionClass(attrs[k])) continue;
        // The search stops four visible bytes early: with a limit of 40, no character is examined
        // once 36 visible bytes have passed.
        if (passed >= limit - 4) break;
        const uint16_t cls = attrs[k] & kNAttrClassMask;
        if (cls == kNClassLead) {
            candidate = k + 2;
            passed += 2;
            // Skips the trail byte, which has been counted with its lead byte and must not be
            // taken for a delimiter.
            ++k;
        } else {
            if (IsWordDelimiter(static_cast<uint8_t>(text[k]), 0)) candidate = k + 1;
            ++passed;
        }
    }
    int32_t offset = candidate;
    // candidate is a byte index that includes invisible bytes, whereas passed counts visible ones.
    // A text with many invisible bytes can therefore place the candidate past the limit, and the
    // hard cut is used then.
    if (candidate < 0 || candidate > limit) {
        offset = std::min(limit, len);
        // Never inside a double-byte character.
        if (offset < len && (attrs[offset] & kNAttrClassMask) == kNClassTrail) --offset;
    }
    // Converting to a character position and back makes the cut a position the character count
    // knows about, rather than a place among invisible bytes.
    const int32_t position = ByteToCharPos(index, kNSideOrg, offset, numbering);
    offset = CharToBytePos(index, kNSideOrg, position, numbering, 2);
    const int32_t line = LineOf(index, numbering);
    // Line numbering is passed whatever the caller's numbering is, so no break entry is inserted
    // and exactly one line is added. The element ranges below depend on that.
    r = SplitSent(line, offset, kNSideOrg, kNNumberLine);
    if (r == kNOk && IsXmlOrg() && m_pXmlDoc) {
        // The new line belongs to the split line's elements; the elements after it move down.
        for (int32_t k = 0; k < m_pXmlDoc->GetElementCount(); ++k) {
            int32_t first = 0, last = 0;
            if (!m_pXmlDoc->GetElementLines(k, first, last)) continue;
            if (first > line) m_pXmlDoc->SetElementLines(k, first + 1, last + 1);
            else if (last >= line) m_pXmlDoc->SetElementLines(k, first, last + 1);
        }
    }
    const int16_t f = FlushCurSent();
    return r != kNOk ? r : f;
}

// Gathers everything from the following lines into the first one, then deletes them. Flags,
// bookmarks, extra offset and tag are collected in local variables during the loop and written at
// the end, so that appending text cannot disturb them halfway. There is no undo step here;
// JoinWithPrevUndo opens it.
int16_t CdataNBase::JoinLines(int32_t first, int32_t last)
{
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    uint16_t flags = GetSentFlags(first, kNNumberLine);
    uint64_t bits = GetBookmarkBits(first, kNNumberLine);
    int32_t extra = GetExtraOffset(first, kNNumberLine);
    std::string tag = GetSentTag(first, kNNumberLine) ? GetSentTag(first, kNNumberLine) : "";
    // Measured before anything is appended, so that the end of the method can tell whether an
    // existing translation has grown.
    const int32_t trnBefore = GetTextLength(first, kNSideTrn, 3, 0);
    for (int32_t e = first + 1; e <= last && r == kNOk; ++e) {
        r = DropGapPhrases(e, kNNumberLine, 0, 1);
        if (r == kNOk) r = FlushCurSent();
        if (r != kNOk) break;
        const uint16_t eFlags = GetSentFlags(e, kNNumberLine);
        const bool confirmation = m_pOwnerEditor && m_pOwnerEditor->IsConfirmationShown();
        const auto isBreak = [&](uint16_t side) {
            const char* t = GetText(e, side, kNNumberLine);
            return t && std::strcmp(t, "\n") == 0;
        };
        // Unnumbered entries (line breaks among them) between the two are dropped, not appended,
        // unless the confirmation line shows them and none is a line break.
        if ((eFlags & kNFlagUnnumbered) &&
            !(confirmation && !isBreak(kNSideOrg) && !isBreak(kNSideTrn) && !isBreak(kNSideConf))) {
            continue;
        }
        const uint64_t eBits = GetBookmarkBits(e, kNNumberLine);
        const char* eOrg = GetText(e, kNSideOrg, kNNumberLine);
        const char* eTrn = GetText(e, kNSideTrn, kNNumberLine);
        const char* eConf = GetText(e, kNSideConf, kNNumberLine);
        const bool eTrnFull = eTrn && *eTrn;
        const bool eConfFull = confirmation && eConf && *eConf;
        // When the first line is unnumbered, the first numbered line that follows provides the
        // flags and bookmarks, even if it has no text. Otherwise the joined line would stay
        // outside the sentence numbering.
        if ((flags & kNFlagUnnumbered) && !(eFlags & kNFlagUnnumbered)) {
            flags = eFlags;
            bits = eBits;
        }
        if ((eOrg && *eOrg) || eTrnFull || eConfFull) {
            // The last line that brings text decides the flags, while bookmarks add up: masks 01
            // and 10 give 11.
            flags = eFlags;
            bits |= eBits;
        }
        r = AppendSide(first, kNSideOrg, e, true);
        if (r == kNOk && eTrnFull && !(flags & kNFlagUnnumbered)) r = AppendSide(first, kNSideTrn, e, false);
        if (r == kNOk && eConfFull && !(flags & kNFlagUnnumbered)) r = AppendSide(first, kNSideConf, e, false);
        // The first tag found is kept, and so is the first extra offset that is not negative;
        // those of later lines are lost with the lines.
        if (tag.empty() && GetSentTag(e, kNNumberLine)) tag = GetSentTag(e, kNNumberLine);
        if (extra < 0 && GetExtraOffset(e, kNNumberLine) >= 0) extra = GetExtraOffset(e, kNNumberLine);
    }
    if (r != kNOk) return r;
    // A translation put together from two parts is locked. If the first line had none before, the
    // text was just taken over and no lock is added.
    if (trnBefore > 0 && GetTextLength(first, kNSideTrn, 3, 0) > trnBefore) flags |= kNFlagTransLock;
    r = PutSentFlags(first, flags, kNNumberLine, 0);
    if (r == kNOk) r = SetBookmarkBits(first, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), kNNumberLine, 0);
    if (r == kNOk) r = SetExtraOffset(first, extra, kNNumberLine, 0);
    if (r == kNOk) r = SetSentTag(first, tag.c_str(), kNNumberLine, 0);
    if (r == kNOk) r = DropGapPhrases(first, kNNumberLine, 0, 0);
    // Deletes from the bottom up so the remaining line numbers hold, and starts after every value
    // has been written, since the lines are the source of those values. Skipped break entries
    // between the sentences go here as well.
    for (int32_t e = last; e > first && r == kNOk; --e) r = DeleteSent(e, kNNumberLine);
    return r;
}

int16_t CdataNBase::JoinWithPrevUndo(int32_t index, uint16_t side, uint16_t numbering)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    if (index <= 1) return kNBadArg;
    BeginUndo();
    SetModified();
    FlushCurSent();
    const bool bySentence = numbering == kNNumberSent;
    const int32_t prev = numbering != kNNumberLine ? LineOf(index - 1, numbering) : index - 1;
    // In sentence numbering the two lines need not be neighbours: a break entry may lie between
    // them, and it falls within the range that is recorded and joined.
    const int32_t cur = numbering != kNNumberLine ? LineOf(index, numbering) : index;
    RecordLines(kKindJoin, prev, cur, index, 0, side, numbering);
    int16_t r = DropGapPhrases(cur, kNNumberLine, 0, 1);
    const int16_t mode = bySentence ? 3 : 0;
    // The length of the second part is taken while it still exists. Later it is subtracted from
    // the joined length: 20 and 10 joined with a space give 31, and the caret goes to 21, just
    // after the space.
    const int32_t tail = GetTextLength(cur, side, mode, 0);
    if (r == kNOk) {
        CeditLock lock(m_pOwnerEditor);
        r = JoinLines(prev, cur);
    }
    if (r != kNOk) return FailStep(r);
    const uint16_t caretSide = bySentence ? side : GetFlagSide(index - 1, numbering);
    m_pOwnerEditor->SetCaretPos(index - 1, GetTextLength(prev, side, mode, 0) - tail, 0, caretSide, numbering);
    m_pOwnerEditor->ScrollToCaret();
    return kNOk;
}

// Joins one side and leaves the lines themselves in place, because in a one-side operation the
// other side must keep its entries. The caller moves the following texts up and deals with the
// sentence left over at the end.
int16_t CdataNBase::JoinSideLines(uint16_t side, int32_t first, int32_t last)
{
    int16_t r = FlushCurSent();
    uint16_t flags = GetSentFlags(first, kNNumberLine);
    uint64_t bits = GetBookmarkBits(first, kNNumberLine);
    for (int32_t e = first + 1; e <= last && r == kNOk; ++e) {
        const uint16_t eFlags = GetSentFlags(e, kNNumberLine);
        const char* t = GetText(e, side, kNNumberLine);
        // The line break between two sentences is not text to be joined. Other unnumbered lines
        // take part when they hold something on this side.
        if ((eFlags & kNFlagUnnumbered) && t && std::strcmp(t, "\n") == 0) continue;
        const bool full = t && *t;
        if (((flags & kNFlagUnnumbered) && !(eFlags & kNFlagUnnumbered)) || full) {
            flags = eFlags;
            bits |= GetBookmarkBits(e, kNNumberLine);
        }
        if (side == kNSideOrg) {
            const char* own = GetSentTag(first, kNNumberLine);
            const char* theirs = GetSentTag(e, kNNumberLine);
            if ((!own || !*own) && theirs && *theirs) {
                // The tag is copied before SetSentTag, so that the argument does not point into
                // the list being changed.
                const std::string copy = theirs;
                r = SetSentTag(first, copy.c_str(), kNNumberLine, 0);
            }
        }
        if (r == kNOk && full) r = AppendSide(first, side, e, false);
    }
    if (r == kNOk) r = PutSentFlags(first, flags, kNNumberLine, 0);
    if (r == kNOk) r = SetBookmarkBits(first, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), kNNumberLine, 0);
    return r;
}

// ---------------------------------------------------------------------------------------------
// One-side operations (sentence numbering)

// A sentence that received another's side text: locked translation, no engine data, no phrases.
int16_t CdataNBase::ClearMovedSentence(int32_t sentence)
{
    // The offset, ranges and gap phrases described the text that stood here before and do not fit
    // the one that has moved in. The lock flag is not set here; the callers write it with
    // PutSentFlags before calling.
    int16_t r = SetExtraOffset(sentence, -1, kNNumberSent, 0);
    if (r == kNOk) r = ClearPhrases(sentence, kNSideOrg, kNNumberSent, 0);
    if (r == kNOk) r = ClearPhrases(sentence, kNSideTrn, kNNumberSent, 0);
    if (r == kNOk) r = DropGapPhrases(sentence, kNNumberSent, 0, 1);
    return r;
}

// Pushes one side down by one sentence from the given position, while the other side stays put.
// The tail of the sentence goes to the next one, whose text goes to the one after, and so on. It
// opens no undo step; OneSideLineInsertUndo does.
int16_t CdataNBase::OneSideLineInsert(int32_t sentence, int32_t position, uint16_t side)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    FlushCurSent();
    const int32_t last = GetSentCount();
    const char* lastText = GetText(last, side, kNNumberSent);
    int32_t target = last;
    if (lastText && *lastText) {
        // A full last sentence has no room for what is pushed into it, so one more sentence is
        // needed at the end. If its side is empty it takes the text itself, unless it is also
        // where the insertion takes place: then there is nothing to move and the user is told so.
        target = last + 1;
    } else if (sentence >= last) {
        CmsgApi::Shared().Display(0x100u, "片側改行挿入はされません。");
        return kNBadArg;
    }
    // Asked before anything changes. A refusal returns kNBadArg, which makes the undo version step
    // back over its empty step.
    if (!AskAboutEngineData(sentence, last, "片側改行挿入を実行すると翻訳情報が失われます。\nよろしいですか？")) {
        return kNBadArg;
    }
    CeditLock lock(m_pOwnerEditor);
    int16_t r = kNOk;
    if (target > last) r = InsertSent(GetLineCount(), "", "", EmptyHeader(), nullptr, kNNumberLine, 1);
    if (r != kNOk) return r;
    const int32_t offset = CharToBytePos(sentence, side, position, kNNumberSent, 2);
    // Runs from the bottom up so that each text is read before it is overwritten. With three full
    // sentences and an insertion in sentence 1, sentence 4 takes the text of 3, 3 takes that of 2,
    // and 2 takes the tail of 1.
    for (int32_t d = target; d > sentence && r == kNOk; --d) {
        const int32_t f = d - 1;
        const char* ft = GetText(f, side, kNNumberSent);
        const uint16_t* fa = GetAttrs(f, side, kNNumberSent);
        const auto flen = static_cast<int32_t>(ft ? std::strlen(ft) : 0);
        // For the sentence being split only the part from offset on moves; for the others the
        // whole text does.
        const int32_t from = f == sentence ? std::min(offset, flen) : 0;
        const DsideCopy moved{std::string(ft ? ft + from : ""),
                              fa ? std::vector<uint16_t>(fa + from, fa + flen + 1) : std::vector<uint16_t>{kNAttrNul}};
        const uint16_t fFlags = GetSentFlags(f, kNNumberSent);
        const uint64_t fBits = GetBookmarkBits(f, kNNumberSent);
        const std::string fTag = GetSentTag(f, kNNumberSent) ? GetSentTag(f, kNNumberSent) : "";
        r = SetText(d, side, moved.text.c_str(), kNNumberSent, 1, 0);
        if (r == kNOk && !moved.text.empty()) r = SetAttrs(d, side, moved.attrs.data(), kNNumberSent, 0);
        if (r == kNOk) r = PutSentFlags(d, fFlags | kNFlagTransLock, kNNumberSent, 0);
        if (r == kNOk) r = SetBookmarkBits(d, static_cast<uint32_t>(fBits), static_cast<uint32_t>(fBits >> 32), kNNumberSent, 0);
        if (r == kNOk && side == kNSideOrg) r = SetSentTag(d, fTag.c_str(), kNNumberSent, 0);
        if (r == kNOk) r = ClearMovedSentence(d);
        // Bookmarks stay with one half. With an offset above 0 the first half keeps them and the
        // next sentence is cleared; at offset 0 all text has moved down, so the emptied sentence
        // loses them.
        if (r == kNOk && f == sentence) r = SetBookmarkBits(offset > 0 ? sentence + 1 : sentence, 0, 0, kNNumberSent, 0);
    }
    if (r != kNOk) return r;
    // The flags are read before the tail is deleted and written back afterwards, so that the
    // deletions in between do not leave the sentence with different ones.
    const uint16_t flags = GetSentFlags(sentence, kNNumberSent);
    const char* text = GetText(sentence, side, kNNumberSent);
    const auto len = static_cast<int32_t>(text ? std::strlen(text) : 0);
    const int32_t line = LineOf(sentence, kNNumberSent);
    r = LoadCurSent(line, 0, side, kNNumberLine, 0);
    if (r == kNOk && offset < len) r = m_pCurSent->DeleteChars(offset, side, len - offset, 0);
    if (r == kNOk && offset > 0 && offset < len) r = DropGapPhrases(sentence, kNNumberSent, 0, 1);
    if (r == kNOk) r = SetExtraOffset(sentence, -1, kNNumberSent, 0);
    // The tag belongs to the text. At offset 0 it has moved down with the whole text and is
    // cleared here; at or past the end nothing has moved, so the copy in the next sentence is
    // cleared instead. In between, both halves keep it.
    if (r == kNOk && side == kNSideOrg && offset <= 0) r = SetSentTag(sentence, "", kNNumberSent, 0);
    if (r == kNOk && side == kNSideOrg && offset >= len) r = SetSentTag(sentence + 1, "", kNNumberSent, 0);
    if (r == kNOk) r = PutSentFlags(sentence, flags, kNNumberSent, 0);
    if (r == kNOk) r = FlushCurSent();
    if (r != kNOk) return r;
    SetModified();
    m_pOwnerEditor->SetCaretPos(sentence + 1, 0, 0, side, kNNumberSent);
    m_pOwnerEditor->ScrollToCaret();
    return kNOk;
}

int16_t CdataNBase::OneSideLineInsertUndo(int32_t sentence, int32_t position, uint16_t side)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    BeginUndo();
    // A sentence's line is never before its number: from there on covers every changed line.
    RecordLines(kKindOneSideInsert, sentence, GetLineCount(), sentence, position, side, 0xFFFF);
    const int16_t r = OneSideLineInsert(sentence, position, side);
    if (r != kNOk) return FailStep(r);
    // The range is set again because the operation may have added a sentence, which makes the last
    // line one higher than when the record was made.
    if (m_pCurUndo) m_pCurUndo->SetFirst(kKindOneSideInsert, sentence, GetLineCount());
    return kNOk;
}

// The reverse of OneSideLineInsert: two neighbouring sentences are joined on one side and the
// texts below move up by one. Direction 1 joins the sentence with the next one; direction 0 joins
// it to the previous one, which then receives the text and the caret.
int16_t CdataNBase::OneSideJoin(int32_t sentence, uint16_t side, int16_t direction)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    const int32_t last = GetSentCount();
    const char* refuse = "片側文結合はされません。";
    bool deleteLast = false;
    int32_t receiving = sentence;
    if (direction == 1) {
        bool any = false;
        for (int32_t s = sentence + 1; s <= last && !any; ++s) {
            const char* t = GetText(s, side, kNNumberSent);
            // Empty sentences below would add nothing and leave nothing to move up, so at least
            // one text further down is required.
            any = t && *t;
        }
        if (!any || sentence >= last) {
            CmsgApi::Shared().Display(0x100u, refuse);
            return kNBadArg;
        }
    } else {
        if (sentence <= 1) {
            CmsgApi::Shared().Display(0x100u, refuse);
            return kNBadArg;
        }
        receiving = sentence - 1;
        const char* other = GetText(last, side == kNSideOrg ? kNSideTrn : kNSideOrg, kNNumberSent);
        // Moving up empties this side of the last sentence. If its other side is empty as well,
        // nothing would be left in it, and it is deleted instead of being kept blank.
        deleteLast = !other || !*other;
    }
    FlushCurSent();
    if (!AskAboutEngineData(receiving, last, "片側文結合を実行すると翻訳情報が失われます。\nよろしいですか？")) {
        return kNBadArg;
    }
    CeditLock lock(m_pOwnerEditor);
    int16_t r = kNOk;
    int32_t caret = 0;
    // With direction 0, sentence 3 of 5, text 3 is appended to 2, then 4 moves to 3 and 5 to 4.
    // With direction 1, sentence 2 of 4, text 3 is appended to 2 and 4 moves to 3. Running upwards
    // in number is needed here, because each source is read before it is overwritten in turn.
    for (int32_t i = sentence; i <= last && r == kNOk; ++i) {
        const int32_t next = direction == 0 ? i : i + 1;
        const int32_t f = next - 1;
        if (next > last) break;
        if (i == sentence) {
            const int32_t tail = GetTextLength(next, side, 1, 0);
            r = JoinSideLines(side, LineOf(f, kNNumberSent), LineOf(next, kNNumberSent));
            // The text of next has gone into f, whose mask already includes these bookmarks, so
            // they are removed here to keep them from appearing twice.
            if (r == kNOk) r = SetBookmarkBits(next, 0, 0, kNNumberSent, 0);
            // The joined length less that of the appended part is the place where the two meet,
            // which is where the caret goes.
            caret = GetTextLength(f, side, 1, 0) - tail;
        } else {
            const char* t = GetText(next, side, kNNumberSent);
            const uint16_t* a = GetAttrs(next, side, kNNumberSent);
            const auto n = static_cast<int32_t>(t ? std::strlen(t) : 0);
            const DsideCopy moved{t ? t : "", a ? std::vector<uint16_t>(a, a + n + 1) : std::vector<uint16_t>{kNAttrNul}};
            const std::string tag = GetSentTag(next, kNNumberSent) ? GetSentTag(next, kNNumberSent) : "";
            r = SetText(f, side, moved.text.c_str(), kNNumberSent, 1, 0);
            if (r == kNOk && n > 0) r = SetAttrs(f, side, moved.attrs.data(), kNNumberSent, 0);
            if (r == kNOk && side == kNSideOrg) r = SetSentTag(f, tag.c_str(), kNNumberSent, 0);
        }
        if (r == kNOk) r = PutSentFlags(f, GetSentFlags(next, kNNumberSent) | kNFlagTransLock, kNNumberSent, 0);
        if (r == kNOk) r = ClearMovedSentence(f);
        if (r == kNOk && !deleteLast && next == last) {
            // The last text has been copied up and would otherwise stand in the document twice.
            // This is skipped when the whole sentence is about to be deleted.
            r = SetText(next, side, "", kNNumberSent, 1, 0);
            if (r == kNOk && side == kNSideOrg) r = SetSentTag(next, "", kNNumberSent, 0);
            if (r == kNOk) r = PutSentFlags(next, GetSentFlags(next, kNNumberSent) | kNFlagTransLock, kNNumberSent, 0);
            if (r == kNOk) r = ClearMovedSentence(next);
        }
        if (direction == 1 && next >= last) break;
    }
    if (r == kNOk && deleteLast) r = DeleteSent(last, kNNumberSent);
    if (r == kNOk) r = FlushCurSent();
    if (r != kNOk) return r;
    SetModified();
    m_pOwnerEditor->SetCaretPos(receiving, caret, 0, side, kNNumberSent);
    m_pOwnerEditor->ScrollToCaret();
    return kNOk;
}

int16_t CdataNBase::OneSideJoinUndo(int32_t sentence, uint16_t side, int16_t direction)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    BeginUndo();
    const int32_t from = LineOf(direction == 0 ? sentence - 1 : sentence, kNNumberSent);
    const int32_t receiving = direction == 0 ? sentence - 1 : sentence;
    // Everything from the receiving line to the end is recorded, since each text below may move.
    // The recorded caret is the end of the receiving text before the join.
    RecordLines(kKindOneSideJoin, std::max(from, 1), GetLineCount(), receiving,
                GetTextLength(receiving, side, 1, 0), side, kNNumberSent);
    const int16_t r = OneSideJoin(sentence, side, direction);
    if (r != kNOk) return FailStep(r);
    // Set again because the last sentence may have been deleted, so the end of the range can be
    // lower than before.
    if (m_pCurUndo) m_pCurUndo->SetFirst(kKindOneSideJoin, std::max(from, 1), GetLineCount());
    return kNOk;
}

// ---------------------------------------------------------------------------------------------
// Pairs in align mode

int16_t CdataNBase::JoinPairTexts(int32_t first, int32_t second, uint16_t side, uint16_t numbering)
{
    int16_t r = PutSentFlags(first, GetSentFlags(first, numbering) | kNFlagTransLock, numbering, 1);
    if (r == kNOk) r = PutSentFlags(second, GetSentFlags(second, numbering) | kNFlagTransLock, numbering, 1);
    if (r != kNOk) return r;
    BeginUndo();
    const int32_t a = LineOf(first, numbering), b = LineOf(second, numbering);
    const char* kt = GetText(second, side, numbering);
    RecordLines(kKindPairJoin, std::min(a, b), std::max(a, b), second,
                static_cast<int32_t>(kt ? std::strlen(kt) : 0), side, numbering);
    const std::string ft = GetText(first, side, numbering) ? GetText(first, side, numbering) : "";
    const std::string st = kt ? kt : "";
    const std::string& earlier = a <= b ? ft : st;
    const std::string& later = a <= b ? st : ft;
    // English is written with a space between sentences.
    const bool english = (side == kNSideOrg) == (IsEJ() == 1);
    const std::string joined = earlier + (english && !earlier.empty() && !later.empty() ? " " : "") + later;
    r = SetText(first, side, joined.c_str(), numbering, 1, 0);
    if (r == kNOk) r = SetText(second, side, "", numbering, 1, 0);
    if (r == kNOk) r = FlushCurSent();
    if (r != kNOk) return FailStep(r);
    SetModified();
    return kNOk;
}

int16_t CdataNBase::SwapSideTexts(int32_t first, int32_t second, uint16_t side, uint16_t numbering)
{
    BeginUndo();
    int16_t r = PutSentFlags(first, GetSentFlags(first, numbering) | kNFlagTransLock, numbering, 1);
    if (r == kNOk) r = PutSentFlags(second, GetSentFlags(second, numbering) | kNFlagTransLock, numbering, 1);
    const int32_t a = LineOf(first, numbering), b = LineOf(second, numbering);
    RecordLines(kKindSwap, std::min(a, b), std::max(a, b), a <= b ? first : second, 0, side, numbering);
    // Both texts are copied before either is replaced, because the first ReplaceText removes one
    // of them from the document.
    const std::string ft = GetText(first, side, numbering) ? GetText(first, side, numbering) : "";
    const std::string st = GetText(second, side, numbering) ? GetText(second, side, numbering) : "";
    const int32_t la = LineOf(first, numbering), lb = LineOf(second, numbering);
    if (r == kNOk) {
        // Lines are used here so that position 0 and the sizes are byte values. The count is the
        // full length of the old text, so the two texts may differ in length.
        r = ReplaceText(la, 0, side, static_cast<int32_t>(ft.size()), st.c_str(), static_cast<int32_t>(st.size()),
                        kNNumberLine, 0);
    }
    if (r == kNOk) {
        r = ReplaceText(lb, 0, side, static_cast<int32_t>(st.size()), ft.c_str(), static_cast<int32_t>(ft.size()),
                        kNNumberLine, 0);
    }
    if (r == kNOk) r = FlushCurSent();
    if (r != kNOk) return FailStep(r);
    SetModified();
    return kNOk;
}

// ---------------------------------------------------------------------------------------------
// Permission tests

int16_t CdataNBase::CanEditRange(int32_t start, int32_t /*startPos*/, uint16_t firstSide, int32_t end,
                                 int32_t /*endPos*/, uint16_t lastSide, uint16_t numbering)
{
    // Inside one side of one entry just the separator flag counts. The fixed mark of align mode is
    // tested for larger ranges, which can remove or empty whole entries.
    if (start == end && firstSide == lastSide) {
        return (GetSentFlags(start, numbering) & kNFlagSeparator) ? 0 : 1;
    }
    const int32_t lastIndex = numbering == kNNumberSent ? GetSentCount() : GetLineCount();
    // The ends are widened in the same way as in DeleteSelection, so the lines tested are those
    // that method would touch. The two calculations must stay in step.
    const int32_t a = start <= 1 ? 1 : LineOf(start, numbering);
    const int32_t b = end >= lastIndex ? GetLineCount() : LineOf(end, numbering);
    for (int32_t line = a; line <= b; ++line) {
        if (LineLocked(line)) return 0;
    }
    return 1;
}

int16_t CdataNBase::CanEditSent(int32_t index, int32_t /*position*/, uint16_t /*side*/, uint16_t numbering)
{
    return LineLocked(numbering != kNNumberLine ? LineOf(index, numbering) : index) ? 0 : 1;
}

int16_t CdataNBase::CanJoinWithPrev(int32_t index, uint16_t /*side*/, uint16_t numbering)
{
    const int32_t from = numbering != kNNumberLine ? LineOf(index - 1, numbering) : index - 1;
    const int32_t to = numbering != kNNumberLine ? LineOf(index, numbering) : index;
    for (int32_t line = std::max(from, 1); line <= to; ++line) {
        if (LineLocked(line)) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Paste

int16_t CdataNBase::CanPasteAt(int32_t index, int32_t /*position*/, uint16_t /*side*/, const char* text,
                               int32_t length, int16_t mode, uint16_t numbering, int16_t segmentation)
{
    const int32_t line = numbering != kNNumberLine ? LineOf(index, numbering) : index;
    const int32_t n = (text && m_pIo) ? m_pIo->SegmentText(text, length, segmentation) : 0;
    // Text goes into the entry in mode -1, and in mode 3 when it has fewer than two segments. A
    // separator cannot take text in but may have new entries placed beside it, so its flag matters
    // in this case alone. The fixed mark refuses both.
    const bool intoEntry = mode == -1 || (mode == 3 && n < 2);
    if (intoEntry && (GetSentFlags(line, kNNumberLine) & kNFlagSeparator)) return 0;
    if (m_pOwnerEditor && m_pOwnerEditor->IsAlignMode() && (GetAlignMark(line, kNNumberLine) & kAlignFixed)) return 0;
    return 1;
}

// Pastes either as new entries or as text in the entry at the caret. Mode 3 chooses by the number
// of segments, mode -1 always means text, and the other modes mean entries. An XML original never
// gets new entries. Each way fills the same undo step, and a failure goes through the local fail
// function.
int16_t CdataNBase::PasteSentences(int32_t index, int32_t position, uint16_t side, const char* text, int32_t length,
                                   int16_t mode, uint16_t numbering, int16_t segmentation)
{
    constexpr uint16_t kKindPaste = 8;
    if (m_pOwnerEditor == nullptr || text == nullptr || !m_pIo) return kNBadArg;
    BeginUndo();
    SetModified();
    FlushCurSent();
    if (m_pCurUndo == nullptr) return kNNoMemory;
    const int32_t n = m_pIo->SegmentText(text, length, segmentation);
    // The text ends at the given length or at an earlier NUL; a negative length counts as 0 and
    // gives an empty body.
    std::string body(text, strnlen(text, static_cast<size_t>(std::max(length, 0))));
    const int32_t line = LineOf(index, numbering);
    // A failed paste is no step: what it removed comes back and the position steps back over it.
    bool removedEmpty = false;
    const auto fail = [&](int16_t status) {
        // The restore comes first, because the copy of the removed sentence is held by the current
        // step and FailStep moves away from that step.
        if (removedEmpty) InsertEntriesFrom(line - 1, m_pCurUndo->m_pFirst.get());
        return FailStep(status);
    };
    const bool asEntries = !IsXmlOrg() && ((mode == 3 && n > 1) || (mode != 3 && mode != -1));
    if (IsXmlOrg() && n > 1) {
        // An XML original keeps its entries: the pasted lines become one text.
        body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
        std::replace(body.begin(), body.end(), '\n', ' ');
    }
    int16_t r = kNOk;
    if (asEntries) {
        // An empty sentence is replaced by the pasted ones.
        const bool replaceEmpty = GetTextLength(index, kNSideOrg, 2, 0) == 0 && GetTextLength(index, kNSideTrn, 2, 0) == 0 &&
                                  numbering == kNNumberSent;
        int32_t after = line;
        if (replaceEmpty) {
            // The empty sentence is copied before it is deleted; the same copy serves the undo and
            // a failed paste.
            RecordLines(kKindPaste, line, line, index, position, side, numbering);
            r = DeleteSent(line, kNNumberLine);
            removedEmpty = r == kNOk;
            after = line - 1;
        } else {
            // Nothing is replaced: undoing removes the new entries only.
            m_pCurUndo->SetCaret(index, position, side, numbering);
            r = m_pCurUndo->m_pFirst->Clear(0);
        }
        if (r != kNOk) return fail(r);
        const auto bodyLength = static_cast<int32_t>(body.size());
        int32_t filled = 0;
        if (mode == 0 || mode == 1) filled = m_pIo->PasteLineEntries(bodyLength, body.c_str(), after, 0, kNNumberLine);
        else if (mode == 2) filled = m_pIo->PastePairEntries(bodyLength, body.c_str(), after, 0, kNNumberLine, 0);
        else filled = m_pIo->PasteTextEntries(bodyLength, body.c_str(), after, kNNumberLine, kNSideOrg, segmentation, 0);
        if (filled < 1) return fail(kNBadArg);
        // Lines are known to be added only now, from the count the paste returned, so the range to
        // remove on undo is set here and not before.
        m_pCurUndo->SetFirst(kKindPaste, after + 1, after + filled);
        const int32_t lastLine = after + filled;
        const int32_t caretIndex = numbering == kNNumberSent ? LineToSent(lastLine, 0) : lastLine;
        m_pOwnerEditor->SetCaretPos(caretIndex, GetTextLength(lastLine, kNSideOrg, numbering == kNNumberSent ? 3 : 0, 0),
                                    0, kNSideOrg, numbering);
        m_pOwnerEditor->ScrollToCaret();
    } else {
        RecordLines(kKindPaste, line, line, index, position, side, numbering);
        // Line breaks need no attention here for an XML original with several segments: they have
        // been turned into spaces above, so the entry keeps a single run of text.
        r = InsertText(index, position, side, body.c_str(), static_cast<int32_t>(body.size()), numbering, 1);
        if (r == kNOk) r = FlushCurSent();
        if (r != kNOk) return fail(r);
        const int32_t pasted = static_cast<int32_t>(body.size());
        m_pOwnerEditor->SetCaretPos(index, position + pasted, 0, side, numbering);
        Repaint(index, side);
    }
    m_pOwnerEditor->SetDocModified();
    m_pCurUndo->m_wKind |= kKindPaste;
    return kNOk;
}

int16_t CdataNBase::AppendSideText(int32_t receivingLength, const uint16_t* receivingAttrs, int32_t appendedLength,
                                   const uint16_t* appendedAttrs, const char* text, const uint16_t* attrs,
                                   int32_t length, int16_t checkReceiving, int32_t line, int32_t position,
                                   uint16_t side, int32_t sourceLine, int16_t movePhrases, int16_t* outSpace)
{
    if (outSpace) *outSpace = 0;
    // checkReceiving chooses which of the two lengths decides whether there is anything to do.
    // When that length is zero or less the call succeeds without a change, and outSpace has
    // already been set to 0.
    if ((checkReceiving ? receivingLength : appendedLength) <= 0) return kNOk;
    // The source's ranges are read before the insert moves anything.
    std::vector<int16_t> ranges;
    if (movePhrases) {
        if (const int16_t* p = GetPhraseRanges(sourceLine, kNSideOrg, kNNumberLine)) {
            ranges.assign(p, p + 1 + std::clamp<int16_t>(p[0], 0, kNMaxPhrases) * kNPhraseValues);
        }
    }
    int16_t r = InsertTextAttrs(line, position, side, text, attrs, length, kNNumberLine, 0);
    if (r != kNOk) return r;
    const auto edge = [](const uint16_t* words, int32_t n, bool last) -> uint16_t {
        for (int32_t k = 0; words && k < n; ++k) {
            const uint16_t a = words[last ? n - 1 - k : k];
            if (IsPositionClass(a) && IsVisibleAttr(a)) return a & kNAttrClassMask;
        }
        return 0xFFFF;
    };
    int32_t shift = receivingLength;
    if (receivingLength > 0 && appendedLength > 0 && edge(receivingAttrs, receivingLength, true) == kNClassSingle &&
        edge(appendedAttrs, appendedLength, false) == kNClassSingle) {
        // The text is already in at this point, so a space at receivingLength separates the two
        // parts and pushes the second one back. outSpace tells the caller that one extra byte has
        // gone in.
        r = InsertSpace(line, receivingLength, side);
        if (r != kNOk) return r;
        if (outSpace) *outSpace = 1;
        ++shift;
    }
    if (ranges.size() <= 1) return kNOk;
    const int16_t* own = GetPhraseRanges(line, kNSideOrg, kNNumberLine);
    std::vector<int16_t> merged(own, own + 1 + std::clamp<int16_t>(own ? own[0] : 0, 0, kNMaxPhrases) * kNPhraseValues);
    if (merged.empty()) merged.push_back(0);
    for (int i = 0; i < ranges[0] && merged[0] < kNMaxPhrases; ++i) {
        const int16_t* q = &ranges[static_cast<size_t>(1 + i * kNPhraseValues)];
        // Positions move by the receiving length plus the space, if there is one: with 20 bytes
        // and a space, a range of 0 and 4 becomes 21 and 25. Ranges are dropped once the merged
        // list holds kNMaxPhrases.
        merged.insert(merged.end(), {q[0], static_cast<int16_t>(q[1] + shift), static_cast<int16_t>(q[2] + shift), q[3], q[4]});
        ++merged[0];
    }
    return SetPhraseRanges(line, kNSideOrg, kNNumberLine, merged.data(), 0);
}
