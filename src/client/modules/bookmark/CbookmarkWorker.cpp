/*
 * Works out from a snapshot which sentences are marked and get rows, or which rows of a range need
 * new text. A whole run reads the flags; a range run reads only the copied mark list, which must
 * be ascending. A result that is not completed makes the scheduler rebuild the whole list.
 */
#include "modules/bookmark/CbookmarkWorker.h"

#include "modules/bookmark/IbookmarkDocument.h"

#include <algorithm>

DbookmarkSnapshot DbookmarkSnapshot::Take(IbookmarkDocument& doc, int32_t first, int32_t last)
{
    DbookmarkSnapshot s;
    s.count = doc.GetSentCount();
    s.first = first;
    s.last = last;
    int32_t from = 1, to = s.count;
    if (s.IsRange()) {
        from = std::max(first, 1);
        to = std::min(last, s.count);
    }
    // Clamping moves base but leaves first and last as asked; a range past the end gives no flags.
    s.base = from;
    for (int32_t k = from; k <= to; ++k) {
        uint8_t f = 0;
        if (doc.IsMarked(k)) f |= kMarked;
        if (doc.HasOriginal(k)) f |= kHasText;
        s.flags.push_back(f);
    }
    return s;
}

DbookmarkResult CbookmarkWorker::Run(const DbookmarkSnapshot& snapshot, const std::vector<int32_t>& marks,
                                     const std::atomic<bool>& run)
{
    DbookmarkResult result;
    if (snapshot.IsRange() && !marks.empty()) {
        // The last mark lies before the range, so no row there needs new text.
        if (marks.back() < snapshot.first) {
            result.completed = true;
            return result;
        }
        for (int32_t s = snapshot.first; s <= snapshot.last; ++s) {
            if (!run.load(std::memory_order_relaxed)) return result;
            // With marks 3 and 5, a request for 3..5 stops at 4 and leads to a rebuild, while 4..4
            // completes with nothing to refresh.
            if (!std::binary_search(marks.begin(), marks.end(), s)) {
                // One unmarked sentence has no row to refresh; a longer range is rebuilt whole.
                result.completed = snapshot.first == snapshot.last;
                result.refreshed.clear();
                return result;
            }
            result.refreshed.push_back(s);
        }
        result.completed = true;
        return result;
    }
    if (snapshot.IsRange()) return result; // no copy to refresh against: the next tick rebuilds whole
    result.full = true;
    for (size_t i = 0; i < snapshot.flags.size(); ++i) {
        if (!run.load(std::memory_order_relaxed)) return result;
        if (!(snapshot.flags[i] & DbookmarkSnapshot::kMarked)) continue;
        const int32_t k = snapshot.base + static_cast<int32_t>(i);
        result.marks.push_back(k);
        if (snapshot.flags[i] & DbookmarkSnapshot::kHasText) result.rowSentences.push_back(k);
    }
    result.completed = true;
    return result;
}
