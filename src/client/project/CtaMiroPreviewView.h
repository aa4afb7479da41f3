#pragma once

#include <wx/print.h>

class CtaMiroView;

// The print preview of a translation view: the toolkit's preview frame (its bar stands for the
// program's), modal to the application so that no view is activated and nothing is edited while it
// shows. Closing it hands the shown page and zoom back to the view.
class CtaMiroPreviewView : public wxPreviewFrame {
public:
    CtaMiroPreviewView(wxPrintPreview* preview, wxWindow* parent, CtaMiroView& view);

    wxPrintPreviewBase* GetPreview() const { return m_printPreview; }
    // The view went before the preview: nothing is handed back.
    void ForgetView() { m_pView = nullptr; }

private:
    void OnPreviewClose(wxCloseEvent& event);

    CtaMiroView* m_pView;
};
