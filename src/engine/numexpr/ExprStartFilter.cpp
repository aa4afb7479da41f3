#include "numexpr/ExprStartFilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "numexpr/ExprRecognizer.h"

namespace {

// The symbols a parse reports: the outer tables' results, the numeral table's nested results.
constexpr int32_t kResultSymbol = 20000;
constexpr int32_t kNestedSymbol = 10000;

unsigned WideCode(const char* surface)
{
    const auto* p = reinterpret_cast<const unsigned char*>(surface);
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

// Symbols at or above floor with every symbol that reaches one of them through first daughters.
std::set<int32_t> LeadingSymbols(const ExprRuleTable& table, int32_t floor, bool& acceptAll)
{
    std::set<int32_t> leading;
    auto leads = [&](int32_t symbol) { return symbol >= floor || leading.count(symbol) != 0; };
    for (bool grown = true; grown;) {
        grown = false;
        for (const ExprRule& rule : table.rules) {
            if (rule.itemCount < 2 || rule.firstItem >= table.items.size()) {
                acceptAll = true;
                return leading;
            }
            if (leads(table.items[rule.firstItem].symbol) && !leads(rule.key)) {
                leading.insert(rule.key);
                grown = true;
            }
        }
    }
    return leading;
}

struct LeadSurface {
    const char* surface;
    unsigned tables;
};

// The lexicon surfaces of table that can lead to a result, with the tables they serve.
void AddSurfaces(const ExprRuleTable& table, int32_t floor, const std::set<int32_t>& leading, unsigned tables,
                 std::vector<LeadSurface>& out, bool& acceptAll)
{
    for (const ExprLexEntry& entry : table.lexicon) {
        if (entry.itemIndex >= table.items.size() || !entry.surface) {
            acceptAll = true;
            return;
        }
        const int32_t symbol = table.items[entry.itemIndex].symbol;
        if (symbol < floor && leading.count(symbol) == 0)
            continue;
        if (std::strlen(entry.surface) < 2) {
            acceptAll = true;
            return;
        }
        out.push_back({entry.surface, tables});
    }
}

}  // namespace

ExprStartFilter::ExprStartFilter(const ExprTableSet& set)
    : m_chars(65536, 0), m_leadFrom(65537, 0), m_longestFrom(65536, 0)
{
    for (unsigned b = 0x20; b <= 0x7F; ++b) {
        const char ascii[2] = {static_cast<char>(b), '\0'};
        char wide[3] = {};
        ExprToFullWidth(ascii, wide);
        m_asciiWide[b - 0x20] = static_cast<uint16_t>(WideCode(wide));
    }
    if (!set.table1 || !set.table2 || !set.table3) {
        m_acceptAll = true;
        return;
    }
    const std::set<int32_t> first = LeadingSymbols(*set.table1, kResultSymbol, m_acceptAll);
    const std::set<int32_t> third = LeadingSymbols(*set.table3, kResultSymbol, m_acceptAll);
    const std::set<int32_t> numerals = LeadingSymbols(*set.table2, kNestedSymbol, m_acceptAll);
    std::vector<LeadSurface> leads;
    AddSurfaces(*set.table1, kResultSymbol, first, kExprDatesTable, leads, m_acceptAll);
    AddSurfaces(*set.table3, kResultSymbol, third, kExprNamesTable, leads, m_acceptAll);
    // The nested numeral parse runs at the start of both outer parses; its tokens are its lexicon's
    // and the digit runs.
    AddSurfaces(*set.table2, kNestedSymbol, numerals, kExprBothTables, leads, m_acceptAll);
    if (m_acceptAll)
        return;
    std::stable_sort(leads.begin(), leads.end(), [](const LeadSurface& a, const LeadSurface& b) {
        return WideCode(a.surface) < WideCode(b.surface);
    });
    for (const LeadSurface& lead : leads) {
        const unsigned c = WideCode(lead.surface);
        m_chars[c] |= static_cast<uint8_t>(lead.tables);
        ++m_leadFrom[c + 1];
        m_leads.push_back({lead.surface, lead.tables});
        if (m_leads.back().surface.size() == 2)
            m_chars[c] |= static_cast<uint8_t>(lead.tables << kWholeLeadShift);
        m_longestFrom[c] = static_cast<uint16_t>(std::min<std::size_t>(
            std::max<std::size_t>(m_longestFrom[c], m_leads.back().surface.size()), UINT16_MAX));
    }
    for (unsigned c = 0; c < 65536; ++c)
        m_leadFrom[c + 1] += m_leadFrom[c];
    for (unsigned c = 0; c < 65536; ++c)
        if (CanBeginExprDigitRun(c))
            m_chars[c] = kExprBothTables;
    for (unsigned c = 0x824F; c <= 0x8258; ++c)  // ０ to ９
        m_chars[c] |= kDigitFirst;
    // Sets order their symbols: the first one of each is its least. Symbols far below 0 are no shape
    // the analysis covers.
    m_symbolBase = std::min({0, first.empty() ? 0 : *first.begin(), third.empty() ? 0 : *third.begin()});
    if (m_symbolBase < -kResultSymbol) {
        m_acceptAll = true;
        return;
    }
    m_symbolTables.assign(static_cast<std::size_t>(kResultSymbol - m_symbolBase), 0);
    for (const auto& [symbols, table] : {std::pair{&first, kExprDatesTable}, std::pair{&third, kExprNamesTable}})
        for (const int32_t symbol : *symbols)
            m_symbolTables[static_cast<std::size_t>(symbol - m_symbolBase)] |= static_cast<uint8_t>(table);
}

bool ExprStartFilter::CharMayStart(const char* text) const
{
    if (m_acceptAll || !text)
        return true;
    const unsigned c = FirstWideChar(text);
    return c == 0 || m_chars[c] != 0;
}

bool ExprStartFilter::SymbolMayStart(int32_t symbol) const
{
    return TablesForSymbol(symbol) != 0;
}

unsigned ExprStartFilter::LeadTablesForText(const char* text, unsigned c) const
{
    // The beginning of the recognizer's full-width input, as long as the longest lead and enough of
    // a digit run to meet a digit; cut when the text goes on.
    constexpr std::size_t kDigitProbe = 32;
    constexpr std::size_t kProbeCapacity = 256;
    const std::size_t longest = std::max<std::size_t>(m_longestFrom[c], CanBeginExprDigitRun(c) ? kDigitProbe : 0);
    const std::size_t limit = std::min(longest, kProbeCapacity);
    // Blanks stand before most words of a text with Latin letters in it, and a blank begins a digit
    // run only when a digit, a period or an operator follows the blanks. Where no lead begins with a
    // blank, the character after them decides, without the text's full-width form being made.
    if (c == kWideBlank && m_leadFrom[c] == m_leadFrom[c + 1])
        if (const std::optional<unsigned> tables = BlankTablesForText(text, limit))
            return *tables;
    // Most texts begin with double-byte characters that no digit run can start: as far as the probe
    // reaches, their full-width form is the text itself, and only the leads can match.
    if (!CanBeginExprDigitRun(c)) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        std::size_t bytes = 0;
        bool cut = false;
        while (p[bytes] && IsLeadByte(p[bytes])) {
            if (!p[bytes + 1])
                return kExprBothTables;  // the recognizer refuses such a text; no need to answer here
            if (bytes + 2 > limit) {
                cut = true;
                break;
            }
            bytes += 2;
        }
        if (cut || !p[bytes])
            return LeadTables(c, std::string_view(text, bytes), cut);
    }
    char source[kProbeCapacity + 1];
    std::size_t sourceBytes = 0;
    std::size_t wideBytes = 0;
    bool cut = false;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const bool ascii = *p >= 0x20 && *p <= 0x7F;
        const bool lead = IsLeadByte(*p);
        if (lead && !p[1])
            return kExprBothTables;  // the recognizer refuses such a text; no need to answer here
        const std::size_t in = lead ? 2 : 1;
        const std::size_t out = ascii || lead ? 2 : 1;
        if (wideBytes + out > limit) {
            cut = true;
            break;
        }
        source[sourceBytes] = static_cast<char>(p[0]);
        if (in == 2)
            source[sourceBytes + 1] = static_cast<char>(p[1]);
        sourceBytes += in;
        wideBytes += out;
        p += in;
    }
    source[sourceBytes] = '\0';
    char wideBuffer[2 * kProbeCapacity + 1];
    if (ExprToFullWidth(source, wideBuffer) != 0)
        return kExprBothTables;
    const std::string_view wide(wideBuffer, wideBytes);
    if (MayMakeExprDigitToken(wideBuffer, cut))
        return kExprBothTables;
    return LeadTables(c, wide, cut);
}

