// The undo and redo history of the pair document. Steps keep copies of whole entries; undoing
// deletes the lines that now stand in the recorded range and inserts the saved copies.
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNEditLink.h"
#include "notifex/CmsgApi.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/CdataNUndo.h"

#include <iterator>
#include <new>

namespace {

constexpr size_t kMaxUndoRecords = 100;
constexpr uint16_t kMsgUndone = 40060;
constexpr uint16_t kMsgNothingToUndo = 40064;
constexpr uint16_t kMsgRedone = 40068;
constexpr uint16_t kMsgNothingToRedo = 40069;
constexpr uint16_t kTypeStatus = 0x100;
constexpr uint16_t kTypeWarning = 0x2100;

// A bit that can stand beside a kind: it tells UndoStep that entries have to come back from the
// record's second copy.
constexpr uint16_t kKindSecondCopy = 0x02;
constexpr uint16_t kKindPaste = 8;
constexpr uint16_t kKindSplit = 16;
constexpr uint16_t kKindJoin = 32;
constexpr uint16_t kKindTyping = 128;

} // namespace

std::unique_ptr<CdataNUndo> CdataNBase::NewUndoRecord()
{
    std::unique_ptr<CdataNUndo> record(new (std::nothrow) CdataNUndo);
    if (record && record->Create() != kNOk) record.reset();
    return record;
}

// Turns a record into a placeholder of kind 0, which UndoStep and Redo take as nothing to do.
void CdataNBase::EmptyRecord(CdataNUndo& record)
{
    record.Release();
    record.Create();
    record.SetFirst(0, -1, -1);
    record.SetSecond(0, -1, -1);
    record.m_bJoinPrev = false;
}

// Opens the record that the next RecordUndo calls fill. Records after the position are erased
// first; otherwise undoing the new step would land on an undone one, whose line range no longer
// fits the document. The redo list shrinks to one emptied record for the same reason.
void CdataNBase::BeginUndo()
{
    if (m_bUndoPosSet && std::next(m_undoPos) != m_undoList.end()) {
        m_undoList.erase(std::next(m_undoPos), m_undoList.end());
    }
    while (m_redoList.size() > 1) m_redoList.pop_back();
    if (!m_redoList.empty()) EmptyRecord(*m_redoList.back());
    FlushCurSent();
    auto record = NewUndoRecord();
    if (!record) return;
    m_undoList.push_back(std::move(record));
    m_undoPos = std::prev(m_undoList.end());
    m_bUndoPosSet = true;
    m_pCurUndo = m_undoPos->get();
    // With 101 records the oldest is dropped and the one after it becomes the empty base at which
    // UndoStep stops, which leaves 99 steps.
    if (m_undoList.size() > kMaxUndoRecords) {
        while (m_undoList.size() > kMaxUndoRecords) m_undoList.pop_front();
        EmptyRecord(*m_undoList.front());
    }
}

// Has to run before the change, because it copies the entries as they stand. The range is kept in
// line numbers whatever the caller uses, since the restores delete by line; the caret keeps the
// caller's numbering.
int16_t CdataNBase::RecordUndo(uint16_t kind, int32_t first, int32_t last, int32_t caretIndex, int32_t caretPos,
                               uint16_t caretSide, uint16_t caretNumbering)
{
    if (m_pCurUndo == nullptr) return kNBadArg;
    if (caretNumbering == kNNumberSent) {
        first = SentToLine(first);
        last = SentToLine(last);
    }
    m_pCurUndo->SetCaret(caretIndex, caretPos, caretSide, caretNumbering);
    const int16_t r = CopyEntriesTo(first, last, m_pCurUndo->m_pFirst.get());
    m_pCurUndo->SetFirst(kind, first, last);
    return r;
}

