// The mark list the edit control's jumps and bookmark limit read.
#include "modules/bookmark/CbookmarkMarkList.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(CbookmarkMarkList, AnEmptyListAnswersMinusOne)
{
    CbookmarkMarkList list;
    EXPECT_EQ(list.GetFirstMark(), -1);
    EXPECT_EQ(list.GetLastMark(), -1);
    EXPECT_EQ(list.FindMark(5, 1), -1);
    EXPECT_EQ(list.FindMark(5, 0), -1);
    EXPECT_EQ(list.GetMarkCount(), 0);
}

// The second argument chooses the direction, nonzero for forward. The sentence asked about need
// not be marked: 10 going back finds 8. Past either end the search wraps, so 20 forward gives 3
// and 1 back gives 15.
TEST(CbookmarkMarkList, FindMarkStepsToTheNeighbourAndWrapsRound)
{
    CbookmarkMarkList list;
    list.Replace({15, 3, 8, 8});
    EXPECT_EQ(list.Copy(), (std::vector<int32_t>{3, 8, 15})) << "sorted, without duplicates";
    struct Case { int32_t sentence, forward, expected; };
    for (const Case& c : {Case{8, 1, 15}, Case{15, 1, 3}, Case{3, 0, 15}, Case{10, 0, 8}, Case{1, 1, 3}, Case{20, 0, 15},
                          Case{20, 1, 3}, Case{1, 0, 15}}) {
        EXPECT_EQ(list.FindMark(c.sentence, c.forward), c.expected) << c.sentence << (c.forward ? " forward" : " back");
    }
    EXPECT_EQ(list.GetFirstMark(), 3);
    EXPECT_EQ(list.GetLastMark(), 15);
}

// The answer 1 means the range would pass the limit, 0 that it fits.
TEST(CbookmarkMarkList, CountMarksHoldsTheLimitOfTenThousand)
{
    CbookmarkMarkList list;
    EXPECT_EQ(list.CountMarks(1, 10001), 1) << "a range longer than the limit";
    EXPECT_EQ(list.CountMarks(1, 10000), 0);
    // 9,999 marks: 1..9,995 and 20,001..20,004.
    std::vector<int32_t> marks(9995);
    // 9,995 marks and the four added below make 9,999, leaving room for exactly one.
    std::iota(marks.begin(), marks.end(), 1);
    for (int32_t s = 20001; s <= 20004; ++s) marks.push_back(s);
    list.Replace(marks);
    ASSERT_EQ(list.GetMarkCount(), 9999);
    // Sentences already marked do not count again: 20001 to 20005 adds one mark and makes 10,000.
    // Five new ones would make 10,004.
    EXPECT_EQ(list.CountMarks(20001, 20005), 0) << "four of the five already marked";
    EXPECT_EQ(list.CountMarks(30001, 30005), 1) << "five new marks";
    EXPECT_EQ(list.CountMarks(30001, 30001), 0) << "one new mark reaches exactly the limit";
}

} // namespace
