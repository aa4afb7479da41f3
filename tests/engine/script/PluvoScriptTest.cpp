/*
 * Runs whole scripts through files: the tests write a script and an input, call pluvo or a
 * PluvoScript object, and compare the output, listing or log byte for byte. Loading compiles the
 * text into numbered records closed by an end record; execution then takes the input line by line
 * through them. A result of 0 is success, a positive one is the script line of an error plus one,
 * and -1 stands for failures without such a line. The error text, the grouping flag and the
 * callback set by Initpluvo are shared by the whole process, so tests that change the last two put
 * them back.
 */
#include "script/PluvoScript.h"

#include <gtest/gtest.h>

#include <string>

#include "ScriptFiles.h"
#include "script/pluvo.h"

namespace {

// One script run on one input; name only labels a failure.
struct RunCase {
    const char* name;
    std::string script;
    std::string input;
    std::string expected;  // the output file: every line feed written as CR LF
};

// Shift-JIS: 漢 8A BF, 字 8E 9A, 表 95 5C.
const RunCase kRunCases[] = {
    {"empty script copies lines", "", "a\nb", "a\r\nb\r\n"},
    {"print adds no line break", "p\n", "abc\n", "abcabc\r\n"},
    {"N joins and appends only a line feed at the end", "N\n", "a\nb\nc\n", "a\r\nb\r\nc\r\n\r\n"},
    {"$ selects a last line without line feed", "$d\n", "a\nb", "a\r\n"},
    {"$ does not select a last line with line feed", "$d\n", "a\nb\n", "a\r\nb\r\n"},
    {"anchored global substitution", "s/^a/x/g\n", "aaa\n", "xxx\r\n"},
    {"empty matches move on", "s/x*/-/g\n", "abc\n", "-a-b-c\r\n"},
    {"first match only", "s/a/b/\n", "aaa\n", "baa\r\n"},
    {"range deletes through its closing line", "/a/,/b/d\n", "a\n1\nb\n2\n", "2\r\n"},
    {"range to the last line", "/b/,$d\n", "a\nb\nc", "a\r\n"},
    {"quit writes the current line", "q\n", "1\n2\n", "1\r\n"},
    {"delete ends the cycle", "d\ns/a/b/\n", "a\n", ""},
    {"block runs only for selected lines", "/x/{\ns/a/b/\n}\n", "xa\na\n", "xb\r\na\r\n"},
    {"two blocks", "/1/{\ns/1/one/\n}\n/2/{\ns/2/two/\n}\n", "1\n2\n3\n", "one\r\ntwo\r\n3\r\n"},
    {"loop through a label", ":top\ns/aa/a/\n/aa/b top\n", "aaaa\n", "a\r\n"},
    {"jump skips commands", "b end\ns/a/x/\n:end\n", "a\n", "a\r\n"},
    {"bare parentheses group", "s/(a)b/\\1/\n", "ab\n", "a\r\n"},
    {"escaped parentheses are literal", "s/\\(a\\)/x/\n", "(a)\n", "x\r\n"},
    {"double-byte text", "s/\x8A\xBF/\x8E\x9A/g\n", "\x8A\xBF" "a\x8A\xBF\n", "\x8E\x9A" "a\x8E\x9A\r\n"},
    {"trail byte 0x5C is no escape", "s/\x95\x5C/x/\n", "\x95\x5C\n", "x\r\n"},
    {"continued line gives a line feed", "s/a/x\\\ny/\n", "a\n", "x\r\ny\r\n"},
    {"CR LF input", "s/b/c/\n", "a\r\nb\r\n", "a\r\nc\r\n"},
    {"line feed in the pattern space", "N\ns/\\n/+/\n", "a\nb\n", "a+b\r\n"},
    {"slash inside brackets", "s/[/]/x/\n", "a/b\n", "axb\r\n"},
    {"bracket means nothing in a replacement", "s/a/[/]/\n", "a\n", "[\r\n"},
    {"whole match and escapes", "s/b/<&\\&>/\n", "abc\n", "a<b&>c\r\n"},
    {"comments and blank lines", "# note\n\n   \t\np\n", "x\n", "xx\r\n"},
    {"CR LF script", "s/a/b/\r\n", "a\n", "b\r\n"},
    {"any delimiter letter", "sXa/b/\n", "a\n", "b\r\n"},
    {"NUL ends a line", "", std::string("a\0b\n", 4), "a\r\nb\r\n"},
};

TEST(PluvoRun, ScriptsTransformTheInput)
{
    // Some results need a closer look. N on "a", "b", "c" joins the first two; c finds no next
    // line and gets just a line feed, hence the empty line at the end. Replacing x* in "abc" puts
    // a dash before each letter but none after c. With g, ^ matches again at the place where the
    // last match ended, so "aaa" becomes "xxx".
    for (const RunCase& c : kRunCases) {
        ScriptFiles files;
        std::string script = files.Write("s.txt", c.script);
        std::string in = files.Write("in.txt", c.input);
        EXPECT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), 0) << c.name;
        EXPECT_EQ(files.Read("out.txt"), c.expected) << c.name;
    }
}