// Works like RecordUndo but fills the second copy. The kind becomes 128 | 2 = 130, a value by
// which UndoStep picks RestoreTyping over RestoreReplaced.
int16_t CdataNBase::RecordUndoTyping(uint16_t secondKind, int32_t first, int32_t last, int32_t caretIndex,
                                     int32_t caretPos, uint16_t caretSide, uint16_t caretNumbering)
{
    if (m_pCurUndo == nullptr) return kNBadArg;
    if (caretNumbering == kNNumberSent) {
        first = SentToLine(first);
        last = SentToLine(last);
    }
    m_pCurUndo->SetCaret(caretIndex, caretPos, caretSide, caretNumbering);
    const int16_t r = CopyEntriesTo(first, last, m_pCurUndo->m_pSecond.get());
    m_pCurUndo->SetSecond(secondKind, first, last);
    m_pCurUndo->m_wKind = kKindTyping | kKindSecondCopy;
    return r;
}

int16_t CdataNBase::StepUndoBack()
{
    if (!m_bUndoPosSet) {
        for (auto it = m_undoList.begin(); it != m_undoList.end(); ++it) {
            if (it->get() == m_pCurUndo) {
                m_undoPos = it;
                m_bUndoPosSet = true;
            }
        }
    }
    // At the first record the step fails and the position stays put, so the base remains current.
    if (!m_bUndoPosSet || m_undoPos == m_undoList.begin()) return kNBadArg;
    --m_undoPos;
    m_pCurUndo = m_undoPos->get();
    return kNOk;
}

int16_t CdataNBase::StepUndoForward()
{
    if (!m_bUndoPosSet || std::next(m_undoPos) == m_undoList.end()) return kNBadArg;
    ++m_undoPos;
    m_pCurUndo = m_undoPos->get();
    return kNOk;
}

uint16_t CdataNBase::GetUndoKind() const
{
    return (m_pOwnerEditor && m_pCurUndo) ? m_pCurUndo->m_wKind : 0;
}

uint16_t CdataNBase::GetRedoKind() const
{
    return (m_pOwnerEditor && !m_redoList.empty()) ? m_redoList.back()->m_wKind : 0;
}

// Keeps one emptied record in a list that has records instead of clearing it, so the undo position
// and m_pCurUndo still point at a live record.
int16_t CdataNBase::ClearUndoHistory()
{
    if (m_pScratch1) m_pScratch1->Clear(0);
    if (m_pScratch2) m_pScratch2->Clear(0);
    if (!m_undoList.empty()) {
        while (m_undoList.size() > 1) m_undoList.pop_back();
        m_undoPos = m_undoList.begin();
        m_bUndoPosSet = true;
        m_pCurUndo = m_undoPos->get();
        EmptyRecord(*m_pCurUndo);
    }
    while (m_redoList.size() > 1) m_redoList.pop_back();
    if (!m_redoList.empty()) EmptyRecord(*m_redoList.back());
    return kNOk;
}

// ---------------------------------------------------------------------------------------------
// Restores

int16_t CdataNBase::DeleteLines(int32_t first, int32_t last)
{
    // Lines of the range that no longer exist are skipped.
    for (int32_t line = std::min(last, GetLineCount()); line >= first && line >= 1; --line) {
        const int16_t r = DeleteSent(line, kNNumberLine);
        if (r != kNOk) return r;
    }
    return kNOk;
}

void CdataNBase::PlaceCaret(const CdataNUndo& record)
{
    if (m_pOwnerEditor == nullptr) return;
    m_pOwnerEditor->SetCaretPos(record.m_nCaretIndex, record.m_nCaretPos, 0, record.m_wCaretSide,
                                record.m_wCaretNumbering);
    m_pOwnerEditor->ScrollToCaret();
}

void CdataNBase::RefreshBookmarks(int32_t sentence)
{
    if (m_services.pBookmarks) m_services.pBookmarks->RequestUpdate(sentence);
}

namespace {
// Keeps the editor's redraw locked for the life of a restore.
class CredrawLock
{
public:
    explicit CredrawLock(CdataNEditLink* editor) : m_pEditor(editor)
    {
        if (m_pEditor) m_pEditor->LockRedraw(true);
    }
    // Runs on the early returns of a restore as well, so a failure can't leave the editor locked.
    ~CredrawLock()
    {
        if (m_pEditor) m_pEditor->LockRedraw(false);
    }
    CredrawLock(const CredrawLock&) = delete;
    CredrawLock& operator=(const CredrawLock&) = delete;

private:
    CdataNEditLink* m_pEditor;
};
} // namespace

