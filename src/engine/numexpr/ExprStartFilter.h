#pragma once

#include <cstdint>
#include <vector>

#include "numexpr/ExprChart.h"

// What can stand at the first character of a recognized expression under a set of tables. A result
// is an edge at the text's start whose leftmost token lies there too, and a rule chains a mother to
// its first daughter only; so the tokens that can lead to a result are those whose symbol reaches a
// result symbol through first daughters. Their lexicon surfaces and the digit runs of the nested
// numerals give the first characters; the dictionary words that can lead are known by their symbol.
// The filter never rejects a text that would give a result; it may accept one that gives none.
class ExprStartFilter {
public:
    explicit ExprStartFilter(const ExprTableSet& set);

    // False only when no lexicon entry or digit run that could lead to a result begins text.
    bool CharMayStart(const char* text) const;
    // False only when a word of this symbol at the start cannot lead to a result.
    bool SymbolMayStart(int32_t symbol) const;

private:
    std::vector<bool> m_chars;       // by full-width double-byte code
    std::vector<int32_t> m_symbols;  // sorted; symbols below the result range that can lead to one
    bool m_acceptAll = false;        // the tables have a shape the analysis does not cover
};

// The filter of the current tables, rebuilt when another set is made current.
const ExprStartFilter& CurrentExprStartFilter();
