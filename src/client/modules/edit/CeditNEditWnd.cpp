/*
 * Hosts the edit control in a wxWidgets window and runs its context menus. Events come in through
 * the bound handlers, are translated into the control's own codes and passed to m_edit, which
 * calls back here for mouse capture, the timer, the cursor and the modifier keys. Drawing goes
 * through m_surface, which is resized along with the window and copied out on paint. The control
 * is held by reference and not owned. The menus come from an XRC resource, which must be loaded
 * before Make or Track can find anything.
 */
#include "modules/edit/CeditNEditWnd.h"

#include "modules/edit/CeditNGtkIm.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>

namespace {
constexpr int kCommandBase = 0;  // menu items carry the command id itself
}  // namespace

// wxWANTS_CHARS lets Tab and Enter reach the editor instead of moving between controls, and a full
// repaint on resizing is requested because the text layout depends on the window size.
CeditNEditWnd::CeditNEditWnd(wxWindow* parent, CtaMiroEdit& edit)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_edit(edit), m_timer(this)
{
    // The paint handler draws the whole area itself, so the system must not erase the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The surface is created before the handlers are bound, because the paint and size handlers
    // use it without a test.
    m_surface = std::make_unique<CeditNWxSurface>(this);
    Bind(wxEVT_PAINT, &CeditNEditWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CeditNEditWnd::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &CeditNEditWnd::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CeditNEditWnd::OnChar, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                      wxEVT_MOUSEWHEEL})
        Bind(type, &CeditNEditWnd::OnMouse, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                      wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_TOP,
                      wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &CeditNEditWnd::OnScroll, this);
    Bind(wxEVT_SET_FOCUS, &CeditNEditWnd::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CeditNEditWnd::OnFocus, this);
    Bind(wxEVT_TIMER, &CeditNEditWnd::OnTimer, this);
    Bind(wxEVT_SET_CURSOR, &CeditNEditWnd::OnSetCursor, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CeditNEditWnd::OnCaptureLost, this);
    Bind(wxEVT_MENU, &CeditNEditWnd::OnMenu, this);
    // The control keeps a pointer to a member of this window, so the destructor has to take it
    // back.
    m_edit.SetBookmarkDialogs(&m_bookmarkDialogs);
    // Mouse-over lookups wait while the input method composes.
    m_preedit[0] = editim::ConnectPreedit(*this, true, [](void* edit) { static_cast<CtaMiroEdit*>(edit)->SetComposing(true); }, &m_edit);
    // The callbacks capture nothing and receive the control through the void pointer, so it must
    // stay alive until DisconnectIm has run.
    m_preedit[1] = editim::ConnectPreedit(*this, false, [](void* edit) { static_cast<CtaMiroEdit*>(edit)->SetComposing(false); }, &m_edit);
}

void CeditNEditWnd::DisconnectIm()
{
    // Each id is cleared after use, so that the destructor does not disconnect the same handler a
    // second time.
    for (unsigned long& id : m_preedit) {
        editim::Disconnect(*this, id);
        id = 0;
    }
}

CeditNEditWnd::~CeditNEditWnd()
{
    // The timer and the input method are stopped first, so that neither can call into the control
    // during destruction.
    m_timer.Stop();
    DisconnectIm();
    // A detached window leaves the control untouched.
    if (!m_detached) m_edit.SetBookmarkDialogs(nullptr);
    // wxWidgets requires a window to give up the mouse capture before it is destroyed.
    if (wxWindow::HasCapture()) wxWindow::ReleaseMouse();
}

void CeditNEditWnd::GetOwnerClientSize(int32_t& width, int32_t& height)
{
    // The size is that of the parent's client area; the window's own is used only when it has no
    // parent.
    const wxSize s = GetParent() ? GetParent()->GetClientSize() : GetClientSize();
    width = s.x;
    height = s.y;
}

