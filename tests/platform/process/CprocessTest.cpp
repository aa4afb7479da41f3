/*
 * Launches real child programs and checks what the two ways of starting them answer. SpawnDetached
 * returns without waiting, with a positive number for a start and -1 for a failure, while
 * RunAndWait stays until the child ends and hands back its exit code and its error output.
 * WriteScript puts a small shell script into a test's own folder to act as the child.
 */
#include "process/Cprocess.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

TEST(Cprocess, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    TestFolder folder("process");
    // Characters a shell would act on stay part of the one name.
    const auto name = folder.Path() / "a b; touch injected $(x) &.txt";
    std::string error;
    ASSERT_GT(process::SpawnDetached({"touch", name.string()}, &error), 0) << error;
    // The start does not tell when the child is done, so the test polls up to 100 times at 20 ms,
    // two seconds in all, and leaves early once the file is there.
    for (int i = 0; i < 100 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(name));
    // A shell would have run the second command of the name and made this file in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    // One entry exactly: a name split at its blanks would have left a file "a" here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Cprocess, AMissingProgramIsAnErrorNotAStart)
{
    std::string error;
    EXPECT_EQ(process::SpawnDetached({"/nonexistent/brennic-helper"}, &error), -1);
    EXPECT_NE(error.find("cannot start"), std::string::npos);
    EXPECT_EQ(process::SpawnDetached({}, &error), -1);
}

namespace {

// The file name is fixed, so a second script in the same folder replaces the first, which must
// have finished by then.
std::filesystem::path WriteScript(const std::filesystem::path& folder, const std::string& body)
{
    const auto path = folder / "tool.sh";
    // The stream is a temporary and closes at the end of this statement. The script is then
    // complete, and not still open for writing, which can make the system refuse to run it.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

}  // namespace

TEST(Cprocess, RunAndWaitGivesTheExitCodeAndTheErrorOutput)
{
    TestFolder folder("processrun");
    // Each argument arrives whole, whatever quotes, blanks or line ends it holds.
    const auto tool = WriteScript(folder.Path(), "for a in \"$@\"; do printf '[%s]' \"$a\" >&2; done\nread x\necho out\nexit 3\n");
    std::string errors;
    int ticks = 0;
    EXPECT_EQ(process::RunAndWait({tool.string(), "a \"b\"", "c\nd", "'e'"}, errors, [&] { ++ticks; }), 3);
    // The "out" of the script went to its standard output and must not show up here.
    EXPECT_EQ(errors, "[a \"b\"][c\nd]['e']");

    const auto quiet = WriteScript(folder.Path(), "sleep 1.2\nexit 0\n");
    // The variable still holds the text of the first run, so the check for empty shows that each
    // run starts it anew.
    EXPECT_EQ(process::RunAndWait({quiet.string()}, errors, [&] { ++ticks; }), 0);
    EXPECT_TRUE(errors.empty());
    // A run of 1.2 seconds passes the marks at 0.5 and 1.0 seconds, which gives two calls.
    EXPECT_GE(ticks, 2) << "the caller is called every 500 ms while the program runs";
}

TEST(Cprocess, RunAndWaitNeverBlocksOnAChattyProgram)
{
    TestFolder folder("processchatty");
    const auto tool = WriteScript(folder.Path(), "head -c 1048576 /dev/zero | tr '\\0' x >&2\nexit 1\n");
    std::string errors;
    const auto start = std::chrono::steady_clock::now();
    // One megabyte is far more than a pipe holds. If the output were read only after the child's
    // exit, the child would block on writing and neither side would go on. The tick function may
    // be empty.
    EXPECT_EQ(process::RunAndWait({tool.string()}, errors, {}), 1);
    EXPECT_EQ(errors.size(), 1048576u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Cprocess, RunAndWaitSearchesNoPath)
{
    std::string errors, reason;
    // A bare name is refused here, although SpawnDetached finds "touch" that way. The reason has
    // its own string because the other one belongs to the child's output.
    EXPECT_EQ(process::RunAndWait({"sh", "-c", "exit 0"}, errors, {}, &reason), -1);
    EXPECT_NE(reason.find("cannot start"), std::string::npos);
    EXPECT_EQ(process::RunAndWait({}, errors, {}, &reason), -1);
    // A program killed by a signal did not exit.
    EXPECT_EQ(process::RunAndWait({"/bin/sh", "-c", "kill -9 $$"}, errors, {}, &reason), -1);
}
