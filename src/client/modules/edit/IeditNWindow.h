#pragma once

#include "modules/edit/IeditNEditor.h"

#include <cstdint>

class IeditNSurface;

// What the pair editor's logic asks of the window that shows it. The wx window implements it and
// forwards its events to the editor; tests fake it. Geometry is in pixels of the owner's client area.
class IeditNWindow
{
public:
    virtual ~IeditNWindow() = default;

    // The drawing surface of the window (fonts, caret, scroll bar, input-method position).
    virtual IeditNSurface* GetSurface() = 0;
    // The edit control is going: the window passes it no further events (a closing frame may still
    // send focus and paint events to its windows after the control is gone).
    virtual void DetachEditor() {}
    // Client size of the owner (the view) that the editor is laid out in.
    virtual void GetOwnerClientSize(int32_t& width, int32_t& height) = 0;
    // Width of a vertical scroll bar on this system.
    virtual int32_t GetScrollBarWidth() { return 16; }
    // Moves the window; heights below 0 never reach it (the editor clamps them).
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) = 0;
    virtual bool IsShown() { return true; }
    virtual void SetFocus() {}

    virtual bool IsShiftDown() { return false; }
    virtual bool IsControlDown() { return false; }
    // Lines a wheel notch scrolls (-1: a page).
    virtual int32_t GetWheelLines() { return 3; }

    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual bool HasCapture() { return false; }
    virtual void StartTimer(int32_t /*id*/, int32_t /*milliseconds*/) {}
    virtual void StopTimer(int32_t /*id*/) {}

    virtual void SetCursor(DeditNCursor /*cursor*/) {}
    virtual void SetImeOpen(bool /*open*/) {}
    virtual void ClearStatusMessage() {}
    // Posts the terminology-update notice to the owner; it answers later by calling UpdateYougoDisp.
    virtual void PostYougoUpdate() {}
    // The view's document: its modified flag.
    virtual void SetDocModified(bool /*modified*/) {}
};
