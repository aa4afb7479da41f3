#pragma once

#include <cstdint>
#include <vector>

class MorphCandidate;
struct MorphPathEntry;

// What the connection check answers for a candidate that may follow another.
struct MorphConnectResult {
    std::int32_t cost = 0;
    std::uint32_t formWord = 0;  // inflection-form bits under which the connection was made
    bool content = false;        // the following candidate is a content word
};

// One connection between two path entries, kept in the incoming list of its target; the source
// names only the target of its first link (nothing else of its links is read through it).
struct MorphPathLink {
    MorphPathEntry* from = nullptr;
    std::int32_t cost = 0;
    std::uint32_t formWord = 0;
    bool content = false;
};

// A candidate on the paths of the search: the links that arrive, the first that leaves, and its best cost and
// morpheme count from the start (bestKnown once computed: a cost may be below zero). With the best
// cost it keeps what the order of the links that leave it reads of it: its word's length and, when
// one link arrives, the length of the word that link comes from (-1 otherwise). The candidate is not
// owned.
struct MorphPathEntry {
    explicit MorphPathEntry(const MorphCandidate* candidate_) : candidate(candidate_) {}

    const MorphCandidate* candidate = nullptr;
    std::vector<MorphPathLink> incoming;
    MorphPathEntry* firstTarget = nullptr;  // the target of the first link that leaves
    std::int32_t bestCost = -1;
    std::int32_t bestCount = -1;
    std::int32_t length = 0;
    std::int32_t beforeLength = -1;
    bool bestKnown = false;
    bool ordered = false;  // the incoming links are in their order from best to worst
};
