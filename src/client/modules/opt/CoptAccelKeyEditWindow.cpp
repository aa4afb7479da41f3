/*
 * Feeds key presses to the box's logic and copies its text back into the control. OnCharHook
 * handles the presses, while the handlers bound in the constructor keep the text control from
 * editing itself. The logic is held by reference and must outlive the window.
 */
#include "modules/opt/CoptAccelKeyEditWindow.h"

#include "modules/opt/CoptAccelKeyEdit.h"
#include "modules/opt/CoptAccelWxKeys.h"

CoptAccelKeyEditWindow::CoptAccelKeyEditWindow(wxWindow* parent, CoptAccelKeyEdit& edit,
                                               std::function<void()> changed)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1)),
      m_edit(edit),
      m_changed(std::move(changed))
{
    // The hook runs before the dialog acts on Esc or Enter, so those keys can be captured too.
    Bind(wxEVT_CHAR_HOOK, &CoptAccelKeyEditWindow::OnCharHook, this);
    // Nothing is typed, pasted or offered in a menu: the box only shows the key.
    auto swallow = [this](wxEvent&) {
        m_edit.OnOtherKey();
        ShowText();
    };
    Bind(wxEVT_KEY_UP, swallow);
    Bind(wxEVT_CHAR, swallow);
    Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_RIGHT_UP, [](wxMouseEvent&) {});
    Bind(wxEVT_MIDDLE_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_MIDDLE_UP, [](wxMouseEvent&) {});
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_edit.OnKillFocus();
        ShowText();
        // The native control needs the focus event for its own caret handling.
        event.Skip();
    });
}

void CoptAccelKeyEditWindow::ShowText()
{
    const wxString text = wxString::FromUTF8(m_edit.GetText());
    // ChangeValue, unlike SetValue, sends no text event.
    if (GetValue() != text)
        ChangeValue(text);
    SetInsertionPointEnd();
}

void CoptAccelKeyEditWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB || event.GetKeyCode() == WXK_NUMPAD_TAB) {
        // The hook consumes Tab, so the focus has to be moved by hand.
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    m_edit.OnKeyDown(CoptAccelWxKeys::ToVirtualKey(event.GetKeyCode()), CoptAccelWxKeys::Modifiers(event));
    ShowText();
    if (m_changed)
        m_changed();
}
