#pragma once

#include <cstdint>
#include <vector>

class PhraseSpanList;
struct PhraseNode;
struct SentenceWordList;
struct SourceWord;
struct TargetWord;

// The phrase tree of a translated sentence in flat, position-based form: one record per phrase,
// bracket or inner split point, the children of a record forming a contiguous block after the
// block of its parent, and beside the records the source and output ranges of each.

// Record codes besides the phrase categories.
constexpr std::uint16_t kStructureRoot = 0x100;
constexpr std::uint16_t kStructureSplit = 0xC0;
constexpr std::uint16_t kStructureBracketed = 4095;
constexpr std::uint16_t kStructureBracketHead = 4094;
constexpr std::uint16_t kStructureUnplaced = 16;
constexpr std::uint16_t kNoDictionary = 0xFFFF;

struct StructureRecord {
    // While the tree is built: the source position (-1 for the root); afterwards the index of the
    // record's first range.
    std::int16_t first = 0;
    std::uint16_t sourceRangeCount = 0;
    std::uint16_t targetRangeCount = 0;  // these follow the source ranges
    std::uint16_t firstChild = 0;
    std::uint16_t childCount = 0;
    std::uint16_t dictionary = 0;  // dictionary number of the phrase's entry; 0xFFFF none
    std::uint16_t code = 0;        // phrase category or one of the codes above; a bracket's item code
    std::int32_t recordCount = 0;  // a phrase: 1 + its split points; a bracket: 1; the root: 0
    SourceWord* sourceWord = nullptr;
};

// A range of characters of the source or the output text.
struct TextRange {
    std::int16_t start = 0;
    std::int16_t length = 0;
};

// Fills records from the list's phrase tree (record 0 the root); 0 and no records without one.
int BuildStructureRecords(const SentenceWordList& list, std::vector<StructureRecord>& records);
// Makes the records of phrase's children under record parent, the first at next, and recurses;
// answers the next free index.
int AddChildStructureRecords(const PhraseNode& phrase, std::vector<StructureRecord>& records, int parent, int next);
// BuildStructureRecords, then the ranges of every record; answers the number of records.
int BuildStructureAndRanges(const SentenceWordList& list, std::vector<StructureRecord>& records, std::vector<TextRange>& ranges);
// Appends the merged ranges of a word's chain of pieces (of targets); answers how many (0 for null).
int AddSourceWordRanges(const SourceWord* word, std::vector<TextRange>& ranges);
int AddTargetWordRanges(const TargetWord* word, std::vector<TextRange>& ranges);
// Replaces spans by the typed phrase spans of the list's result, sorted; empty without a phrase
// tree.
void CollectPhraseSpans(const SentenceWordList& list, PhraseSpanList& spans);
