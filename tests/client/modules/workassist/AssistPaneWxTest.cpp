// The work-assist pane in a real window: both tabs docked, a ruby run over a translated sentence
// and a back translation shown in the browser views (with screenshots), pages that run no script,
// and the keys a page swallows.
#include "modules/data/CdataAppParam.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "modules/workassist/CassignTranEquiv.h"
#include "modules/workassist/CassignTranMgr.h"
#include "modules/workassist/CtaMiroHtmlDlg.h"
#include "modules/workassist/CverifyTranMgr.h"
#include "modules/workassist/CworkAssistMainCtrlBar.h"
#include "modules/workassist/CworkAssistManagers.h"

#include "AssignTestSupport.h"
#include "ScreenPixels.h"
#include "Sjis.h"
#include "TestFolder.h"
#include "TrsHarness.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

// Fixture that builds a real frame with the docked pane for each test, over one wx start shared by
// the whole suite. No main loop runs, so timers, page loads and painting move on only while a
// helper such as Settle or WaitFor pumps events. The hooks handed to the bar read the fixture's
// members when they are called, so a test changes what the pane sees by setting those members,
// above all active.
class AssistPaneWx : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Pages and settings go to a folder of the test's own.
        static TestFolder home("assist-pane");
        // Set before wx starts, so that whatever works out its home or temporary folder during or
        // after the start gets the test's folder. The folder object is static and therefore
        // outlives this function and the tests.
        setenv("HOME", home.Path().c_str(), 1);
        setenv("TMPDIR", home.Path().c_str(), 1);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        // The instance has to be in place before wxEntryStart, which then uses this plain wxApp
        // instead of looking for one declared by the program.
        wxApp::SetInstance(new wxApp);
        // The outcome is stored rather than asserted here; SetUp checks it, so without a display
        // each test of the fixture fails with a readable message.
        s_started = wxEntryStart(argc, argv);
        // Shot saves PNG files, and wxImage can write that format only once its handler is
        // registered.
        if (s_started)
            wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        if (s_started)
            wxEntryCleanup();
    }
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, with frame left
        // null.
        ASSERT_TRUE(s_started) << "no display: run under xvfb-run";
        ASSERT_TRUE(wxWebView::IsBackendAvailable(wxWebViewBackendDefault));
        param.GetPathRecord()->m_strSystemPath = std::string(BRENNIC_HTML_DIR) + "/";
        DtransRubiSetting& ruby = param.GetTransRubiSetting();
        ruby.MaxSentNum = 3;
        std::snprintf(ruby.lfOrgFont.lfFaceName, sizeof ruby.lfOrgFont.lfFaceName, "Noto Sans CJK JP");
        // A negative height follows the LOGFONT convention: it gives the character height, not the
        // height of the line cell.
        ruby.lfOrgFont.lfHeight = -20;
        ruby.OrgFontSize = 16;
        // Colours are held as 0x00BBGGRR. This one is the dark grey 20,20,20, and the ruby's
        // 0x00A03000 is red 00, green 30, blue A0. The pixel tests in RubyOverATranslatedSentence
        // depend on these two staying apart: a ruby pixel is blue, a text pixel is dark in all
        // three channels.
        ruby.OrgFontColor = 0x00202020;
        std::snprintf(ruby.lfRubiFont.lfFaceName, sizeof ruby.lfRubiFont.lfFaceName, "DejaVu Sans");
        ruby.lfRubiFont.lfHeight = -12;
        ruby.RubiFontSize = 9;
        ruby.RubiFontColor = 0x00A03000;
        ruby.RubiPos = 1;

        frame = new wxFrame(nullptr, wxID_ANY, "work-assist", wxDefaultPosition, wxSize(760, 560));
        aui.SetManagedWindow(frame);
        DworkAssistHooks hooks;
        // Returns the pointer as it is at the time of the call, so a test can open and close its
        // document after the bar has been built.
        hooks.activeFrame = [this]() -> CcmdFrameLink* { return active; };
        hooks.settings = [this] { return &param; };
        hooks.isPaneVisible = [this] { return aui.GetPane("assist").IsShown(); };
        hooks.showPane = [this] {
            aui.GetPane("assist").Show();
            aui.Update();
        };
        // Packs both values into one number, tens for the direction and units for on or off:
        // direction 1 switched on is 11, switched off again 10.
        hooks.setAction = [this](int direction, CcmdFrameLink*, int on) { actions.push_back(direction * 10 + on); };
        bar = new CworkAssistMainCtrlBar(frame, wxID_ANY, managers, hooks);
        auto* centre = new wxPanel(frame);
        aui.AddPane(centre, wxAuiPaneInfo().Name("documents").CenterPane());
        aui.AddPane(bar, wxAuiPaneInfo().Name("assist").Caption(wxString::FromUTF8("アシストペイン")).Bottom()
                             .BestSize(740, 280).MinSize(200, 280));
        // Panes added to the manager are laid out only by Update, so it has to come after both
        // AddPane calls.
        aui.Update();
        frame->Show();
        Settle(300);
    }
    void TearDown() override
    {
        // The manager is detached first because it is a member and outlives the frame it handles
        // events for. Destroy only schedules the deletion of a top-level window; the events pumped
        // afterwards let it happen while the managers, settings and hooks that the bar refers to
        // still exist.
        if (frame) {
            aui.UnInit();
            frame->Destroy();
            Settle(100);
        }
    }

    // Keeps events flowing for at least the given time. A plain sleep would not do, since the
    // pane's timers and the web view's notifications are delivered inside wxYield.
    static void Settle(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Lets the window run until done() or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 15000)
    {
        // The condition is tested before each round of events and once more after the deadline, so
        // a state reached in the last round still counts. It can run many times and may have
        // effects of its own: tests use it to feed engine answers and to retake screenshots.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // What the screen shows of the window, saved in the build tree.
    static wxImage Shot(wxWindow* window, const std::string& name)
    {
        // The pixels are read from the screen, not from the window, so another window lying on top
        // would end up in the picture.
        window->Raise();
        Settle(500);
        const wxPoint origin = window->GetScreenPosition();
        const wxSize size = window->GetSize();
        wxImage shot(size);
        const std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), origin.x, origin.y, size.x, size.y);
        // Three bytes per pixel in RGB order, which is also wxImage's own layout, so the buffer is
        // copied as it is. A 760 by 560 window needs 1,276,800 bytes. On another size nothing is
        // copied and the test is marked as failed, even if a later shot succeeds.
        if (rgb.size() == static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        else
            ADD_FAILURE() << "the screen could not be read";
        // Repeated shots under one name overwrite each other, so the file left behind is the last
        // one taken.
        EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(std::string(BRENNIC_SCREENSHOT_DIR) + "/" + name), wxBITMAP_TYPE_PNG));
        return shot;
    }
    // WebKit paints in a process of its own: on a loaded machine the page reaches the screen a while
    // after the view stops being busy, so the shot is taken again until what it must show is there.
    static wxImage ShotWhenShown(wxWindow* window, const std::string& name,
                                 const std::function<bool(const wxImage&)>& shown)
    {
        wxImage shot;
        // The result of the wait is ignored on purpose: after a timeout the last shot is returned,
        // and the caller's own checks on it report what was lacking. Each attempt pumps events for
        // half a second inside Shot, so the default 15 seconds allow about 30 attempts.
        WaitFor([&] {
            shot = Shot(window, name);
            return shown(shot);
        });
        return shot;
    }
    CtaMiroHtmlDlg& RubyPage() { return *bar->GetAssignPane()->GetPage(); }
    // The page's title once the view has settled on one (empty after the time is up).
    static std::string Title(CtaMiroHtmlDlg& page, const std::string& expected)
    {
        // The wait ends early on a match. Otherwise the title the view holds after three seconds
        // is handed back, so the caller's comparison prints what was really there.
        WaitFor([&] { return page.GetWebView()->GetCurrentTitle().utf8_string() == expected; }, 3000);
        return page.GetWebView()->GetCurrentTitle().utf8_string();
    }
    // Writes the page and waits until the view has loaded it.
    static bool Load(CtaMiroHtmlDlg& page, const std::string& html)
    {
        // Taken before the write, because the view may still be idle on the previous page right
        // after it. Only a higher count, together with the address of this page and an idle view,
        // shows that the new content has arrived.
        const int before = page.GetLoadCount();
        if (!page.WriteHtml(html))
            return false;
        return WaitFor([&] {
            return page.GetLoadCount() > before && page.GetWebView()->GetCurrentURL().utf8_string() == page.GetPageUrl()
                   && !page.GetWebView()->IsBusy();
        });
    }

    static bool s_started;
    CdataAppParam param;
    CworkAssistManagers managers;
    // Not owned by the fixture in the C++ sense: the frame is deleted through Destroy, and the
    // bar, as its child, goes with it.
    wxFrame* frame = nullptr;
    wxAuiManager aui;
    CworkAssistMainCtrlBar* bar = nullptr;
    // Points to a window on the test's stack, or is null when no document is open. A test must set
    // it back to null before that window goes out of scope, since TearDown still pumps events that
    // can reach the hooks.
    CcmdFrameLink* active = nullptr;
    std::vector<int> actions;
};

