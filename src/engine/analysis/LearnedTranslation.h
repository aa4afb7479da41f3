#pragma once

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <cstdint>
#include <string>

class JDCodeTable;
class JDDictSet;
class JLDFile;

// Learned translations: the translation a user chose for a phrase, kept in the learning store (a
// .jld keyed store) under a key naming the phrase's entry and the shape of its selected reading,
// and made the phrase's current translation by later analyses. Values are texts of fields ended by
// the byte 0x08; a code is written as its index in the store's code table, or by name when the table
// lacks it. Readers never size anything from a count in the record: a count beyond the fields
// present fails the read. Not thread-safe.

// The two keys of a record: the name form (written and read first) and the number form (read
// only). Both empty without a candidate and a pattern.
struct LearnedKeys {
    std::string name;
    std::string number;
};
// With candidate set its members make the key, else pattern's case elements.
LearnedKeys MakeLearnedKey(const JDEntry& entry, const PhraseCandidate* candidate, const JDPattern* pattern,
                           const JDCodeTable* table);

// The marker of the dictionary a translation came from: "!@#$" system, "%^&*" user, "*LOC" local
// analysis, the file name for a replacement dictionary; empty (not learned) for other kinds.
std::string LearnedSourceMarker(const JDOrigin& origin, const JDDictSet* set);
// The name-form value of trans; carrier (may be null) decides which slot elements are written.
std::string SerializeLearnedTranslation(const std::string& marker, const PhraseCandidate* carrier,
                                        const JDTrans& trans, JDCodeTable* table);
// Parses a name-form value into trans and marker; false (trans unchanged) when it breaks the form.
bool ReadLearnedTranslation(const std::string& value, const JDCodeTable* table, std::int32_t entryPos,
                            JDTrans& trans, std::string& marker);
// Parses a number-form value (at most 10,000 bytes); false when it breaks the form.
bool ReadNumberFormTranslation(const std::string& value, JDTrans& trans, std::string& marker);

// Writes node's current translation to the store: 1 written, 0 nothing to learn (no reading, no
// elements, a translation of a kind that is not learned), -1 when the store refused.
int LearnTranslation(JLDFile* store, const JDDictSet* set, PhraseNode& node);
// Deletes node's learned record under both keys: 0; -4012 when the store is not open or is read-only,
// -9998 for a node without entry or reading, -4016 when neither key had a record. A node using the
// learned translation goes back to its pattern's first translation.
int ForgetTranslation(JLDFile* store, PhraseNode& node);
// Makes the learned translation of node (when the store has one whose marker names an open
// dictionary) its current translation, in the spare slot of its pattern: 1 applied, else 0. A
// marker is only compared with the names of open dictionaries; nothing is opened by it.
int ApplyLearnedTranslation(JLDFile& store, const JDDictSet& set, PhraseNode& node, const JDOrigin& origin);

// The store is open and may be written.
bool IsLearningStoreWritable(const JLDFile* store);
// ApplyLearnedTranslation on every phrase of a finished tree when the dictionary set has a learning
// store open (which is refreshed first); phrases with feature 11 are readied for it.
void ApplyLearnedToTree(PhraseNode& root, JDDictSet* set);
