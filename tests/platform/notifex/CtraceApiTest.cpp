/*
 * Traces lines through the static logging calls and reads the log file back to check content,
 * order and place. The log folder is state of the whole process, so the fixture points it at a
 * temporary folder before each test and clears it afterwards. The tests then change that folder,
 * remove it, block it or leave the choice to the environment, and trace from several threads and
 * from a forked child. A trace call answers the bytes written, or -1 when the line is lost.
 */
#include "notifex/CtraceApi.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class CtraceApiTest : public ::testing::Test {
protected:
    void SetUp() override { CtraceApi::SetLogFolder(m_folder / "log"); }
    void TearDown() override { CtraceApi::SetLogFolder({}); }
    // Asks for the log path at each call, so it follows SetLogFolder. A log that does not exist
    // gives an empty list, and line ends are stripped.
    std::vector<std::string> lines() const
    {
        std::ifstream in(CtraceApi::GetLogFilePath());
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    TestFolder m_testFolder{"trace-test"};
    // Must stay declared after m_testFolder, since members are initialised in that order and this
    // one takes its path.
    const std::filesystem::path m_folder = m_testFolder.Path();
};

TEST_F(CtraceApiTest, WritesOneLinePerCallInOrderWithItsOrigin)
{
    CtraceApi::TraceInfo("CdataAppParam", 120, 4);
    // The line end in this format adds no empty line: two calls give two lines, with or without
    // it.
    const int first = CtraceApi::TraceFile("システムパス名:%s\n", "/opt/p/");
    const int second = CtraceApi::TraceMsg("count = %d", 3);

    std::string name = CtraceApi::GetLogFilePath().filename().string();
    ASSERT_EQ(name.size(), std::string("brennic_trace_20261212.txt").size());
    EXPECT_TRUE(name.starts_with("brennic_trace_") && name.ends_with(".txt"));
    // The prefix "brennic_trace_" has 14 characters, so the eight digits of the date start at
    // index 14.
    EXPECT_EQ(name.substr(14, 8).find_first_not_of("0123456789"), std::string::npos);
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].find("CdataAppParam(120) L4: システムパス名:/opt/p/"), std::string::npos);
    EXPECT_TRUE(got[0].ends_with("/opt/p/"));
    // The origin belongs to the one line after it.
    EXPECT_EQ(got[1].find("CdataAppParam"), std::string::npos);
    EXPECT_TRUE(got[1].ends_with("count = 3"));
    // Each answers the bytes of its line, the line end included.
    EXPECT_EQ(first, static_cast<int>(got[0].size() + 1));
    EXPECT_EQ(second, static_cast<int>(got[1].size() + 1));
}

TEST_F(CtraceApiTest, LinesOfConcurrentThreadsStayWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                CtraceApi::TraceFile("thread %d line %d %s", t, i, std::string(200, 'a' + t));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 200u);
    // Holds the next line number due from each thread. Order is checked within a thread only, as
    // the threads may interleave freely; 4 threads with 50 lines each make the 200 above.
    std::vector<int> next(4, 0);
    for (const std::string& line : got) {
        size_t at = line.find("thread ");
        ASSERT_NE(at, std::string::npos) << line;
        std::istringstream fields(line.substr(at));
        std::string word, label, text;
        int t = -1, i = -1;
        fields >> word >> t >> label >> i >> text;
        ASSERT_TRUE(t >= 0 && t < 4) << line;
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(text, std::string(200, static_cast<char>('a' + t)));
    }
}

TEST_F(CtraceApiTest, AMissingLogFolderIsMadeAgain)
{
    // Nested folders that are not there, and the folder removed between two lines.
    CtraceApi::SetLogFolder(m_folder / "a" / "b");
    EXPECT_GT(CtraceApi::TraceFile("first"), 0);
    // Takes the log with "first" away too, so the file made again holds only "second".
    std::filesystem::remove_all(m_folder / "a");
    EXPECT_GT(CtraceApi::TraceFile("second"), 0);
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].ends_with("second"));
}

