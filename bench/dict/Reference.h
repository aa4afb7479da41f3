#pragma once

// The plain references the dictionary benchmarks measure in the same run and on the same keys:
// exact look-ups in std::map and std::unordered_map, common-prefix search in a marisa trie; and
// the timing of a loop with the share of it spent in the kernel.

#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <marisa.h>

struct LoopTime {
    double seconds = 0;         // wall clock
    double systemSeconds = 0;   // in the kernel
    std::size_t count = 0;      // look-ups
    std::size_t hits = 0;
    double PerSecond() const { return seconds > 0 ? count / seconds : 0; }
    double SystemShare() const { return seconds > 0 ? systemSeconds / seconds : 0; }
};

inline double SystemSecondsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// Runs body over every element of items; body answers the number of hits of one look-up.
template <typename Item, typename Body>
LoopTime TimeLoop(const std::vector<Item>& items, Body body)
{
    LoopTime time;
    const double systemBefore = SystemSecondsSoFar();
    const auto start = std::chrono::steady_clock::now();
    for (const Item& item : items)
        time.hits += body(item);
    time.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    time.systemSeconds = SystemSecondsSoFar() - systemBefore;
    time.count = items.size();
    return time;
}

// The best (fastest) of several timings of one loop.
inline void KeepBest(LoopTime& best, const LoopTime& time)
{
    if (best.count == 0 || time.seconds < best.seconds)
        best = time;
}

class ReferenceIndexes {
public:
    explicit ReferenceIndexes(const std::vector<std::string>& keys)
    {
        marisa::Keyset keyset;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ordered_.emplace(keys[i], static_cast<uint32_t>(i));
            hashed_.emplace(keys[i], static_cast<uint32_t>(i));
            keyset.push_back(keys[i].data(), keys[i].size());
        }
        trie_.build(keyset);
    }

    LoopTime ExactMap(const std::vector<std::string>& queries) const
    {
        return TimeLoop(queries, [&](const std::string& q) { return ordered_.find(q) != ordered_.end() ? 1 : 0; });
    }
    LoopTime ExactUnorderedMap(const std::vector<std::string>& queries) const
    {
        return TimeLoop(queries, [&](const std::string& q) { return hashed_.find(q) != hashed_.end() ? 1 : 0; });
    }
    LoopTime PrefixMarisa(const std::vector<std::string>& queries) const
    {
        marisa::Agent agent;
        return TimeLoop(queries, [&](const std::string& q) {
            agent.set_query(q.data(), q.size());
            std::size_t hits = 0;
            while (trie_.common_prefix_search(agent))
                ++hits;
            return hits;
        });
    }

private:
    std::map<std::string, uint32_t> ordered_;
    std::unordered_map<std::string, uint32_t> hashed_;
    marisa::Trie trie_;
};

inline void PrintRow(const char* what, const LoopTime& time)
{
    std::printf("  %-46s %10.0f look-ups/s  (%zu hits, %.3f s, system %4.1f%%)\n", what, time.PerSecond(), time.hits,
                time.seconds, 100 * time.SystemShare());
}

inline void PrintRatio(const char* what, const LoopTime& ours, const LoopTime& reference, double goal)
{
    const double ratio = reference.PerSecond() > 0 ? ours.PerSecond() / reference.PerSecond() : 0;
    if (goal > 0)
        std::printf("  %-46s %6.2f  (goal %.2f: %s)\n", what, ratio, goal, ratio >= goal ? "met" : "NOT met");
    else
        std::printf("  %-46s %6.2f\n", what, ratio);
}
