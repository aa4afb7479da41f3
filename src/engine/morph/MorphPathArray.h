#pragma once

#include "morph/MorphCandidate.h"
#include "morph/MorphPath.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The graph of paths over one attempt's lattice: slot k holds the entries of candidates that end at
// character k (slot 0 the start entry, slot n+1 the end entry). Entries are shared by every
// predecessor of an ordinary candidate; a transparent candidate gets one entry per predecessor.
// The entries live in a store that Reset empties for the next attempt while keeping the entries and
// the room of their link lists: an analyzer reuses one array sentence after sentence.
class MorphPathArray {
public:
    explicit MorphPathArray(std::int32_t n = 0);
    MorphPathArray(const MorphPathArray&) = delete;
    MorphPathArray& operator=(const MorphPathArray&) = delete;

    using Slot = std::vector<MorphPathEntry*>;

    // Starts over for a lattice of n characters: only the start and end entries, without links.
    void Reset(std::int32_t n);

    Slot& GetSlot(std::int32_t k) { return m_slots[static_cast<std::size_t>(k)]; }
    std::int32_t SlotCount() const { return m_n + 2; }
    const MorphCandidate& Sentinel() const { return m_sentinel; }
    MorphPathEntry& StartEntry() { return *m_slots.front().front(); }
    MorphPathEntry& EndEntry() { return *m_slots[static_cast<std::size_t>(m_n) + 1].front(); }

    // True when a path reaches the end entry.
    bool IsComplete() const { return !m_slots[static_cast<std::size_t>(m_n) + 1].front()->incoming.empty(); }
    // The largest k from n down to 0 whose slot holds an entry; -1 when none does.
    std::int32_t FurthestPosition() const;
    // Links from to candidate (the end entry for the sentinel) with the connection result. Inline:
    // the path search makes a link for nearly every pair it tries.
    [[gnu::always_inline]] void AddPath(MorphPathEntry& from, const MorphCandidate& candidate, const MorphConnectResult& result)
    {
        MorphPathEntry* target = KnownTarget(candidate);
        Link(from, target != nullptr ? *target : *NewTarget(candidate, IsTransparent(candidate)), result);
    }
    // AddPath for a candidate whose transparency (KOU 2 or 3) the caller has worked out already.
    [[gnu::always_inline]] void AddPath(MorphPathEntry& from, const MorphCandidate& candidate,
                                        const MorphConnectResult& result, bool transparent)
    {
        MorphPathEntry* target = KnownTarget(candidate);
        Link(from, target != nullptr ? *target : *NewTarget(candidate, transparent), result);
    }
    // Removes what a search resumed at p will redo: entries of candidates starting at or after p
    // with their links, and the outgoing links of entries that span p (every link that leaves an
    // entry ending at or after p).
    void PruneFrom(std::int32_t p);
    // Best cost and morpheme count from the start to entry, and to every entry on a path to it. Runs
    // on an explicit stack: long sentences do not exhaust the call stack.
    std::pair<std::int32_t, std::int32_t> ComputeBest(MorphPathEntry& entry);
    // Works out the best cost and count of an entry whose incoming links are all made and whose
    // links' sources have theirs (ComputeBest then takes them as known). The search settles the
    // entries of a position before it links from them: every link into them comes from an earlier
    // position, and pruning keeps or drops an entry's incoming links whole.
    static void Settle(MorphPathEntry& entry)
    {
        if (entry.bestKnown)
            return;
        entry.length = entry.candidate->length;
        entry.beforeLength = -1;
        entry.bestKnown = true;
        if (entry.incoming.empty()) {
            entry.bestCost = 0;
            entry.bestCount = 0;
            return;
        }
        std::int64_t cost = std::numeric_limits<std::int32_t>::max();
        std::int32_t count = std::numeric_limits<std::int32_t>::max();
        const std::int64_t wordCost = entry.candidate->wordCost;
        for (const MorphPathLink& link : entry.incoming) {
            cost = std::min<std::int64_t>(cost, wordCost + link.cost + link.from->bestCost);
            count = std::min(count, link.from->bestCount + 1);
        }
        entry.bestCost = static_cast<std::int32_t>(std::min<std::int64_t>(cost, std::numeric_limits<std::int32_t>::max()));
        entry.bestCount = count;
        if (entry.incoming.size() == 1)
            entry.beforeLength = entry.incoming.front().from->candidate->length;
    }
    // The incoming links of an entry on a path to the one ComputeBest was last asked for, from best
    // to worst. They are put in that order the first time they are asked for: the result tree walks
    // the links of only some of the entries.
    const std::vector<MorphPathLink>& OrderedLinks(MorphPathEntry& entry);

private:
    // An entry of the store for candidate, without links.
    MorphPathEntry* NewEntry(const MorphCandidate* candidate);
    // The candidate's entry of this search; null when it names none (a transparent word never does).
    // Most links go to an entry made already, the end entry's included (the sentinel names it).
    MorphPathEntry* KnownTarget(const MorphCandidate& candidate) const
    {
        return candidate.pathEpoch == m_epoch ? candidate.pathEntry : nullptr;
    }
    static bool IsTransparent(const MorphCandidate& candidate);
    // The entry a link to candidate goes to when the candidate names none of this search: a
    // transparent word's entry that has no link yet, else a new entry in its end slot.
    MorphPathEntry* NewTarget(const MorphCandidate& candidate, bool transparent);
    static void Link(MorphPathEntry& from, MorphPathEntry& target, const MorphConnectResult& result)
    {
        if (from.firstTarget == nullptr)
            from.firstTarget = &target;
        target.incoming.push_back(MorphPathLink{&from, result.cost, result.formWord, result.content});
    }

    MorphCandidate m_sentinel;
    // Slots 0 to m_n + 1 are this attempt's; any after them are kept empty with their room.
    std::vector<Slot> m_slots;
    std::int32_t m_n = 0;
    // Every entry made since construction, in blocks where it never moves and an attempt's entries
    // lie side by side, and the same by number; the first m_used belong to the current attempt.
    static constexpr std::size_t kBlockEntries = 256;
    std::vector<std::vector<MorphPathEntry>> m_blocks;
    std::vector<MorphPathEntry*> m_entries;
    std::size_t m_used = 0;
    // Marks the candidates' entry pointers of this attempt (unique across arrays and attempts).
    std::uint64_t m_epoch = 0;
    // The best-cost pass's stack, kept with its room.
    std::vector<MorphPathEntry*> m_stack;
    // The link sort's buffer, kept with its room.
    std::vector<MorphPathLink> m_sortRoom;
    // Whether the best costs were computed in plain Japanese-English mode (the order of links
    // depends on it).
    bool m_plainJE = true;
};
