/*
 * Shows web pages in a tab of the main window and ties the menu commands for browsing, zoom, find
 * and look-up to the browser inside its CtaMiroViewHtml. Look-ups and translations are handed to
 * ordinary translation documents, and GetWebDoc keeps one per direction for all web tabs. The busy
 * flag, those documents and the find strings are state shared by the tabs, not held by each. The
 * find strings are loaded with the first tab and saved whenever a tab is destroyed. Once
 * MainFrameClosing has named the main window, GetWebDoc creates nothing more for it.
 */
#include "CtaMiroChildFrameHtml.h"

#include "CfileUrlOpenDlg.h"
#include "CtaMiroWebActions.h"
#include "CtaMiroWebFindDlg.h"
#include "codepage/CodePage.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroMenus.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMultiDocTemplate.h"
#include "modules/doc/CdocMethods.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/weakref.h>
#include <wx/docview.h>
#include <wx/webview.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {
// One flag for all web tabs, so work begun in one holds back left clicks in the others too. It
// does not count: a single SetBusy(false) ends the state however often it was set.
bool g_bHtmlBusy = false;
// The main window that began to close: it gets no more web documents.
wxWeakRef<wxWindow> g_pClosingFrame;
// The WEB-EJ and WEB-JE documents; a closed one is forgotten by itself.
wxWeakRef<CtaMiroDoc> g_pWebDoc[2];

// Empty text leaves the clipboard as it was. The clipboard takes ownership of the data object, so
// it is not deleted here.
void setClipboardText(const wxString& text)
{
    if (!text.empty() && wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

// The web-search windows' find strings come from the settings once per run (kept there in the
// document's code page, as the translation windows' are).
bool g_bFindStateLoaded = false;

std::string convert(unsigned from, unsigned to, const std::string& text)
{
    std::string out;
    codepage::Convert(from, to, text, out);
    return out;
}

// Fills find state 2, which the web tabs share. The strings are Shift-JIS in the settings and
// UTF-8 in memory. The mode is preset, so it has a value even if the settings supply none, and the
// placement is received only because the call hands one out.
void loadFindState(CdataAppParam& settings)
{
    std::vector<std::string> strings;
    uint16_t mode = CcmdFindState::kDefaultMode;
    std::unique_ptr<WINDOWPLACEMENT> placement;
    settings.LoadDocSetting(2, strings, mode, placement);
    for (auto& text : strings)
        text = convert(codepage::kShiftJIS, codepage::kUTF8, text);
    CcmdFindState& state = CcmdFindState::Of(2);
    state.SetStrings(std::move(strings));
    state.SetMode(mode);
}

// The reverse of loadFindState, with null for the placement. A character that Shift-JIS has no
// code for cannot come back as itself in the next run.
void saveFindState(CdataAppParam& settings)
{
    const CcmdFindState& state = CcmdFindState::Of(2);
    std::vector<std::string> strings;
    for (const auto& text : state.GetStrings())
        strings.push_back(convert(codepage::kUTF8, codepage::kShiftJIS, text));
    settings.SaveDocSetting(2, strings, state.GetMode(), nullptr);
}

CtaMiroMainFrame* mainFrame()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    return app ? app->GetMainFrame() : nullptr;
}
}  // namespace