bool AssistPaneWx::s_started = false;

TEST_F(AssistPaneWx, BothTabsInTheDockedPane)
{
    wxNotebook* tabs = bar->GetNotebook();
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_EQ(tabs->GetPageText(0).utf8_string(), "訳振り");
    EXPECT_EQ(tabs->GetPageText(1).utf8_string(), "逆翻訳");
    EXPECT_TRUE(aui.GetPane("assist").IsDocked());
    EXPECT_TRUE(bar->IsShownOnScreen());
    EXPECT_EQ(bar->GetVerifyPane()->GetStyleLabel()->GetLabel().utf8_string(), "逆翻訳スタイル：");
    EXPECT_FALSE(bar->GetVerifyPane()->GetStyleCombo()->IsEnabled());
    EXPECT_FALSE(bar->CanCopy());
    // Without a document the guide says so; the button stays disabled.
    managers.GetAssign().ShowGuide();
    // The load count is checked as well because an idle view alone could mean that the guide's
    // load has not begun yet.
    ASSERT_TRUE(WaitFor([&] { return !RubyPage().GetWebView()->IsBusy() && RubyPage().GetLoadCount() >= 2; }));
    // Forces the update event that wx otherwise sends in idle time, so the button's state reflects
    // the present document and not an earlier one.
    bar->GetAssignPane()->GetRunButton()->UpdateWindowUI();
    EXPECT_FALSE(bar->GetAssignPane()->GetRunButton()->IsEnabled());
    bar->SetActiveTab(1);
    EXPECT_EQ(bar->GetActiveTab(), 1);
    // The managers' answer has to follow the notebook: tab 0 is the ruby, tab 1 the back
    // translation.
    EXPECT_FALSE(managers.IsAssignPaneActive());
    bar->SetActiveTab(0);
    EXPECT_TRUE(managers.IsAssignPaneActive());
}

