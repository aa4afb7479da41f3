/*
 * Turns MeCab's context ids and connection costs into a smaller table of connections between named
 * word groups. The group file is read first, then the right and left context ids and the cost
 * matrix; BuildConnectionTables joins them. It finds each group's contexts by pattern, takes the
 * median cost of each group pair and converts its distance from a reference cost into flags. KOU
 * groups are matched against right ids and ZEN groups against left ids. Malformed MeCab lines are
 * skipped and reported, while a malformed group file stops the reading with an error.
 */
#include "Connection.h"

#include "codes/JDCodeSchemaRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

const std::string kPrefixFeature = "\xE6\x8E\xA5\xE9\xA0\xAD\xE8\xA9\x9E";  // 接頭詞 (UTF-8)

// Empty fields are kept, since a field's position carries its meaning: "a,,b" gives three fields,
// and an empty text gives one empty field.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// A pattern field is a list of alternatives separated by bars. A lone star fits anything, a
// trailing star fits a prefix, and otherwise the texts must be equal: "ab*|c" fits "abx" and "c"
// but not "a".
bool FieldMatches(const std::string& value, const std::string& pattern)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = pattern.find('|', start);
        const std::string alt = pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (alt == "*")
            return true;
        if (alt.size() > 1 && alt.back() == '*') {
            if (value.compare(0, alt.size() - 1, alt, 0, alt.size() - 1) == 0)
                return true;
        } else if (alt == value) {
            return true;
        }
        if (bar == std::string::npos)
            return false;
        start = bar + 1;
    }
}

bool Named(const std::vector<ContextGroup>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(), [&](const ContextGroup& g) { return g.name == name; });
}

// "NEVER kou zen..." or "PLAIN kou zen...": the rest of the line after the word side, its pairs
// added to pairs.
bool ReadPairLine(std::istream& fields, const std::string& side, const ConnectionGroups& groups,
                  std::vector<std::pair<std::string, std::string>>& pairs, std::string& error)
{
    // The groups must stand above the line that names them, because only those read so far are
    // known here.
    std::string kou, zen;
    if (!(fields >> kou) || !Named(groups.kou, kou)) {
        error = side + " needs a KOU group given above";
        return false;
    }
    bool any = false;
    while (fields >> zen) {
        if (!Named(groups.zen, zen)) {
            error = side + " names no ZEN group " + zen;
            return false;
        }
        pairs.emplace_back(kou, zen);
        any = true;
    }
    if (!any)
        error = side + " " + kou + " names no ZEN group";
    return any;
}

}  // namespace

// Fields are compared by position, and features beyond the pattern's end are ignored. A missing
// feature counts as "*", which a starred pattern field accepts and a named one does not: {"a"}
// fits "a,*" but not "a,b".
bool MatchesPattern(const std::vector<std::string>& features, const std::vector<std::string>& pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string value = i < features.size() ? features[i] : std::string("*");
        if (!FieldMatches(value, pattern[i]))
            return false;
    }
    return true;
}

// Reads one group or pair line at a time and stops at the first bad one, with its line number in
// error. The groups read before it remain in groups, so the result is to be used only after true.
bool ReadConnectionGroups(std::istream& in, ConnectionGroups& groups, std::string& error)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from a hash sign on is a comment; a line left blank by this is skipped but
        // still counted.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string side, name, pattern;
        if (!(fields >> side))
            continue;
        if (side == "NEVER" || side == "PLAIN") {
            if (!ReadPairLine(fields, side, groups, side == "NEVER" ? groups.never : groups.plain, error)) {
                error = "line " + std::to_string(number) + ": " + error;
                return false;
            }
            continue;
        }
        if ((side != "ZEN" && side != "KOU") || !(fields >> name)) {
            error = "line " + std::to_string(number) + ": expected ZEN or KOU, a name and patterns";
            return false;
        }
        ContextGroup group{name, {}};
        // Patterns are separated by white space and their fields by commas, so a field cannot
        // contain a space. A context belongs to the group if one of the patterns fits.
        while (fields >> pattern)
            group.patterns.push_back(SplitCommas(pattern));
        if (group.patterns.empty()) {
            error = "line " + std::to_string(number) + ": " + name + " has no pattern";
            return false;
        }
        // ZEN and KOU names are kept apart: a name may occur once in each list. The order in a
        // list matters, because BuildConnectionTables numbers the groups by it.
        auto& list = side == "ZEN" ? groups.zen : groups.kou;
        for (const ContextGroup& g : list) {
            if (g.name == name) {
                error = "line " + std::to_string(number) + ": " + side + " " + name + " given twice";
                return false;
            }
        }
        list.push_back(std::move(group));
    }
    return true;
}

