/*
 * Keeps a document as a list of entries, each with an original and a translated side plus header
 * values, and edits single entries through one buffer, m_pCurSent. A setter loads the entry into
 * that buffer, which first writes the previously loaded entry back through Flush, and then changes
 * it there. Reads therefore ask the buffer when it holds the addressed entry and go to the list
 * otherwise. Insertions, deletion and range locking work on the list itself and flush first. An
 * entry is addressed by line index or by sentence number, as the numbering argument says. Init has
 * to succeed before entries are edited, since it creates the lists and the buffer last.
 */
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/CdataNUndo.h"
#include "modules/data/CdataNWio.h"
#include "modules/data/CeditNColor.h"
#include "modules/data/PairText.h"
#include "modules/importexport/CdataNIo.h"
#include "modules/data/CdataNClip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace {
// IsXmlOrg compares the whole format code with this value; it is not tested as a single bit.
constexpr uint16_t kXmlOriginal = 0x800;
}

// Gathers the header values a caller supplies for a new entry. The sentence number and the
// alignment number are not among the parameters and have to be set elsewhere.
DdataNHeaderEntry MakeEntryHeader(uint16_t flags, uint16_t pattern, uint32_t bitsLow, uint32_t bitsHigh,
                                  int32_t alignMark, int32_t extraOffset)
{
    DdataNHeaderEntry e;
    e.wFlags = flags;
    e.wPattern = pattern;
    e.nExtraOffset = extraOffset;
    e.nAlignMark = alignMark;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. With high 1 and low 2 the result is 0x100000002.
    e.qwBookmarks = (static_cast<uint64_t>(bitsHigh) << 32) | bitsLow;
    return e;
}

// Builds no lists and no helpers; that is left to Init. The services are kept because Init and
// RecreateXmlDoc ask their factories for objects, with a default class where a factory is empty.
CdataNBase::CdataNBase(DdataNServices services) : m_services(std::move(services)) {}

