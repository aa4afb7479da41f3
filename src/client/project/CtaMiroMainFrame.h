#pragma once

#include <wx/mdi.h>

#include <memory>
#include <string>
#include <vector>

// The program's one main window; document windows open inside it. Files dropped on it, or handed
// over by a second start of the program, open as documents.
class CmsgApi;

class CtaMiroMainFrame : public wxMDIParentFrame {
public:
    // The application's exit command; a hidden start posts it to itself 500 ms after start-up.
    static constexpr int kAppExit = 57665;

    CtaMiroMainFrame();
    ~CtaMiroMainFrame() override;

    // The message object every window reaches through the main window.
    CmsgApi& GetMsgApi() { return *m_pMsgApi; }

    // Brings the window to the front (restoring it when minimised), then opens each file.
    void TakeFiles(const std::vector<std::string>& names);
    // A hidden start: the window stays hidden and closes itself shortly after start-up.
    void ExitAfterHiddenStart();

private:
    void OnDropFiles(wxDropFilesEvent& event);
    void OnAppExit(wxCommandEvent& event);

    std::unique_ptr<CmsgApi> m_pMsgApi;
};
