/*
 * Keeps one process-wide table of relative words and picks the row that suits an antecedent's
 * category and a wanted case. Loading parses each row's text columns through the stream operator,
 * turns symbols and names into codes and closes the rows with a default row; freeing leaves the
 * default row alone. The count leaves that row out, so listing and searching stop before it, while
 * the front row exists to be returned when nothing fits.
 */
#include "generate/EnglishRelativeTable.h"

#include "analysis/PhraseNode.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "generate/SjisLiteral.h"
#include "table/MiniTable.h"

#include <algorithm>
#include <istream>
#include <sstream>

namespace {

constexpr std::int32_t kDefaultClass = 87;

struct RelativeTable {
    std::vector<RelativeInfo> rows;  // the file's rows, then the default row
    std::size_t count = 0;
};

RelativeTable& Table()
{
    static RelativeTable table;
    // Before the first load the default row is put in here, so rows.front() is valid from the
    // start.
    if (table.rows.empty())
        table.rows.emplace_back();
    return table;
}

std::int32_t CaseOfName(const std::string& name)
{
    static const std::string subject = SjisLiteral("英主格");
    static const std::string possessive = SjisLiteral("英所有格");
    static const std::string object = SjisLiteral("英目的格");
    if (name == subject)
        return 129;
    if (name == possessive)
        return 130;
    if (name == object)
        return 131;
    // An unknown or missing name gives 0, which the search reads as any case.
    return 0;
}

std::int32_t ClassOfSymbol(const std::string& symbol)
{
    if (symbol.empty())
        return kDefaultClass;
    const JDNameEntry* entry = jdcode_lookup(symbol, true);
    return entry != nullptr && entry->code != nullptr ? JDCodeValue(entry->code) : kDefaultClass;
}

// The text columns of a row as the keyed table reads them.
struct RelativeRowText {
    RelativeInfo info;
};

// Splits the rest of the line at white space; columns missing at the end stay empty and give class
// 87, no category and case 0.
std::istream& operator>>(std::istream& in, RelativeRowText& value)
{
    std::string rest;
    std::getline(in, rest);
    std::istringstream fields(rest);
    std::string symbol;
    std::string category;
    std::string caseName;
    fields >> value.info.word >> symbol >> category >> caseName;
    value.info.wordClass = ClassOfSymbol(symbol);
    value.info.feature = category.empty() ? SemanticFeature{} : SemanticFeature::FromName(category);
    value.info.englishCase = CaseOfName(caseName);
    // getline sets failbit when nothing follows the key; clearing it keeps such a row from
    // counting as a read error, while the other state bits stay.
    in.clear(in.rdstate() & ~std::ios::failbit);
    return in;
}

// One of the candidate's categories is the row's category or lies under it.
bool CandidateCovers(const PhraseCandidate& candidate, const SemanticFeature& feature)
{
    const auto& numbers = candidate.features.Numbers();
    return std::any_of(numbers.begin(), numbers.end(), [&](std::int16_t n) {
        return SemanticFeature::IsSameOrUnder(n, feature.Number());
    });
}

}  // namespace

bool LoadEnglishRelativeTable(const MtbFile& tables)
{
    // The rows are read into a local table first, so a failed load returns before the current ones
    // are touched.
    MiniTable<int, RelativeRowText> keyed;
    if (!keyed.Load(tables, "EnglishRelativeTable"))
        return false;
    RelativeTable& table = Table();
    table.rows.clear();
    for (const auto& row : keyed.rowsInOrder)
        table.rows.push_back(row.second.info);
    table.count = table.rows.size();
    table.rows.emplace_back();
    return true;
}

void FreeEnglishRelativeTable()
{
    RelativeTable& table = Table();
    table.rows.assign(1, RelativeInfo{});
    table.count = 0;
}

const std::vector<RelativeInfo>& EnglishRelativeRows()
{
    static std::vector<RelativeInfo> rows;
    const RelativeTable& table = Table();
    // Each call refills the same static vector, so a reference from an earlier call shows the new
    // contents.
    rows.assign(table.rows.begin(), table.rows.begin() + static_cast<std::ptrdiff_t>(table.count));
    return rows;
}

const RelativeInfo& FindRelativeInfo(const PhraseNode* antecedent, int wantedCase, int mode)
{
    const RelativeTable& table = Table();
    const PhraseCandidate* candidate = antecedent != nullptr ? antecedent->GetCurrentCandidate() : nullptr;
    // The walk starts at 1 because row 0 is the answer when no other row fits.
    for (std::size_t i = 1; i < table.count; ++i) {
        const RelativeInfo& row = table.rows[i];
        if (row.word.empty() || !row.feature.IsValid())
            break;
        // With wantedCase 129 a row of case 0 fits in mode 0, but in mode 257 it is compared as it
        // stands, and 0 against 129 skips it.
        const bool anyCase = row.englishCase == 0 && mode != 257 && mode != 258;
        if (!anyCase && row.englishCase != wantedCase)
            continue;
        if (candidate != nullptr && CandidateCovers(*candidate, row.feature))
            return row;
    }
    return table.rows.front();
}
