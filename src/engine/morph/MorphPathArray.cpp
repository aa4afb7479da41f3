#include "morph/MorphPathArray.h"

#include "text/SJISText.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

constexpr std::size_t kKeptEntries = 1 << 16;

std::atomic<std::uint64_t> g_lastEpoch{0};

bool IsTransparent(const MorphCandidate& c)
{
    const JDEntry* entry = c.LastEntry();
    const std::int32_t kou = c.numeral ? c.numeral->kou : entry != nullptr ? entry->kou : 0;
    return kou == 2 || kou == 3;
}

std::int32_t Sum(const MorphPathLink& link)
{
    return link.from->bestCost + link.cost;
}

// True when a comes before b among the incoming links of one entry.
bool LinkBefore(const MorphPathLink& a, const MorphPathLink& b, bool plainJE)
{
    if (Sum(a) != Sum(b))
        return Sum(a) < Sum(b);
    if (plainJE && a.from->bestCount != b.from->bestCount)
        return a.from->bestCount < b.from->bestCount;
    const std::int32_t la = a.from->candidate->length;
    const std::int32_t lb = b.from->candidate->length;
    if (la != lb)
        return la < lb;
    if (a.from->incoming.size() == 1 && b.from->incoming.size() == 1) {
        const MorphPathEntry* ga = a.from->incoming.front().from;
        const MorphPathEntry* gb = b.from->incoming.front().from;
        if (ga != nullptr && gb != nullptr && ga->candidate != nullptr && gb->candidate != nullptr)
            return ga->candidate->length < gb->candidate->length;
    }
    return false;
}

}  // namespace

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
    if (m_store.size() > kKeptEntries) {
        m_store.clear();
        m_store.shrink_to_fit();
        m_slots.clear();
    }
    const auto count = static_cast<std::size_t>(n) + 2;
    if (m_slots.size() < count)
        m_slots.resize(count);
    m_slots.front().push_back(NewEntry(&m_sentinel));
    m_slots[count - 1].push_back(NewEntry(&m_sentinel));
}

MorphPathEntry* MorphPathArray::NewEntry(const MorphCandidate* candidate)
{
    if (m_used == m_store.size())
        m_store.emplace_back(candidate);
    MorphPathEntry& entry = m_store[m_used++];
    entry.candidate = candidate;
    entry.incoming.clear();
    entry.outgoing.clear();
    entry.bestCost = -1;
    entry.bestCount = -1;
    entry.bestKnown = false;
    return &entry;
}

std::int32_t MorphPathArray::FurthestPosition() const
{
    for (std::int32_t k = m_n; k >= 0; --k)
        if (!m_slots[static_cast<std::size_t>(k)].empty())
            return k;
    return -1;
}

void MorphPathArray::AddPath(MorphPathEntry& from, const MorphCandidate& candidate, const MorphConnectResult& r)
{
    MorphPathEntry* target = nullptr;
    if (&candidate == &m_sentinel) {
        target = &EndEntry();
    } else if (candidate.pathEpoch == m_epoch && candidate.pathEntry != nullptr) {
        target = candidate.pathEntry;
    } else {
        const std::int32_t k = candidate.start + candidate.length;
        Slot& slot = GetSlot(k);
        if (IsTransparent(candidate)) {
            // A transparent word keeps one entry per predecessor.
            for (MorphPathEntry* entry : slot) {
                if (entry->candidate == &candidate && entry->incoming.empty()) {
                    target = entry;
                    break;
                }
            }
        }
        if (target == nullptr) {
            target = NewEntry(&candidate);
            slot.push_back(target);
            if (!IsTransparent(candidate)) {
                candidate.pathEntry = target;
                candidate.pathEpoch = m_epoch;
            }
        }
    }
    // An entry usually gets several links: room for a few at once saves the growing steps.
    if (from.outgoing.capacity() == 0)
        from.outgoing.reserve(8);
    if (target->incoming.capacity() == 0)
        target->incoming.reserve(4);
    from.outgoing.push_back(target);
    target->incoming.push_back(MorphPathLink{&from, r.cost, r.formWord, r.content});
}

void MorphPathArray::RemoveLinks(MorphPathEntry& from, MorphPathEntry& to)
{
    std::erase(from.outgoing, &to);
    std::erase_if(to.incoming, [&](const MorphPathLink& l) { return l.from == &from; });
}

void MorphPathArray::PruneFrom(std::int32_t p)
{
    if (p >= m_n + 1)
        return;
    for (std::int32_t k = std::max(p, 1); k <= m_n; ++k) {
        Slot& slot = GetSlot(k);
        // An entry taken out stays in the store, unreachable, until the next Reset.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < slot.size(); ++i) {
            MorphPathEntry& entry = *slot[i];
            while (!entry.outgoing.empty())
                RemoveLinks(entry, *entry.outgoing.front());
            if (entry.candidate->start >= p) {
                while (!entry.incoming.empty())
                    RemoveLinks(*entry.incoming.front().from, entry);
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
    const bool plainJE = IsPlainJEMode();
    std::vector<MorphPathEntry*>& stack = m_stack;
    stack.assign(1, &root);
    while (!stack.empty()) {
        MorphPathEntry* entry = stack.back();
        if (entry->bestKnown) {
            stack.pop_back();
            continue;
        }
        if (entry->incoming.empty()) {
            entry->bestCost = 0;
            entry->bestCount = 0;
            entry->bestKnown = true;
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
        std::int64_t cost = std::numeric_limits<std::int32_t>::max();
        std::int32_t count = std::numeric_limits<std::int32_t>::max();
        for (const MorphPathLink& link : entry->incoming) {
            cost = std::min<std::int64_t>(cost, std::int64_t{entry->candidate->wordCost} + link.cost +
                                                    link.from->bestCost);
            count = std::min(count, link.from->bestCount + 1);
        }
        entry->bestCost = static_cast<std::int32_t>(std::min<std::int64_t>(cost, std::numeric_limits<std::int32_t>::max()));
        entry->bestCount = count;
        entry->bestKnown = true;
        // The order reads only the predecessors' entries, never this one's list: sorted where it is.
        // Most entries have one or two links; the sort would take a buffer from the heap for them.
        std::vector<MorphPathLink>& links = entry->incoming;
        if (links.size() == 2) {
            if (LinkBefore(links[1], links[0], plainJE))
                std::swap(links[0], links[1]);
        } else if (links.size() > 2) {
            std::stable_sort(links.begin(), links.end(), [plainJE](const MorphPathLink& a, const MorphPathLink& b) {
                return LinkBefore(a, b, plainJE);
            });
        }
        stack.pop_back();
    }
    return {root.bestCost, root.bestCount};
}
