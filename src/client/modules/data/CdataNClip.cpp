// The pair clipboard: copy, cut and paste of sentences, pairs and pieces of text with the program's
// own flag word beside the plain text.
#include "modules/data/CdataNClip.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"

#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr int16_t kFail = -1;
constexpr int16_t kNoMemory = -1000;
constexpr unsigned kMsgPasteFailed = 40067;
constexpr unsigned kMsgPasted = 40063;

// Not owned: whoever sets it must keep the object alive. Null falls back to the board in memory.
IdataNClipboard* g_defaultClipboard = nullptr;

IdataNClipboard& MemoryBoard()
{
    static CdataNMemClipboard board;
    return board;
}

// Closes an opened clipboard on every way out.
struct DopenBoard
{
    IdataNClipboard* board = nullptr;
    // Stays false for a null board or a refused Open, and the destructor then closes nothing.
    bool open = false;
    explicit DopenBoard(IdataNClipboard* b) : board(b), open(b && b->Open()) {}
    ~DopenBoard()
    {
        if (open) board->Close();
    }
};
}  // namespace

// ----------------------------------------------------------------------------------------------
// The clipboard in memory

bool CdataNMemClipboard::Open()
{
    // Opens don't nest, so a second Open before Close fails.
    if (m_failOpen || m_open) return false;
    m_open = true;
    return true;
}

bool CdataNMemClipboard::Empty()
{
    if (!m_open) return false;
    m_hasText = m_hasFlag = false;
    m_text.clear();
    m_flag = 0;
    return true;
}

bool CdataNMemClipboard::SetText(const std::string& text)
{
    if (!m_open || m_failText) return false;
    m_text = text;
    m_hasText = true;
    return true;
}

bool CdataNMemClipboard::SetFlag(uint16_t flag)
{
    if (!m_open || m_failFlag) return false;
    m_flag = flag;
    m_hasFlag = true;
    return true;
}

bool CdataNMemClipboard::GetText(std::string& text)
{
    if (!m_open || !m_hasText) return false;
    text = m_text;
    return true;
}

bool CdataNMemClipboard::GetFlag(uint16_t& flag)
{
    if (!m_open || !m_hasFlag) return false;
    flag = m_flag;
    return true;
}

// Stands in for a copy made by another program: it needs no Open, and drops the flag so that
// GetFlag fails and Paste has to choose a mode itself.
void CdataNMemClipboard::PutForeignText(const std::string& text)
{
    m_text = text;
    m_hasText = true;
    m_hasFlag = false;
}

// ----------------------------------------------------------------------------------------------

void CdataNClip::SetDefaultClipboard(IdataNClipboard* clipboard)
{
    g_defaultClipboard = clipboard;
}

IdataNClipboard* CdataNClip::GetDefaultClipboard()
{
    return g_defaultClipboard ? g_defaultClipboard : &MemoryBoard();
}

int CdataNClip::SetDoc(CdataNBase* doc)
{
    if (doc == nullptr) return -1;
    m_pDoc = doc;
    return 0;
}

// Returns null without a document or when its editor doesn't implement IdataNClipEditor, so
// callers test it before use.
IdataNClipEditor* CdataNClip::Editor() const
{
    return m_pDoc ? dynamic_cast<IdataNClipEditor*>(m_pDoc->GetEditor()) : nullptr;
}

IdataNClipboard* CdataNClip::Board() const
{
    return m_pClipboard ? m_pClipboard : GetDefaultClipboard();
}

uint16_t CdataNClip::Numbering() const
{
    IdataNClipEditor* e = Editor();
    return (e && e->ClipIndexKind() == 1) ? kNNumberSent : kNNumberLine;
}

int CdataNClip::CanPaste()
{
    if (!m_pDoc || !Editor()) return 0;
    return CanPasteKnowing(Board()->HasText());
}

// Refuses a selection with bit 0x04, or with bit 0x10 when indexes count sentences. With an XML
// original it also refuses flag 2, the mark CopyText puts on a copy of both sides.
int CdataNClip::CanPasteKnowing(bool boardHasText)
{
    IdataNClipEditor* e = Editor();
    if (!m_pDoc || !e) return 0;
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t a = 0, b = 0;
    const uint16_t mode = e->ClipSelection(s1, o1, a, s2, o2, b);
    if (((mode & 0x10) && e->ClipIndexKind() == 1) || (mode & 0x04)) return 0;
    if (!boardHasText) return 0;
    if (!e->ClipIsXmlOrg()) return 1;
    DopenBoard open(Board());
    if (!open.open) return 0;
    uint16_t flag = 3;
    // Text without a flag word counts as 3 and may be pasted.
    if (!Board()->GetFlag(flag)) flag = 3;
    return flag == 2 ? 0 : 1;
}

