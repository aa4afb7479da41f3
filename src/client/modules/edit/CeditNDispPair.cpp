/*
 * Shows sentences as wrapped columns side by side, original, translation and an optional third,
 * and maps between characters and pixels. The table m_rows drives it: entries 1 to VisibleRows()
 * are the rows on screen, entry 0 is the row above and the entry after them the row below.
 * RecalcLayout sets the column widths, SetTopRow or SetBottomRow fills the table, and Redraw
 * paints from it; hit testing and the caret read the same table. The wrapping of one sentence at a
 * time is cached under m_laidOut, which must be reset when text or widths change.
 */
#include "modules/edit/CeditNDispPair.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/IeditNEditor.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint16_t kSent = kNNumberSent;

// Null counts as length 0, so callers may measure first and test the pointer afterwards.
int32_t SideLength(const char* text)
{
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}
}  // namespace

int16_t CeditNDispPair::Init(IeditNEditor* editor, CeditNPaint* paint)
{
    const int16_t rc = CeditNDisplay::Init(editor, paint);
    if (rc != 0) return rc;
    // The third wrapper is made even when two columns are shown, because LayoutSent clears and
    // MakeRow reads all three.
    for (auto& w : m_wrap) {
        w = std::make_unique<CeditNWrap>();
        if (w->Init(paint) != 0) return -1;
    }
    ResetSelection(7, 1);
    m_dragSent = -1;
    m_clickRegion = -1;
    m_imeSide = -1;
    return 0;
}

int32_t CeditNDispPair::VisibleRows() const
{
    return m_editor ? std::max<int32_t>(m_editor->GetVisibleRows(), 0) : 0;
}

int32_t CeditNDispPair::Margin() const
{
    return m_editor ? std::max<int32_t>(m_editor->GetMargin(), 2) : 2;
}

bool CeditNDispPair::IsJapaneseSide(int16_t side) const
{
    const bool ej = m_editor && m_editor->IsEJ();
    // The third column has the language of the original. The answer picks the wrap mode and the
    // byte widths, so wrapping and measuring must both ask here.
    return ej ? side == kNSideTrn : (side == kNSideOrg || side == kNSideConf);
}

bool CeditNDispPair::ThirdColumn() const
{
    return m_editor && m_editor->ShowsThirdColumn();
}

int32_t CeditNDispPair::ColumnLeft(int16_t side) const
{
    const int32_t c = m_layout[kTextWidth];
    // With L0() at 40 and text columns of 300, the original starts at 40, the translation at 340
    // and the third column at 640.
    return side == kNSideOrg ? L0() : (side == kNSideConf ? L0() + 2 * c : L0() + c);
}

int32_t CeditNDispPair::GetSentCount()
{
    return m_doc ? m_doc->GetSentCount() : 0;
}

int32_t CeditNDispPair::GetTopSent()
{
    if (m_rows.size() < 2) return 0;
    return m_rows[1].sent;
}

int32_t CeditNDispPair::Digits(int32_t count) const
{
    int32_t digits = 1;
    // 1234 passes the loop three times and gives 4 digits; 9 gives 1, which is raised to the
    // minimum of 2.
    for (int32_t n = count; n >= 10 && digits < 10; n /= 10) ++digits;
    return std::max<int32_t>(digits, 2);
}

// ----------------------------------------------------------------------------------------------
// Layout

void CeditNDispPair::RecalcLayout(int16_t redraw)
{
    if (!m_editor || !m_paint) return;
    const auto need = static_cast<size_t>(VisibleRows() + 2);
    // The table only grows. It can be longer than the window needs, so loops must end by
    // VisibleRows() and not by its size.
    if (m_rows.size() < need) m_rows.resize(need);
    m_tableSize = static_cast<int32_t>(m_rows.size());
    const int32_t m = Margin();
    const int32_t u = std::max<int32_t>(1, m / 2);
    const int32_t w = m_paint->GetCharWidth();
    m_layout[kMargin] = u;
    m_layout[kBookmarkWidth] = m_layout[kDispBookmark] ? w + 2 * u : 0;
    // A hidden attribute or number column still keeps half a character as a gap, while a hidden
    // bookmark column takes no room.
    m_layout[kAttrWidth] = m_layout[kDispAttr] ? w + 2 * u : w / 2;
    m_layout[kNumberWidth] = m_layout[kDispNum] ? m_digits * w + 2 * m : w / 2;
    const int32_t width = m_editor->GetClientWidth();
    // Without a client width the text columns keep their old size, as there is nothing to divide
    // yet.
    if (width > 0) {
        m_layout[kTextWidth] = (width - L0()) / (ThirdColumn() ? 3 : 2);
        // The cached breaks belong to the old width. No sentence has number -1, so the next
        // EnsureLayout wraps again.
        m_laidOut = -1;
        m_editor->UpdatePaneTitle();
        if (redraw && m_editor->IsActive()) m_editor->Redraw(1, 1, -1, 6);
    }
}

