/*
 * Shows a bitmap in a borderless top-level window and drives it with two timers, one for the
 * fade-in and one for the automatic hide. LoadFromFile comes before ShowSplash, because it sets
 * the size, position and shape that showing relies on. The hide timer, user input and the owner's
 * own call all end in HideSplash, which acts once and then gives the window to wx for deletion. A
 * pointer the owner keeps must not be used after that.
 */
#include "project/CsplashWnd.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/region.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// Both fades use this count: 500 / 10 gives 50 ms between fade-in ticks, 200 / 10 gives 20 ms per
// fade-out step.
constexpr int kFadeSteps = 10;

}  // namespace

CsplashWnd::CsplashWnd(wxWindow* parent, int autoHideMs, int flags)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, 240),
              wxFRAME_SHAPED | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_TOOL_WINDOW),
      m_pParent(parent),
      m_nAutoHide(autoHideMs),
      m_nFlags(flags),
      m_hideTimer(this),
      m_fadeTimer(this)
{
    // The wxAutoBufferedPaintDC in onPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CsplashWnd::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HideSplash(); }, m_hideTimer.GetId());
    Bind(wxEVT_TIMER, &CsplashWnd::onFade, this, m_fadeTimer.GetId());
    if (m_nFlags & kHideOnInput) {
        for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
            Bind(type, [this](wxMouseEvent&) { HideSplash(); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent&) { HideSplash(); });
    }
}

bool CsplashWnd::IsWanted(bool automation, bool hiddenStart, int splashSetting)
{
    return !automation && !hiddenStart && splashSetting != 0;
}

bool CsplashWnd::LoadFromFile(const std::string& path, int red, int green, int blue)
{
    if (!std::filesystem::is_regular_file(path))
        return false;
    wxBitmap picture;
    if (!picture.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP) || !picture.IsOk())
        return false;
    m_bitmap = picture;
    const wxSize size = m_bitmap.GetSize();
    SetClientSize(size);
    m_pos = GetPosition();
    // The screen wins when both centring flags are set. A 400x300 picture in a 1920x1040 work area
    // at (0, 0) lands at (760, 370).
    if (m_nFlags & kCentreScreen) {
        const wxRect work = wxDisplay(0u).GetClientArea();
        m_pos = work.GetPosition() + wxPoint((work.width - size.x) / 2, (work.height - size.y) / 2);
    } else if ((m_nFlags & kCentreParent) && m_pParent) {
        const wxRect rect = m_pParent->GetScreenRect();
        m_pos = rect.GetPosition() + wxPoint((rect.width - size.x) / 2, (rect.height - size.y) / 2);
    }
    if (red >= 0 && green >= 0 && blue >= 0)
        SetShape(wxRegion(m_bitmap, wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                             static_cast<unsigned char>(blue))));
    return true;
}

void CsplashWnd::ShowSplash()
{
    if (m_bGone)
        return;
    Move(m_pos);
    if ((m_nFlags & kFadeIn) && CanSetTransparent()) {
        // Opacity drops to zero before the window appears, so it does not flash up at full
        // strength before the first tick.
        m_nAlpha = 0;
        SetTransparent(0);
        m_fadeTimer.Start(500 / kFadeSteps);
    }
    ShowWithoutActivating();
    m_bShown = true;
    if (m_nAutoHide != 0)
        m_hideTimer.StartOnce(m_nAutoHide);
}

void CsplashWnd::onFade(wxTimerEvent&)
{
    // The step is 255 / 10 + 1 = 26, so nine ticks reach 234 and the tenth is capped at 255; a
    // step of 25 would need an eleventh.
    m_nAlpha = std::min(255, m_nAlpha + 255 / kFadeSteps + 1);
    SetTransparent(static_cast<wxByte>(m_nAlpha));
    if (m_nAlpha >= 255)
        m_fadeTimer.Stop();
}

void CsplashWnd::HideSplash()
{
    if (m_bGone)
        return;
    m_bGone = true;
    m_hideTimer.Stop();
    m_fadeTimer.Stop();
    if (m_bShown && (m_nFlags & kFadeOut) && CanSetTransparent()) {
        // A short fade (200 ms): the start-up waits for it rather than leaving a half-faded window.
        for (int step = kFadeSteps - 1; step >= 0; --step) {
            // Runs through 229, 204 and so on down to 0. No events are handled inside this loop,
            // so Update has to paint directly.
            SetTransparent(static_cast<wxByte>(255 * step / kFadeSteps));
            Update();
            wxMilliSleep(200 / kFadeSteps);
        }
    }
    Hide();
    m_bShown = false;
    // wx deletes a top-level window later, not inside this call, so the window's own event
    // handlers can come through here.
    Destroy();
}

void CsplashWnd::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0, false);
}