// Reads lines of the form "12 a,b,c" and returns the features indexed by id. Ids may come in any
// order; those not given are left as empty vectors, and a repeated id replaces the earlier one.
std::vector<std::vector<std::string>> ReadContextIds(std::istream& in, LossReport& report)
{
    std::vector<std::vector<std::string>> ids;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        char* end = nullptr;
        const long id = space == std::string::npos ? -1 : std::strtol(line.c_str(), &end, 10);
        std::string utf8;
        // The number must end exactly at the space, so "12x a,b" is refused. A line without a
        // space has id -1 and is caught by the first test, before the unset end pointer is looked
        // at.
        if (id < 0 || id >= kMaxContexts || end != line.c_str() + space || !EucToUtf8(line.substr(space + 1), utf8)) {
            report.Add("MeCab context line that does not parse, skipped");
            continue;
        }
        if (static_cast<std::size_t>(id) >= ids.size())
            ids.resize(static_cast<std::size_t>(id) + 1);
        ids[static_cast<std::size_t>(id)] = SplitCommas(utf8);
    }
    return ids;
}

// Returns false only when the first line does not give two usable sizes. Later lines that cannot
// be used are reported and skipped.
bool ReadCostMatrix(std::istream& in, CostMatrix& matrix, LossReport& report)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    {
        std::istringstream head(line);
        if (!(head >> matrix.rights >> matrix.lefts) || matrix.rights <= 0 || matrix.lefts <= 0 ||
            matrix.rights > kMaxContexts || matrix.lefts > kMaxContexts)
            return false;
    }
    // A pair the file does not give cannot connect.
    matrix.costs.assign(static_cast<std::size_t>(matrix.rights) * matrix.lefts, INT16_MAX);
    while (std::getline(in, line)) {
        const char* p = line.c_str();
        char* end = nullptr;
        // Each strtol starts where the one before it stopped. When one finds no number its end
        // pointer stays put, so a missing second number also makes the third fail, and two pointer
        // comparisons below cover all three.
        const long r = std::strtol(p, &end, 10);
        const char* q = end;
        const long l = std::strtol(q, &end, 10);
        const char* s = end;
        const long c = std::strtol(s, &end, 10);
        if (end == s || q == p || r < 0 || r >= matrix.rights || l < 0 || l >= matrix.lefts || c < INT16_MIN ||
            c > INT16_MAX) {
            report.Add("MeCab cost line that does not parse, skipped");
            continue;
        }
        // Stored row by row over the right ids: with 10 lefts, right 2 and left 3 land at 2 * 10 +
        // 3 = 23. The range test above makes the narrowing lossless.
        matrix.costs[static_cast<std::size_t>(r) * matrix.lefts + l] = static_cast<std::int16_t>(c);
    }
    return true;
}

