#include "analysis/SlotAssignment.h"

#include <algorithm>
#include <limits>

namespace {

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
    explicit Search(const std::vector<std::vector<std::int32_t>>& cells)
        : m_cells(cells), m_rows(cells.size()), m_slots(cells.front().size()), m_current(m_rows, -1)
    {
        // The cheapest valid cell of each row bounds what the rows still open can add.
        m_rest.assign(m_rows + 1, 0);
        for (std::size_t r = m_rows; r-- > 0;) {
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (std::int32_t cell : m_cells[r])
                if (cell < kInvalidCell)
                    best = std::min<std::int64_t>(best, cell);
            if (best == std::numeric_limits<std::int64_t>::max()) {
                m_impossible = true;
                return;
            }
            m_rest[r] = m_rest[r + 1] + best;
        }
    }

    SlotAssignment Run()
    {
        if (!m_impossible)
            Walk(0, 0, 0);
        return m_best;
    }

private:
    void Walk(std::size_t row, std::uint32_t used, std::int64_t sum)
    {
        if (row == m_rows) {
            m_best.found = true;
            m_best.total = sum;
            m_best.slotOfRow = m_current;
            return;
        }
        for (std::size_t slot = 0; slot < m_slots; ++slot) {
            if (used & (1u << slot))
                continue;
            const std::int32_t cell = m_cells[row][slot];
            if (cell >= kInvalidCell)
                continue;
            // A later assignment only wins with a strictly lower total.
            if (m_best.found && sum + cell + m_rest[row + 1] >= m_best.total)
                continue;
            m_current[row] = static_cast<int>(slot);
            Walk(row + 1, used | (1u << slot), sum + cell);
        }
    }

    const std::vector<std::vector<std::int32_t>>& m_cells;
    std::size_t m_rows;
    std::size_t m_slots;
    std::vector<int> m_current;
    std::vector<std::int64_t> m_rest;
    bool m_impossible = false;
    SlotAssignment m_best;
};

}  // namespace

SlotAssignment FindBestAssignment(const std::vector<std::vector<std::int32_t>>& cells)
{
    if (!Usable(cells))
        return {};
    return Search(cells).Run();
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
