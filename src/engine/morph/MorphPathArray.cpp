#include "morph/MorphPathArray.h"

#include "morph/MorphConnection.h"
#include "text/SJISText.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr std::size_t kKeptEntries = 1 << 16;

std::atomic<std::uint64_t> g_lastEpoch{0};

// True when a comes before b among the incoming links of one entry (their sources' best costs known).
bool LinkBefore(const MorphPathLink& a, const MorphPathLink& b, bool plainJE)
{
    const MorphPathEntry& from = *a.from;
    const MorphPathEntry& other = *b.from;
    const std::int32_t sum = from.bestCost + a.cost;
    const std::int32_t otherSum = other.bestCost + b.cost;
    if (sum != otherSum)
        return sum < otherSum;
    if (plainJE && from.bestCount != other.bestCount)
        return from.bestCount < other.bestCount;
    if (from.length != other.length)
        return from.length < other.length;
    if (from.beforeLength >= 0 && other.beforeLength >= 0)
        return from.beforeLength < other.beforeLength;
    return false;
}

// Sorts [first, last) as the standard library's stable sort that this analyzer was first built with
// does it (halves sorted in runs of seven by insertion and merged through a buffer, then merged with
// each other), with a buffer of at least half the range that the caller keeps. The order of links
// does not rank every pair (two links may tie with a third that one of them precedes), so which
// stable sort runs decides the order, and the path search's answers with it; the library's sort
// also takes its buffer from the heap on every call.
namespace linksort {

constexpr std::ptrdiff_t kChunk = 7;

template <typename T, typename Less>
void InsertionSort(T* first, T* last, Less& less)
{
    if (first == last)
        return;
    for (T* i = first + 1; i != last; ++i) {
        T value = *i;
        if (less(value, *first)) {
            std::copy_backward(first, i, i + 1);
            *first = value;
            continue;
        }
        T* hole = i;
        for (T* next = i - 1; less(value, *next); --next) {
            *hole = *next;
            hole = next;
        }
        *hole = value;
    }
}

template <typename T, typename Less>
T* MoveMerge(T* first1, T* last1, T* first2, T* last2, T* out, Less& less)
{
    while (first1 != last1 && first2 != last2)
        *out++ = less(*first2, *first1) ? *first2++ : *first1++;
    out = std::copy(first1, last1, out);
    return std::copy(first2, last2, out);
}

template <typename T, typename Less>
void MergeSortLoop(T* first, T* last, T* out, std::ptrdiff_t step, Less& less)
{
    const std::ptrdiff_t twoSteps = 2 * step;
    while (last - first >= twoSteps) {
        out = MoveMerge(first, first + step, first + step, first + twoSteps, out, less);
        first += twoSteps;
    }
    step = std::min(last - first, step);
    MoveMerge(first, first + step, first + step, last, out, less);
}

template <typename T, typename Less>
void MergeSortWithBuffer(T* first, T* last, T* buffer, Less& less)
{
    const std::ptrdiff_t length = last - first;
    T* bufferLast = buffer + length;
    T* chunk = first;
    for (; last - chunk >= kChunk; chunk += kChunk)
        InsertionSort(chunk, chunk + kChunk, less);
    InsertionSort(chunk, last, less);
    for (std::ptrdiff_t step = kChunk; step < length;) {
        MergeSortLoop(first, last, buffer, step, less);
        step *= 2;
        MergeSortLoop(buffer, bufferLast, first, step, less);
        step *= 2;
    }
}

template <typename T, typename Less>
void StableSort(T* first, T* last, std::vector<T>& room, Less less)
{
    const std::ptrdiff_t n = last - first;
    if (n <= 0)
        return;
    const std::ptrdiff_t half = (n + 1) / 2;
    if (room.size() < static_cast<std::size_t>(half))
        room.resize(static_cast<std::size_t>(half));
    T* buffer = room.data();
    T* middle = first + half;
    MergeSortWithBuffer(first, middle, buffer, less);
    MergeSortWithBuffer(middle, last, buffer, less);
    // The halves: the first is as long as the second or one longer.
    if (half <= n - half) {
        T* bufferEnd = std::copy(first, middle, buffer);
        T* in = buffer;
        T* second = middle;
        T* out = first;
        while (in != bufferEnd && second != last)
            *out++ = less(*second, *in) ? *second++ : *in++;
        std::copy(in, bufferEnd, out);
        return;
    }
    T* bufferEnd = std::copy(middle, last, buffer);
    if (buffer == bufferEnd)
        return;
    T* last1 = middle - 1;
    T* last2 = bufferEnd - 1;
    T* out = last;
    for (;;) {
        if (less(*last2, *last1)) {
            *--out = *last1;
            if (first == last1) {
                std::copy_backward(buffer, last2 + 1, out);
                return;
            }
            --last1;
        } else {
            *--out = *last2;
            if (buffer == last2)
                return;
            --last2;
        }
    }
}

}  // namespace linksort

}  // namespace

// Inline: the search makes an entry for nearly every candidate it links to.
[[gnu::always_inline]] inline MorphPathEntry* MorphPathArray::NewEntry(const MorphCandidate* candidate)
{
    if (m_used == m_entries.size()) {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockEntries)
            m_blocks.emplace_back().reserve(kBlockEntries);
        m_entries.push_back(&m_blocks.back().emplace_back(candidate));
        // An entry usually gets several links: room for a few at once saves the growing steps.
        m_entries.back()->incoming.reserve(4);
    }
    MorphPathEntry& entry = *m_entries[m_used++];
    entry.candidate = candidate;
    entry.incoming.clear();
    entry.firstTarget = nullptr;
    entry.bestCost = -1;
    entry.bestCount = -1;
    entry.length = 0;
    entry.beforeLength = -1;
    entry.bestKnown = false;
    entry.ordered = false;
    return &entry;
}

