/*
 * Carries the pair display's edits to the document: a place is checked first, then the document's
 * own undoable edit runs, and Settled writes the entry being edited back to the list. A place that
 * fails the check answers kNBadArg before anything is changed or flushed. The class keeps nothing
 * but a reference to the document, so the document must outlive it.
 */
#include "modules/edit/CeditNPairEdits.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"
#include "modules/edit/CeditNDisplay.h"

namespace {
constexpr uint16_t kSent = kNNumberSent;
// Typed text is ordinary visible text (colour 1), as pasted text is; a typed blank keeps its class.
constexpr uint16_t kTypedAttr = kNAttrVisible | 0x0001;

int16_t Settled(CdataNBase& doc, int16_t r)
{
    // The display reads texts straight after an edit: the entry being edited goes back to the list.
    const int16_t f = doc.FlushCurSent();
    // The edit's own error wins; a failed flush is reported only when the edit succeeded. The
    // flush runs in both cases.
    return r != kNOk ? r : f;
}
}  // namespace

int16_t CeditNPairEdits::InsertChar(int32_t sent, int16_t side, int32_t offset, uint8_t first, uint8_t second)
{
    if (!m_doc.CanEditSent(sent, offset, static_cast<uint16_t>(side), kSent)) return kNBadArg;
    // A two-byte character is packed with its first byte high: 0x82 and 0xA0 give 0x82A0. A zero
    // second byte means a one-byte character.
    const auto chars = static_cast<uint16_t>(second ? (first << 8) | second : first);
    const uint16_t blank = !second && GetCharClass(first) == kNClassBlank ? kNClassBlank : 0;
    return Settled(m_doc,
                   m_doc.InsertCharUndo(sent, offset, static_cast<uint16_t>(side), chars, kTypedAttr | blank, kSent));
}

int16_t CeditNPairEdits::DeleteChars(int32_t sent, int16_t side, int32_t offset, int32_t count)
{
    if (count <= 0 || !m_doc.CanEditSent(sent, offset, static_cast<uint16_t>(side), kSent)) return kNBadArg;
    // The display deletes one character (one or two bytes) per key: one undo step for its bytes.
    int16_t r = kNOk;
    // The offset stays the same for each byte, and the fifth argument is 0 for the first byte and
    // 1 for later ones. The loop stops at the first error; nothing here restores bytes deleted
    // before it.
    for (int32_t i = 0; i < count && r == kNOk; ++i)
        r = m_doc.DeleteCharUndo(sent, offset, static_cast<uint16_t>(side), kSent, i > 0 ? 1 : 0, 1);
    return Settled(m_doc, r);
}

void CeditNPairEdits::JoinWithPreviousStep() { m_doc.JoinUndoWithPrevious(); }

int16_t CeditNPairEdits::DeleteRange(const DeditNSelection& range, int16_t flag)
{
    const auto first = static_cast<uint16_t>(range.startSide);
    const auto last = static_cast<uint16_t>(range.endSide);
    if (!m_doc.CanEditRange(range.startSent, range.startOffset, first, range.endSent, range.endOffset, last, kSent))
        return kNBadArg;
    return Settled(m_doc, m_doc.DeleteSelection(range.startSent, range.startOffset, first, range.endSent,
                                                range.endOffset, last, kSent, flag));
}

int16_t CeditNPairEdits::SplitSent(int32_t sent, int16_t side, int32_t offset)
{
    if (!m_doc.CanEditSent(sent, offset, static_cast<uint16_t>(side), kSent)) return kNBadArg;
    return Settled(m_doc, m_doc.SplitSentUndo(sent, offset, static_cast<uint16_t>(side), kSent));
}

int16_t CeditNPairEdits::JoinSent(int32_t sent)
{
    // The join is with the sentence before, so sentence 1 has no partner. The range is tested
    // first, so CanJoinWithPrev is asked only about 2 up to the count.
    if (sent <= 1 || sent > m_doc.GetSentCount() || !m_doc.CanJoinWithPrev(sent, kNSideOrg, kSent)) return kNBadArg;
    return Settled(m_doc, m_doc.JoinWithPrevUndo(sent, kNSideOrg, kSent));
}

bool CeditNPairEdits::IsPartBoundary(int32_t sent)
{
    // Sentences count from 1. A number out of range answers false, just as an ordinary sentence
    // does.
    if (sent < 1 || sent > m_doc.GetSentCount()) return false;
    return (m_doc.GetSentFlags(sent, kSent) & kNFlagSeparator) != 0;
}

int16_t CeditNPairEdits::JoinAligned(int16_t side, int32_t first, int32_t second)
{
    // Both entries must be editable at offset 0, and an entry cannot be joined to itself.
    if (first == second || !m_doc.CanEditSent(first, 0, static_cast<uint16_t>(side), kSent) ||
        !m_doc.CanEditSent(second, 0, static_cast<uint16_t>(side), kSent))
        return kNBadArg;
    return Settled(m_doc, m_doc.JoinPairTexts(first, second, static_cast<uint16_t>(side), kSent));
}

int16_t CeditNPairEdits::SetLockState(int32_t sent, uint16_t state)
{
    // Separators take no lock state. The range needs its own test because IsPartBoundary answers
    // false for a bad number.
    if (sent < 1 || sent > m_doc.GetSentCount() || IsPartBoundary(sent)) return kNBadArg;
    return Settled(m_doc, m_doc.SetLockStateUndo(sent, state, kSent, 1));
}

int16_t CeditNPairEdits::OneSideLineBreak(int32_t sent, int16_t side, int32_t offset)
{
    if (!m_doc.CanEditSent(sent, offset, static_cast<uint16_t>(side), kSent)) return kNBadArg;
    return Settled(m_doc, m_doc.OneSideLineInsertUndo(sent, offset, static_cast<uint16_t>(side)));
}

int16_t CeditNPairEdits::OneSideJoin(int32_t sent, int16_t side, int16_t direction)
{
    // The caller gives no offset here, so the entry is checked at its start.
    if (!m_doc.CanEditSent(sent, 0, static_cast<uint16_t>(side), kSent)) return kNBadArg;
    return Settled(m_doc, m_doc.OneSideJoinUndo(sent, static_cast<uint16_t>(side), direction));
}