CdataNBase::~CdataNBase()
{
    // The lists and the buffer go first, then the helpers that were given a pointer to this object
    // in Init, while the other members still exist.
    DeleteLists();
    m_pIo.reset();
    m_pWio.reset();
    m_pColor.reset();
    // The owner is only borrowed, so its pointers are cleared and nothing is deleted.
    m_pOwnerWnd = nullptr;
    m_pOwnerEditor = nullptr;
    DeleteXmlDoc();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

int16_t CdataNBase::Init(CdataNEditLink* owner, uint16_t flags, const char* dataFolder, const char* workFolder,
                         int32_t number)
{
    // One owner object serves both roles. It may be null: the methods that notify the editor test
    // the pointer first.
    m_pOwnerWnd = owner;
    m_pOwnerEditor = owner;
    m_wFlags = flags;
    if (dataFolder == nullptr) return kNBadArg;
    // A factory in the services can supply another implementation; without one the standard class
    // is used.
    m_pIo = m_services.makeIo ? m_services.makeIo() : std::make_unique<CdataNIo>();
    int16_t r = m_pIo->Init(this, dataFolder, workFolder, number);
    // Only a result with its top bit set, that is a negative one, stops Init. Other nonzero
    // results of the helpers let it go on.
    if (r & 0x8000) return r;
    m_pClip = std::make_unique<CdataNClip>();
    m_pClip->SetDoc(this);
    m_pWio = std::make_unique<CdataNWio>();
    r = m_pWio->Open(this, workFolder, number);
    if (r & 0x8000) return r;
    m_pColor = std::make_unique<CeditNColor>();
    r = m_pColor->Init();
    if (r & 0x8000) return r;
    m_categories.clear();
    LoadBookmarkCategories(m_services.pSettings);
    m_partNames.clear();
    RecreateXmlDoc();
    // The lists come last, so a helper that failed above leaves them as they were, and on a fresh
    // object the list and buffer pointers are still null.
    return CreateLists();
}

// Stops at the first failure and leaves what was already made in place; DeleteLists can release
// such a half-built state.
int16_t CdataNBase::CreateLists()
{
    auto newList = [](std::unique_ptr<CdataNSentList>& list) -> int16_t {
        // The non-throwing form of new turns a failed allocation into a null pointer, which is
        // reported as kNNoMemory instead of an exception.
        list.reset(new (std::nothrow) CdataNSentList);
        return list ? list->Create(1) : kNNoMemory;
    };
    int16_t r = newList(m_pSentList);
    if (r != kNOk) return r;
    m_pCurSent.reset(new (std::nothrow) CdataNSent);
    if (!m_pCurSent) return kNNoMemory;
    // The buffer is handed a plain pointer to the main list, so that list has to be created before
    // it.
    r = m_pCurSent->Init(this, m_pSentList.get());
    if (r == kNOk) r = newList(m_pScratch1);
    if (r == kNOk) r = newList(m_pScratch2);
    if (r == kNOk) r = newList(m_pSnapshot);
    if (r != kNOk) return r;
    auto base = NewUndoRecord();
    auto redo = NewUndoRecord();
    // Both records are obtained before either history is touched, so running out of memory here
    // does not leave one history replaced and the other not.
    if (!base || !redo) return kNNoMemory;
    m_undoList.clear();
    m_undoList.push_back(std::move(base));
    // A borrowed pointer to the base record. The record is held by a smart pointer, so its address
    // stays the same when the history grows, but clearing the history makes it invalid.
    m_pCurUndo = m_undoList.back().get();
    m_bUndoPosSet = false;
    m_redoList.clear();
    m_redoList.push_back(std::move(redo));
    return kNOk;
}

// Resetting an empty pointer does nothing, so this also works after a failed CreateLists or a
// second time. The buffer is released before the list it was given, and m_pCurUndo is nulled
// because clearing the undo history destroys its record.
void CdataNBase::DeleteLists()
{
    m_pCurSent.reset();
    m_pSentList.reset();
    m_pScratch1.reset();
    m_pScratch2.reset();
    m_undoList.clear();
    m_bUndoPosSet = false;
    m_pCurUndo = nullptr;
    m_redoList.clear();
    m_pSnapshot.reset();
}

// Brings the document back to empty lists while keeping the owner, the helpers and the settings
// from Init. The display is reset even when creating the lists failed; the returned code is that
// of CreateLists.
int16_t CdataNBase::Reset(int16_t repaint, int16_t relayout)
{
    if (m_pIo) m_pIo->Reset();
    if (m_pWio) m_pWio->Empty();
    // A re-import resets the document between saving and restoring the snapshot: it survives.
    std::unique_ptr<CdataNSentList> snapshot = std::move(m_pSnapshot);
    DeleteLists();
    const int16_t r = CreateLists();
    // Replaces the empty snapshot that CreateLists has just made. If CreateLists failed, the saved
    // snapshot is released with the local variable.
    if (snapshot && r == kNOk) m_pSnapshot = std::move(snapshot);
    ClearModified();
    if (m_pOwnerEditor == nullptr) return r;
    m_pOwnerEditor->ResetDisplay(relayout == 1);
    if (repaint == 1) m_pOwnerEditor->RepaintAll();
    return r;
}

void CdataNBase::RecreateXmlDoc()
{
    // The old object is destroyed before the factory runs, so two never exist side by side for one
    // document.
    DeleteXmlDoc();
    m_pXmlDoc = m_services.makeXmlDoc ? m_services.makeXmlDoc(*this) : std::make_unique<CdataXMLDocLink>();
}

void CdataNBase::DeleteXmlDoc() { m_pXmlDoc.reset(); }

int16_t CdataNBase::SetPaneMode(uint16_t code)
{
    // Zero means no change, so a mode once set cannot be cleared through this method.
    if (code != 0) m_wPaneMode = code;
    return kNBadArg;
}

// The flag is set in either case; a result of 1 only says that there was no editor to tell.
// LoadCurSent ignores the result for that reason.
int16_t CdataNBase::SetModified()
{
    m_nModified = 1;
    if (m_pOwnerEditor == nullptr) return 1;
    m_pOwnerEditor->SetDocModified();
    m_pOwnerEditor->ClearTempMark();
    return 0;
}

void CdataNBase::ClearModified()
{
    m_nModified = 0;
    if (m_pOwnerEditor) m_pOwnerEditor->ClearDocModified();
}

// Before Init there is no import object to ask, and the answer is then false.
bool CdataNBase::IsXmlOrg() const { return m_pIo && m_pIo->GetOrgFormat() == kXmlOriginal; }

// ---------------------------------------------------------------------------------------------
// Addressing and the edit buffer

int32_t CdataNBase::SentToLine(int32_t sentence)
{
    return m_pSentList ? m_pSentList->FindLine(sentence, kNNumberSent) : 0;
}

// With exact set to 1 the line's own sentence number is returned, which may be 0 for a line
// without one. Otherwise such a line falls back to what PrevNumbered finds before it. Unknown
// lines and lines below 1 give 0.
int32_t CdataNBase::LineToSent(int32_t line, int16_t exact)
{
    if (!m_pSentList) return 0;
    const CdataNHeader* header = m_pSentList->Header();
    const DdataNHeaderEntry* e = header->GetEntry(line);
    if (e == nullptr || line < 1) return 0;
    if (exact == 1 || e->nSentNo > 0) return e->nSentNo;
    return header->PrevNumbered(line, nullptr);
}

bool CdataNBase::IsCurSent(int32_t index, uint16_t numbering)
{
    if (!m_pCurSent || !m_pSentList) return false;
    const int32_t loaded = m_pCurSent->GetLoadedIndex();
    if (loaded <= 0) return false;
    const uint16_t loadedNumbering = m_pCurSent->GetNumbering();
    const bool sameKind = (numbering == kNNumberSent) == (loadedNumbering == kNNumberSent);
    if (index == loaded && sameKind) return true;
    return m_pSentList->FindLine(index, numbering) == m_pSentList->FindLine(loaded, loadedNumbering);
}

// The common path by which an entry enters the buffer. It does as little as it can: nothing, a
// change of address, or a write-back followed by a load.
int16_t CdataNBase::LoadInto(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering)
{
    if (!m_pCurSent) return kNBadArg;
    if (index < 1) index = 1;
    const bool sameKind = (numbering == kNNumberSent) == (m_pCurSent->GetNumbering() == kNNumberSent);
    // An entry already loaded under this address is left alone, pending edits included; the new
    // caret position and side are not applied.
    if (m_pCurSent->GetLoadedIndex() == index && sameKind) return kNOk;
    if (IsCurSent(index, numbering)) {
        // The same entry under the other numbering: only its address, caret and side are renewed.
        // Loading it again would replace unsaved edits with the list's older content.
        m_pCurSent->SetLoadedIndex(index, caretPos, side, numbering);
        return kNOk;
    }
    const int16_t r = m_pCurSent->Flush();
    // A failed write-back ends the call before Load, which would otherwise overwrite edits that
    // have not reached the list.
    if (r != kNOk) return r;
    return m_pCurSent->Load(index, caretPos, side, numbering);
}

// For loads that precede a change. The document counts as modified from here on, even if the load
// fails or the new value equals the old. The last parameter is unused, so a setter's notify value
// has no effect on loading.
int16_t CdataNBase::LoadCurSent(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering, int16_t)
{
    SetModified();
    return LoadInto(index, caretPos, side, numbering);
}

// For loads that must not mark the document as modified; otherwise the same as LoadCurSent.
int16_t CdataNBase::LoadCurSentQuiet(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering, int16_t)
{
    return LoadInto(index, caretPos, side, numbering);
}

int16_t CdataNBase::FlushCurSent() { return m_pCurSent ? m_pCurSent->Flush() : kNOk; }

// Empties the buffer without a write-back, so a caller that wants to keep pending edits calls
// FlushCurSent before.
void CdataNBase::ClearCurSent()
{
    if (m_pCurSent) m_pCurSent->Reset();
}

// Reads the list's header only and knows nothing of unsaved edits, which is why the getters test
// IsCurSent before they come here. Null means no list or no such entry.
const DdataNHeaderEntry* CdataNBase::ListEntry(int32_t index, uint16_t numbering)
{
    if (!m_pSentList) return nullptr;
    const int32_t line = m_pSentList->FindLine(index, numbering);
    if (line < 1) return nullptr;
    return m_pSentList->Header()->GetEntry(line);
}

uint16_t CdataNBase::GetFlagSide(int32_t index, uint16_t numbering)
{
    return (GetSentFlags(index, numbering) & kNFlagTranslated) ? kNSideTrn : kNSideOrg;
}

// A side with the kNSideByFlag bit is replaced as a whole by the side the entry's translated flag
// points to; any other value passes unchanged. Methods that use the side more than once resolve it
// at their start, so that all their steps mean the same side.
uint16_t CdataNBase::ResolveSide(int32_t index, uint16_t side, uint16_t numbering)
{
    return (side & kNSideByFlag) ? GetFlagSide(index, numbering) : side;
}

// Single source of text, attributes and phrases for the readers. The view holds pointers into the
// buffer or the list and owns nothing, so it should not be kept across a later load or change. An
// entry that is not found yields the view as constructed.
CdataNBase::DentryView CdataNBase::View(int32_t index, uint16_t side, uint16_t numbering, bool words)
{
    DentryView v;
    side = ResolveSide(index, side, numbering);
    if (IsCurSent(index, numbering)) {
        v.text = m_pCurSent->GetText(side);
        v.attrs = m_pCurSent->GetAttrs(side);
        v.phrases = m_pCurSent->GetPhrases(side);
        return v;
    }
    if (!m_pSentList) return v;
    const int32_t line = m_pSentList->FindLine(index, numbering);
    if (line < 1 || line > m_pSentList->GetCount()) return v;
    v.text = m_pSentList->GetText(line, side);
    // Readers of text or phrases pass false for words and so spare the list the request for
    // attributes.
    if (words) v.attrs = m_pSentList->GetAttrs(line, side);
    v.phrases = m_pSentList->GetPhrases(line, side);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Reads

const char* CdataNBase::GetText(int32_t index, uint16_t side, uint16_t numbering)
{
    return View(index, side, numbering, false).text;
}

const uint16_t* CdataNBase::GetAttrs(int32_t index, uint16_t side, uint16_t numbering)
{
    return View(index, side, numbering).attrs;
}

// The caller has to use the returned pointer, not scratch: scratch is filled only when the list
// derives the attributes instead of storing them. In that case the result is valid only as long as
// scratch is neither resized nor destroyed.
const uint16_t* CdataNBase::ReadAttrs(int32_t index, uint16_t side, uint16_t numbering,
                                      std::vector<uint16_t>& scratch)
{
    side = ResolveSide(index, side, numbering);
    if (!IsCurSent(index, numbering) && m_pSentList) {
        const int32_t line = m_pSentList->FindLine(index, numbering);
        if (m_pSentList->DerivesAttrs(line, side)) {
            // CopyDerivedAttrs receives a bare pointer and no size, so the room has to be made
            // beforehand.
            scratch.resize(static_cast<size_t>(m_pSentList->AttrCount(line, side)));
            m_pSentList->CopyDerivedAttrs(line, side, scratch.data());
            return scratch.data();
        }
    }
    return GetAttrs(index, side, numbering);
}

const int16_t* CdataNBase::GetPhraseRanges(int32_t index, uint16_t side, uint16_t numbering)
{
    return View(index, side, numbering, false).phrases;
}

// An entry that is not found reads as 0, which the methods built on this take as numbered,
// unlocked and showing the original side.
uint16_t CdataNBase::GetSentFlags(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetFlags();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    return e ? e->wFlags : 0;
}

int16_t CdataNBase::IsUnnumbered(int32_t index, uint16_t numbering)
{
    return (GetSentFlags(index, numbering) & kNFlagUnnumbered) ? 1 : 0;
}

// The translation lock wins: with both bits set the result is 1, and 2 means that only the user
// lock is set.
int16_t CdataNBase::GetLockState(int32_t index, uint16_t numbering)
{
    const uint16_t f = GetSentFlags(index, numbering);
    if (f & kNFlagTransLock) return 1;
    return (f & kNFlagUserLock) ? 2 : 0;
}

uint16_t CdataNBase::GetSentPattern(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetPattern();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    return e ? e->wPattern : 0;
}

const char* CdataNBase::GetSentTag(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetTag();
    if (!m_pSentList) return nullptr;
    return m_pSentList->GetTag(m_pSentList->FindLine(index, numbering));
}

int32_t CdataNBase::GetExtraOffset(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetExtraOffset();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    // A missing entry gives -1 here, while the readers of flags, pattern, bookmarks and alignment
    // give 0, because 0 could be taken for a real offset.
    return e ? e->nExtraOffset : -1;
}

uint64_t CdataNBase::GetBookmarkBits(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetBookmarkBits();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    return e ? e->qwBookmarks : 0;
}

int32_t CdataNBase::GetAlignMark(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetAlignMark();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    return e ? e->nAlignMark : 0;
}

int32_t CdataNBase::GetAlignNumber(int32_t index, uint16_t numbering)
{
    if (IsCurSent(index, numbering)) return m_pCurSent->GetAlignNumber();
    const DdataNHeaderEntry* e = ListEntry(index, numbering);
    return e ? e->nAlignNumber : 0;
}

int32_t CdataNBase::GetLineCount() const { return m_pSentList ? m_pSentList->GetCount() : 0; }

int32_t CdataNBase::GetSentCount() const
{
    if (!m_pSentList) return 0;
    // The header knows only what has been written back, so the buffer's own difference is added
    // and no flush is needed. With 10 numbered entries and a difference of -1 the count is 9.
    return m_pSentList->Header()->GetNumberedCount() + (m_pCurSent ? m_pCurSent->GetSentCountDelta() : 0);
}

// Visits each line, so the cost grows with the document. The subtraction relies on separators
// being counted as numbered entries: 10 sentences of which 2 are separators give 8.
int32_t CdataNBase::GetSentCountNoSep()
{
    int32_t separators = 0;
    for (int32_t line = 1; line <= GetLineCount(); ++line) {
        if (GetSentFlags(line, kNNumberLine) & kNFlagSeparator) ++separators;
    }
    return GetSentCount() - separators;
}

// Not a pure read, since it writes the buffer back so that the line count and lengths are current.
// A document with one numbered line whose two sides are both blank also counts as empty; a single
// unnumbered line does not.
bool CdataNBase::IsEmpty()
{
    FlushCurSent();
    if (!m_pSentList || GetLineCount() == 0) return true;
    if (GetLineCount() != 1 || IsUnnumbered(1, kNNumberLine)) return false;
    return GetTextLength(1, kNSideOrg, 0, 0) == 0 && GetTextLength(1, kNSideTrn, 0, 0) == 0;
}

// ---------------------------------------------------------------------------------------------
// Setters

void CdataNBase::Repaint(int32_t index, uint16_t side)
{
    if (m_pOwnerEditor) m_pOwnerEditor->UpdateSentDisplay(index, 0, side, 0);
}

// Replaces the whole flag word, unlike the setters below that change one bit or the lock bits. As
// with the other single-entry setters, the change stays in the buffer until the next flush, and a
// failed load leaves the entry untouched.
int16_t CdataNBase::PutSentFlags(int32_t index, uint16_t flags, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetFlags(flags, notify);
    return kNOk;
}

int16_t CdataNBase::SetTranslatedFlag(int32_t index, int16_t on, uint16_t numbering, int16_t notify)
{
    const uint16_t side = on ? kNSideTrn : kNSideOrg;
    const int16_t r = LoadCurSent(index, 0, side, numbering, notify);
    if (r != kNOk) return r;
    const uint16_t f = m_pCurSent->GetFlags();
    m_pCurSent->SetFlags(on ? (f | kNFlagTranslated) : (f & ~kNFlagTranslated), notify);
    // The repaint depends on the numbering, not on notify: entries addressed by sentence number
    // are not repainted from here.
    if (numbering == kNNumberLine) Repaint(index, side);
    return kNOk;
}

int16_t CdataNBase::SetUnnumbered(int32_t index, int16_t on, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    const uint16_t f = m_pCurSent->GetFlags();
    m_pCurSent->SetFlags(on ? (f | kNFlagUnnumbered) : (f & ~kNFlagUnnumbered), notify);
    if (numbering == kNNumberLine) Repaint(index, kNSideOrg);
    return kNOk;
}

namespace {
uint16_t WithLockState(uint16_t flags, uint16_t state)
{
    // Both bits are cleared first, so the result never carries two locks. State 0 leaves the entry
    // unlocked, 1 sets the translation lock and any other value the user lock, which matches what
    // GetLockState returns.
    flags &= ~(kNFlagTransLock | kNFlagUserLock);
    if (state == 1) flags |= kNFlagTransLock;
    else if (state != 0) flags |= kNFlagUserLock;
    return flags;
}
} // namespace

// The toggle bit of SetLockStateRange has no special meaning here; 0x8000 is simply a nonzero
// state and would set the user lock.
int16_t CdataNBase::SetLockState(int32_t index, uint16_t state, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetFlags(WithLockState(m_pCurSent->GetFlags(), state), notify);
    return kNOk;
}

int16_t CdataNBase::SetLockStateRange(int32_t first, int32_t last, uint16_t state, uint16_t numbering)
{
    // The range is always in line indexes, as the undo step of the same range records it; the
    // numbering only tells whether the editors show sentence numbers and need a repaint.
    int16_t r = FlushCurSent();
    // The loop below writes to the header past the buffer, so pending edits have to arrive there
    // first and a failed write-back ends the call.
    if (r != kNOk) return r;
    CdataNHeader* header = m_pSentList->Header();
    // Limits the range to existing lines, so that GetEntry is asked only for those: 0 to 99 in a
    // document of 10 lines becomes 1 to 10. A first line beyond the last changes nothing.
    for (int32_t line = std::max(first, 1); line <= std::min(last, GetLineCount()); ++line) {
        const DdataNHeaderEntry* e = header->GetEntry(line);
        if (e->wFlags & kNFlagUnnumbered) continue;
        // The top bit of state asks for a toggle of the translation lock, line by line, and leaves
        // the user lock alone. A line with only the user lock then has both bits and reads as
        // state 1; a second toggle brings it back to 2.
        const uint16_t f = (state & 0x8000) ? (e->wFlags ^ kNFlagTransLock) : WithLockState(e->wFlags, state);
        header->SetFlags(line, f);
    }
    r = FlushCurSent();
    // One redraw for the whole range instead of one for each line.
    if (m_pOwnerEditor && numbering == kNNumberSent) m_pOwnerEditor->Redraw(0, 1, -1, 5);
    return r;
}

int16_t CdataNBase::SetSentPattern(int32_t index, uint16_t pattern, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetPattern(pattern, notify);
    return kNOk;
}

int16_t CdataNBase::SetSentTag(int32_t index, const char* tag, uint16_t numbering, int16_t notify)
{
    // LoadInto skips the write-back when the entry is already loaded, so this flush is what brings
    // earlier edits of the same entry into the list before the new change. The text, attribute and
    // phrase setters do the same.
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r == kNOk) r = m_pCurSent->SetTag(tag);
    if (r == kNOk && notify == 1) Repaint(index, kNSideOrg);
    return r;
}

int16_t CdataNBase::SetAlignMark(int32_t index, int32_t value, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetAlignMark(value, notify);
    return kNOk;
}

int16_t CdataNBase::SetAlignNumber(int32_t index, int32_t value, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetAlignNumber(value, notify);
    return kNOk;
}

int16_t CdataNBase::SetBookmarkBits(int32_t index, uint32_t low, uint32_t high, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    // Low bit 0 and high bit 0 become bits 0 and 32 of the combined value. No notification
    // follows, as the buffer's setter takes no notify value.
    m_pCurSent->SetBookmarkBits((static_cast<uint64_t>(high) << 32) | low);
    return kNOk;
}

int16_t CdataNBase::SetExtraOffset(int32_t index, int32_t offset, uint16_t numbering, int16_t notify)
{
    const int16_t r = LoadCurSent(index, 0, 0, numbering, notify);
    if (r != kNOk) return r;
    m_pCurSent->SetExtraOffset(offset);
    return kNOk;
}

int16_t CdataNBase::SetText(int32_t index, uint16_t side, const char* text, uint16_t numbering, int16_t derive,
                            int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, side, numbering, notify);
    if (r == kNOk) r = m_pCurSent->SetSideText(side, text, derive);
    if (r == kNOk && notify == 1) Repaint(index, side);
    return r;
}

