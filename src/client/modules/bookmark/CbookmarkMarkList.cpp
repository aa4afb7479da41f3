/*
 * Keeps sentence numbers in a sorted vector behind one lock. Replace is the only way in and
 * establishes the order that the first, last and search calls rely on. Two separate calls may see
 * different lists; Copy gives a consistent one.
 */
#include "modules/bookmark/CbookmarkMarkList.h"

#include <algorithm>

std::vector<int32_t> CbookmarkMarkList::Copy() const
{
    std::lock_guard guard(m_lock);
    return m_marks;
}

void CbookmarkMarkList::Replace(std::vector<int32_t> marks)
{
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    // Sorting is done before locking, so other threads wait only for the swap.
    std::lock_guard guard(m_lock);
    m_marks.swap(marks);
}

int32_t CbookmarkMarkList::GetMarkCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int32_t>(m_marks.size());
}

int32_t CbookmarkMarkList::GetFirstMark() const
{
    std::lock_guard guard(m_lock);
    return m_marks.empty() ? -1 : m_marks.front();
}

int32_t CbookmarkMarkList::GetLastMark() const
{
    std::lock_guard guard(m_lock);
    return m_marks.empty() ? -1 : m_marks.back();
}

int32_t CbookmarkMarkList::FindMark(int32_t sentence, int32_t forward) const
{
    std::lock_guard guard(m_lock);
    if (m_marks.empty()) return -1;
    // With marks 3, 7 and 12, forward from 7 gives 12 and from 12 wraps to 3; backward from 7
    // gives 3 and from 3 wraps to 12.
    if (forward) {
        const auto it = std::upper_bound(m_marks.begin(), m_marks.end(), sentence);
        return it == m_marks.end() ? m_marks.front() : *it;
    }
    const auto it = std::lower_bound(m_marks.begin(), m_marks.end(), sentence);
    return it == m_marks.begin() ? m_marks.back() : *(it - 1);
}

int32_t CbookmarkMarkList::CountMarks(int32_t first, int32_t last) const
{
    // Computed in 64 bits so that a wide range cannot overflow; it also bounds the loop below.
    if (static_cast<int64_t>(last) - first + 1 > kLimit) return 1;
    std::lock_guard guard(m_lock);
    int64_t count = static_cast<int64_t>(m_marks.size());
    for (int32_t s = first; s <= last; ++s) {
        // Only unmarked sentences add to the count: with 9999 marks, a range of two new ones gives
        // 10001 and returns 1, but 0 if one is already marked.
        if (!std::binary_search(m_marks.begin(), m_marks.end(), s) && ++count > kLimit) return 1;
    }
    return 0;
}
