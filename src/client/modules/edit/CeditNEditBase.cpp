// The pair editor: creation, layout, mirroring into the linked editor, repainting, scrolling,
// focus and the caret and selection operations over the pair display.
#include "modules/edit/CeditNEditBase.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CeditNColor.h"
#include "modules/edit/CeditNPairEdits.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr unsigned kTypeRefuse = 0x2000;
}  // namespace

CeditNEditBase::CeditNEditBase() = default;

// The twin's link is cut only if it points back here, and the surface is reached through m_paint
// before that is released. An owned document gets no handover to the twin, since it is destroyed
// at the end.
CeditNEditBase::~CeditNEditBase()
{
    if (m_window) m_window->DetachEditor();
    // The document outlives a pane that does not own it: its twin becomes the active editor.
    if (m_doc && !m_ownedDoc && m_doc->GetEditor() == this && m_linked) m_doc->SetActiveEditor(m_linked);
    if (m_linked && m_linked->m_linked == this) m_linked->m_linked = nullptr;
    if (m_paint && m_paint->GetSurface()) m_paint->GetSurface()->SetImePosition(-1, -1);
    // The display and the edits refer to the document: they go first.
    m_display = nullptr;
    m_pair.reset();
    m_edits.reset();
    m_paint.reset();
    m_ownedDoc.reset();
}

// Builds the parts in the order they depend on each other: document, paint context with the
// document's colour table, display, edits. Returns 0, -1 without a window, -1000 when the document
// cannot be allocated, or the first nonzero code of an Init.
int16_t CeditNEditBase::Create(IeditNWindow* window, uint16_t flags, CdataNBase* doc, int32_t margin,
                               const char* dataFolder, const char* workFolder, int32_t number, DdataNServices services)
{
    if (window == nullptr) return -1;
    m_window = window;
    m_flags = flags & ~kFlagOwnsDoc;
    m_margin = std::max<int32_t>(margin, 2);
    if (doc == nullptr) {
        m_ownedDoc.reset(new (std::nothrow) CdataNBase(std::move(services)));
        if (!m_ownedDoc) return -1000;
        const int16_t r = m_ownedDoc->Init(this, flags, dataFolder, workFolder, number);
        if (r != 0) return r;
        m_doc = m_ownedDoc.get();
        m_flags |= kFlagOwnsDoc;
    } else {
        m_doc = doc;
    }
    window->GetOwnerClientSize(m_width, m_height);
    m_paint = std::make_unique<CeditNPaint>();
    int16_t r = m_paint->Init(this, m_doc->GetColorTable(), window->GetSurface());
    if (r != 0) return r;
    m_pair = std::make_unique<CeditNDispPair>();
    r = m_pair->Init(this, m_paint.get());
    if (r != 0) return r;
    // m_display borrows the object that m_pair owns and is set only after its Init, so a non-null
    // m_display means an initialised display.
    m_display = m_pair.get();
    m_edits = std::make_unique<CeditNPairEdits>(*m_doc);
    m_paint->SetScrollRange(0, -1);
    m_autoscrollTimer = 0;
    // -1 means that no mouse position is known yet; OnSetCursor then shows the arrow.
    m_lastX = m_lastY = -1;
    return 0;
}

// The active pane, marked by m_activeInPair 1, carries repaints, redraw locks and mark changes
// over to its twin. The upper pane starts with the role and OnSetFocus moves it. Neither pane owns
// the other, and the destructor cuts the link.
void CeditNEditBase::Link(CeditNEditBase& upper, CeditNEditBase& lower)
{
    upper.m_linked = &lower;
    lower.m_linked = &upper;
    upper.m_activeInPair = 1;
    lower.m_activeInPair = 0;
}

// ----------------------------------------------------------------------------------------------
// Small answers of the display's interface

IeditNPairEdits* CeditNEditBase::GetEdits()
{
    return m_edits.get();
}

bool CeditNEditBase::IsXmlOrg()
{
    return m_doc && m_doc->IsXmlOrg();
}

bool CeditNEditBase::IsOoxmlOrg()
{
    const uint16_t f = GetOrgFormat();
    return f == 0x501 || f == 0x601 || f == 0x701;
}

uint16_t CeditNEditBase::GetOrgFormat() const
{
    if (!m_doc || !m_doc->GetIo()) return 0;
    // The low byte is dropped, and the families 0x500, 0x600 and 0x700 come back with 1 added,
    // which is what IsOoxmlOrg compares: 0x6A3 gives 0x601, while 0x312 gives 0x300.
    const uint16_t code = m_doc->GetIo()->GetOrgFormat() & 0xFF00;
    return (code == 0x500 || code == 0x600 || code == 0x700) ? static_cast<uint16_t>(code + 1) : code;
}

