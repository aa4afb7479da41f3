/*
 * Keeps the process-wide search hints and name-code lists, and settles the codes of name phrases
 * from those lists. Installed hints go into a table closed by an end entry; export walks a result
 * tree and fills the same block layout, putting the last result's cost where an install reads the
 * acceptable cost. The name pass reads slots filled from the property text, so that text must be
 * applied before the pass runs. It tries the listed codes first and then falls back on looser
 * rules that alter the readings themselves.
 */
#include "analysis/AnalysisHints.h"

#include "analysis/AnalysisValues.h"
#include "analysis/JEKakari.h"
#include "analysis/PhraseNode.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// One place more than the hint limit, so that 256 installed entries still leave index 256 for the
// end entry. Whatever lies behind the end entry may be left from an earlier install.
std::array<AnalysisHintEntry, kMaxAnalysisHints + 1> g_hintTable;

constexpr std::int32_t kFirstNameCode = 901;
constexpr std::int32_t kLastNameCode = 908;
constexpr std::size_t kNameListRoom = 20;
constexpr std::size_t kNameListFields = 10;

// Slot 0 belongs to code 901 and slot 7 to 908. A slot without a value was never named by a
// record; the name pass then tries the phrase's own code alone.
std::array<std::optional<std::vector<std::int32_t>>, kLastNameCode - kFirstNameCode + 1> g_nameLists;

// What a reading must show for a code: 901 takes a strict reading with a category at or under 43,
// 905 a reading at or under 105 without the strict flag.
constexpr NameClass kNameClasses[] = {{901, 43, true},  {902, 6, true},   {903, 112, true}, {904, 27, true},
                                      {905, 105, false}, {906, 105, false}, {907, 95, false}, {908, 98, false}};

// Fallbacks tried from the top; the first that matches ends the search, so their order matters. A
// code of 0 applies to any name code, and the last two rows together accept any reading of a noun.
constexpr NameClass kNameRules[] = {{901, 43, false}, {901, 6, true},   {901, 112, true}, {902, 112, true},
                                    {903, 6, true},   {905, 104, false}, {905, 0, false},  {905, 104, false},
                                    {905, 0, false},  {907, 0, false},   {908, 0, false},  {0, 0, true},
                                    {0, 0, false}};

constexpr std::size_t kStrictReadingFlag = 4;

void InstallEnd(std::size_t n)
{
    g_hintTable[n] = {0, kHintTableEnd};
}

// Writes the entries of node's sub-tree, children first; false once the capacity is reached.
bool ExportNode(const PhraseNode& node, AnalysisHints& hints, std::int32_t capacity, std::int32_t& k)
{
    if (k >= capacity)
        return false;
    const PhraseNode* child = node.FirstChild();
    // With feature 22 set the first child is passed over, so neither it nor its sub-tree is
    // exported.
    if (child != nullptr && node.features.test(22))
        child = child->next;
    for (; child != nullptr && child->kind != PhraseNode::kSentinel; child = child->next)
        if (!ExportNode(*child, hints, capacity, k))
            return false;
    // A node that is no real phrase adds no entries of its own, though its children have been
    // written by now.
    if (!IsRealPhrase(&node))
        return k < capacity;
    const auto write = [&](std::int32_t first, std::int32_t second) {
        if (k >= capacity)
            return false;
        hints.entries[k++] = {first, second};
        return true;
    };
    if (!write(node.data.category, static_cast<std::int32_t>(node.data.start)))
        return false;
    for (const BDataItem& item : node.data.items)
        if (!write(item.code, item.offset))
            return false;
    // Filling the last place also answers false, which ends the walk all the way up the tree.
    return k < capacity;
}

std::optional<std::int32_t> ParseField(std::string_view field)
{
    // Text that is no number counts as 0, as the property always read it; a number past the int
    // range is refused.
    std::int32_t value = 0;
    // Only the leading number counts: "12x" gives 12 and "x12" gives 0.
    const std::errc error = std::from_chars(field.data(), field.data() + field.size(), value).ec;
    if (error == std::errc::result_out_of_range)
        return std::nullopt;
    return error == std::errc() ? value : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator, bool dropEmpty)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t at = std::min(text.find(separator, from), text.size());
        const std::string_view part = text.substr(from, at - from);
        if (!dropEmpty || !part.empty())
            parts.push_back(part);
        from = at + 1;
    }
    return parts;
}

