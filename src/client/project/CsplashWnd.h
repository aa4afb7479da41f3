#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

// The start-up picture: a borderless window showing a bitmap, optionally shaped to it (the pixels of
// one colour left out), faded in and out, and hidden after a time or on a click or key.
class CsplashWnd : public wxFrame {
public:
    static constexpr int kFadeIn = 0x01;
    static constexpr int kFadeOut = 0x02;
    static constexpr int kShadow = 0x04;
    static constexpr int kCentreScreen = 0x08;
    static constexpr int kCentreParent = 0x10;
    static constexpr int kHideOnInput = 0x20;

    // autoHideMs: the window hides itself that long after it is shown; 0 never.
    CsplashWnd(wxWindow* parent, int autoHideMs, int flags);

    // Loads the picture (a BMP file) and works out the window's place; red, green and blue give the
    // colour left out of the window's shape (any of them -1: the window stays rectangular). False
    // when the file cannot be loaded.
    bool LoadFromFile(const std::string& path, int red = -1, int green = -1, int blue = -1);
    // Shows the window at its place, without taking the focus.
    void ShowSplash();
    // Hides the window (fading out when asked) and destroys it; harmless when it is gone.
    void HideSplash();
    bool IsSplashShown() const { return m_bShown; }
    const wxBitmap& GetPicture() const { return m_bitmap; }

    // Whether a start shows the splash: not by automation, not a hidden start, and the settings'
    // FRAME/Splash not 0.
    static bool IsWanted(bool automation, bool hiddenStart, int splashSetting);

private:
    void onPaint(wxPaintEvent& event);
    void onFade(wxTimerEvent& event);

    wxWindow* m_pParent;
    int m_nAutoHide;
    int m_nFlags;
    wxBitmap m_bitmap;
    wxPoint m_pos;
    wxTimer m_hideTimer;
    wxTimer m_fadeTimer;
    int m_nAlpha = 0;
    bool m_bShown = false;
    bool m_bGone = false;
};
