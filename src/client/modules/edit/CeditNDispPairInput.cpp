// Caret, selections, marks, keys, typing and the mouse of the pair display. Edits go to the
// document through the editor's edit operations; refusals give the refusal signal.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/IeditNEditor.h"

#include <algorithm>
#include <cstring>

namespace {
// Passed with the sentence numbers handed to the document's align, lock, category and offset calls
// in this code.
constexpr uint16_t kSent = kNNumberSent;
enum Key { kTab = 0, kEnter, kBack, kDelete, kHome, kEnd, kPageDown, kPageUp, kUp, kDown, kRight, kLeft };

// These are the Shift_JIS lead-byte ranges. The test is valid only at a character start, because a
// trail byte can fall in the same ranges; code that needs the character before an offset has to
// walk from the beginning of the text, as StepBack does.
bool IsLeadByte(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Regions 0, 1 and 21 are the ones HitToPos maps to the original, translation and confirmation
// sides. Other region numbers belong to non-text areas, where an offset has no text meaning.
bool IsTextRegion(int16_t region)
{
    return region == 0 || region == 1 || region == 21;
}
}  // namespace

// ----------------------------------------------------------------------------------------------
// Caret and selections

void CeditNDispPair::SetCaretPos(int32_t sent, int32_t offset, int16_t sub, int16_t side)
{
    // The old position is kept so that the caret is redrawn and the editor notified only on a real
    // change. The editor is told last, after m_caret holds the new value, so its handler can read
    // the caret back.
    const DeditNPos old = m_caret;
    m_caret = {sent, offset, sub, side};
    // In align mode a sentence whose mark has bit 0x02 cannot hold the caret: the stored sentence
    // becomes -1 while offset and side are kept. The comparison below uses the stored value, so
    // entering such a sentence still counts as a change.
    if (m_align && m_doc && sent >= 1 && (m_doc->GetAlignMark(sent, kSent) & 0x02)) m_caret.sent = -1;
    const bool changed = old.sent != m_caret.sent || old.offset != offset || old.sub != sub || old.side != side;
    if (changed && m_editor && m_editor->IsActive() && m_rows.size() > 1) {
        ShowCaret(0);
        ShowCaret(1);
    }
    if (old.sent != m_caret.sent && m_editor) m_editor->OnCaretSentChanged(m_caret.sent);
}

void CeditNDispPair::PlaceCaret(const DeditNPos& pos, bool extend)
{
    // With extend the anchor stays where it was, and callers then select between caret and anchor.
    // Without it the anchor is copied from m_caret rather than pos, so it also picks up the -1
    // that SetCaretPos may have stored.
    SetCaretPos(pos.sent, pos.offset, pos.sub, pos.side);
    if (!extend) m_anchor = m_caret;
}

void CeditNDispPair::ResetSelection(uint16_t flags, int16_t redraw)
{
    // The flags are bits and combine: 1 sends caret and anchor to the start of sentence 1, 2 drops
    // the selection, 4 drops the selection and the marks, 8 drops the hit ranges. For example 6
    // clears selection and marks, and 12 clears selection, marks and hits.
    if (flags & 1) {
        m_caret = {1, 0, 0, 0};
        m_anchor = m_caret;
        m_clickRegion = 0;
        UpdateIme();
    }
    if (flags & 6) {
        const bool marks = (m_sel.mode & 0x20) != 0;
        m_sel = DeditNSelection{};
        if (marks && !(flags & 4)) m_sel.mode = 0;
        m_trsSent = 0;
    }
    if (flags & 4) {
        m_marks = DeditNMarks{};
        m_markedSent = 0;
    }
    if (flags & 8) {
        m_hitRanges = DeditNMarks{};
        m_hits = DeditNSelection{};
    }
    if (redraw && m_editor) Redraw(0, 1, -1, 6);
}

uint16_t CeditNDispPair::DeriveSelMode(const DeditNSelection& sel)
{
    // The low bits tell the side (1 original, 2 any other, 3 both) and 0x10 is added when the
    // range crosses sentences or sides. Sentences 3 to 5 on the original give 0x11; a range inside
    // one translation gives 2. A sentence number of 0 at either end means no selection.
    if (sel.startSent == 0 || sel.endSent == 0) return 0;
    if (sel.startSide != sel.endSide) return 0x13;
    if (sel.startSent == sel.endSent) return sel.startSide == 0 ? 1 : 2;
    return sel.startSide == 0 ? 0x11 : 0x12;
}

int16_t CeditNDispPair::SelectRange(int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2, int16_t side2,
                                    int16_t redraw)
{
    // Puts the ends in document order, so callers may pass caret and anchor either way round.
    // Within one sentence the offsets decide only on the same side; across sides the original
    // comes first. A caret at sentence 5 offset 4 with an anchor at sentence 3 offset 10 becomes
    // 3/10 to 5/4.
    const bool swap = s1 > s2 || (s1 == s2 && side1 == side2 && o1 > o2) || (s1 == s2 && side1 != side2 && side2 == 0);
    if (swap) {
        std::swap(s1, s2);
        std::swap(o1, o2);
        std::swap(side1, side2);
    }
    const DeditNSelection old = m_sel;
    // An empty range removes the selection instead of storing one, so a stored text selection
    // covers at least one byte or spans two sides.
    if (s1 == s2 && side1 == side2 && o1 == o2) {
        if (old.mode != 0) ResetSelection(2, redraw);
        return 0;
    }
    DeditNSelection next{0, s1, o1, side1, s2, o2, side2};
    next.mode = DeriveSelMode(next);
    // Repeated drag messages over the same character end here without repainting. A selection made
    // from marks carries 0x20 and so differs from the derived mode, which means it is replaced and
    // not taken as equal.
    if (old.mode == next.mode && old.startSent == s1 && old.startOffset == o1 && old.startSide == side1 &&
        old.endSent == s2 && old.endOffset == o2 && old.endSide == side2)
        return old.mode == 0 ? 0 : static_cast<int16_t>(old.mode);
    // When both selections span and only their offsets differ, the new offsets are stored but no
    // row is repainted.
    const bool quiet = (old.mode & 0x10) && (next.mode & 0x10) && old.startSent == s1 && old.endSent == s2 &&
                       old.startSide == side1 && old.endSide == side2;
    m_sel = next;
    m_trsSent = 0;
    if (redraw && !quiet) {
        // The repaint covers the old and the new selection together, so rows that have just left
        // it lose their highlight: shrinking 3 to 7 down to 3 to 5 repaints 3 to 7.
        int32_t lo = s1, hi = s2;
        if (old.mode != 0) {
            lo = std::min(lo, old.startSent);
            hi = std::max(hi, old.endSent);
        }
        const int16_t mode = ((old.mode & 0x10) || (next.mode & 0x10)) ? 2 : (side1 == 0 ? 0 : 1);
        RedrawSentRange(lo, hi, mode, 0, 0);
    }
    return static_cast<int16_t>(m_sel.mode);
}

int16_t CeditNDispPair::ExtendSelection(int32_t sent, int32_t offset, int16_t side, int16_t redraw)
{
    // The caret is the fixed end here and neither caret nor anchor moves. Offset plus sub is the
    // caret's real byte position.
    return SelectRange(m_caret.sent, m_caret.offset + m_caret.sub, m_caret.side, sent, offset, side, redraw);
}

void CeditNDispPair::SelectSentRange(int32_t first, int32_t last, int16_t redraw)
{
    // The swap lets a drag upwards pass its starting sentence first. Mode 4 marks a selection of
    // whole sentences: its offsets are 0 and its sides are 4, so they must not be read as text
    // positions or as a text side.
    if (first > last) std::swap(first, last);
    if (m_sel.mode == 4 && m_sel.startSent == first && m_sel.endSent == last) return;
    m_sel = DeditNSelection{4, first, 0, 4, last, 0, 4};
    m_trsSent = 0;
    if (redraw) Redraw(0, 1, -1, 4);
}

void CeditNDispPair::SelectLine(int32_t sent, int16_t redraw)
{
    // Mode 8 with side 5 stands for one line picked in region 5, again without text offsets. The
    // early return keeps a drag that stays on the line from redrawing it repeatedly.
    if (m_sel.mode == 8 && m_sel.startSent == sent) return;
    m_sel = DeditNSelection{8, sent, 0, 5, sent, 0, 5};
    m_trsSent = 0;
    if (redraw) Redraw(0, 1, -1, 5);
}

void CeditNDispPair::SetMarks(int32_t sent, const DeditNMarks& marks, int32_t side, int16_t which)
{
    // A side with bit 0x8000 set means the caret's side. It has to be resolved before the reset
    // and the range lookup, which need a real side.
    if (side & 0x8000) side = m_caret.side;
    // The previous ranges of this kind go first, before the early returns below, so a call with no
    // ranges works as a clear.
    ResetSelection(which == 1 ? 8 : 4, 1);
    // Ranges come from files and the engine: counts beyond the ten slots are cut.
    DeditNMarks clean = marks;
    // The original's ranges have priority for the ten slots: counts of 7 and 5 become 7 and 3, and
    // 12 and 3 become 10 and 0.
    clean.orgCount = std::clamp<int16_t>(marks.orgCount, 0, 10);
    clean.trnCount = std::clamp<int16_t>(marks.trnCount, 0, static_cast<int16_t>(10 - clean.orgCount));
    if (clean.orgCount == 0 && clean.trnCount == 0) return;
    m_markedSent = sent;
    const bool org = side == 0 && clean.orgCount > 0;
    // Both sides share one array, original ranges first, so the first translation range sits at
    // index orgCount. With 3 original ranges it is slot 3.
    const int first = org ? 0 : clean.orgCount;
    const int16_t markSide = org ? kNSideOrg : kNSideTrn;
    // This must come before the array is read: with ten original ranges and no translation ones,
    // the index would be 10, one past the last slot.
    if (!org && clean.trnCount == 0) return;
    // A range is stored as start and length, while a selection holds start and end: {12, 5}
    // becomes 12 to 17.
    const int32_t start = clean.ranges[first][0];
    const int32_t end = start + clean.ranges[first][1];
    if (which == 1) {
        m_hitRanges = clean;
        m_hits = DeditNSelection{0x1000, sent, start, markSide, sent, end, markSide};
    } else {
        m_marks = clean;
        m_sel = DeditNSelection{0, sent, start, markSide, sent, end, markSide};
        // Bit 0x20 tells the rest of the class that this selection came from marks. Typing,
        // deleting and dragging test it first, and treat the range as something to dismiss or
        // leave alone, not as text the user selected. A mark in the original gives 0x21.
        m_sel.mode = static_cast<uint16_t>(DeriveSelMode(m_sel) | 0x20);
        PlaceCaret({sent, start, 0, markSide}, false);
    }
    // Hits leave the caret where it is, so their repaint does not hide or redraw it; marks have
    // just moved it and need it shown again.
    RedrawSentRange(sent, sent, 2, 0, which == 1 ? 1 : 0);
}

void CeditNDispPair::GetMarks(int32_t& sent, DeditNMarks& marks, int16_t which) const
{
    sent = m_markedSent;
    marks = which == 1 ? m_hitRanges : m_marks;
}

void CeditNDispPair::RedrawSentRange(int32_t first, int32_t last, int16_t mode, int32_t, int16_t keepCaret)
{
    const int32_t n = VisibleRows();
    // The row table holds one extra row above and one below the visible ones, hence n + 2. A
    // smaller table has not been built for the current height, and indexing it would run past its
    // end.
    if (!m_paint || static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0) return;
    const int16_t opened = m_paint->OpenDC();
    if (opened < 0) return;
    // The caret is taken off before rows are painted and put back afterwards, unless the caller
    // asked for it to be left alone.
    if (!keepCaret) m_paint->SetCaret(0, 0, 0);
    // Visible rows are 1 to n; the spare rows 0 and n + 1 are not painted. Rows with sentence 0
    // are empty and are skipped even if the range would include 0.
    for (int32_t r = 1; r <= n; ++r) {
        const int32_t s = m_rows[static_cast<size_t>(r)].sent;
        if (s >= first && s <= last && s != 0) PaintRow(r, mode);
    }
    if (!keepCaret) ShowCaret(1);
    // Only the call that got 1 from OpenDC closes the context, so a nested repaint does not close
    // one its caller is still using.
    if (opened == 1) m_paint->CloseDC();
}

void CeditNDispPair::RedrawSentAt(int32_t sent, int32_t byteOffset, int16_t side)
{
    if (!m_editor || !m_doc || sent < 1 || sent > GetSentCount()) return;
    // The incoming offset counts bytes of the stored text, whereas the caret counts positions in
    // the visible text, so it is converted first; negative offsets are taken as 0.
    const int32_t visible = m_doc->ByteToCharPos(sent, static_cast<uint16_t>(side), std::max(byteOffset, 0), kSent);
    m_editor->SetCaretPos(sent, visible, 0, side);
    // Joining the anchor to the caret keeps a later shift movement from selecting back to an
    // outdated position.
    m_anchor = m_caret;
    RedrawSentRange(sent, sent, 6, 0, 0);
}

void CeditNDispPair::SetCursorAt(int32_t x, int32_t y)
{
    if (!m_editor) return;
    const int32_t width = m_editor->GetClientWidth();
    const int32_t l0 = L0();
    DeditNCursor cursor = DeditNCursor::kArrow;
    // Without the attribute display the area left of the text is all number column, so two borders
    // are enough.
    if (!m_layout[kDispAttr]) {
        cursor = x < l0 ? DeditNCursor::kNumber : (x < width ? DeditNCursor::kBeam : DeditNCursor::kArrow);
    } else if (m_align) {
        // In align mode the beam appears only where a click would act on text. The number column,
        // the space after a text and non-text regions keep the arrow.
        if (x < GetNumberLeft()) {
            cursor = DeditNCursor::kPin;
        } else {
            DeditNPos pos;
            int16_t region = 0;
            if (HitToPos(x, y, pos, region) && IsTextRegion(region) && IsTextPoint(pos.sent, pos.offset, pos.sub, pos.side))
                cursor = DeditNCursor::kBeam;
        }
    } else {
        // The tests below run from left to right and the first match wins. A hidden bookmark
        // column counts as width 0, so its cursor cannot appear.
        const int32_t bookmark = m_layout[kDispBookmark] ? m_layout[kBookmarkWidth] : 0;
        if (x < bookmark)
            cursor = DeditNCursor::kBookmark;
        else if (x < GetNumberLeft())
            cursor = DeditNCursor::kPin;
        else if (x < l0)
            cursor = DeditNCursor::kNumber;
        else if (x < width)
            cursor = DeditNCursor::kBeam;
    }
    m_editor->SetCursor(cursor);
}

void CeditNDispPair::UpdateIme()
{
    if (!m_editor) return;
    int16_t region = m_clickRegion;
    // No region clicked yet: the input method is set for the original side, and that side is
    // recorded so the next call does not set it again.
    if (region < 0) {
        m_editor->SetImeOpenStatus(IsJapaneseSide(0));
        m_clickRegion = 0;
        m_imeSide = 0;
        return;
    }
    // The input method is switched only when the side changes, so a state the user set by hand
    // survives further clicks on the same side. ResetImeSide stores -1, which makes the next call
    // set it again. Region 21 leaves it untouched.
    if ((region == 0 || region == 1) && region != m_imeSide) {
        m_editor->SetImeOpenStatus(IsJapaneseSide(region));
        m_imeSide = region;
    }
}

// ----------------------------------------------------------------------------------------------
// Caret movement

int32_t CeditNDispPair::VisibleLength(int32_t sent, int16_t side)
{
    // The length is in bytes of the visible text, not in characters; a side without text counts as
    // empty.
    const char* t = GetPlainText(sent, side);
    return t ? static_cast<int32_t>(std::strlen(t)) : 0;
}

int32_t CeditNDispPair::StepForward(int32_t sent, int16_t side, int32_t offset)
{
    const char* t = GetPlainText(sent, side);
    if (!t) return 1;
    const auto len = static_cast<int32_t>(std::strlen(t));
    // A lead byte counts as two bytes only if another byte follows it. A stray lead byte at the
    // very end gives 1, so a deletion or caret step cannot pass the end of the text.
    return (offset + 1 < len && IsLeadByte(static_cast<uint8_t>(t[offset]))) ? 2 : 1;
}

int32_t CeditNDispPair::StepBack(int32_t sent, int16_t side, int32_t offset)
{
    const char* t = GetPlainText(sent, side);
    if (!t || offset <= 0) return 1;
    // Walk characters from the start: a trail byte cannot be told from a one-byte one alone.
    int32_t i = 0, last = 1;
    // For the bytes 41 82 A0 and offset 3 the walk goes 0, 1, 3 and returns 2. The check on the
    // next byte stops a lead byte at the end from swallowing the terminator.
    while (i < offset) {
        last = IsLeadByte(static_cast<uint8_t>(t[i])) && t[i + 1] ? 2 : 1;
        i += last;
    }
    return last;
}

void CeditNDispPair::MoveCaret(int32_t key, int16_t control, int16_t shift)
{
    if (!m_editor || !m_doc || !m_paint || static_cast<int32_t>(m_rows.size()) < VisibleRows() + 2) return;
    int32_t x = 0, y = 0;
    // A result of 1 means there is no usable point yet, so the view scrolls to the caret. Up and
    // down compute their target from x and y, so they ask again and refuse if there is still none;
    // the other keys work from offsets alone.
    if (GetCharPoint(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, &x, &y) == 1) {
        ScrollToCaret();
        if ((key == kUp || key == kDown) &&
            GetCharPoint(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, &x, &y) == 1) {
            m_editor->Refuse();
            return;
        }
    }
    m_editor->ClearStatusMessage();
    const int32_t s = m_caret.sent;
    const int16_t side = m_caret.side;
    // A caret with sub set stands after the character at offset and is drawn at its row's end;
    // with sub 0 it stands before the character. If a row ends at byte 40 with a two-byte
    // character, {38, 2} and {40, 0} are the same text position 40 drawn on different rows.
    const int32_t p = m_caret.offset + m_caret.sub;
    const int32_t len = VisibleLength(s, side);
    const int32_t count = GetSentCount();
    const int32_t h = m_paint->GetLineHeight();
    DeditNPos target = m_caret;
    bool valid = true;
    switch (key) {
    case kTab:
        target = {s, 0, 0, static_cast<int16_t>(side == kNSideTrn ? kNSideOrg : kNSideTrn)};
        // The click region follows the caret to the other side so that UpdateIme, called below,
        // switches the input method.
        m_clickRegion = target.side;
        break;
    case kHome:
        // Home and End work on the whole sentence, not the screen row; with control they go to the
        // first or last sentence.
        target = {control ? 1 : s, 0, 0, side};
        break;
    case kEnd: {
        const int32_t ts = control ? count : s;
        target = {ts, VisibleLength(ts, side), 0, side};
        break;
    }
    case kRight:
        if (p >= len) {
            if (s >= count) valid = false;
            else target = {s + 1, 0, 0, side};
        } else if (m_caret.sub != 0) {
            target = {s, p, 0, side};  // from the end of a row to the start of the next
        } else {
            // A control step reaches to the next word boundary; if the search finds none beyond p,
            // the key still moves by one character.
            int32_t step = StepForward(s, side, p);
            if (control) {
                const int32_t word = m_doc->FindWordBoundary(s, static_cast<uint16_t>(side), p, 0, 1, 0, 1);
                if (word > p) step = word - p;
            }
            int32_t tx = 0, ty = 0;
            // The result -2 reports a row end. The caret first stops there as {38, 2} and the next
            // press takes the sub branch to {40, 0}, so both places are reachable. At the end of
            // the text there is no following row position to tell apart, and the plain form is
            // used.
            if (p + step < len && GetCharPoint(s, p, static_cast<int16_t>(step), side, &tx, &ty) == -2)
                target = {s, p, static_cast<int16_t>(step), side};
            else
                target = {s, p + step, 0, side};
        }
        break;
    case kLeft:
        if (p <= 0) {
            if (s <= 1) valid = false;
            else target = {s - 1, VisibleLength(s - 1, side), 0, side};
        } else if (m_caret.sub != 0) {
            // From a row end the caret moves in front of the character it stood after: {38, 2}
            // becomes {38, 0}.
            target = {s, m_caret.offset, 0, side};
        } else {
            int32_t step = StepBack(s, side, p);
            if (control) {
                const int32_t word = m_doc->FindWordBoundary(s, static_cast<uint16_t>(side), p, 0x8000, 1, 0, 0);
                if (word >= 0 && word < p) step = p - word;
            }
            int32_t tx = 0, ty = 0;
            // The mirror of the right key: from the start of a wrapped row the caret goes to the
            // end of the row above without changing its byte position, {40, 0} becoming {38, 2}.
            if (GetCharPoint(s, p, 0, side, &tx, &ty) == -1 && p - step > 0)
                target = {s, p - step, static_cast<int16_t>(step), side};
            else
                target = {s, p - step, 0, side};
        }
        break;
    case kUp:
    case kDown: {
        // Turns the caret's y into an index in the row table, where the first visible row is 1:
        // with margin 4 and height 20, y = 44 gives 3. The height is raised to at least 1 to avoid
        // dividing by zero.
        const int32_t row = (y - Margin()) / std::max(h, 1) + 1;
        const int slot = side == kNSideOrg ? 0 : (side == kNSideConf ? 2 : 1);
        const Row& here = m_rows[static_cast<size_t>(std::clamp<int32_t>(row, 0, static_cast<int32_t>(m_rows.size()) - 1))];
        int32_t ty = 0;
        if (key == kUp) {
            if (here.line > 1) {
                // On the top row the row above has to be scrolled in first. That moves the caret's
                // own row down by one height, so y is corrected before aiming at the middle of the
                // row above.
                if (row == 1) {
                    ScrollRows(-1);
                    y += h;
                }
                ty = y - h / 2;
            } else if (s <= 1) {
                valid = false;
            } else {
                // The band is as high as its longest side, so the row just above may be blank on
                // this side. Aiming at the end of the previous sentence's text finds its last row
                // that has text.
                const int32_t prevLen = VisibleLength(s - 1, side);
                ShowRange(s - 1, prevLen, 0, side, 0);
                int32_t px = 0, py = 0;
                GetCharPoint(s - 1, prevLen, 0, side, &px, &py);
                // ShowRange may have scrolled, so the caret's point is read again; its x keeps the
                // column for the hit test below.
                GetCharPoint(s, m_caret.offset, m_caret.sub, side, &x, &y);
                ty = py + h / 2;
            }
        } else {
            const int32_t nextRow = row + 1;
            // The next row counts only if it belongs to this sentence and has text on this side.
            // Blank rows at the bottom of a band, left by a longer other side, are passed over to
            // the next sentence.
            const bool more = nextRow < static_cast<int32_t>(m_rows.size()) &&
                              m_rows[static_cast<size_t>(nextRow)].sent == s &&
                              m_rows[static_cast<size_t>(nextRow)].end[slot] > RowStart(nextRow, slot);
            if (more) {
                if (row >= VisibleRows()) {
                    ScrollRows(1);
                    y -= h;
                }
                ty = y + h + h / 2;
            } else if (s >= count) {
                valid = false;
            } else {
                ShowRange(s + 1, 0, 0, side, 0);
                int32_t px = 0, py = 0;
                GetCharPoint(s + 1, 0, 0, side, &px, &py);
                GetCharPoint(s, m_caret.offset, m_caret.sub, side, &x, &y);
                ty = py + h / 2;
            }
        }
        if (valid) {
            int16_t region = 0;
            // The target comes from the same hit test as a click, so a row shorter than x is
            // handled as a click past its end would be. A point outside regions 0 and 1 refuses
            // the key.
            valid = HitToPos(x, ty, target, region) && (region == 0 || region == 1);
        }
        break;
    }
    default:
        return;
    }
    if (!valid) {
        m_editor->Refuse();
        return;
    }
    UpdateIme();
    // The caret is placed before SelectRange is called, as its arguments are read from m_caret;
    // with shift the anchor stays as the other end.
    PlaceCaret(target, shift != 0);
    if (shift)
        SelectRange(m_caret.sent, m_caret.offset + m_caret.sub, m_caret.side, m_anchor.sent,
                    m_anchor.offset + m_anchor.sub, m_anchor.side, 1);
    else if (m_sel.mode != 0)
        ResetSelection(6, 1);
    ScrollToCaret();
    ShowCaret(1);
}

bool CeditNDispPair::HitToPos(int32_t x, int32_t y, DeditNPos& pos, int16_t& region)
{
    int32_t sent = 0, offset = 0;
    int16_t length = 0, edge = 0;
    region = 0;
    const int16_t r = HitTest(x, y, &sent, &offset, &length, &region, &edge);
    if (r < 0) return false;
    // Regions other than 0 and 21 report the translation side, so for non-text areas callers
    // should rely on the region and the sentence, not on the side.
    const int16_t side = region == 0 ? kNSideOrg : (region == 21 ? kNSideConf : kNSideTrn);
    pos = {sent, offset, 0, side};
    // A length above 0 means the point is after the character at offset. In mid-row, offset 10
    // with length 2 becomes 12; at a row end it stays 10 with sub 2, so the caret is drawn on the
    // clicked row and not at the start of the next.
    if (length > 0 && IsTextRegion(region)) {
        // After a character: keep that form only where it draws differently, at a row end.
        int32_t tx = 0, ty = 0;
        if (GetCharPoint(sent, offset, length, side, &tx, &ty) == -2 && offset + length < VisibleLength(sent, side))
            pos.sub = length;
        else
            pos.offset = offset + length;
    }
    return true;
}

int16_t CeditNDispPair::GetWordAtCaret(char* buffer, int16_t side)
{
    if (!buffer || !m_doc) return -1;
    // The buffer is emptied first, so a caller that ignores the -1 reads an empty string and not
    // old contents.
    buffer[0] = 0;
    if (side & 0x8000) side = m_caret.side;
    const uint16_t mode = m_sel.mode & ~0x20;
    // With no selection both ends are equal, so this passes and the word at the caret is used
    // further down.
    if ((m_sel.mode & 0x10) || m_sel.startSent != m_sel.endSent || m_sel.startSide != m_sel.endSide) return -1;
    int32_t sent = m_caret.sent, from = 0, to = 0;
    if (m_sel.mode & 0x20) {
        const bool org = side == kNSideOrg;
        const int count = org ? m_marks.orgCount : m_marks.trnCount;
        if (count <= 0) return -1;
        // The translation's ranges follow the original's in the shared array, as SetMarks laid
        // them out.
        const int first = org ? 0 : m_marks.orgCount;
        sent = m_markedSent;
        from = m_marks.ranges[first][0];
        to = from + m_marks.ranges[first][1];
    } else if (mode == 1 || mode == 2) {
        if (side != m_sel.startSide) return -1;
        sent = m_sel.startSent;
        from = m_sel.startOffset;
        to = m_sel.endOffset;
    } else {
        if (side != m_caret.side) return -1;
        const int32_t p = m_caret.offset + m_caret.sub;
        // Two searches from the caret, the one with 0x8000 giving the start of the word and the
        // other its end.
        from = m_doc->FindWordBoundary(sent, static_cast<uint16_t>(side), p, 0x8000, 1, 0, 0);
        to = m_doc->FindWordBoundary(sent, static_cast<uint16_t>(side), p, 0, 1, 0, 0);
    }
    const char* text = GetPlainText(sent, side);
    if (!text) return -1;
    const auto len = static_cast<int32_t>(std::strlen(text));
    // Mark ranges and word boundaries are not bound to the length of this text, so both ends are
    // cut to it before any byte is copied.
    from = std::clamp(from, 0, len);
    to = std::clamp(to, 0, len);
    if (to <= from) return -1;
    // Up to about 250 bytes, never ending inside a two-byte character.
    int32_t n = 0;
    // Copies whole characters up to 252 bytes, which leaves room for the terminator in a buffer of
    // 256. With 251 bytes copied, a two-byte character would make 253 and ends the loop.
    for (int32_t i = from; i < to;) {
        const int32_t cl = IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < to ? 2 : 1;
        if (n + cl > 252) break;
        std::memcpy(buffer + n, text + i, static_cast<size_t>(cl));
        n += cl;
        i += cl;
    }
    buffer[n] = 0;
    return 1;
}

// ----------------------------------------------------------------------------------------------
// Keys and typing

void CeditNDispPair::AfterEdit(int32_t sent, int32_t offset, int16_t side, bool relayout)
{
    // The wrap tables still hold the lines of the text before the edit, so they are dropped before
    // anything is drawn. Edits that change several sentences or their count need the full redraw;
    // a change inside one sentence needs only that sentence updated.
    m_laidOut = -1;
    PlaceCaret({sent, offset, 0, side}, false);
    if (relayout)
        Redraw(1, 1, -1, 6);
    else
        UpdateSent(sent, offset, side == kNSideOrg ? 0 : 1);
}

void CeditNDispPair::OnKeyCommand(int32_t key, int16_t control, int16_t shift)
{
    if (!m_editor || !m_doc) return;
    switch (key) {
    case kTab:
    case kHome:
    case kEnd:
    case kRight:
    case kLeft:
        MoveCaret(key, control, shift);
        return;
    case kPageDown:
        PageCaret(1);
        return;
    case kPageUp:
        PageCaret(-1);
        return;
    case kUp:
    case kDown:
        // With control the view scrolls and the caret stays where it is.
        if (control)
            ScrollRows(key == kUp ? -1 : 1);
        else
            MoveCaret(key, control, shift);
        return;
    case kEnter:
    case kBack:
    case kDelete:
        break;
    default:
        return;
    }
    // The keys below edit at the caret, so it is brought into view before the text changes.
    ScrollToCaret();
    IeditNPairEdits* edits = m_editor->GetEdits();
    const bool xml = m_editor->IsXmlOrg();
    // While marks are shown, Enter, Back and Delete only dismiss them; the text is not changed
    // until the next press.
    if (m_sel.mode & 0x20) {
        m_editor->ClearMarks(1);
        ResetSelection(4, 1);
        return;
    }
    // Whole-sentence selections are not deleted by these keys.
    if (m_sel.mode == 4) {
        if (xml && key != kEnter) ResetSelection(2, 1);
        return;
    }
    const int32_t s = m_caret.sent;
    const int16_t side = m_caret.side;
    const int32_t p = m_caret.offset + m_caret.sub;
    if (!edits) {
        m_editor->Refuse();
        return;
    }
    if (m_sel.mode != 0) {
        ShowRange(m_sel.startSent, m_sel.startOffset, 0, m_sel.startSide, 0);
        // Each sentence of the range is checked before the deletion, so one part boundary refuses
        // the whole of it and nothing is half removed.
        for (int32_t i = m_sel.startSent; i <= m_sel.endSent; ++i)
            if (edits->IsPartBoundary(i)) {
                m_editor->Refuse();
                return;
            }
        // A copy is needed because ResetSelection clears m_sel, while the caret still has to go to
        // the start of the removed range.
        const DeditNSelection range = m_sel;
        if (edits->DeleteRange(range, xml ? 0 : 1) != 0) {
            m_editor->Refuse();
            return;
        }
        ResetSelection(2, 0);
        AfterEdit(range.startSent, range.startOffset, range.startSide, range.startSent != range.endSent);
        m_editor->RequestBookmarkUpdate(0);
        return;
    }
    if (xml && key == kEnter) {
        m_editor->ClearMarks(1);
        return;
    }
    const int32_t len = VisibleLength(s, side);
    if (shift) {
        // One-side line break and joins; an OOXML original keeps its sentences as its parts hold them.
        if (m_editor->IsOoxmlOrg()) return;
        // Measured before the join, since afterwards the previous sentence includes the joined
        // text. If it had 12 bytes, the caret lands at 12, exactly on the seam.
        const int32_t prevLen = s > 1 ? VisibleLength(s - 1, side) : 0;
        const int16_t r = key == kEnter ? edits->OneSideLineBreak(s, side, p)
                                        : edits->OneSideJoin(s, side, key == kBack ? 0 : 1);
        if (r != 0) {
            m_editor->Refuse();
            return;
        }
        if (key == kEnter)
            AfterEdit(s + 1, 0, side, true);
        else if (key == kBack)
            AfterEdit(s - 1, prevLen, side, true);
        else
            AfterEdit(s, p, side, true);
        m_editor->RequestBookmarkUpdate(0);
        return;
    }
    // After a split or join the bookmark pane refreshes when bookmarks follow the caret.
    const auto joinedOrSplit = [&] {
        // Runs after AfterEdit, so m_caret is already the new position. A split or join renumbers
        // the sentences behind it: with the caret now on 8, a last bookmark at 12 asks for a
        // refresh and one at 5 does not.
        const int32_t last = m_editor->GetLastBookmark();
        if (last > 0 && last >= m_caret.sent) m_editor->RequestBookmarkUpdate(0);
    };
    int16_t rc = 0;
    if (key == kEnter) {
        // The boundary test comes first, so SplitSent is not attempted on a part boundary; any
        // non-zero result counts as a refusal.
        if (edits->IsPartBoundary(s) || (rc = edits->SplitSent(s, side, p)) != 0) {
            m_editor->Refuse();
            return;
        }
        AfterEdit(s + 1, 0, side, true);
        joinedOrSplit();
    } else if (key == kBack) {
        if (p == 0) {
            // Joining touches two sentences, so neither may be a part boundary, and the first
            // sentence has nothing before it to join.
            if (xml || s <= 1 || edits->IsPartBoundary(s) || edits->IsPartBoundary(s - 1)) {
                m_editor->Refuse();
                return;
            }
            const int32_t prevLen = VisibleLength(s - 1, side);
            if (edits->JoinSent(s) != 0) {
                m_editor->Refuse();
                return;
            }
            AfterEdit(s - 1, prevLen, side, true);
            joinedOrSplit();
        } else {
            // Back removes a whole character, one or two bytes, so half of a two-byte character is
            // never left behind.
            const int32_t step = StepBack(s, side, p);
            if (edits->IsPartBoundary(s) || edits->DeleteChars(s, side, p - step, step) != 0) {
                m_editor->Refuse();
                return;
            }
            AfterEdit(s, p - step, side, false);
            m_editor->RequestBookmarkUpdate(s);
        }
    } else {
        if (p >= len) {
            if (xml || s >= GetSentCount() || edits->IsPartBoundary(s) || edits->IsPartBoundary(s + 1) ||
                edits->JoinSent(s + 1) != 0) {
                m_editor->Refuse();
                return;
            }
            // JoinSent merges the given sentence into the one before it, so Delete passes s + 1.
            // The caret keeps its offset, which was the end of this text and is now the seam.
            AfterEdit(s, p, side, true);
            joinedOrSplit();
        } else {
            const int32_t step = StepForward(s, side, p);
            if (edits->IsPartBoundary(s) || (s > 1 && edits->IsPartBoundary(s - 1)) ||
                edits->DeleteChars(s, side, p, step) != 0) {
                m_editor->Refuse();
                return;
            }
            AfterEdit(s, p, side, false);
            m_editor->RequestBookmarkUpdate(s);
        }
    }
}

void CeditNDispPair::InsertChar(uint8_t byte, uint8_t second)
{
    if (!m_editor || byte == '\n' || byte == '\t') return;
    IeditNPairEdits* edits = m_editor->GetEdits();
    // Marks are dropped but the marked text is kept: the character is inserted at the caret, and
    // not typed over the range.
    if (m_sel.mode & 0x20) ResetSelection(4, 0);
    if (!edits) {
        m_editor->Refuse();
        return;
    }
    bool replaced = false;
    // Modes 4 and 8 select sentences or a line and hold no text offsets, so typing does not
    // replace them.
    if (m_sel.mode != 0 && m_sel.mode != 4 && m_sel.mode != 8) {
        const DeditNSelection range = m_sel;
        if (edits->DeleteRange(range, m_editor->IsXmlOrg() ? 0 : 1) != 0) return;
        ResetSelection(2, 0);
        // The insertion below reads m_caret, so the caret must first move to where the deleted
        // range began.
        PlaceCaret({range.startSent, range.startOffset, 0, range.startSide}, false);
        replaced = true;
    }
    const int32_t s = m_caret.sent;
    const int32_t p = m_caret.offset + m_caret.sub;
    if (edits->IsPartBoundary(s) || edits->InsertChar(s, m_caret.side, p, byte, second) != 0) {
        m_editor->Refuse();
        return;
    }
    // Typing over a selection is one step for the user, as the replacement it is.
    if (replaced) edits->JoinWithPreviousStep();
    const int16_t side = m_caret.side;
    // The caret moves past the new character, by two bytes when a second byte was given. The
    // sentence count is unchanged, so updating this sentence is enough.
    AfterEdit(s, p + (second ? 2 : 1), side, false);
    if (side == kNSideOrg) m_editor->RequestBookmarkUpdate(s);
}

// ----------------------------------------------------------------------------------------------
// Mouse

int16_t CeditNDispPair::IsTextPoint(int32_t sent, int32_t offset, int16_t, int16_t side)
{
    // Outside align mode every point counts as text. In align mode only a point before the end of
    // an original or translation does, which leaves the space after the text for picking
    // sentences. A pending second pick turns all points into non-text, so a join drag may end over
    // characters.
    if (!m_align) return 1;
    if (side != kNSideOrg && side != kNSideTrn) return 0;
    return (offset < VisibleLength(sent, side) && m_pick2Sent == -1) ? 1 : 0;
}

void CeditNDispPair::TogglePicked(int16_t side, int32_t sent)
{
    std::vector<int32_t>& list = m_picked[side == 0 ? 0 : 1];
    // The list stays sorted and free of duplicates, which the binary search relies on. Toggling 5
    // in {3, 7} gives {3, 5, 7}; toggling 7 then gives {3, 5}.
    const auto it = std::lower_bound(list.begin(), list.end(), sent);
    if (it != list.end() && *it == sent)
        list.erase(it);
    else
        list.insert(it, sent);
}

void CeditNDispPair::ClearPicked()
{
    m_picked[0].clear();
    m_picked[1].clear();
}

// A release in align mode away from text: picks, joins and fixed pairs. False when the release
// was on text and the ordinary handling applies.
bool CeditNDispPair::AlignUp(const DeditNPos& pos, int16_t region)
{
    IeditNEditor* linked = m_editor->GetLinkedEditor();
    // Picks are mirrored in the linked editor only if it shows a pair display too; for another
    // kind of display the cast gives null and the mirroring is skipped.
    auto* other = linked ? dynamic_cast<CeditNDispPair*>(linked->GetDisplay()) : nullptr;
    const bool fixed = (m_doc->GetAlignMark(pos.sent, kSent) & 0x02) != 0;
    if (region == 5) {
        ClearPicked();
        if (other) other->ClearPicked();
        // Region 5 toggles the fixed mark between 0 and 2. A linked display with its own document
        // gets the same mark; one sharing this document is already up to date.
        m_doc->SetAlignMark(pos.sent, fixed ? 0 : 2, kSent, 0);
        if (other && other->m_doc != m_doc) other->m_doc->SetAlignMark(pos.sent, fixed ? 0 : 2, kSent, 0);
    } else if (region == 0 || region == 1) {
        if (IsTextPoint(pos.sent, pos.offset, pos.sub, pos.side)) return false;
        // Press and release on one side without a drag target: the sentence is added to the picks
        // or taken out of them.
        if (!fixed && m_pick2Sent == -1 && region == m_pick1Side) {
            TogglePicked(region, pos.sent);
            // A drag that ended on another sentence of the same side asks for the two to be
            // joined. The picks are cleared whether or not the join was accepted, as their
            // sentence numbers may no longer fit.
            if (other) other->TogglePicked(region, pos.sent);
        } else if (!fixed && m_pick2Sent != -1 && m_pick2Side == m_pick1Side) {
            IeditNPairEdits* edits = m_editor->GetEdits();
            if (!edits || edits->JoinAligned(m_pick1Side, m_pick1Sent, m_pick2Sent) != 0) m_editor->Refuse();
            ClearPicked();
            if (other) other->ClearPicked();
        }
    } else {
        return false;
    }
    // Read again because region 5 has just changed it: a marked sentence cannot hold the caret, so
    // there only the selection is cleared.
    if (m_doc->GetAlignMark(pos.sent, kSent) != 0)
        ResetSelection(2, 0);
    else
        PlaceCaret({pos.sent, 0, 0, static_cast<int16_t>(region == 5 ? m_caret.side : pos.side)}, false);
    m_pick1Sent = m_pick2Sent = -1;
    m_pick1Side = m_pick2Side = -1;
    Redraw(0, 1, -1, 6);
    return true;
}

void CeditNDispPair::OnButtonDown(int32_t x, int32_t y, int16_t shift)
{
    DeditNPos pos;
    int16_t region = 0;
    if (!HitToPos(x, y, pos, region)) return;
    // The caret stays hidden while the button is held; OnButtonUp shows it again.
    if (m_caretShown) {
        m_paint->SetCaret(0, 0, 0);
        m_caretShown = 0;
    }
    // A press beside the text in align mode starts a pick that OnDrag and AlignUp carry on. On a
    // fixed sentence no first pick is recorded, so the later steps find nothing to do for it.
    if (m_align && IsTextRegion(region) && !IsTextPoint(pos.sent, pos.offset, pos.sub, pos.side)) {
        m_pick2Sent = -1;
        m_pick2Side = -1;
        if (!(m_doc->GetAlignMark(pos.sent, kSent) & 0x02)) {
            m_pick1Sent = pos.sent;
            m_pick1Side = region;
            m_editor->ClearMarks(1);
        } else {
            m_pick1Sent = -1;
            m_pick1Side = -1;
        }
        m_clickRegion = region;
        Redraw(0, 1, -1, 6);
        return;
    }
    m_pick1Sent = m_pick2Sent = -1;
    m_pick1Side = m_pick2Side = -1;
    // Fixed sentences ignore clicks in align mode, except in region 5, where the mark can be
    // removed again.
    if (m_align && (m_doc->GetAlignMark(pos.sent, kSent) & 0x02) && region != 5) return;
    // Read before the cases below change m_sel; it decides whether an old selection has to be
    // cleared or repainted.
    const bool hadSelection = m_sel.mode != 0;
    m_dragSent = pos.sent;
    m_clickRegion = region;
    switch (region) {
    case 0:
    case 1:
    case 21:
        PlaceCaret(pos, shift != 0);
        if (shift)
            SelectRange(m_caret.sent, m_caret.offset + m_caret.sub, m_caret.side, m_anchor.sent,
                        m_anchor.offset + m_anchor.sub, m_anchor.side, 1);
        else if (hadSelection)
            ResetSelection(6, 1);
        return;
    case 4:
        SelectSentRange(pos.sent, pos.sent, 0);
        break;
    case 5:
        SelectLine(pos.sent, 0);
        break;
    default:
        break;
    }
    // The selections above were made without drawing, so one redraw covers them. If there was a
    // selection before, the wider mode 6 is used in place of the column's own.
    if (region == 4 || region == 5 || region == 13) Redraw(0, 1, -1, hadSelection ? 6 : (region == 4 ? 4 : 5));
}

void CeditNDispPair::OnDrag(int32_t x, int32_t y)
{
    if (m_sel.mode & 0x20) return;
    if (m_align && m_pick1Sent != -1) {
        DeditNPos p;
        int16_t r = 0;
        // Only another sentence on the side of the first pick is a join target. Moving back or off
        // that side withdraws the second pick.
        if (HitToPos(x, y, p, r) && r == m_pick1Side && p.sent != m_pick1Sent) {
            m_pick2Sent = p.sent;
            m_pick2Side = r;
        } else {
            m_pick2Sent = -1;
            m_pick2Side = -1;
        }
        Redraw(0, 1, -1, 6);
        return;
    }
    int16_t edge = 0, region = 0;
    HitTest(x, y, nullptr, nullptr, nullptr, &region, &edge);
    // Scrolling at an edge comes before the position is taken, so the selection extends to the
    // rows now on screen.
    if (edge == 9) ScrollRows(-1);
    if (edge == 10) ScrollRows(1);
    DeditNPos pos;
    if (!HitToPos(x, y, pos, region)) return;
    switch (m_clickRegion) {
    case 0:
    case 1:
    case 21: {
        if (!IsTextRegion(region)) {
            // Outside the text columns: the other side of the one the drag started on.
            const int16_t side = m_clickRegion == 0 ? kNSideTrn : kNSideOrg;
            const int32_t cx = ColumnLeft(side) + Margin() + (m_clickRegion == 0 ? 0 : 100000);
            HitToPos(std::min(cx, m_editor->GetClientWidth()), y, pos, region);
            pos.side = side;
        }
        // The anchor set by the button press stays fixed, and the selection runs from it to the
        // current point, forwards or backwards.
        PlaceCaret(pos, true);
        SelectRange(m_caret.sent, m_caret.offset + m_caret.sub, m_caret.side, m_anchor.sent,
                    m_anchor.offset + m_anchor.sub, m_anchor.side, 1);
        break;
    }
    case 4:
        // The range runs from the pressed sentence to the current one in either direction; leaving
        // region 4 cancels the selection.
        if (region == 4)
            SelectSentRange(m_dragSent, pos.sent, 1);
        else if (m_sel.mode != 0) {
            ResetSelection(12, 0);
            Redraw(0, 1, -1, 4);
        }
        break;
    case 5:
        if (region == 5 && pos.sent == m_dragSent)
            SelectLine(pos.sent, 1);
        else if (m_sel.mode != 0) {
            ResetSelection(2, 0);
            Redraw(0, 1, -1, 5);
        }
        break;
    default:
        break;
    }
}

int16_t CeditNDispPair::OnButtonUp(int32_t x, int32_t y)
{
    DeditNPos pos;
    int16_t region = 0;
    const bool hit = HitToPos(x, y, pos, region);
    // Align mode gets the release first. When AlignUp returns false the release was on text or in
    // another region, and the ordinary handling follows.
    if (hit && m_align && (m_pick1Sent != -1 || region == 5) && AlignUp(pos, region)) {
        if (!m_caretShown) {
            m_caretShown = 1;
            ShowCaret(1);
        }
        return m_clickRegion;
    }
    m_pick1Sent = m_pick2Sent = -1;
    m_pick1Side = m_pick2Side = -1;
    if (hit && !(m_sel.mode & 0x20)) {
        switch (m_clickRegion) {
        case 0:
        case 1:
        case 21:
            if (IsTextRegion(region)) {
                UpdateIme();
                PlaceCaret(pos, true);
                // Offset plus sub is compared, not the fields singly: {38, 2} and {40, 0} are the
                // same place, and a plain click must not start a selection.
                if (m_anchor.sent != m_caret.sent || m_anchor.offset + m_anchor.sub != m_caret.offset + m_caret.sub ||
                    m_anchor.side != m_caret.side)
                    SelectRange(m_caret.sent, m_caret.offset + m_caret.sub, m_caret.side, m_anchor.sent,
                                m_anchor.offset + m_anchor.sub, m_anchor.side, 1);
            }
            break;
        case 4:
            // The press began in region 4 but ended elsewhere, and the caller sees this as the
            // returned region 11.
            if (region != 4) m_clickRegion = 11;
            break;
        case 5:
            // The lock changes only if press and release hit the same sentence, so sliding off
            // cancels it. State 0 becomes 1 and any other state becomes 0.
            if (region == 5 && pos.sent == m_dragSent) {
                IeditNPairEdits* edits = m_editor->GetEdits();
                const int16_t lock = m_doc->GetLockState(pos.sent, kSent);
                if (!edits || edits->SetLockState(pos.sent, lock == 0 ? 1 : 0) != 0)
                    m_editor->Refuse();
            }
            ResetSelection(2, 0);
            Redraw(1, 1, -1, 5);
            break;
        case 13:
            if (region == 13 && pos.sent == m_dragSent) {
                // Toggles the sentence's membership of the current category, as a range of one
                // sentence.
                m_editor->SetBookmarkRange(pos.sent, pos.sent, !m_doc->IsInCurCategory(pos.sent, kSent));
                Redraw(0, 1, -1, 13);
            }
            break;
        default:
            break;
        }
    }
    if (!m_caretShown) {
        m_caretShown = 1;
        ShowCaret(1);
    }
    return m_clickRegion;
}

int16_t CeditNDispPair::OnRightButtonUp(int32_t x, int32_t y)
{
    if (m_align) return m_clickRegion;
    DeditNPos pos;
    int16_t region = 0;
    if (HitToPos(x, y, pos, region) && region == 5 && !(m_sel.mode & 0x20)) {
        IeditNPairEdits* edits = m_editor->GetEdits();
        const int16_t lock = m_doc->GetLockState(pos.sent, kSent);
        // The right button toggles state 2 where the left one toggles state 1: 0 or 1 becomes 2,
        // and 2 becomes 0.
        if (!edits || edits->SetLockState(pos.sent, lock == 2 ? 0 : 2) != 0)
            m_editor->Refuse();
        ResetSelection(2, 0);
        Redraw(1, 1, -1, 5);
    }
    if (!m_caretShown) {
        m_caretShown = 1;
        ShowCaret(1);
    }
    // Returns the region under the pointer, unlike OnButtonUp, which returns the region where the
    // press began.
    return region;
}
