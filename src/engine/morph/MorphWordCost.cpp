#include "morph/MorphWordCost.h"

#include "morph/MorphCandidate.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace WordCostRules::Detail {
bool sequenceRules = false;
std::bitset<0x10000> sequenceStarts;
}  // namespace WordCostRules::Detail

namespace {

constexpr const char* kRuleTableName = "MorphWordCostRule";
constexpr std::int32_t kUnusable = 100000;

std::unique_ptr<WordCostRuleTable> g_rules;
// What the keys of g_rules allow, worked out at load: the path search asks a cost of every word and
// every pair it tries, and nearly every answer is "no rule". A key that a look-up builds ends with a
// blank and a tag without blanks, so it can only be found when the text before its last blank is
// that of some rule's key (g_keyHeads, sorted); a pair's key holds three blanks or more, which only
// a rule on a sequence of words does (sequenceRules).
std::vector<std::string> g_keyHeads;
// A pair's key begins with the describing key of its first word and a blank: only a word whose
// describing key is the text before some blank of a rule on a sequence of words (g_sequenceHeads,
// sorted; the first two bytes of each in sequenceStarts) may have a rule with the word after it.
std::vector<std::string> g_sequenceHeads;
using WordCostRules::Detail::sequenceStarts;
// The first two bytes of each text of g_keyHeads (the second 0 for a text of one byte), and whether
// one is empty: most words begin otherwise than every rule's key and are told so by one bit.
std::bitset<0x10000> g_keyStarts;
bool g_emptyKeyHead = false;
using WordCostRules::Detail::sequenceRules;
// Counts the loads and frees of the table: words priced under one table are priced so again only
// while it stays.
std::uint64_t g_generation = 0;

std::size_t StartOf(std::string_view text)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(text[0])) << 8 |
           (text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0u);
}

void NoteRuleKeys()
{
    ++g_generation;
    g_keyHeads.clear();
    g_keyStarts.reset();
    g_emptyKeyHead = false;
    sequenceRules = false;
    g_sequenceHeads.clear();
    sequenceStarts.reset();
    if (!g_rules)
        return;
    for (const auto& [head, body] : g_rules->table) {
        const std::size_t blank = head.key.rfind(' ');
        if (blank != std::string::npos)
            g_keyHeads.push_back(head.key.substr(0, blank));
        if (std::count(head.key.begin(), head.key.end(), ' ') < 3)
            continue;
        sequenceRules = true;
        // A describing key holds a blank: the text before the first blank is none.
        for (std::size_t at = head.key.find(' '); (at = head.key.find(' ', at + 1)) != std::string::npos;)
            g_sequenceHeads.push_back(head.key.substr(0, at));
    }
    std::sort(g_keyHeads.begin(), g_keyHeads.end());
    std::sort(g_sequenceHeads.begin(), g_sequenceHeads.end());
    g_sequenceHeads.erase(std::unique(g_sequenceHeads.begin(), g_sequenceHeads.end()), g_sequenceHeads.end());
    for (const std::string& head : g_sequenceHeads)
        sequenceStarts.set(StartOf(head));
    for (const std::string& head : g_keyHeads) {
        if (head.empty())
            g_emptyKeyHead = true;
        else
            g_keyStarts.set(StartOf(head));
    }
}

// Whether some rule's key is text, a blank and a tag.
bool MayHaveRule(std::string_view text)
{
    if (text.empty() ? !g_emptyKeyHead : !g_keyStarts.test(StartOf(text)))
        return false;
    return std::binary_search(g_keyHeads.begin(), g_keyHeads.end(), text, std::less<>());
}

std::string DescribingKey(const MorphCandidate& candidate)
{
    return std::string(candidate.surface) + " " + WordCostRules::Tag(candidate);
}

std::int32_t Lookup(const std::string& key, bool& found)
{
    const auto it = g_rules->table.find(CostRuleHead{key});
    found = it != g_rules->table.end();
    return found ? it->second.cost : 0;
}

}  // namespace