std::optional<unsigned> ExprStartFilter::BlankTablesForText(const char* text, std::size_t limit) const
{
    std::size_t wideBytes = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text);;) {
        if (wideBytes + 2 > limit)
            return std::nullopt;  // blanks as far as the probe reaches: the full probe decides
        const bool ascii = *p >= 0x20 && *p <= 0x7F;
        if (!ascii && !IsLeadByte(*p))
            return std::nullopt;  // a single-byte character keeps its own form: the full probe decides
        if (!ascii && !p[1])
            return kExprBothTables;  // the recognizer refuses such a text; no need to answer here
        const unsigned wide = ascii ? m_asciiWide[*p - 0x20] : (static_cast<unsigned>(p[0]) << 8) | p[1];
        if (wide != kWideBlank)
            return CanBeginExprDigitRun(wide) ? std::nullopt : std::optional<unsigned>(0u);
        wideBytes += 2;
        p += ascii ? 1 : 2;
    }
}

unsigned ExprStartFilter::LeadTables(unsigned c, std::string_view wide, bool cut) const
{
    unsigned tables = 0;
    for (uint32_t i = m_leadFrom[c]; i < m_leadFrom[c + 1]; ++i) {
        const Lead& lead = m_leads[i];
        if ((tables & lead.tables) == lead.tables)
            continue;
        // Every lead of c begins with it: the byte after it tells most of them apart at once.
        if (lead.surface.size() > 2 && wide.size() > 2 && lead.surface[2] != wide[2])
            continue;
        const bool matches = lead.surface.size() <= wide.size()
                                 ? wide.compare(0, lead.surface.size(), lead.surface) == 0
                                 : cut && lead.surface.compare(0, wide.size(), wide) == 0;
        if (matches)
            tables |= lead.tables;
    }
    return tables;
}

