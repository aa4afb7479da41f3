/*
 * Runs the built program as separate processes and judges it from outside, by its exit code and
 * the trace it writes in the test's home. One test lets a hidden start finish by itself; the other
 * starts a second process beside a running one and follows its file names into the first one's
 * trace. Waiting is done by polling with a time limit, so a program that hangs fails the test
 * instead of stopping the run. Every started process must be reaped, by a successful wait or by a
 * kill followed by waitpid.
 */
#include "AppTestHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The built program, started as a user starts it, in the test's private home.
pid_t start(const std::vector<std::string>& args)
{
    // The strings in all own the characters that argv points to, so all must not change once argv
    // is being filled. The first entry is the program itself, as argv[0].
    std::vector<std::string> all = {BRENNIC_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, BRENNIC_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// The exit code, or -1 when the program is still running after the wait.
int waitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG makes waitpid return at once while the child runs. A death by signal is reported
        // as a shell does it: SIGTERM, 15, gives 143. Success also reaps the child, so its pid
        // must not be waited for again.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

bool traceShows(const AppTestHome& home, const std::string& text, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        // The trace is fetched anew in each round, since the other process is still adding to it.
        if (home.Trace().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

TEST(CtaMiroInstance, HiddenStartEndsByItself)
{
    AppTestHome home;
    const pid_t pid = start({"/HS"});
    ASSERT_GT(pid, 0);
    const int code = waitFor(pid, std::chrono::seconds(60));
    if (code == -1)
        ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    const std::string trace = home.Trace();
    EXPECT_EQ(code, 0) << trace;
    EXPECT_NE(trace.find("CtaMiroMainFrame::OnAppExit()"), std::string::npos) << trace;
    EXPECT_NE(trace.find("CtaMiroApp::ExitInstance() instance"), std::string::npos);
}

TEST(CtaMiroInstance, SecondStartHandsItsFilesToTheRunningWindowAndEnds)
{
    AppTestHome home;
    const pid_t first = start({});
    ASSERT_GT(first, 0);
    // The second start may come only after this line is in the trace; earlier, the first instance
    // might not be ready to receive files.
    ASSERT_TRUE(traceShows(home, "CtaMiroApp::InitInstance() end", std::chrono::seconds(60))) << home.Trace();

    // Relative names reach the first instance as absolute ones, in order.
    const std::string folder = std::filesystem::current_path().string();
    const pid_t second = start({"a.edh", "/docs/日本語 b.jdh"});
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(second, std::chrono::seconds(60)), 0);

    EXPECT_TRUE(traceShows(home, "CtaMiroApp::OpenDocumentFile() /docs/日本語 b.jdh", std::chrono::seconds(20)));
    const std::string trace = home.Trace();
    const auto a = trace.find("CtaMiroApp::OpenDocumentFile() " + folder + "/a.edh");
    const auto b = trace.find("CtaMiroApp::OpenDocumentFile() /docs/日本語 b.jdh");
    EXPECT_NE(a, std::string::npos) << trace;
    // Positions in the trace stand for the order of opening: the file named first on the command
    // line must appear first.
    EXPECT_LT(a, b);
    EXPECT_NE(trace.find("既に起動しているため、起動を中止する"), std::string::npos);

    ::kill(first, SIGTERM);
    // The first instance has no end of its own here, so it is asked to stop and killed if it is
    // still running after 20 seconds.
    if (waitFor(first, std::chrono::seconds(20)) == -1)
        ::kill(first, SIGKILL), ::waitpid(first, nullptr, 0);
}