int32_t CeditNEditWnd::GetScrollBarWidth()
{
    return wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

void CeditNEditWnd::Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    // A negative height is raised to 0, because wxWidgets treats -1 as "use the default" and not
    // as a size.
    SetSize(x, y, width, std::max(height, 0));
    // The surface follows the client size, which leaves out the scroll bar, and not the outer size
    // passed in.
    m_surface->Resize(GetClientSize());
    if (repaint) Refresh(false);
}

// Holds an event's modifiers for the time its handler runs.
class CeditNEditWnd::CeventKeysScope {
public:
    CeventKeysScope(CeditNEditWnd& window, const wxKeyboardState& keys) : m_window(window)
    {
        m_window.m_eventKeys = DeventKeys{keys.ShiftDown(), keys.ControlDown()};
    }
    // Once the handler has returned, the modifier queries go back to the live keyboard.
    ~CeventKeysScope() { m_window.m_eventKeys.reset(); }
    // A copy would clear the held modifiers when it was destroyed, while the handler was still
    // running.
    CeventKeysScope(const CeventKeysScope&) = delete;
    CeventKeysScope& operator=(const CeventKeysScope&) = delete;

private:
    CeditNEditWnd& m_window;
};

bool CeditNEditWnd::IsShiftDown()
{
    // The state stored with the event is preferred, since the key may have been released before
    // the event was handled. Outside a key or mouse handler, such as during a timer tick, the
    // keyboard is asked directly.
    return m_eventKeys ? m_eventKeys->shift : wxGetKeyState(WXK_SHIFT);
}

bool CeditNEditWnd::IsControlDown()
{
    return m_eventKeys ? m_eventKeys->control : wxGetKeyState(WXK_CONTROL);
}

void CeditNEditWnd::CaptureMouse()
{
    // wxWidgets keeps a stack of captures, so capturing twice would also need two releases.
    if (!wxWindow::HasCapture()) wxWindow::CaptureMouse();
}

void CeditNEditWnd::ReleaseMouse()
{
    // Releasing a capture that is not held is an error in wxWidgets, hence the test.
    if (wxWindow::HasCapture()) wxWindow::ReleaseMouse();
}

void CeditNEditWnd::StartTimer(int32_t, int32_t milliseconds)
{
    // The window has a single timer, so the id is ignored and starting it again replaces the
    // interval.
    m_timer.Start(milliseconds);
}

void CeditNEditWnd::StopTimer(int32_t)
{
    m_timer.Stop();
}

wxStockCursor CeditNEditWnd::StockCursorOf(DeditNCursor cursor)
{
    switch (cursor) {
    case DeditNCursor::kBeam: return wxCURSOR_IBEAM;
    case DeditNCursor::kNumber: return wxCURSOR_RIGHT_ARROW;  // selects whole sentences
    case DeditNCursor::kPin: return wxCURSOR_HAND;            // locks a translation
    case DeditNCursor::kBookmark: return wxCURSOR_POINT_RIGHT;
    case DeditNCursor::kArrow:
    default: return wxCURSOR_ARROW;
    }
}

void CeditNEditWnd::SetCursor(DeditNCursor cursor)
{
    wxWindow::SetCursor(wxCursor(StockCursorOf(cursor)));
}

// Maps a wxWidgets key to the control's numbering, where 0 to 11 follow the order that
// CeditNEditBase::OnKeyDown expects. The numeric keypad shares the codes of the main keys. Other
// keys give -1 and go on as characters.
int32_t CeditNEditWnd::KeyCodeOf(int key)
{
    switch (key) {
    case WXK_TAB: return 0;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return 1;
    case WXK_BACK: return 2;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return 3;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return 4;
    case WXK_END:
    case WXK_NUMPAD_END: return 5;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return 6;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return 7;
    case WXK_UP:
    case WXK_NUMPAD_UP: return 8;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return 9;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return 10;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return 11;
    case WXK_ESCAPE: return CtaMiroEdit::kKeyEscape;
    case WXK_MENU:
    case WXK_WINDOWS_MENU: return CtaMiroEdit::kKeyApps;
    default: return -1;
    }
}

void CeditNEditWnd::OnPaint(wxPaintEvent&)
{
    // The paint DC has to be created in each paint event, because this is what marks the area as
    // painted; without it the event would come again endlessly on some platforms.
    wxPaintDC dc(this);
    m_surface->PaintTo(dc);
}

