// Align mode: sentence blocks picked on each side, and the commands that move, join, swap, pair
// and delete their texts. The blocks are the pair display's picks, so that it draws what is picked.
#include "modules/edit/CeditNEditBase.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "notifex/CmsgApi.h"

#include <algorithm>

namespace {
// Empty list read when there is no pair display, so a block lookup finds nothing instead of
// following a null pointer.
const std::vector<int32_t> kNone;
}  // namespace

// Only the change from off to on clears old picks, selection and marks; a repeated on keeps the
// blocks picked so far, and switching off just passes the mode on to the display.
int16_t CeditNEditBase::SetAlignMode(int16_t on)
{
    if (on && !m_alignMode) {
        if (m_pair) m_pair->ClearPicked();
        if (m_display) m_display->ResetSelection(1 | 2 | 4, 1);
        ClearMarks(int16_t{1});
        ResetImeState();
    }
    m_alignMode = on ? 1 : 0;
    if (m_pair) m_pair->SetAlignMode(m_alignMode != 0);
    return 1;
}

// The answer reflects the picks before the toggle, so emptiness is read first. With nothing
// picked, toggling 4 returns -1 and toggling 6 next returns 6; a missing pair display also gives
// -1.
int32_t CeditNEditBase::ToggleBlock(int16_t side, int32_t sentence)
{
    if (!m_pair) return -1;
    const bool empty = m_pair->GetPicked(side).empty();
    m_pair->TogglePicked(side, sentence);
    return empty ? -1 : sentence;
}

// The binary search needs the picks in ascending order, and the commands below count on the same
// order when they use the first, the last or a shifted index.
bool CeditNEditBase::IsOrgBlock(int32_t sentence) const
{
    const auto& l = m_pair ? m_pair->GetPicked(0) : kNone;
    return std::binary_search(l.begin(), l.end(), sentence);
}

bool CeditNEditBase::IsTrnBlock(int32_t sentence) const
{
    const auto& l = m_pair ? m_pair->GetPicked(1) : kNone;
    return std::binary_search(l.begin(), l.end(), sentence);
}

// p counts the picks on the original, q those on the translation. Without a pair display both are
// 0 and each test below answers false.
#define ALIGN_COUNTS                                                   \
    const size_t p = m_pair ? m_pair->GetPicked(0).size() : 0;        \
    const size_t q = m_pair ? m_pair->GetPicked(1).size() : 0;

bool CeditNEditBase::HasBlocksOnlyOneSide() const
{
    ALIGN_COUNTS
    return (p > 0 && q == 0) || (p == 0 && q > 0);
}

bool CeditNEditBase::HasOneBlockOneSide() const
{
    ALIGN_COUNTS
    return (p == 1 && q == 0) || (p == 0 && q == 1);
}

bool CeditNEditBase::HasTwoBlocksOneSide() const
{
    ALIGN_COUNTS
    return (p == 2 && q == 0) || (p == 0 && q == 2);
}

bool CeditNEditBase::HasBlocksOneSide() const
{
    ALIGN_COUNTS
    return (p >= 2 && q == 0) || (p == 0 && q >= 2);
}

bool CeditNEditBase::HasBlocksBothSides() const
{
    ALIGN_COUNTS
    return p > 0 && q > 0;
}
#undef ALIGN_COUNTS

void CeditNEditBase::ClearBlocksBoth()
{
    if (m_pair) m_pair->ClearPicked();
    if (m_linked && m_linked->m_pair) m_linked->m_pair->ClearPicked();
}

// The start of the sentence's original is tested, but the view then goes to the caret and not to
// the sentence, so where the caret stands decides what comes into view.
void CeditNEditBase::ScrollIfNeeded(int32_t sentence)
{
    if (!m_display) return;
    int32_t x = 0, y = 0;
    if (m_display->GetCharPoint(sentence, 0, 0, kNSideOrg, &x, &y) != 1) ScrollToCaret();
}

// The side holding the blocks when only one side holds any (its first block in sentence), else -1.
int16_t CeditNEditBase::OneSideBlock(int32_t& sentence) const
{
    if (!m_pair || !HasBlocksOnlyOneSide()) return -1;
    const int16_t side = m_pair->GetPicked(0).empty() ? 1 : 0;
    sentence = m_pair->GetPicked(side).front();
    return side;
}

