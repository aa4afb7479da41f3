#pragma once

#include "modules/edit/CeditNBookmarkDlg.h"
#include "modules/edit/CeditNWxSurface.h"
#include "modules/edit/CtaMiroEdit.h"
#include "modules/edit/IeditNWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <wx/timer.h>
#include <wx/window.h>

class wxMenu;

// The wx window of a pair editor: it owns its drawing surface and forwards every event to the edit
// control, which holds all the logic. Characters arrive as the toolkit's character events with
// their Unicode value (what the input method commits comes the same way) and the edit control turns
// them into Shift-JIS. The parent is the view whose client area the panes share.
class CeditNEditWnd : public wxWindow, public IeditNWindow
{
public:
    CeditNEditWnd(wxWindow* parent, CtaMiroEdit& edit);
    ~CeditNEditWnd() override;

    CeditNWxSurface& GetWxSurface() { return *m_surface; }
    CtaMiroEdit& GetEdit() { return m_edit; }

    // IeditNWindow
    IeditNSurface* GetSurface() override { return m_surface.get(); }
    void DetachEditor() override
    {
        m_timer.Stop();
        DisconnectIm();
        m_detached = true;
        SetEvtHandlerEnabled(false);
    }
    void GetOwnerClientSize(int32_t& width, int32_t& height) override;
    int32_t GetScrollBarWidth() override;
    void Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) override;
    bool IsShown() override { return wxWindow::IsShown(); }
    void SetFocus() override { wxWindow::SetFocus(); }
    bool IsShiftDown() override;
    bool IsControlDown() override;
    int32_t GetWheelLines() override { return 3; }
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasCapture() override { return wxWindow::HasCapture(); }
    void StartTimer(int32_t id, int32_t milliseconds) override;
    void StopTimer(int32_t id) override;
    void SetCursor(DeditNCursor cursor) override;
    // GTK has no call that opens or closes an input method: the wish is only recorded.
    void SetImeOpen(bool open) override { m_imeOpen = open; }
    bool IsImeOpenRequested() const { return m_imeOpen; }
    void SetDocModified(bool modified) override { m_modified = modified; }
    bool IsDocModified() const { return m_modified; }

    // The wx cursor of each of the display's cursor kinds.
    static wxStockCursor StockCursorOf(DeditNCursor cursor);
    // The editor's key code of a wx key, -1 for a key it does not take.
    static int32_t KeyCodeOf(int wxKey);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMenu(wxCommandEvent& event);
    void DisconnectIm();

    // The modifiers of the key or mouse event being handled: the editor asks for Shift and Control
    // as they were when the event happened, which the keyboard's state now may no longer tell.
    struct DeventKeys {
        bool shift = false, control = false;
    };
    class CeventKeysScope;
    std::optional<DeventKeys> m_eventKeys;

    CtaMiroEdit& m_edit;
    std::unique_ptr<CeditNWxSurface> m_surface;
    wxTimer m_timer;
    bool m_modified = false;
    bool m_imeOpen = false;
    bool m_detached = false;  // the edit control is gone
    CeditNWxBookmarkDialogs m_bookmarkDialogs{this};
    // The input method's composition signals, which set the edit control's composing flag.
    unsigned long m_preedit[2] = {0, 0};
};

// Context menus of the edit control from the program's resource file (edit_menus.xrc): menus 700,
// 701, 705, 818 and 819, with each item's resource name mapped to its command id.
class CeditNEditMenus
{
public:
    // Loads the resource file once; false when it cannot be read.
    static bool Load(const std::string& path);
    // The command id of an item's resource name, 0 when unknown.
    static int32_t CommandOf(const std::string& name);
    // The menu of a resource id with items disabled and removed; null when there is none.
    static std::unique_ptr<wxMenu> Make(int32_t menuId, const std::set<int32_t>& disabled,
                                        const std::set<int32_t>& removed);
    // Shows it at a point of the window, its labels first given the user's shortcut keys by
    // `relabel` (the options own the keys); the command chosen, 0 for none.
    static int32_t Track(wxWindow& window, int32_t menuId, const std::set<int32_t>& disabled,
                         const std::set<int32_t>& removed, int32_t x, int32_t y,
                         const std::function<void(wxMenu& menu)>& relabel);
};
