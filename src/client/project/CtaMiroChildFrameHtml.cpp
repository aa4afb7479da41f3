#include "CtaMiroChildFrameHtml.h"

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"

#include <wx/docview.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

namespace {
bool g_bHtmlBusy = false;
}

CtaMiroChildFrameHtml::CtaMiroChildFrameHtml(wxAuiMDIParentFrame* parent, CdataAppParam& settings)
    : wxAuiMDIChildFrame(parent, wxID_ANY, wxString::FromUTF8("無題")), m_settings(settings)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pView = new CtaMiroViewHtml(this, *this);
    sizer->Add(m_pView, 1, wxEXPAND);
    SetSizer(sizer);
    // No click reaches the page while a script runs or a document opens.
    m_pView->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) {
        if (!g_bHtmlBusy)
            e.Skip();
    });
}

CtaMiroChildFrameHtml* CtaMiroChildFrameHtml::OpenWebSearch(wxAuiMDIParentFrame* parent, CdataAppParam& settings,
                                                            const std::string& url, const std::string& keyword,
                                                            int codePage)
{
    auto* frame = new CtaMiroChildFrameHtml(parent, settings);
    frame->Show();
    frame->Activate();
    frame->m_pView->NavigateUrl(url, keyword, codePage);
    return frame;
}

void CtaMiroChildFrameHtml::SetBusy(bool busy) { g_bHtmlBusy = busy; }

bool CtaMiroChildFrameHtml::IsBusy() { return g_bHtmlBusy; }

void CtaMiroChildFrameHtml::SetStatusText(const std::string& text)
{
    auto* parent = dynamic_cast<wxFrame*>(GetMDIParentFrame());
    if (parent && parent->GetStatusBar())
        parent->SetStatusText(wxString::FromUTF8(text), 0);
}

void CtaMiroChildFrameHtml::ShowMessage(const std::string& text, unsigned style)
{
    CmsgApi::Shared().Display(style, std::string_view("%s"), text);
}

int CtaMiroChildFrameHtml::CountTranslationWindows(int direction) { return CtaMiroFileHost().GetChildFrameCount(direction); }

bool CtaMiroChildFrameHtml::TranslateWebFile(int direction, const std::string& file)
{
    CtraceApi::TraceInfo("CtaMiroChildFrameHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroChildFrameHtml::TranslateWebFile() %d %s\n", direction, file);
    // The web document of the direction shows the file; its translation run starts from its window.
    return CtaMiroFileHost().OpenNewDocument(direction, file) != nullptr;
}