// Maps how much dearer a pair is than its reference to the table's flags. Each band excludes its
// upper limit: 499 gives 0x40 and 500 gives 0x10. The refusal limit is tested first and so
// overrides the bands; its 0 makes the caller leave the pair out of the connections.
std::int32_t FlagOfCost(int extra)
{
    if (extra >= kRefusedExtra)
        return 0;
    if (extra < 500)
        return 0x40;
    if (extra < 1200)
        return 0x10;
    if (extra < 2000)
        return 0x01;  // no cost bit: the plain cost
    if (extra < 2800)
        return 0x20;
    if (extra < 3500)
        return 0x80;
    return 0xA0;
}

ConnectionTables BuildConnectionTables(const ConnectionGroups& groups,
                                       const std::vector<std::vector<std::string>>& rightIds,
                                       const std::vector<std::vector<std::string>>& leftIds,
                                       const CostMatrix& matrix, LossReport& report)
{
    // Collects the ids that fit at least one pattern of a group, each once. Ids beyond the matrix
    // have no costs and are left out. Ids without features are passed over too, because their
    // missing fields would otherwise fit a pattern made of stars.
    auto members = [](const ContextGroup& g, const std::vector<std::vector<std::string>>& ids, int limit) {
        std::vector<int> found;
        for (std::size_t id = 0; id < ids.size() && static_cast<int>(id) < limit; ++id) {
            for (const auto& pattern : g.patterns) {
                if (!ids[id].empty() && MatchesPattern(ids[id], pattern)) {
                    found.push_back(static_cast<int>(id));
                    break;
                }
            }
        }
        return found;
    };
    ConnectionTables tables;
    std::vector<std::vector<int>> kouMembers, zenMembers;
    for (std::size_t i = 0; i < groups.kou.size(); ++i) {
        // Groups are numbered from 1 in file order, and the connect lines below use the same
        // numbers.
        tables.kou.push_back(std::to_string(i + 1) + " " + groups.kou[i].name);
        kouMembers.push_back(members(groups.kou[i], rightIds, matrix.rights));
        if (kouMembers.back().empty())
            report.Add("KOU group that matches no MeCab context (" + groups.kou[i].name + ")");
    }
    for (std::size_t i = 0; i < groups.zen.size(); ++i) {
        tables.zen.push_back(std::to_string(i + 1) + " " + groups.zen[i].name);
        zenMembers.push_back(members(groups.zen[i], leftIds, matrix.lefts));
        if (zenMembers.back().empty())
            report.Add("ZEN group that matches no MeCab context (" + groups.zen[i].name + ")");
    }
    // The typical cost of a group pair is the median cost of its context pairs. MeCab's costs only
    // mean something against each other, with word costs on top: what counts is how much dearer a
    // pair is than the cheapest way into the same following group.
    constexpr int kNone = INT32_MAX;
    constexpr int kCloseSecond = 1500;
    std::vector<std::vector<int>> medians(kouMembers.size(), std::vector<int>(zenMembers.size(), kNone));
    std::vector<std::vector<std::string>> counts(kouMembers.size(), std::vector<std::string>(zenMembers.size()));
    std::vector<std::vector<int>> into(zenMembers.size());
    // A prefix binds tighter to the noun after it than any word does; measured against it every
    // word's way into a noun would look dear, so prefix groups are left out of the reference.
    std::vector<bool> prefixes(groups.kou.size());
    // A group counts as a prefix group only if every one of its patterns names that feature first.
    for (std::size_t k = 0; k < groups.kou.size(); ++k)
        prefixes[k] = std::all_of(groups.kou[k].patterns.begin(), groups.kou[k].patterns.end(),
                                  [](const std::vector<std::string>& p) { return !p.empty() && p[0] == kPrefixFeature; });
    for (std::size_t k = 0; k < kouMembers.size(); ++k) {
        for (std::size_t z = 0; z < zenMembers.size(); ++z) {
            std::vector<int> costs;
            std::size_t all = 0;
            for (int r : kouMembers[k]) {
                for (int l : zenMembers[z]) {
                    ++all;
                    // Pairs that cannot connect are counted in all but kept out of the median,
                    // which they would push up.
                    if (const int c = matrix.At(r, l); c < kNeverConnects)
                        costs.push_back(c);
                }
            }
            if (costs.empty())
                continue;  // no context pair of the groups connects
            // Only the middle element has to be in place, so a full sort is not needed. For an
            // even number this takes the upper of the two middle costs: 10, 20, 30, 40 gives 30.
            std::nth_element(costs.begin(), costs.begin() + static_cast<long>(costs.size() / 2), costs.end());
            medians[k][z] = costs[costs.size() / 2];
            // Connecting pairs out of all pairs, as "3/4", for the review line.
            counts[k][z] = std::to_string(costs.size()) + "/" + std::to_string(all);
            if (!prefixes[k])
                into[z].push_back(medians[k][z]);
        }
    }
    // The reference of a ZEN group is the cheapest way into it, or the second cheapest when that
    // is close: one odd pair (a context MeCab splits finer than the engine, as だ after 読ん beside
    // た after 書い) then does not make every other way look dear.
    std::vector<int> cheapest(zenMembers.size(), kNone);
    for (std::size_t z = 0; z < zenMembers.size(); ++z) {
        std::sort(into[z].begin(), into[z].end());
        if (into[z].empty())
            continue;
        cheapest[z] = into[z][0];
        // Ways costing 200 and 900 differ by 700, so 900 becomes the reference; with 200 and 1800
        // the gap of 1600 is too wide and 200 stays.
        if (into[z].size() > 1 && into[z][1] - into[z][0] <= kCloseSecond)
            cheapest[z] = into[z][1];
    }
    for (std::size_t k = 0; k < kouMembers.size(); ++k) {
        for (std::size_t z = 0; z < zenMembers.size(); ++z) {
            // No context pair connects here, so not even a PLAIN entry produces a connection.
            if (medians[k][z] == kNone)
                continue;
            // A way cheaper than the reference, such as the cheapest one when the second was
            // chosen or a prefix group, counts as 0 extra. With a reference of 900, a median of
            // 200 gives 0 and one of 1600 gives 700.
            const int extra = std::max(0, medians[k][z] - cheapest[z]);
            const std::pair names{groups.kou[k].name, groups.zen[z].name};
            const bool never = std::find(groups.never.begin(), groups.never.end(), names) != groups.never.end();
            const bool plain = std::find(groups.plain.begin(), groups.plain.end(), names) != groups.plain.end();
            // NEVER wins over PLAIN, and both win over the measured cost.
            const std::int32_t flags = never ? 0 : plain ? FlagOfCost(kPlainExtra) : FlagOfCost(extra);
            // The review lists refused pairs as well, with flags 0, so that they can be checked. A
            // pair with median 1600 and extra 700 reads "A B 1600 +700 3/4 16".
            tables.review.push_back(groups.kou[k].name + " " + groups.zen[z].name + " " +
                                    std::to_string(medians[k][z]) + " +" + std::to_string(extra) + " " +
                                    counts[k][z] + " " + std::to_string(flags));
            if (flags != 0)
                tables.connect.push_back(std::to_string(k + 1) + "," + std::to_string(z + 1) + " " +
                                         std::to_string(flags));
        }
    }
    return tables;
}

// Returns the first group whose code name has no valued entry in the registry, as "ZEN name" or
// "KOU name", or an empty string when all are known. ZEN groups are looked at first.
std::string GroupTheEngineLacks(const ConnectionGroups& groups)
{
    const auto known = [](const std::string& name) {
        const JDNameEntry* entry = jdcode_lookup(name, true);
        return entry != nullptr && entry->code != nullptr && jdcode_is_valued(entry->code);
    };
    for (const ContextGroup& group : groups.zen)
        if (!known("ZEN_" + group.name))
            return "ZEN " + group.name;
    for (const ContextGroup& group : groups.kou)
        if (!known("KOU_" + group.name))
            return "KOU " + group.name;
    return {};
}
