#pragma once

#include <span>

// One message of the library's table: its id, its usual type word, and its text (UTF-8, a C-style
// format whose conversions take the arguments the callers pass, in order).
struct CmsgEntry {
    unsigned id;
    unsigned type;
    const char* text;
};

// The whole table, sorted by id.
std::span<const CmsgEntry> CmsgTable();

// The entry of an id, or null.
const CmsgEntry* CmsgFind(unsigned id);