TEST(PluvoRun, TraditionalParenSwapsGroupingAndLiteralParentheses)
{
    ScriptFiles files;
    std::string in = files.Write("in.txt", "ab(a)\n");
    // The flag has to be set while the scripts are compiled. Both runs come before the reset and
    // the checks after it, so other tests find 0 again.
    TraditionalParen = 1;
    int grouped = pluvo(files.Write("g.txt", "s/\\(a\\)b/\\1/\n").c_str(), in.c_str(), files.Path("g.out").c_str(),
                        nullptr, nullptr);
    int literal = pluvo(files.Write("l.txt", "s/(a)/x/\n").c_str(), in.c_str(), files.Path("l.out").c_str(),
                        nullptr, nullptr);
    TraditionalParen = 0;
    EXPECT_EQ(grouped, 0);
    // Here \(a\)b is a group followed by b, so "ab" shrinks to "a" and the literal "(a)" stays.
    EXPECT_EQ(files.Read("g.out"), "a(a)\r\n");
    EXPECT_EQ(literal, 0);
    // Bare parentheses are now ordinary characters: the match is "(a)", not the first a.
    EXPECT_EQ(files.Read("l.out"), "abx\r\n");
}

struct ErrorCase {
    std::string script;
    int result;
    std::string message;
};

TEST(PluvoCompile, WrongScriptsReportTheLineAndTheReason)
{
    const ErrorCase cases[] = {
        {"x\n", 2, "invalid command"},
        {"p\n# c\n\nx\n", 5, "invalid command"},
        {"/x/,z p\n", 2, "invalid second address"},
        {"s/a/b\n", 2, "unterminated regexp; missing '/'"},
        {"s", 2, "unterminated regexp; missing '/'"},
        {"s/[a/b/\n", 2, "unterminated [...]"},
        {"s/a**/b/\n", 2, "nested *?+"},
        {"/(a/p\n", 2, "Unmatched () ; can't find ')'"},
        {"x \\\nq\n", 3, "invalid command"},  // the continuation read counts
        {"b nowhere\n", -1, "Can't find label for jumo to 'nowhere'"},
        {"{\np\n", -1, "Can't find label for jumo to '{}0'"},
    };
    // An opening brace is compiled as a jump to a generated label that the closing brace defines.
    // That is why the unclosed block in the last case is reported as a missing label named {}0.
    for (const ErrorCase& c : cases) {
        ScriptFiles files;
        std::string script = files.Write("s.txt", c.script);
        std::string in = files.Write("in.txt", "a\n");
        EXPECT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), c.result)
            << c.script;
        EXPECT_EQ(pluvoerrmsg(), c.message) << c.script;
        // Compilation comes before the output is opened, so a wrong script must not create the
        // file. This check needs a fresh ScriptFiles for each case.
        EXPECT_EQ(files.Read("out.txt"), "<missing>") << c.script;
    }
}

TEST(PluvoCompile, MissingScriptAndStreams)
{
    ScriptFiles files;
    std::string missing = files.Path("none.txt");
    // The null paths do not matter here, since the script is opened first.
    EXPECT_EQ(pluvo(missing.c_str(), nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(pluvoerrmsg(), "Can't open \"" + missing + "\".");
    EXPECT_EQ(pluvo(nullptr, nullptr, nullptr, nullptr, nullptr), -1);

    std::string script = files.Write("s.txt", "p\n");
    // The script is good from here on, so -1 comes from the streams: first a missing input, then
    // an output in a folder that does not exist.
    EXPECT_EQ(pluvo(script.c_str(), missing.c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), -1);
    std::string in = files.Write("in.txt", "a\n");
    EXPECT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("no/such/dir/out.txt").c_str(), nullptr, nullptr), -1);
    // A folder opens but cannot be read: an error, not an empty input.
    EXPECT_EQ(pluvo(script.c_str(), files.Path(".").c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), -1);
    // A successful call leaves the last error text in place.
    EXPECT_EQ(pluvoerrmsg(), "Can't open \"" + missing + "\".");
}