void CeditNEditBase::SetImeOpenStatus(bool open)
{
    if (m_window) m_window->SetImeOpen(open);
}

void CeditNEditBase::SetCursor(DeditNCursor cursor)
{
    if (m_window) m_window->SetCursor(cursor);
}

void CeditNEditBase::ClearStatusMessage()
{
    if (m_window) m_window->ClearStatusMessage();
}

void CeditNEditBase::OnCaretSentChanged(int32_t)
{
    PostYougoUpdate();
}

void CeditNEditBase::SetDocModified()
{
    if (m_window) m_window->SetDocModified(true);
}

void CeditNEditBase::ClearDocModified()
{
    if (m_window) m_window->SetDocModified(false);
}

void CeditNEditBase::TakeFocus()
{
    if (m_window) m_window->SetFocus();
}

// ----------------------------------------------------------------------------------------------
// Terminology notifications

void CeditNEditBase::RefreshYougoDisp()
{
    // The list has to be empty before the repaint below, or the old words could be drawn again.
    if (m_display) m_display->ClearTermList();
    if (s_onTermHighlightsCleared) s_onTermHighlightsCleared();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
}

void CeditNEditBase::UpdateYougoDisp()
{
    // Of two panes on one document, only the one the document names as its editor acts.
    if (m_notifyLock > 0 || !m_doc || m_doc->GetEditor() != this) return;
    if (IsTermDisplayOn())
        ShowTermWords(0);
    else
        RefreshYougoDisp();
}

void CeditNEditBase::PostYougoUpdate()
{
    if (m_notifyLock > 0 || !m_window) return;
    // The old words are dropped at once but not repainted; the update itself is left to the
    // window's posted request. Under a notify lock nothing happens and the old list stays.
    if (m_pair) m_pair->ClearTermList();
    m_window->PostYougoUpdate();
}

// Each call needs a matching UnlockNotifyBoth under the same link, since the twin is reached
// through m_linked both times.
void CeditNEditBase::LockNotifyBoth()
{
    BeginNotifyLock();
    if (m_linked) m_linked->BeginNotifyLock();
}

void CeditNEditBase::UnlockNotifyBoth()
{
    EndNotifyLock();
    if (m_linked) m_linked->EndNotifyLock();
}

// ----------------------------------------------------------------------------------------------
// Layout

void CeditNEditBase::ResizeToParent(int16_t move)
{
    if (!m_window || !m_doc) return;
    int32_t w = 0, h = 0;
    m_window->GetOwnerClientSize(w, h);
    const int32_t g = m_paneGap, s = m_splitHeight;
    const bool upper = (m_flags & kFlagUpper) != 0;
    int32_t top = 0, height = 0;
    // Mode 2 shows both panes, mode 3 the lower one alone, the other modes the upper one alone.
    // With h 600, s 300 and g 4, mode 2 gives the upper pane top 23 and height 277, the lower top
    // 304 and height 296. Mode 3 gives the lower top 27 and height 573; the default gives the
    // upper top 23 and height 573.
    switch (m_doc->GetPaneMode()) {
    case 2:
        top = upper ? 23 : g + s;
        height = upper ? s - 23 : h - g - s;
        break;
    case 3:
        top = upper ? 0 : g + 23;
        height = upper ? 0 : h - g - 23;
        break;
    default:
        top = upper ? 23 : h;
        height = upper ? h - g - 23 : 0;
        break;
    }
    // The window system reads a negative height as "unchanged": an overlapped pane is empty.
    height = std::max<int32_t>(height, 0);
    m_top = top;
    m_height = height;
    m_width = w - m_window->GetScrollBarWidth();
    const int32_t lh = m_paint ? m_paint->GetLineHeight() : 0;
    // A pane no taller than its two margins, or without a line height, counts 0 lines. Height 277,
    // margin 2 and line height 20 give 274 / 20 = 13.
    m_visibleLines = (height > 2 * m_margin && lh > 0) ? (height - 2 * m_margin + 1) / lh : 0;
    if (move) m_window->Move(0, top, w, height, true);
    if (m_display) m_display->RecalcLayout(0);
}

void CeditNEditBase::SetSplitHeight(int32_t height)
{
    m_splitHeight = height;
    ResizeToParent(1);
}

void CeditNEditBase::RecalcLayout()
{
    if (m_activeInPair == 1 && m_display) m_display->RecalcLayout(1);
}