int16_t CdataNBase::RestoreSaved(CdataNUndo& record)
{
    CredrawLock lock(m_pOwnerEditor);
    int16_t r = DeleteLines(record.m_nFirstFirst, record.m_nFirstLast);
    if (r == kNOk) r = InsertEntriesFrom(record.m_nFirstFirst - 1, record.m_pFirst.get());
    if (r != kNOk) return r;
    PlaceCaret(record);
    RefreshBookmarks(-1);
    return kNOk;
}

int16_t CdataNBase::UndoSplit(CdataNUndo& record)
{
    CredrawLock lock(m_pOwnerEditor);
    int16_t r = DeleteLines(record.m_nFirstFirst, record.m_nFirstLast);
    if (r == kNOk) r = FlushCurSent();
    if (r == kNOk) r = InsertEntriesFrom(record.m_nFirstFirst - 1, record.m_pFirst.get());
    if (r != kNOk) return r;
    // Strips the second-copy bit: UndoStep tests it again after this call and would otherwise run
    // RestoreReplaced on top. A kind of 18 becomes 16.
    record.m_wKind &= kKindSplit;
    PlaceCaret(record);
    RefreshBookmarks(-1);
    return kNOk;
}

int16_t CdataNBase::UndoJoin(CdataNUndo& record)
{
    CredrawLock lock(m_pOwnerEditor);
    int16_t r = DeleteLines(record.m_nFirstFirst, record.m_nFirstFirst);
    if (r == kNOk) r = FlushCurSent();
    if (r == kNOk) r = InsertEntriesFrom(record.m_nFirstFirst - 1, record.m_pFirst.get());
    if (r != kNOk) return r;
    record.m_wKind &= kKindJoin;
    PlaceCaret(record);
    RefreshBookmarks(-1);
    return kNOk;
}

int16_t CdataNBase::RestoreReplaced(CdataNUndo& record)
{
    CredrawLock lock(m_pOwnerEditor);
    int16_t r = kNOk;
    // What is deleted depends on the second kind: the whole range for 0 or an XML original, the
    // sentence numbered 1 for 2, and nothing for other values, where the saved entries are simply
    // put back.
    if (record.m_wSecondKind == 0 || IsXmlOrg()) r = DeleteLines(record.m_nSecondFirst, record.m_nSecondLast);
    else if (record.m_wSecondKind == 2) r = DeleteSent(1, kNNumberSent);
    if (r == kNOk) r = FlushCurSent();
    if (r == kNOk) r = InsertEntriesFrom(record.m_nSecondFirst - 1, record.m_pSecond.get());
    if (r != kNOk) return r;
    PlaceCaret(record);
    r = FlushCurSent();
    const bool oneLine = record.m_nSecondFirst == record.m_nSecondLast;
    if (record.m_wSecondKind == 0 && oneLine) RefreshBookmarks(record.m_nCaretIndex);
    else if (record.m_wSecondKind == 0 || record.m_wSecondKind == 2) RefreshBookmarks(-1);
    // Leaves the value 2, so after a redo the next undo matches no case in UndoStep's switch and
    // comes straight here.
    record.m_wKind &= kKindSecondCopy;
    return r;
}

