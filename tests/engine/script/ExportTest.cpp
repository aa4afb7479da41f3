/*
 * Checks that the exported regex and script functions link and work from C and from C++. The first
 * test goes through two C functions, the second calls the C interface and the C++ classes
 * directly. Both use process-wide state, the grouping flag and the step callback, which must be
 * back at its default afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "regex/JRegexp.h"
#include "regex/jreg.h"
#include "script/PluvoScript.h"
#include "script/PluvoSubst.h"
#include "script/pluvo.h"

// Defined in the C callers without a shared header: the signatures must be kept equal by hand, and
// extern "C" gives them C linkage.
extern "C" int CMatchLength(const char* pattern, const char* subject);
extern "C" int CSubstitute(const char* command, char* buffer, unsigned length, int traditional);

namespace {

int Continue() { return 1; }

// The C callers live in two C files that both include the exported headers.
TEST(OrlindeExports, CallableFromC)
{
    EXPECT_EQ(CMatchLength("b+", "abbc"), 2);
    EXPECT_EQ(CMatchLength("(", "a"), -1);

    char buffer[8] = "ab(a)";
    // With the flag at 1, \(a\) is a group: "ab" becomes "[a]" and the rest stays. The result
    // needs 7 of the 8 bytes with its NUL.
    EXPECT_EQ(CSubstitute("s/\\(a\\)b/[\\1]/", buffer, sizeof buffer, 1), 0);
    EXPECT_STREQ(buffer, "[a](a)");
    EXPECT_EQ(TraditionalParen, 0);
}

TEST(OrlindeExports, RegexAndScriptInterfaceIsReachable)
{
    jregprog* prog = jregcomp("(b)c");
    ASSERT_NE(prog, nullptr);
    EXPECT_EQ(jregexec(prog, "abc"), 1);
    EXPECT_EQ(jregsub_block_check(prog, "\\2"), 2);
    std::free(prog);
    jregerror("set by caller");
    EXPECT_STREQ(jregerrmsg(), "set by caller");

    JRegexp re(std::string("c+"));
    ASSERT_TRUE(re.Match("acc"));
    EXPECT_EQ(re.GetMatchPosition(0), 1u);

    Kelmora::PluvoSubst sub("s/a/b/g");
    std::string out;
    EXPECT_TRUE(sub.Exec("aa", out));
    EXPECT_EQ(out, "bb");

    char buffer[8] = "xax";
    EXPECT_EQ(pluvosub("s/a/(&)/", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "x(a)x");

    // Initpluvo returns the callback it was given; the null call then uninstalls it.
    EXPECT_EQ(Initpluvo(Continue), Continue);
    Initpluvo(nullptr);
    EXPECT_EQ(TraditionalParen, 0);
    Kelmora::PluvoScript script;
    EXPECT_EQ(script.Execute("", "", 0), -1);
    EXPECT_EQ(pluvo(nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(pluvodump(nullptr, nullptr, nullptr), -1);
    EXPECT_NE(pluvoerrmsg(), nullptr);
}

}  // namespace
