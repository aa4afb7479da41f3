/*
 * Turns rows of a rule table into compiled rules and tests whether a rule covers a given word of a
 * sentence. The key operator takes the first two words of a row and the data operator takes all
 * that follows, so the key must be read first. Parse leaves a row it cannot use in a state that
 * Matches refuses.
 */
#include "dict/WordDescriptionRule.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "text/SJISText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::int32_t kNoun = 16;
constexpr std::int32_t kVerb = 33;
constexpr std::int32_t kAdjective = 34;
constexpr std::int32_t kAdverb = 48;

// The next field: leading tabs skipped, then up to the next tab or the end.
std::string NextField(const std::string& fields, std::size_t& at)
{
    while (at < fields.size() && fields[at] == '\t')
        ++at;
    // In the last field find answers npos, which min turns into the end of the text.
    const std::size_t stop = std::min(fields.find('\t', at), fields.size());
    std::string field = fields.substr(at, stop - at);
    at = stop;
    return field;
}

}  // namespace

std::istream& operator>>(std::istream& in, WDRKey& key)
{
    std::string headword;
    std::string label;
    in >> headword >> label;
    key.text = headword + "\t" + label;
    return in;
}

std::istream& operator>>(std::istream& in, WDRData& data)
{
    // Unformatted reading keeps the tabs between the fields; it runs to the end of the stream,
    // which must therefore hold a single row.
    const std::string fields(std::istreambuf_iterator<char>(in), {});
    data.Parse(fields);
    return in;
}

void WDRData::Parse(const std::string& fields)
{
    std::size_t at = 0;
    std::string expression = NextField(fields, at);
    if (expression.size() > 2 && expression.front() == '/' && expression.back() == '/')
        expression = expression.substr(1, expression.size() - 2);
    const std::string second = NextField(fields, at);
    pattern.clear();
    field = kWDRNone;
    value = 0;
    literal.clear();
    if (!m_regexp.Compile(expression))
        return;
    pattern = expression;
    if (second.size() >= 2 && second.front() == '"' && second.back() == '"') {
        literal = second.substr(1, second.size() - 2);
        field = kWDREword;
        return;
    }
    const JDNameEntry* code = jdcode_lookup(second, false);
    if (code == nullptr || code->code == nullptr)
        return;
    field = code->code->field;
    value = code->code->hasValue ? code->code->value : code->code->id;
}

bool WDRData::Matches(const std::string& text, std::uint32_t start, std::uint32_t length) const
{
    // Summed in 64 bits, since a start near the 32-bit limit plus length would wrap to a small end
    // and pass the size test.
    const std::uint64_t end = static_cast<std::uint64_t>(start) + length;
    if (end > text.size() || pattern.empty() || field == kWDRNone || !m_regexp.isValid())
        return false;
    std::size_t base = 0;
    while (base < text.size() && m_regexp.Match(text.c_str() + base)) {
        const std::size_t matchStart = base + m_regexp.GetMatchPosition(0);
        const std::size_t matchEnd = matchStart + m_regexp.GetMatchLength(0);
        if (matchStart <= start && matchEnd >= end)
            return true;
        if (matchStart >= text.size())
            return false;
        // The search resumes one character after the match's start, not after its end, so
        // overlapping matches are tried too. The minimum of 1 keeps the loop moving.
        base = matchStart + std::max<std::size_t>(SJISCharAtByte(text, matchStart).Length(), 1);
    }
    return false;
}

std::vector<std::string> WordDescriptionLabels(std::int32_t classCode)
{
    // Exact codes go first: 16, 33, 34 and 48 are all 0 under the mask 0x0F00 and would come out
    // as X. Other codes go by that digit, so 0x0134 gives JO and JSKAK, and 0x1010 gives JD.
    switch (classCode) {
    case kNoun:
        return {"N"};
    case kVerb:
        return {"V"};
    case kAdjective:
        return {"A"};
    case kAdverb:
        return {"D"};
    default:
        break;
    }
    switch (classCode & 0x0F00) {
    case 0x0000:
        return {(classCode & 0xF000) != 0 ? "JD" : "X"};
    case 0x0100:
        return {"JO", "JSKAK"};
    case 0x0500:
        return {"JO", "JSSET"};
    case 0x0600:
        return {"JO", "JSHO"};
    case 0x0700:
        return {"JO", "JSHOTAI"};
    case 0x0900:
        return {"JO", "JSTAI"};
    default:
        return {"JO"};
    }
}

WDRTable* LoadWordDescriptionRuleTable(const JDDictSet& set)
{
    auto* table = new WDRTable;
    if (!ReadWordDescriptionRuleTable(*table, set.TableFile(), "WordDescriptionRule")) {
        delete table;
        return nullptr;
    }
    return table;
}

bool ReadWordDescriptionRuleTable(WDRTable& table, const MtbFile& file, const std::string& name)
{
    return table.Load(file, name);
}

void DeleteWordDescriptionRuleTable(WDRTable* table)
{
    delete table;
}