bool CeditNEditBase::IsHiddenByPane() const
{
    if (!m_doc) return false;
    const uint16_t mode = m_doc->GetPaneMode();
    // Has to agree with the panes that ResizeToParent leaves without height; Refresh,
    // UpdateSentDisplay and OnPaint skip a pane for which this is true.
    return (mode == 1 && (m_flags & kFlagLower)) || (mode == 3 && (m_flags & kFlagUpper));
}

// ----------------------------------------------------------------------------------------------
// Repainting

void CeditNEditBase::Refresh(CeditNEditBase& e, int16_t full, int32_t first, int32_t last, int16_t mode)
{
    if (e.IsRedrawLocked() || e.IsHiddenByPane() || !e.m_display || !e.m_paint) return;
    if (e.m_window && !e.m_window->IsShown()) return;
    // Only a result of 1 is matched by CloseDC below; another nonnegative result paints and leaves
    // the context open, and a negative one skips the repaint.
    const int16_t opened = e.m_paint->OpenDC();
    if (opened < 0) return;
    e.m_display->Redraw(full, first, last, mode);
    // Read after the redraw, so a top sentence changed by it is counted; a top of -1 becomes 0.
    e.m_paint->SetScrollRange(e.m_display->GetSentCount(), std::max<int32_t>(e.m_display->GetTopSent(), 0));
    if (opened == 1) e.m_paint->CloseDC();
}

void CeditNEditBase::Redraw(int16_t full, int32_t first, int32_t last, int16_t mode)
{
    Refresh(*this, full, first, last, mode);
    // The twin is repainted in full whatever range was asked for here, and only when this pane is
    // the active one.
    if (m_linked && m_activeInPair == 1) Refresh(*m_linked, 1, 1, -1, 6);
}

void CeditNEditBase::UpdateSentDisplay(int32_t index, int32_t position, uint16_t side, int16_t mode)
{
    const auto one = [&](CeditNEditBase& e) {
        if (e.IsRedrawLocked() || e.IsHiddenByPane() || !e.m_display || !e.m_paint) return;
        const int16_t opened = e.m_paint->OpenDC();
        if (opened < 0) return;
        // Any side but the original is passed on as 1, so the confirmation side is treated like
        // the translation.
        e.m_display->UpdateSent(index, position, static_cast<int16_t>(side == kNSideOrg ? 0 : 1));
        (void)mode;
        e.m_paint->SetScrollRange(e.m_display->GetSentCount(), std::max<int32_t>(e.m_display->GetTopSent(), 0));
        if (opened == 1) e.m_paint->CloseDC();
    };
    one(*this);
    if (m_linked && m_activeInPair == 1) one(*m_linked);
}

void CeditNEditBase::RedrawLines(int32_t first, int32_t count, int32_t arg)
{
    // The pair display repaints by sentences, not by lines: the request only passes the chain.
    (void)first;
    (void)count;
    (void)arg;
}

// The lock is a flag and not a count: the first unlock ends it however many locks came before. The
// twin's flag is set and cleared only from the active pane, so a lock and its unlock must run with
// the same pane active.
void CeditNEditBase::LockRedraw()
{
    m_flags |= kFlagRedrawLock;
    if (m_activeInPair == 1) {
        if (m_display) m_display->SetCaretShown(0);
        if (m_linked) m_linked->m_flags |= kFlagRedrawLock;
    }
}

void CeditNEditBase::UnlockRedraw()
{
    m_flags &= static_cast<uint16_t>(~kFlagRedrawLock);
    if (m_activeInPair == 1) {
        if (m_display) {
            m_display->SetCaretShown(1);
            m_display->ShowCaret(-1);
        }
        if (m_linked) m_linked->m_flags &= static_cast<uint16_t>(~kFlagRedrawLock);
    }
    // The flags have to be down by now: Refresh skips a locked pane, and what was held back during
    // the lock would stay unpainted.
    Redraw(int16_t{1}, 1, -1, int16_t{6});
}

void CeditNEditBase::LockRedraw(bool lock)
{
    if (lock)
        LockRedraw();
    else
        UnlockRedraw();
}

void CeditNEditBase::ResetDisplay(bool relayout)
{
    const auto one = [&](CeditNEditBase& e) {
        if (relayout && e.m_doc && e.m_doc->GetColorTable()) e.m_doc->GetColorTable()->ResetCodeColors(0);
        if (e.m_display) e.m_display->ResetNumberWidth();
    };
    one(*this);
    if (m_linked && m_activeInPair == 1) one(*m_linked);
}

void CeditNEditBase::OnPaint()
{
    if (IsRedrawLocked() || IsHiddenByPane()) return;
    Redraw(int16_t{0}, 1, -1, int16_t{6});
}

// ----------------------------------------------------------------------------------------------
// Scrolling, wheel, focus and cursor