// Writes a text and makes the translated flag agree with the side written. The derive argument is
// 0 for a translation and 1 for an original.
int16_t CdataNBase::SetTextAndSide(int32_t index, uint16_t side, const char* text, uint16_t numbering, int16_t notify)
{
    if (text == nullptr) return kNBadArg;
    side = ResolveSide(index, side, numbering);
    const bool translation = SideSlot(side) == 1;
    int16_t r = SetText(index, side, text, numbering, translation ? 0 : 1, notify);
    if (r != kNOk) return r;
    // SetText has left the entry in the buffer, so its flags can be changed without another load.
    // If the side was chosen by the flag, the flag keeps its value.
    const uint16_t f = m_pCurSent->GetFlags();
    m_pCurSent->SetFlags(translation ? (f | kNFlagTranslated) : (f & ~kNFlagTranslated), notify);
    return kNOk;
}

int16_t CdataNBase::SetAttrs(int32_t index, uint16_t side, const uint16_t* attrs, uint16_t numbering, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, side, numbering, notify);
    if (r == kNOk) r = m_pCurSent->CopyAttrs(side, attrs);
    return r;
}

int16_t CdataNBase::SetPhraseRanges(int32_t index, uint16_t side, uint16_t numbering, const int16_t* ranges,
                                    int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, side, numbering, notify);
    if (r == kNOk) r = m_pCurSent->CopyPhrases(side, ranges);
    return r;
}

