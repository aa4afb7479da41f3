// A web-search window over local pages under Xvfb: history, a missing page, the page search and the
// translation of a selection.

#include "AppTestHome.h"
#include "CfileUrlOpenDlg.h"
#include "CtaMiroChildFrameHtml.h"
#include "modules/cmd/CcmdFindState.h"
#include "project/CtaMiroMenus.h"
#include "CtaMiroViewHtml.h"
#include "CtaMiroWebActions.h"
#include "CtaMiroWebFindDlg.h"
#include "StderrCapture.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/frame.h>
#include <wx/webview.h>
#include <wx/menu.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// GoogleTest takes ownership of the environment and sets it up before the first test, whatever the
// order of the tests.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Stands in for the program around a view: requests are noted in lists and answered with success,
// so a test reads afterwards what the view asked for. The settings are held by reference and must
// outlive the host.
struct Host : ItaMiroWebHost {
    explicit Host(CdataAppParam& s) : settings(s) {}
    CdataAppParam& GetSettings() override { return settings; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowMessage(const std::string& text, unsigned) override { messages.push_back(text); }
    int CountTranslationWindows(int) override { return 0; }
    bool TranslateWebFile(int direction, const std::string& file) override
    {
        // Only the path is kept. The file has to be there still when the test reads it.
        translated.emplace_back(direction, file);
        return true;
    }
    bool LookUpWord(int direction, const std::string& word, bool registration) override
    {
        // The word is stored in the bytes it arrives in, which are Shift-JIS; a test converts it
        // before comparing.
        lookups.push_back({direction, word, registration});
        return true;
    }
    void OpenNewWindow(const std::string& url) override { newWindows.push_back(url); }
    // The type may stand below the method that fills it, because the bodies of member functions
    // are compiled with the whole class known.
    struct LookUp {
        int direction;
        std::string word;
        bool registration;
    };
    CdataAppParam& settings;
    std::vector<LookUp> lookups;
    std::vector<std::string> newWindows;
    // Holds the latest status text alone, while the messages beside it accumulate.
    std::string status;
    std::vector<std::string> messages;
    std::vector<std::pair<int, std::string>> translated;
};

// A home folder with its settings read, for the tests that need the browser engine.
class WebPageTest : public ::testing::Test {
protected:
    // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
    // rely on an engine and on settings that were read.
    void SetUp() override
    {
        if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
            GTEST_SKIP() << "no browser engine";
        ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    }
    // The order of these two members matters: the settings are built from the home folder's path,
    // and they are destroyed before the folder object is.
    AppTestHome home;
    CdataAppParam settings{home.ProgramFolder()};
};
class WebView : public WebPageTest {
protected:
    // A view in a shown frame of its own, the history of visited pages empty.
    CtaMiroViewHtml* OpenView(Host& host)
    {
        // The frame is the view's parent and deletes it, so a test has only the frame to destroy.
        // The view is returned because the frame can be had from it.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Web", wxDefaultPosition, wxSize(640, 420));
        auto* view = new CtaMiroViewHtml(frame, host);
        frame->Show();
        // The visited pages live in the settings and not in the view. Emptying them lets a test
        // count its own visits from zero.
        auto& web = settings.GetWebSearchSetting();
        web.pageUrls.clear();
        web.pageTitles.clear();
        return view;
    }
};
// No members of its own; the name groups the tests that go through a whole web-search tab instead
// of a bare view.
class WebSearchWindow : public WebPageTest {};

// Gives up after 30 seconds without telling, so callers test the condition again when it matters.
// A condition that already holds returns at once, with no event processed.
void waitUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Browser loads and script messages need the event loop to get anywhere, so sleeping alone
        // would wait for nothing. The argument makes a nested call return quietly instead of
        // raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Bytes as they are on disk, with no conversion. A file that cannot be opened gives an empty
// string, which then fails the comparison of the caller.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(WebView, LocalPagesHistoryFindAndTranslation)
{
    Host host(settings);
    const auto page = home.Root() / "page.html";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the browser is sent to it. The other pages in these tests are written the same way.
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Fruit</title></head><body>"
                           "<p>An apple and a banana.</p><p>これは日本語の文です。翻訳します。</p>"
                           "<p>Another apple.</p></body></html>";
    auto* view = OpenView(host);
    auto* frame = view->GetParent();
    ASSERT_TRUE(view->IsReady());
    auto& web = settings.GetWebSearchSetting();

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
    // Both words are searched for together and the nearest one wins. From the top that is the
    // first "apple"; going on from there, "banana" comes before the second "apple".
    EXPECT_EQ(view->GetSelectedText(), "apple");
    ASSERT_TRUE(view->FindText({"apple", "banana"}, 0x02));
    EXPECT_EQ(view->GetSelectedText(), "banana");
    ASSERT_TRUE(view->FindText({"日本語"}, 0x02));
    EXPECT_EQ(view->GetSelectedText(), "日本語");
    shootFrame(frame, "web-find.png");

    // A Japanese selection goes into a WEB-JE file; the user's clipboard keeps its text.
    if (wxTheClipboard->Open()) {
        // The clipboard becomes the owner of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject("the user's own text"));
        wxTheClipboard->Close();
    }
    // Selects the second paragraph, index 1, which is the Japanese one. The script returns '1' so
    // that a script that broke off can be told from one that ran.
    ASSERT_EQ(view->RunScript("(function(){var p=document.getElementsByTagName('p')[1];var r=document.createRange();"
                              "r.selectNodeContents(p);var s=window.getSelection();s.removeAllRanges();s.addRange(r);"
                              "return '1';})()"),
              "1");
    ASSERT_TRUE(view->TranslateSelection());
    ASSERT_EQ(host.translated.size(), 1u);
    // Japanese text goes out with direction 1; in the look-up test below the English word gets 0.
    EXPECT_EQ(host.translated[0].first, 1);
    EXPECT_NE(host.translated[0].second.find("WEB-JE"), std::string::npos);
    std::string text;
    // The file is written in Shift-JIS. Converted back, it has to equal the selection exactly,
    // with nothing added before or after it.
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
    // A load that fails counts as complete too; otherwise this wait would run its full 30 seconds.
    waitUntil([&] { return view->IsTopComplete(); });
    EXPECT_NE(host.status.find("のページは見つかりません。(SC="), std::string::npos) << host.status;
    // Still the one entry from before: a page that could not be found is not added to the history.
    EXPECT_EQ(web.pageUrls.size(), 1u);
    frame->Destroy();
}

// The page's load ends while the program waits for a script's answer (here it only waits in them), as
// it does when a find or a page-text read runs while a page loads. Every answer stays the answer of
// its own script, and the visit is still in the history.
TEST_F(WebView, APageThatLoadsWhileAScriptWaitsLeavesEachAnswerToItsOwnScript)
{
    Host host(settings);
    auto* view = OpenView(host);
    auto* frame = view->GetParent();
    ASSERT_TRUE(view->IsReady());
    auto& web = settings.GetWebSearchSetting();
    std::vector<std::string> urls;
    for (const char* name : {"a", "b", "c"}) {
        const auto page = home.Root() / (std::string(name) + ".html");
        std::ofstream(page) << "<html><head><title>Page " << name << "</title></head><body><p>" << name
                            << "</p></body></html>";
        // Collected in the order of the visits, so the list can be compared with the history as it
        // stands.
        urls.push_back("file://" + page.string());
    }
    // Each script returns a number used only once, so an answer handed to the wrong script shows
    // up as a wrong number: the third call must give "3" and nothing else.
    int asked = 0;
    for (const auto& url : urls) {
        view->NavigateUrl(url);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // There is no Yield in this loop. The load can only progress in the events handled while
        // RunScript waits, which is the overlap the test is after.
        while (!view->IsTopComplete() && std::chrono::steady_clock::now() < until) {
            const std::string n = std::to_string(++asked);
            ASSERT_EQ(view->RunScript("'" + n + "'"), n);
        }
        ASSERT_TRUE(view->IsTopComplete());
        EXPECT_EQ(view->RunScript("String(6*7)"), "42");
        // Each page's text is its own letter. The ending ".html" has five characters, so the sixth
        // from the end of ".../a.html" is "a".
        EXPECT_EQ(view->GetPageText(), url.substr(url.size() - 6, 1));
    }
    EXPECT_EQ(web.pageUrls, urls);
    EXPECT_EQ(web.pageTitles, (std::vector<std::string>{"Page a", "Page b", "Page c"}));
    frame->Destroy();
}

// A plain test with a home of its own, because the dialog needs no browser engine and should not
// be skipped without one.
TEST(CfileUrlOpenDlg, OpensWithTheSchemeAndTheMostRecentPageFirst)
{
    AppTestHome home;
    CdataAppParam settings(home.ProgramFolder());
    ASSERT_TRUE(settings.Init()) << settings.GetInitErrorText();
    auto& web = settings.GetWebSearchSetting();
    // The settings keep the oldest page first and the box lists the newest first, so entry 0 of
    // the box is the last element here.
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
    // Asked again after showing, because a text field may select all its text when it gets the
    // focus, and the first key typed would then replace the scheme. Equal ends mean that nothing
    // is selected.
    long from = 0, to = 0;
    dialog->GetUrlBox()->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(dialog->GetUrlBox()->GetInsertionPoint(), 7);
    dialog->Destroy();
}

TEST_F(WebSearchWindow, AKeywordSearchOpensItsPageInATab)
{
    // The page shows what it received: substring(3) drops "?q=" and the rest is decoded. An
    // unescaped "#" would end the query early, an unescaped "&" would remain in the text
    // unnoticed, and a blank sent as "+" would stay a plus, since decodeURIComponent does not turn
    // it back.
    const auto page = home.Root() / "search.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Search</title></head><body>"
                           "<p id=\"q\"></p><script>document.getElementById('q').textContent="
                           "decodeURIComponent(location.search.substring(3));</script></body></html>";
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    // The status bar is made before the tab opens, because the address is read from the main
    // window's bar further down.
    parent->CreateStatusBar();
    parent->Show();
    // "&", "#" and blanks stay inside the one parameter. Opening the tab raises no GTK warning.
    StderrCapture log(home.Root() / "stderr.txt");
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + page.string() + "?q=",
                                                       "salt & pepper #1", 65001);
    // Handles the pending events and the idle work of the new tab, so that warnings raised there
    // are already in the log when it is read.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(log.Warnings(), "");
    waitUntil([&] { return frame->GetView()->IsTopComplete(); });
    ASSERT_TRUE(frame->GetView()->IsTopComplete());
    waitUntil([&] { return frame->GetView()->GetPageText() == "salt & pepper #1"; });
    EXPECT_EQ(frame->GetView()->GetPageText(), "salt & pepper #1");
    EXPECT_EQ(parent->GetStatusBar()->GetStatusText(0).utf8_string().rfind("file://", 0), 0u);
    // The title is waited for on its own, as it need not have reached the frame by the time the
    // load is complete.
    waitUntil([&] { return frame->GetTitle() == "Search"; });
    EXPECT_EQ(frame->GetTitle(), "Search");
    shootFrame(parent, "web-search-tab.png");
    // Tabs close before their main window, as the program closes them.
    frame->Destroy();
    // Destroying a window may only schedule its deletion; the idle processing carries it out. The
    // tab is thus gone before its main window is destroyed.
    wxTheApp->ProcessIdle();
    parent->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(WebSearchWindow, BackForwardTextSizeAndFindNextByCommand)
{
    const auto one = home.Root() / "one.html";
    const auto two = home.Root() / "two.html";
    std::ofstream(one) << "<html><body><p>first page, word one, word two</p></body></html>";
    std::ofstream(two) << "<html><body><p>second page</p></body></html>";
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    parent->Show();
    // With an empty keyword the address is opened as given.
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + one.string(), {}, 65001);
    auto* view = frame->GetView();
    waitUntil([&] { return view->IsTopComplete(); });
    view->NavigateUrl("file://" + two.string());
    waitUntil([&] { return view->IsTopComplete(); });
    // Sends the menu event straight to the frame, and the handler has run when the call returns.
    // WxId turns the program's command number into the id wx uses.
    auto command = [&](unsigned id) {
        wxCommandEvent e(wxEVT_MENU, CtaMiroMenus::WxId(id));
        frame->GetEventHandler()->ProcessEvent(e);
    };
    // A history step is done when the page's own text is there.
    auto shows = [&](const char* text) {
        // Remembers the last result of the polled condition, so the caller learns whether the text
        // appeared or the time ran out.
        bool seen = false;
        waitUntil([&] { return seen = view->GetPageText().find(text) != std::string::npos; });
        return seen;
    };
    // Each step waits until the browser's history allows it, as the enabled buttons would.
    waitUntil([&] { return view->GetBrowser()->CanGoBack(); });
    command(36207);  // back
    EXPECT_TRUE(shows("first page"));
    // Going forward is possible only after the step back has taken effect, and a browser still
    // busy with that step is left to finish first.
    waitUntil([&] { return view->GetBrowser()->CanGoForward() && !view->GetBrowser()->IsBusy(); });
    command(36208);  // forward
    EXPECT_TRUE(shows("second page"));
    waitUntil([&] { return view->GetBrowser()->CanGoBack() && !view->GetBrowser()->IsBusy(); });
    // Back once more, because the search below needs the page that contains "word" twice.
    command(36207);
    ASSERT_TRUE(shows("first page"));
    waitUntil([&] { return !view->GetBrowser()->IsBusy(); });

