/*
 * Feeds small literal texts to the grammar data readers and checks what they accept, with CRLF and
 * LF line ends mixed. The rule and state readers answer success with a bool and fill the caller's
 * container, while the word list reader returns its set and drops the lines it cannot use.
 */
#include <gtest/gtest.h>

#include <string>

#include "grammar/GcData.h"

using namespace grammar;

TEST(GcData, RulesReadWholeOrNotAtAll)
{
    std::vector<GcRule> rules;
    ASSERT_TRUE(GcReadRules("# comment\r\n1\t1\t3\tspelling\t{%s}\t\tWhy\r\n4\t3\t2\teither-nor\tm\tclose\t\n", rules));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].explanation, "Why");
    EXPECT_EQ(rules[1].detector, Edetector::EitherNor);
    EXPECT_EQ(rules[1].closing, "close");
    // In turn: no rules twice, six fields instead of seven, a third field of 4, an unknown
    // detector, an empty fifth field, a first field of 300, the first field 1 used twice, and a
    // letter after a number. The vector still holds the two rules read above, so a refused text
    // must not clear it.
    for (const char* bad : {"", "# only a comment\n", "1\t1\t3\tspelling\tm\t\n", "1\t1\t4\tspelling\tm\t\t\n",
                            "1\t1\t3\tgrammar\tm\t\t\n", "1\t1\t3\tspelling\t\t\t\n", "300\t1\t3\tspelling\tm\t\t\n",
                            "1\t1\t3\tspelling\tm\t\t\n1\t2\t3\tdoubled\tm\t\t\n", "1x\t1\t3\tspelling\tm\t\t\n"}) {
        EXPECT_FALSE(GcReadRules(bad, rules)) << bad;
        EXPECT_EQ(rules.size(), 2u) << "untouched";
    }
}

TEST(GcData, StatesAndWordLists)
{
    std::map<int, int> states;
    EXPECT_TRUE(GcReadStates("1\t0\n2\t16\r\n", states));
    EXPECT_EQ(states, (std::map<int, int>{{1, 0}, {2, 16}}));
    EXPECT_FALSE(GcReadStates("1\t0\t3\n", states));
    EXPECT_FALSE(GcReadStates("1\t-1\n", states));
    EXPECT_EQ(states.size(), 2u);

    // Besides this run of 46 letters, the list drops the empty line, the entry with a space and
    // the one with a control character.
    const std::string tooLong(46, 'a');
    EXPECT_EQ(GcReadWordList("Brennic\n\nbad word\n" + tooLong + "\nok\r\nctl\x01x\n"),
              (std::set<std::string>{"Brennic", "ok"}));
}