int16_t CdataNBase::SetOrgPhraseList(int32_t index, uint16_t numbering, const int16_t* list, int16_t notify)
{
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, kNSideOrg, numbering, notify);
    if (r == kNOk) r = m_pCurSent->SetOrgPhraseList(list);
    return r;
}

int16_t CdataNBase::SetTrnPhraseList(int32_t index, uint16_t numbering, const int16_t* list, int16_t notify)
{
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, kNSideTrn, numbering, notify);
    if (r == kNOk) r = m_pCurSent->SetTrnPhraseList(list);
    return r;
}

int16_t CdataNBase::OverwriteChar(int32_t index, int32_t position, uint16_t side, uint8_t ch, uint16_t attr,
                                  uint16_t numbering)
{
    side = ResolveSide(index, side, numbering);
    // No flush comes before this load, so overwriting several characters of one entry gathers the
    // changes in the buffer. The position also serves as the caret position when the entry has to
    // be loaded.
    const int16_t r = LoadCurSent(index, position, side, numbering, 1);
    if (r != kNOk) return r;
    return m_pCurSent->OverwriteChar(position, side, ch, attr);
}

int16_t CdataNBase::OverwriteDbcsChar(int32_t index, int32_t position, uint16_t side, uint16_t numbering,
                                      uint16_t code, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    const int16_t r = LoadCurSent(index, position, side, numbering, notify);
    if (r != kNOk) return r;
    return m_pCurSent->OverwriteDbcsChar(position, side, code);
}