int16_t CdataNBase::RestoreTyping(CdataNUndo& record)
{
    CredrawLock lock(m_pOwnerEditor);
    int16_t r = DeleteLines(record.m_nSecondFirst, record.m_nSecondLast);
    if (r == kNOk) r = InsertEntriesFrom(record.m_nSecondFirst - 1, record.m_pSecond.get());
    if (r != kNOk) return r;
    PlaceCaret(record);
    RefreshBookmarks(record.m_nSecondFirst == record.m_nSecondLast ? record.m_nCaretIndex : -1);
    return kNOk;
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

int16_t CdataNBase::PushRedoRecord()
{
    const int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    auto record = NewUndoRecord();
    if (!record) return kNNoMemory;
    m_redoList.push_back(std::move(record));
    return kNOk;
}

// Must run before the restore, since it copies the lines as the change left them, which a redo
// puts back. The redo range, by contrast, names the lines that will stand after the undo and that
// the redo must delete.
int16_t CdataNBase::PrepareRedo(CdataNUndo& undo, CdataNUndo& redo)
{
    const bool second = (undo.m_wKind & kKindSecondCopy) != 0;
    const int32_t a = second ? undo.m_nSecondFirst : undo.m_nFirstFirst;
    const int32_t b = second ? undo.m_nSecondLast : undo.m_nFirstLast;
    redo.SetCaret(undo.m_nCaretIndex, undo.m_nCaretPos, undo.m_wCaretSide, undo.m_wCaretNumbering);
    int16_t r = kNOk;
    // A join left one line, so one is copied. With bit 0x01 in the second kind and neither join,
    // paste nor bit 0x02, nothing is copied, and the redo deletes lines without putting saved ones
    // back.
    if ((undo.m_wKind & kKindJoin) || (undo.m_wSecondKind & 0x02)) r = CopyEntriesTo(a, a, redo.m_pFirst.get());
    else if (undo.m_wKind & kKindPaste) r = CopyEntriesTo(a, b, redo.m_pFirst.get());
    else if (!(undo.m_wSecondKind & 0x01)) r = CopyEntriesTo(a, b, redo.m_pFirst.get());
    redo.m_wSecondKind = undo.m_wSecondKind;
    redo.m_wKind = undo.m_wKind;
    // Undoing a split leaves one line where the pieces were, so the redo replaces line a alone.
    if (undo.m_wKind & kKindSplit) {
        redo.m_nFirstFirst = a;
        redo.m_nFirstLast = a;
    } else if ((undo.m_wKind & kKindPaste) && a < b) {
        // An empty range, such as 4 to 3, makes the redo insert without deleting. For a plain
        // paste UndoStep sets the last line anew after the restore.
        redo.m_nFirstFirst = a;
        redo.m_nFirstLast = a - 1;
    } else {
        redo.m_nFirstFirst = a;
        redo.m_nFirstLast = b;
    }
    return r;
}

// The order matters: the redo record copies the changed lines, the restore then replaces them, and
// only a success moves the position. With quiet set, a step that is part of another action takes
// no focus and shows no message.
int16_t CdataNBase::UndoStep(bool quiet)
{
    if (m_pOwnerWnd == nullptr || m_pOwnerEditor == nullptr || m_pCurUndo == nullptr) return kNBadArg;
    CdataNUndo& record = *m_pCurUndo;
    if (record.m_wKind == 0) {
        if (!quiet) CmsgApi::Shared().Display(kTypeWarning, kMsgNothingToUndo);
        return kNBadArg;
    }
    if (!quiet) m_pOwnerWnd->TakeFocus();
    FlushCurSent();
    int16_t r = PushRedoRecord();
    if (r != kNOk) return r;
    CdataNUndo& redo = *m_redoList.back();
    r = PrepareRedo(record, redo);
    if (r != kNOk) return r;
    // Typing, 130 & ~2 = 128, matches no case here and is left to the second-copy branch below.
    switch (record.m_wKind & ~kKindSecondCopy) {
    case kKindPaste:
        r = RestoreSaved(record);
        redo.m_nFirstLast = redo.m_nFirstFirst + record.m_pFirst->GetCount() - 1;
        break;
    case kKindSplit: r = UndoSplit(record); break;
    case kKindJoin: r = UndoJoin(record); break;
    case 64:
    case 256:
    case 512:
    case 1024:
    case 2048:
    case 4096: r = RestoreSaved(record); break;
    default: break;
    }
    if (r == kNOk && (record.m_wKind & kKindSecondCopy)) {
        const uint16_t kind = record.m_wKind;
        r = (kind == kKindTyping || kind == (kKindTyping | kKindSecondCopy)) ? RestoreTyping(record)
                                                                              : RestoreReplaced(record);
    }
    // A failed restore leaves the position where it was.
    if (r == kNOk) StepUndoBack();
    m_pOwnerEditor->ClearTempMark();
    if (!quiet) CmsgApi::Shared().Display(kTypeStatus, kMsgUndone);
    return r;
}

int16_t CdataNBase::RedoLines(CdataNUndo& redo)
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    CredrawLock lock(m_pOwnerEditor);
    const bool keepPlaces = IsXmlOrg() && (redo.m_wSecondKind & 0x01);
    for (int32_t line = std::min(redo.m_nFirstLast, GetLineCount()); line >= redo.m_nFirstFirst && line >= 1; --line) {
        DdataNHeaderEntry header;
        if (keepPlaces) header = *m_pSentList->Header()->GetEntry(line);
        int16_t r = DeleteSent(line, kNNumberLine);
        // An XML original keeps one entry per element: an emptied entry holds the deleted one's place.
        if (r == kNOk && keepPlaces) r = m_pSentList->InsertEntry(line - 1, kNNumberLine, header, nullptr, {});
        if (r != kNOk) return r;
    }
    const int16_t r = InsertEntriesFrom(redo.m_nFirstFirst - 1, redo.m_pFirst.get());
    if (r != kNOk) return r;
    PlaceCaret(redo);
    RefreshBookmarks(-1);
    return kNOk;
}

