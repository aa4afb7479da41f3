#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class IbookmarkDocument;

// What the worker sees of the document, taken on the GUI thread: the sentence count and, for the
// sentences base.. base + size - 1, whether each carries the current category and has an original.
struct DbookmarkSnapshot
{
    static constexpr uint8_t kMarked = 1, kHasText = 2;

    int32_t count = 0;
    int32_t base = 1;
    std::vector<uint8_t> flags;
    // Requested range, -1 for the whole document.
    int32_t first = -1, last = -1;

    // The whole document (first == last == -1) or the sentences first..last (clamped to the count).
    static DbookmarkSnapshot Take(IbookmarkDocument& doc, int32_t first, int32_t last);
    bool IsRange() const { return first != -1 && last != -1 && last >= first; }
};

// What one run of the worker found. Not completed: stopped, or the range needs a whole rebuild.
struct DbookmarkResult
{
    uint64_t generation = 0;
    bool completed = false;
    bool full = false;
    // Full rebuild: the new mark list and the sentences that get a row (those with an original).
    std::vector<int32_t> marks;
    std::vector<int32_t> rowSentences;
    // Range refresh: the sentences whose text cell is written again.
    std::vector<int32_t> refreshed;
};

// The bookmark pane's background work: pure, over a snapshot and a copy of the mark list; it
// touches no document and no window, and polls run before each step.
class CbookmarkWorker
{
public:
    static DbookmarkResult Run(const DbookmarkSnapshot& snapshot, const std::vector<int32_t>& marks,
                               const std::atomic<bool>& run);
};
