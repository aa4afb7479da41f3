#pragma once

#include "dict/SemanticFeature.h"

#include <cstdint>
#include <string>
#include <vector>

class MtbFile;
struct PhraseNode;

// One row of the English relative table: the relative word an antecedent of a semantic category
// takes in an English case.
struct RelativeInfo {
    SemanticFeature feature;        // the antecedent's category; 0 ends the table
    std::int32_t englishCase = 0;   // 0 any, 129 subject, 130 possessive, 131 object
    std::int32_t wordClass = 87;    // the relative word's class (85 RP, 86 RI, 87 RD)
    std::string word;               // an empty word ends the table
};

// Reads the table "EnglishRelativeTable" of tables (rows: a unique number, the word, a class symbol
// of the code registry, a semantic category symbol, a case name) and makes its rows current in file
// order. False when the table is missing or repeats a key (the rows current before stay); true
// with no rows for an empty table. Process-wide; not thread-safe.
bool LoadEnglishRelativeTable(const MtbFile& tables);
// Forgets the rows (FindRelativeInfo then answers the empty default row).
void FreeEnglishRelativeTable();
// The current rows in file order, without the closing default row.
const std::vector<RelativeInfo>& EnglishRelativeRows();

// The row of the relative word for an antecedent in wantedCase: the first row from the second on
// whose case fits (a row of case 0 fits any case, except in modes 257 and 258 where it fits only
// case 0) and whose category covers one of the categories of the antecedent's current candidate;
// the walk stops at a row with an empty word or no category. The first row when none fits, and an
// empty row when the table has no rows. The row stays valid until the table is loaded or freed.
const RelativeInfo& FindRelativeInfo(const PhraseNode* antecedent, int wantedCase, int mode);
