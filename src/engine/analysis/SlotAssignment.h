#pragma once

#include <cstdint>
#include <vector>

// The choice of distinct slots for the rows of a cost matrix (at most kMaxSlotRows rows and slots,
// no more rows than slots): every row takes one slot, the total is the sum of the chosen cells, a
// cell of kInvalidCell or more may not be chosen. The winner is the lowest total, ties going to the
// first assignment in lexical order of (slot of row 0, slot of row 1, ...). The search prunes with
// a lower bound, so it finds exactly the winner of the plain enumeration of every assignment without
// walking all of them.
constexpr std::size_t kMaxSlotRows = 10;
constexpr std::int32_t kInvalidCell = 1000;

struct SlotAssignment {
    bool found = false;
    std::int64_t total = 0;
    std::vector<int> slotOfRow;
};

// cells[row][slot]; every row as long as the first. Nothing is found for an empty matrix, more
// rows than slots, or more than kMaxSlotRows rows or slots.
SlotAssignment FindBestAssignment(const std::vector<std::vector<std::int32_t>>& cells);
// The same for a matrix of rows x slots cells stored row after row (cells[row * slots + slot]);
// the attachment scoring calls it for every trial and allocates nothing but the answer.
SlotAssignment FindBestFlatAssignment(const std::int32_t* cells, std::size_t rows, std::size_t slots);
// The same by trying every assignment, for tests and benchmarks.
SlotAssignment EnumerateAssignments(const std::vector<std::vector<std::int32_t>>& cells);
