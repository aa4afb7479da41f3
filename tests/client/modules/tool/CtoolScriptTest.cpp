/*
 * Checks how a script request becomes an argument list, how an interpreter is found for the script
 * and how the runner starts, waits for and aborts it. A request is turned into a list of separate
 * arguments, with the script path first, and that list goes to the runner as it is, without a
 * shell to split it again. Real shell scripts are written to a temporary folder and run as
 * processes, so exit codes, process groups and the end callback are those of the system.
 */
#include "modules/tool/CtoolScriptData.h"
#include "modules/tool/CtoolScriptRunner.h"
#include "scripthost/ScriptHost.h"

#include "../cmd/TrsHarness.h"
#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

// Everything but the path may be left out, and an empty field adds no switch. The third value
// becomes /IF and the fourth /OF.
CtoolScriptData Request(std::string path, std::string docType = {}, std::string in = {}, std::string out = {},
                        Args args = {})
{
    CtoolScriptData request;
    request.m_strPath = std::move(path);
    request.m_strDocType = std::move(docType);
    request.m_strFile[0] = std::move(in);
    request.m_strFile[1] = std::move(out);
    request.m_arrArgs = std::move(args);
    return request;
}

TEST(CtoolScriptDataTest, CommandLineCarriesTheDocumentedSwitchesInOrder)
{
    const struct {
        // 0 gives EJ and 1 gives JE. For any other kind the active document decides, and with none
        // the switch stays but is empty, as for -1 and 7 below.
        int kind;
        CtoolScriptData request;
        Args line;
    } cases[] = {
        {0, Request("/s/a.sh"), {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:EJ"}},
        {1, Request("/s/a.sh", "New"), {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:JE", "/DT:New"}},
        {-1, Request("/s/a.sh"), {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:"}},
        {7, Request("/s/a.sh"), {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:"}},
        {0, Request("/s/a.sh", "New", "text", {}, {"/w/in.txt"}),
         {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:EJ", "/DT:New", "/IF:text", "/w/in.txt"}},
        {1, Request("/s/a.sh", {}, {}, "html", {"/w/a.jdh", "/w/b.htm"}),
         {"/s/a.sh", "/ST:1", "/PID:Brennic.App.4", "/TK:JE", "/OF:html", "/w/a.jdh", "/w/b.htm"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.request.GetCommandLine(c.kind), c.line) << c.kind;

    // Kind -1 takes the active document window's direction.
    TrsApp app;
    CdataNBase doc;
    TrsFrame frame(1, doc);
    // The frame has direction 1, so the same request that gave an empty /TK: above now ends in JE.
    app.active = &frame;
    EXPECT_EQ(Request("/s/a.sh").GetCommandLine(-1).back(), "/TK:JE");
}

TEST(CtoolScriptDataTest, HostileValuesStayOneArgumentEachAndOnlyTheTraceQuotes)
{
    // Blanks, quotes, line breaks, shell syntax and a file name that looks like a switch: each
    // must arrive as one argument, unchanged.
    const Args hostile = {"/w/my file.txt", "/OF:evil", "a \"quoted\" name", "two\nlines", "$(rm -rf ~); `x`"};
    const CtoolScriptData request = Request("/s/my script.sh", "New", "text /OF:x", {}, hostile);
    const Args line = request.GetCommandLine(0);
    // Six entries come before the files: the path, /ST, /PID, /TK, /DT and /IF.
    ASSERT_EQ(line.size(), 6u + hostile.size());
    EXPECT_EQ(line[0], "/s/my script.sh");
    EXPECT_EQ(line[5], "/IF:text /OF:x") << "a switch value adds no switch";
    EXPECT_EQ(Args(line.begin() + 6, line.end()), hostile);
    // The text form puts quotes around the path and the files but leaves the switches and any
    // inner quotes alone. It is meant to be read in the trace, while the argument list is what
    // gets started.
    EXPECT_EQ(request.GetCommandText(0),
              "wscript.exe \"/s/my script.sh\" /ST:1 /PID:Brennic.App.4 /TK:EJ /DT:New /IF:text /OF:x "
              "\"/w/my file.txt\" \"/OF:evil\" \"a \"quoted\" name\" \"two\nlines\" \"$(rm -rf ~); `x`\" ");
}

TEST(CtoolScriptDataTest, ListAttributes)
{
    const CtoolScriptData entry("名前", "output", "/s/o.sh", "extra");
    // The variables start at -5 and "unchanged" to show that a failed query does not touch the
    // caller's value.
    int type = -5;
    EXPECT_TRUE(entry.GetIntValue(2, &type));
    EXPECT_EQ(type, 1);
    type = -5;
    EXPECT_FALSE(entry.GetIntValue(0, &type));
    EXPECT_EQ(type, -5);
    const struct {
        int attribute;
        bool ok;
        std::string value;
    } cases[] = {{0, true, "名前"}, {1, true, "/s/o.sh"}, {2, true, "output"}, {3, true, "extra"}, {4, false, "unchanged"},
                 {-1, false, "unchanged"}};
    for (const auto& c : cases) {
        std::string value = "unchanged";
        EXPECT_EQ(entry.GetString(c.attribute, value), c.ok) << c.attribute;
        EXPECT_EQ(value, c.value) << c.attribute;
    }
}

// A folder of scripts the tests write.
class ScriptFolder {
public:
    // The temporary stream is closed at the end of its statement, so the file is complete before a
    // test starts it. Binary mode keeps the carriage return that one of the scripts needs.
    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Gives the path without creating anything, which suits files that a script writes later or
    // that should be missing.
    fs::path File(const std::string& name) const { return m_folder.Path() / name; }

private:
    TestFolder m_folder{"tool-script"};
};

TEST(ScriptHostTest, InterpreterByHashBangLineElseByExtension)
{
    ScriptFolder dir;
    // The first line wins over the extension, as a.txt shows. Its parts are split at blanks and
    // the carriage return is dropped, so b gives two arguments. Extensions match in either case,
    // as c.SH shows, and an empty "#!" names no interpreter.
    const struct {
        std::string name;
        std::string text;
        Args interpreter;
    } cases[] = {
        {"a.txt", "#!/bin/sh\necho\n", {"/bin/sh"}},
        {"b", "#! /usr/bin/env  python3 \r\n", {"/usr/bin/env", "python3"}},
        {"c.SH", "echo\n", {"sh"}},
        {"d.py", "print()\n", {"python3"}},
        {"e.pl", "print;\n", {"perl"}},
        {"f.js", "#!\n", {}},
        {"g", "echo\n", {}},
    };
    for (const auto& c : cases) {
        // The list is filled beforehand, so a failed search can be seen to leave it as it was.
        Args interpreter{"unchanged"};
        std::string error;
        const bool found = scripthost::FindInterpreter(dir.Write(c.name, c.text).string(), interpreter, error);
        EXPECT_EQ(found, !c.interpreter.empty()) << c.name;
        EXPECT_EQ(interpreter, c.interpreter.empty() ? Args{"unchanged"} : c.interpreter) << c.name;
        if (!found) {
            EXPECT_NE(error.find("no interpreter"), std::string::npos) << c.name;
        }
    }
    Args interpreter;
    std::string error;
    EXPECT_FALSE(scripthost::FindInterpreter(dir.File("missing.sh").string(), interpreter, error));
    EXPECT_NE(error.find("missing.sh"), std::string::npos);
}

class CtoolScriptRunnerTest : public ::testing::Test {
protected:
    // A recording script: writes its arguments one a line, then does what body says.
    fs::path Recording(const std::string& body)
    {
        // The script prints one argument a line into args.txt beside itself, then goes on with the
        // body. The file gets no execute permission, so it can be run only through the interpreter
        // the runner finds.
        return dir.Write("rec.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n" +
                                       body + "\n");
    }
    Args Written() { return Lines(ReadWholeFile(dir.File("args.txt"))); }
    // Returns the lines that end in a line break; a last piece without one is dropped.
    static Args Lines(const std::string& text)
    {
        Args lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    bool Start(const Args& line)
    {
        std::string error;
        // The first argument also serves as the script's name. An empty list has no first element,
        // so an empty name is passed instead.
        const bool ok = runner.Start(line, line.empty() ? std::string() : line[0], error);
        lastError = error;
        return ok;
    }

    ScriptFolder dir;
    // Atomic, so the count stays right if the callback comes from another thread.
    std::atomic<int> ends{0};
    // Declared after the folder and the counter, so it is destroyed before them, and its callback
    // never meets a counter that is gone.
    CtoolScriptRunner runner{[this] { ++ends; }};
    std::string lastError;
};

TEST_F(CtoolScriptRunnerTest, WaitReturnsAfterTheEndWithTheExitCodeAndOneEndMessage)
{
    // The pause keeps the script alive long enough to be seen running. The exit code 3 differs
    // from the 0 of a normal end and the 1 of an abort.
    const fs::path script = Recording("sleep 0.3; exit 3");
    CtoolScriptData request = Request(script.string(), "New", "text", {}, {"/w/my file.txt", "a\nb"});
    ASSERT_TRUE(Start(request.GetCommandLine(1))) << lastError;
    EXPECT_TRUE(runner.IsRunning());
    int pumps = 0;
    const auto started = std::chrono::steady_clock::now();
    runner.Wait([&] { ++pumps; });
    // The clock starts a little after the script does, so the limit is 250 milliseconds and not
    // the full 300.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_GE(pumps, 2) << "the windows are kept alive meanwhile";
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(runner.GetExitCode(), 3u);
    EXPECT_EQ(ends.load(), 1);
    EXPECT_EQ(Written(), (Args{"/ST:1", "/PID:Brennic.App.4", "/TK:JE", "/DT:New", "/IF:text", "/w/my file.txt", "a", "b"}))
        << "the line break splits only the file of lines the script wrote";
    EXPECT_FALSE(runner.Abort()) << "an abort after the end does nothing";
    EXPECT_EQ(runner.GetExitCode(), 3u);
    EXPECT_EQ(ends.load(), 1);

    // The next script starts at exit code 0.
    ASSERT_TRUE(Start({Recording("exit 0").string()}));
    // Wait accepts an empty function when there is nothing to keep alive.
    runner.Wait({});
    EXPECT_EQ(runner.GetExitCode(), 0u);
    EXPECT_EQ(ends.load(), 2);
}

TEST_F(CtoolScriptRunnerTest, AbortEndsTheWholeGroupWithCodeOneAndLeavesNoZombie)
{
    // The script starts a child of its own that would outlive it.
    const fs::path script = Recording("echo $$ > \"$(dirname \"$0\")/self.txt\"; sleep 30 & echo $! > \"$(dirname \"$0\")/child.txt\"; wait");
    ASSERT_TRUE(Start({script.string()}));
    // Waits up to 200 times 20 milliseconds, 4 seconds, for the script to get as far as its child.
    for (int i = 0; i < 200 && !fs::exists(dir.File("child.txt")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the file before it writes the number into it, so existing is not enough
    // and a short pause follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Going through a number removes the line break, so the text can be used in a /proc path.
    const std::string self = std::to_string(std::stoi(ReadWholeFile(dir.File("self.txt"))));
    const std::string child = std::to_string(std::stoi(ReadWholeFile(dir.File("child.txt"))));
    EXPECT_TRUE(runner.Abort());
    EXPECT_FALSE(runner.Abort()) << "a second abort does nothing";
    // Abort only asks for the end. The exit code and the callback count are read after Wait, when
    // the end has been handled.
    runner.Wait({});
    EXPECT_EQ(runner.GetExitCode(), 1u);
    EXPECT_EQ(ends.load(), 1);
    EXPECT_FALSE(fs::exists("/proc/" + self)) << "the script was reaped: no zombie";
    // The script's own child went with its group: gone, or dead and waiting for init.
    bool childEnded = false;
    for (int i = 0; i < 100 && !childEnded; ++i) {
        const std::string stat = fs::exists("/proc/" + child) ? ReadWholeFile("/proc/" + child + "/stat") : "";
        // In the stat file the process name stands in brackets and may itself contain blanks or
        // brackets. The last ")" is therefore the fixed point, and the state letter comes two
        // characters after it.
        const auto close = stat.rfind(')');
        childEnded = stat.empty() || (close != std::string::npos && stat.substr(close + 2, 1) == "Z");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(childEnded);
}

TEST_F(CtoolScriptRunnerTest, AStartThatCannotRunSaysWhyAndNothingWaits)
{
    const struct {
        fs::path script;
        std::string reason;
    } cases[] = {
        {dir.Write("x.js", "WScript.Echo(1);\n"), "no interpreter"},
        {dir.Write("y.sh", "#!/no/such/interpreter\n"), "/no/such/interpreter"},
        {dir.File("missing.sh"), "missing.sh"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Start({c.script.string(), "/ST:1"})) << c.script;
        EXPECT_NE(lastError.find(c.reason), std::string::npos) << lastError;
        EXPECT_FALSE(runner.IsRunning());
        EXPECT_TRUE(runner.GetScriptName().empty());
    }
    // A script that never started must not report an end either, otherwise a listener would finish
    // a run that did not exist.
    EXPECT_EQ(ends.load(), 0);
}

}  // namespace