// Reports in two ways, since the results can differ: placed says whether the text reached the
// clipboard, the return value whether the copy failed. An empty selection gives 0 with placed
// false; a refused flag gives kFail with placed true.
int16_t CdataNClip::CopyText(bool& placed)
{
    placed = false;
    IdataNClipEditor* e = Editor();
    if (!m_pDoc || !e) return kFail;
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    const uint16_t mode = e->ClipSelection(s1, o1, side1, s2, o2, side2);
    if (mode == 0 || mode == 4 || s1 > s2) return kFail;
    if (e->ClipIndexKind() != 1) return 0;
    std::string text;
    // Marks a piece of text within one sentence; Paste casts it to int16_t and gets mode -1.
    uint16_t flag = 0xFFFF;
    if ((mode & 0x10) && mode != 0x20) {
        for (int32_t s = s1; s <= s2; ++s) {
            for (int16_t side : {int16_t{0}, int16_t{1}}) {
                if (!(mode & (side == 0 ? 0x01 : 0x02))) continue;
                // For two sentences with both sides selected this gives four lines, side 0 before
                // side 1 within a sentence.
                const char* t = e->ClipPlainText(s, side);
                if (!t) continue;
                text += t;
                text += "\r\n";
            }
        }
        // Records which sides were copied: 2 for both, 0 for side 0, 1 for side 1.
        flag = (mode & 0x03) == 0x03 ? 2 : ((mode & 0x01) ? 0 : 1);
    } else {
        if (s1 != s2 || side1 != side2 || o1 > o2) return kFail;
        // The end offset is exclusive: 3 to 5 copies two bytes, while 3 to 3 selects nothing.
        if (o2 - o1 + 1 <= 1) return 0;
        const char* t = e->ClipPlainText(s1, side1);
        if (!t) return kFail;
        const std::string all(t);
        if (o1 >= static_cast<int32_t>(all.size())) return kFail;
        text = all.substr(static_cast<size_t>(o1), static_cast<size_t>(o2 - o1));
    }
    if (text.empty()) return 0;
    SetWaitCursor(1);
    struct Dwait
    {
        ~Dwait() { SetWaitCursor(0); }
    } wait;
    // Declared after the wait guard, so the clipboard is closed before the cursor is restored.
    DopenBoard open(Board());
    // Nothing placed is a failure: a cut must not go on to delete.
    if (!open.open) return kFail;
    if (!Board()->Empty() || !Board()->SetText(text)) return kFail;
    // Set before the flag is tried, because the text is on the clipboard even if the flag fails.
    placed = true;
    if (!Board()->SetFlag(flag)) return kFail;
    return 0;
}

int16_t CdataNClip::Copy()
{
    bool placed = false;
    return CopyText(placed);
}

// Copies first and checks the range afterwards, so a cut refused by CanEditRange still leaves the
// text on the clipboard while the selection stays in the document.
int16_t CdataNClip::Cut()
{
    IdataNClipEditor* e = Editor();
    if (!m_pDoc || !e) return kFail;
    bool placed = false;
    const int16_t r = CopyText(placed);
    if (r < 0) return r;
    // The text is deleted only when it is safe on the clipboard.
    if (!placed) return kFail;
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    const uint16_t mode = e->ClipSelection(s1, o1, side1, s2, o2, side2);
    if (mode == 0 || mode == 4) return kFail;
    const uint16_t numbering = Numbering();
    if (m_pDoc->CanEditRange(s1, o1, static_cast<uint16_t>(side1), s2, o2, static_cast<uint16_t>(side2), numbering) != 1)
        return kFail;
    // An XML original passes 0 for deleteEntries, where Paste and PasteText pass 1.
    return DeleteSelected(mode, s1, o1, side1, s2, o2, side2, e->ClipIsXmlOrg() ? 0 : 1);
}