// Wraps the sentence anew even if it is the cached one, and returns its band: the text rows of its
// longest side plus one empty row that separates it from the next sentence.
int32_t CeditNDispPair::LayoutSent(int32_t sent)
{
    m_laidOut = sent;
    const int32_t wrapWidth = m_layout[kTextWidth] - 2 * Margin();
    int32_t most = 0;
    bool missing = false;
    const int16_t sides[3] = {kNSideOrg, kNSideTrn, kNSideConf};
    for (int i = 0; i < 3; ++i) {
        m_lineCount[i] = 0;
        m_wrap[i]->Clear();
        if (i == 2 && !ThirdColumn()) continue;
        const char* text = m_doc->GetText(sent, sides[i], kSent);
        const uint16_t* attrs = m_doc->GetAttrs(sent, sides[i], kSent);
        if (!text || !attrs) {
            missing = true;
            continue;
        }
        const int32_t n = m_wrap[i]->Wrap(IsJapaneseSide(sides[i]) ? 1 : 0, wrapWidth, text, attrs);
        m_lineCount[i] = n;
        most = std::max(most, n);
    }
    // An original of 3 lines beside a translation of 2 gives a band of 4. The band is at least 1,
    // so a sentence without text still has a row in the table.
    m_bandRows = (missing && most == 0) ? 1 : most + 1;
    return m_bandRows;
}

int32_t CeditNDispPair::EnsureLayout(int32_t sent)
{
    // The cache is known by sentence number alone and does not notice an edit. After a change of
    // text, set m_laidOut to -1 or call LayoutSent directly.
    if (sent != m_laidOut) LayoutSent(sent);
    return m_bandRows;
}

CeditNDispPair::Row CeditNDispPair::MakeRow(int32_t sent, int32_t line)
{
    Row row;
    // The blank row has sentence 0, which marks places before the first and after the last
    // sentence.
    if (sent < 1 || sent > GetSentCount()) return row;
    EnsureLayout(sent);
    row.sent = sent;
    row.line = line;
    // An end is the byte offset just past the row's text. A side with no such line gets 0, so a
    // row has text on a side only when its end lies beyond RowStart.
    for (int i = 0; i < 3; ++i)
        row.end[i] = (line >= 1 && line <= m_wrap[i]->GetLineCount()) ? m_wrap[i]->GetBreak(line) : 0;
    return row;
}

CeditNDispPair::Row CeditNDispPair::NextRow(const Row& row)
{
    // A blank row leads to another blank row, so loops that fill the table can run past the end of
    // the document.
    if (row.sent < 1) return Row{};
    const int32_t band = EnsureLayout(row.sent);
    if (row.line < band) return MakeRow(row.sent, row.line + 1);
    if (row.sent < GetSentCount()) return MakeRow(row.sent + 1, 1);
    return Row{};
}

CeditNDispPair::Row CeditNDispPair::PrevRow(const Row& row)
{
    if (row.sent < 1) return Row{};
    if (row.line > 1) return MakeRow(row.sent, row.line - 1);
    // The previous sentence is entered at its last row, the empty separator, whose number equals
    // the band.
    if (row.sent > 1) return MakeRow(row.sent - 1, EnsureLayout(row.sent - 1));
    return Row{};
}

void CeditNDispPair::SetTopRow(int32_t sent, int32_t line)
{
    const int32_t n = VisibleRows();
    if (!m_editor || !m_wrap[0] || !m_doc || n <= 0) return;
    const int32_t count = GetSentCount();
    if (count <= 0) return;
    if (m_rows.size() < static_cast<size_t>(n + 2)) m_rows.resize(static_cast<size_t>(n + 2));
    // Callers come here after edits as well, so the cached wrapping is dropped before rows are
    // made.
    m_laidOut = -1;
    sent = std::clamp(sent, 1, count);
    line = std::clamp(line, 1, LayoutSent(sent) + 1);
    line = std::min(line, m_bandRows);
    Row cur = MakeRow(sent, line);
    // Row 0 is needed even though it lies above the first visible row: RowStart takes the start of
    // row 1 from it when the sentence begins further up.
    m_rows[0] = PrevRow(cur);
    for (int32_t r = 1; r <= n + 1; ++r) {
        m_rows[static_cast<size_t>(r)] = cur;
        cur = NextRow(cur);
    }
}

