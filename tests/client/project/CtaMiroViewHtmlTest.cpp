// A web-search window over local pages under Xvfb: history, a missing page, the page search and the
// translation of a selection.

#include "AppTestHome.h"
#include "CfileUrlOpenDlg.h"
#include "CtaMiroChildFrameHtml.h"
#include "modules/cmd/CcmdFindState.h"
#include "project/CtaMiroMenus.h"
#include "CtaMiroViewHtml.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

struct Host : ItaMiroWebHost {
    explicit Host(CdataAppParam& s) : settings(s) {}
    CdataAppParam& GetSettings() override { return settings; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowMessage(const std::string& text, unsigned) override { messages.push_back(text); }
    int CountTranslationWindows(int) override { return 0; }
    bool TranslateWebFile(int direction, const std::string& file) override
    {
        translated.emplace_back(direction, file);
        return true;
    }
    CdataAppParam& settings;
    std::string status;
    std::vector<std::string> messages;
    std::vector<std::pair<int, std::string>> translated;
};

void waitUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(CtaMiroViewHtml, LocalPagesHistoryFindAndTranslation)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    AppTestHome home;
    CdataAppParam settings(home.ProgramFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    Host host(settings);
    const auto page = home.Root() / "page.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Fruit</title></head><body>"
                           "<p>An apple and a banana.</p><p>これは日本語の文です。翻訳します。</p>"
                           "<p>Another apple.</p></body></html>";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Web", wxDefaultPosition, wxSize(640, 420));
    auto* view = new CtaMiroViewHtml(frame, host);
    ASSERT_TRUE(view->IsReady());
    frame->Show();
    auto& web = settings.GetWebSearchSetting();
    web.pageUrls.clear();
    web.pageTitles.clear();

    const std::string url = "file://" + page.string();
    for (int i = 0; i < 2; ++i) {
        view->NavigateUrl(url);
        waitUntil([&] { return view->IsTopComplete(); });
        ASSERT_TRUE(view->IsTopComplete());
    }
    // The same page twice in a row is one history entry.
    ASSERT_EQ(web.pageUrls.size(), 1u) << web.pageUrls[0];
    EXPECT_EQ(web.pageUrls[0], url);
    EXPECT_EQ(web.pageTitles[0], "Fruit");

    // The search selects the nearest match and goes on from it.
    ASSERT_TRUE(view->FindText({"apple", "banana"}, 0x02));
    EXPECT_EQ(view->GetSelectedText(), "apple");
    ASSERT_TRUE(view->FindText({"apple", "banana"}, 0x02));
    EXPECT_EQ(view->GetSelectedText(), "banana");
    ASSERT_TRUE(view->FindText({"日本語"}, 0x02));
    EXPECT_EQ(view->GetSelectedText(), "日本語");
    shootFrame(frame, "web-find.png");

    // A Japanese selection goes into a WEB-JE file; the user's clipboard keeps its text.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("the user's own text"));
        wxTheClipboard->Close();
    }
    ASSERT_EQ(view->RunScript("(function(){var p=document.getElementsByTagName('p')[1];var r=document.createRange();"
                              "r.selectNodeContents(p);var s=window.getSelection();s.removeAllRanges();s.addRange(r);"
                              "return '1';})()"),
              "1");
    ASSERT_TRUE(view->TranslateSelection());
    ASSERT_EQ(host.translated.size(), 1u);
    EXPECT_EQ(host.translated[0].first, 1);
    EXPECT_NE(host.translated[0].second.find("WEB-JE"), std::string::npos);
    std::string text;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, readFile(host.translated[0].second), text);
    EXPECT_EQ(text, "これは日本語の文です。翻訳します。");
    wxTextDataObject clip;
    if (wxTheClipboard->Open()) {
        wxTheClipboard->GetData(clip);
        wxTheClipboard->Close();
    }
    // Tests running beside this one share the display's clipboard: what counts is that the page's
    // text never went onto it.
    EXPECT_EQ(clip.GetText().utf8_string().find("日本語の文"), std::string::npos);

    // A missing page: its status names the page and the code.
    view->NavigateUrl("file://" + (home.Root() / "missing.html").string());
    waitUntil([&] { return view->IsTopComplete(); });
    EXPECT_NE(host.status.find("のページは見つかりません。(SC="), std::string::npos) << host.status;
    EXPECT_EQ(web.pageUrls.size(), 1u);
    frame->Destroy();
}