TEST_F(AssistPaneWx, RubyOverATranslatedSentence)
{
    CtestPairDoc pair;
    pair.Add(Sjis("東京の会社").c_str(), "The company in Tokyo");
    TrsFrame window(1, pair.doc);
    RubyScriptedEngine engine;
    engine.equivFailure = EengineResult::kNotOffered;
    TranslationRecord rec;
    rec.original = Sjis("東京の会社");
    rec.translation = "the company in Tokyo";
    // Ranges are offset and length in bytes, an original one followed by its translation. In
    // Shift-JIS each of these characters takes two bytes, so 0,4 is 東京 and 15,5 is "Tokyo"; 6,4 is
    // 会社 and 4,7 is "company"; 4,2 is の and 12,2 is "in". The entries begin at ranges 0, 2 and 4,
    // one pair each. Changing either sentence means recounting these numbers.
    rec.Range(0, 4).Range(15, 5).Entry(0, 1, 1);
    rec.Range(6, 4).Range(4, 7).Entry(2, 1, 1);
    rec.Range(4, 2).Range(12, 2).Entry(4, 1, 1);
    engine.record = rec.Bytes();
    window.engine = &engine;
    active = &window;

    CassignTranMgr& ruby = managers.GetAssign();
    bar->GetAssignPane()->GetRunButton()->UpdateWindowUI();
    EXPECT_TRUE(bar->GetAssignPane()->GetRunButton()->IsEnabled());
    ruby.Start(0);
    EXPECT_TRUE(bar->IsToolTimerRunning(CworkAssistMainCtrlBar::kRubyTab));
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kLock);
    // The pane's timer steps the run; the engine's answer comes as the window would route it.
    ASSERT_TRUE(WaitFor([&] {
        // The scripted engine posts no message of its own, so the run would stay in kWait until
        // the time is up. The answer is given only in that state; the run counts as finished once
        // its timer has stopped.
        if (ruby.GetState() == CassignTranMgr::kWait)
            managers.OnEngineAnswer(36190);
        return !bar->IsToolTimerRunning(CworkAssistMainCtrlBar::kRubyTab);
    }));
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kIdle);
    // The results are gone once the run is over, which is why the checks below read the page file
    // and the screen.
    EXPECT_TRUE(ruby.GetResults().empty());
    EXPECT_TRUE(ruby.IsPageShown());
    // Exactly one switch on and one switch off, both for direction 1, the direction the window was
    // opened with.
    EXPECT_EQ(actions, (std::vector<int>{11, 10}));
    ASSERT_TRUE(WaitFor([&] { return !RubyPage().GetWebView()->IsBusy(); }));
    Settle(500);

    // The page file holds the ruby; the view shows it.
    std::ifstream in(RubyPage().GetTempPath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The file is compared as bytes, so the expected text goes through the same Shift-JIS
    // conversion; its ASCII markup is unchanged by that.
    EXPECT_NE(bytes.str().find(Sjis("<RUBY class=\"QrHTML_RUBY\">東京<RT>&nbsp;Tokyo&nbsp;</RUBY>")), std::string::npos);
    EXPECT_EQ(RubyPage().GetTempPath().parent_path().filename(), "Mirel");
    EXPECT_EQ(RubyPage().GetTempPath().parent_path().parent_path().filename(), "Kelmora");

    // The view reports the page's address once it has committed the load, which a loaded machine
    // reaches after the view stops being busy.
    EXPECT_TRUE(WaitFor([&] { return RubyPage().GetWebView()->GetCurrentURL().utf8_string().rfind("file://", 0) == 0; }))
        << RubyPage().GetWebView()->GetCurrentURL().utf8_string();

    // The page's grey background and dark text are on the screen, not an empty view.
    int grey = 0, dark = 0;
    // The shot begins at the frame's top left corner, so the view's screen position is turned into
    // an offset within the frame.
    const wxRect view(RubyPage().GetWebView()->GetScreenPosition() - frame->GetScreenPosition(),
                      RubyPage().GetWebView()->GetSize());
    const wxImage shot = ShotWhenShown(frame, "assist_pane_ruby.png", [&](const wxImage& image) {
        // Cleared on every attempt, so that the counts checked afterwards belong to the last shot
        // alone and do not add up over several.
        grey = dark = 0;
        for (int y = view.y; y < view.GetBottom() && y < image.GetHeight(); ++y)
            for (int x = view.x; x < view.GetRight() && x < image.GetWidth(); ++x) {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                grey += r == 0xEE && g == 0xEE && b == 0xEE;
                // The ruby's own colour is not counted here, as its blue of A0 is above the limit.
                // The limit lies well over the text's 20 to take in some of the smoothed edges of
                // the letters.
                dark += r < 0x60 && g < 0x60 && b < 0x60;
            }
        return grey > 1000 && dark > 50;
    });
    EXPECT_GT(grey, 1000);
    EXPECT_GT(dark, 50);
    // The ruby's colour (blue) stands above the original's dark text.
    int rubyTop = shot.GetHeight(), rubyBottom = -1, textTop = shot.GetHeight();
    // The extremes start outside the picture: with no ruby pixel at all rubyBottom stays at -1 and
    // the first check below fails, instead of the comparison passing by chance.
    for (int y = view.y; y < view.GetBottom() && y < shot.GetHeight(); ++y)
        for (int x = view.x; x < view.GetRight() && x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            // The pure ruby colour 00,30,A0 passes, and the text's 20,20,20 fails on blue. Pixels
            // blended far towards the grey background fall out through the red and green limits.
            if (b > 0x80 && r < 0x50 && g < 0x70) {
                rubyTop = std::min(rubyTop, y);
                rubyBottom = std::max(rubyBottom, y);
            }
            if (r < 0x50 && g < 0x50 && b < 0x50)
                textTop = std::min(textTop, y);
        }
    EXPECT_GE(rubyBottom, 0) << "no ruby on the screen";
    EXPECT_LT(rubyTop, textTop);
    // Allows an overlap of two pixels between the lowest ruby pixel and the highest text pixel:
    // with the text starting at row 50, a ruby ending at row 52 passes and one ending at 53 fails.
    EXPECT_LE(rubyBottom, textTop + 2);
    // The window above is destroyed at the end of this scope, before TearDown pumps events again.
    active = nullptr;
}