void CeditNDispPair::SetBottomRow(int32_t sent, int32_t line)
{
    const int32_t n = VisibleRows();
    if (!m_editor || !m_wrap[0] || !m_doc || n <= 0 || GetSentCount() <= 0) return;
    if (m_rows.size() < static_cast<size_t>(n + 2)) m_rows.resize(static_cast<size_t>(n + 2));
    m_laidOut = -1;
    if (sent <= 1 && line <= 1) {
        SetTopRow(1, 1);
        return;
    }
    sent = std::clamp(sent, 1, GetSentCount());
    line = std::clamp(line, 1, LayoutSent(sent));
    Row cur = MakeRow(sent, line);
    // Walk up n - 1 rows; reaching the very first line first means the table starts there.
    for (int32_t r = n; r > 1; --r) {
        Row prev = PrevRow(cur);
        if (prev.sent == 0) {
            SetTopRow(1, 1);
            return;
        }
        cur = prev;
    }
    // The row reached by walking up becomes the top, which puts the requested row at the bottom of
    // the window.
    SetTopRow(cur.sent, cur.line);
}

int32_t CeditNDispPair::RowStart(int32_t r, int slot) const
{
    if (r <= 0 || r >= static_cast<int32_t>(m_rows.size())) return 0;
    const Row& prev = m_rows[static_cast<size_t>(r - 1)];
    // A row starts where the row above it ended, or at 0 when that row is of another sentence.
    // With ends of 40 and 75, the second row covers bytes 40 to 74.
    return prev.sent == m_rows[static_cast<size_t>(r)].sent ? prev.end[slot] : 0;
}

// Besides returning the width, leaves the visible bytes in m_text, ended by a zero. GetPlainText
// uses the same buffer, so a later call of either replaces the text.
int32_t CeditNDispPair::MeasureText(int16_t mode, const char* text, const uint16_t* attrs, int32_t count)
{
    if (!text || !attrs || count <= 0) return 0;
    if (GrowBuffers(count) != 0) return 0;
    const int32_t* european = nullptr;
    const int32_t* japanese = nullptr;
    m_paint->MeasureWidths(text, count, &european, &japanese);
    int32_t width = 0, k = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!(attrs[i] & kNAttrVisible)) continue;
        width += EditByteWidth(mode, i, attrs, european, japanese);
        m_text[static_cast<size_t>(k++)] = (attrs[i] & kNAttrClassMask) == kNClassBlank ? ' ' : text[i];
    }
    m_text[static_cast<size_t>(k)] = 0;
    return width;
}

int32_t CeditNDispPair::RangeWidth(int32_t sent, int16_t side, int32_t from, int32_t to)
{
    const char* text = m_doc->GetText(sent, static_cast<uint16_t>(side), kSent);
    const uint16_t* attrs = m_doc->GetAttrs(sent, static_cast<uint16_t>(side), kSent);
    const int32_t len = SideLength(text);
    to = std::min(to, len);
    if (!text || !attrs || from >= to) return 0;
    const int32_t* european = nullptr;
    const int32_t* japanese = nullptr;
    // The whole text is measured and not just the range, since the width tables are read with byte
    // positions counted from the start of the text.
    m_paint->MeasureWidths(text, len, &european, &japanese);
    const int16_t mode = IsJapaneseSide(side) ? 1 : 0;
    int32_t width = 0;
    for (int32_t i = std::max(from, 0); i < to; ++i) width += EditByteWidth(mode, i, attrs, european, japanese);
    return width;
}

const char* CeditNDispPair::GetPlainText(int32_t sent, int16_t side)
{
    if (!m_doc) return nullptr;
    const int32_t len = SideLength(m_doc->GetText(sent, static_cast<uint16_t>(side), kSent));
    if (GrowBuffers(len + 1) != 0) return nullptr;
    m_doc->GetVisibleText(sent, static_cast<uint16_t>(side), m_text.data(), m_capacity, kSent);
    // The pointer leads into the shared buffer; copy the text if it must outlast the next
    // measuring or GetPlainText call.
    return m_text.data();
}

