#include "project/CtaMiroMainFrame.h"

#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"

CtaMiroMainFrame::CtaMiroMainFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, wxS("Brennic"), wxDefaultPosition, wxSize(1024, 768)),
      m_pMsgApi(std::make_unique<CmsgApi>())
{
    m_pMsgApi->SetCaption("翻訳エディタ");
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CtaMiroMainFrame::OnDropFiles, this);
    Bind(wxEVT_MENU, &CtaMiroMainFrame::OnAppExit, this, kAppExit);
}

CtaMiroMainFrame::~CtaMiroMainFrame()
{
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
        app->GetCommandQueue().RemoveTarget(this);
}

void CtaMiroMainFrame::TakeFiles(const std::vector<std::string>& names)
{
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::TakeFiles() %d\n", static_cast<int>(names.size()));
    if (IsIconized())
        Iconize(false);
    if (IsShown())
        Raise();
    // The frame also lives in tests that run without the program's entry point.
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    if (!app)
        return;
    for (const auto& name : names)
        app->OpenDocumentFile(name);
}

void CtaMiroMainFrame::ExitAfterHiddenStart()
{
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
        app->SetCommandTimer(this, kAppExit, std::chrono::milliseconds(500), true);
}

void CtaMiroMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    std::vector<std::string> names;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        names.emplace_back(event.GetFiles()[i].utf8_string());
    TakeFiles(names);
}

void CtaMiroMainFrame::OnAppExit(wxCommandEvent& /*event*/)
{
    CtraceApi::TraceInfo("CtaMiroMainFrame.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnAppExit()\n");
    Close(true);
}
