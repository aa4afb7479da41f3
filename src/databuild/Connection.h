#pragma once

// The engine's connection table from a MeCab dictionary's connection costs: the dictionary's left
// and right contexts are grouped by the engine's ZEN and KOU codes (a hand-written list of feature
// patterns per code), and the typical cost of each pair of groups becomes a flag word.

#include "LexiconText.h"

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

// One context group: the code's name (without "ZEN_"/"KOU_") and its feature patterns. A pattern
// is comma-separated fields matched against a context's features in order: "*" matches anything,
// a field ending in "*" matches by prefix, "a|b" matches either, missing fields match anything.
struct ContextGroup {
    std::string name;
    std::vector<std::vector<std::string>> patterns;
};

struct ConnectionGroups {
    std::vector<ContextGroup> zen;
    std::vector<ContextGroup> kou;
    // KOU/ZEN name pairs that never connect whatever MeCab's costs say: MeCab leaves such a pair
    // merely dear and lets its word costs keep it out, but the engine's analysis chooses among
    // every reading the connections allow.
    std::vector<std::pair<std::string, std::string>> never;
    // KOU/ZEN name pairs that connect at the plain cost whatever their median says: the median of a
    // group pair counts every form of every word in the groups, and where most of them never meet
    // (たい before the copula だ) it hides the one meeting that is common (たい before its
    // conditional なら).
    std::vector<std::pair<std::string, std::string>> plain;
};

// Reads "ZEN name pattern...", "KOU name pattern...", "NEVER kou zen..." and "PLAIN kou zen..." lines
// (UTF-8, "#" comments); false with a message at the first bad line (a NEVER or PLAIN line may name
// only groups given above it).
bool ReadConnectionGroups(std::istream& in, ConnectionGroups& groups, std::string& error);

// The first group whose name the engine's code registry lacks ("ZEN name" or "KOU name"), or "" when
// it knows them all. The engine leaves a code it does not know unconnected, so a misspelt group
// would silently cut every word of it off from its neighbours.
std::string GroupTheEngineLacks(const ConnectionGroups& groups);

// The features of each context id of a MeCab id file ("id feature,feature,..."), converted to
// UTF-8 from EUC-JP; lines that do not parse are counted.
std::vector<std::vector<std::string>> ReadContextIds(std::istream& eucIn, LossReport& report);

bool MatchesPattern(const std::vector<std::string>& features, const std::vector<std::string>& pattern);

// More contexts than any MeCab dictionary has (IPADIC: 1,316): a larger size is a broken file.
constexpr int kMaxContexts = 4096;

struct CostMatrix {
    int rights = 0;  // contexts of the preceding word
    int lefts = 0;   // contexts of the following word
    std::vector<std::int16_t> costs;
    int At(int right, int left) const { return costs[static_cast<std::size_t>(right) * lefts + left]; }
};

// MeCab's matrix.def: "rights lefts", then "right left cost" lines. Malformed lines are counted.
bool ReadCostMatrix(std::istream& in, CostMatrix& matrix, LossReport& report);

// The flag word for how much dearer a group pair is than the cheapest pair into the same ZEN
// group; 0 when it is too dear to connect at all.
std::int32_t FlagOfCost(int extra);
constexpr int kRefusedExtra = 4500;
// The extra cost a PLAIN pair is given: one in the band of the plain cost.
constexpr int kPlainExtra = 1200;
// A context pair this dear does not connect.
constexpr int kNeverConnects = INT16_MAX;

struct ConnectionTables {
    std::vector<std::string> connect;  // "kou,zen flags"
    std::vector<std::string> zen;      // "number name"
    std::vector<std::string> kou;
    std::vector<std::string> review;   // "KOU ZEN median connecting/all flags", for reviewers
};

// The three connection tables: every group pair whose typical cost is not far above the cheapest
// way into its ZEN group gets a row.
ConnectionTables BuildConnectionTables(const ConnectionGroups& groups,
                                       const std::vector<std::vector<std::string>>& rightIds,
                                       const std::vector<std::vector<std::string>>& leftIds,
                                       const CostMatrix& matrix, LossReport& report);