// The back translation's engine: request 10 answers a text with two phrases, one inside the other.
class BackEngine : public CengineAccessBase {
public:
    int Request(int type, CengineAccessParam* param) override
    {
        requests.push_back(type);
        // The list starts with the number of phrases, 2. Each phrase then takes three numbers, the
        // last two being its first and last character, both included: 0 to 19 is the whole
        // 20-character text, 4 to 12 is "black cat". The text ends in a literal tag so that the
        // test can see it escaped on the page.
        if (type == EengineRequest::kTranslateResult && param)
            param->SetTranslateResult("the black cat <span>", {}, {2, 1, 0, 19, 1, 4, 12});
        // Requests of other types get the same result code and return value, only without a text.
        SetResultCode(0);
        return 1;
    }
    std::vector<int> requests;
};

// The tab's own host over the bar, with the scripted engine in place of the engine access.
class BackHost : public CverifyTranHost {
public:
    // The active frame is taken as a reference to the fixture's pointer, so the host sees later
    // changes to it. Bar and engine are only referred to and must outlive the host.
    BackHost(CworkAssistMainCtrlBar& bar, CcmdFrameLink*& active, BackEngine& engine)
        : m_bar(bar), m_active(active), m_engine(engine)
    {
        style.fontSize = 14;
        style.fontName = "DejaVu Sans";
        // One colour for each nesting level, again as 0x00BBGGRR: 0x0080FFFF shows as FF,FF,80
        // (yellow) and 0x00FFC080 as 80,C0,FF (light blue). The test looks for exactly these two
        // on the screen.
        style.levelColors = {0x0080FFFF, 0x00FFC080, 0x00C0FFC0, 0x00C0C0FF};
    }
    CcmdFrameLink* GetActiveFrame() override { return m_active; }
    bool HasPane() override { return true; }
    bool IsPaneVisible() override { return m_bar.IsPaneVisible(); }
    void ShowPane() override { m_bar.ShowPane(); }
    int GetActiveTab() override { return m_bar.GetActiveTab(); }
    void SetActiveTab(int tab) override { m_bar.SetActiveTab(tab); }
    void ShowAnimation() override { m_bar.ShowAnimation(CworkAssistMainCtrlBar::kVerifyTab); }
    void StartTimer() override { m_bar.StartToolTimer(CworkAssistMainCtrlBar::kVerifyTab); }
    void WritePage(const std::string& page) override { m_bar.WritePage(CworkAssistMainCtrlBar::kVerifyTab, page); }
    // Notes which engine was asked for and hands out the test's own, which stays the property of
    // the test.
    int ConnectEngine(int index, CengineAccessBase*& engine) override
    {
        indexes.push_back(index);
        engine = &m_engine;
        return 0;
    }
    void SetAction(int, int) override {}
    // The pointer leads into this host, so it is valid only as long as the host lives.
    const DverifyPageStyle* GetPageStyle() override { return &style; }