// Writing over the input would empty it before a line is read: the run is refused and the file kept,
// also when the two paths are spelt differently.
TEST(PluvoRun, OutputThatIsTheInputIsRefused)
{
    ScriptFiles files;
    std::string script = files.Write("s.txt", "s/a/b/\n");
    std::string in = files.Write("in.txt", "a\n");
    std::string dotted = files.Path(".") + "/in.txt";
    for (const std::string& out : {in, dotted}) {
        EXPECT_EQ(pluvo(script.c_str(), in.c_str(), out.c_str(), nullptr, nullptr), -1) << out;
        EXPECT_NE(std::string(pluvoerrmsg()).find("is the input file"), std::string::npos);
        // Had the run gone ahead, the file would now hold b and CR LF. The second spelling also
        // relies on the input still being intact.
        EXPECT_EQ(files.Read("in.txt"), "a\n");
    }
}

TEST(PluvoCompile, ScriptOfOnlyCommentsIsJustTheEndRecord)
{
    ScriptFiles files;
    std::string script = files.Write("s.txt", "# only\n\n#more\n");
    pluvo(script.c_str(), files.Write("in.txt", "z\n").c_str(), files.Path("out.txt").c_str(),
          files.Path("list.txt").c_str(), nullptr);
    // Comments and blank lines produce no records, so record 0 is already the end record; the
    // input line still passes through to the output.
    EXPECT_EQ(files.Read("list.txt"), "0 \r\n");
    EXPECT_EQ(files.Read("out.txt"), "z\r\n");
}

TEST(PluvoCompile, ListingShowsEveryRecord)
{
    ScriptFiles files;
    std::string script = files.Write("s.txt", "/x/,$ s/a/b/g\n{\np\n}\nb end\n/y/b end\n:end\n$N\ns/a/\\n/\n");
    std::string in = files.Write("in.txt", "");
    ASSERT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("out.txt").c_str(), files.Path("list.txt").c_str(),
                    nullptr),
              0);
    // The number in front is the record index, and jump targets are such indexes. The opening
    // brace is record 1, which goes to 3, the label made by the closing brace, when the line is
    // not selected. Labels keep a record of their own, so "b end" and "/y/b end" both point to 6.
    // The \n in the last replacement is stored as a real line feed and listed as CR LF, and record
    // 9 is the end record.
    EXPECT_EQ(files.Read("list.txt"),
              "0  ,$ ptn=  sub= b subg \r\n"
              "1 no macth  3\r\n"
              "2 print \r\n"
              "3 label \r\n"
              "4 jump  6\r\n"
              "5  macth  6\r\n"
              "6 label \r\n"
              "7 $ addptn \r\n"
              "8 ptn=  sub= \r\n sub \r\n"
              "9 \r\n");
}

TEST(PluvoCompile, LaterLabelOfTheSameNameWins)
{
    ScriptFiles files;
    std::string script = files.Write("s.txt", "b x\n:x\ns/a/1/\n:x\ns/a/2/\n");
    ASSERT_EQ(pluvo(script.c_str(), files.Write("in.txt", "a\n").c_str(), files.Path("out.txt").c_str(), nullptr,
                    nullptr),
              0);
    // The jump goes to the second :x and skips the first substitution. With the first label the
    // line would become 1, and s/a/2/ would find no a.
    EXPECT_EQ(files.Read("out.txt"), "2\r\n");
}

TEST(PluvoCompile, TooManyCommandsAreRefused)
{
    ScriptFiles files;
    std::string text;
    for (int i = 0; i < 1999; ++i)
        text += "p\n";
    Kelmora::PluvoScript full;
    EXPECT_EQ(full.Load(files.Write("ok.txt", text)), 0);
    Kelmora::PluvoScript over;
    EXPECT_EQ(over.Load(files.Write("over.txt", text + "p\n")), 2001);
    EXPECT_EQ(over.Execute(files.Write("in.txt", "a\n"), files.Path("out.txt"), 0), -1);
}