int16_t CdataNClip::DeleteSelected(uint16_t mode, int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2,
                                   int16_t side2, int16_t deleteEntries)
{
    IdataNClipEditor* e = Editor();
    const int16_t r = m_pDoc->DeleteSelection(s1, o1, static_cast<uint16_t>(side1), s2, o2, static_cast<uint16_t>(side2),
                                              Numbering(), deleteEntries);
    // The selection collapses to its start, since its end may lie in text that is gone.
    if (r >= 0 && e) e->ClipSelectionChanged(0, s1, o1, side1, s1, o1, side1);
    (void)mode;
    return r;
}

// Reads and normalizes the clipboard text, deletes the selection, then inserts at the caret. A
// flagSwitch of 0 forces mode 0 whatever flag the clipboard holds, and split sends the text to
// SplitPaste instead of PasteSentences.
int16_t CdataNClip::Paste(int16_t flagSwitch, int split)
{
    IdataNClipEditor* e = Editor();
    if (!m_pDoc || !e || CanPaste() != 1) return kFail;
    int32_t caretS = 0, caretO = 0, caretSub = 0;
    int16_t caretSide = 0;
    e->ClipCaret(caretS, caretO, caretSub, caretSide);

    // The clipboard is read, and its text checked, before anything of the document is deleted.
    std::string text;
    int16_t mode = 0;
    {
        DopenBoard open(Board());
        if (!open.open) return kFail;
        std::string raw;
        if (!Board()->GetText(raw)) return kFail;
        // The text ends at its first zero byte, even if the board returned more.
        const size_t n = strnlen(raw.c_str(), raw.size());
        if (n < 1) return kFail;
        std::vector<uint8_t> work;
        try {
            // NormalizeText isn't told the buffer's size, so the room has to cover its longest
            // result: 100 bytes of input get 801.
            work.resize(8 * n + 1);
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        }
        const int16_t quote = (m_pDoc->IsEJ() && caretSide == 0) ? 1 : 0;
        const int32_t m = NormalizeText(work.data(), reinterpret_cast<const uint8_t*>(raw.data()), static_cast<int32_t>(n),
                                        quote, 0);
        if (m <= 0) return kFail;
        text.assign(reinterpret_cast<const char*>(work.data()), static_cast<size_t>(m));
        if (flagSwitch == 0) {
            mode = 0;
        } else {
            // Without a flag the mode comes from length and side: over 1024 bytes gives 3, shorter
            // text gives -1 on side 1 and 3 elsewhere.
            uint16_t flag = 0;
            if (Board()->GetFlag(flag))
                mode = static_cast<int16_t>(flag);
            else
                mode = text.size() > 1024 ? 3 : (caretSide == 1 ? -1 : 3);
        }
    }

    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    const uint16_t sel = e->ClipSelection(s1, o1, side1, s2, o2, side2);
    const uint16_t numbering = Numbering();
    bool deleted = false;
    if (sel != 0) {
        if (m_pDoc->CanEditRange(s1, o1, static_cast<uint16_t>(side1), s2, o2, static_cast<uint16_t>(side2), numbering) != 1)
            return kFail;
        const int16_t r = DeleteSelected(sel, s1, o1, side1, s2, o2, side2, 1);
        if (r < 0) return r;
        deleted = true;
    }
    if (split) {
        SplitPaste(text);
        return 0;
    }
    // Read again, because the deletion above may have moved the caret.
    e->ClipCaret(caretS, caretO, caretSub, caretSide);
    const int32_t at = caretO + caretSub;
    const auto length = static_cast<int32_t>(text.size());
    // Stays kFail when CanPasteAt refuses, so a deleted selection is rolled back in that case too.
    int16_t r = kFail;
    if (m_pDoc->CanPasteAt(caretS, at, static_cast<uint16_t>(caretSide), text.c_str(), length, mode, numbering, 0))
        r = m_pDoc->PasteSentences(caretS, at, static_cast<uint16_t>(caretSide), text.c_str(), length, mode, numbering, 0);
    if (deleted) {
        if (r >= 0) {
            // The deletion and the paste are one step for the user.
            m_pDoc->JoinUndoWithPrevious();
        } else {
            // The paste failed: the selection comes back as it was, and its deletion is no step.
            m_pDoc->RollBackStep();
            e->ClipSelectionChanged(sel, s1, o1, side1, s2, o2, side2);
        }
    }
    return r;
}