std::istream& operator>>(std::istream& in, CostRuleHead& head)
{
    std::string first;
    std::string second;
    in >> first >> second;
    if (second != "*MULTI*") {
        head.key = first + " " + second;
        return in;
    }
    int count = 0;
    in >> count;
    head.key.clear();
    for (int i = 0; i < count && in; ++i) {
        std::string surface;
        std::string tag;
        in >> surface >> tag;
        if (!head.key.empty())
            head.key += ' ';
        head.key += surface + " " + tag;
    }
    return in;
}

std::istream& operator>>(std::istream& in, CostRuleBody& body)
{
    long long value = 0;
    if (!(in >> value)) {
        body.cost = 0;
        return in;
    }
    body.cost = value == 0 ? kUnusable : static_cast<std::int32_t>(-10 * value);
    return in;
}

bool LoadWordCostRules(const MtbFile& tables)
{
    if (g_rules)
        return true;
    auto rules = std::make_unique<WordCostRuleTable>();
    if (!rules->Load(tables, kRuleTableName))
        return false;
    g_rules = std::move(rules);
    NoteRuleKeys();
    return true;
}

void FreeWordCostRules()
{
    g_rules.reset();
    NoteRuleKeys();
}

namespace WordCostRules {

namespace {

const char* TagOf(std::int32_t category, bool numeral)
{
    if (numeral)
        return "L";
    switch (category) {
    case 16:
        return "N";
    case 33:
        return "V";
    case 34:
        return "A";
    case 48:
        return "D";
    default:
        break;
    }
    if (category & 0xF00)
        return "JO";
    if (category & 0xF000)
        return "JD";
    return "X";
}

}  // namespace

bool Any()
{
    return g_rules && !g_rules->table.empty();
}

bool AnyPair()
{
    return g_rules && !g_rules->table.empty() && sequenceRules;
}

std::uint64_t Generation()
{
    return g_generation;
}

std::string Tag(const MorphCandidate& candidate)
{
    return TagOf(candidate.classCode.category, candidate.numeral != nullptr);
}

std::int32_t SingleCost(const MorphCandidate& candidate)
{
    return SingleCost(candidate.surface, candidate.classCode.category, candidate.numeral != nullptr);
}

std::int32_t SingleCost(std::string_view surface, std::int32_t category, bool numeral)
{
    if (!g_rules || g_rules->table.empty() || !MayHaveRule(surface))
        return 0;
    bool found = false;
    std::string key(surface);
    key += ' ';
    key += TagOf(category, numeral);
    const std::int32_t cost = Lookup(key, found);
    if (found)
        return cost;
    key.assign(surface);
    key += " *";
    return Lookup(key, found);
}

bool MayStartSequence(const MorphCandidate& word)
{
    return MayStartSequence(word.surface, word.classCode.category, word.numeral != nullptr);
}

namespace Detail {

bool MayStartSequenceBeyondStart(std::string_view surface, std::int32_t category, bool numeral)
{
    // A surface of two bytes or more passed the test of its first two bytes; a shorter one is tested
    // by those of its describing key (the surface, a blank and the tag), read without making it.
    if (surface.size() < 2) {
        char start[2];
        std::size_t n = surface.copy(start, 2);
        if (n < 2)
            start[n++] = ' ';
        if (n < 2)
            start[n++] = TagOf(category, numeral)[0];
        if (!sequenceStarts.test(StartOf(std::string_view(start, 2))))
            return false;
    }
    // The key is made in room kept from call to call.
    static thread_local std::string key;
    key.assign(surface);
    key += ' ';
    key += TagOf(category, numeral);
    return std::binary_search(g_sequenceHeads.begin(), g_sequenceHeads.end(), key);
}

}  // namespace Detail

std::int32_t PairCost(const MorphCandidate& prev, const MorphCandidate& next)
{
    // Called for every pair the path search tries: no rules, no keys to build.
    if (!g_rules || g_rules->table.empty() || !sequenceRules)
        return 0;
    bool found = false;
    return Lookup(DescribingKey(prev) + " " + DescribingKey(next), found);
}

}  // namespace WordCostRules