void CdataNBase::SetImportTypeName(const char* name)
{
    if (m_pIo) m_pIo->SetImportTypeName(name);
}

void CdataNBase::SetOrgFormat(uint16_t code)
{
    if (m_pIo) m_pIo->SetOrgFormat(code);
}

// ---------------------------------------------------------------------------------------------
// Entries

int16_t CdataNBase::InsertSent(int32_t after, const char* org, const char* trn, const DdataNHeaderEntry& header,
                               const char* tag, uint16_t numbering, int16_t derive)
{
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    m_pCurSent->Reset();
    r = m_pCurSent->SetSideText(kNSideOrg, org, derive);
    if (r == kNOk) r = m_pCurSent->SetSideText(kNSideTrn, trn, derive);
    if (r == kNOk) {
        std::array<DdataNSideData, 3> sides;
        // These pointers lead into the buffer, so it must stay unchanged until InsertEntry has
        // returned. Phrases are passed as null, and the third side is not filled.
        sides[0] = {m_pCurSent->GetText(kNSideOrg), m_pCurSent->GetAttrs(kNSideOrg), nullptr};
        sides[1] = {m_pCurSent->GetText(kNSideTrn), m_pCurSent->GetAttrs(kNSideTrn), nullptr};
        r = m_pSentList->InsertEntry(after, numbering, header, tag, sides);
    }
    // Runs after a failure too, so that the workspace texts cannot later be written back as if
    // they were edits of an entry.
    m_pCurSent->Reset();
    return r;
}

