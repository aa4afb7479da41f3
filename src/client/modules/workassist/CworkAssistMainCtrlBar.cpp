/*
 * Builds the work-assist pane with its ruby and back-translation tabs and joins it to the managers
 * that do the work. A run button starts a manager, the manager asks its host for a timer, and each
 * tick runs one step until the step returns 0. The bar itself is the host of the ruby manager,
 * while two small adapter classes serve the back translation and the confirmation translation. The
 * main window is reached through optional hooks, so each one is tested before it is called. The
 * constructor attaches the hosts and the destructor detaches them, because the managers can
 * outlive the pane.
 */
#include "modules/workassist/CworkAssistMainCtrlBar.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataStyleInfo.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "modules/workassist/CassignTranEquiv.h"
#include "modules/workassist/CtaMiroHtmlDlg.h"
#include "modules/workassist/CworkAssistManagers.h"
#include "notifex/CmsgApi.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>

namespace {

// The ids tell the bar's timers apart, as their events all arrive at the same window; the
// confirmation timer takes its id from its manager. The interval is in milliseconds.
constexpr int kRubyTimerId = 1;
constexpr int kVerifyTimerId = 2;
constexpr int kToolInterval = 50;
// The lowest strip of a tab holds its buttons.
constexpr int kButtonStrip = 30;

// The labels are UTF-8 literals, which a plain wxString conversion would read in the current
// locale.
wxString wx(const char* utf8) { return wxString::FromUTF8(utf8); }

// The run button at the bottom right: 3 pixels above the bottom, 6 left of the right edge.
void placeRunButton(wxWindow* tab, wxButton* button)
{
    const wxSize client = tab->GetClientSize();
    const wxSize size = button->GetSize();
    // In a tab of 400 by 300 a button of 80 by 24 lands at x 314 and y 273.
    button->Move(client.x - 6 - size.x, client.y - 3 - size.y);
}

void placePage(wxWindow* tab, wxWindow* page)
{
    const wxSize client = tab->GetClientSize();
    // The page takes the full width above the button strip: a client height of 300 leaves 270. A
    // tab lower than the strip gives height 0 instead of a negative one, which wxWidgets could
    // take as a default size.
    page->SetSize(0, 0, client.x, std::max(0, client.y - kButtonStrip));
    page->Refresh();
}

}  // namespace

// The child windows belong to this panel, which destroys them with itself. The two callbacks are
// copied into the button's handlers, so they must stay callable as long as the button exists.
CassignTranPane::CassignTranPane(wxWindow* parent, std::function<void()> run, std::function<bool()> canRun)
    : wxPanel(parent, 809)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_pPage = new CassignTranHtmlDlg(this);
    m_pRun = new wxButton(this, kRunButtonId, wx("訳振り"));
    m_pRun->Bind(wxEVT_BUTTON, [run](wxCommandEvent&) { run(); });
    // wxWidgets asks again and again in idle time, so the button follows the document's state
    // without being told of changes.
    m_pRun->Bind(wxEVT_UPDATE_UI, [canRun](wxUpdateUIEvent& e) { e.Enable(canRun()); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layout(); });
}

void CassignTranPane::layout()
{
    placeRunButton(this, m_pRun);
    placePage(this, m_pPage);
}