MorphPathArray::MorphPathArray(std::int32_t n)
    : m_sentinel(0, 0, "$", MorphClassCode{-1, 0, 0}, nullptr, nullptr, nullptr, 0, 0)
{
    m_sentinel.wordCost = 0;
    Reset(n);
}

void MorphPathArray::Reset(std::int32_t n)
{
    // Slots after the previous attempt's end are empty already.
    const std::size_t used = std::min(m_slots.size(), static_cast<std::size_t>(m_n) + 2);
    for (std::size_t k = 0; k < used; ++k)
        m_slots[k].clear();
    m_n = n;
    m_used = 0;
    m_epoch = g_lastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
    // What one very long sentence needed is not kept for all those after it.
    if (m_entries.size() > kKeptEntries) {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_entries.clear();
        m_entries.shrink_to_fit();
        m_slots.clear();
    }
    const auto count = static_cast<std::size_t>(n) + 2;
    if (m_slots.size() < count)
        m_slots.resize(count);
    m_slots.front().push_back(NewEntry(&m_sentinel));
    m_slots[count - 1].push_back(NewEntry(&m_sentinel));
    m_sentinel.pathEntry = m_slots[count - 1].front();
    m_sentinel.pathEpoch = m_epoch;
}

std::int32_t MorphPathArray::FurthestPosition() const
{
    for (std::int32_t k = m_n; k >= 0; --k)
        if (!m_slots[static_cast<std::size_t>(k)].empty())
            return k;
    return -1;
}

bool MorphPathArray::IsTransparent(const MorphCandidate& candidate)
{
    const std::int32_t kou = MorphEntryCodes::Of(candidate).kou;
    return kou == 2 || kou == 3;
}

MorphPathEntry* MorphPathArray::NewTarget(const MorphCandidate& candidate, bool transparent)
{
    Slot& slot = GetSlot(candidate.start + candidate.length);
    if (transparent) {
        // A transparent word keeps one entry per predecessor.
        for (MorphPathEntry* entry : slot)
            if (entry->candidate == &candidate && entry->incoming.empty())
                return entry;
    }
    MorphPathEntry* target = NewEntry(&candidate);
    slot.push_back(target);
    if (!transparent) {
        candidate.pathEntry = target;
        candidate.pathEpoch = m_epoch;
    }
    return target;
}

void MorphPathArray::PruneFrom(std::int32_t p)
{
    if (p >= m_n + 1)
        return;
    // A link leaves an entry for one that starts where the entry ends: every link that leaves an
    // entry of slot p or later goes to an entry that starts at or after p, the end entry included.
    const std::int32_t first = std::max(p, 1);
    if (p == 0)
        StartEntry().firstTarget = nullptr;
    std::erase_if(EndEntry().incoming, [first](const MorphPathLink& link) {
        return link.from->candidate->start + link.from->candidate->length >= first;
    });
    for (std::int32_t k = first; k <= m_n; ++k) {
        Slot& slot = GetSlot(k);
        // An entry taken out stays in the store, unreachable, until the next Reset; the entries that
        // link to it end at or after p and lose their links as well.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < slot.size(); ++i) {
            MorphPathEntry& entry = *slot[i];
            entry.firstTarget = nullptr;
            if (entry.candidate->start >= p) {
                entry.incoming.clear();
                if (entry.candidate->pathEntry == &entry)
                    entry.candidate->pathEntry = nullptr;
            } else {
                slot[kept++] = &entry;
            }
        }
        slot.resize(kept);
    }
}

std::pair<std::int32_t, std::int32_t> MorphPathArray::ComputeBest(MorphPathEntry& root)
{
    m_plainJE = IsPlainJEMode();
    std::vector<MorphPathEntry*>& stack = m_stack;
    stack.assign(1, &root);
    while (!stack.empty()) {
        MorphPathEntry* entry = stack.back();
        if (entry->bestKnown) {
            stack.pop_back();
            continue;
        }
        bool ready = true;
        for (const MorphPathLink& link : entry->incoming) {
            if (!link.from->bestKnown) {
                stack.push_back(link.from);
                ready = false;
            }
        }
        if (!ready)
            continue;
        Settle(*entry);
        stack.pop_back();
    }
    return {root.bestCost, root.bestCount};
}

const std::vector<MorphPathLink>& MorphPathArray::OrderedLinks(MorphPathEntry& entry)
{
    std::vector<MorphPathLink>& links = entry.incoming;
    if (entry.ordered)
        return links;
    entry.ordered = true;
    // The order reads only the predecessors' entries, never this one's list: sorted where it is.
    // Most entries have one or two links; the sort would take a buffer from the heap for them.
    const bool plainJE = m_plainJE;
    if (links.size() == 2) {
        if (LinkBefore(links[1], links[0], plainJE))
            std::swap(links[0], links[1]);
    } else if (links.size() > 2) {
        linksort::StableSort(links.data(), links.data() + links.size(), m_sortRoom,
                             [plainJE](const MorphPathLink& a, const MorphPathLink& b) {
                                 return LinkBefore(a, b, plainJE);
                             });
    }
    return links;
}