void CeditNEditBase::OnVScroll(int32_t code, int32_t thumb)
{
    if (!m_display) return;
    switch (code) {
    case kVsLineUp: m_display->ScrollRows(-1); break;
    case kVsLineDown: m_display->ScrollRows(1); break;
    case kVsPageUp: m_display->ScrollPage(-1); break;
    case kVsPageDown: m_display->ScrollPage(1); break;
    case kVsThumbPosition:
    // The thumb counts in units of the scroll divisor: divisor 4 and thumb 250 lead to sentence
    // 1000. Results below 1 are raised to 1, since ScrollToSent would take a negative number for
    // the end.
    case kVsThumbTrack: ScrollToSent(std::max<int32_t>(thumb * (m_paint ? m_paint->GetScrollDivisor() : 1), 1)); break;
    case kVsTop: ScrollToSent(1); break;
    case kVsBottom: ScrollToSent(-1); break;
    default: break;
    }
}

void CeditNEditBase::OnHScroll()
{
    CmsgApi::Shared().Display(kTypeRefuse, 0u);
}

void CeditNEditBase::OnMouseWheel(int32_t rotation, int32_t delta)
{
    if (!m_display) return;
    // Without a positive delta the loop below would not end, as each pass has to bring the
    // remainder nearer to zero.
    if (delta <= 0) delta = 120;
    // GTK reports smooth scrolling as partial rotations: a notch counts once they sum to a delta.
    m_wheelRest += rotation;
    // The rest of a notch is kept for the next event: rotations of 50, 50 and 50 with delta 120
    // scroll one notch on the third and leave 30.
    while (m_wheelRest >= delta || m_wheelRest <= -delta) {
        const bool up = m_wheelRest > 0;
        m_wheelRest += up ? -delta : delta;
        // Ctrl scrolls one row per notch, but Shift pages even with Ctrl down. A setting of -1 or
        // above 100 lines also pages, and 0 lines moves nothing.
        const int32_t lines = ControlDown() ? 1 : (m_window ? m_window->GetWheelLines() : 3);
        if (ShiftDown() || lines == -1 || lines > 100) {
            m_display->ScrollPage(up ? -1 : 1);
        } else {
            for (int32_t i = 0; i < lines; ++i) m_display->ScrollRows(up ? -1 : 1);
        }
    }
}

void CeditNEditBase::OnSetFocus()
{
    // A half-typed double-byte character never joins a byte typed after a focus change.
    m_leadPending = false;
    if (m_doc) m_doc->SetActiveEditor(this);
    if (m_doc && m_linked) {
        // This has to come before the role changes: the twin's ClearTempMark repaints and resets
        // the mark in both panes only while the twin is still the active one.
        if (m_activeInPair != 1) {
            m_linked->ClearMarks(int16_t{1});
            m_linked->ClearTempMark(1);
        }
        m_activeInPair = 1;
        m_linked->m_activeInPair = 0;
    }
    if (m_paint && m_paint->GetSurface()) m_paint->GetSurface()->CreateCaret(2, m_paint->GetLineHeight());
    if (m_display) m_display->ShowCaret(1);
}

void CeditNEditBase::OnKillFocus()
{
    m_leadPending = false;
    if (m_paint && m_paint->GetSurface()) m_paint->GetSurface()->HideCaret();
}

void CeditNEditBase::OnSetCursor()
{
    if (!m_display) return;
    if (m_lastX >= 0 && m_lastY >= 0 && m_lastX <= m_width && m_lastY <= m_height)
        m_display->SetCursorAt(m_lastX, m_lastY);
    else
        SetCursor(DeditNCursor::kArrow);
}

// ----------------------------------------------------------------------------------------------
// State queries

int32_t CeditNEditBase::GetIndexCount()
{
    if (!m_doc) return 0;
    return GetIndexKind() == 1 ? m_doc->GetSentCount() : m_doc->GetLineCount();
}

bool CeditNEditBase::IsDocEmpty()
{
    // An empty document still has one index, whose two sides both have length 0; a missing
    // document does not count as empty.
    if (!m_doc || GetIndexCount() != 1) return false;
    const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    const int16_t mode = GetIndexKind() == 1 ? 1 : 3;
    (void)numbering;
    return m_doc->GetTextLength(1, kNSideOrg, mode, 0) == 0 && m_doc->GetTextLength(1, kNSideTrn, mode, 0) == 0;
}

// ----------------------------------------------------------------------------------------------
// Caret and selection

