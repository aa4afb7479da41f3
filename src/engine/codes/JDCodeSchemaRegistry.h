#pragma once

#include "codes/JDCodeSchema.h"

#include <string>

// The process-wide code registry: every code of the static schema plus the codes that compiled
// dictionaries, the compiler and the semantic-feature table register at run time. Built before the
// first look-up; ids are never reused. Not thread-safe: the engine's caller serialises all calls.

class JDCodeRecord {
public:
    std::string jname;   // empty when none
    std::string symbol;  // empty when none
    int id = 0;
    bool hasValue = false;
    int value = 0;
    int field = 0;
    bool jnameRestricted = false;
    bool symbolRestricted = false;
};

// The field of a code together with the code; the pointers stay valid until the registry is reset.
struct JDCodeInfo {
    const JDFieldRow* field = nullptr;
    const JDCodeRecord* code = nullptr;
};

// A name of the name map: its kind ('E' symbol, 'J' Japanese name, 'A' alias) and its code.
struct JDNameEntry {
    char kind = 0;
    JDCodeRecord* code = nullptr;
};

// Rebuilds the registry from the static schema, dropping every registered code.
void InitCodeRegistry();

// Appends a code and answers its id (the code count before the call). A null or empty name is not
// entered in the name map, and an existing name keeps its code; the value is kept only with
// hasValue set. restricted makes both names usable only with allow-all.
int RegisterCode(const char* jname, const char* symbol, int field, int hasValue, int value, int restricted);

// Moves an existing code into field (only from that field itself or UNKNOWN) with a new value and
// restriction; ids out of range and codes of other fields are left alone.
void jdcode_set_value(int id, int field, int hasValue, int value, int restricted);

int jdcode_count();
// Null when id < 1 or id >= jdcode_count().
const JDCodeRecord* jdcode_record(int id);
// Null as jdcode_record; the answer is overwritten by the next call.
const JDCodeInfo* jdcode_info(int id);
// The symbol ("" when none); null for an id out of range (0 included).
const char* jdcode_name(int id);
// The internal value of a valued code, else the id itself.
int jdcode_canonical(int id);
bool jdcode_is_valued(const JDCodeRecord* code);
// The first valued code of the field, in registration order, whose value is value; null when none.
const JDCodeRecord* jdcode_find_value(int value, int field);
const JDCodeRecord* jdcode_by_value(int value, int field);
// The name map entry of name (exact bytes); null when absent or, without allowAll, restricted.
const JDNameEntry* jdcode_lookup(const std::string& name, bool allowAll);
// The pair of jdcode_lookup's code; overwritten by the next call.
const JDCodeInfo* jdcode_info_by_name(const std::string& name, bool allowAll);
// The English class value that goes with a word class value (N, V, A, D); 0 for any other.
int jdcode_epos_of_pos(int posValue);

// The first field row whose Japanese name or key is text (row 0 for an empty text); null when none.
const JDFieldRow* jdfield_by_name(const std::string& text);
// Null unless 1 <= id < kJDFieldCount.
const JDFieldRow* jdfield_row(int id);

// Accessors that answer "" or 0 for a null record.
const std::string& JDCodeJName(const JDCodeRecord* code);
const std::string& JDCodeSymbol(const JDCodeRecord* code);
int JDCodeValue(const JDCodeRecord* code);
int JDCodeField(const JDCodeRecord* code);