// Brings the table up to date after one sentence changed. Returns the first row to paint, 0 when
// the sentence has no row to refresh on screen, or -1 when the table is not ready.
int32_t CeditNDispPair::UpdateRowsFrom(int32_t sent, int16_t* kind, int32_t* rowCount)
{
    const int32_t n = VisibleRows();
    if (static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0) return -1;
    const Row lastBefore = m_rows[static_cast<size_t>(n)];
    m_laidOut = -1;
    int32_t k = 0;
    // The top sentence may begin above the window, so the table is rebuilt from its current top
    // line, which SetTopRow also limits if the sentence got shorter.
    if (m_rows[1].sent == sent) {
        SetTopRow(m_rows[1].sent, m_rows[1].line);
        k = 1;
    } else {
        // Rows above the sentence's first line stay valid; only those from there down are made
        // again.
        for (int32_t r = 2; r <= n; ++r)
            if (m_rows[static_cast<size_t>(r)].sent == sent && m_rows[static_cast<size_t>(r)].line == 1) {
                k = r;
                break;
            }
        if (k > 0) {
            Row cur = MakeRow(sent, 1);
            for (int32_t r = k; r <= n + 1; ++r) {
                m_rows[static_cast<size_t>(r)] = cur;
                cur = NextRow(cur);
            }
        }
    }
    if (rowCount) *rowCount = sent >= 1 && sent <= GetSentCount() ? EnsureLayout(sent) : 0;
    // If the last visible row is now a different one, the rows below the sentence have moved, and
    // kind 6 tells the caller to paint down to the bottom.
    if (kind && !(m_rows[static_cast<size_t>(n)] == lastBefore)) *kind = 6;
    return k;
}

bool CeditNDispPair::GrowNumberWidth()
{
    const auto digits = static_cast<int16_t>(Digits(GetSentCount()));
    // The width never shrinks here, so deleting sentences does not make the columns jump.
    if (digits <= m_digits) return false;
    m_digits = digits;
    RecalcLayout(0);
    if (IeditNEditor* linked = m_editor->GetLinkedEditor()) {
        if (auto* other = dynamic_cast<CeditNDispPair*>(linked->GetDisplay())) {
            // Set before the linked editor is redrawn: its own Redraw then finds the digits wide
            // enough for this count and does not widen them again.
            other->m_digits = digits;
            other->RecalcLayout(0);
            linked->Redraw(1, 1, -1, 6);
        }
    }
    return true;
}