    DverifyPageStyle style;
    std::vector<int> indexes;

private:
    CworkAssistMainCtrlBar& m_bar;
    CcmdFrameLink*& m_active;
    BackEngine& m_engine;
};

TEST_F(AssistPaneWx, BackTranslationOfAnEnglishToJapaneseSentence)
{
    CtestPairDoc pair(true);
    pair.Add("The black cat.", Sjis("黒い猫").c_str());
    TrsFrame window(0, pair.doc);
    active = &window;
    BackEngine engine;
    BackHost host(*bar, active, engine);
    CverifyTranMgr& verify = managers.GetVerify();
    // Has to come before Start, which already works through the host: it selects the tab and
    // starts the timer.
    verify.SetHost(&host);
    verify.Start(0);
    // The pane opens on tab 0, so being on tab 1 shows that Start switched the tabs itself.
    EXPECT_EQ(bar->GetActiveTab(), 1);
    EXPECT_TRUE(bar->IsToolTimerRunning(CworkAssistMainCtrlBar::kVerifyTab));
    ASSERT_TRUE(WaitFor([&] {
        if (verify.GetState() == CverifyTranMgr::kWait)
            managers.OnEngineAnswer(37254);
        return !bar->IsToolTimerRunning(CworkAssistMainCtrlBar::kVerifyTab);
    }));
    // The window was opened with direction 0, English into Japanese; translating back needs the
    // engine of the opposite direction, index 1.
    EXPECT_EQ(host.indexes, std::vector<int>{1}) << "Japanese into English";
    EXPECT_TRUE(verify.GetResults().empty());
    CtaMiroHtmlDlg& page = *bar->GetVerifyPane()->GetPage();
    ASSERT_TRUE(WaitFor([&] { return !page.GetWebView()->IsBusy(); }));
    Settle(500);
    std::ifstream in(page.GetTempPath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The phrase limits count characters of the plain text, while the page holds it escaped. The
    // engine's own <span> must come out as entities between the real phrase tags, and the inner
    // phrase must close after "cat" and before them.
    EXPECT_NE(bytes.str().find("<span class=phrs0>the <span class=phrs1>black cat</span> &lt;span&gt;</span>"),
              std::string::npos)
        << bytes.str();
    // The outer phrase's yellow and the inner one's light blue are on the screen.
    int yellow = 0, blue = 0;
    // The whole frame is searched, not just the view. The inner phrase covers part of the outer
    // one, so yellow remains only around "black cat". The returned image is not needed because the
    // counters keep the values of the last shot.
    ShotWhenShown(frame, "assist_pane_verify.png", [&](const wxImage& shot) {
        yellow = blue = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
                yellow += r == 0xFF && g == 0xFF && b == 0x80;
                blue += r == 0x80 && g == 0xC0 && b == 0xFF;
            }
        return yellow > 20 && blue > 20;
    });
    EXPECT_GT(yellow, 20);
    EXPECT_GT(blue, 20);
    // The managers belong to the fixture and live on after this test, so they must not keep a
    // pointer to the local host.
    verify.SetHost(nullptr);
    active = nullptr;
}

