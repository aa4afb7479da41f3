// The pair editor's keyboard, character and mouse handling, and the gesture recorder.
#include "modules/edit/CeditNEditBase.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"

#include <cstdlib>

// The code is an index in the order listed below, not a key code of the platform. A false answer
// leaves the key to the caller.
bool CeditNEditBase::OnKeyDown(int32_t code)
{
    // Tab, Enter, Backspace, Delete, Home, End, Page Down, Page Up, Up, Down, Right, Left.
    if (code < 0 || code > 11 || !m_display) return false;
    m_display->OnKeyCommand(code, ControlDown() ? 1 : 0, ShiftDown() ? 1 : 0);
    return true;
}

// Converts one typed character to Shift-JIS and feeds its bytes to OnCharByte. A character that
// has no exact form there is swallowed: the answer is true, but nothing is inserted.
bool CeditNEditBase::OnChar(char32_t ch)
{
    // Backspace and Escape are not text; Backspace has its own code in OnKeyDown.
    if (ch == 8 || ch == 27) return false;
    std::u16string text;
    if (ch >= 0x10000) return true;  // nothing outside the basic plane has a Shift-JIS form
    text.push_back(static_cast<char16_t>(ch));
    std::string bytes;
    bool replaced = false;
    if (!codepage::FromUTF16(codepage::kShiftJIS, text, bytes, &replaced) || replaced || bytes.empty()) return true;
    bool used = false;
    // The call stands before the "or", so the second byte is delivered even when the first was
    // already used. For あ, 82 is stored and A0 then completes the character.
    for (const char b : bytes) used = OnCharByte(static_cast<uint8_t>(b)) || used;
    return used;
}

void CeditNEditBase::InsertTypedByte(uint8_t byte, uint16_t /*attr*/)
{
    // The pair display inserts whole characters; a lead byte waits for its trail byte.
    if (m_display) m_display->InsertChar(byte, 0);
}

bool CeditNEditBase::OnCharByte(uint8_t b)
{
    if (!m_display || !m_doc) return false;
    // A waiting lead byte takes the next byte as its trail before any other test, since a trail
    // can look like something else. In 83 41 the second byte would otherwise be typed as "A".
    if (m_leadPending) {
        m_leadPending = false;
        m_display->InsertChar(m_lead, b);
        return true;
    }
    if (IsSjisLeadChar(b)) {
        m_leadPending = true;
        m_lead = b;
        return true;
    }
    if (b == 8 || b == 27) return false;
    if (b == 13) b = 10;
    if (!IsTypedTextByte(b)) return false;
    if (IsHalfKana(b)) {
        DeditNPos caret;
        m_display->GetCaretPos(caret);
        const int32_t p = caret.offset + caret.sub;
        const uint16_t numbering = GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
        // A full-width character takes two bytes, so with fewer than two before the caret there is
        // nothing to combine with.
        uint16_t prev = p >= 2 ? m_doc->GetDbcsCharAt(caret.sent, p - 1, static_cast<uint16_t>(caret.side), 1) : 0;
        const uint16_t before = prev;
        // HalfKanaToFull may change prev, which is why its old value is kept for comparison. With
        // カ before the caret (834A), a typed half-width sound mark turns prev into ガ (834B) and
        // gives 0, as there is no new character to insert.
        const uint16_t full = HalfKanaToFull(prev, b);
        if (full == 0) {
            // A sound mark combined with the katakana before the caret: it changes in place.
            if (prev != before &&
                m_doc->OverwriteDbcsChar(caret.sent, p - 2, static_cast<uint16_t>(caret.side), numbering, prev, 1) == 0) {
                m_doc->FlushCurSent();
                UpdateSentDisplay(caret.sent, p, static_cast<uint16_t>(caret.side), 6);
                SetDocModified();
            }
            return true;
        }
        // The high byte is the lead byte: 0x8341 is inserted as 83, then 41.
        m_display->InsertChar(static_cast<uint8_t>(full >> 8), static_cast<uint8_t>(full & 0xFF));
        return true;
    }
    InsertTypedByte(b, IsBlankChar(b) ? 0x4801 : 0x0801);
    return true;
}

// ----------------------------------------------------------------------------------------------
// Mouse