// Keeps a kind 0 placeholder in the list when memory allows, then makes the redone step the
// current undo record.
void CdataNBase::PopRedoRecord()
{
    if (!m_redoList.empty()) m_redoList.pop_back();
    if (m_redoList.empty()) {
        auto record = NewUndoRecord();
        if (record) m_redoList.push_back(std::move(record));
    }
    StepUndoForward();
}

int16_t CdataNBase::Undo()
{
    // Read before UndoStep, which moves m_pCurUndo to the previous record.
    const bool joined = m_pCurUndo && m_pCurUndo->m_bJoinPrev;
    int16_t r = UndoStep(false);
    if (r == kNOk && joined) r = UndoStep(true);
    return r;
}

// The flag sits on the newer record: Undo checks it on the current record, Redo on the one after
// the position.
void CdataNBase::JoinUndoWithPrevious()
{
    if (!m_bUndoPosSet || m_pCurUndo == nullptr || m_undoPos == m_undoList.begin()) return;
    if (std::prev(m_undoPos) == m_undoList.begin()) return;  // the base record is never undone
    m_pCurUndo->m_bJoinPrev = true;
}

int16_t CdataNBase::RollBackStep()
{
    // UndoStep pushes a redo record for this step and moves the position back; both traces are
    // removed below.
    const int16_t r = UndoStep(true);
    if (r != kNOk) return r;
    // The step is gone for good: nothing to redo, and no record after the position.
    if (!m_redoList.empty()) m_redoList.pop_back();
    if (m_redoList.empty()) {
        auto record = NewUndoRecord();
        if (record) m_redoList.push_back(std::move(record));
    }
    if (m_bUndoPosSet && std::next(m_undoPos) != m_undoList.end()) m_undoList.erase(std::next(m_undoPos), m_undoList.end());
    return kNOk;
}

int16_t CdataNBase::Redo()
{
    if (m_redoList.empty() || m_redoList.back()->m_wKind == 0) {
        CmsgApi::Shared().Display(kTypeWarning, kMsgNothingToRedo);
        return kNBadArg;
    }
    int16_t r = RedoLines(*m_redoList.back());
    PopRedoRecord();
    // A step joined to the one just redone is redone with it.
    if (r == kNOk && m_bUndoPosSet && std::next(m_undoPos) != m_undoList.end() && (*std::next(m_undoPos))->m_bJoinPrev &&
        !m_redoList.empty() && m_redoList.back()->m_wKind != 0) {
        // Undo pushes the newer step first and the older one last, so the back of the list returns
        // them in the order they were made.
        r = RedoLines(*m_redoList.back());
        PopRedoRecord();
    }
    if (m_pOwnerEditor) m_pOwnerEditor->ClearTempMark();
    if (r != kNBadArg) CmsgApi::Shared().Display(kTypeStatus, kMsgRedone);
    return r;
}