void CeditNEditBase::GetCaretPos(int32_t& sentence, int32_t& offset, int32_t& sub, int16_t& side)
{
    // Cleared first, so that without a display the caller gets sentence 0, which SetCaretPos
    // refuses.
    sentence = offset = sub = 0;
    side = 0;
    if (!m_display) return;
    DeditNPos p;
    m_display->GetCaretPos(p);
    sentence = p.sent;
    offset = p.offset;
    sub = p.sub;
    side = p.side;
}

int16_t CeditNEditBase::GetCaretSide()
{
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(s, o, sub, side);
    return side;
}

int32_t CeditNEditBase::GetTopSent()
{
    return m_display ? std::max<int32_t>(m_display->GetTopSent(), 0) : 0;
}

int16_t CeditNEditBase::HitTest(int32_t x, int32_t y, int32_t& sentence, int32_t& offset, int16_t& side)
{
    if (!m_display) return -1;
    int16_t length = 0, region = 0, edge = 0;
    const int16_t r = m_display->HitTest(x, y, &sentence, &offset, &length, &region, &edge);
    side = region;
    return r;
}

int32_t CeditNEditBase::GetOrgTextLeft()
{
    return m_display ? m_display->GetOrgTextLeft() : 0;
}

int32_t CeditNEditBase::GetSelection(int32_t& s1, int32_t& o1, int16_t& side1, int32_t& s2, int32_t& o2,
                                     int16_t& side2)
{
    // -1 tells a missing display from mode 0, no selection, and leaves the outputs as they were.
    if (!m_display) return -1;
    DeditNSelection sel;
    const uint16_t mode = m_display->GetSelection(sel);
    s1 = sel.startSent;
    o1 = sel.startOffset;
    side1 = sel.startSide;
    s2 = sel.endSent;
    o2 = sel.endOffset;
    side2 = sel.endSide;
    return mode;
}

uint16_t CeditNEditBase::GetSelSentRange(int32_t& first, int32_t& last, int16_t numbering)
{
    int32_t o1 = 0, o2 = 0;
    int16_t a = 0, b = 0;
    const int32_t mode = GetSelection(first, o1, a, last, o2, b);
    if (numbering == 0 && GetIndexKind() == 1 && m_doc) {
        first = m_doc->SentToLine(first);
        last = m_doc->SentToLine(last);
    }
    return static_cast<uint16_t>(mode);
}

uint16_t CeditNEditBase::GetSelMode()
{
    if (!m_display) return 0;
    DeditNSelection sel;
    return m_display->GetSelection(sel);
}

int16_t CeditNEditBase::GetSelKind()
{
    if (!m_display) return 0;
    const uint16_t mode = GetSelMode();
    // Mode 4 alone counts as no selection. Combinations not listed are decided by bit 1: 9 gives 3
    // and 0x0A gives 1.
    switch (mode) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 1;
    case 0x11:
    case 0x12:
    case 0x13: return 2;
    case 4: return 0;
    case 8: return 1;
    default: return (mode & 0x01) ? 3 : 1;
    }
}

const char* CeditNEditBase::GetPlainText(int32_t sentence, int16_t side)
{
    return m_display ? m_display->GetPlainText(sentence, side) : nullptr;
}

int16_t CeditNEditBase::GetWordAtCaret(char* buffer, int16_t side)
{
    if (!m_pair || !buffer) return 0;
    return m_pair->GetWordAtCaret(buffer, side < 0 ? static_cast<int16_t>(0x8000) : side);
}

void CeditNEditBase::GetMarks(int32_t& sentence, DeditNMarks& marks, int16_t kind)
{
    if (m_pair) m_pair->GetMarks(sentence, marks, kind);
}

int16_t CeditNEditBase::GetMarkAt(int32_t sentence, int32_t offset, int16_t side, int32_t& start, int16_t kind)
{
    int32_t s = 0;
    DeditNMarks marks;
    GetMarks(s, marks, kind);
    if (s != sentence || (side != 0 && side != 1)) return 0;
    // The translation's ranges follow the original's in the same ten slots: with orgCount 2 and
    // trnCount 1 the translation has slot 2. A range of start 5 and length 3 covers 5 to 7, and
    // start is written only on a hit.
    const int first = side == 0 ? 0 : marks.orgCount;
    const int count = side == 0 ? marks.orgCount : marks.trnCount;
    for (int i = first; i < first + count && i < 10; ++i) {
        if (marks.ranges[i][0] <= offset && offset < marks.ranges[i][0] + marks.ranges[i][1]) {
            start = marks.ranges[i][0];
            return 1;
        }
    }
    return 0;
}

void CeditNEditBase::SetCaretPos(int32_t sent, int32_t offset, int32_t sub, int16_t side)
{
    SetCaretPos(sent, offset, sub, side, int16_t{1}, int16_t{0});
}