// Starts with the stored automatic-style setting, or with it off when there are no settings, then
// lets RefreshStyleList fill the combo box and decide whether it is enabled.
CverifyTranPane::CverifyTranPane(wxWindow* parent, const DworkAssistHooks& hooks, std::function<void()> run)
    : wxPanel(parent, 857), m_hooks(hooks)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_pPage = new CverifyTranHtmlDlg(this);
    m_pLabel = new wxStaticText(this, kLabelId, wx("逆翻訳スタイル（※→※）："));
    m_pCombo = new wxComboBox(this, kStyleComboId, wxString(), wxDefaultPosition, wxSize(180, -1), 0, nullptr,
                              wxCB_READONLY);
    m_pAuto = new wxCheckBox(this, kAutoStyleId, wx("自動スタイル"));
    m_pRun = new wxButton(this, kRunButtonId, wx("逆翻訳"));
    CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr;
    const bool autoStyle = settings && settings->GetVerifyTranSetting().AutoStyle != 0;
    m_pAuto->SetValue(autoStyle);
    m_pCombo->Enable(!autoStyle);

    m_pAuto->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = m_pAuto->GetValue();
        // The list can only be chosen from by hand when automatic style is off and there is
        // something in it.
        m_pCombo->Enable(!on && m_pCombo->GetCount() > 0);
        if (CdataAppParam* s = m_hooks.settings ? m_hooks.settings() : nullptr)
            s->GetVerifyTranSetting().AutoStyle = on ? 1 : 0;
        // Switching on picks the document's own style at once. Switching off leaves the current
        // selection as the starting point for a choice by hand.
        if (on)
            RefreshStyleList();
    });
    // Runs on a choice by the user only; SetSelection in RefreshStyleList sends no such event and
    // stores the name itself.
    m_pCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        CcmdFrameLink* frame = m_hooks.activeFrame ? m_hooks.activeFrame() : nullptr;
        CdataAppParam* s = m_hooks.settings ? m_hooks.settings() : nullptr;
        if (!frame || !s || !frame->GetDocParam())
            return;
        // Each back-translation direction remembers its own style. A document of kind 0 is
        // translated back by the Japanese-to-English direction, so its choice goes to StyleJE.
        const std::string name = m_pCombo->GetStringSelection().utf8_string();
        (frame->GetTranKind() == 0 ? s->GetVerifyTranSetting().StyleJE : s->GetVerifyTranSetting().StyleEJ) = name;
    });
    m_pRun->Bind(wxEVT_BUTTON, [run](wxCommandEvent&) { run(); });
    // The controls work only for an open document that is not an HTML window; without the
    // isHtmlFrame hook no window counts as HTML.
    auto usable = [this] {
        CcmdFrameLink* frame = m_hooks.activeFrame ? m_hooks.activeFrame() : nullptr;
        return frame && !(m_hooks.isHtmlFrame && m_hooks.isHtmlFrame(frame));
    };
    m_pAuto->Bind(wxEVT_UPDATE_UI, [usable](wxUpdateUIEvent& e) { e.Enable(usable()); });
    m_pRun->Bind(wxEVT_UPDATE_UI, [this, usable](wxUpdateUIEvent& e) {
        CcmdFrameLink* frame = m_hooks.activeFrame ? m_hooks.activeFrame() : nullptr;
        // usable() comes first, so isTranslating is not asked about a null frame.
        e.Enable(usable() && !(m_hooks.isTranslating && m_hooks.isTranslating(frame)));
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layout(); });
    RefreshStyleList();
}

void CverifyTranPane::layout()
{
    const wxSize client = GetClientSize();
    // Label, combo box and check box keep their sizes and horizontal places along the bottom.
    m_pLabel->Move(6, client.y - 10 - m_pLabel->GetSize().y);
    // With a label 150 wide the combo box starts at 160, and at its width of 180 the check box
    // follows at 348.
    const int comboX = 6 + m_pLabel->GetSize().x + 4;
    m_pCombo->Move(comboX, client.y - 4 - m_pCombo->GetSize().y);
    m_pAuto->Move(comboX + m_pCombo->GetSize().x + 8, client.y - 6 - m_pAuto->GetSize().y);
    placeRunButton(this, m_pRun);
    placePage(this, m_pPage);
}

