#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"

// What can stand at the first character of a recognized expression under a set of tables. A result
// is an edge at the text's start whose leftmost token lies there too, and a rule chains a mother to
// its first daughter only; so the tokens that can lead to a result are those whose symbol reaches a
// result symbol through first daughters. Their lexicon surfaces and the digit runs of the nested
// numerals give the first characters; the dictionary words that can lead are known by their symbol.
// Each outer table is answered for on its own, since most texts can begin a result of one at most.
// The filter never rejects a text that would give a result; it may accept one that gives none.
class ExprStartFilter {
public:
    explicit ExprStartFilter(const ExprTableSet& set);

    // False only when no lexicon entry or digit run that could lead to a result begins text.
    bool CharMayStart(const char* text) const;
    // False only when a word of this symbol at the start cannot lead to a result.
    bool SymbolMayStart(int32_t symbol) const;

    // The outer tables (kExprDatesTable, kExprNamesTable) whose parse of text, a sentence from the
    // position on, could give a result through a leading lexicon entry or nested numeral found at
    // its start: the whole surface is matched, not only its first character. A recognition over a
    // shorter stretch of the same text finds no more.
    unsigned TablesForText(const char* text) const;
    // The outer tables in which a dictionary word of this symbol at the start could lead to a result.
    unsigned TablesForSymbol(int32_t symbol) const;

private:
    // The tables of the leads of first character c that match wide, the beginning of a text's
    // full-width form (cut: the text goes on after it).
    unsigned LeadTables(unsigned c, std::string_view wide, bool cut) const;

    struct Lead {
        std::string surface;  // full-width
        unsigned tables;
    };
    std::vector<uint8_t> m_chars;      // by full-width double-byte code: the tables it may begin
    std::vector<Lead> m_leads;         // by first character, then as the tables list them
    std::vector<uint32_t> m_leadFrom;  // by full-width code: the first of its leads in m_leads
    std::vector<uint16_t> m_longestFrom;  // by full-width code: the longest of its leads in bytes
    // By symbol from m_symbolBase up to the result range: the tables it can lead to a result in.
    std::vector<uint8_t> m_symbolTables;
    int32_t m_symbolBase = 0;
    bool m_acceptAll = false;           // the tables have a shape the analysis does not cover
};

// The filter of the current tables, rebuilt when another set is made current.
const ExprStartFilter& CurrentExprStartFilter();