void CeditNEditBase::SetCaretPos(int32_t index, int32_t position, int32_t sub, uint16_t side, uint16_t numbering)
{
    // The document addresses by line index under line numbering; the display by sentence.
    SetCaretPos(index, position, sub, static_cast<int16_t>(side), static_cast<int16_t>(numbering == kNNumberLine ? 0 : 1),
                int16_t{0});
}

// With numbering 0 the first argument is a line index; with any other value, such as 1 or -1, it
// is a sentence number. Positions below their range are ignored, and hold has no effect.
void CeditNEditBase::SetCaretPos(int32_t sentence, int32_t offset, int32_t sub, int16_t side, int16_t numbering,
                                 int16_t hold)
{
    if (sentence <= 0 || offset < 0 || sub < 0 || !m_display) return;
    if (numbering == 0 && m_doc) {
        const int32_t line = sentence;
        sentence = m_doc->LineToSent(line, 0);
        if (sentence <= 0) return;
        // When the sentence found does not map back to this line, the offset cannot be carried
        // over and the caret goes to the start. Otherwise offset and sub are merged into one
        // position before the conversion, which is why sub is 0 afterwards.
        if (m_doc->SentToLine(sentence) == line)
            offset = m_doc->ByteToCharPos(line, static_cast<uint16_t>(side), offset + sub, kNNumberLine);
        else
            offset = 0;
        sub = 0;
    }
    m_display->SetCaretPos(sentence, offset, static_cast<int16_t>(sub), side);
    (void)hold;
}

int16_t CeditNEditBase::SelectRange(int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2, int16_t side2,
                                    int16_t mode)
{
    if (!m_pair) return 0;
    // Selects without a repaint. Mode 1 then puts the caret at the start, mode 2 at the end, and
    // mode 3 repaints; with other modes the caller repaints, as SelectAndShow does.
    m_pair->SelectRange(s1, o1, side1, s2, o2, side2, 0);
    if (mode == 1) {
        SetCaretPos(s1, o1, 0, side1, int16_t{1}, int16_t{0});
        ScrollToCaret();
    } else if (mode == 2) {
        SetCaretPos(s2, o2, 0, side2, int16_t{1}, int16_t{0});
        ScrollToCaret();
    } else if (mode == 3) {
        Redraw(int16_t{1}, 1, -1, int16_t{6});
    }
    return 0;
}

int16_t CeditNEditBase::SelectSentRange(int32_t first, int32_t last, int16_t repaint)
{
    if (m_pair) m_pair->SelectSentRange(first, last, repaint);
    return 0;
}

int16_t CeditNEditBase::SelectAll(int16_t which)
{
    if (!m_pair || !m_doc) return -1;
    const int32_t last = m_doc->GetSentCount();
    // The selection ends at the length of the last sentence: with 40 sentences whose last
    // translation is 12 long, selecting both sides runs from offset 0 of original 1 to offset 12
    // of translation 40.
    const auto len = [&](int16_t side) { return m_doc->GetTextLength(last, static_cast<uint16_t>(side), 1, 0); };
    if (which == 0) return m_pair->SelectRange(1, 0, 0, last, len(0), 0, 1);
    if (which == 1) return m_pair->SelectRange(1, 0, 1, last, len(1), 1, 1);
    return m_pair->SelectRange(1, 0, 0, last, len(1), 1, 1);
}

void CeditNEditBase::SetTrsCurSent(int32_t sentence)
{
    if (m_display) m_display->SetTrsCurSent(sentence);
}

void CeditNEditBase::SelectAndShow(int32_t sentence, int32_t offset, int32_t length, int16_t side)
{
    // Marks and selection change without a repaint of their own, so the Redraw at the end shows
    // them together.
    ClearMarks(int16_t{0});
    SelectRange(sentence, offset, side, sentence, offset + length, side, 0);
    // Both values are nonzero, so the sentence is taken as a sentence number under either index
    // kind.
    SetCaretPos(sentence, offset, 0, side, static_cast<int16_t>(GetIndexKind() == 1 ? 1 : -1), int16_t{0});
    ScrollToCaret();
    Redraw(int16_t{1}, 1, -1, int16_t{6});
}

void CeditNEditBase::JumpToSavedPos()
{
    ScrollToSent(m_savedSent);
    ClearMarks(int16_t{1});
    SetCaretPos(m_savedSent, m_savedOffset, 0, GetCaretSide(), static_cast<int16_t>(GetIndexKind() == 1 ? 1 : -1),
                int16_t{0});
}

void CeditNEditBase::ScrollToCaret()
{
    if (m_display) m_display->ScrollToCaret();
}