void CeditNEditBase::OnLButtonDown(int32_t x, int32_t y)
{
    // The last position is kept because OnTimer replays it while the pointer rests.
    m_lastX = x;
    m_lastY = y;
    if (!m_display) return;
    m_display->OnButtonDown(x, y, ShiftDown() ? 1 : 0);
    // With the mouse captured, moves outside the window still arrive, and the autoscroll in
    // OnMouseMove depends on them.
    if (m_window) m_window->CaptureMouse();
}

void CeditNEditBase::OnLButtonUp(int32_t x, int32_t y)
{
    if (m_autoscrollTimer != 0 && m_window) m_window->StopTimer(m_autoscrollTimer);
    m_autoscrollTimer = 0;
    // Without the capture, the press did not begin a drag here, so the release is not passed to
    // the display.
    if (m_window && m_window->HasCapture()) {
        m_window->ReleaseMouse();
        m_lastX = x;
        m_lastY = y;
        if (m_display) m_display->OnButtonUp(x, y);
    }
}

void CeditNEditBase::OnLButtonDblClk(int32_t x, int32_t y)
{
    m_lastX = x;
    m_lastY = y;
}

void CeditNEditBase::OnMouseMove(int32_t x, int32_t y, bool leftDown)
{
    m_lastX = x;
    m_lastY = y;
    // The gesture is fed before the capture test, so it is recorded with or without a drag.
    FeedGesture(x, y);
    if (!m_window) return;
    const bool captured = m_window->HasCapture();
    if (!captured) {
        if (m_autoscrollTimer != 0) m_window->StopTimer(m_autoscrollTimer);
        return;
    }
    if (!leftDown || !m_display) return;
    if (x >= 0 && x <= m_width && y >= 0 && y <= m_height) {
        if (m_autoscrollTimer != 0) m_window->StopTimer(m_autoscrollTimer);
        m_autoscrollTimer = 0;
        m_display->OnDrag(x, y);
    } else if (m_autoscrollTimer == 0) {
        // The field holds the timer's id and also serves as the "running" flag, so further moves
        // outside do not restart the 100 ms interval.
        m_autoscrollTimer = 1;
        m_window->StartTimer(1, 100);
    }
}

void CeditNEditBase::OnTimer(int32_t id)
{
    if (!m_window) return;
    if (!m_window->HasCapture()) {
        m_window->StopTimer(id);
        return;
    }
    // A pointer held still outside the window sends no moves, so each tick repeats the last one to
    // keep the selection growing.
    if (m_display) m_display->OnDrag(m_lastX, m_lastY);
}

void CeditNEditBase::OnRButtonUpAt(int32_t x, int32_t y)
{
    m_lastX = x;
    m_lastY = y;
    if (m_pair) m_pair->OnRightButtonUp(x, y);
}

// ----------------------------------------------------------------------------------------------
// Gestures

void CeditNEditBase::StartGesture(int32_t x, int32_t y)
{
    m_gestureActive = true;
    m_gestureX = x;
    m_gestureY = y;
    m_gestureLast = 0;
    m_gestureCount = 0;
    // Slot 0 is cleared so that StopGesture answers 0 when no stroke was recorded.
    m_gestures[0] = 0;
}

void CeditNEditBase::FeedGesture(int32_t x, int32_t y)
{
    if (!m_gestureActive) return;
    // Directions are numbered as on a numeric keypad: 6 right, 4 left, 2 down, 8 up. The larger
    // axis decides, so a move of 25 right and 10 down is 6.
    const int32_t dx = x - m_gestureX, dy = y - m_gestureY;
    uint16_t dir = 0;
    if (std::abs(dx) > std::abs(dy)) {
        if (dx > 20) dir = 6;
        else if (dx < -20) dir = 4;
    } else {
        if (dy > 20) dir = 2;
        else if (dy < -20) dir = 8;
    }
    // The reference point stays put until a move exceeds 20 pixels, so slow movements add up
    // instead of being lost.
    if (dir == 0) return;
    if (m_gestureCount < 5 && dir != m_gestureLast) {
        m_gestures[m_gestureCount] = dir;
        m_gestureLast = dir;
        // A 0 follows the last stroke while there is room. The index stops at 4, so no write goes
        // past the fifth slot.
        if (m_gestureCount + 1 < 5) {
            ++m_gestureCount;
            m_gestures[m_gestureCount] = 0;
        }
    }
    m_gestureX = x;
    m_gestureY = y;
}

int16_t CeditNEditBase::StopGesture()
{
    m_gestureActive = false;
    // Only the first stroke is answered: down and then right gives 2.
    return static_cast<int16_t>(m_gestures[0]);
}
