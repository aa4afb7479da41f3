#include "numexpr/ExprStartFilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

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

void AddSurfaces(const ExprRuleTable& table, int32_t floor, const std::set<int32_t>& leading,
                 std::vector<bool>& chars, bool& acceptAll)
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
        chars[WideCode(entry.surface)] = true;
    }
}

// The full-width form of text's first character as the recognizer converts it, or 0 when it is no
// double-byte character.
unsigned FirstWideChar(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] >= 0x20 && p[0] <= 0x7F) {
        char ascii[2] = {static_cast<char>(p[0]), '\0'};
        char wide[3] = {};
        return ExprToFullWidth(ascii, wide) == 0 ? WideCode(wide) : 0;
    }
    const bool lead = (p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC);
    return lead && p[1] ? (static_cast<unsigned>(p[0]) << 8) | p[1] : 0;
}

}  // namespace

ExprStartFilter::ExprStartFilter(const ExprTableSet& set) : m_chars(65536, false)
{
    if (!set.table1 || !set.table2 || !set.table3) {
        m_acceptAll = true;
        return;
    }
    const std::set<int32_t> first = LeadingSymbols(*set.table1, kResultSymbol, m_acceptAll);
    const std::set<int32_t> third = LeadingSymbols(*set.table3, kResultSymbol, m_acceptAll);
    const std::set<int32_t> numerals = LeadingSymbols(*set.table2, kNestedSymbol, m_acceptAll);
    AddSurfaces(*set.table1, kResultSymbol, first, m_chars, m_acceptAll);
    AddSurfaces(*set.table3, kResultSymbol, third, m_chars, m_acceptAll);
    // The nested numeral parse runs at the start of both outer parses; its tokens are its lexicon's
    // and the digit runs.
    AddSurfaces(*set.table2, kNestedSymbol, numerals, m_chars, m_acceptAll);
    for (unsigned c = 0; c < 65536; ++c)
        if (CanBeginExprDigitRun(c))
            m_chars[c] = true;
    std::set<int32_t> symbols = first;
    symbols.insert(third.begin(), third.end());
    m_symbols.assign(symbols.begin(), symbols.end());
}

bool ExprStartFilter::CharMayStart(const char* text) const
{
    if (m_acceptAll || !text)
        return true;
    const unsigned c = FirstWideChar(text);
    return c == 0 || m_chars[c];
}

bool ExprStartFilter::SymbolMayStart(int32_t symbol) const
{
    return m_acceptAll || symbol >= kResultSymbol || std::binary_search(m_symbols.begin(), m_symbols.end(), symbol);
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
