#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PhraseNode;
class JEKakari;

// The caller's analysis hints, the name lists of the property "NameLister" and the name-list pass
// over the phrase pool. All values are process-wide (AnalysisValues.h); not thread-safe.

// One hint entry: two 32-bit values.
struct AnalysisHintEntry {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// The caller's hint block, fields in this order. count: the number of entries going in; on export
// the capacity going in and the number written coming out.
struct AnalysisHints {
    std::int32_t acceptableCost = 0;
    std::int32_t candidatesPerPhrase = 0;
    std::int32_t count = 0;
    AnalysisHintEntry* entries = nullptr;
};

constexpr std::size_t kMaxAnalysisHints = 256;
constexpr std::int32_t kHintTableEnd = 32767;

// The installed entries followed by the end entry (second 32767): room for 257.
const std::array<AnalysisHintEntry, kMaxAnalysisHints + 1>& AnalysisHintTable();

// Installs the block's values and its first min(count, 256) entries, then the end entry. A null
// block, a count below 1 or a null entry pointer install no hints (both values 0). Sets the last
// analysis mode to mode.
void SetAnalysisHints(const AnalysisHints* hints, std::int32_t mode);
// Installs no hints and leaves the last analysis mode as it is.
void ClearAnalysisHints();
// Writes the last result cost and candidates per phrase into the block, then, for tree (the selected
// result, may be null), up to count entries: per phrase its category and start, then per item its
// code and offset, children before their head. count receives the number written (0 for a negative
// capacity or a null entry pointer). Answers the last analysis mode; nothing is written for a null block.
std::int32_t ExportAnalysisHints(AnalysisHints* hints, const PhraseNode* tree);

// Name lists: one slot for each name code 901 to 908, the codes to try for a name span of that
// code, in order.
bool IsNameListerCode(std::int32_t code);
// Resets every slot to its own code, then fills the slots of the value's records (";" between
// records, blanks between fields): a record names its code first and up to ten codes after it.
// Records with fewer than two fields or a first field that is no name code are skipped, and so are
// fields past the int range.
void ApplyNameListerValue(const std::string& value);
// The list of a code's slot (without the ending -1); empty when the slot was never filled.
std::vector<std::int32_t> NameListSlot(std::int32_t code);

// A built-in name class or name rule: code, semantic feature (0: any), strict.
struct NameClass {
    std::int32_t code;
    std::int32_t feature;
    bool strict;
};
// The name class of a code, null when it has none.
const NameClass* FindNameClass(std::int32_t code);
// 0 when a reading with these categories and strict flag fits record; 1 for a category mismatch,
// 2 for a strictness mismatch.
int MatchesNameClass(const NameClass& record, const std::vector<std::int16_t>& categories, bool strictReading);
// Whether node's current reading may take code: true for codes that are no name codes, false for a
// node that is no noun, true for a code without name class.
bool IsCompatibleWithName(std::int32_t code, const PhraseNode& node);
// Settles the span code of every name phrase of the analyzer's pool by the name lists and rules.
void ApplyNameLists(JEKakari& analyzer);