void CeditNEditWnd::OnSize(wxSizeEvent& event)
{
    // The surface is resized before the redraw, so that the new layout is drawn at the new size.
    m_surface->Resize(GetClientSize());
    m_edit.Redraw(int16_t{1}, 1, -1, int16_t{6});
    event.Skip();
}

void CeditNEditWnd::OnKeyDown(wxKeyEvent& event)
{
    // A key event that is not skipped produces no character event, so a handled key is not typed
    // as well. Backspace, for example, does not arrive a second time as character 8.
    const int32_t code = KeyCodeOf(event.GetKeyCode());
    const CeventKeysScope keys(*this, event);
    // Escape and the menu key only matter to the edit control; other keys go on as characters.
    if (code < 0 || !m_edit.OnKeyDownMsg(code)) event.Skip();
}

void CeditNEditWnd::OnChar(wxKeyEvent& event)
{
    // A character with Ctrl or Alt is a shortcut or a menu's mnemonic, not text: it goes on to the
    // window (Alt+F opens the ファイル menu rather than typing "f").
    const wxChar ch = event.GetUnicodeKey();
    // The tests run from left to right, so OnCharMsg sees only plain characters. WXK_NONE is what
    // keys without a character give, such as the function keys.
    if (ch == WXK_NONE || event.ControlDown() || event.AltDown() || !m_edit.OnCharMsg(static_cast<char32_t>(ch)))
        event.Skip();
}

void CeditNEditWnd::OnMouse(wxMouseEvent& event)
{
    const int32_t x = event.GetX(), y = event.GetY();
    const wxEventType type = event.GetEventType();
    const CeventKeysScope keys(*this, event);
    if (type == wxEVT_LEFT_DOWN) {
        // The focus is taken before the click is handled, so that the keys typed next come to this
        // window.
        SetFocus();
        m_edit.OnLButtonDownMsg(x, y);
    } else if (type == wxEVT_LEFT_UP) {
        m_edit.OnLButtonUpMsg(x, y);
    } else if (type == wxEVT_LEFT_DCLICK) {
        m_edit.OnLButtonDblClkMsg(x, y);
    } else if (type == wxEVT_MOTION) {
        m_edit.OnMouseMoveMsg(x, y, event.LeftIsDown());
    } else if (type == wxEVT_RIGHT_DOWN) {
        m_edit.OnRButtonDownMsg(x, y);
    } else if (type == wxEVT_RIGHT_UP) {
        m_edit.OnRButtonUpMsg(x, y);
    } else if (type == wxEVT_MOUSEWHEEL) {
        // Horizontal wheel movement is ignored. The delta is the rotation that makes up one notch,
        // so the control can scale the movement itself.
        if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) m_edit.OnMouseWheel(event.GetWheelRotation(), event.GetWheelDelta());
    }
    event.Skip();
}

void CeditNEditWnd::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType t = event.GetEventType();
    int32_t code = -1;
    // Event types in wxWidgets are values set at run time and not constants, so they cannot be the
    // cases of a switch.
    if (t == wxEVT_SCROLLWIN_LINEUP) code = CeditNEditBase::kVsLineUp;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN) code = CeditNEditBase::kVsLineDown;
    else if (t == wxEVT_SCROLLWIN_PAGEUP) code = CeditNEditBase::kVsPageUp;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN) code = CeditNEditBase::kVsPageDown;
    else if (t == wxEVT_SCROLLWIN_THUMBTRACK) code = CeditNEditBase::kVsThumbTrack;
    else if (t == wxEVT_SCROLLWIN_THUMBRELEASE) code = CeditNEditBase::kVsThumbPosition;
    else if (t == wxEVT_SCROLLWIN_TOP) code = CeditNEditBase::kVsTop;
    else if (t == wxEVT_SCROLLWIN_BOTTOM) code = CeditNEditBase::kVsBottom;
    if (code >= 0) m_edit.OnVScrollMsg(code, event.GetPosition());
}