// The categories and strictness of node's current reading (none without readings).
void CurrentReading(const PhraseNode& node, std::vector<std::int16_t>& categories, bool& strict)
{
    categories.clear();
    strict = false;
    if (node.selected < node.candidates.size()) {
        const PhraseCandidate& reading = node.candidates[node.selected];
        categories = reading.features.Numbers();
        strict = reading.TestFlag(kStrictReadingFlag);
    }
}

std::size_t ReadingCount(const PhraseNode& node)
{
    return node.candidates.empty() ? 1 : node.candidates.size();
}

}  // namespace

const std::array<AnalysisHintEntry, kMaxAnalysisHints + 1>& AnalysisHintTable()
{
    return g_hintTable;
}

void SetAnalysisHints(const AnalysisHints* hints, std::int32_t mode)
{
    AnalysisValues& values = Analysis();
    values.lastAnalysisMode = mode;
    std::size_t n = 0;
    if (hints != nullptr && hints->count >= 1 && hints->entries != nullptr) {
        n = std::min<std::size_t>(static_cast<std::size_t>(hints->count), kMaxAnalysisHints);
        values.acceptableCost = hints->acceptableCost;
        values.candidatesPerPhrase = hints->candidatesPerPhrase;
        std::copy(hints->entries, hints->entries + n, g_hintTable.begin());
    } else {
        values.acceptableCost = 0;
        values.candidatesPerPhrase = 0;
    }
    InstallEnd(n);
}

void ClearAnalysisHints()
{
    AnalysisValues& values = Analysis();
    values.acceptableCost = 0;
    values.candidatesPerPhrase = 0;
    InstallEnd(0);
}

std::int32_t ExportAnalysisHints(AnalysisHints* hints, const PhraseNode* tree)
{
    const AnalysisValues& values = Analysis();
    if (hints == nullptr)
        return values.lastAnalysisMode;
    hints->acceptableCost = values.lastResultCost;
    hints->candidatesPerPhrase = values.lastCandidatesPerPhrase;
    const std::int32_t capacity = hints->entries != nullptr ? std::max(hints->count, 0) : 0;
    std::int32_t k = 0;
    if (tree != nullptr && capacity > 0)
        ExportNode(*tree, *hints, capacity, k);
    hints->count = k;
    return values.lastAnalysisMode;
}

bool IsNameListerCode(std::int32_t code)
{
    return code >= kFirstNameCode && code <= kLastNameCode;
}

void ApplyNameListerValue(const std::string& value)
{
    // Only slots filled before are reset; the others stay without a value. "901 902 903;905 907"
    // then gives 901 the list 902, 903 and 905 the list 907. A code is in its own list only if the
    // record repeats it, and a later record for the same code replaces an earlier one.
    for (std::size_t i = 0; i < g_nameLists.size(); ++i)
        if (g_nameLists[i])
            *g_nameLists[i] = {kFirstNameCode + static_cast<std::int32_t>(i)};
    for (std::string_view record : Split(value, ';', false)) {
        const std::vector<std::string_view> fields = Split(record, ' ', true);
        if (fields.size() < 2)
            continue;
        const std::optional<std::int32_t> code = ParseField(fields[0]);
        if (!code || !IsNameListerCode(*code))
            continue;
        std::vector<std::int32_t> list;
        list.reserve(kNameListRoom);
        for (std::size_t f = 1; f < fields.size() && f <= kNameListFields; ++f)
            if (const std::optional<std::int32_t> v = ParseField(fields[f]))
                list.push_back(*v);
        g_nameLists[static_cast<std::size_t>(*code - kFirstNameCode)] = std::move(list);
    }
}

std::vector<std::int32_t> NameListSlot(std::int32_t code)
{
    if (!IsNameListerCode(code))
        return {};
    const auto& slot = g_nameLists[static_cast<std::size_t>(code - kFirstNameCode)];
    return slot ? *slot : std::vector<std::int32_t>{};
}

