#pragma once

#include <wx/control.h>

#include <cstdint>

// A page's request to the sheet as a window event: the code in the event's int, the argument in
// its extra long. It travels up from the control to the windows above it.
wxDECLARE_EVENT(EVT_OPT_SHEET_REQUEST, wxCommandEvent);

// A push button that shows a colour: a black-framed swatch inside a button frame, nothing inside
// while disabled. A click (or the space key) opens the colour dialog on the current colour; OK
// takes the chosen colour, repaints and tells the windows above OPTREQ_COLOR_CHANGED with the
// button's id.
class CoptColorButton : public wxControl {
public:
    CoptColorButton(wxWindow* parent, int id, uint32_t colour = 0, const wxSize& size = wxSize(60, 24));

    // The colour with red in the low byte.
    uint32_t GetColor() const { return m_colour; }
    void SetColor(uint32_t colour, bool repaint = true);
    // The click: the colour dialog, and on OK the new colour and the notice.
    void OnClicked();

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);

    uint32_t m_colour;
    bool m_bPressed = false;
};