void CeditNEditWnd::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        m_edit.OnSetFocus();
    else
        m_edit.OnKillFocus();
    // Focus events must be skipped, or the native handling of the focus would not take place.
    event.Skip();
}

void CeditNEditWnd::OnTimer(wxTimerEvent&)
{
    // The id 1 is the one the mouse handling passes when it starts the autoscroll timer.
    m_edit.OnTimer(1);
}

void CeditNEditWnd::OnSetCursor(wxSetCursorEvent& event)
{
    m_edit.OnSetCursorMsg();
    event.Skip();
}

void CeditNEditWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone when this event arrives, so only the timer is stopped and
    // nothing is released. wxWidgets expects a window that captures the mouse to handle this
    // event.
    m_timer.Stop();
}

void CeditNEditWnd::OnMenu(wxCommandEvent& event)
{
    // A command the control does not know goes on to the parent windows.
    if (!m_edit.OnCommand(event.GetId() - kCommandBase)) event.Skip();
}

// ----------------------------------------------------------------------------------------------
// Context menus

bool CeditNEditMenus::Load(const std::string& path)
{
    // The last path loaded is remembered, so repeated calls do not read the resource again. It is
    // stored only after success, so a failed load is tried again next time.
    static std::string loaded;
    if (loaded == path) return true;
    wxXmlResource::Get()->InitAllHandlers();
    if (!wxXmlResource::Get()->Load(wxString::FromUTF8(path))) return false;
    loaded = path;
    return true;
}

int32_t CeditNEditMenus::CommandOf(const std::string& name)
{
    // The command number is part of the resource name: "IDM_40123" gives 40123. Other names give
    // 0, as does a name with no digits after the prefix.
    if (name.rfind("IDM_", 0) != 0) return 0;
    return std::atoi(name.c_str() + 4);
}

namespace {
// Gives each item its command id and applies the disabled and removed sets, submenus included.
void Prepare(wxMenu& menu, const std::set<int32_t>& disabled, const std::set<int32_t>& removed)
{
    // Items are visited from the last to the first, because destroying one moves those behind it
    // up and a forward loop would skip the next.
    for (size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        if (item->IsSubMenu()) {
            Prepare(*item->GetSubMenu(), disabled, removed);
            continue;
        }
        if (item->IsSeparator()) continue;
        // XRC gives items numeric ids of its own, so the resource name is looked up from the id to
        // get at the command. This has to happen before SetId replaces that id.
        const int32_t id = CeditNEditMenus::CommandOf(wxXmlResource::Get()->FindXRCIDById(item->GetId()).ToStdString());
        if (id == 0) continue;
        if (removed.count(id)) {
            // Destroy deletes the item as well, so it must not be touched afterwards.
            menu.Destroy(item);
            continue;
        }
        item->SetId(id);
        if (disabled.count(id)) item->Enable(false);
    }
}
}  // namespace

std::unique_ptr<wxMenu> CeditNEditMenus::Make(int32_t menuId, const std::set<int32_t>& disabled,
                                               const std::set<int32_t>& removed)
{
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("IDR_MENU_" + std::to_string(menuId)));
    // A menu that is not in the resource gives null, which Track answers with 0.
    if (menu) Prepare(*menu, disabled, removed);
    return menu;
}

// Shows the menu at the given window position and waits for the choice. The result is the command
// id, or 0 when the menu is missing or was closed without a choice; running the command is left to
// the caller.
int32_t CeditNEditMenus::Track(wxWindow& window, int32_t menuId, const std::set<int32_t>& disabled,
                               const std::set<int32_t>& removed, int32_t x, int32_t y,
                               const std::function<void(wxMenu& menu)>& relabel)
{
    std::unique_ptr<wxMenu> menu = Make(menuId, disabled, removed);
    if (!menu) return 0;
    // Relabelling comes after Make, when the items already carry their command ids and the removed
    // ones are gone.
    if (relabel) relabel(*menu);
    const int chosen = window.GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
    return chosen == wxID_NONE ? 0 : chosen;
}
