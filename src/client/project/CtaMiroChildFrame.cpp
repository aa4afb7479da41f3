/*
 * Runs one translation tab: its parameters, the engine it works with, a progress bar under the
 * view and three timers. The path that joins them is onMDIActivate, which obtains an engine
 * through the main window, keeps it in m_pEngine and applies the parameters to it and the view.
 * The main window and the view can go first and are then cleared through ForgetMainFrame and
 * ForgetView, so the code tests both pointers before use. The destructor withdraws what was
 * registered elsewhere under this window's address.
 */
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroStatusBar.h"
#include "project/CtoolAnalyzeDlg.h"

#include "modules/data/CdataAppParam.h"
#include "modules/tool/CtoolTrsFileRun.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"
#include "modules/frame/CframeActivation.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"
#include "modules/opt/CoptAccelKeyRouter.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"

#include <wx/sizer.h>

#include <algorithm>
#include <chrono>

namespace {

// wxTimer ids, by which OnTimer tells its events apart. kEngineTimer is not kEngineTimerId, the
// menu command 36042 that the expiry is turned into.
enum { kClearTimer = 1, kEngineTimer, kIconTimer };

// Null when the running application is not a CtaMiroApp, so callers test the result.
CdataAppParam* appParam()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    return app ? app->GetAppParam() : nullptr;
}

// A steady clock, so that a change of the system time cannot make an elapsed time jump or turn
// negative. Only the difference of two readings has a meaning.
std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CtaMiroChildFrame::CtaMiroChildFrame(wxDocument* doc, CtaMiroView* view, CtaMiroMainFrame* parent, int direction)
    : m_pMainFrame(parent), m_pView(view), m_nTranKind(direction), m_progress(steadyMs),
      m_engineTimer(this, kEngineTimer), m_clearTimer(this, kClearTimer), m_iconTimer(this, kIconTimer)
{
    // The document parameters come first: the view's panes read them when they are made.
    if (auto* param = appParam()) {
        std::unique_ptr<CdataDocParam> made;
        if (direction == 0)
            made = std::make_unique<CdataDocParamEJ>(param, this);
        else
            made = std::make_unique<CdataDocParamJE>(param, this);
        made->LoadAll(nullptr);
        m_pDocParam = made.get();
        // The settings own the parameters from here on, under this window as the key. m_pDocParam
        // is a plain pointer that must not be used after RemoveDocParam.
        param->SetDocParam(this, made.release());
    }
    Create(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString());

    m_wndProgressBar = new CtaMiroStatusBar(this, CtaMiroMenus::WxId(59393), wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
    // Field 0 stretches and carries the text; field 1 is 300 pixels wide and is the place of the
    // gauge.
    const int widths[] = {-1, 300};
    const int styles[] = {wxSB_FLAT, wxSB_FLAT};
    m_wndProgressBar->SetFieldsCount(2, widths);
    m_wndProgressBar->SetStatusStyles(2, styles);
    m_pGauge = new wxGauge(m_wndProgressBar, wxID_ANY, 100);
    m_pGauge->Hide();
    // The status bar does not lay out child windows in its fields, so the gauge is moved by hand
    // at each resize. Skip lets the bar handle the event too.
    m_wndProgressBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        placeGauge();
        e.Skip();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndProgressBar, 0, wxEXPAND);
    SetSizer(sizer);
    auto* param = appParam();
    ShowProgressBar(!param || param->GetFrameSetting().ProgressBar != 0);

    Bind(wxEVT_ACTIVATE, &CtaMiroChildFrame::OnActivateFrame, this);
    Bind(wxEVT_TIMER, &CtaMiroChildFrame::OnTimer, this);
    Bind(wxEVT_MENU, &CtaMiroChildFrame::OnProgressBarCommand, this, CtaMiroMenus::WxId(59393));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(IsProgressBarShown()); }, CtaMiroMenus::WxId(59393));
    // The document window's shortcuts, from the table of its direction; keys the table lacks go
    // on to the main window's.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Table 611 serves direction 0 and 612 the other, the same numbers as the menu bars loaded
        // below. A result of 0 means that the table lacks the key.
        const uint32_t command = CoptAccelKeyRouter::Translate(e, m_nTranKind == 0 ? 611 : 612);
        if (command == 0) {
            e.Skip();
            return;
        }
        if (m_pMainFrame) {
            m_pMainFrame->RunCommand(command);
            return;
        }
        wxCommandEvent run(wxEVT_MENU, CtaMiroMenus::WxId(command));
        run.SetEventObject(this);
        ProcessWindowEvent(run);
    });
    parent->OnChildCreated(this);
    if (auto* bar = CtaMiroMenus::LoadMenuBar(direction == 0 ? 611 : 612))
        SetMenuBar(bar);
}

