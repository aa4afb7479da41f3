/*
 * Checks the search that gives each row a slot of its own so that the sum of the chosen cells is
 * lowest. Cells equal to kInvalidCell rule a pairing out, and ties are settled by order. Fixed
 * matrices pin the rules, and random ones compare the pruned search with plain enumeration.
 */
#include "analysis/SlotAssignment.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Matrix = std::vector<std::vector<std::int32_t>>;

TEST(SlotAssignment, TwoPhrasesThatFitEachOthersSlotSwap)
{
    const Matrix cells = {{kInvalidCell, 4}, {3, kInvalidCell}};
    const SlotAssignment best = FindBestAssignment(cells);
    ASSERT_TRUE(best.found);
    EXPECT_EQ(best.slotOfRow, (std::vector<int>{1, 0}));
    EXPECT_EQ(best.total, 7);
}

TEST(SlotAssignment, TiesGoToTheFirstAssignmentInLexicalOrder)
{
    const Matrix cells = {{5, 5, 5}, {5, 5, 5}};
    EXPECT_EQ(FindBestAssignment(cells).slotOfRow, (std::vector<int>{0, 1}));
    // The lowest total wins, so the 9 is avoided: 1 + 2 = 3 either way.
    const Matrix tied = {{1, 2, 9}, {1, 2, 9}};  // {0, 1} and {1, 0} both total 3
    EXPECT_EQ(FindBestAssignment(tied).slotOfRow, (std::vector<int>{0, 1}));
}

TEST(SlotAssignment, ImpossibleAndOversizedMatricesFindNothing)
{
    EXPECT_FALSE(FindBestAssignment({{kInvalidCell, kInvalidCell}, {1, 2}}).found);
    EXPECT_FALSE(FindBestAssignment({{1, kInvalidCell}, {2, kInvalidCell}}).found);  // both need slot 0
    EXPECT_FALSE(FindBestAssignment({}).found);
    EXPECT_FALSE(FindBestAssignment({{1}, {2}}).found);  // more rows than slots
    // Any assignment here would total 0, so it is the size that is refused.
    EXPECT_FALSE(FindBestAssignment(Matrix(11, std::vector<std::int32_t>(11, 0))).found);
}

TEST(SlotAssignment, MatchesThePlainEnumerationOnRandomMatricesWithTies)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        // Ten slots allow 10! = 3,628,800 orders against 5,040 for seven, so just five rounds go
        // that far.
        const std::size_t slots = 1 + random() % (round < 295 ? 7 : 10);
        const std::size_t rows = 1 + random() % slots;
        Matrix cells(rows, std::vector<std::int32_t>(slots));
        for (auto& row : cells)
            for (auto& cell : row) {
                // Few distinct values make ties common, and -6 means a partial sum can still fall,
                // which pruning must allow for.
                const unsigned pick = random() % 10;
                cell = pick == 0 ? kInvalidCell : pick == 1 ? -6 : static_cast<std::int32_t>(random() % 5) * 10;
            }
        const SlotAssignment pruned = FindBestAssignment(cells);
        const SlotAssignment plain = EnumerateAssignments(cells);
        ASSERT_EQ(pruned.found, plain.found) << round;
        if (plain.found) {
            EXPECT_EQ(pruned.total, plain.total) << round;
            EXPECT_EQ(pruned.slotOfRow, plain.slotOfRow) << round;
        }
    }
}

}  // namespace
