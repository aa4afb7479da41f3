#pragma once

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

// A tab of the main window. Derived windows construct it empty and call Create in their own
// constructor, so the override below is in place when GTK realizes the widget.
class CtaMiroAuiChild : public wxAuiMDIChildFrame {
public:
    using wxAuiMDIChildFrame::wxAuiMDIChildFrame;
    // wx's document child frame calls an OnActivate of its base; the AUI child frame has none.
    void OnActivate(wxActivateEvent& event) { event.Skip(); }
#ifdef __WXGTK__
    // An AUI child is a top-level window to wx but a plain widget inside a notebook page to GTK:
    // the top-level's realize handler would treat that widget as a GtkWindow (a GLib invalid cast
    // and a Gtk-CRITICAL on every tab opened). It is realized as the plain window it is.
    void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
#endif
};
