/*
 * Finds the cheapest way to give each row a slot of its own, either by a pruned depth-first search
 * or by plain enumeration. The nested-vector entry point checks the shape, packs the cells into
 * one array and hands them to the flat entry point, which builds a Search and runs it once. Both
 * methods settle ties alike, because they try slots in ascending order and replace the best only
 * on a strictly lower total.
 */
#include "analysis/SlotAssignment.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The empty test must come first, since front() needs a row. The slot limit also keeps the packed
// copy within its fixed array.
bool Usable(const std::vector<std::vector<std::int32_t>>& cells)
{
    if (cells.empty() || cells.size() > kMaxSlotRows)
        return false;
    const std::size_t slots = cells.front().size();
    if (slots < cells.size() || slots > kMaxSlotRows)
        return false;
    return std::all_of(cells.begin(), cells.end(), [slots](const auto& row) { return row.size() == slots; });
}

class Search {
public:
    Search(const std::int32_t* cells, std::size_t rows, std::size_t slots) : m_cells(cells), m_rows(rows), m_slots(slots)
    {
        // The cheapest valid cell of each row bounds what the rows still open can add.
        m_rest[m_rows] = 0;
        // Runs backwards because each entry builds on the next: cheapest cells 3, 5, 2 give m_rest
        // 10, 7, 2, 0. Two rows may share a cheapest slot, so the bound can be too low but never
        // too high.
        for (std::size_t r = m_rows; r-- > 0;) {
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (std::size_t slot = 0; slot < m_slots; ++slot)
                if (const std::int32_t cell = Cell(r, slot); cell < kInvalidCell)
                    best = std::min<std::int64_t>(best, cell);
            // One row without a valid cell rules out every assignment. m_rest stays partly filled,
            // so Run must not walk.
            if (best == std::numeric_limits<std::int64_t>::max()) {
                m_impossible = true;
                return;
            }
            m_rest[r] = m_rest[r + 1] + best;
        }
    }

    SlotAssignment Run()
    {
        SlotAssignment answer;
        if (!m_impossible)
            Walk(0, 0, 0);
        if (m_found) {
            answer.found = true;
            answer.total = m_bestTotal;
            answer.slotOfRow.assign(m_best.begin(), m_best.begin() + static_cast<std::ptrdiff_t>(m_rows));
        }
        return answer;
    }

private:
    std::int32_t Cell(std::size_t row, std::size_t slot) const { return m_cells[row * m_slots + slot]; }

    // Bit n of used marks slot n as taken by an earlier row. Backtracking needs no undo: used and
    // sum are passed by value, and m_current[row] is overwritten by the next try.
    void Walk(std::size_t row, std::uint32_t used, std::int64_t sum)
    {
        if (row == m_rows) {
            // No comparison is needed here: m_rest[m_rows] is 0, so the last row's pruning test
            // has already rejected totals that equal or exceed the best.
            m_found = true;
            m_bestTotal = sum;
            m_best = m_current;
            return;
        }
        for (std::size_t slot = 0; slot < m_slots; ++slot) {
            if (used & (1u << slot))
                continue;
            const std::int32_t cell = Cell(row, slot);
            if (cell >= kInvalidCell)
                continue;
            // A later assignment only wins with a strictly lower total.
            if (m_found && sum + cell + m_rest[row + 1] >= m_bestTotal)
                continue;
            m_current[row] = static_cast<int>(slot);
            Walk(row + 1, used | (1u << slot), sum + cell);
        }
    }

    // Borrowed, so the matrix must outlive the search.
    const std::int32_t* m_cells;
    std::size_t m_rows;
    std::size_t m_slots;
    std::array<int, kMaxSlotRows> m_current{};
    std::array<int, kMaxSlotRows> m_best{};
    std::array<std::int64_t, kMaxSlotRows + 1> m_rest{};
    std::int64_t m_bestTotal = 0;
    bool m_found = false;
    bool m_impossible = false;
};

}  // namespace

SlotAssignment FindBestAssignment(const std::vector<std::vector<std::int32_t>>& cells)
{
    if (!Usable(cells))
        return {};
    const std::size_t slots = cells.front().size();
    // Rows are packed with the real slot count as stride, as Cell expects: with 4 slots, row 2
    // starts at 8.
    std::array<std::int32_t, kMaxSlotRows * kMaxSlotRows> flat{};
    for (std::size_t r = 0; r < cells.size(); ++r)
        std::copy(cells[r].begin(), cells[r].end(), flat.begin() + static_cast<std::ptrdiff_t>(r * slots));
    return FindBestFlatAssignment(flat.data(), cells.size(), slots);
}

SlotAssignment FindBestFlatAssignment(const std::int32_t* cells, std::size_t rows, std::size_t slots)
{
    if (rows == 0 || rows > kMaxSlotRows || slots < rows || slots > kMaxSlotRows)
        return {};
    return Search(cells, rows, slots).Run();
}

SlotAssignment EnumerateAssignments(const std::vector<std::vector<std::int32_t>>& cells)
{
    SlotAssignment best;
    if (!Usable(cells))
        return best;
    const std::size_t rows = cells.size();
    const std::size_t slots = cells.front().size();
    // Every ordering of the slots; its first rows entries are an assignment. Orderings that share
    // those entries repeat it, which the strict comparison ignores.
    std::vector<int> order(slots);
    // next_permutation reaches every ordering only when started from the ascending one.
    for (std::size_t i = 0; i < slots; ++i)
        order[i] = static_cast<int>(i);
    do {
        std::int64_t total = 0;
        bool valid = true;
        for (std::size_t r = 0; r < rows && valid; ++r) {
            const std::int32_t cell = cells[r][static_cast<std::size_t>(order[r])];
            valid = cell < kInvalidCell;
            total += cell;
        }
        if (valid && (!best.found || total < best.total)) {
            best.found = true;
            best.total = total;
            best.slotOfRow.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(rows));
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}
