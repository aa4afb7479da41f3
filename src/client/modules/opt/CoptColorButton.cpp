/*
 * Draws a push button with a colour swatch and runs its mouse and keyboard handling by hand. A
 * left press captures the mouse and sets the pressed state, and the release decides whether it was
 * a click; the space key goes to the same OnClicked. After OK in the colour dialog the new colour
 * is stored first and the notice sent afterwards, so a handler that calls GetColor sees the new
 * value.
 */
#include "modules/opt/CoptColorButton.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>

#include "modules/opt/IoptSheet.h"

wxDEFINE_EVENT(EVT_OPT_SHEET_REQUEST, wxCommandEvent);

namespace {

wxColour toColour(uint32_t colour)
{
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

uint32_t fromColour(const wxColour& colour)
{
    return static_cast<uint32_t>(colour.Red()) | static_cast<uint32_t>(colour.Green()) << 8
        | static_cast<uint32_t>(colour.Blue()) << 16;
}

}  // namespace

CoptColorButton::CoptColorButton(wxWindow* parent, int id, uint32_t colour, const wxSize& size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE), m_colour(colour)
{
    // With this style wx does not erase the background itself, so onPaint has to cover the whole
    // client area, which it does by clearing with the parent's colour.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CoptColorButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CoptColorButton::onLeftDown, this);
    // The second press of a fast pair arrives as a double click and not as a left-down event;
    // without this binding it would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CoptColorButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CoptColorButton::onLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CoptColorButton::onKey, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    // wx expects a window that captures the mouse to handle the loss of the capture. Clearing the
    // pressed state here also keeps a later release from counting as a click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_bPressed = false;
        Refresh();
    });
}

wxSize CoptColorButton::DoGetBestSize() const
{
    return wxSize(60, 24);
}

void CoptColorButton::SetColor(uint32_t colour, bool repaint)
{
    m_colour = colour;
    if (repaint)
        Refresh();
}

void CoptColorButton::OnClicked()
{
    wxColourData data;
    data.SetColour(toColour(m_colour));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    SetColor(fromColour(dialog.GetColourData().GetColour()), true);
    wxCommandEvent notice(EVT_OPT_SHEET_REQUEST, GetId());
    notice.SetEventObject(this);
    notice.SetInt(EoptRequest::OPTREQ_COLOR_CHANGED);
    notice.SetExtraLong(GetId());
    ProcessWindowEvent(notice);
}

void CoptColorButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxRect rect = GetClientRect();
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const bool focused = HasFocus();
    if (focused) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
        rect.Deflate(1);
    }
    int flags = 0;
    if (m_bPressed)
        flags |= wxCONTROL_PRESSED;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    // A disabled button is an empty frame.
    if (!IsEnabled())
        return;
    // At 60 by 24 the swatch is 52 by 16; it is filled black and then, one pixel smaller on each
    // side, with the colour at 50 by 14, which leaves the black frame.
    wxRect swatch = GetClientRect().Deflate(4);
    if (m_bPressed)
        swatch.Offset(1, 1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(swatch);
    dc.SetBrush(wxBrush(toColour(m_colour)));
    dc.DrawRectangle(swatch.Deflate(1));
    if (focused)
        wxRendererNative::Get().DrawFocusRect(this, dc, GetClientRect().Deflate(3));
}

void CoptColorButton::onLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    SetFocus();
    m_bPressed = true;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void CoptColorButton::onLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    // The click is worked out before the pressed state is cleared, and a release outside the
    // button cancels it.
    const bool click = m_bPressed && GetClientRect().Contains(event.GetPosition());
    m_bPressed = false;
    Refresh();
    if (click)
        OnClicked();
}

void CoptColorButton::onKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled())
        OnClicked();
    else
        event.Skip();
}