// Empties and disables the combo box first, so that every early way out leaves no styles of an
// earlier document behind. For an ordinary document it then lists the styles of the opposite
// direction, selects one and stores its name as the setting of that direction.
void CverifyTranPane::RefreshStyleList()
{
    m_pCombo->Clear();
    m_pLabel->SetLabel(wx("逆翻訳スタイル："));
    m_pCombo->Disable();
    CcmdFrameLink* frame = m_hooks.activeFrame ? m_hooks.activeFrame() : nullptr;
    CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr;
    CdataDocParam* param = frame ? frame->GetDocParam() : nullptr;
    if (!frame || (m_hooks.isHtmlFrame && m_hooks.isHtmlFrame(frame)) || !settings || !param) {
        // The label has just changed its width, so the controls beside it must be placed anew on
        // this way out too.
        layout();
        return;
    }
    const bool ej = frame->GetTranKind() == 0;
    m_pLabel->SetLabel(wx(ej ? "逆翻訳スタイル（日→英）：" : "逆翻訳スタイル（英→日）："));
    // The back translation goes the other way: the styles of the other direction.
    const int direction = ej ? 1 : 0;
    for (const auto& style : settings->GetStyleList().GetStyles())
        if (style && style->m_nDirection == direction)
            m_pCombo->Append(wxString::FromUTF8(style->m_strName));
    DverifyTranSetting& verify = settings->GetVerifyTranSetting();
    // A reference into the settings: the assignment below changes the stored style itself.
    std::string& stored = ej ? verify.StyleJE : verify.StyleEJ;
    // Automatic style looks for the style name of the document in the other direction's list;
    // otherwise the last stored choice is wanted.
    const std::string wanted = verify.AutoStyle ? param->GetStyleName() : stored;
    if (m_pCombo->GetCount() > 0) {
        // The match respects case. When the wanted name is not in the list, the first style is
        // selected and replaces the stored one: with "A" and "B" listed and "C" stored, "A" is
        // stored. An empty list leaves the stored name alone.
        int at = m_pCombo->FindString(wxString::FromUTF8(wanted), true);
        if (at == wxNOT_FOUND)
            at = 0;
        m_pCombo->SetSelection(at);
        stored = m_pCombo->GetString(static_cast<unsigned>(at)).utf8_string();
    }
    m_pCombo->Enable(m_pCombo->GetCount() > 0 && verify.AutoStyle == 0);
    layout();
}

namespace {

// The back translation's host: the bar's tab 1, the managers' connections, the main window's memory.
class CverifyPaneHost : public CverifyTranHost {
public:
    // Keeps references only, so the bar, its hooks and the managers must outlive this host. The
    // bar owns it and detaches it from the manager in its destructor.
    CverifyPaneHost(CworkAssistMainCtrlBar& bar, CworkAssistManagers& managers, const DworkAssistHooks& hooks)
        : m_bar(bar), m_managers(managers), m_hooks(hooks)
    {
    }
    CcmdFrameLink* GetActiveFrame() override { return m_bar.GetActiveFrame(); }
    bool IsHtmlFrame(CcmdFrameLink* frame) override { return m_bar.IsHtmlFrame(frame); }
    bool IsFrameLive(CcmdFrameLink* frame) override { return m_bar.IsFrameLive(frame); }
    bool HasPane() override { return true; }
    bool IsPaneVisible() override { return m_bar.IsPaneVisible(); }
    void ShowPane() override { m_bar.ShowPane(); }
    int GetActiveTab() override { return m_bar.GetActiveTab(); }
    void SetActiveTab(int tab) override { m_bar.SetActiveTab(tab); }
    void ShowAnimation() override { m_bar.ShowAnimation(CworkAssistMainCtrlBar::kVerifyTab); }
    void StartTimer() override { m_bar.StartToolTimer(CworkAssistMainCtrlBar::kVerifyTab); }
    void WritePage(const std::string& page) override { m_bar.WritePage(CworkAssistMainCtrlBar::kVerifyTab, page); }
    int ConnectEngine(int index, CengineAccessBase*& engine) override
    {
        // The access object and settings are handed over before every connect, so that Connect
        // works with what the hooks give now and not with those of an earlier run.
        CverifyTranEngines& engines = m_managers.GetVerifyEngines();
        engines.SetAccess(m_hooks.engineAccess ? m_hooks.engineAccess() : nullptr, settings());
        return engines.Connect(index, engine);
    }
    void SetAction(int index, int on) override { m_managers.GetVerifyEngines().SetAction(index, on); }
    CcmdTrmLink* GetMemory() override { return m_hooks.memory ? m_hooks.memory() : nullptr; }
    int GetMemorySearchFlags(int index) override
    {
        // Without parameters for the direction the search runs with no flags.
        CdataDocParam* params = m_managers.GetVerifyEngines().GetParams(index);
        return params ? params->GetTMSearchFlags() : 0;
    }
    const DverifyPageStyle* GetPageStyle() override
    {
        CdataAppParam* app = settings();
        if (!app)
            return nullptr;
        // Built anew on each call, so changed settings show on the next page. The caller gets a
        // pointer to the member, whose contents hold until the next call and no longer than this
        // host.
        m_style = VerifyPageStyleFrom(*app);
        return &m_style;
    }
    void ActivateEdit(CcmdEditLink* edit) override { m_bar.ActivateEdit(edit); }

private:
    CdataAppParam* settings() const { return m_hooks.settings ? m_hooks.settings() : nullptr; }