CtaMiroChildFrameHtml::CtaMiroChildFrameHtml(wxAuiMDIParentFrame* parent, CdataAppParam& settings)
    : m_settings(settings)
{
    Create(parent, wxID_ANY, wxString::FromUTF8("無題"));
    // Later tabs must not load again: the strings in memory may be newer than the saved ones, and
    // loading would overwrite them.
    if (!g_bFindStateLoaded) {
        g_bFindStateLoaded = true;
        loadFindState(m_settings);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pView = new CtaMiroViewHtml(this, *this);
    sizer->Add(m_pView, 1, wxEXPAND);
    SetSizer(sizer);
    // Comes after the view is made, because the handlers take their browser from it.
    bindCommands();
    // The main window shows the web-search menus while this window is active.
    if (auto* bar = CtaMiroMenus::LoadMenuBar(613))
        SetMenuBar(bar);
    SetZoom(m_settings.GetWebSearchSetting().CharSize);
    // The panes of the translation windows hold nothing for a web page; the find dialog belongs to
    // the window the user works in: another tab closes it.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive()) {
            if (auto* main = dynamic_cast<CtaMiroMainFrame*>(GetMDIParentFrame()))
                main->OnHtmlChildActivated();
        } else if (m_pFindDlg) {
            m_pFindDlg->DoClose();
        }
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

CtaMiroChildFrameHtml::~CtaMiroChildFrameHtml()
{
    // Done for each tab that goes, not just the last. The state is shared, so a save also covers
    // searches made in other tabs.
    saveFindState(m_settings);
}

bool CtaMiroChildFrameHtml::Destroy()
{
    // A main window without menus of its own keeps showing the tab's after the framework hands
    // them back, and they are freed with the tab: it lets go of them first.
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    // Noted before the base class runs, since that call may change the main window's menu bar.
    const bool shown = parent && GetMenuBar() && parent->GetMenuBar() == GetMenuBar();
    const bool destroyed = wxAuiMDIChildFrame::Destroy();
    // Compared a second time because another bar may have been put there meanwhile, and that one
    // has to stay.
    if (shown && parent->GetMenuBar() == GetMenuBar())
        parent->SetMenuBar(nullptr);
    return destroyed;
}

// The new tab belongs to its parent window, so the caller must not delete the returned pointer. It
// is shown and activated before the page is requested.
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

// Binds each command id to an action with "on" and to the rule that enables it with "when". The
// handlers copy the browser pointer, so the view has to keep the same browser for as long as the
// tab lives. Without a browser nothing is bound, not even find and look-up.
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
        // Turns the id into a level for SetZoom: 36214 gives 4, the largest, 36216 gives 2, and
        // 36218 gives 0, the smallest. The check mark follows m_nZoom, so it is right after a
        // change from elsewhere too.
        const int level = static_cast<int>(36218 - id);
        on(id, [this, level] { SetZoom(level); });
        Bind(wxEVT_UPDATE_UI, [this, level](wxUpdateUIEvent& e) { e.Check(m_nZoom == level); }, WxId(id));
    }
    on(57642, [browser] { browser->SelectAll(); });
    when(57642, [this] { return m_pView->IsTopComplete(); });
    // The link under the last right click, else the page's own address.
    auto linkUrl = [this, browser] {
        const std::string& link = m_pView->GetLinkUrl();
        return link.empty() ? browser->GetCurrentURL() : wxString::FromUTF8(link);
    };
    on(36212, [linkUrl] { setClipboardText(linkUrl()); });
    on(36213, [this, linkUrl] { OpenNewWindow(linkUrl().utf8_string()); });
    on(57634, [browser] { browser->Copy(); });
    on(57635, [browser] { browser->Cut(); });
    on(57637, [browser] { browser->Paste(); });
    when(57634, [browser] { return browser->CanCopy(); });
    when(57635, [browser] { return browser->CanCut(); });
    when(57637, [browser] { return browser->CanPaste(); });
    on(57607, [browser] { browser->Print(); });
    // The print dialog of the platform shows the preview.
    on(57609, [browser] { browser->Print(); });
    // The browser has no properties sheet of its own.
    when(36001, [] { return false; });
    on(36209, [this] {
        // Shows the fifth menu of bar 825 as a popup; the count is tested because index 4 must
        // exist. Remove detaches the menu from the bar, so the two owners free separate objects,
        // and the menu lives until PopupMenu returns.
        if (std::unique_ptr<wxMenuBar> bar{CtaMiroMenus::LoadMenuBar(825)}; bar && bar->GetMenuCount() == 5) {
            std::unique_ptr<wxMenu> sizes(bar->Remove(4));
            PopupMenu(sizes.get());
        }
    });
    on(36004, [this] { ShowFindDialog(); });
    on(36211, [this] { SearchSelection(); });
    on(38020, [this] { m_pView->LookUpSelection(false); });
    on(38021, [this] { m_pView->LookUpSelection(true); });
    // Look-up and registration need a selection on a page with text.
    auto hasWord = [this] { return m_pView->IsTopComplete() && m_pView->HasTextSelection(); };
    when(38020, hasWord);
    when(38021, hasWord);
    on(36219, [this] {
        CfileUrlOpenDlg dialog(this, m_settings);
        if (dialog.ShowModal() == wxID_OK)
            m_pView->NavigateUrl(dialog.GetUrl());
    });
    // Sets or clears the direction bit and leaves the rest of the mode alone. The result is stored
    // in the shared state, so a find dialog opened later starts with the direction used last.
    auto findNext = [this](bool forward) {
        auto& state = CcmdFindState::Of(2);
        const uint16_t mode = forward ? static_cast<uint16_t>(state.GetMode() | CtaMiroWebFind::kForward)
                                      : static_cast<uint16_t>(state.GetMode() & ~CtaMiroWebFind::kForward);
        state.SetMode(mode);
        m_pView->FindText(state.GetStrings(), mode);
    };
    on(36005, [findNext] { findNext(true); });
    on(36006, [findNext] { findNext(false); });
    // Strings loaded from the settings count too, so repeating a search can be possible before the
    // first one of this run.
    when(36005, [] { return !CcmdFindState::Of(2).GetStrings().empty(); });
    when(36006, [] { return !CcmdFindState::Of(2).GetStrings().empty(); });
    on(38019, [this] { m_pView->TranslateSelection(); });
}

