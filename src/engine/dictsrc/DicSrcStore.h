#pragma once

#include <string>

// Storing parsed entries into dictionaries: the process-wide replace mode and the preparation of
// a dictionary file to store into.

// Sets the replace mode (stored entries of a headword give way to the new ones) and answers the
// previous mode.
int dicsrc_set_replace_mode(int flag);
int dicsrc_replace_mode();

// Makes sure a user dictionary (kind 1) exists at path: 0 when one was created, -2 when one is
// already there and overwrite is clear, -1 when it cannot be created or the path holds a file that
// is not such a dictionary. A dictionary of kind 1 is made anew only with overwrite; nothing else
// is ever overwritten.
int dicsrc_prepare_dictionary(const std::string& path, bool overwrite);

class JDBase;
class JDDictSet;
class JDFile;
class JDRecord;
struct DicSrcArea;
struct JDOrigin;

// Stores every headword record of the area that has a pattern and whose headword ending fits its
// part of speech and inflection type, as one record keyed by the headword's stem. In replace mode
// the stored records of the headword with the same class and conjugation type give way, but only
// after every new record was added: a refused add leaves the stored entries as they were (records
// added before it stay). False when adding or deleting fails.
bool dicsrc_store_entries(JDFile* file, const char* headwordText, const DicSrcArea* area);
// Replaces every stored record of the headword by the area's records: the new ones are added
// first, the old ones given up afterwards. False for null arguments or a failed add or delete.
bool dicsrc_register_line(JDFile* file, const char* headwordText, const DicSrcArea* area);
// Reads the stored records of the headword whose class and conjugation type equal those of a
// headword record of the area into that record, their patterns after the existing ones. False
// when the area has no headword record. *complete (when given) turns false when a pool of the area
// ran out and items were dropped: an area in that state must not replace stored entries.
bool dicsrc_merge_stored(JDBase* dictionary, const char* headwordText, DicSrcArea* area, bool* complete = nullptr);
// Resets the area to the headword and reads its stored records from the dictionary of origin (or
// from every dictionary of the set for an origin that names none). True when some headword record
// holds an entry afterwards. *complete as for dicsrc_merge_stored.
bool dicsrc_load_entry(JDDictSet* set, const JDOrigin& origin, const char* headwordText, DicSrcArea* area,
                       bool* complete = nullptr);
// Resets the area and reads one record into headword record 0, its headword the key and the
// ending of its conjugation type. False when the area could not take all of it.
bool dicsrc_load_record(JDRecord* record, DicSrcArea* area);

// The title of the dictionary at path (extension optional); 0, or -1 when it cannot be read.
int dicsrc_get_title(const std::string& path, std::string& title);
int dicsrc_set_title(const std::string& path, const std::string& title);