int16_t CeditNEditBase::ShowRange(int32_t sentence, int32_t offset, int16_t side, int16_t placement)
{
    return m_display ? m_display->ShowRange(sentence, offset, 0, side, placement) : -1;
}

void CeditNEditBase::ScrollToSent(int32_t n)
{
    if (!m_display) return;
    // A negative number asks for the end, as OnVScroll does for the bottom; 0, which is also the
    // count without a document, becomes 1.
    if (n < 0) n = GetIndexCount();
    m_display->ScrollToSent(std::max<int32_t>(n, 1));
}

void CeditNEditBase::ClearHighlight()
{
    ClearHighlight(int16_t{1});
}

void CeditNEditBase::ClearHighlight(int16_t repaint)
{
    const auto one = [&](CeditNEditBase& e) {
        if (e.m_display) e.m_display->ResetSelection(4, repaint);
    };
    one(*this);
    if (m_linked && m_activeInPair == 1) one(*m_linked);
}

void CeditNEditBase::ClearMarks(int16_t redraw)
{
    const auto one = [&](CeditNEditBase& e) {
        if (e.m_display) e.m_display->ResetSelection(4 | 8, redraw);
    };
    one(*this);
    if (m_linked && m_activeInPair == 1) one(*m_linked);
}

void CeditNEditBase::SetMarks(int32_t sentence, const DeditNMarks& marks, int32_t side, int16_t which)
{
    if (!m_display) return;
    m_display->SetMarks(sentence, marks, side, which);
    if (m_activeInPair == 1 && m_linked) {
        ScrollToCaret();
        // The twin's display is called directly, not through the twin's SetMarks, and gets 0 for
        // which; the twin scrolls to its caret only while Ctrl is down.
        if (m_linked->m_display) m_linked->m_display->SetMarks(sentence, marks, side, 0);
        if (ControlDown()) m_linked->ScrollToCaret();
    }
}

void CeditNEditBase::SetMarksPair(int32_t sentence, const DeditNMarks& marks, int32_t side, int16_t which)
{
    if (!m_display) return;
    m_display->SetMarks(sentence, marks, side, which);
    if (m_linked) m_linked->SetMarks(sentence, marks, side, which);
}

void CeditNEditBase::SetTempMark(int32_t sentence)
{
    if (m_tempMark != 0) ClearTempMark(0);
    m_tempMark = sentence;
    // In selection mode 4 the new mark is noted in this pane only, without a repaint or a copy to
    // the twin.
    if (GetSelMode() == 4) return;
    UpdateSentDisplay(sentence, 0, kNSideOrg, 6);
    if (m_linked) m_linked->m_tempMark = sentence;
}

void CeditNEditBase::ClearTempMark(int16_t repaint)
{
    const int32_t old = m_tempMark;
    // Cleared before the repaint so that the sentence is drawn without the mark; old remembers
    // which one to draw. A pane that is not active drops its own mark and leaves the twin and the
    // screen alone.
    m_tempMark = 0;
    if (m_activeInPair != 1) return;
    if (m_linked) m_linked->m_tempMark = 0;
    if (old != 0 && GetSelMode() != 4 && repaint == 1) UpdateSentDisplay(old, 0, kNSideOrg, 6);
}

void CeditNEditBase::ResetCaretAndSelection(int16_t repaint)
{
    if (!m_display) return;
    m_display->ResetSelection(1 | 2 | 4, 0);
    if (repaint) Redraw(int16_t{1}, 1, -1, int16_t{6});
}

void CeditNEditBase::ResetImeState()
{
    if (m_display) m_display->ResetImeSide();
}

void CeditNEditBase::PressEnter()
{
    if (m_display) m_display->OnKeyCommand(1, 0, -1);
}

void CeditNEditBase::PressBackspace()
{
    if (m_display) m_display->OnKeyCommand(2, 0, -1);
}

void CeditNEditBase::PressDelete()
{
    if (m_display) m_display->OnKeyCommand(3, 0, -1);
}

// ----------------------------------------------------------------------------------------------
// Phrases at the caret

