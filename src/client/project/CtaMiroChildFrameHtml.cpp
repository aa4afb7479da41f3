#include "CtaMiroChildFrameHtml.h"

#include "CfileUrlOpenDlg.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroMenus.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"

#include <wx/clipbrd.h>
#include <wx/docview.h>
#include <wx/webview.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <algorithm>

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
    bindCommands();
    SetZoom(m_settings.GetWebSearchSetting().CharSize);
    // The panes of the translation windows hold nothing for a web page.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive())
            if (auto* main = dynamic_cast<CtaMiroMainFrame*>(GetMDIParentFrame()))
                main->OnHtmlChildActivated();
        e.Skip();
    });
    // A new window became active while it was being made, before the handler above was there.
    if (auto* main = dynamic_cast<CtaMiroMainFrame*>(parent); main && main->GetActiveChild() == this)
        main->OnHtmlChildActivated();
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

void CtaMiroChildFrameHtml::bindCommands()
{
    using CtaMiroMenus::WxId;
    auto on = [this](unsigned id, auto action) {
        Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, WxId(id));
    };
    auto when = [this](unsigned id, auto rule) {
        Bind(wxEVT_UPDATE_UI, [rule](wxUpdateUIEvent& e) { e.Enable(rule()); }, WxId(id));
    };
    wxWebView* browser = m_pView->GetBrowser();
    if (!browser)
        return;
    on(36207, [browser] { browser->GoBack(); });
    on(36208, [browser] { browser->GoForward(); });
    on(36205, [browser] { browser->Reload(); });
    on(36206, [browser] { browser->Stop(); });
    when(36207, [browser] { return browser->CanGoBack(); });
    when(36208, [browser] { return browser->CanGoForward(); });
    when(36205, [browser] { return !browser->IsBusy(); });
    when(36206, [browser] { return browser->IsBusy(); });
    // 36214 largest ... 36218 smallest.
    for (unsigned id = 36214; id <= 36218; ++id) {
        const int level = static_cast<int>(36218 - id);
        on(id, [this, level] { SetZoom(level); });
        Bind(wxEVT_UPDATE_UI, [this, level](wxUpdateUIEvent& e) { e.Check(m_nZoom == level); }, WxId(id));
    }
    on(57642, [browser] { browser->SelectAll(); });
    when(57642, [this] { return m_pView->IsTopComplete(); });
    on(36212, [browser] {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(browser->GetCurrentURL()));
            wxTheClipboard->Close();
        }
    });
    on(36219, [this] {
        CfileUrlOpenDlg dialog(this, m_settings);
        if (dialog.ShowModal() == wxID_OK)
            m_pView->NavigateUrl(dialog.GetUrl());
    });
    auto findNext = [this](bool forward) {
        auto& state = CcmdFindState::Of(2);
        const uint16_t mode = forward ? static_cast<uint16_t>(state.GetMode() | CtaMiroWebFind::kForward)
                                      : static_cast<uint16_t>(state.GetMode() & ~CtaMiroWebFind::kForward);
        state.SetMode(mode);
        m_pView->FindText(state.GetStrings(), mode);
    };
    on(36005, [findNext] { findNext(true); });
    on(36006, [findNext] { findNext(false); });
    when(36005, [] { return !CcmdFindState::Of(2).GetStrings().empty(); });
    when(36006, [] { return !CcmdFindState::Of(2).GetStrings().empty(); });
    on(38019, [this] { m_pView->TranslateSelection(); });
}

void CtaMiroChildFrameHtml::SetZoom(int level)
{
    static const wxWebViewZoom kLevels[] = {wxWEBVIEW_ZOOM_TINY, wxWEBVIEW_ZOOM_SMALL, wxWEBVIEW_ZOOM_MEDIUM,
                                            wxWEBVIEW_ZOOM_LARGE, wxWEBVIEW_ZOOM_LARGEST};
    m_nZoom = std::clamp(level, 0, 4);
    if (wxWebView* browser = m_pView->GetBrowser())
        browser->SetZoom(kLevels[m_nZoom]);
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