TEST_F(CtraceApiTest, AKeptLogHasEachLineAsItIsTracedInTheLogOfTheMoment)
{
    {
        CtraceApi::KeepOpen keep;
        CtraceApi::TraceFile("first");
        // Written when traced, not when the scope ends.
        ASSERT_EQ(lines().size(), 1u);
        // A line traced after the folder changed goes to the new folder's log.
        CtraceApi::SetLogFolder(m_folder / "other");
        CtraceApi::TraceFile("second");
        std::vector<std::string> other = lines();
        ASSERT_EQ(other.size(), 1u);
        EXPECT_TRUE(other[0].ends_with("second"));
        // Going back must append to the earlier log, not start it afresh: "third" lands after
        // "first", and "fourth" follows once the scope has ended.
        CtraceApi::SetLogFolder(m_folder / "log");
        CtraceApi::TraceFile("third");
    }
    CtraceApi::TraceFile("fourth");
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].ends_with("first"));
    EXPECT_TRUE(got[1].ends_with("third"));
    EXPECT_TRUE(got[2].ends_with("fourth"));
}

TEST_F(CtraceApiTest, AnUnwritableFolderLosesTheLineQuietly)
{
    std::filesystem::create_directories(m_folder);
    // A regular file stands where a folder is needed, so nothing can be created below it, whatever
    // rights the user running the test has.
    std::ofstream(m_folder / "file") << "x";
    CtraceApi::SetLogFolder(m_folder / "file" / "log");
    EXPECT_EQ(CtraceApi::TraceFile("lost"), -1);
    EXPECT_FALSE(std::filesystem::exists(CtraceApi::GetLogFilePath()));
}

// Without a folder of its own the log goes to the user's state folder: XDG_STATE_HOME when it is an
// absolute path, else the home folder's .local/state.
TEST_F(CtraceApiTest, TheUsersLogFolderFollowsTheStateAndHomeFolders)
{
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"XDG_STATE_HOME", {}}, {"HOME", {}}};
    for (Saved& s : saved) {
        // The value is copied because later setenv calls may invalidate the pointer from getenv;
        // an empty optional marks a variable that was not set.
        if (const char* v = std::getenv(s.name))
            s.value = v;
    }
    const std::string root = m_folder.string();
    struct Case {
        std::optional<std::string> state;
        std::string home;
        std::string folder;
    } cases[] = {
        {{}, root + "/home", root + "/home/.local/state/brennic/log"},
        {{}, root + "/home/", root + "/home/.local/state/brennic/log"},
        {"relative/state", root + "/home", root + "/home/.local/state/brennic/log"},
        {root + "/state", root + "/home", root + "/state/brennic/log"},
        {root + "/state/", root + "/home", root + "/state/brennic/log"},
    };
    // Drops the folder set by the fixture, which would otherwise win over the environment. It is
    // not called again between cases, so each change of the variables must be noticed by itself.
    CtraceApi::SetLogFolder({});
    for (const Case& c : cases) {
        if (c.state)
            ::setenv("XDG_STATE_HOME", c.state->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        ::setenv("HOME", c.home.c_str(), 1);
        // Compared as strings, because path comparison treats a doubled slash as a single one and
        // would miss what the cases with a trailing slash check.
        EXPECT_EQ(CtraceApi::GetLogFolder().string(), c.folder);
        EXPECT_GT(CtraceApi::TraceFile("to %s", c.folder), 0);
        EXPECT_TRUE(std::filesystem::exists(CtraceApi::GetLogFilePath())) << c.folder;
    }
    // The loop above uses only EXPECT checks, so a failed case still gets here and the environment
    // is restored.
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

// Each line names the process that wrote it, also in a child made by fork after the parent traced.
TEST_F(CtraceApiTest, ALineNamesItsProcessAlsoAfterAFork)
{
    // Traced before the fork so that the child inherits whatever the logger already holds, a
    // remembered process id included.
    CtraceApi::TraceFile("parent");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit, so it never runs the checks below, the fixture's cleanup or the
    // remaining tests.
    if (child == 0) {
        CtraceApi::TraceFile("child");
        ::_exit(0);
    }
    int status = 0;
    // Waiting here fixes the order of the lines: the child's is in the log before the parent
    // traces again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    CtraceApi::TraceFile("parent again");
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 3u);
    // The bracket and the colon enclose the whole number, so process 123 is not found in a line of
    // process 1234.
    const std::string parent = " [" + std::to_string(::getpid()) + ":";
    EXPECT_NE(got[0].find(parent), std::string::npos) << got[0];
    EXPECT_NE(got[1].find(" [" + std::to_string(child) + ":"), std::string::npos) << got[1];
    EXPECT_NE(got[2].find(parent), std::string::npos) << got[2];
}

}  // namespace