int16_t CeditNEditBase::AlignSwapBlocks()
{
    int16_t done = 0;
    int32_t a = 0;
    const int16_t side = OneSideBlock(a);
    // Exactly two picks are needed because index 1 is read. A refused swap still drops the picks
    // and repaints, and tells the caller with 0.
    if (m_doc && side >= 0 && HasTwoBlocksOneSide()) {
        const int32_t b = m_pair->GetPicked(side)[1];
        m_doc->SwapSideTexts(a, b, static_cast<uint16_t>(side), kNNumberSent);
        ScrollIfNeeded(a);
        done = 1;
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return done;
}

int16_t CeditNEditBase::AlignJoinPrevTail()
{
    int16_t done = 0;
    int32_t first = 0;
    const int16_t side = OneSideBlock(first);
    if (m_doc && side >= 0 && HasBlocksOneSide()) {
        // A copy, so the list being walked stays fixed while the document is edited. With picks 3,
        // 5 and 8, first 5 and then 8 is joined with 3.
        const std::vector<int32_t> blocks = m_pair->GetPicked(side);
        for (size_t i = 1; i < blocks.size(); ++i) {
            m_doc->JoinPairTexts(blocks[0], blocks[i], static_cast<uint16_t>(side), kNNumberSent);
            ScrollIfNeeded(blocks[0]);
        }
        done = 1;
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return done;
}

int16_t CeditNEditBase::AlignJoinNextHead()
{
    int16_t done = 0;
    int32_t first = 0;
    const int16_t side = OneSideBlock(first);
    if (m_doc && side >= 0 && HasBlocksOneSide()) {
        const std::vector<int32_t> blocks = m_pair->GetPicked(side);
        const int32_t last = blocks.back();
        // The decrement sits in the condition, so the unsigned index starts at the last but one
        // and ends after 0 without wrapping. Picks 3, 5 and 8 are joined with 8 in the order 5, 3.
        for (size_t i = blocks.size() - 1; i-- > 0;) {
            m_doc->JoinPairTexts(last, blocks[i], static_cast<uint16_t>(side), kNNumberSent);
            ScrollIfNeeded(last);
        }
        done = 1;
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return done;
}

int16_t CeditNEditBase::AlignJoinNextTail()
{
    int16_t done = 0;
    int32_t a = 0;
    const int16_t side = OneSideBlock(a);
    if (m_doc && side >= 0 && HasTwoBlocksOneSide()) {
        const int32_t b = m_pair->GetPicked(side)[1];
        // Swapping first exchanges the two texts' roles in the join, so they meet in the opposite
        // order from AlignJoinNextHead, which makes the same join without a swap.
        m_doc->SwapSideTexts(a, b, static_cast<uint16_t>(side), kNNumberSent);
        m_doc->JoinPairTexts(b, a, static_cast<uint16_t>(side), kNNumberSent);
        ScrollIfNeeded(b);
        done = 1;
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return done;
}

int16_t CeditNEditBase::AlignJoinPrevHead()
{
    int16_t done = 0;
    int32_t a = 0;
    const int16_t side = OneSideBlock(a);
    if (m_doc && side >= 0 && HasTwoBlocksOneSide()) {
        const int32_t b = m_pair->GetPicked(side)[1];
        // The same exchange as in AlignJoinNextTail, here before the join that AlignJoinPrevTail
        // makes.
        m_doc->SwapSideTexts(a, b, static_cast<uint16_t>(side), kNNumberSent);
        m_doc->JoinPairTexts(a, b, static_cast<uint16_t>(side), kNNumberSent);
        ScrollIfNeeded(a);
        done = 1;
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return done;
}

int16_t CeditNEditBase::AlignInsertLineAbove()
{
    int16_t done = 0;
    int32_t s = 0;
    const int16_t side = OneSideBlock(s);
    if (side >= 0 && HasOneBlockOneSide() && m_display) {
        // The numbering -1 is nonzero, so SetCaretPos takes s as a sentence and not as a line. Key
        // 1 is the one PressEnter sends, but with shift 0 where that passes -1.
        SetCaretPos(s, 0, 0, side, int16_t{-1}, int16_t{0});
        m_display->OnKeyCommand(1, 0, 0);
        ScrollIfNeeded(s);
        done = 1;
    }
    ClearBlocksBoth();
    return done;
}

int16_t CeditNEditBase::AlignInsertLineBelow()
{
    int16_t done = 0;
    int32_t s = 0;
    const int16_t side = OneSideBlock(s);
    if (side >= 0 && HasOneBlockOneSide() && m_display && m_doc) {
        // The caret goes after the last visible character: the display splits there.
        const int32_t len = m_doc->GetTextLength(s, static_cast<uint16_t>(side), 1, 0);
        SetCaretPos(s, len, 0, side, int16_t{-1}, int16_t{0});
        m_display->OnKeyCommand(1, 0, 0);
        ScrollIfNeeded(s);
        done = 1;
    }
    ClearBlocksBoth();
    return done;
}

// The caret goes where AlignInsertLineAbove puts it, but the key is sent by PressEnter with its
// shift of -1. The result is 0 whether or not a block qualified.
int16_t CeditNEditBase::AlignInsertOneSideLine()
{
    int32_t s = 0;
    const int16_t side = OneSideBlock(s);
    if (side >= 0 && HasOneBlockOneSide()) {
        SetCaretPos(s, 0, 0, side, int16_t{-1}, int16_t{0});
        PressEnter();
        ScrollIfNeeded(s);
    }
    ClearBlocksBoth();
    return 0;
}

int16_t CeditNEditBase::AlignInsertTrnSideLine()
{
    int32_t s = 0;
    const int16_t side = OneSideBlock(s);
    if (side == 1 && HasOneBlockOneSide()) {
        SetCaretPos(s, 0, 0, side, int16_t{-1}, int16_t{0});
        PressBackspace();
        ScrollIfNeeded(s);
    }
    ClearBlocksBoth();
    return 0;
}

int16_t CeditNEditBase::AlignDeleteLines()
{
    int32_t s = 0;
    const int16_t side = OneSideBlock(s);
    // Picks on both sides or on none end here, and unlike the swap, join and insert commands this
    // refusal leaves them picked.
    if (side < 0 || !m_doc) return 0;
    const std::vector<int32_t> blocks = m_pair->GetPicked(side);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Picks are deleted from the front, and each deletion is taken to move the later sentences
        // up by one. Picks 3, 5 and 8 are therefore deleted as 3, 4 and 6.
        const int32_t e = blocks[i] - static_cast<int32_t>(i);
        m_doc->DeleteSelection(e, 0, kNSideOrg, e, 0, kNSideTrn, kNNumberSent, 1);
    }
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return 1;
}

int16_t CeditNEditBase::AlignSetPair()
{
    if (!m_doc || !m_pair || !HasBlocksBothSides()) {
        ClearBlocksBoth();
        return 0;
    }
    const std::vector<int32_t> org = m_pair->GetPicked(0);
    const std::vector<int32_t> trn = m_pair->GetPicked(1);
    int32_t paired = 0;
    // The pair forms on the row of the single original. With original 2 and translations 4 and 5,
    // 5 is joined into 4, then rows 2 and 4 swap translations. One pick on each side also lands
    // here, with a join loop that does not run.
    if (org.size() == 1) {
        for (size_t i = 1; i < trn.size(); ++i) m_doc->JoinPairTexts(trn[0], trn[i], kNSideTrn, kNNumberSent);
        m_doc->SwapSideTexts(org[0], trn[0], kNSideTrn, kNNumberSent);
        SetCaretPos(org[0], 0, 0, kNSideOrg, int16_t{1}, int16_t{0});
        ScrollIfNeeded(org[0]);
        paired = org[0];
    } else if (trn.size() == 1) {
        // Several originals against one translation: the translation stays and the joined original
        // is swapped to its row. Originals 3 and 4 with translation 6 give the pair on 6.
        for (size_t i = 1; i < org.size(); ++i) m_doc->JoinPairTexts(org[0], org[i], kNSideOrg, kNNumberSent);
        m_doc->SwapSideTexts(trn[0], org[0], kNSideOrg, kNNumberSent);
        SetCaretPos(trn[0], 0, 0, kNSideTrn, int16_t{1}, int16_t{0});
        ScrollIfNeeded(org.back());
        paired = trn[0];
    } else {
        for (size_t i = 1; i < org.size(); ++i) m_doc->JoinPairTexts(org[0], org[i], kNSideOrg, kNNumberSent);
        for (size_t i = 1; i < trn.size(); ++i) m_doc->JoinPairTexts(trn[0], trn[i], kNSideTrn, kNNumberSent);
        // Each side has been joined into its own first row; the translation now moves to the first
        // original's row, so originals 2, 3 and translations 5, 6 pair up on 2.
        m_doc->SwapSideTexts(trn[0], org[0], kNSideTrn, kNNumberSent);
        SetCaretPos(org[0], 0, 0, kNSideTrn, int16_t{1}, int16_t{0});
        int32_t x = 0, y = 0;
        if (m_display && m_display->GetCharPoint(org[0], 0, 0, kNSideOrg, &x, &y) != 1) ScrollToSent(org[0]);
        paired = org[0];
    }
    m_doc->SetAlignMark(paired, 2, kNNumberSent, 1);
    m_doc->FlushCurSent();
    ClearBlocksBoth();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
    return 1;
}

// Returns what Rerun gives when that is positive and 0 in every other case, including a missing
// aligner or document. A message left by the run is shown after the notice, or alone when the run
// gave nothing.
int32_t CeditNEditBase::RerunAutoAlign()
{
    std::string message;
    if (!m_autoAlign || !m_doc) {
        CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kNotice, "自動アラインの再実行は利用できません。");
        return 0;
    }
    const int32_t r = m_autoAlign->Rerun(*m_doc, message);
    if (r > 0) {
        // The pairs are new: the layout is computed again and pair 1 shows at the top with the caret.
        if (m_pair) {
            m_pair->RecalcLayout(0);
            m_pair->SetTopRow(1, 1);
        }
        SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
        Redraw(int16_t{1}, 1, -1, int16_t{6});
        CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kNotice, "自動アラインの再実行が完了しました。");
        // A note of the run, such as result indexes that were outside the document.
        if (!message.empty()) CmsgApi::Shared().Display(CmsgType::kBox, message.c_str());
        return r;
    }
    if (!message.empty()) CmsgApi::Shared().Display(CmsgType::kBox, message.c_str());
    return 0;
}