CtaMiroChildFrame::~CtaMiroChildFrame()
{
    CtoolTrsFileRun::ForgetFrame(this);
    // What was posted to the window, and its timers, go with it.
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
        app->GetCommandQueue().RemoveTarget(this);
    // Null if the main window went first. Its engine access is out of reach then, so the release
    // is left out with the rest.
    if (m_pMainFrame) {
        m_pMainFrame->OnChildDestroyed(this);
        m_pMainFrame->GetEngineAccess().Release(this);
    }
    if (auto* param = appParam())
        param->RemoveDocParam(this);
    m_pEngine = nullptr;
    closeAnalyzeDialog();
}

// The rectangle is read while the dialog still exists, so that the next one can open in the same
// place. The reference is cleared by hand because wxWidgets may delete a top-level window some
// time after Destroy, and until then the reference would still lead to it.
void CtaMiroChildFrame::closeAnalyzeDialog()
{
    if (CtoolAnalyzeDlg* dialog = m_pAnalyzeDlg.get()) {
        m_rcAnalyzeDlg = dialog->GetRect();
        m_pAnalyzeDlg = nullptr;
        dialog->Destroy();
    }
}

// Keeps at most one dialog per window. The old one has to be closed first, since that is what puts
// its position into m_rcAnalyzeDlg for the new one.
void CtaMiroChildFrame::ShowAnalyzeDialog(const std::vector<uint8_t>& data, int engineType)
{
    closeAnalyzeDialog();
    wxWindow* owner = m_pView && m_pView->GetViewWindow() ? m_pView->GetViewWindow() : this;
    auto* dialog = new CtoolAnalyzeDlg(owner, data, engineType, m_rcAnalyzeDlg);
    m_pAnalyzeDlg = dialog;
    dialog->Show();
}

// Index 0 puts the view above the progress bar, and proportion 1 gives it the height the bar
// leaves.
void CtaMiroChildFrame::SetViewWindow(wxWindow* window)
{
    GetSizer()->Insert(0, window, 1, wxEXPAND);
    Layout();
}

bool CtaMiroChildFrame::IsTranslating() const
{
    auto* pane = m_pView ? m_pView->GetEdit() : nullptr;
    return pane && pane->IsTrsBusy();
}

void CtaMiroChildFrame::OnActivateFrame(wxActivateEvent& event)
{
    wxBusyCursor wait;
    onMDIActivate(event.GetActive());
    event.Skip();
}

// Gathers the state of the view, lets CframeActivation work out the engine, then carries out what
// the result asks for. If tookPart is false, the method ends before it stores an engine or tells
// the main window. On leaving, m_pEngine is replaced as well, before the early return.
void CtaMiroChildFrame::onMDIActivate(bool activate)
{
    if (!m_pMainFrame)
        return;
    DframeActivationView state;
    auto* pane = m_pView ? m_pView->GetEdit() : nullptr;
    state.hasView = m_pView != nullptr;
    state.hasEdit = pane != nullptr;
    state.trsBusy = pane && pane->IsTrsBusy();
    auto* param = appParam();
    const int timeout = 60000;
    const auto result = CframeActivation::OnMDIActivate(m_pMainFrame->GetEngineAccess(), m_nTranKind, activate, this,
                                                        state, timeout, m_pEngine);
    if (!result.tookPart)
        return;
    m_pEngine = result.engine;
    if (!activate) {
        if (m_pView)
            closeAnalyzeDialog();
        m_pMainFrame->OnChildDeactivated(this);
        return;
    }
    if (param)
        param->SetLastActivatedFrame(this);
    // The run state is made the first time (the edit control's command 36109).
    if (result.initTrsState && pane)
        pane->RunCommand(36109);
    // The view takes the editor settings also while no engine is connected.
    if (result.applyParams && m_pDocParam)
        m_pDocParam->ApplyToEngine(m_pEngine, m_pView);
    m_pMainFrame->OnChildActivated(this);
    if (m_pView)
        m_pView->RefreshJumpDialog();
    if (!result.markedOnly && pane && pane->GetWindow()->IsShown()) {
        pane->Activate();
        // The notebook's tab takes the keyboard once it has shown the window, after this: the pair
        // editor takes it back then, so the window's commands are there without a click.
        CallAfter([this] {
            // Looked up afresh, because the view may have gone or another tab come to the front
            // before this runs.
            auto* again = m_pView ? m_pView->GetEdit() : nullptr;
            if (again && again->GetWindow()->IsShown() && m_pMainFrame && m_pMainFrame->GetActiveChild() == this)
                again->Activate();
        });
    }
}

