#include "CtaMiroViewHtml.h"

#include "CtaMiroWebActions.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataWorkFile.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroMenus.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <cstdio>
#include <fstream>

namespace {

// The page's text nodes in order, without those of scripts and style sheets; positions count UTF-16
// units across them, as the scripts below and the search share them.
constexpr const char* kTextNodes =
    "function brennicNodes(){var r=[];if(!document.body)return r;"
    "var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT,{acceptNode:function(n){"
    "var p=n.parentNode&&n.parentNode.nodeName;"
    "return p=='SCRIPT'||p=='STYLE'||p=='NOSCRIPT'?NodeFilter.FILTER_REJECT:NodeFilter.FILTER_ACCEPT;}});"
    "for(var n=w.nextNode();n;n=w.nextNode())r.push(n);return r;}";

// The page tells the view what a right click was on and keeps its own menu shut: an edit control,
// a text selection, a link (with its address) or anything else.
constexpr const char* kContextScript =
    "document.addEventListener('contextmenu',function(e){var t=e.target,k='default',h='';"
    "var nn=t&&t.nodeName;"
    "if(nn=='INPUT'||nn=='TEXTAREA'||nn=='SELECT'||(t&&t.isContentEditable))k='control';"
    "else{var s=window.getSelection();if(s&&!s.isCollapsed&&s.toString().length)k='text';"
    "else for(var n=t;n;n=n.parentNode)if(n.nodeName=='A'&&n.href){k='anchor';h=n.href;break;}}"
    "e.preventDefault();window.webkit.messageHandlers.brennic.postMessage(k+'\\n'+h);},true);"
    // Whether there is a text selection, told as it changes: the commands' states read it without
    // running a script (which would run the event loop inside their update).
    "document.addEventListener('selectionchange',function(){var s=window.getSelection();"
    "window.webkit.messageHandlers.brennic.postMessage("
    "'selection\\n'+(s&&!s.isCollapsed&&s.toString().length?'1':''));});";

// The pop-ups of menu 825 in their order.
constexpr int kPopupControl = 0, kPopupText = 1, kPopupAnchor = 2, kPopupDefault = 3;

}  // namespace

class CtaMiroViewHtml::Dom : public IwebFindDom {
public:
    explicit Dom(CtaMiroViewHtml& view) : m_view(view) {}
    bool HasBody() override { return m_view.RunScript("document.body?'1':'0'") == "1"; }
    std::u16string GetText() override
    {
        std::u16string out;
        codepage::ToUTF16(codepage::kUTF8, m_view.GetPageText(), out);
        return out;
    }
    bool GetTextSelection(int& start, int& end) override
    {
        const std::string r = m_view.RunScript(
            std::string("(function(){") + kTextNodes +
            "var s=window.getSelection();if(!s||s.rangeCount==0||s.isCollapsed)return '';"
            "var g=s.getRangeAt(0),ns=brennicNodes(),p=0,a=-1,b=-1;"
            "for(var i=0;i<ns.length;i++){var n=ns[i];"
            "if(n===g.startContainer)a=p+g.startOffset;if(n===g.endContainer)b=p+g.endOffset;p+=n.data.length;}"
            "if(a<0)a=0;if(b<0)b=p;return a+','+b;})()");
        return std::sscanf(r.c_str(), "%d,%d", &start, &end) == 2;
    }
    bool Select(int start, int end) override
    {
        return m_view.RunScript(std::string("(function(){") + kTextNodes +
                                "var ns=brennicNodes(),p=0,r=document.createRange(),a=null;" +
                                "var st=" + std::to_string(start) + ",en=" + std::to_string(end) + ";" +
                                "for(var i=0;i<ns.length;i++){var n=ns[i],l=n.data.length;"
                                "if(!a&&st<=p+l){r.setStart(n,st-p);a=n;}"
                                "if(a&&en<=p+l){r.setEnd(n,en-p);break;}p+=l;}"
                                "if(!a)return '0';var s=window.getSelection();s.removeAllRanges();s.addRange(r);"
                                "if(a.parentElement)a.parentElement.scrollIntoView(true);return '1';})()") == "1";
    }
    void ClearSelection() override { m_view.RunScript("window.getSelection().removeAllRanges();'1'"); }

private:
    CtaMiroViewHtml& m_view;
};

