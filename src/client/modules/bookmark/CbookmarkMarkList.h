#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The bookmarked sentence numbers of the active document's current category (1-based), ascending
// and without duplicates. Safe for concurrent access: every call takes the one lock for its own
// short access and calls nothing else while holding it.
class CbookmarkMarkList
{
public:
    static constexpr int32_t kLimit = 10000;

    std::vector<int32_t> Copy() const;
    // Takes a new list; it is sorted and made unique here.
    void Replace(std::vector<int32_t> marks);
    int32_t GetMarkCount() const;
    // -1 when the list is empty.
    int32_t GetFirstMark() const;
    int32_t GetLastMark() const;
    // Forward (non-zero): the first entry above sentence, wrapping to the first entry; backward: the
    // last entry below it, wrapping to the last. -1 when the list is empty.
    int32_t FindMark(int32_t sentence, int32_t forward) const;
    // 1 when marking first..last would make more than kLimit marks (also when the range alone holds
    // more than kLimit sentences), else 0.
    int32_t CountMarks(int32_t first, int32_t last) const;

private:
    mutable std::mutex m_lock;
    std::vector<int32_t> m_marks;
};