int16_t CeditNEditBase::SetPhraseAtSel(int16_t type)
{
    const bool shift = ShiftDown();
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    const int32_t mode = GetSelection(s1, o1, side1, s2, o2, side2);
    const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    int32_t sent = 0, start = 0, end = -1;
    // A missing document, a missing display (mode -1) or a selection with bit 0x10 is refused, and
    // the uses of m_doc below rely on this test.
    bool ok = m_doc != nullptr && mode >= 0 && !(mode & 0x10);
    if (ok && mode == 0) {
        int32_t off = 0, sub = 0;
        int16_t side = 0;
        GetCaretPos(sent, off, sub, side);
        s1 = s2 = sent;
        side1 = side2 = side;
        if (!IsEJ()) {
            // With no selection the phrase is the word at the caret. end is inclusive, so 1 is
            // taken off the right edge: edges 10 and 14 give 10 to 13. When IsEJ holds, start and
            // end are both the caret's position.
            start = m_doc->FindWordEdge(sent, kNSideOrg, off + sub, static_cast<uint16_t>(-1), 1);
            end = m_doc->FindWordEdge(sent, kNSideOrg, off + sub, 1, 1) - 1;
        } else {
            start = end = off + sub;
        }
    } else if (ok) {
        sent = s1;
        start = o1;
        // A selection from 10 to 14 gives end 13, or 14 while Shift is down; SetPhraseUndo is told
        // about Shift as well.
        end = shift ? o2 : o2 - 1;
    }
    // The phrase has to lie in one sentence of the original, and end >= start turns down an empty
    // range.
    ok = ok && s1 == s2 && end >= start && side1 == 0 && side2 == 0 && sent >= 1;
    if (!ok) {
        CmsgApi::Shared().Display(kTypeRefuse, 0u);
        return -1;
    }
    return m_doc->SetPhraseUndo(sent, start, end, kNSideOrg, numbering, type, shift ? 1 : 0, 1, 1, 0);
}

int16_t CeditNEditBase::CanSetPhrase(int16_t what)
{
    // Possible on the original side only: without a selection for every what, with one only for
    // what 1, and not at all when bit 0x10 is set.
    if (GetCaretSide() != 0) return 0;
    const uint16_t mode = GetSelMode();
    if (mode == 0) return 1;
    if (mode & 0x10) return 0;
    return what == 1 ? 1 : 0;
}

int16_t CeditNEditBase::ChangePhraseAtCaret(int16_t type)
{
    if (!m_doc) return -1;
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(s, o, sub, side);
    // sub is 0 before a character and its byte length after it, so a caret at offset 6 with sub 2
    // addresses position 8.
    return m_doc->ChangePhraseUndo(s, o + sub, static_cast<uint16_t>(side), GetIndexKind() == 1 ? kNNumberSent : kNNumberLine,
                                   type, 1);
}

int16_t CeditNEditBase::ReleasePhraseAtCaret()
{
    if (!m_doc) return -1;
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(s, o, sub, side);
    return m_doc->RemovePhraseUndo(s, o + sub, static_cast<uint16_t>(side),
                                   GetIndexKind() == 1 ? kNNumberSent : kNNumberLine, 1);
}

int16_t CeditNEditBase::GetPhraseAtCaret(int16_t& type)
{
    if (!m_doc) return 0;
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    GetCaretPos(s, o, sub, side);
    int16_t types[64] = {}, indexes[64] = {}, families[64] = {};
    const int16_t n = m_doc->GetPhrasesAt(s, o + sub, static_cast<uint16_t>(side),
                                          GetIndexKind() == 1 ? kNNumberSent : kNNumberLine, types, indexes, families);
    // When several phrases are listed the last one decides. The cap keeps the index inside the 64
    // entries should n be larger; with no phrase, type stays as it was.
    if (n > 0) type = types[std::min<int>(n, 64) - 1];
    return std::max<int16_t>(n, 0);
}

int32_t CeditNEditBase::GetWordBound(int32_t sentence, int32_t offset, int16_t side, int16_t direction)
{
    if (!m_doc) return 0;
    return m_doc->FindWordBoundary(sentence, static_cast<uint16_t>(side), offset, static_cast<uint16_t>(direction),
                                   static_cast<int16_t>(GetIndexKind() == 1 ? 1 : 3), 1, 0);
}

// ----------------------------------------------------------------------------------------------
// The clipboard's view of the editor

CdataNClip* CeditNEditBase::GetClip()
{
    return m_doc ? m_doc->GetClip() : nullptr;
}

void CeditNEditBase::ClipSelectionChanged(uint16_t mode, int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2,
                                          int16_t side2)
{
    if (!m_pair) return;
    if (mode == 0) {
        m_pair->ResetSelection(2, 0);
        SetCaretPos(s1, o1, 0, side1, int16_t{1}, int16_t{0});
    } else {
        // The caret moves first and the selection is set last, so the new selection stands
        // whatever the caret move does to an old one. Mode 0 instead clears bit 2 and uses only
        // the first position.
        SetCaretPos(s2, o2, 0, side2, int16_t{1}, int16_t{0});
        m_pair->SelectRange(s1, o1, side1, s2, o2, side2, 0);
    }
    Redraw(int16_t{1}, 1, -1, int16_t{6});
}