TEST_F(AssistPaneWx, APageWrittenTwiceGoesThroughTheSameFile)
{
    ASSERT_TRUE(Load(RubyPage(), "<html><head><title>one</title></head><body>1</body></html>"));
    const auto path = RubyPage().GetTempPath();
    EXPECT_EQ(Title(RubyPage(), "one"), "one");
    ASSERT_TRUE(Load(RubyPage(), "<html><head><title>two</title></head><body>2</body></html>"));
    // The second write reuses the first one's path, so a changed title can only come from new
    // content in the same file.
    EXPECT_EQ(RubyPage().GetTempPath(), path);
    EXPECT_EQ(Title(RubyPage(), "two"), "two");
    // A link planted in the page's place is not followed.
    std::filesystem::remove(path);
    // The stream in the block below is closed at its brace, so the word is on disk before the link
    // is made and the page is written.
    const auto target = path.parent_path() / "target.txt";
    { std::ofstream(target) << "kept"; }
    std::filesystem::create_symlink(target, path);
    // Following the link would replace the content of target.txt with the page. The write has to
    // report failure, and the check on the word shows that the target was left alone.
    EXPECT_FALSE(RubyPage().WriteHtml("<html>x</html>"));
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
    // Removes the link itself and not the file it points to, so that no link is left in the page's
    // place.
    std::filesystem::remove(path);
}

