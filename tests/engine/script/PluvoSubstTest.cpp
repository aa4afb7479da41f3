/*
 * Checks substitution commands through two entries: the PluvoSubst object, which compiles a
 * command and writes each result to a string, and pluvosub, which edits a caller's buffer in
 * place. Exec returns whether something was replaced, and the count, replaced length and match
 * positions read afterwards belong to that call. pluvosub returns 0 on success, also when nothing
 * matches, and a different negative number for each kind of failure, with the wording in
 * pluvoerrmsg.
 */
#include "script/PluvoSubst.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "script/pluvo.h"

namespace {

using Kelmora::PluvoSubst;

// count is the number of replacements. replacedLength is the byte length of the inserted text
// after references are expanded, and it is 0 in the cases with the g flag.
struct SubstCase {
    const char* command;
    const char* input;
    bool replaced;
    const char* output;
    unsigned count;
    unsigned replacedLength;
};

TEST(PluvoSubst, ExecAppliesOneCommand)
{
    // In the fourth case the group repeats and \1 keeps only its last repetition, one two-byte
    // character, so the inserted text has 4 bytes. In the last case the empty match before b gives
    // the first dash and the a gives the second, with no extra empty match at the end.
    const SubstCase cases[] = {
        {"s/a/bb/", "xaa", true, "xbba", 1, 2},
        {"s/a/bb/g", "xaa", true, "xbbbb", 2, 0},
        {"s/q/z/", "xaa", false, "xaa", 0, 0},
        {"s/(\x8A\xBF)+/<\\1>/", "a\x8A\xBF\x8A\xBF", true, "a<\x8A\xBF>", 1, 4},
        {"/x/s/a/b/", "aa", true, "ba", 1, 1},  // the address is ignored
        {"s/a*/-/g", "ba", true, "-b-", 2, 0},
    };
    for (const SubstCase& c : cases) {
        PluvoSubst sub(c.command);
        // Exec must overwrite the old text even when nothing matches: s/q/z/ has to leave the
        // input xaa here.
        std::string out = "stale";
        EXPECT_EQ(sub.Exec(c.input, out), c.replaced) << c.command;
        EXPECT_EQ(out, c.output) << c.command;
        EXPECT_EQ(sub.GetSubstCount(), c.count) << c.command;
        EXPECT_EQ(sub.GetReplacedLength(), c.replacedLength) << c.command;
    }
}

TEST(PluvoSubst, CompileAcceptsOnlySubstitutions)
{
    PluvoSubst sub;
    EXPECT_FALSE(sub.Compile("p"));
    EXPECT_FALSE(sub.Compile("b x"));
    EXPECT_FALSE(sub.Compile(nullptr));
    EXPECT_FALSE(sub.Compile("s/a(/b/"));
    EXPECT_STREQ(pluvoerrmsg(), "Unmatched () ; can't find ')'");
    EXPECT_TRUE(sub.Compile(std::string("/x/s/a/b/")));
    ASSERT_TRUE(sub.Compile("s/a/b/"));
    EXPECT_FALSE(sub.Compile("q"));  // a failed compile drops the command held before
    std::string out;
    // With no command held, Exec returns false but still copies the input to out.
    EXPECT_FALSE(sub.Exec("a", out));
    EXPECT_EQ(out, "a");
}

TEST(PluvoSubst, MatchPositionsCountFromTheSearchStart)
{
    // b(c) matches bc at offset 1 of abcd, so group 0 is position 1, length 2, and group 1 is
    // position 2, length 1. The pattern has no group 2, which reads as position 0xFFFFFFFF and
    // length 0.
    PluvoSubst sub("s/b(c)/X/");
    std::string out;
    ASSERT_TRUE(sub.Exec("abcd", out));
    EXPECT_EQ(sub.GetMatchPosition(0), 1u);
    EXPECT_EQ(sub.GetMatchLength(0), 2u);
    EXPECT_EQ(sub.GetMatchPosition(1), 2u);
    EXPECT_EQ(sub.GetMatchLength(1), 1u);
    EXPECT_EQ(sub.GetMatchPosition(2), 0xFFFFFFFFu);
    EXPECT_EQ(sub.GetMatchLength(2), 0u);
}

TEST(PluvoSubst, MatchPositionChecksIndexAndCommand)
{
    PluvoSubst empty;
    EXPECT_EQ(empty.GetMatchPosition(0), 0xFFFFFFFFu);
    EXPECT_EQ(empty.GetMatchLength(0), 0u);
    PluvoSubst failed("p");
    EXPECT_EQ(failed.GetMatchPosition(0), 0xFFFFFFFFu);
    EXPECT_EQ(failed.GetMatchLength(0), 0u);
    PluvoSubst sub("s/a/b/");
    std::string out;
    ASSERT_TRUE(sub.Exec("a", out));
    // After a successful match, indexes outside the groups still get the same answer as a group
    // that does not exist.
    for (int i : {-1, 10, 1000}) {
        EXPECT_EQ(sub.GetMatchPosition(i), 0xFFFFFFFFu) << i;
        EXPECT_EQ(sub.GetMatchLength(i), 0u) << i;
    }
}

// Every prefix of a command ends early: it compiles or is refused, and nothing is read past its NUL.
TEST(PluvoSubst, TruncatedCommandsNeverReadPastTheirEnd)
{
    // The command holds the places where a scan could run on: a bracket class with the delimiter
    // inside, an escaped delimiter, and two-byte characters whose trail byte 0x5C is also the
    // backslash.
    const std::string command = "/a[/]\\/b/s/(x|[^/]\x8A\x5C)*\\n/<\\1&\\n\x95\x5C>/g";
    int compiled = 0;
    for (std::size_t n = 0; n <= command.size(); ++n) {
        // Each prefix gets a heap block of exactly n + 1 bytes, so a memory checker can notice a
        // read past the NUL. Inside the one long string such a read would go unseen.
        std::unique_ptr<char[]> text(new char[n + 1]);
        std::memcpy(text.get(), command.data(), n);
        text[n] = 0;
        PluvoSubst sub;
        if (sub.Compile(text.get()))
            ++compiled;
    }
    EXPECT_EQ(compiled, 2);  // the whole command, and the one without its final "g"
}

TEST(Pluvosub, WritesTheResultPaddedWithNuls)
{
    char buffer[10];
    // The fill makes leftovers visible: all six bytes after bbaa must become NUL, not just the
    // first.
    std::memset(buffer, 'Z', sizeof buffer);
    std::memcpy(buffer, "aaa", 4);
    ASSERT_EQ(pluvosub("s/a/bb/", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("bbaa\0\0\0\0\0\0", 10));

    // No match counts as success here and returns 0, whereas Exec returns false for it.
    char unchanged[4] = "xyz";
    EXPECT_EQ(pluvosub("s/q/r/", unchanged, sizeof unchanged), 0);
    EXPECT_STREQ(unchanged, "xyz");
}

TEST(Pluvosub, TooSmallBufferIsAFailureAndKeepsTheText)
{
    char buffer[4] = {'a', 'a', 'a', 0};
    EXPECT_EQ(pluvosub("s/a/bb/", buffer, 3), -2);  // "bbaa" and its NUL need 5 bytes
    EXPECT_EQ(std::string(buffer, 4), std::string("aaa\0", 4));
    EXPECT_NE(std::string(pluvoerrmsg()).find("buffer"), std::string::npos);

    // The text and its NUL fill all 5 bytes. Replacing aa by b leaves baa, and both freed bytes
    // must be NUL.
    char exact[5] = "aaaa";
    EXPECT_EQ(pluvosub("s/aa/b/", exact, 5), 0);
    EXPECT_EQ(std::string(exact, 5), std::string("baa\0\0", 5));
    char full[4] = {'a', 'b', 'c', 'd'};  // no NUL inside the buffer: nothing is read past it
    EXPECT_EQ(pluvosub("s/d/de/", full, 4), -2);
}

TEST(Pluvosub, SearchThatGivesUpIsAFailureAndKeepsTheText)
{
    std::string text;
    // 40000 bytes of ab make (ab)* recurse too deeply. The result x would be far shorter than the
    // text, so the failure is -3 and not the -2 of a small buffer.
    for (int i = 0; i < 20000; ++i)
        text += "ab";
    std::string buffer = text + std::string(8, '\0');
    EXPECT_EQ(pluvosub("s/(ab)*$/x/", buffer.data(), static_cast<unsigned>(buffer.size())), -3);
    EXPECT_EQ(buffer, text + std::string(8, '\0'));
    EXPECT_NE(std::string(pluvoerrmsg()).find("too much recursion"), std::string::npos);

    PluvoSubst sub("s/(ab)*$/x/g");
    std::string out;
    // Exec answers a search that gave up like one without a match, false with the input in out, so
    // only GaveUp tells them apart. The next Exec sets it anew.
    EXPECT_FALSE(sub.Exec(text, out));
    EXPECT_TRUE(sub.GaveUp());
    EXPECT_EQ(out, text);
    EXPECT_TRUE(sub.Exec("abab", out));
    EXPECT_EQ(out, "x");
    EXPECT_FALSE(sub.GaveUp());
}

TEST(Pluvosub, RejectsCommandsThatAreNoSubstitution)
{
    char buffer[8] = "abc";
    // -1 covers both another command and a substitution cut off before its closing slash; the
    // buffer keeps its text.
    EXPECT_EQ(pluvosub("p", buffer, sizeof buffer), -1);
    EXPECT_EQ(pluvosub("s/a/b", buffer, sizeof buffer), -1);
    EXPECT_STREQ(pluvoerrmsg(), "unterminated regexp; missing '/'");
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
