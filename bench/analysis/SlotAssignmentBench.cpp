// Times the slot reassignment search on 10 x 10 cost matrices (random with ties, and all equal)
// against a plain enumeration of every assignment in the same run, checks that both pick the same
// winner, and prints the time ratio. Run: build/bench/bench/analysis/bench_analysis_slots

#include "analysis/SlotAssignment.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Matrix = std::vector<std::vector<std::int32_t>>;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Gives the average seconds of one pass over the matrices. The results go into out in matrix
// order, so two calls over the same matrices can be compared index by index.
template <typename Find>
double Time(const std::vector<Matrix>& matrices, int repeats, Find find, std::vector<SlotAssignment>& out)
{
    out.clear();
    const auto start = Clock::now();
    for (int r = 0; r < repeats; ++r)
        for (const Matrix& m : matrices) {
            SlotAssignment a = find(m);
            // The first pass alone keeps its results. Later passes drop theirs, so out holds one
            // entry per matrix however many repeats run.
            if (r == 0)
                out.push_back(std::move(a));
        }
    return Seconds(Clock::now() - start) / repeats;
}

int Run(const char* name, const std::vector<Matrix>& matrices)
{
    std::vector<SlotAssignment> pruned;
    std::vector<SlotAssignment> plain;
    // The pruned search is repeated 200 times because one pass is short against the clock, while
    // the enumeration is long enough for one. Time divides by the repeats, so both figures are
    // seconds per pass.
    const double prunedTime = Time(matrices, 200, FindBestAssignment, pruned);
    const double plainTime = Time(matrices, 1, EnumerateAssignments, plain);
    for (std::size_t i = 0; i < matrices.size(); ++i)
        if (pruned[i].found != plain[i].found || pruned[i].total != plain[i].total ||
            pruned[i].slotOfRow != plain[i].slotOfRow) {
            std::printf("%s: matrix %zu: the winners differ\n", name, i);
            return 1;
        }
    std::printf("%-22s %4zu matrices  pruned %10.6f s  enumeration %10.6f s  ratio %8.0fx\n", name, matrices.size(),
                prunedTime, plainTime, plainTime / prunedTime);
    return 0;
}

}  // namespace

int main()
{
    // The fixed seed gives the same matrices on each run.
    std::mt19937 random(2024);
    std::vector<Matrix> withTies;
    for (int i = 0; i < 20; ++i) {
        Matrix m(10, std::vector<std::int32_t>(10));
        // About one cell in twelve is invalid. The others take six values from -6 to 14, for
        // example a remainder of 3 gives 3 * 4 - 6 = 6, so equal cells are frequent.
        for (auto& row : m)
            for (auto& cell : row)
                cell = random() % 12 == 0 ? kInvalidCell : static_cast<std::int32_t>(random() % 6) * 4 - 6;
        withTies.push_back(m);
    }
    const std::vector<Matrix> allEqual(5, Matrix(10, std::vector<std::int32_t>(10, 10)));
    std::printf("slot reassignment on 10 x 10 cost matrices (ratio: enumeration time / pruned time)\n");
    // The single | runs both cases even if one fails, and the exit code is 1 if either did.
    return Run("random with ties", withTies) | Run("all equal", allEqual);
}
