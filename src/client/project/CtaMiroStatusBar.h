#pragma once

#include <wx/statusbr.h>

// A status line whose text stands taller than the inner field the toolkit repaints when the text
// changes (the Japanese faces' ascent and descent overrun it by a pixel row or two), so that a
// shorter or cleared text left strokes of the old one behind. A change repaints the field's whole
// column, top to bottom.
class CtaMiroStatusBar : public wxStatusBar {
public:
    CtaMiroStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name = wxStatusBarNameStr)
        : wxStatusBar(parent, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int number) override
    {
        wxStatusBar::DoUpdateStatusText(number);
        wxRect field;
        if (GetFieldRect(number, field))
            RefreshRect(wxRect(field.x, 0, field.width, GetClientSize().y));
        else
            Refresh();
    }
};
