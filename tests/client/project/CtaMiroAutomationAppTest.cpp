// The built program started by automation on a private session bus, driven over the bus as a
// script drives it.

#include "AppTestHome.h"
#include "ScreenPixels.h"
#include "TestDBus.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <thread>

// Spawns the built executable as a child process, polls its trace until it is ready, then calls
// its objects through a bus client and finally checks how it exits. The home folder and the bus
// are created before the spawn, because the child gets a copy of this process's environment at
// that moment. Replies come back as printed values, so the helpers cut object paths out of text. A
// second short run with /Unregister works on the files that the first run left in the same data
// folder.
extern char** environ;

namespace {

constexpr const char* kBus = "Brennic.App._4";
constexpr const char* kApp = "Brennic.Automation.App";

// The argv entries point into the strings of "all", so that vector must stay unchanged until
// posix_spawn returns. posix_spawn reports failure through a non-zero return value, which becomes
// -1 here.
pid_t start(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {BRENNIC_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, BRENNIC_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Polls with WNOHANG so that a hanging program cannot block the test. A normal end gives the exit
// code and a signal gives 128 plus its number, so SIGSEGV (11) gives 139. After the limit the
// child is killed and reaped, and the result is -1.
int waitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Searches the whole trace on each round, so a text written before the call is found at once. A
// timeout only returns false, which leaves the caller to print the trace.
bool traceShows(const AppTestHome& home, const std::string& text, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (home.Trace().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Takes the text between the first and the last quote: "(<objectpath '/obj/1'>,)" gives "/obj/1".
// A reply without quotes, such as a failed call with its empty value, gives "". That differs from
// "/", which the program returns when there is no object.
std::string pathOf(const BusReply& reply)
{
    const auto a = reply.value.find('\'');
    const auto b = reply.value.rfind('\'');
    return a == std::string::npos || b <= a ? "" : reply.value.substr(a + 1, b - a - 1);
}

// A file that cannot be opened reads as "", so the searches in the test fail instead of throwing.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the whole screen shows now, as a PNG in the build tree.
void saveScreen(const std::string& name)
{
    wxInitializer wx;
    Display* display = XOpenDisplay(nullptr);
    // Without a display the picture is skipped and the test goes on.
    if (!display)
        return;
    const int w = DisplayWidth(display, DefaultScreen(display));
    const int h = DisplayHeight(display, DefaultScreen(display));
    std::vector<unsigned char> rgb = ReadScreenRgb(display, 0, 0, w, h);
    XCloseDisplay(display);
    if (rgb.empty())
        return;
    // wxImage takes over this buffer and releases it with free(), so it has to come from malloc
    // and cannot be the vector's own storage.
    auto* data = static_cast<unsigned char*>(malloc(rgb.size()));
    std::copy(rgb.begin(), rgb.end(), data);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage(w, h, data).SaveFile(wxString::FromUTF8(std::string(BRENNIC_SCREENSHOT_DIR) + "/" + name),
                                 wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST(CtaMiroAutomationApp, AScriptGetsADocumentFromAProgramStartedForIt)
{
    AppTestHome home;
    TestBus bus;
    const pid_t pid = start({"/Automation"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(traceShows(home, "CtaMiroAutomation::Start() Brennic.App._4", std::chrono::seconds(60)))
        << home.Trace();
    // Both texts are looked for in the whole trace, so this does not check which was written
    // first.
    ASSERT_TRUE(traceShows(home, "CtaMiroApp::InitInstance() end", std::chrono::seconds(60))) << home.Trace();
    // The started program keeps its instance lock and socket in the test's own runtime folder,
    // where the user's running program cannot meet it.
    std::error_code ec;
    // On a missing folder is_empty returns false and sets ec, so ec is tested too.
    EXPECT_FALSE(std::filesystem::is_empty(home.Root() / "run" / "brennic", ec) || ec) << home.Trace();

    // Every start registers the service and the file types in the user's data folder.
    const auto data = home.Root() / "data";
    const std::string service = readAll(data / "dbus-1" / "services" / "Brennic.App._4.service");
    // The line end in the search text makes sure that the name is complete.
    EXPECT_NE(service.find("Name=Brennic.App._4\n"), std::string::npos) << service;
    EXPECT_NE(service.find(" /Automation\n"), std::string::npos) << service;
    for (const char* name : {"Brennic.DocEJ._4", "Brennic.DocJE._4"})
        EXPECT_NE(readAll(data / "dbus-1" / "services" / (std::string(name) + ".service")).find(" /Automation\n"),
                  std::string::npos)
            << name;
    EXPECT_NE(readAll(data / "applications" / "brennic.desktop").find("application/x-brennic-edh"), std::string::npos);

    BusClient script(bus.Address());
    // An automation start opens no document: there is no active one to take.
    const std::string probe = pathOf(script.Call(kBus, "/", "Brennic.Automation", "CreateObject"));
    ASSERT_FALSE(probe.empty());
    ASSERT_TRUE(script.Set(kBus, probe, kApp, "trpDocType", g_variant_new_string("opened")).ok());
    EXPECT_EQ(pathOf(script.Get(kBus, probe, kApp, "trpDoc")), "/");
    EXPECT_TRUE(script.Call(kBus, probe, kApp, "Release").ok());

    const std::string app = pathOf(script.Call(kBus, "/", "Brennic.Automation", "CreateObject"));
    // The kind has to be set before the first read of trpDoc, which creates the document; later
    // reads return the same one.
    ASSERT_TRUE(script.Set(kBus, app, kApp, "trpKind", g_variant_new_string("je")).ok());
    const std::string doc = pathOf(script.Get(kBus, app, kApp, "trpDoc"));
    ASSERT_NE(doc, "/");
    EXPECT_EQ(pathOf(script.Get(kBus, app, kApp, "trpDoc")), doc);
    EXPECT_NE(script.Get(kBus, doc, "Brennic.Automation.Doc", "trpTitle").value.find("JE"), std::string::npos);
    EXPECT_EQ(script.Call(kBus, app, kApp, "trmGetVersion").value, "(uint16 102,)");
    const std::string win = pathOf(script.Get(kBus, app, kApp, "trpWindow"));
    EXPECT_EQ(script.Get(kBus, win, "Brennic.Automation.Window", "trpVisible").value, "(<int16 0>,)");
    ASSERT_TRUE(script.Set(kBus, win, "Brennic.Automation.Window", "trpVisible", g_variant_new_int16(1)).ok());
    ASSERT_TRUE(script.Call(kBus, win, "Brennic.Automation.Window", "trmIndicateStatus",
                            g_variant_new("(s)", "スクリプトから"))
                    .ok());
    // Gives the window time to paint. The picture is for people to look at; nothing is asserted on
    // it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    saveScreen("automation-window.png");
    const BusReply hide = script.Set(kBus, win, "Brennic.Automation.Window", "trpVisible", g_variant_new_int16(0));
    EXPECT_TRUE(hide.ok()) << hide.error << " " << hide.message << home.Trace().substr(home.Trace().size() > 3000 ? home.Trace().size() - 3000 : 0);

    // A script creates a translation document by its class: a new EJ window.
    const std::string ej = pathOf(script.Call("Brennic.DocEJ._4", "/", "Brennic.Automation", "CreateObject"));
    // Here the created root is the document itself, so Release is later called on its own
    // interface.
    ASSERT_FALSE(ej.empty()) << home.Trace();
    ASSERT_NE(ej, "/");
    EXPECT_NE(script.Get("Brennic.DocEJ._4", ej, "Brennic.Automation.Doc", "trpTitle").value.find("EJ"),
              std::string::npos);
    EXPECT_TRUE(script.Call("Brennic.DocEJ._4", ej, "Brennic.Automation.Doc", "Release").ok());

    // The program started for scripts ends with its last script.
    EXPECT_TRUE(script.Call(kBus, app, kApp, "trmExit", g_variant_new("(n)", 0)).ok());
    EXPECT_TRUE(script.Call(kBus, app, kApp, "Release").ok());
    // The client is still connected, so the exit follows from trmExit and the releases and not
    // from a disconnect.
    EXPECT_EQ(waitFor(pid, std::chrono::seconds(60)), 0) << home.Trace();

    // /Unregister removes the registration and ends at once.
    const pid_t unreg = start({"/Unregister"});
    EXPECT_EQ(waitFor(unreg, std::chrono::seconds(60)), 0);
    EXPECT_FALSE(std::filesystem::exists(data / "dbus-1" / "services" / "Brennic.App._4.service"));
    EXPECT_FALSE(std::filesystem::exists(data / "dbus-1" / "services" / "Brennic.DocJE._4.service"));
    EXPECT_FALSE(std::filesystem::exists(data / "applications" / "brennic.desktop"));
}
