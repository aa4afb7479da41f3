// The main frame's script runner: user scripts as processes of the script host, their icon in the
// notification area, their abort, and the frame's script commands.

#include "project/CtaMiroMainFrame.h"

#include "modules/app/CappMessages.h"
#include "modules/tool/CcmdTool.h"
#include "modules/data/CdataAppParam.h"
#include "modules/tool/CtoolScriptData.h"
#include "modules/tool/CtoolScriptRunner.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroToolHost.h"
#include "project/CtaMiroView.h"

#include <wx/artprov.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

namespace {

// Null when the running application is not a CtaMiroApp, so callers test the result before they
// use it.
CtaMiroApp* scriptApp() { return dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); }

// The notification-area icon of a running script: its menu holds the abort.
class CscriptTrayIcon : public wxTaskBarIcon {
public:
    explicit CscriptTrayIcon(CtaMiroMainFrame& frame) : m_frame(frame)
    {
        // Commands of the icon's popup menu are sent to the icon itself, not to the frame, so the
        // abort needs its own binding here.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_frame.OnToolScriptEnd(); }, CtaMiroMenus::WxId(36162));
    }

protected:
    // wxTaskBarIcon deletes the menu after it closes, so each call has to hand over a new one.
    wxMenu* CreatePopupMenu() override { return CtaMiroMenus::LoadPopup(704); }

private:
    CtaMiroMainFrame& m_frame;
};

}  // namespace

// The runner is created with the first script and then kept, so its existence alone does not mean
// that a script runs.
bool CtaMiroMainFrame::IsScriptRunning() const { return m_pScriptRunner && m_pScriptRunner->IsRunning(); }

bool CtaMiroMainFrame::IsScriptIconShown() const { return m_pScriptIcon && m_pScriptIcon->IsIconInstalled(); }

// Without wait, true means only that the process started. With wait, it also means exit code 0: a
// script that ends with 3 started well, yet the answer is false.
bool CtaMiroMainFrame::RunScript(int direction, const CtoolScriptData& request, bool wait)
{
    CtraceApi::TraceInfo("CtaMiroMainFrameScript.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::RunScript() Hwnd=%d,nTranKind=%d,bWait=%d\n", static_cast<int>(GetId()),
                         direction, wait ? 1 : 0);
    wxBusyCursor busy;
    CtraceApi::TraceFile("CtaMiroMainFrame::execProcess() CommandLine = %s\n", request.GetCommandText(direction));
    bool result = execProcess(request.m_bNotify, request.m_strPath, request.GetCommandLine(direction));
    if (result && wait) {
        // The callback handles pending messages while this call blocks, so other commands can run
        // before it returns.
        m_pScriptRunner->Wait([] {
            if (auto* app = scriptApp())
                app->PumpPendingMessages();
        });
        if (m_pScriptRunner->GetExitCode() != 0)
            result = false;
    }
    return result;
}

bool CtaMiroMainFrame::execProcess(int notify, const std::string& path, const std::vector<std::string>& commandLine)
{
    // One runner serves every script of this frame. Its callback holds this, so the runner must
    // not outlive the window.
    if (!m_pScriptRunner)
        m_pScriptRunner = std::make_unique<CtoolScriptRunner>([this] {
            // The waiting thread: the end reaches the window only through the queue.
            if (auto* app = scriptApp())
                app->GetCommandQueue().Post(this, RegisteredMessage::Register(RegisteredMessage::kScriptEnd));
            else
                CallAfter([this] { onScriptEnd(); });
        });
    // The icon goes up before the start is tried, so the failure branch below has to take it down
    // again.
    if (notify)
        showScriptIcon(true);
    std::string error;
    if (!m_pScriptRunner->Start(commandLine, path, error)) {
        showScriptIcon(false);
        m_pMsgApi->Display(0x202u, "%s", error);
        return false;
    }
    if (notify)
        SetStatusText(wxString::FromUTF8(path + " スクリプト実行中..."), 0);
    return true;
}

