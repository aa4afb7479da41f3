#pragma once

#include "CtaMiroAuiChild.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/frame/CframeProgress.h"

#include <wx/docview.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>

class CtoolTrsFileRunState;
class CdataDocParam;
class CtaMiroMainFrame;
class CtaMiroView;
class CtoolAnalyzeDlg;

// A translation document window: a tab of the main window holding the view, with its own
// progress bar under the view (AUI children have no status bar), its document parameters, the
// engine it works with while active, and its timers.
class CtaMiroChildFrame : public wxDocChildFrameAny<CtaMiroAuiChild, wxAuiMDIParentFrame>,
                          public CdataFrameWindow,
                          public CcmdFrameLink {
public:
    // The engine-response timer of a run.
    static constexpr unsigned kEngineTimerId = 36042;

    CtaMiroChildFrame(wxDocument* doc, CtaMiroView* view, CtaMiroMainFrame* parent, int direction);
    ~CtaMiroChildFrame() override;

    int GetDirection() const { return m_nTranKind; }
    CtaMiroMainFrame* GetMainFrame() const { return m_pMainFrame; }
    CtaMiroView* GetMiroView() const { return m_pView; }
    // The view is going: the window no longer reaches it.
    void ForgetView() { m_pView = nullptr; }
    // The main window is going first.
    void ForgetMainFrame() { m_pMainFrame = nullptr; }
    wxWindow* GetClientArea() { return this; }
    void SetViewWindow(wxWindow* window);
    CdataDocParam* GetDocParam() const { return m_pDocParam; }
    CengineAccessBase* GetEngine() const { return m_pEngine; }
    void SetEngine(CengineAccessBase* engine) { m_pEngine = engine; }

    // Progress: position 0 starts, position >= total ends (the text is cleared after delay ms).
    std::int64_t ShowProgress(int position, int total, const std::string& text, bool showTime, unsigned delay,
                              std::int64_t extra);
    void SetStatusText(const std::string& text);
    wxString GetProgressText() const;
    void ShowProgressBar(bool show);
    bool IsProgressBarShown() const;
    // The engine-response timer of a run (interval in ms); its expiry posts 36042 to the frame.
    void StartEngineTimer(int intervalMs);
    void KillEngineTimer();
    void AnimateIcon(bool start);
    // Tests: the clock of the progress texts.
    void SetProgressClock(CframeProgress::Clock clock) { m_progress = CframeProgress(std::move(clock)); }

    // CdataFrameWindow
    Kind GetFrameKind() const override { return Kind::ChildFrame; }
    bool HasWindow() const override { return !IsBeingDeleted(); }
    bool IsWindowVisible() const override { return IsShown(); }
    bool IsTranslating() const override;
    CengineAccessBase* GetEngineAccess(int) const override { return m_pEngine; }

    // The activation of this window (activate) or its leaving.
    void onMDIActivate(bool activate);

    // CcmdFrameLink
    CcmdViewLink* GetActiveView() override;
    CengineAccessBase* GetEngineAccess() override { return m_pEngine; }
    int GetTranKind() const override { return m_nTranKind; }
    CcmdTrsStateHolder& GetTrsStateHolder() override { return m_trsStates; }
    void SetEngineTimerId(unsigned id) override { m_nEngineTimerId = id; }
    unsigned GetEngineTimerId() const override { return m_nEngineTimerId; }
    void ShowProgress(const std::string& text, int32_t position, int32_t range, bool elapsed, int clearDelayMs) override;
    // The record of a file translation run this window serves.
    CtoolTrsFileRunState* GetFileRunState() override;
    void AnimateIcon(int on) override { AnimateIcon(on != 0); }
    const void* GetWindow() const override { return this; }
    CdataDocParam* GetDocParam() override { return m_pDocParam; }
    void ShowAnalyzeDialog(const std::vector<uint8_t>& data, int engineType) override;
    // The frame's analysis dialog (null when there is none or it closed itself) and where the last
    // one stood ((-1, -1, -1, -1) before any).
    CtoolAnalyzeDlg* GetAnalyzeDlg() const { return m_pAnalyzeDlg.get(); }
    wxRect GetAnalyzeDlgRect() const { return m_rcAnalyzeDlg; }

private:
    void OnActivateFrame(wxActivateEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnProgressBarCommand(wxCommandEvent& event);
    void placeGauge();
    void closeAnalyzeDialog();

    CtaMiroMainFrame* m_pMainFrame;
    CtaMiroView* m_pView;
    int m_nTranKind;
    std::unique_ptr<CtoolTrsFileRunState> m_pFileRun;
    CdataDocParam* m_pDocParam = nullptr;  // owned by the settings' frame map
    CengineAccessBase* m_pEngine = nullptr;  // not owned: the engine access lets it go
    wxStatusBar* m_wndProgressBar = nullptr;
    wxGauge* m_pGauge = nullptr;
    CframeProgress m_progress;
    wxTimer m_engineTimer;
    wxTimer m_clearTimer;
    wxTimer m_iconTimer;
    bool m_bIconPhase = true;
    CcmdTrsStateHolder m_trsStates;
    unsigned m_nEngineTimerId = kEngineTimerId;
    // The dialog deletes itself when the user closes it: the weak reference then reads null.
    wxWeakRef<CtoolAnalyzeDlg> m_pAnalyzeDlg;
    wxRect m_rcAnalyzeDlg{-1, -1, -1, -1};
};
