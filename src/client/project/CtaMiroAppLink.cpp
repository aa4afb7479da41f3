#include "project/CtaMiroAppLink.h"

#include "modules/data/CdataAppParam.h"
#include "modules/opt/CoptOptionLauncher.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include <wx/evtloop.h>
#include <wx/utils.h>

CcmdFrameLink* CtaMiroAppLink::GetActiveChildFrame()
{
    auto* main = m_app.GetMainFrame();
    return main ? main->GetActiveMiroChild() : nullptr;
}

CmsgApi* CtaMiroAppLink::GetMsgApi()
{
    auto* main = m_app.GetMainFrame();
    return main ? &main->GetMsgApi() : nullptr;
}

void CtaMiroAppLink::PostCommand(const void* window, unsigned id) { m_app.GetCommandQueue().Post(window, id); }

void CtaMiroAppLink::SetTimer(const void* window, unsigned id, std::chrono::milliseconds interval)
{
    m_app.SetCommandTimer(window, id, interval, false);
}

void CtaMiroAppLink::KillTimer(const void* window, unsigned id) { m_app.GetCommandQueue().KillTimer(window, id); }

const void* CtaMiroAppLink::GetMainWindow() { return m_app.GetMainFrame(); }

void CtaMiroAppLink::ActivateFrame(CcmdFrameLink* frame)
{
    for (auto* child : m_app.GetMainFrame() ? m_app.GetMainFrame()->GetChildren() : std::vector<CtaMiroChildFrame*>{})
        if (static_cast<CcmdFrameLink*>(child) == frame)
            child->Activate();
}

CcmdTrmLink* CtaMiroAppLink::GetTrmAccess() { return m_app.GetReadyTrmAccess(); }

CengineAccessManage* CtaMiroAppLink::GetEngineManage() { return &m_app.GetEngineAccess(); }

int CtaMiroAppLink::CountTranslatingDocs(int direction)
{
    int count = 0;
    if (auto* main = m_app.GetMainFrame())
        for (auto* child : main->GetChildren())
            if (child->GetDirection() == direction && child->IsTranslating())
                ++count;
    return count;
}

bool CtaMiroAppLink::IsShiftDown() { return wxGetKeyState(WXK_SHIFT); }

int CtaMiroAppLink::GetEngineTimeOut()
{
    auto* param = m_app.GetAppParam();
    return param ? param->GetFileSetting().TimeOut : 60000;
}

int CtaMiroAppLink::GetMultiTranMax()
{
    auto* param = m_app.GetAppParam();
    return param ? param->GetFileSetting().MultiTranMax : -1;
}

void CtaMiroAppLink::PumpOneMessage()
{
    if (auto* loop = wxEventLoopBase::GetActive(); loop && loop->Pending())
        loop->Dispatch();
}

CtaMiroChildFrame* CtaMiroAppLink::FindFrame(const void* target) const
{
    auto* main = m_app.GetMainFrame();
    if (!main || !target)
        return nullptr;
    for (auto* child : main->GetChildren()) {
        if (static_cast<const void*>(child) == target)
            return child;
        if (auto* view = child->GetMiroView(); view && static_cast<const CcmdViewLink*>(view)->GetWindow() == target)
            return child;
    }
    return nullptr;
}

void CtaMiroAppLink::ShowTranslationSettings(CcmdFrameLink*, int)
{
    CoptOptionLauncher::OpenOptionSheet(m_app.GetAppParam(), 1, 0, false, true);
}

CdataAppParam* CtaMiroAppLink::GetSettings() { return m_app.GetAppParam(); }

std::string CtaMiroAppLink::GetSearchKeyword()
{
    auto* main = m_app.GetMainFrame();
    return main ? main->GetSearchKeyword() : std::string();
}

void CtaMiroAppLink::AddSearchKeyword(const std::string& keyword)
{
    if (auto* main = m_app.GetMainFrame())
        main->AddSearchKeyword(keyword);
}