TEST(PluvoRun, ExecuteLogTracesEveryStep)
{
    ScriptFiles files;
    // The old content must be gone afterwards: the log is rewritten, not appended to.
    std::string log = files.Write("log.txt", "old\n");
    ASSERT_EQ(pluvo(files.Write("s.txt", "/b/p\n").c_str(), files.Write("in.txt", "a\nb\n").c_str(),
                    files.Path("out.txt").c_str(), nullptr, log.c_str()),
              0);
    const std::string endOfLine = "\x88\xEA\x8D\x73\x8F\x49\x82\xED\x82\xE8";
    // Each input line gives three entries. For "a", record 0 does not select the line (match = 0),
    // then the end record 1 is logged twice, the second time with the end-of-line text. For "b"
    // the address matches, so match is 1 from the start.
    EXPECT_EQ(files.Read("log.txt"),
              "idx = 0, inflg = 0, match = 0 :\r\n"
              "idx = 1, inflg = 0, match = 1 :\r\n"
              "idx = 1, inflg = 0, match = 1 :" + endOfLine + "\r\n"
              "idx = 0, inflg = 0, match = 1 :\r\n"
              "idx = 1, inflg = 0, match = 1 :\r\n"
              "idx = 1, inflg = 0, match = 1 :" + endOfLine + "\r\n");
}

int g_calls = 0;
// Stops at its first call; g_calls shows that it is not asked again.
int StopAtOnce()
{
    ++g_calls;
    return 0;
}

TEST(PluvoRun, CallbackReturningZeroStopsAfterWritingTheLine)
{
    ScriptFiles files;
    Initpluvo(StopAtOnce);
    int result = pluvo(files.Write("s.txt", "s/a/x/\n").c_str(), files.Write("in.txt", "a\nb\n").c_str(),
                       files.Path("out.txt").c_str(), nullptr, nullptr);
    // Uninstalls the callback before the checks, so it cannot stop the runs of later tests. The
    // null result also shows that Initpluvo returns the new callback, not the previous one.
    EXPECT_EQ(Initpluvo(nullptr), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_calls, 1);
    // The output is "a", not "x": the callback is asked before the first command runs. The current
    // line is still written, while the second one is not.
    EXPECT_EQ(files.Read("out.txt"), "a\r\n");
}

int g_stepsLeft = 0;
int StopAfterSomeSteps()
{
    // Allows g_stepsLeft - 1 steps: starting at 1000, the call number 1000 brings the counter to 0
    // and returns 0.
    return --g_stepsLeft > 0 ? 1 : 0;
}

// A script may loop for ever, as in sed; the caller's callback is what ends such a run.
TEST(PluvoRun, CallbackStopsAnEndlessLoop)
{
    ScriptFiles files;
    g_stepsLeft = 1000;
    Initpluvo(StopAfterSomeSteps);
    // The first line contains an a that no command removes, so the jump back is taken every time.
    int result = pluvo(files.Write("s.txt", ":a\n/a/b a\n").c_str(), files.Write("in.txt", "a\nb\n").c_str(),
                       files.Path("out.txt").c_str(), nullptr, nullptr);
    Initpluvo(nullptr);
    EXPECT_EQ(result, 0);
    // Exactly 0 means that no call followed the one that asked for the stop; another would give
    // -1.
    EXPECT_EQ(g_stepsLeft, 0);
    EXPECT_EQ(files.Read("out.txt"), "a\r\n");
}