void CtaMiroChildFrame::OnTimer(wxTimerEvent& event)
{
    switch (event.GetId()) {
    case kEngineTimer: {
        CtraceApi::TraceInfo("CtaMiroChildFrame.cpp", __LINE__, 2);
        CtraceApi::TraceFile("--- 一文翻訳時のタイムアウト発生 ---\n");
        m_engineTimer.Stop();
        // The run takes the expiry as the engine's answer.
        CallAfter([this] {
            // Sent as a menu command so that it takes the path of the window's other commands, and
            // only after the timer handler has returned.
            wxCommandEvent answer(wxEVT_MENU, CtaMiroMenus::WxId(kEngineTimerId));
            answer.SetEventObject(this);
            ProcessWindowEvent(answer);
        });
        break;
    }
    case kClearTimer:
        m_clearTimer.Stop();
        m_progress.Clear();
        m_wndProgressBar->SetStatusText(wxString(), 0);
        break;
    case kIconTimer:
        m_bIconPhase = !m_bIconPhase;  // the tab icon itself stays as it is
        break;
    default: event.Skip(); break;
    }
}

// m_progress works out the text, percentage and clear delay, and this method copies them to the
// bar. A percentage of 0 or more shows the gauge, a negative one hides it. A positive delay starts
// the clear timer, or restarts it if it is running.
std::int64_t CtaMiroChildFrame::ShowProgress(int position, int total, const std::string& text, bool showTime,
                                             unsigned delay, std::int64_t extra)
{
    const auto elapsed = m_progress.ShowProgress(position, total, text, showTime, delay, extra);
    m_wndProgressBar->SetStatusText(wxString::FromUTF8(m_progress.GetText()), 0);
    if (m_progress.GetPercent() >= 0) {
        placeGauge();
        m_pGauge->SetValue(m_progress.GetPercent());
        m_pGauge->Show();
    } else {
        m_pGauge->Hide();
    }
    if (m_progress.GetClearDelay() > 0)
        m_clearTimer.StartOnce(static_cast<int>(m_progress.GetClearDelay()));
    return elapsed;
}

// A negative delay becomes 0 before the cast; -1 would otherwise turn into a delay of 4294967295
// ms.
void CtaMiroChildFrame::ShowProgress(const std::string& text, int32_t position, int32_t range, bool elapsed,
                                     int clearDelayMs)
{
    ShowProgress(position, range, text, elapsed, static_cast<unsigned>(std::max(clearDelayMs, 0)), 0);
}

CcmdViewLink* CtaMiroChildFrame::GetActiveView() { return m_pView; }

// The gauge leaves 2 pixels free on each side: a field of 300 by 20 gives a gauge of 296 by 16.
void CtaMiroChildFrame::placeGauge()
{
    wxRect rect;
    if (m_pGauge && m_wndProgressBar->GetFieldRect(1, rect))
        m_pGauge->SetSize(rect.Deflate(2));
}

// Writes to field 0 past m_progress, so the next progress text replaces it, and a clear timer
// still running wipes it.
void CtaMiroChildFrame::SetStatusText(const std::string& text)
{
    m_wndProgressBar->SetStatusText(wxString::FromUTF8(text), 0);
}

wxString CtaMiroChildFrame::GetProgressText() const { return m_wndProgressBar->GetStatusText(0); }

// A sizer gives a hidden window no room, so Layout is needed for the view to take over the bar's
// height or give it back.
void CtaMiroChildFrame::ShowProgressBar(bool show)
{
    m_wndProgressBar->Show(show);
    Layout();
}

bool CtaMiroChildFrame::IsProgressBarShown() const { return m_wndProgressBar->IsShown(); }

// The new state is the opposite of this window's own. It goes into the settings as well, where the
// constructor of a later window reads it.
void CtaMiroChildFrame::OnProgressBarCommand(wxCommandEvent&)
{
    auto* param = appParam();
    const bool show = !IsProgressBarShown();
    if (param)
        param->GetFrameSetting().ProgressBar = show ? 1 : 0;
    // Every document window follows the setting.
    if (m_pMainFrame)
        m_pMainFrame->ShowProgressBarInAllFrames(show);
    else
        ShowProgressBar(show);
}

void CtaMiroChildFrame::StartEngineTimer(int intervalMs) { m_engineTimer.StartOnce(intervalMs); }

void CtaMiroChildFrame::KillEngineTimer() { m_engineTimer.Stop(); }

// Each tick, 100 ms apart, flips m_bIconPhase in OnTimer. Stopping sets it back to true, so every
// run starts from the same phase.
void CtaMiroChildFrame::AnimateIcon(bool start)
{
    if (start) {
        m_iconTimer.Start(100);
    } else if (m_iconTimer.IsRunning()) {
        m_iconTimer.Stop();
        m_bIconPhase = true;
    }
}

// Made at the first request and kept until the window goes. The caller gets a pointer it does not
// own.
CtoolTrsFileRunState* CtaMiroChildFrame::GetFileRunState()
{
    if (!m_pFileRun)
        m_pFileRun = std::make_unique<CtoolTrsFileRunState>(m_nTranKind);
    return m_pFileRun.get();
}
