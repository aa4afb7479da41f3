#pragma once

#include "dict/JDBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One dictionary-form look-up: the word, the exact query of the current step, the strip counts
// that some ending of the table allows for the word, and the current step (characters stripped).
class JDWordLookup {
public:
    JDWordLookup() = default;
    explicit JDWordLookup(const std::string& word) { SetWord(word); }

    // Starts over with word: collects its strip counts, step 0, the query keyed by the word.
    void SetWord(const std::string& word);

    std::string word;
    JDQuery query;
    // Bit k: some row with strip count k matches the end of the word.
    std::vector<bool> stripCounts;
    int32_t step = 0;
    // Records of the class LOCT may be returned (at step 0 only).
    bool acceptLoct = false;
};

// Bit k set: some row of the ending table with strip count k matches the end of word.
std::vector<bool> JDStripCounts(const std::string& word);
// word without its last k two-byte characters; empty when it is shorter.
std::string JDWithoutLastChars(const std::string& word, int32_t k);

// The global class, conjugation-type and inflected-form codes of a record (0 when it has none).
int32_t JDRecordClass(const JDRecord& record);
int32_t JDRecordConjType(const JDRecord& record);
int32_t JDRecordForm(const JDRecord& record);

// JDBase::FindWord on any dictionary d: the next record of d that is a dictionary form of the
// look-up's word: found under the word itself, or under the word without the last k characters
// where an ending with strip count k fits the record's class and conjugation type. Inflected
// records count only as the word itself, in their final or attributive form. The look-up keeps its
// place for the next call; null when no record is left. The caller owns the record.
//
// JDBase::DeleteWord on d: deletes every record of d that is a dictionary form of word; with
// classCode 0 or more only records of that class and conjugation type (0 or "OO" for none). The
// number deleted, or -2004 when a deletion fails.
