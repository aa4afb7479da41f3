#pragma once

#include "table/MiniTable.h"

#include <bitset>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

class MorphCandidate;

// Key of a word cost rule: a surface and its tag ("本 N"), or several such pairs joined by blanks for
// a rule on a sequence of words. Read from a row as two tokens, or, when the second is "*MULTI*", a
// count and that many (surface, tag) pairs.
struct CostRuleHead {
    std::string key;
    bool operator<(const CostRuleHead& other) const { return key < other.key; }
};
std::istream& operator>>(std::istream& in, CostRuleHead& head);

// Cost of a rule: -10 times the number in the row, or 100,000 (unusable) for the number 0. A row
// whose number does not read costs nothing.
struct CostRuleBody {
    std::int32_t cost = 0;
};
std::istream& operator>>(std::istream& in, CostRuleBody& body);

using WordCostRuleTable = MiniTable<CostRuleHead, CostRuleBody>;

// Loads the process-wide rule table from the named table "MorphWordCostRule" once. True at once when
// a table is loaded already. A failed load (no table, a repeated key) keeps no table, so the next
// engine start loads again.
bool LoadWordCostRules(const MtbFile& tables);
// Deletes the rule table; rule costs are 0 until the next load.
void FreeWordCostRules();

// The rule costs of words and word pairs. Process-wide state without a lock: the engine's callers
// serialise every call.
namespace WordCostRules {
// Whether a rule table with any rule is loaded.
bool Any();
// Whether a loaded rule table has a rule on a sequence of words: only then may PairCost answer
// anything but 0.
bool AnyPair();
// Changes whenever a rule table is loaded or freed: a cost SingleCost gave stays its answer while
// the generation stays the same.
std::uint64_t Generation();
// The tag of a candidate in rule keys: "L" numeral, "N", "V", "A", "D", "JO", "JD" or "X".
std::string Tag(const MorphCandidate& candidate);
// Cost of the rule for the surface and tag, else for the surface and "*", else 0.
std::int32_t SingleCost(const MorphCandidate& candidate);
// The same for a word not made yet: its surface, category and whether it is a numeral.
std::int32_t SingleCost(std::string_view surface, std::int32_t category, bool numeral);
// Whether a rule on a sequence of words may begin with this word: PairCost answers 0 for a pair whose
// first word is none (the path search looks for the rules of a pair only after such a word).
bool MayStartSequence(const MorphCandidate& word);
// The same for a word of this surface and category, a numeral or not.
inline bool MayStartSequence(std::string_view surface, std::int32_t category, bool numeral);

// What MayStartSequence decides most words by, kept by every load and free of the table: whether a
// rule on a sequence of words is loaded (AnyPair), and the first two bytes of the describing key
// (surface, blank, tag) of every word such a rule may begin with.
namespace Detail {
extern bool sequenceRules;
extern std::bitset<0x10000> sequenceStarts;
// MayStartSequence past the first test: a surface of two bytes or more passed it.
bool MayStartSequenceBeyondStart(std::string_view surface, std::int32_t category, bool numeral);
}  // namespace Detail

// Inline: the path search asks it of every word it links from, and most words begin otherwise than
// every rule's first word, which one bit of their surface's first two bytes tells.
inline bool MayStartSequence(std::string_view surface, std::int32_t category, bool numeral)
{
    if (!Detail::sequenceRules)
        return false;
    if (surface.size() >= 2 &&
        !Detail::sequenceStarts.test(static_cast<std::size_t>(static_cast<unsigned char>(surface[0])) << 8 |
                                     static_cast<unsigned char>(surface[1])))
        return false;
    return Detail::MayStartSequenceBeyondStart(surface, category, numeral);
}
// Cost of the rule for exactly this pair of words, else 0.
std::int32_t PairCost(const MorphCandidate& prev, const MorphCandidate& next);
}  // namespace WordCostRules