    command(36214);  // largest
    // The zoom runs from 0 for the smallest text to 4 for the largest, in step with the five
    // levels of wxWebView.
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
    // Both matches read "word", so only their place tells them apart. In the page's text they
    // begin at offsets 12 and 22; after two steps forward the second is selected, and one step
    // back has to give another offset.
    command(36006);
    EXPECT_EQ(view->GetSelectedText(), "word");
    EXPECT_NE(view->RunScript("String(window.getSelection().anchorOffset)"), after);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    parent->Destroy();
    wxTheApp->ProcessIdle();
}

namespace {

// Repeats a whole string, which a character of several bytes needs; the string constructor can
// repeat a single byte only. Zero or fewer times gives an empty string.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Selects the text of the element with the id; "1" when it was there.
std::string selectElement(CtaMiroViewHtml& view, const std::string& id)
{
    // The id is put between single quotes as it is, so it must not contain a quote or a backslash.
    return view.RunScript("(function(){var e=document.getElementById('" + id +
                          "');if(!e)return '0';var r=document.createRange();r.selectNodeContents(e);"
                          "var s=window.getSelection();s.removeAllRanges();s.addRange(r);return '1';})()");
}

}  // namespace

TEST_F(WebView, LookUpAndRegistrationTakeAShortSelectionInItsDirection)
{
    Host host(settings);
    const auto page = home.Root() / "words.html";
    // The lengths sit on both sides of a limit of 100 bytes in Shift-JIS. "long" is 97 letters and
    // two characters of two bytes, 101 in all, and is refused; "fits" is 50 characters of two
    // bytes, exactly 100, and is taken although it has 150 bytes in UTF-8.
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"></head><body><p id=\"en\">apple</p>"
                           "<p id=\"ja\">翻訳</p><p id=\"long\">" + std::string(97, 'x') + "翻訳</p>"
                           "<p id=\"fits\">" + repeat("訳", 50) + "</p></body></html>";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Web", wxDefaultPosition, wxSize(640, 420));
    auto* view = new CtaMiroViewHtml(frame, host);
    frame->Show();
    view->NavigateUrl("file://" + page.string());
    waitUntil([&] { return view->IsTopComplete(); });
    ASSERT_TRUE(view->IsTopComplete());

    struct Case {
        const char* element;  // nullptr: no selection
        bool registration;
        bool done;
        int direction;
    };
    // The direction follows the text: 0 for the English word, 1 for the Japanese ones. In the
    // refused cases it is not compared.
    const Case cases[] = {
        {"en", false, true, 0},  {"ja", true, true, 1},  {"fits", false, true, 1},
        {"long", false, false, 0}, {nullptr, false, false, 0}, {nullptr, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element ? c.element : "no selection");
        // One host serves all the cases, so its lists are emptied to count the requests of this
        // case alone.
        host.lookups.clear();
        host.messages.clear();
        if (c.element) {
            ASSERT_EQ(selectElement(*view, c.element), "1");
        } else {
            // removeAllRanges returns nothing, so the '1' at the end gives the script a plain
            // result to send back.
            view->RunScript("window.getSelection().removeAllRanges();'1'");
        }
        // The commands' state follows the page's selection.
        waitUntil([&] { return view->HasTextSelection() == (c.element != nullptr); });
        EXPECT_EQ(view->HasTextSelection(), c.element != nullptr);
        EXPECT_EQ(view->LookUpSelection(c.registration), c.done);
        if (!c.done) {
            EXPECT_TRUE(host.lookups.empty());
            ASSERT_EQ(host.messages.size(), 1u);
            // An empty selection gets the same message as one that is too long.
            EXPECT_EQ(host.messages[0], CtaMiroWebActions::kTooLong);
            continue;
        }
        ASSERT_EQ(host.lookups.size(), 1u);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(host.lookups[0].direction, c.direction);
        EXPECT_EQ(host.lookups[0].registration, c.registration);
        // The word goes on as the document's text.
        std::string word;
        // Converted back to UTF-8, the encoding in which the view returns its selected text.
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, host.lookups[0].word, word);
        EXPECT_EQ(word, view->GetSelectedText());
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(WebView, ARightClickShowsTheMenuOfItsContextAndNewWindowsStayInTheProgram)
{
    Host host(settings);
    const auto page = home.Root() / "links.html";
    const auto other = home.Root() / "other.html";
    std::ofstream(other) << "<html><body>other</body></html>";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"></head><body><p id=\"text\">Some words</p>"
                           "<a id=\"link\" href=\"other.html\"><b id=\"inner\">a link</b></a>"
                           "<input id=\"box\" value=\"typed\"><table id=\"table\"><tr><td>cell</td></tr></table>"
                           "<a id=\"blank\" href=\"other.html\" target=\"_blank\">new</a></body></html>";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Web", wxDefaultPosition, wxSize(640, 420));
    auto* view = new CtaMiroViewHtml(frame, host);
    frame->Show();
    view->NavigateUrl("file://" + page.string());
    waitUntil([&] { return view->IsTopComplete(); });
    ASSERT_TRUE(view->IsTopComplete());

    std::vector<std::vector<unsigned>> menus;
    // The hook belongs to the class and not to this view, and it refers to a local list. It is
    // therefore removed further down, before the list goes away.
    CtaMiroViewHtml::SetMenuHook([&](wxMenu& menu) {
        std::vector<unsigned> ids;
        // Separators carry no command and are left out. SysId is the way back from the wx id to
        // the program's own command number, which the table below uses.
        for (auto* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                ids.push_back(CtaMiroMenus::SysId(item->GetId()));
        menus.push_back(ids);
    });
    using Context = CtaMiroViewHtml::Context;
    struct Case {
        const char* target;
        bool select;
        Context context;
        unsigned first;  // the menu's first command
    };
    // "inner" is an element inside the link, so the context has to be found from its ancestors and
    // not from the clicked element alone. "text" appears twice: with a selection it gets the text
    // menu, without one the default menu.
    const Case cases[] = {
        {"inner", false, Context::kAnchor, 36213}, {"text", true, Context::kText, 57634},
        {"box", false, Context::kControl, 57635},  {"table", false, Context::kDefault, 36207},
        {"text", false, Context::kDefault, 36207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        menus.clear();
        // A selection left by the case before would turn the next click into one on selected text.
        view->RunScript("window.getSelection().removeAllRanges();'1'");
        if (c.select) {
            ASSERT_EQ(selectElement(*view, c.target), "1");
        }
        // What a right click gives the page.
        view->RunScript(std::string("document.getElementById('") + c.target +
                        "').dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,cancelable:true}));'1'");
        // The page reports the click to the program by way of the event loop, so the menu is not
        // there yet when the script returns.
        waitUntil([&] { return !menus.empty(); });
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(view->GetLastContext(), c.context);
        ASSERT_FALSE(menus[0].empty());
        EXPECT_EQ(menus[0].front(), c.first);
    }
    // The link's address is what "URLをコピー" and "新しいウィンドウで開く" take.
    EXPECT_EQ(view->GetLinkUrl(), "");
    // The last case clicked a plain paragraph, hence the empty address above: an earlier link is
    // not kept. The next click is on the link again, and its relative "other.html" comes back as a
    // full address.
    menus.clear();
    view->RunScript("document.getElementById('inner').dispatchEvent(new MouseEvent('contextmenu',{bubbles:true}));'1'");
    waitUntil([&] { return !menus.empty(); });
    EXPECT_EQ(view->GetLinkUrl(), "file://" + other.string());
    // Selection, look-up and registration are in the text selection's menu.
    const auto text = view->MakeContextMenu(Context::kText);
    ASSERT_NE(text, nullptr);
    for (unsigned id : {36004u, 36211u, 38019u, 38020u, 38021u})
        EXPECT_NE(text->FindItem(CtaMiroMenus::WxId(id)), nullptr) << id;
    // The one context that has no menu; a caller has to expect null.
    EXPECT_EQ(view->MakeContextMenu(Context::kNone), nullptr);
    CtaMiroViewHtml::SetMenuHook(nullptr);

    // A page's new window opens in the program.
    view->RunScript("document.getElementById('blank').click();'1'");
    // The link asks for a window of its own, and the request has to reach the host with the full
    // address instead of opening a browser window outside the program.
    waitUntil([&] { return !host.newWindows.empty(); });
    ASSERT_EQ(host.newWindows.size(), 1u);
    EXPECT_EQ(host.newWindows[0], "file://" + other.string());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(WebSearchWindow, KeysBeforeTheBrowserAndTheFindDialog)
{
    const auto page = home.Root() / "find.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"></head><body><p id=\"a\">Alpha beta</p>"
                           "<p id=\"b\">gamma Beta</p><p id=\"long\">" + std::string(101, 'z') + "</p></body></html>";
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    parent->CreateStatusBar();
    parent->Show();
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + page.string(), {}, 65001);
    auto* view = frame->GetView();
    waitUntil([&] { return view->IsTopComplete(); });
    ASSERT_TRUE(view->IsTopComplete());

    // Messages go to the recorder: Ctrl+D without a selection shows one.
    CmsgScopedRecorder recorder;
    // Which commands the keys run, and which keys the browser still gets.
    std::vector<unsigned> ran;
    // Handlers bound later are asked first, so these note the command before the frame's own
    // handler sees it. Skip() then lets the frame carry it out, without which Ctrl+F would open no
    // dialog. The id is captured by value because it changes with each round.
    for (unsigned id : {36004u, 36005u, 36006u, 38020u})
        frame->Bind(
            wxEVT_MENU, [&ran, id](wxCommandEvent& e) { ran.push_back(id); e.Skip(); }, CtaMiroMenus::WxId(id));
    struct Key {
        int code;
        int modifiers;
        unsigned command;  // 0: none
        bool toBrowser;
    };
    // Of these keys only Ctrl+F is kept from the browser; the other commands run and the key still
    // goes on. Ctrl+A and a plain D run nothing, the latter showing that the modifier counts.
    const Key keys[] = {
        {'D', wxMOD_CONTROL, 38020, true}, {'F', wxMOD_CONTROL, 36004, false}, {WXK_F3, wxMOD_NONE, 36005, true},
        {WXK_F3, wxMOD_SHIFT, 36006, true}, {'A', wxMOD_CONTROL, 0, true},      {'D', wxMOD_NONE, 0, true},
    };
    // Emptied because the find state outlives a single test; otherwise F3 could search for strings
    // left by an earlier one.
    CcmdFindState::Of(2).SetStrings({});
    for (const Key& k : keys) {
        SCOPED_TRACE(k.command);
        ran.clear();
        // The event is built by hand and processed within the call, so the commands it ran can be
        // checked right after it. The browser is set as its source, as for a key pressed there.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = k.code;
        key.m_controlDown = (k.modifiers & wxMOD_CONTROL) != 0;
        key.m_shiftDown = (k.modifiers & wxMOD_SHIFT) != 0;
        key.SetEventObject(view->GetBrowser());
        key.SetId(view->GetBrowser()->GetId());
        view->GetBrowser()->GetEventHandler()->ProcessEvent(key);
        // A skipped event is one that goes on to the browser.
        EXPECT_EQ(key.GetSkipped(), k.toBrowser);
        if (k.command == 0)
            EXPECT_TRUE(ran.empty());
        else
            EXPECT_EQ(ran, std::vector<unsigned>{k.command});
    }
    // Ctrl+F opened the find dialog with nothing selected; the search finds case-blind, forward.
    CtaMiroWebFindDlg* dialog = frame->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->GetTextBox()->SetValue("beta");
    // The paragraphs read "Alpha beta" and "gamma Beta", so the lower-case match comes first and
    // the second call goes on to the capitalised one.
    EXPECT_TRUE(dialog->DoFindNext());
    EXPECT_EQ(view->GetSelectedText(), "beta");
    EXPECT_TRUE(dialog->DoFindNext());
    EXPECT_EQ(view->GetSelectedText(), "Beta");
    // Its lines became the find strings of F3.
    EXPECT_EQ(CcmdFindState::Of(2).GetStrings(), std::vector<std::string>{"beta"});
    EXPECT_TRUE(CcmdFindState::Of(2).GetMode() & 0x02);
    shootFrame(dialog, "web-find-dialog.png");
    dialog->DoClose();
    // The closing is completed in the idle processing, after which the frame no longer refers to
    // the dialog and can open a new one.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(frame->GetFindDialog(), nullptr);

    // A selection over 100 bytes opens no dialog.
    recorder->Clear();
    ASSERT_EQ(selectElement(*view, "long"), "1");
    frame->ShowFindDialog();
    EXPECT_EQ(frame->GetFindDialog(), nullptr);
    ASSERT_EQ(recorder->Shown().size(), 1u);
    // A short one is the dialog's first string.
    ASSERT_EQ(selectElement(*view, "a"), "1");
    frame->ShowFindDialog();
    ASSERT_NE(frame->GetFindDialog(), nullptr);
    EXPECT_EQ(frame->GetFindDialog()->GetTextBox()->GetValue(), "Alpha beta");
    // Another tab closes it.
    auto* other = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "file://" + page.string(), {}, 65001);
    // Opening the second tab makes it the active one; the change is processed here, and the first
    // tab's dialog goes with it.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(frame->GetFindDialog(), nullptr);
    other->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    parent->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(WebSearchWindow, TheFindStringsComeFromTheSettingsAndGoBackWhenAWindowCloses)
{
    std::string stored;
    // The settings keep the find strings in Shift-JIS, the running find state in UTF-8. The test
    // converts on its side to check the program's conversion both ways.
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, std::string("日本"), stored);
    // Stored before any window opens, because opening the window is what loads the strings.
    settings.SaveDocSetting(2, {stored, "word"}, 0x06, nullptr);
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Brennic", wxDefaultPosition, wxSize(700, 460));
    parent->Show();
    auto* frame = CtaMiroChildFrameHtml::OpenWebSearch(parent, settings, "about:blank", {}, 65001);
    // The first web-search window of the run takes the stored strings and mode (as UTF-8).
    EXPECT_EQ(CcmdFindState::Of(2).GetStrings(), (std::vector<std::string>{"日本", "word"}));
    EXPECT_EQ(CcmdFindState::Of(2).GetMode(), 0x06);
    // Changes the find state in memory only. The settings get the new values when the window below
    // is closed, and both values differ from the stored ones so that old data cannot pass for new.
    CcmdFindState::Of(2).SetStrings({"訳"});
    CcmdFindState::Of(2).SetMode(0x22);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    // Fresh variables, so what is compared has to come from the settings and not from the values
    // saved at the start.
    std::vector<std::string> strings;
    uint16_t mode = 0;
    std::unique_ptr<WINDOWPLACEMENT> placement;
    settings.LoadDocSetting(2, strings, mode, placement);
    std::string expected;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, std::string("訳"), expected);
    EXPECT_EQ(strings, std::vector<std::string>{expected});
    EXPECT_EQ(mode, 0x22);
    parent->Destroy();
    wxTheApp->ProcessIdle();
}