// Cuts the text into sentences and inserts them from the top of the document with an empty second
// text. A separator stays with the sentence it ends: in the EJ case "Yes.  No" gives "Yes.  " and
// "No".
void CdataNClip::SplitPaste(const std::string& text)
{
    const bool ej = m_pDoc->IsEJ() != 0;
    static const char* const kEj[] = {".  ", "?  ", "!  "};
    static const char* const kJe[] = {"\x81\x42", "\x81\x44", "\x81\x48", "\x81\x49"};  // 。．？！
    const size_t sepLen = ej ? 3 : 2;
    int32_t after = 0;
    std::string acc;
    const auto insert = [&](const std::string& org, uint16_t flags) {
        m_pDoc->InsertSent(after, org.c_str(), "", MakeEntryHeader(flags, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
        ++after;
    };
    size_t i = 0;
    const size_t m = text.size();
    while (i < m) {
        // Inserting early keeps an entry at 1023 bytes or less even if a separator follows: with
        // three-byte separators, 1020 bytes may still grow, while 1021 are inserted first.
        if (acc.size() + sepLen >= 1024) {
            insert(acc, 0);
            acc.clear();
        }
        // Separators are matched at character starts only, so the trail byte of one character and
        // the lead byte of the next never pass for a full stop.
        bool matched = false;
        const size_t count = ej ? 3 : 4;
        for (size_t k = 0; k < count && !matched; ++k) {
            const char* sep = ej ? kEj[k] : kJe[k];
            if (i + sepLen <= m && std::memcmp(text.data() + i, sep, sepLen) == 0) {
                acc.append(sep, sepLen);
                insert(acc, 0);
                acc.clear();
                i += sepLen;
                matched = true;
            }
        }
        if (matched) continue;
        const auto b = static_cast<uint8_t>(text[i]);
        if (b == 9 || b == 10) {
            if (!acc.empty()) insert(acc, 0);
            acc.clear();
            // A tab or line feed becomes an entry of its own, flagged unnumbered, and ends the
            // sentence before it even without a separator.
            insert(std::string(1, static_cast<char>(b)), kNFlagUnnumbered);
            ++i;
            continue;
        }
        // A two-byte character moves as a whole.
        const size_t step = (IsSjisLeadChar(b) && i + 1 < m) ? 2 : 1;
        // A lead byte at the very end has no partner and moves alone.
        acc.append(text, i, step);
        i += step;
    }
    if (!acc.empty()) insert(acc, 0);
}

// Pastes the caller's text as given, without the clipboard or NormalizeText, and with mode 3. It
// refuses the same selections as CanPasteKnowing and follows Paste's pattern of delete, insert,
// then join or roll back.
int16_t CdataNClip::PasteText(const char* text)
{
    IdataNClipEditor* e = Editor();
    if (!m_pDoc || !e || !text) return kFail;
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    const uint16_t sel = e->ClipSelection(s1, o1, side1, s2, o2, side2);
    if (((sel & 0x10) && e->ClipIndexKind() == 1) || (sel & 0x04)) {
        CmsgApi::Shared().Display(0x2100u, kMsgPasteFailed);
        return kFail;
    }
    const uint16_t numbering = Numbering();
    bool deleted = false;
    if (sel != 0) {
        if (m_pDoc->CanEditRange(s1, o1, static_cast<uint16_t>(side1), s2, o2, static_cast<uint16_t>(side2), numbering) != 1)
            return kFail;
        const int16_t r = DeleteSelected(sel, s1, o1, side1, s2, o2, side2, 1);
        if (r < 0) return r;
        deleted = true;
    }
    int32_t cs = 0, co = 0, csub = 0;
    int16_t cside = 0;
    e->ClipCaret(cs, co, csub, cside);
    const auto length = static_cast<int32_t>(std::strlen(text));
    int16_t r = kFail;
    if (m_pDoc->CanPasteAt(cs, co + csub, static_cast<uint16_t>(cside), text, length, 3, numbering, 0))
        r = m_pDoc->PasteSentences(cs, co + csub, static_cast<uint16_t>(cside), text, length, 3, numbering, 0);
    if (deleted) {
        if (r >= 0) {
            m_pDoc->JoinUndoWithPrevious();
        } else {
            m_pDoc->RollBackStep();
            // The old mode and bounds are announced again, which fits because the rollback is
            // meant to bring the deleted text back.
            e->ClipSelectionChanged(sel, s1, o1, side1, s2, o2, side2);
        }
    }
    if (r < 0)
        CmsgApi::Shared().Display(0x2100u, kMsgPasteFailed);
    else
        CmsgApi::Shared().Display(0x100u, kMsgPasted);
    return r;
}