void CtaMiroMainFrame::showScriptIcon(bool show)
{
    // Hiding keeps the icon object, which the next script shows again.
    if (!show) {
        if (m_pScriptIcon)
            m_pScriptIcon->RemoveIcon();
        return;
    }
    if (!m_pScriptIcon)
        m_pScriptIcon = std::make_unique<CscriptTrayIcon>(*this);
    m_pScriptIcon->SetIcon(wxArtProvider::GetBitmapBundle(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(16, 16)),
                           wxString::FromUTF8(GetTitle().utf8_string()));
}

void CtaMiroMainFrame::onScriptEnd()
{
    // The end arrives through a queue, so another script may already be running by now; its icon
    // must stay.
    if (!IsScriptRunning())
        showScriptIcon(false);
}

void CtaMiroMainFrame::OnToolScriptEnd()
{
    CtraceApi::TraceInfo("CtaMiroMainFrameScript.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnToolScriptEnd() IsRunAutomated=%d\n", 0);
    // The icon goes even when there is nothing to abort; the message below appears only after
    // Abort succeeded.
    showScriptIcon(false);
    if (!m_pScriptRunner || !m_pScriptRunner->Abort())
        return;
    // The empty callback means no messages are pumped from here during this wait.
    m_pScriptRunner->Wait({});
    m_pMsgApi->Display(0x201u, "スクリプトの実行を中断しました。\r\n%s", m_pScriptRunner->GetScriptName());
    // The message above still needs the name, so it is cleared last.
    m_pScriptRunner->ClearScriptName();
}

void CtaMiroMainFrame::releaseToolHost()
{
    // Each global pointer is reset only if it still refers to this frame's host, which leaves
    // another installed host alone. Both checks come before the host is destroyed, so neither
    // pointer is left dangling.
    if (IcmdToolHost::Get() == m_pToolHost.get())
        IcmdToolHost::Install(nullptr);
    if (IcmdFileRunHost::Get() == m_pToolHost.get())
        IcmdFileRunHost::Install(nullptr);
    m_pToolHost.reset();
}

void CtaMiroMainFrame::bindScriptCommands()
{
    // The host must exist before it is installed, as both interfaces receive a plain pointer to
    // it; releaseToolHost undoes this.
    m_pToolHost = std::make_unique<CtaMiroToolHost>(*this);
    IcmdToolHost::Install(m_pToolHost.get());
    IcmdFileRunHost::Install(m_pToolHost.get());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnToolScriptEnd(); }, CtaMiroMenus::WxId(36162));
    // The two fixed scripts of the common folder: a new document for the active direction.
    for (const auto& [id, file] : {std::pair<unsigned, const char*>{38185, "qztr_pairsync.wsf"},
                                   std::pair<unsigned, const char*>{38206, "qztr_read_org_tran.wsf"}}) {
        // The handler keeps its own copy of the file name, because the list the loop runs over is
        // gone when the command arrives.
        Bind(wxEVT_MENU, [this, file = std::string(file)](wxCommandEvent&) {
            auto* app = scriptApp();
            auto* param = app ? app->GetAppParam() : nullptr;
            if (!param)
                return;
            CtoolScriptData request;
            request.m_bNotify = 1;
            // No separator is added after the common path, so it must end with one: "/data/" gives
            // "/data/script/qztr_pairsync.wsf".
            request.m_strPath = param->GetPath().m_strCommonPath + "script/" + file;
            request.m_strDocType = "New";
            auto* child = GetActiveMiroChild();
            // Without an active document window the direction is -1. The call does not wait; the
            // script's end is reported later through the runner's callback.
            RunScript(child ? child->GetDirection() : -1, request, false);
        }, CtaMiroMenus::WxId(id));
    }
    Bind(wxEVT_MENU, [](wxCommandEvent&) { CcmdToolFactory().Execute(36037, nullptr); }, CtaMiroMenus::WxId(36037));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        auto* view = GetActiveView();
        auto* frame = GetActiveMiroChild();
        // The order matters: the view is tested before its edit, printing state and run record are
        // read.
        e.Enable(frame && view && view->GetCurrentEdit() && !view->IsPrinting() && view->GetTrsRunRecord().wFlags == 0);
    }, CtaMiroMenus::WxId(36037));
}