int16_t CdataNBase::ReserveEntries(int32_t entries, int32_t orgBytes, int32_t trnBytes, int32_t tagBytes)
{
    return m_pSentList ? m_pSentList->ReserveEntries(entries, orgBytes, trnBytes, tagBytes) : kNBadArg;
}

namespace {

// A side ends at its first NUL, as a C string does.
std::string_view UpToNul(std::string_view text)
{
    // An empty view may have a null data pointer, which memchr must not be given even with a
    // length of 0.
    const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
    return nul ? text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

} // namespace

int16_t CdataNBase::InsertSents(int32_t after, const std::vector<DnewSent>& sents, uint16_t numbering, int16_t derive)
{
    DdataNEntryBatch batch;
    batch.entries.reserve(sents.size());
    for (const DnewSent& s : sents) {
        const std::string_view org = UpToNul(s.strOrg);
        const std::string_view trn = UpToNul(s.strTrn);
        // The sides are compared after the cut at NUL, so texts that differ only behind a NUL
        // count as equal. A tag marked as the original reuses that view instead of its own string.
        batch.Add(s.header, org, trn, s.bTagIsOrg ? org : UpToNul(s.strTag), trn == org);
    }
    return InsertBatch(after, batch, numbering, derive);
}

int16_t CdataNBase::InsertBatch(int32_t after, const DdataNEntryBatch& batch, uint16_t numbering, int16_t derive)
{
    const int16_t r = FlushCurSent();
    // An empty batch ends here with the result of the flush, and the loaded entry stays in the
    // buffer.
    if (r != kNOk || batch.Size() == 0) return r;
    // Lines behind the insertion point move, so the index kept in the buffer could name another
    // entry afterwards.
    m_pCurSent->Reset();
    return m_pSentList->InsertBatch(after, numbering, batch, IsEJ() ? 1 : 0, derive);
}

int16_t CdataNBase::DeleteSent(int32_t index, uint16_t numbering)
{
    const int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    m_pSentList->DeleteEntry(index, numbering);
    return kNOk;
}

// Replaces the target's content with a range of lines. The list is read directly, so edits still
// in the buffer are not copied unless the caller flushes first. A range wholly behind the last
// line leaves the target cleared.
int16_t CdataNBase::CopyEntriesTo(int32_t first, int32_t last, CdataNSentList* target)
{
    if (target == nullptr || !m_pSentList) return kNBadArg;
    int16_t r = target->Clear(0);
    const int32_t end = std::min(std::max(first, last), GetLineCount());
    for (int32_t line = std::max(first, 1); line <= end && r == kNOk; ++line) {
        std::array<DdataNSideData, 3> sides;
        int s = 0;
        for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
            sides[s++] = {m_pSentList->GetText(line, side), m_pSentList->GetAttrs(line, side),
                          m_pSentList->GetPhrases(line, side)};
        }
        // Appending at the target's present count keeps the entries in their original order.
        r = target->InsertEntry(target->GetCount(), kNNumberLine, *m_pSentList->Header()->GetEntry(line),
                                m_pSentList->GetTag(line), sides);
    }
    return r;
}