TEST(CfileUrlOpenDlg, OpensWithTheSchemeAndTheMostRecentPageFirst)
{
    AppTestHome home;
    CdataAppParam settings(home.ProgramFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    auto& web = settings.GetWebSearchSetting();
    web.pageTitles = {"Old", "New"};
    web.pageUrls = {"http://old/", "http://new/"};
    auto* dialog = new CfileUrlOpenDlg(nullptr, settings);
    EXPECT_EQ(dialog->GetUrlBox()->GetValue(), "http://");
    EXPECT_EQ(dialog->GetUrlBox()->GetInsertionPoint(), 7);
    ASSERT_EQ(dialog->GetUrlBox()->GetCount(), 2u);
    EXPECT_EQ(dialog->GetUrlBox()->GetString(0), "http://new/");
    dialog->ChooseEntry(0);
    EXPECT_EQ(dialog->GetTitleBox()->GetValue(), "New");
    dialog->Show();
    shootFrame(dialog, "url-dialog.png");
    long from = 0, to = 0;
    dialog->GetUrlBox()->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(dialog->GetUrlBox()->GetInsertionPoint(), 7);
    dialog->Destroy();
}

TEST(CtaMiroChildFrameHtml, AKeywordSearchOpensItsPageInATab)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    AppTestHome home;
    CdataAppParam settings(home.ProgramFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    const auto page = home.Root() / "search.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Search</title></head><body>"
                           "<p id=\"q\"></p><script>document.getElementById('q').textContent="
                           "decodeURIComponent(location.search.substring(3));</script></body></html>";
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    parent->CreateStatusBar();
    parent->Show();
    // "&", "#" and blanks stay inside the one parameter.
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + page.string() + "?q=",
                                                       "salt & pepper #1", 65001);
    waitUntil([&] { return frame->GetView()->IsTopComplete(); });
    ASSERT_TRUE(frame->GetView()->IsTopComplete());
    waitUntil([&] { return frame->GetView()->GetPageText() == "salt & pepper #1"; });
    EXPECT_EQ(frame->GetView()->GetPageText(), "salt & pepper #1");
    EXPECT_EQ(parent->GetStatusBar()->GetStatusText(0).utf8_string().rfind("file://", 0), 0u);
    waitUntil([&] { return frame->GetTitle() == "Search"; });
    EXPECT_EQ(frame->GetTitle(), "Search");
    shootFrame(parent, "web-search-tab.png");
    // Tabs close before their main window, as the program closes them.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    parent->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(CtaMiroChildFrameHtml, BackForwardTextSizeAndFindNextByCommand)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    AppTestHome home;
    CdataAppParam settings(home.ProgramFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    const auto one = home.Root() / "one.html";
    const auto two = home.Root() / "two.html";
    std::ofstream(one) << "<html><body><p>first page, word one, word two</p></body></html>";
    std::ofstream(two) << "<html><body><p>second page</p></body></html>";
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    parent->Show();
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + one.string(), {}, 65001);
    auto* view = frame->GetView();
    waitUntil([&] { return view->IsTopComplete(); });
    view->NavigateUrl("file://" + two.string());
    waitUntil([&] { return view->IsTopComplete(); });
    auto command = [&](unsigned id) {
        wxCommandEvent e(wxEVT_MENU, CtaMiroMenus::WxId(id));
        frame->GetEventHandler()->ProcessEvent(e);
    };
    // A history step is done when the page's own text is there.
    auto shows = [&](const char* text) {
        bool seen = false;
        waitUntil([&] { return seen = view->GetPageText().find(text) != std::string::npos; });
        return seen;
    };
    // Each step waits until the browser's history allows it, as the enabled buttons would.
    waitUntil([&] { return view->GetBrowser()->CanGoBack(); });
    command(36207);  // back
    EXPECT_TRUE(shows("first page"));
    waitUntil([&] { return view->GetBrowser()->CanGoForward() && !view->GetBrowser()->IsBusy(); });
    command(36208);  // forward
    EXPECT_TRUE(shows("second page"));
    waitUntil([&] { return view->GetBrowser()->CanGoBack() && !view->GetBrowser()->IsBusy(); });
    command(36207);
    ASSERT_TRUE(shows("first page"));
    waitUntil([&] { return !view->GetBrowser()->IsBusy(); });

    command(36214);  // largest
    EXPECT_EQ(frame->GetZoom(), 4);
    EXPECT_EQ(view->GetBrowser()->GetZoom(), wxWEBVIEW_ZOOM_LARGEST);
    command(36218);  // smallest
    EXPECT_EQ(frame->GetZoom(), 0);

    // F3 and Shift+F3: the web windows' find strings, forward then back.
    CcmdFindState::Of(2).SetStrings({"word"});
    command(36005);
    command(36005);
    EXPECT_EQ(view->GetSelectedText(), "word");
    // Backward from the second "word" finds the first one.
    const std::string after = view->RunScript("String(window.getSelection().anchorOffset)");
    command(36006);
    EXPECT_EQ(view->GetSelectedText(), "word");
    EXPECT_NE(view->RunScript("String(window.getSelection().anchorOffset)"), after);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    parent->Destroy();
    wxTheApp->ProcessIdle();
}
