#pragma once

#include <cstdint>
#include <optional>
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
    // shorter stretch of the same text finds no more. Asked at every position of a text, where most
    // first characters begin no lead: those are answered here.
    unsigned TablesForText(const char* text) const
    {
        if (m_acceptAll || !text)
            return kExprBothTables;
        const unsigned c = FirstWideChar(text);
        if (c == 0)
            return kExprBothTables;
        const unsigned tables = m_chars[c];
        if (tables == 0)
            return 0;
        if ((tables & kDigitFirst) != 0)
            return kExprBothTables;
        // A double-byte character that is a lead of its own in every table it may begin matches
        // that lead whatever follows it: the rest of the text cannot add a table.
        if (IsLeadByte(static_cast<unsigned char>(text[0])) && (tables >> kWholeLeadShift) == (tables & kExprBothTables))
            return tables & kExprBothTables;
        return LeadTablesForText(text, c);
    }
    // The outer tables in which a dictionary word of this symbol at the start could lead to a result.
    unsigned TablesForSymbol(int32_t symbol) const;

private:
    // The full-width form of text's first character as the recognizer converts it, or 0 when it is no
    // double-byte character. An ASCII character's form is read from the filter's table.
    unsigned FirstWideChar(const char* text) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        if (p[0] >= 0x20 && p[0] <= 0x7F)
            return m_asciiWide[p[0] - 0x20];
        return IsLeadByte(p[0]) && p[1] ? (static_cast<unsigned>(p[0]) << 8) | p[1] : 0;
    }
    static bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    // TablesForText for a text whose first character c (full-width) begins a lead.
    unsigned LeadTablesForText(const char* text, unsigned c) const;

    // LeadTablesForText for a text that begins with a blank, where no lead does: no table when the
    // first character after the blanks cannot go on with a digit run; nullopt when only the text's
    // full-width form can tell.
    std::optional<unsigned> BlankTablesForText(const char* text, std::size_t limit) const;

    // The tables of the leads of first character c that match wide, the beginning of a text's
    // full-width form (cut: the text goes on after it).
    unsigned LeadTables(unsigned c, std::string_view wide, bool cut) const;

    struct Lead {
        std::string surface;  // full-width
        unsigned tables;
    };
    // In m_chars beside the tables: a digit, which begins a digit run in both tables whatever follows.
    static constexpr uint8_t kDigitFirst = 0x80;
    // In m_chars above the tables, shifted by this: the tables of the leads that are the character
    // alone (set only for a character that begins no digit run).
    static constexpr unsigned kWholeLeadShift = 2;
    static constexpr unsigned kWideBlank = 0x8140;  // what the recognizer makes of a blank
    uint16_t m_asciiWide[0x60] = {};   // by ASCII byte from 0x20: its full-width code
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
