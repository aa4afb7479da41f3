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

#include <filesystem>
#include <functional>
#include <string>

class WxSession : public ::testing::Environment {
public:
    void SetUp() override
    {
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
        wxApp::SetInstance(m_base);
        wxEntryCleanup();
    }
    static inline wxAppConsole* m_base = nullptr;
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
    // The screen first (it holds the frame's own decorations and native bars), then each shown
    // window over it from its own client area: the screen of a virtual display is not always
    // brought up to date with what the windows painted.
    wxScreenDC screen;
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.GetSize());
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    std::function<void(wxWindow*)> paint = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            const wxSize size = child->GetClientSize();
            if (size.x > 0 && size.y > 0) {
                const wxPoint at = child->ClientToScreen(wxPoint(0, 0)) - rect.GetPosition();
                wxClientDC client(child);
                memory.Blit(at.x, at.y, size.x, size.y, &client, 0, 0);
            }
            paint(child);
        }
    };
    paint(frame);
    memory.SelectObject(wxNullBitmap);
    const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
}