TEST_F(AssistPaneWx, NoPageScriptRuns)
{
    // Blocks every kind of content except inline styles, which the pages need for their look;
    // scripts fall under the default.
    const std::string csp =
        "<META http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">";
    // Starts inside the head so that the policy can be put in front of it. The markup sets one
    // title and the script another, so the title alone tells whether the script ran.
    const std::string script = "<title>none</title></head><body><script>document.title='ran';</script></body></html>";
    // Without the policy the view would run it: the test sees the difference.
    ASSERT_TRUE(Load(RubyPage(), "<html><head>" + script));
    EXPECT_EQ(Title(RubyPage(), "ran"), "ran");
    ASSERT_TRUE(Load(RubyPage(), "<html><head>" + csp + script));
    EXPECT_EQ(Title(RubyPage(), "none"), "none");
    // Title returns as soon as it sees "none", which may be before a script had time to act. The
    // second look after a pause would catch a late change.
    Settle(300);
    EXPECT_EQ(Title(RubyPage(), "none"), "none");
    // Every template carries the policy: a script in the ruby's result template would not run.
    ASSERT_TRUE(Load(RubyPage(), FormatHtmlTemplate([] {
        std::string page;
        LoadHtmlResource(page, 812);
        return page;
    }(), {"", "<script>document.title='ran';</script>"})));
    // Waits the full three seconds for "ran" to turn up; any other title at the end passes.
    EXPECT_NE(Title(RubyPage(), "ran"), "ran");
    // The view goes to no other address than the ones it was sent to.
    const std::string url = RubyPage().GetWebView()->GetCurrentURL().utf8_string();
    // A local address, so that a refused load cannot be mistaken for a network that is not there.
    // The view must still be on the earlier page after the pause.
    RubyPage().GetWebView()->LoadURL("file:///etc/hostname");
    Settle(500);
    EXPECT_EQ(RubyPage().GetWebView()->GetCurrentURL().utf8_string(), url);
}

// Uses no fixture, as the key rule is a static function: this test runs without a window or a
// display.
TEST(AssistPageKeys, EnterF5AndTheBrowserShortcutsAreSwallowed)
{
    // Control works in opposite ways: letters such as N are swallowed only with it, Enter only
    // without it, and F5 in both cases. Ctrl+C and Escape must get through.
    const struct {
        int key;
        bool control;
        bool swallowed;
    } rows[] = {
        {WXK_F5, false, true},         {WXK_F5, true, true},  {'N', true, true},          {'P', true, true},
        {'F', true, true},             {'N', false, false},   {WXK_RETURN, false, true},  {WXK_NUMPAD_ENTER, false, true},
        {WXK_RETURN, true, false},     {'C', true, false},    {WXK_ESCAPE, false, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CtaMiroHtmlDlg::IsSwallowedKey(row.key, row.control), row.swallowed) << row.key << " " << row.control;
}

}  // namespace