CtaMiroViewHtml::CtaMiroViewHtml(wxWindow* parent, ItaMiroWebHost& host)
    : wxPanel(parent), m_host(host), m_find([this](const std::string& text) { m_host.SetStatusText(text); })
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        m_pBrowser = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr);
        sizer->Add(m_pBrowser, 1, wxEXPAND);
        m_pBrowser->Bind(wxEVT_WEBVIEW_NAVIGATING, &CtaMiroViewHtml::onNavigating, this);
        m_pBrowser->Bind(wxEVT_WEBVIEW_LOADED, &CtaMiroViewHtml::onLoaded, this);
        m_pBrowser->Bind(wxEVT_WEBVIEW_ERROR, &CtaMiroViewHtml::onError, this);
        m_pBrowser->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, &CtaMiroViewHtml::onTitle, this);
        m_pBrowser->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CtaMiroViewHtml::onNewWindow, this);
        // The browser's own context menu never shows: the page names the context and the view
        // shows its menu.
        m_pBrowser->EnableContextMenu(false);
        if (m_pBrowser->AddScriptMessageHandler("brennic")) {
            m_pBrowser->AddUserScript(kContextScript);
            m_pBrowser->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CtaMiroViewHtml::onScriptMessage, this);
        }
    }
    // Keys reach this hook before the browser sees them.
    Bind(wxEVT_CHAR_HOOK, &CtaMiroViewHtml::onCharHook, this);
    SetSizer(sizer);
    m_pDom = std::make_unique<Dom>(*this);
}

CtaMiroViewHtml::~CtaMiroViewHtml() = default;

void CtaMiroViewHtml::NavigateUrl(const std::string& url, const std::string& keyword, int codePage)
{
    if (!m_pBrowser || url.empty())
        return;
    const std::string target = CtaMiroWebActions::SearchUrl(url, keyword, codePage);
    CtraceApi::TraceInfo("CtaMiroViewHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::NavigateUrl() %s\n", target);
    m_bTopComplete = false;
    m_pBrowser->LoadURL(wxString::FromUTF8(target));
}

std::string CtaMiroViewHtml::RunScript(const std::string& script)
{
    // The browser's script call turns the event loop while it waits for the answer. A second call
    // made meanwhile (a handler of an event that came in the wait) is given the first one's answer,
    // and every later call the answer of the one before it; so a call made while another waits is
    // refused.
    if (!m_pBrowser || m_bScriptWaiting)
        return {};
    wxWeakRef<CtaMiroViewHtml> alive(this);
    m_bScriptWaiting = true;
    wxString result;
    const bool ran = m_pBrowser->RunScript(wxString::FromUTF8(script), &result);
    if (!alive)
        return {};
    m_bScriptWaiting = false;
    return ran ? result.utf8_string() : std::string();
}

std::string CtaMiroViewHtml::GetSelectedText()
{
    return RunScript("(function(){var s=window.getSelection();return s&&!s.isCollapsed?s.toString():'';})()");
}

std::string CtaMiroViewHtml::GetPageText()
{
    return RunScript(std::string("(function(){") + kTextNodes +
                     "var ns=brennicNodes(),t='';for(var i=0;i<ns.length;i++)t+=ns[i].data;return t;})()");
}

bool CtaMiroViewHtml::FindText(const std::vector<std::string>& strings, uint16_t mode)
{
    return m_find.FindText(*m_pDom, strings, mode);
}

bool CtaMiroViewHtml::TranslateSelection()
{
    std::string text = GetSelectedText();
    if (text.empty())
        text = GetPageText();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        m_host.ShowMessage(CtaMiroWebActions::kTooLong, 256);
        return false;
    }
    const int direction = CtaMiroWebActions::DirectionOf(text);
    CdataAppParam& settings = m_host.GetSettings();
    if (CtaMiroWebActions::AtWindowLimit(settings, m_host.CountTranslationWindows(direction))) {
        m_host.ShowMessage(CtaMiroWebActions::LimitMessage(direction), 513);
        return false;
    }
    // The selection goes straight into the work file: the user's clipboard stays as it was.
    const std::string name = std::string("WEB-") + (direction == 1 ? "JE" : "EJ");
    const auto file = CdataWorkFile::MakeUniqueFileName(settings.GetPath().m_strWorkPath, name, ".txt");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << CtaMiroWebActions::ToDocumentText(text);
        if (!out.flush())
            return false;
    }
    CtraceApi::TraceInfo("CtaMiroViewHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::OnTranslate() %s\n", file.string());
    return m_host.TranslateWebFile(direction, file.string());
}

bool CtaMiroViewHtml::LookUpSelection(bool registration)
{
    const std::string text = GetSelectedText();
    const std::string word = CtaMiroWebActions::ToDocumentText(text);
    if (word.empty() || word.size() > CtaMiroWebActions::kMaxWordBytes) {
        m_host.ShowMessage(CtaMiroWebActions::kTooLong, 256);
        return false;
    }
    CtraceApi::TraceInfo("CtaMiroViewHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::LookUpSelection() %d\n", registration ? 1 : 0);
    return m_host.LookUpWord(CtaMiroWebActions::DirectionOf(text), word, registration);
}

std::unique_ptr<wxMenu> CtaMiroViewHtml::MakeContextMenu(Context kind)
{
    int index = -1;
    switch (kind) {
    case Context::kControl: index = kPopupControl; break;
    case Context::kText: index = kPopupText; break;
    case Context::kAnchor: index = kPopupAnchor; break;
    case Context::kDefault: index = kPopupDefault; break;
    case Context::kNone: return nullptr;
    }
    std::unique_ptr<wxMenuBar> bar(CtaMiroMenus::LoadMenuBar(825));
    if (!bar || static_cast<size_t>(index) >= bar->GetMenuCount())
        return nullptr;
    return std::unique_ptr<wxMenu>(bar->Remove(static_cast<size_t>(index)));
}