// The source must be a different list from the document's own, because its count is read again on
// each turn and would grow with the insertions. After a failure the entries inserted so far
// remain.
int16_t CdataNBase::InsertEntriesFrom(int32_t after, CdataNSentList* source)
{
    if (source == nullptr || !m_pSentList) return kNBadArg;
    // Pending changes are written back first, so that emptying the buffer loses nothing.
    int16_t r = FlushCurSent();
    for (int32_t k = 1; k <= source->GetCount() && r == kNOk; ++k) {
        std::array<DdataNSideData, 3> sides;
        int s = 0;
        for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
            sides[s++] = {source->GetText(k, side), source->GetAttrs(k, side), source->GetPhrases(k, side)};
        }
        r = m_pSentList->InsertEntry(after + k - 1, kNNumberLine, *source->Header()->GetEntry(k), source->GetTag(k),
                                     sides);
    }
    return r;
}

int16_t CdataNBase::ClearPhrases(int32_t index, uint16_t side, uint16_t numbering, int16_t notify)
{
    side = ResolveSide(index, side, numbering);
    int16_t r = FlushCurSent();
    if (r == kNOk) r = LoadCurSent(index, 0, side, numbering, notify);
    if (r == kNOk) m_pCurSent->ClearPhrases(side);
    return r;
}

