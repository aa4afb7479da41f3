/*
 * Tests the class JRegexp, which keeps a compiled pattern and reports the last match as byte
 * offsets and lengths. The tests compile or copy a pattern, run Match and then read the getters,
 * whose values belong to that match. Error texts are read through jregerrmsg of the C interface.
 */
#include "regex/JRegexp.h"

#include <gtest/gtest.h>

#include <string>

#include "regex/jreg.h"

namespace {

TEST(JRegexp, EmptyObjectNeverMatches)
{
    JRegexp re;
    EXPECT_FALSE(re.isValid());
    EXPECT_FALSE(re.Match("a"));
    EXPECT_EQ(re.GetMatchPosition(0), 0u);
    EXPECT_EQ(re.GetMatchLength(0), 0u);
    EXPECT_EQ(re.GetNBlocks(), 0);
    EXPECT_FALSE(re.hasToplevelSelection());
}

TEST(JRegexp, BadPatternLeavesTheObjectEmpty)
{
    // The object starts with a valid pattern, so the failed Compile has to drop it: with the old
    // program the Match below would succeed.
    JRegexp re("a");
    EXPECT_FALSE(re.Compile(std::string("(a")));
    EXPECT_FALSE(re.isValid());
    EXPECT_STREQ(jregerrmsg(), "Unmatched () ; can't find ')'");
    EXPECT_FALSE(re.Match("a"));
}

TEST(JRegexp, ReportsPositionsOfTheLastMatch)
{
    JRegexp re(std::string("(\x82\xA0)(x)?b"));  // (あ)(x)?b
    ASSERT_TRUE(re.isValid());
    ASSERT_TRUE(re.Match(std::string("zz\x82\xA0" "b")));
    // Positions count bytes: "zz" takes 0 and 1, the double-byte character 2 and 3, and b 4, so
    // group 0 has length 3.
    EXPECT_EQ(re.GetMatchPosition(0), 2u);
    EXPECT_EQ(re.GetMatchLength(0), 3u);
    EXPECT_EQ(re.GetMatchPosition(1), 2u);
    EXPECT_EQ(re.GetMatchLength(1), 2u);
    EXPECT_EQ(re.GetMatchPosition(2), 0xFFFFFFFFu);  // unset
    EXPECT_EQ(re.GetMatchLength(2), 0u);
    EXPECT_EQ(re.GetMatchPosition(10), 0xFFFFFFFFu);
    EXPECT_EQ(re.GetMatchPosition(-1), 0xFFFFFFFFu);
    EXPECT_EQ(re.GetMatchLength(10), 0u);
    EXPECT_EQ(re.GetMatchLength(-1), 0u);
    EXPECT_EQ(re.GetNBlocks(), 2);
}

TEST(JRegexp, CopiesOwnTheirProgram)
{
    JRegexp original("b+");
    JRegexp copy(original);
    original.Compile("zzz");
    ASSERT_TRUE(copy.Match("abbc"));
    EXPECT_EQ(copy.GetMatchPosition(0), 1u);
    EXPECT_EQ(copy.GetMatchLength(0), 2u);

    JRegexp assigned;
    assigned = copy;
    copy = JRegexp();
    EXPECT_FALSE(copy.isValid());
    EXPECT_TRUE(assigned.Match("b"));
    // A second name for the same object: assigning it to itself must keep the program.
    auto& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned.Match("b"));
}

TEST(JRegexp, TopLevelSelection)
{
    EXPECT_TRUE(JRegexp("a|b").hasToplevelSelection());
    EXPECT_FALSE(JRegexp("(a|b)").hasToplevelSelection());
    EXPECT_FALSE(JRegexp("ab").hasToplevelSelection());
}

}  // namespace