void CtaMiroViewHtml::SetMenuHook(std::function<void(wxMenu&)> hook) { menuHook() = std::move(hook); }

std::function<void(wxMenu&)>& CtaMiroViewHtml::menuHook()
{
    static std::function<void(wxMenu&)> hook;
    return hook;
}

void CtaMiroViewHtml::onScriptMessage(wxWebViewEvent& event)
{
    const std::string message = event.GetString().utf8_string();
    const size_t cut = message.find('\n');
    const std::string kind = message.substr(0, cut);
    const std::string value = cut == std::string::npos ? std::string() : message.substr(cut + 1);
    if (kind == "selection") {
        m_bHasSelection = !value.empty();
        return;
    }
    m_strLinkUrl = value;
    m_lastContext = kind == "control" ? Context::kControl
                    : kind == "text"  ? Context::kText
                    : kind == "anchor" ? Context::kAnchor
                    : kind == "default" ? Context::kDefault
                                        : Context::kNone;
    std::unique_ptr<wxMenu> menu = MakeContextMenu(m_lastContext);
    if (!menu)
        return;
    // The chosen command goes to this window and on to the web-search window's handlers.
    if (menuHook())
        menuHook()(*menu);
    else
        PopupMenu(menu.get());
}

void CtaMiroViewHtml::runCommand(unsigned id)
{
    wxCommandEvent command(wxEVT_MENU, CtaMiroMenus::WxId(id));
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

void CtaMiroViewHtml::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_CONTROL && (key == 'D' || key == 'd')) {
        runCommand(38020);
    } else if (modifiers == wxMOD_CONTROL && (key == 'F' || key == 'f')) {
        runCommand(36004);
        return;  // the browser's own search stays shut
    } else if (key == WXK_F3 && modifiers == wxMOD_NONE) {
        runCommand(36005);
    } else if (key == WXK_F3 && modifiers == wxMOD_SHIFT) {
        runCommand(36006);
    }
    event.Skip();
}

void CtaMiroViewHtml::onNewWindow(wxWebViewEvent& event)
{
    // A page's new window is a web-search window of the program, not an outside browser.
    const std::string url = event.GetURL().utf8_string();
    CtraceApi::TraceInfo("CtaMiroViewHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::OnNewWindow() %s\n", url);
    if (!url.empty())
        m_host.OpenNewWindow(url);
}

void CtaMiroViewHtml::onNavigating(wxWebViewEvent& event)
{
    m_bTopComplete = false;
    m_bHasSelection = false;
    m_nNavError = 0;
    event.Skip();
}

void CtaMiroViewHtml::onLoaded(wxWebViewEvent& event)
{
    if (m_nNavError != 0)
        return;  // the error page of a failed navigation
    const std::string url = event.GetURL().utf8_string();
    // The empty page the browser starts with is no visit.
    if (url.rfind("about:", 0) == 0)
        return;
    m_bTopComplete = true;
    auto& web = m_host.GetSettings().GetWebSearchSetting();
    if (web.HistoryWebPage && (web.pageUrls.empty() || web.pageUrls.back() != url)) {
        // The browser learns the title after the load event: the page has it. Asking it turns the
        // event loop, and a window closed meanwhile is gone when the answer comes.
        // A load that ends while a script of ours waits cannot ask the page: its title comes with
        // the browser's title event.
        wxWeakRef<CtaMiroViewHtml> alive(this);
        std::string title;
        if (m_bScriptWaiting)
            m_strUntitledUrl = url;
        else
            title = RunScript("document.title");
        if (!alive)
            return;
        web.pageTitles.push_back(std::move(title));
        web.pageUrls.push_back(url);
    }
    m_strStatus = url;
    m_host.SetStatusText(m_strStatus);
}

void CtaMiroViewHtml::onError(wxWebViewEvent& event)
{
    // WebKit reports the failed request's URL and its error; the code takes the place of the status.
    m_nNavError = event.GetInt() != 0 ? event.GetInt() : 0x194;
    char text[2048];
    std::snprintf(text, sizeof text, kNotFoundFormat, event.GetURL().utf8_string().c_str(),
                  static_cast<unsigned>(m_nNavError));
    m_strStatus = text;
    m_bTopComplete = true;
    m_host.SetStatusText(m_strStatus);
}

void CtaMiroViewHtml::onTitle(wxWebViewEvent& event)
{
    auto& web = m_host.GetSettings().GetWebSearchSetting();
    if (!m_strUntitledUrl.empty() && !web.pageUrls.empty() && web.pageUrls.back() == m_strUntitledUrl &&
        web.pageTitles.size() == web.pageUrls.size() && web.pageTitles.back().empty())
        web.pageTitles.back() = event.GetString().utf8_string();
    m_strUntitledUrl.clear();
    // The window carries the page's title.
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(GetParent()); child && !event.GetString().empty())
        child->SetTitle(event.GetString());
    event.Skip();
}