    CworkAssistMainCtrlBar& m_bar;
    CworkAssistManagers& m_managers;
    const DworkAssistHooks& m_hooks;
    DverifyPageStyle m_style;
};

// The confirmation translation's host: its own connections, the main window's memory and status bar.
class CconfirmHost : public CcnfTranHost {
public:
    // Keeps references under the same lifetime rule as the back translation's host.
    CconfirmHost(CworkAssistMainCtrlBar& bar, CworkAssistManagers& managers, const DworkAssistHooks& hooks)
        : m_bar(bar), m_managers(managers), m_hooks(hooks)
    {
    }
    CcmdFrameLink* GetActiveFrame() override { return m_bar.GetActiveFrame(); }
    int ConnectEngine(int index, CengineAccessBase*& engine) override
    {
        // A separate set of engines from the back translation's, so releasing or switching one
        // does not touch the connections of the other.
        CverifyTranEngines& engines = m_managers.GetConfirmationEngines();
        engines.SetAccess(m_hooks.engineAccess ? m_hooks.engineAccess() : nullptr,
                          m_hooks.settings ? m_hooks.settings() : nullptr);
        return engines.Connect(index, engine);
    }
    void SetAction(int index, int on) override { m_managers.GetConfirmationEngines().SetAction(index, on); }
    void ReleaseEngines() override { m_managers.GetConfirmationEngines().Release(); }
    CcmdTrmLink* GetMemory() override { return m_hooks.memory ? m_hooks.memory() : nullptr; }
    int GetMemorySearchFlags(int index) override
    {
        CdataDocParam* params = m_managers.GetConfirmationEngines().GetParams(index);
        return params ? params->GetTMSearchFlags() : 0;
    }
    void StartTimer() override { m_bar.StartConfirmTimer(); }
    void Notice(const std::string& text) override
    {
        // The notice goes to the status display, as this translation has no tab of its own in the
        // pane.
        CmsgApi::Shared().Display(CmsgType::kStatus, std::string_view(text));
    }

private:
    CworkAssistMainCtrlBar& m_bar;
    CworkAssistManagers& m_managers;
    const DworkAssistHooks& m_hooks;
};

}  // namespace