// A pattern space that grows without end fails the run before it takes all memory, naming the
// command and the input line; the lines before are written.
TEST(PluvoRun, PatternSpaceThatGrowsPastItsCapFailsTheRun)
{
    // 1 MiB, a sixteenth of the cap: the second case passes the cap with a single substitution
    // that repeats the line more than sixteen times.
    const std::string big(std::size_t{1} << 20, 'a');
    struct Case {
        const char* script;
        std::string secondLine;
        const char* message;
        const char* written;
    };
    const Case cases[] = {
        {":a\ns/^a*/&&/\n/a/b a\n", "a", "Script command 2 made the pattern space of input line 2 longer than 16777216 bytes.",
         "x\r\n"},
        {"/a/s/.*/&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&/\n", big,
         "Script command 1 made the pattern space of input line 2 longer than 16777216 bytes.", "x\r\n"},
        // Appending lines at the end of the input adds line feeds for ever.
        {":a\nN\nb a\n", "a", "Script command 2 made the pattern space of input line 3 longer than 16777216 bytes.", ""},
    };
    for (const Case& c : cases) {
        ScriptFiles files;
        std::string script = files.Write("s.txt", c.script);
        // The leading "x" contains no a, so the first two scripts leave it alone and it must reach
        // the output before the run fails.
        std::string in = files.Write("in.txt", "x\n" + c.secondLine + "\nz\n");
        EXPECT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), -1) << c.script;
        EXPECT_STREQ(pluvoerrmsg(), c.message);
        EXPECT_EQ(files.Read("out.txt"), c.written) << c.script;
    }
    char buffer[8] = "aaa";
    // Ordinary growth stays allowed: six letters and the NUL fit into the 8 bytes.
    EXPECT_EQ(pluvosub("s/a/&&/g", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "aaaaaa");
}

TEST(PluvoRun, FlagBitZeroKeepsLinesApart)
{
    ScriptFiles files;
    Kelmora::PluvoScript script;
    ASSERT_EQ(script.Load(files.Write("s.txt", "N\ns/a/x\\ny/\n")), 0);
    // The last argument holds the flags, here with bit zero set. The line feed from the
    // replacement then comes out as a blank between x and y, while the two input lines still end
    // in CR LF each.
    ASSERT_EQ(script.Execute(files.Write("in.txt", "a\nb\n"), files.Path("out.txt"), 1), 0);
    EXPECT_EQ(files.Read("out.txt"), "x y\r\nb\r\n");
}

TEST(PluvoRun, ExecuteTwiceStartsWithClosedRanges)
{
    ScriptFiles files;
    Kelmora::PluvoScript script;
    ASSERT_EQ(script.Load(files.Write("s.txt", "/a/,/b/d\n")), 0);
    // No line matches /b/, so the range is still open when the first run ends. If that state
    // survived, the "2" of the second run would be deleted as well.
    std::string in = files.Write("in.txt", "a\n1\n");
    ASSERT_EQ(script.Execute(in, files.Path("out1.txt"), 0), 0);
    ASSERT_EQ(script.Execute(files.Write("in2.txt", "2\n"), files.Path("out2.txt"), 0), 0);
    EXPECT_EQ(files.Read("out1.txt"), "");
    EXPECT_EQ(files.Read("out2.txt"), "2\r\n");
}

// A line too long for the matcher's budget fails the run with a reason instead of passing through
// unchanged as if nothing had matched; the lines before it are written.
TEST(PluvoRun, SearchThatGivesUpFailsTheRun)
{
    std::string longLine;
    for (int i = 0; i < 20000; ++i)
        longLine += "ab";
    const char* const scripts[] = {"s/(ab)*$/x/\n", "s/(ab)*$/x/g\n", "/(ab)*$/d\n", "/q/,/(ab)*$/d\n"};
    for (const char* text : scripts) {
        ScriptFiles files;
        std::string script = files.Write("s.txt", text);
        std::string in = files.Write("in.txt", "q\n" + longLine + "\nz\n");
        EXPECT_EQ(pluvo(script.c_str(), in.c_str(), files.Path("out.txt").c_str(), nullptr, nullptr), -1) << text;
        EXPECT_NE(std::string(pluvoerrmsg()).find("line 2 (too much recursion)"), std::string::npos)
            << text << ": " << pluvoerrmsg();
        std::string out = files.Read("out.txt");
        EXPECT_TRUE(out == "q\r\n" || out == "qx\r\n" || out.empty()) << text << ": " << out.substr(0, 20);
    }
}

TEST(PluvoRun, EmptyScriptObjectDoesNothing)
{
    ScriptFiles files;
    Kelmora::PluvoScript script;
    // Nothing was loaded, so there is not even an end record to run. Execute has to fail before it
    // creates the output file.
    EXPECT_EQ(script.Execute(files.Write("in.txt", "a\n"), files.Path("out.txt"), 0), -1);
    EXPECT_EQ(script.Save(files.Path("c.bin")), -1);
    EXPECT_EQ(files.Read("out.txt"), "<missing>");
}

}  // namespace
