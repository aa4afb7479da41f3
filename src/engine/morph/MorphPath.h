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

// One connection between two path entries, kept in the incoming list of its target; the source's
// outgoing list names only the target (nothing reads a link through it).
struct MorphPathLink {
    MorphPathEntry* from = nullptr;
    std::int32_t cost = 0;
    std::uint32_t formWord = 0;
    bool content = false;
};

// A candidate on the paths of the search: the links that arrive and leave, and its best cost and
// morpheme count from the start (bestKnown once computed: a cost may be below zero). The candidate
// is not owned.
struct MorphPathEntry {
    explicit MorphPathEntry(const MorphCandidate* candidate_) : candidate(candidate_) {}

    const MorphCandidate* candidate = nullptr;
    std::vector<MorphPathLink> incoming;
    std::vector<MorphPathEntry*> outgoing;  // the targets of the links that leave
    std::int32_t bestCost = -1;
    std::int32_t bestCount = -1;
    bool bestKnown = false;
};
