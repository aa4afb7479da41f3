#pragma once

// What every test that starts the program's windows shares: one wx session for the whole test
// binary (register it with ::testing::AddGlobalTestEnvironment(new WxSession)) and screenshots
// saved in the build tree.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "ScreenPixels.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class WxSession : public ::testing::Environment {
public:
    // Test files built into one program may each register a session: the first starts wx, the
    // last one to end stops it.
    void SetUp() override
    {
        if (m_sessions++ > 0)
            return;
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char arg0[] = "brennic";
        static char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxImage::AddHandler(new wxPNGHandler);
        m_base = wxApp::GetInstance();
    }
    void TearDown() override
    {
        if (--m_sessions > 0)
            return;
        wxApp::SetInstance(m_base);
        wxEntryCleanup();
    }
    static inline wxAppConsole* m_base = nullptr;
    static inline int m_sessions = 0;
};

// Saves what a window shows now as a PNG in the build tree.
inline wxImage shoot(wxWindow* window, const std::string& name)
{
    window->Update();
    wxClientDC screen(window);
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
    return shot.ConvertToImage();
}

// The whole window as a person sees it, with its menu bar and status bar, once everything in it
// has painted.
inline void shootFrame(wxWindow* frame, const std::string& name)
{
    frame->Raise();
    frame->Refresh();
    for (int i = 0; i < 6; ++i) {
        frame->Update();
        if (wxTheApp)
            wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    // What the X server shows, as a person would see it. The toolkit's own screen context can hand
    // back a picture it read earlier, so the server's pixels are read instead.
    const wxRect rect = frame->GetScreenRect();
    wxImage shot(rect.GetSize());
    std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), rect.x, rect.y, rect.width, rect.height);
    if (rgb.size() == static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3)
        std::copy(rgb.begin(), rgb.end(), shot.GetData());
    const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
}