// Finds the direction's document or creates it from the template with resource 611 (direction 0)
// or 612 (direction 1). Callers must expect null: for another direction, when none is open and
// create is false or the main window is closing, and when the manager, template or document cannot
// be had. After the user closes the document, the next call with create makes a new one.
CtaMiroDoc* CtaMiroChildFrameHtml::GetWebDoc(int direction, bool create)
{
    if (direction != 0 && direction != 1)
        return nullptr;
    // The reference is weak: once the closing window is destroyed it reads null, and documents may
    // be created again.
    const bool allowed = !g_pClosingFrame || g_pClosingFrame.get() != mainFrame();
    if (g_pWebDoc[direction] || !create || !allowed)
        return g_pWebDoc[direction].get();
    auto* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    const unsigned resource = direction == 0 ? 611 : 612;
    for (auto* node : manager->GetTemplates()) {
        auto* tmpl = dynamic_cast<CtaMultiDocTemplate*>(static_cast<wxDocTemplate*>(node));
        if (!tmpl || tmpl->GetResourceId() != resource)
            continue;
        auto* doc = dynamic_cast<CtaMiroDoc*>(tmpl->CreateDocument(wxString(), wxDOC_NEW | wxDOC_SILENT));
        if (!doc)
            return nullptr;
        doc->SetTitle(direction == 0 ? "WEB-EJ" : "WEB-JE");
        // Its window (a tab: tabs cannot hide) carries the name too.
        if (wxView* view = doc->GetFirstView(); view && view->GetFrame())
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
                child->SetTitle(doc->GetTitle());
        // Stored only after the document was created, so a failed attempt leaves the entry empty
        // and the next call tries again.
        g_pWebDoc[direction] = doc;
        CtraceApi::TraceInfo("CtaMiroChildFrameHtml.cpp", __LINE__, 2);
        CtraceApi::TraceFile("CtaMiroChildFrameHtml::GetWebDoc() created %d\n", direction);
        return doc;
    }
    return nullptr;
}

// Stops only the creation in GetWebDoc; a web document that is already open is still returned.
void CtaMiroChildFrameHtml::MainFrameClosing(wxWindow* frame) { g_pClosingFrame = frame; }

// Hands the word to the direction's web document, which is created if needed. False means there
// was no document to take it, and the focus is then left alone. True says only that the word was
// handed over, not that the dictionary had an entry.
bool CtaMiroChildFrameHtml::LookUpWord(int direction, const std::string& word, bool registration)
{
    CtaMiroDoc* doc = GetWebDoc(direction, true);
    CdocMethods* methods = doc ? doc->GetMethods() : nullptr;
    if (!methods)
        return false;
    doc->ReconnectEngine();
    doc->SyncStyleParam(true);
    if (registration)
        methods->RegisterWordToDict(word);
    else
        methods->LookUpWordInDict(word);
    // The page keeps the focus: the user goes on reading.
    Activate();
    m_pView->SetFocus();
    return true;
}

void CtaMiroChildFrameHtml::OpenNewWindow(const std::string& url)
{
    // An empty address opens no tab. Otherwise the page opens without a keyword, and 65001 is the
    // code page number of UTF-8.
    if (url.empty())
        return;
    auto* parent = GetMDIParentFrame();
    if (parent)
        OpenWebSearch(parent, m_settings, url, {}, 65001);
}