// The panes are built first, then the event handlers are bound, and the hosts are attached last,
// because the host methods reach straight into the panes and the notebook.
CworkAssistMainCtrlBar::CworkAssistMainCtrlBar(wxWindow* parent, wxWindowID id, CworkAssistManagers& managers,
                                               DworkAssistHooks hooks)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 200)), m_managers(managers), m_hooks(std::move(hooks)),
      m_rubyTimer(this, kRubyTimerId), m_verifyTimer(this, kVerifyTimerId),
      m_confirmTimer(this, static_cast<int>(CCnfTranMgr::kTimerId))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_pNotebook = new wxNotebook(this, 1, wxPoint(0, 0), wxSize(100, 100), wxNB_TOP);
    m_pNotebook->SetMinSize(wxSize(200, 80));
    m_pAssign = new CassignTranPane(
        m_pNotebook,
        [this] {
            // Checked again on the click, since the button's enabled state is only refreshed in
            // idle time and the active window may have changed since.
            if (canRunOnActive())
                m_managers.StartAssign(0);
        },
        [this] {
            CcmdFrameLink* frame = GetActiveFrame();
            return canRunOnActive() && !(m_hooks.isTranslating && m_hooks.isTranslating(frame));
        });
    // The order of the AddPage calls fixes the tab numbers, ruby 0 and back translation 1, on
    // which the tab constants and the stored active tab depend.
    m_pNotebook->AddPage(m_pAssign, wx("訳振り"));
    // Passes the member and not the parameter, whose contents have been moved away by now.
    m_pVerify = new CverifyTranPane(m_pNotebook, m_hooks, [this] {
        if (canRunOnActive())
            m_managers.StartVerify(0);
    });
    m_pNotebook->AddPage(m_pVerify, wx("逆翻訳"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pNotebook, 1, wxEXPAND);
    SetSizer(sizer);
    SetMinSize(wxSize(200, 80));

    Bind(wxEVT_TIMER, &CworkAssistMainCtrlBar::onRubyTimer, this, kRubyTimerId);
    Bind(wxEVT_TIMER, &CworkAssistMainCtrlBar::onVerifyTimer, this, kVerifyTimerId);
    Bind(wxEVT_TIMER, &CworkAssistMainCtrlBar::onConfirmTimer, this, static_cast<int>(CCnfTranMgr::kTimerId));
    // The style list follows the active document.
    Bind(wxEVT_UPDATE_UI, [this, last = static_cast<CcmdFrameLink*>(nullptr)](wxUpdateUIEvent& e) mutable {
        CcmdFrameLink* frame = GetActiveFrame();
        // This event comes very often, so the lists are rebuilt only when the active window
        // differs from the one seen last. The handler keeps that window for comparison and does
        // not dereference it.
        if (frame != last) {
            last = frame;
            m_pVerify->RefreshStyleList();
            // The idle ruby tab's guide follows the active window: a document opened after the
            // pane showed "no document" is offered at once.
            if (m_managers.GetAssign().GetState() == CassignTranMgr::kIdle && !m_managers.GetAssign().IsPageShown())
                m_managers.GetAssign().RefreshPane();
        }
        // Passes the event on, so that other handlers still see it.
        e.Skip();
    });
    // Shown again: the idle ruby shows its page or its guide.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown() && m_managers.GetAssign().GetState() == CassignTranMgr::kIdle)
            m_managers.GetAssign().RefreshPane();
        e.Skip();
    });
    m_managers.GetAssign().SetHost(this);
    m_pVerifyHost = std::make_unique<CverifyPaneHost>(*this, m_managers, m_hooks);
    m_managers.GetVerify().SetHost(m_pVerifyHost.get());
    m_pConfirmHost = std::make_unique<CconfirmHost>(*this, m_managers, m_hooks);
    m_managers.GetConfirmation().SetHost(m_pConfirmHost.get());
}

// Saves the tab while the notebook still exists, then stops each timer before detaching its
// manager, so that no further tick steps a run whose host is gone. The hosts must be detached
// here, as both adapters and the bar are destroyed right after.
CworkAssistMainCtrlBar::~CworkAssistMainCtrlBar()
{
    if (CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr) {
        const int tab = m_pNotebook ? m_pNotebook->GetSelection() : 0;
        // A notebook without a selection reports a negative index, which is stored as the first
        // tab.
        settings->SetActiveTab(tab < 0 ? 0 : tab);
        settings->SaveWorkAssistPaneSetting();
    }
    m_rubyTimer.Stop();
    m_verifyTimer.Stop();
    // A run that goes on without its pane keeps its state; it no longer reaches this window.
    m_managers.GetAssign().SetHost(nullptr);
    m_managers.GetVerify().SetHost(nullptr);
    m_confirmTimer.Stop();
    m_managers.GetConfirmation().SetHost(nullptr);
    // The connections go with the main window.
    m_managers.GetVerifyEngines().Release();
    m_managers.GetConfirmationEngines().Release();
}