void CeditNDispPair::Redraw(int16_t full, int32_t first, int32_t last, int16_t mode)
{
    if (!m_editor || !m_paint || !m_doc) return;
    // A wider number column moves the text columns and changes their wrapping, so a partial
    // request becomes a full one.
    if (GrowNumberWidth()) {
        full = 1;
        first = 1;
        last = -1;
        mode = 6;
    }
    const int32_t n = VisibleRows();
    if (static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0) return;
    // Only a result of 1 is paired with CloseDC at the end; with another non-negative result the
    // DC is left open for whoever opened it.
    const int16_t opened = m_paint->OpenDC();
    if (opened < 0) return;
    m_paint->SetCaret(0, 0, 0);
    // An empty document is given one empty sentence, so that there is a row to paint and a place
    // for the caret.
    if (m_doc->GetLineCount() == 0) {
        m_doc->InsertSent(0, "", "", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
        SetTopRow(1, 1);
    } else if (m_rows[1].sent == 0) {
        SetTopRow(1, 1);
    } else if (full) {
        // A full redraw makes the rows again from the same top. Without it the table is painted as
        // it stands, so callers that pass 0 must have filled it first.
        SetTopRow(m_rows[1].sent, m_rows[1].line);
    }
    if (last < 0 || last < first) last = n;
    // Row 1 starts Margin() pixels below the top edge, so the row above reaches into that strip
    // and is painted along with it.
    if (first < 2) PaintRow(0, mode);
    for (int32_t r = std::max(first, 1); r <= std::min(last, n); ++r) PaintRow(r, mode);
    PaintRow(std::min(last, n) + 1, mode);
    ShowCaret(1);
    if (opened == 1) m_paint->CloseDC();
}

void CeditNDispPair::UpdateSent(int32_t sent, int32_t offset, int16_t kind)
{
    if (!m_editor || !m_doc) return;
    // Redraw does the widening itself and repaints the whole window, so the update of single rows
    // is not needed.
    if (Digits(GetSentCount()) > m_digits) {
        Redraw(1, 1, -1, 6);
        return;
    }
    if (kind == 0 || kind == 1) m_editor->SetCaretPos(sent, offset, 0, kind);
    int16_t change = kind;
    int32_t band = 0;
    // The kind is passed as a copy that may be raised to 6, while the original kind still decides
    // the paint mode and the extra pass below.
    const int32_t k = UpdateRowsFrom(sent, &change, &band);
    if (k < 0) {
        Redraw(1, 1, -1, 6);
        return;
    }
    if (k == 0) return;
    const int16_t opened = m_paint->OpenDC();
    if (opened < 0) return;
    m_paint->SetCaret(0, 0, 0);
    const int32_t n = VisibleRows();
    const int16_t mode = change == 6 ? 6 : (kind == 0 || kind == 1 ? 6 : kind);
    // Without a shift only the sentence's text rows are painted: from row 3 with a band of 4 that
    // is 3 to 5, as 3 + 4 - 2 = 5 leaves out the separator.
    const int32_t last = change == 6 ? n + 1 : std::min(k + band - 2, n);
    for (int32_t r = k; r <= last; ++r) PaintRow(r, mode);
    if (kind == 1)
        for (int32_t r = 1; r <= n; ++r) PaintRow(r, 5);
    ShowCaret(1);
    if (opened == 1) m_paint->CloseDC();
}

// ----------------------------------------------------------------------------------------------
// Scrolling

void CeditNDispPair::ScrollRows(int16_t direction)
{
    const int32_t n = VisibleRows();
    if (static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0 || m_rows[1].sent == 0) return;
    if (direction < 0) {
        if (m_rows[1].sent == 1 && m_rows[1].line == 1) return;
        // Scrolling by one row shifts the table and makes only the entry that is missing. The
        // ranges overlap, so moving towards the end has to go backwards.
        std::move_backward(m_rows.begin(), m_rows.begin() + n + 1, m_rows.begin() + n + 2);
        m_rows[0] = PrevRow(m_rows[1]);
    } else {
        const Row& top = m_rows[1];
        const int32_t band = EnsureLayout(top.sent);
        // Stops when the last text row of the last sentence is at the top; band - 1 is that row,
        // as the band counts the separator.
        if (top.sent == GetSentCount() && top.line >= band - 1) return;
        std::move(m_rows.begin() + 1, m_rows.begin() + n + 2, m_rows.begin());
        m_rows[static_cast<size_t>(n + 1)] = NextRow(m_rows[static_cast<size_t>(n)]);
    }
    m_editor->Redraw(0, 1, -1, 6);
}

void CeditNDispPair::ScrollPage(int16_t direction)
{
    const int32_t n = VisibleRows();
    if (static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0 || m_rows[1].sent == 0) return;
    if (direction < 0) {
        Row cur = m_rows[1];
        // Goes up a full window, so the old top row ends up just below the last visible one.
        // Paging down instead makes the last visible row the new top and so repeats one row.
        for (int32_t i = 0; i < n; ++i) {
            Row prev = PrevRow(cur);
            if (prev.sent == 0) break;
            cur = prev;
        }
        SetTopRow(cur.sent, cur.line);
    } else {
        Row last = m_rows[static_cast<size_t>(n)];
        const int32_t count = GetSentCount();
        const int32_t lastText = std::max<int32_t>(LayoutSent(count) - 1, 1);
        // Never past the last sentence's last text row, as scrolling by rows.
        if (last.sent == 0 || (last.sent == count && last.line > lastText)) {
            // Already at the lowest position, so there is nothing to redraw.
            if (m_rows[1].sent == count && m_rows[1].line == lastText) return;
            SetTopRow(count, lastText);
        } else {
            SetTopRow(last.sent, last.line);
        }
    }
    m_editor->Redraw(0, 1, -1, 6);
}

void CeditNDispPair::ScrollToSent(int32_t sent)
{
    // SetTopRow limits the number, so one beyond the end shows the last sentence.
    SetTopRow(sent, 1);
    if (m_editor) m_editor->Redraw(0, 1, -1, 6);
}

int16_t CeditNDispPair::ShowRange(int32_t sent, int32_t offset, int16_t sub, int16_t side, int16_t atTop)
{
    int32_t x = 0, y = 0;
    const int16_t code = GetCharPoint(sent, offset, sub, side, &x, &y);
    // Code 1 means the position exists but is not on screen. For the other codes it is visible or
    // invalid, and the view stays where it is.
    if (code != 1) return code;
    const int slot = side == kNSideOrg ? 0 : 1;
    LayoutSent(sent);
    const int32_t pos = m_doc->CharToBytePos(sent, static_cast<uint16_t>(side), offset, kSent, 1);
    int32_t line = std::max<int32_t>(m_wrap[slot]->GetLineCount(), 1);
    for (int32_t i = 1; i <= m_wrap[slot]->GetLineCount(); ++i) {
        const int32_t end = m_wrap[slot]->GetBreak(i);
        if (end > pos || (end == pos && sub != 0)) {
            line = i;
            break;
        }
    }
    const Row& top = m_rows.size() > 1 ? m_rows[1] : Row{};
    // A target above the window goes to the top row and one below it to the bottom row, so the
    // view moves no further than needed unless the caller asks for the top.
    if (atTop == 1 || sent < top.sent || (sent == top.sent && line <= top.line))
        SetTopRow(sent, line);
    else
        SetBottomRow(sent, line);
    m_editor->Redraw(0, 1, -1, 6);
    return 1;
}

void CeditNDispPair::PageCaret(int16_t direction)
{
    const int32_t n = VisibleRows();
    if (static_cast<int32_t>(m_rows.size()) < n + 2 || n <= 0) return;
    m_editor->ClearMarks(1);
    int32_t x = 0, y = 0;
    // A caret that was scrolled out of view has no pixel position, so its line is brought to the
    // top first and the point is taken again.
    if (GetCharPoint(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, &x, &y) == 1) {
        ShowRange(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, 1);
        GetCharPoint(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, &x, &y);
    }
    const int32_t h = m_paint->GetLineHeight();
    // Reverses the calculation in GetCharPoint: with a line height of 20 and a margin of 4, y = 44
    // gives row 3.
    const int32_t row = std::clamp((y - Margin()) / std::max(h, 1) + 1, 1, n);
    const int slot = m_caret.side == kNSideOrg ? 0 : (m_caret.side == kNSideConf ? 2 : 1);
    const int32_t bytePos = m_doc->CharToBytePos(m_caret.sent, static_cast<uint16_t>(m_caret.side), m_caret.offset,
                                                 kSent, 1) + m_caret.sub;
    // Counted in bytes from the start of the row, and taken before ScrollPage because that
    // replaces the rows it is measured against.
    const int32_t column = bytePos - RowStart(row, slot);
    ScrollPage(direction);
    auto hasText = [&](int32_t r, int sl) {
        const Row& e = m_rows[static_cast<size_t>(r)];
        return e.sent != 0 && e.end[sl] > RowStart(r, sl);
    };
    int32_t target = 0;
    int chosen = slot;
    // Looks in the caret's own column first, downwards from the old row and then upwards. Only if
    // the window has no text there does it try a second column.
    for (int attempt = 0; attempt < 2 && target == 0; ++attempt) {
        const int sl = attempt == 0 ? slot : (slot == 0 ? 1 : 0);
        for (int32_t r = row; r <= n && target == 0; ++r)
            if (hasText(r, sl)) target = r;
        for (int32_t r = row; r >= 1 && target == 0; --r)
            if (hasText(r, sl)) target = r;
        if (target) chosen = sl;
    }
    const int16_t side = chosen == 0 ? kNSideOrg : (chosen == 2 ? kNSideConf : kNSideTrn);
    // No text on screen in either column: the caret goes to the end of the last sentence, and a
    // negative length counts as 0.
    if (target == 0) {
        const int32_t last = GetSentCount();
        const int32_t len = m_doc->GetTextLength(m_doc->SentToLine(last), static_cast<uint16_t>(side), 3, 0);
        SetCaretPos(last, std::max(len, 0), 0, side);
        return;
    }
    const Row& e = m_rows[static_cast<size_t>(target)];
    const int32_t start = RowStart(target, chosen);
    // A shorter row stops the caret at its end: start 40, column 50 and end 75 give byte 75.
    const int32_t byte = std::min(start + std::max(column, 0), e.end[chosen]);
    const int32_t offset = m_doc->ByteToCharPos(e.sent, static_cast<uint16_t>(side), byte, kSent);
    SetCaretPos(e.sent, offset, 0, side);
}

// ----------------------------------------------------------------------------------------------
// Hit testing and the caret

int16_t CeditNDispPair::HitTest(int32_t x, int32_t y, int32_t* sentOut, int32_t* offsetOut, int16_t* lengthOut,
                                int16_t* regionOut, int16_t* edgeOut)
{
    if (!m_editor || !m_paint || !m_doc) return -1;
    const int32_t width = m_editor->GetClientWidth();
    const int32_t height = m_editor->GetClientHeight();
    const int32_t m = Margin();
    const int32_t h = m_paint->GetLineHeight();
    // The caller's value survives when no area matches. That happens in the few pixels right of
    // the third column that are left over when the width does not divide by 3.
    int16_t region = regionOut ? *regionOut : 0;
    int16_t edge = 0;
    // A point outside the window is pulled back to the border and still gives a position, with the
    // edge telling on which side it lay.
    if (x < 0) {
        region = 11;
        edge = 7;
        x = L0();
    } else if (x > width) {
        region = 11;
        edge = 8;
        x = width;
    } else {
        const int32_t bm = m_layout[kBookmarkWidth], at = m_layout[kAttrWidth];
        const int32_t c = m_layout[kTextWidth];
        if (m_layout[kDispBookmark] && x < bm)
            region = 13;
        else if (m_layout[kDispAttr] && x < bm + at)
            region = 5;
        else if (x < L0())
            region = 4;
        else if (x < L0() + c)
            region = 0;
        else if (x < L0() + 2 * c || !ThirdColumn())
            region = 1;
        else if (x < L0() + 3 * c)
            region = 21;
    }
    if (y < 0) {
        edge = 9;
        y = 0;
    } else if (y > height) {
        edge = 10;
        y = height - h;
    }
    if (regionOut) *regionOut = region;
    if (edgeOut) *edgeOut = edge;
    // Callers that only want the area pass null here and get the region as the return value.
    if (!sentOut || !offsetOut || !lengthOut) return region;

    const int32_t n = VisibleRows();
    // The top margin counts as row 1. A point below the end of the document moves up to the last
    // row that holds a sentence.
    int32_t row = y <= m ? 1 : (y - m) / std::max(h, 1) + 1;
    if (row >= static_cast<int32_t>(m_rows.size())) return -1;
    while (row > 1 && m_rows[static_cast<size_t>(row)].sent == 0) --row;
    if (row > n || m_rows[static_cast<size_t>(row)].sent == 0) return -1;
    const int32_t sent = m_rows[static_cast<size_t>(row)].sent;
    *sentOut = sent;
    // The columns left of the text have a sentence but no character, so offset and length are -1.
    // Region 11 goes on and gets real values below.
    if (region == 4 || region == 5 || region == 13 || region == 11) {
        *offsetOut = -1;
        *lengthOut = -1;
        if (region != 11) return 1;
    }
    int16_t side = region == 0 ? kNSideOrg : (region == 21 ? kNSideConf : kNSideTrn);
    if (region == 11) side = edge == 7 ? kNSideOrg : (ThirdColumn() ? kNSideConf : kNSideTrn);
    const int slot = side == kNSideOrg ? 0 : (side == kNSideConf ? 2 : 1);
    EnsureLayout(sent);
    // A click below a short side lands on that side's last text row.
    while (m_rows[static_cast<size_t>(row)].line > 1 &&
           m_rows[static_cast<size_t>(row)].end[slot] <= RowStart(row, slot))
        --row;
    const int32_t start = RowStart(row, slot);
    const int32_t end = std::max(m_rows[static_cast<size_t>(row)].end[slot], start);
    const int32_t rel = x - (ColumnLeft(side) + m);
    int32_t byte = start;
    int16_t length = 0;
    int16_t result = 1;
    // A point in the margin left of the text keeps the defaults: the start of the row with length
    // 0.
    if (rel >= 0) {
        const char* text = m_doc->GetText(sent, static_cast<uint16_t>(side), kSent);
        const uint16_t* attrs = m_doc->GetAttrs(sent, static_cast<uint16_t>(side), kSent);
        const int32_t len = SideLength(text);
        // 0 says that the point lies beyond the text of the row; it becomes 1 once a character is
        // found under it.
        result = 0;
        if (text && attrs && len > 0) {
            const int32_t* european = nullptr;
            const int32_t* japanese = nullptr;
            m_paint->MeasureWidths(text, len, &european, &japanese);
            const int16_t mode = IsJapaneseSide(side) ? 1 : 0;
            int32_t px = 0;
            int32_t lastByte = start;
            int16_t lastLen = 0;
            bool found = false;
            for (int32_t i = start; i < std::min(end, len); ++i) {
                if (!(attrs[i] & kNAttrVisible)) continue;
                const bool lead = (attrs[i] & kNAttrClassMask) == kNClassLead;
                const int16_t cl = lead ? 2 : 1;
                const int32_t cw = EditByteWidth(mode, i, attrs, european, japanese);
                if (px + cw >= rel) {
                    byte = i;
                    // The left half of a character gives length 0 and the right half its byte
                    // length, so the caret can go before or after it. With a character from 20 to
                    // 30, x = 24 gives 0 and x = 26 its length.
                    length = rel < px + cw / 2 ? 0 : cl;
                    result = 1;
                    found = true;
                    break;
                }
                px += cw;
                lastByte = i;
                lastLen = cl;
                // The width of a two-byte character was taken at its lead byte, so the second byte
                // is stepped over.
                if (lead) ++i;
            }
            if (!found) {
                // Right of the text, the last character is reported with its full length, which
                // puts the caret behind it. A row without visible bytes gives its start and length
                // 0.
                byte = lastByte;
                length = lastLen;
            }
        }
    }
    *offsetOut = m_doc->ByteToCharPos(sent, static_cast<uint16_t>(side), byte, kSent);
    *lengthOut = length;
    return result;
}

int16_t CeditNDispPair::GetCharPoint(int32_t sent, int32_t offset, int16_t sub, int16_t side, int32_t* x,
                                     int32_t* y)
{
    // Returns -10 for an invalid position and 1 for one that is not on screen; x and y are then
    // left untouched. On screen it returns -1 at the start of a row, -2 at its end and 0 in
    // between.
    if (!m_editor || !m_paint || !m_doc || m_rows.empty()) return -10;
    if (sent < 1 || sent > GetSentCount()) return -10;
    if (!m_doc->GetAttrs(sent, static_cast<uint16_t>(side), kSent)) return -10;
    const int32_t band = LayoutSent(sent);
    const int32_t pos = m_doc->CharToBytePos(sent, static_cast<uint16_t>(side), offset, kSent, 1);
    if (pos < 0) return -10;
    const int slot = side == kNSideOrg ? 0 : (side == kNSideConf ? 2 : 1);
    // Two entries are held back because the loop starts at 1 and also reads row r + 1.
    const int32_t n = std::min<int32_t>(VisibleRows(), static_cast<int32_t>(m_rows.size()) - 2);
    for (int32_t r = 1; r <= n; ++r) {
        const Row& e = m_rows[static_cast<size_t>(r)];
        // The last row of a band is the separator and holds no caret.
        if (e.sent != sent || e.line >= band) continue;
        const int32_t start = RowStart(r, slot);
        const int32_t end = e.end[slot];
        const Row& next = m_rows[static_cast<size_t>(r + 1)];
        const bool nextEmpty = next.sent != sent || next.end[slot] <= end;
        int32_t width = -1;
        int16_t code = 0;
        if (pos == start && sub == 0 && (end > start || e.line == 1)) {
            width = 0;
            code = -1;
        } else if (pos + sub == end && (sub != 0 || nextEmpty)) {
            width = RangeWidth(sent, side, start, end);
            code = -2;
        } else if (pos >= start && pos + sub > start && pos + sub < end) {
            width = RangeWidth(sent, side, start, pos + sub);
            code = 0;
        }
        if (width >= 0) {
            *y = (r - 1) * m_paint->GetLineHeight() + Margin();
            *x = Margin() + ColumnLeft(side) + width;
            return code;
        }
    }
    return 1;
}

void CeditNDispPair::ShowCaret(int16_t mode)
{
    if (!m_caretShown || !m_paint) return;
    int32_t x = -1000, y = -1000;
    const int16_t code = GetCharPoint(m_caret.sent, m_caret.offset, m_caret.sub, m_caret.side, &x, &y);
    if (mode == 1) {
        // The caret is moved far outside the window and not just skipped, so that it does not stay
        // at its old place. In other modes x and y are still -1000 for these codes, and
        // m_caretVisible is left as it was.
        if (code == 1 || code == -10) {
            x = -1000;
            y = -1000;
            m_caretVisible = 0;
        } else {
            m_caretVisible = 1;
        }
    }
    m_paint->SetCaret(x, y, mode);
}