void CtaMiroChildFrameHtml::ShowFindDialog()
{
    // m_pFindDlg doubles as the sign that a dialog is open. An open one is only brought to the
    // front and does not take over a new selection.
    if (m_pFindDlg) {
        m_pFindDlg->Show();
        m_pFindDlg->Raise();
        return;
    }
    const std::string text = m_pView->GetSelectedText();
    if (!CtaMiroWebActions::WordFits(text)) {
        ShowMessage(CtaMiroWebActions::kTooLong, 256);
        return;
    }
    // The last callback sets m_pFindDlg to null. Without it, the pointer would outlive the dialog
    // and the next call would use a deleted window.
    m_pFindDlg = new CtaMiroWebFindDlg(
        this, text, CcmdFindState::Of(2).GetMode(),
        [this](const std::vector<std::string>& strings, uint16_t mode) { return m_pView->FindText(strings, mode); },
        [this] { m_pFindDlg = nullptr; });
    m_pFindDlg->Show();
}

// Takes the selection as the keyword, or the text in the main window's search box if nothing is
// selected. With no selection and "cat" in the box, the search is for "cat".
void CtaMiroChildFrameHtml::SearchSelection()
{
    std::string keyword = m_pView->GetSelectedText();
    if (!CtaMiroWebActions::WordFits(keyword)) {
        ShowMessage(CtaMiroWebActions::kTooLong, 256);
        return;
    }
    CtaMiroMainFrame* main = mainFrame();
    auto* box = main ? dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(CtaMiroMenus::WxId(38235), main)) : nullptr;
    if (keyword.empty() && box)
        keyword = box->GetValue().utf8_string();
    // Tested after the fallback, so blanks from either source stop here and reach neither the kept
    // keywords nor the search. Blanks around a word are not removed: " cat" goes on as it is.
    if (keyword.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    const bool kept = CtaMiroWebActions::AddKeyword(m_settings, keyword);
    if (box) {
        const wxString value = wxString::FromUTF8(keyword);
        // The comparison respects case, so "Cat" and "cat" get separate entries, while a repeated
        // keyword is not listed twice. The box shows the keyword in any case.
        if (kept && box->FindString(value, true) == wxNOT_FOUND)
            box->Insert(value, 0);
        box->SetValue(value);
    }
    if (main)
        main->OpenWebSearch(keyword);
}

// The level is an index into kLevels, so it is clamped first: 7 becomes 4 and -1 becomes 0.
// m_nZoom is set even without a browser. The settings are not written here.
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

// The text goes to the first field of the main window's status bar and is dropped if there is
// none.
void CtaMiroChildFrameHtml::SetStatusText(const std::string& text)
{
    auto* parent = dynamic_cast<wxFrame*>(GetMDIParentFrame());
    if (parent && parent->GetStatusBar())
        parent->SetStatusText(wxString::FromUTF8(text), 0);
}

void CtaMiroChildFrameHtml::ShowMessage(const std::string& text, unsigned style)
{
    // The text is passed as an argument to a fixed "%s", so a percent sign in it is not read as a
    // format directive.
    CmsgApi::Shared().Display(style, std::string_view("%s"), text);
}

int CtaMiroChildFrameHtml::CountTranslationWindows(int direction) { return CtaMiroFileHost().GetChildFrameCount(direction); }

// Opens a new document for the file at each call, even if the direction has a web document
// already; the new one is adopted only while that entry is empty. The mask keeps the index at 0 or
// 1: a direction of 2 would give 0, and 3 would give 1. The result tells whether a document
// opened, not how its translation went.
bool CtaMiroChildFrameHtml::TranslateWebFile(int direction, const std::string& file)
{
    CtraceApi::TraceInfo("CtaMiroChildFrameHtml.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroChildFrameHtml::TranslateWebFile() %d %s\n", direction, file);
    // The web document of the direction shows the file; its translation run starts from its window.
    CtaMiroFileHost host;
    CdocCore* core = host.OpenNewDocument(direction, file);
    // The window of the first translation serves the direction's look-ups too.
    if (CtaMiroDoc* doc = core ? CtaMiroFileHost::DocOf(core) : nullptr; doc && !g_pWebDoc[direction & 1])
        g_pWebDoc[direction & 1] = doc;
    return core != nullptr;
}