// The condition shared by both run buttons: an active document window that is not HTML.
bool CworkAssistMainCtrlBar::canRunOnActive()
{
    CcmdFrameLink* frame = GetActiveFrame();
    return frame && !IsHtmlFrame(frame);
}

// Shows the waiting page of the tab from the system folder, for ruby
// TransRubi/NowTranslating.html. It is decoration only: without settings or the file the tab keeps
// its present page and the run goes on.
void CworkAssistMainCtrlBar::ShowAnimation(int tab)
{
    CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr;
    if (!settings)
        return;
    const std::filesystem::path file = std::filesystem::path(settings->GetPath().m_strSystemPath)
                                       / (tab == kRubyTab ? "TransRubi" : "VerifyTran") / "NowTranslating.html";
    // The overloads with an error code report a bad path through their result instead of throwing
    // into the GUI code.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    // The browser control gets an absolute path, so the page does not depend on the current
    // directory.
    const std::filesystem::path full = std::filesystem::canonical(file, ec);
    if (ec)
        return;
    if (tab == kRubyTab)
        m_pAssign->GetPage()->Navigate(full.string());
    else
        m_pVerify->GetPage()->Navigate(full.string());
}

// Restarting gives a full interval before the next step, even when the timer was already running.
// Any tab number other than kRubyTab means the back translation.
void CworkAssistMainCtrlBar::StartToolTimer(int tab)
{
    wxTimer& timer = tab == kRubyTab ? m_rubyTimer : m_verifyTimer;
    timer.Stop();
    timer.Start(kToolInterval);
}

bool CworkAssistMainCtrlBar::IsToolTimerRunning(int tab) const
{
    return (tab == kRubyTab ? m_rubyTimer : m_verifyTimer).IsRunning();
}

void CworkAssistMainCtrlBar::WritePage(int tab, const std::string& page)
{
    // The two pages have different types, so both are cast to their common base to fit one
    // conditional expression.
    CtaMiroHtmlDlg* dlg = tab == kRubyTab ? static_cast<CtaMiroHtmlDlg*>(m_pAssign->GetPage())
                                          : static_cast<CtaMiroHtmlDlg*>(m_pVerify->GetPage());
    if (dlg)
        dlg->WriteHtml(page);
}

// The ruby manager decides for itself what its idle tab shows; the back-translation tab gets its
// message from a resource, and keeps its page when that cannot be loaded.
void CworkAssistMainCtrlBar::ResetPage(int tab)
{
    if (tab == kRubyTab) {
        m_managers.GetAssign().RefreshPane();
        return;
    }
    std::string message;
    if (LoadHtmlResource(message, 859))
        WritePage(kVerifyTab, FormatHtmlTemplate(message, {""}));
}

void CworkAssistMainCtrlBar::RestoreState()
{
    if (IsPaneVisible()) {
        m_managers.GetAssign().ShowGuide();
        ResetPage(kVerifyTab);
    }
    CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr;
    const int tab = settings ? settings->GetActiveTab() : 0;
    // The tab number is read now, but the switch waits until the events in progress have been
    // handled, so that it comes after the work that called this method.
    CallAfter([this, tab] { switchTo(tab); });
}

// Unlike SetActiveTab this also gives the focus back to the document view. A stored tab number out
// of range keeps the current tab, but the focus still moves.
void CworkAssistMainCtrlBar::switchTo(int tab)
{
    if (tab >= 0 && static_cast<size_t>(tab) < m_pNotebook->GetPageCount())
        m_pNotebook->SetSelection(static_cast<size_t>(tab));
    if (m_hooks.focusView)
        m_hooks.focusView();
}

void CworkAssistMainCtrlBar::ClearSelection()
{
    m_pAssign->GetPage()->ClearSelection();
    m_pVerify->GetPage()->ClearSelection();
}

bool CworkAssistMainCtrlBar::CanCopy() const
{
    // A selection in either page is enough, including the one on the tab that is hidden.
    return m_pAssign->GetPage()->CanCopy() || m_pVerify->GetPage()->CanCopy();
}