int16_t CdataNBase::GetPhraseMix(int32_t index, uint16_t side, uint16_t numbering)
{
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    return rec ? PhraseMix(rec) : 0;
}

// Turns the stored phrase record, which counts in bytes, into a list counted in characters. The
// caller provides room for 1 + 3 * kNMaxPhrases values: the count, then type, start and end of
// each phrase. With two phrases these fill list[1] to list[3] and list[4] to list[6].
int16_t CdataNBase::GetPhraseList(int32_t index, uint16_t side, uint16_t numbering, int16_t* list)
{
    side = ResolveSide(index, side, numbering);
    const int16_t* rec = GetPhraseRanges(index, side, numbering);
    if (rec == nullptr || list == nullptr) return kNBadArg;
    // The stored count is limited before it is used, so that neither the reads from the record nor
    // the writes to the list go beyond kNMaxPhrases items.
    const int n = std::clamp<int>(rec[0], 0, kNMaxPhrases);
    list[0] = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) {
        const int16_t* r = rec + 1 + i * kNPhraseValues;
        int16_t* item = list + 1 + 3 * i;
        item[0] = PhraseKindToType(r[0], IsEJ());
        item[1] = static_cast<int16_t>(ByteToCharPos(index, side, r[1], numbering));
        int32_t end = ByteToCharPos(index, side, r[2], numbering);
        // For an outer phrase whose r[2] reaches r[4] the end is moved back by one character,
        // after the conversion: 7 becomes 6, while 0 stays 0 so that the end never turns negative
        // here.
        if ((r[0] & kNPhraseFamilyMask) == kNPhraseFamilyOuter && r[2] >= r[4] && end > 0) --end;
        item[2] = static_cast<int16_t>(end);
    }
    return kNOk;
}
