#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Dictionary-form endings. Dictionaries store verbs and adjectives by their stem; a word in its
// dictionary form (書く) is found by stripping a known ending (く) and checking that the ending
// belongs to the conjugation type of the stem's record. The ending table drives this: each row
// holds a Shift-JIS ending, in which "？" matches any two-byte character, the word class and the
// conjugation type of the stem, and how many characters at its end are not part of the stored key.
//
// Codes are global code numbers of the installed code registry (codes/JDCodeRegistry.h), named
// here by their symbols; without a registry every symbol's code is 0.

struct JDEndingRow {
    const char* ending;
    const char* classSymbol;
    const char* conjSymbol;
    int32_t strip;
};

// The 71 rows, searched first to last.
const std::vector<JDEndingRow>& JDEndingTable();

// The code of a symbol in the installed registry; 0 when unknown or without a registry.
int32_t JDSymbolCode(const char* symbol);
// The code of the conjugation type "OO" (no conjugation).
int32_t JDNoConjugationCode();
// The internal value of a conjugation-type symbol (the index of its suffix list; "OO" 0), -1 for
// a symbol that is no conjugation type.
int32_t JDConjTypeValue(const std::string& symbol);
// The internal value (form bits) of an inflected-form code, 0 when unknown.
int32_t JDFormValue(int32_t code);

struct JDEndingSpec;

// A walk over the ending table with optional restrictions; after a match it holds the class,
// conjugation type and strip count of the matching row.
class JDEndingFilter {
public:
    JDEndingFilter() { Init(); }

    // First row, no restrictions.
    void Init();
    // All restrictions of spec off.
    static void Clear(JDEndingSpec& spec);
    void SetClass(int32_t code);
    // 0 stands for "OO".
    void SetConjType(int32_t code);
    void SetStrip(int32_t count);
    // Restrict by symbol; false (the restriction still in force) when the symbol is unknown or of
    // another field than POS (respectively IT). An empty conjugation symbol stands for "OO".
    bool SetClassByName(const std::string& symbol);
    bool SetConjTypeByName(const std::string& symbol);

    // The next row, from the current one on, whose ending matches the end of text[0, length):
    // compared two bytes at a time from the end; with the conjugation type restricted only the
    // last strip-count characters are compared. False when no row is left.
    bool Next(const char* text, std::size_t length);
    bool Next(const std::string& text) { return Next(text.data(), text.size()); }

    int32_t classCode = 0;
    int32_t conjType = 0;
    int32_t strip = 0;
    bool useClass = false;
    bool useConjType = false;
    bool useStrip = false;
    // Next row to examine; the table's size once finished.
    std::size_t row = 0;

private:
    bool RowMatches(const JDEndingRow& r, const char* text, std::size_t length) const;
};

namespace JDEnding {
int32_t GetClass(const JDEndingFilter& filter);
int32_t GetConjType(const JDEndingFilter& filter);
int32_t GetStripCount(const JDEndingFilter& filter);
// Symbol of the class of the last match, empty when the registry has none.
std::string GetClassName(const JDEndingFilter& filter);
// Symbol of the conjugation type of the last match, "OO" when the registry has none.
std::string GetConjTypeName(const JDEndingFilter& filter);
}  // namespace JDEnding

// Restrictions of a filter before one is started; a default spec has none.
struct JDEndingSpec {
    int32_t classCode = 0;
    int32_t conjType = 0;
    int32_t strip = 0;
    bool useClass = false;
    bool useConjType = false;
    bool useStrip = false;
};

struct JDEndingMatch {
    int32_t classCode;
    int32_t conjType;
    int32_t strip;
    bool operator==(const JDEndingMatch&) const = default;
};

// Every row that matches the end of word under spec (a restricted conjugation type of 0 is "OO").
void JDFindEndingRows(const std::string& word, std::vector<JDEndingMatch>& rows, const JDEndingSpec& spec);
// The dictionary-form ending of a conjugation type's internal value: the last strip characters
// of the first row of that type ("く" for K5, "する" for S1); empty for 0 or a type without rows.
void JDGetEndingOfConjType(int32_t value, std::string& out);

// One inflection suffix of a conjugation type: Shift-JIS text (null for the bare stem, always the
// last row) and the inflected-form bits it gives.
struct JDConjSuffix {
    const char* text;
    uint32_t forms;
};
// The suffix list of a conjugation type's internal value; null for 0, 24, 47-50 and beyond 50.
const std::vector<JDConjSuffix>* JDGetConjSuffixes(int32_t index);