// Runs one step per tick. When the run has ended, the state is brought to idle before the timer
// stops, because the handlers in the constructor refresh the ruby tab only in that state.
void CworkAssistMainCtrlBar::onRubyTimer(wxTimerEvent&)
{
    CassignTranMgr& ruby = m_managers.GetAssign();
    if (!ruby.Step()) {
        if (ruby.GetState() != CassignTranMgr::kIdle)
            ruby.SetState(CassignTranMgr::kIdle);
        m_rubyTimer.Stop();
    }
}

void CworkAssistMainCtrlBar::onVerifyTimer(wxTimerEvent&)
{
    CverifyTranMgr& verify = m_managers.GetVerify();
    // The same ending as for ruby: a step that returns 0 leaves the manager idle and its timer
    // stopped, until a new run asks for StartToolTimer.
    if (!verify.Step()) {
        if (verify.GetState() != CverifyTranMgr::kIdle)
            verify.SetState(CverifyTranMgr::kIdle);
        m_verifyTimer.Stop();
    }
}

// Called through the confirmation host; this timer is separate, so a confirmation run can go on
// beside the runs of the two tabs.
void CworkAssistMainCtrlBar::StartConfirmTimer()
{
    m_confirmTimer.Stop();
    m_confirmTimer.Start(kToolInterval);
}

void CworkAssistMainCtrlBar::onConfirmTimer(wxTimerEvent&)
{
    CCnfTranMgr& confirm = m_managers.GetConfirmation();
    // Stopping here matters, as the timer repeats and would go on calling Step on a finished run.
    if (!confirm.Step()) {
        if (confirm.GetState() != CCnfTranMgr::kIdle)
            confirm.SetState(CCnfTranMgr::kIdle);
        m_confirmTimer.Stop();
    }
}

CcmdFrameLink* CworkAssistMainCtrlBar::GetActiveFrame() { return m_hooks.activeFrame ? m_hooks.activeFrame() : nullptr; }

bool CworkAssistMainCtrlBar::IsHtmlFrame(CcmdFrameLink* frame)
{
    return m_hooks.isHtmlFrame && m_hooks.isHtmlFrame(frame);
}

// Without the hook every window counts as live, so a run is not given up merely because nobody can
// answer.
bool CworkAssistMainCtrlBar::IsFrameLive(CcmdFrameLink* frame)
{
    return !m_hooks.isFrameLive || m_hooks.isFrameLive(frame);
}

const DtransRubiSetting* CworkAssistMainCtrlBar::GetSetting()
{
    CdataAppParam* settings = m_hooks.settings ? m_hooks.settings() : nullptr;
    // Points into the settings object itself, not to a copy; null without settings.
    return settings ? &settings->GetTransRubiSetting() : nullptr;
}

// Without the hook the pane counts as visible when it and all its parents are shown.
bool CworkAssistMainCtrlBar::IsPaneVisible() { return m_hooks.isPaneVisible ? m_hooks.isPaneVisible() : IsShownOnScreen(); }

void CworkAssistMainCtrlBar::ShowPane()
{
    if (m_hooks.showPane)
        m_hooks.showPane();
}

// Gives wxNOT_FOUND, which is -1, when no tab is selected.
int CworkAssistMainCtrlBar::GetActiveTab() { return m_pNotebook->GetSelection(); }

void CworkAssistMainCtrlBar::SetActiveTab(int tab)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (tab >= 0 && static_cast<size_t>(tab) < m_pNotebook->GetPageCount())
        m_pNotebook->SetSelection(static_cast<size_t>(tab));
}

void CworkAssistMainCtrlBar::SetAction(int direction, CcmdFrameLink* frame, int on)
{
    if (m_hooks.setAction)
        m_hooks.setAction(direction, frame, on);
}

// The given edit window is not used: the focus goes wherever the focusView hook puts it.
void CworkAssistMainCtrlBar::ActivateEdit(CcmdEditLink*)
{
    if (m_hooks.focusView)
        m_hooks.focusView();
}