const NameClass* FindNameClass(std::int32_t code)
{
    for (const NameClass& c : kNameClasses)
        if (c.code == code)
            return &c;
    return nullptr;
}

// One category at or under the record's feature is enough. The strict flag must be equal: a strict
// reading answers 2 for a record that is not strict.
int MatchesNameClass(const NameClass& record, const std::vector<std::int16_t>& categories, bool strictReading)
{
    if (record.feature != 0) {
        bool found = false;
        for (std::int16_t category : categories)
            found = found || SemanticFeature::IsSameOrUnder(category, record.feature);
        if (!found)
            return 1;
    }
    if (record.strict)
        return strictReading ? 0 : 2;
    return strictReading ? 2 : 0;
}

// A code outside 901 to 908 passes for any node, so such a code in a list settles a phrase at the
// first alternative tried.
bool IsCompatibleWithName(std::int32_t code, const PhraseNode& node)
{
    if (!IsNameListerCode(code))
        return true;
    if (node.data.category != 16)
        return false;
    const NameClass* nameClass = FindNameClass(code);
    if (nameClass == nullptr)
        return true;
    std::vector<std::int16_t> categories;
    bool strict = false;
    CurrentReading(node, categories, strict);
    return MatchesNameClass(*nameClass, categories, strict) == 0;
}

void ApplyNameLists(JEKakari& analyzer)
{
    for (std::int32_t p = 0; p < analyzer.PhraseCount(); ++p) {
        const JEKakari::PhraseSlot* slot = analyzer.Slot(p);
        std::vector<PhraseNode*> alternatives;
        for (std::int32_t k = slot->first; k <= slot->last; ++k)
            if (PhraseNode* node = analyzer.NodeAt(k))
                alternatives.push_back(node);
        std::int32_t code = 0;
        for (const PhraseNode* node : alternatives)
            if (node->classCode.code != 0) {
                code = node->classCode.code;
                break;
            }
        if (!IsNameListerCode(code))
            continue;
        std::vector<std::int32_t> list = NameListSlot(code);
        if (list.empty())
            list.push_back(code);
        bool settled = false;
        // List order outranks the order of alternatives and readings: a code is tried on all of
        // them before the next one. A negative code ends the list.
        for (std::size_t v = 0; v < list.size() && list[v] >= 0 && !settled; ++v)
            for (PhraseNode* node : alternatives) {
                const std::size_t readings = ReadingCount(*node);
                for (std::size_t r = 0; r < readings && !settled; ++r) {
                    // IsCompatibleWithName looks at the selected reading, so each is selected in
                    // turn for the test; afterwards the selection returns to 0, whichever reading
                    // fitted.
                    node->selected = static_cast<std::uint32_t>(r);
                    settled = IsCompatibleWithName(list[v], *node);
                }
                node->selected = 0;
                if (settled) {
                    // Only a node that carried the phrase's code is changed; a fit through another
                    // alternative leaves the codes as they are.
                    if (node->classCode.code == code && code != list[v])
                        node->classCode.code = list[v];
                    break;
                }
            }
        const NameClass* nameClass = FindNameClass(list.front());
        if (settled || nameClass == nullptr)
            continue;
        // Reached when no listed code fitted. For 901, a non-strict reading under 43 fails the
        // class but matches the first rule; it then receives feature 43 and the strict flag, so
        // that it fits the class from now on. Every reading the rule matches is changed before the
        // search stops.
        for (const NameClass& rule : kNameRules) {
            if (rule.code != 0 && rule.code != list.front())
                continue;
            bool matched = false;
            for (PhraseNode* node : alternatives) {
                if (node->data.category != 16)
                    continue;
                for (PhraseCandidate& reading : node->candidates) {
                    if (MatchesNameClass(rule, reading.features.Numbers(), reading.TestFlag(kStrictReadingFlag)) != 0)
                        continue;
                    reading.features = SemanticFeatureList(nameClass->feature);
                    reading.flags.set(kStrictReadingFlag, nameClass->strict);
                    node->classCode.code = list.front();
                    matched = true;
                }
            }
            if (matched)
                break;
        }
    }
}
