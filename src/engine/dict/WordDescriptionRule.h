#pragma once

#include "regex/JRegexp.h"
#include "table/MiniTable.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class JDDictSet;
class JDEntry;

// Word description rules correct the description of single dictionary words in the context of the
// sentence: when a word of a given class occurs in the analysed sentence and a regular expression
// over the sentence matches a stretch that covers it, the rule changes the word's part of speech or
// detailed part of speech, adds a restriction or identification code, or moves one English
// translation to the front. They come from the named table "WordDescriptionRule"; the sentence
// analyzer owns the table and applies the rules (analysis/WordDescriptionRuleApply.h).

// The key of a rule: headword, a tab, class label. A table row starts with the headword and the label
// as two blank-separated words.
struct WDRKey {
    std::string text;
    bool operator<(const WDRKey& other) const { return text < other.text; }
};
std::istream& operator>>(std::istream& in, WDRKey& key);

// The fields a rule sets (numbers of the code registry's fields).
enum WDRField : std::int32_t {
    kWDRNone = 0,
    kWDRPos = 4,
    kWDRDpos = 5,
    kWDRCase = 20,
    kWDRRinfo = 21,
    kWDREword = 26,
    kWDRJspec = 53,
};

// One rule: its expression, compiled once when the row is read, the field it sets and the value (or,
// for EWORD, the English word to move to the front). A row whose expression does not compile keeps
// an empty pattern and field 0; one whose code is unknown keeps field 0; neither ever applies.
class WDRData {
public:
    std::string pattern;
    std::int32_t field = kWDRNone;
    std::int32_t value = 0;
    std::string literal;

    // Reads the tab-separated fields after the label: the expression (slashes around it dropped), then
    // a quoted English word or a code symbol. What follows is ignored.
    void Parse(const std::string& fields);
    // True when a match of the expression in text begins at or before start and ends at or after
    // start + length; false for a span past the text or a rule that never applies.
    bool Matches(const std::string& text, std::uint32_t start, std::uint32_t length) const;
    // Applies the rule to entry (and, for JSPEC and RINFO, the entries chained to it); outCode is the
    // new part-of-speech code of the word's position, or 0 when the rule does not set one.
    void Apply(JDEntry& entry, std::int32_t& outCode) const;

private:
    mutable JRegexp m_regexp;
};
std::istream& operator>>(std::istream& in, WDRData& data);

using WDRTable = MiniTableMulti<WDRKey, WDRData>;

// The labels under which the rules of a word of this class code are kept, in the order they apply.
std::vector<std::string> WordDescriptionLabels(std::int32_t classCode);

// A new table filled from the set's table file, or null when the file has no "WordDescriptionRule".
// The caller frees it with DeleteWordDescriptionRuleTable.
WDRTable* LoadWordDescriptionRuleTable(const JDDictSet& set);
// Replaces the table's rows by those of the named table; false when the file has none.
bool ReadWordDescriptionRuleTable(WDRTable& table, const MtbFile& file, const std::string& name);
// Frees a table (nothing for null).
void DeleteWordDescriptionRuleTable(WDRTable* table);