unsigned ExprStartFilter::TablesForSymbol(int32_t symbol) const
{
    if (m_acceptAll || symbol >= kResultSymbol)
        return kExprBothTables;
    return symbol < m_symbolBase ? 0 : m_symbolTables[static_cast<std::size_t>(symbol - m_symbolBase)];
}

const ExprStartFilter& CurrentExprStartFilter()
{
    struct Cached {
        ExprTableSet set{};
        std::size_t sizes[6] = {};
        std::unique_ptr<ExprStartFilter> filter;
    };
    static Cached cached;
    const ExprTableSet& set = CurrentExprTables();
    const std::size_t sizes[6] = {
        set.table1 ? set.table1->lexicon.size() : 0, set.table1 ? set.table1->rules.size() : 0,
        set.table2 ? set.table2->lexicon.size() : 0, set.table2 ? set.table2->rules.size() : 0,
        set.table3 ? set.table3->lexicon.size() : 0, set.table3 ? set.table3->rules.size() : 0};
    if (!cached.filter || cached.set.table1 != set.table1 || cached.set.table2 != set.table2 ||
        cached.set.table3 != set.table3 || !std::equal(sizes, sizes + 6, cached.sizes)) {
        cached.filter = std::make_unique<ExprStartFilter>(set);
        cached.set = set;
        std::copy(sizes, sizes + 6, cached.sizes);
    }
    return *cached.filter;
}
