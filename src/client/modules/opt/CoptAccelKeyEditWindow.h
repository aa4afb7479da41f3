#pragma once

#include <functional>

#include <wx/textctrl.h>

class CoptAccelKeyEdit;

// The key box's window: a text box that shows the captured key instead of typed text. Key-downs
// go to the box's logic with the modifiers of that moment; Tab moves the focus; Esc and Enter are
// captured like other keys while it has the focus. After each change the owner is told.
class CoptAccelKeyEditWindow : public wxTextCtrl {
public:
    CoptAccelKeyEditWindow(wxWindow* parent, CoptAccelKeyEdit& edit, std::function<void()> changed);

    // Shows the logic's text.
    void ShowText();

private:
    void OnCharHook(wxKeyEvent& event);

    CoptAccelKeyEdit& m_edit;
    std::function<void()> m_changed;
};
