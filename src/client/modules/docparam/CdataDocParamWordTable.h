#pragma once

#include <string>
#include <vector>

// One entry of a word table: a headword, the part-of-speech letter handed to the engine, the usage
// label shown beside it (empty where none) and the candidate renderings; the first is the default.
struct DdataDocParamWordEntry {
    const char* headword;
    const char* partOfSpeech;
    const char* usage;
    std::vector<const char*> candidates;
};

// A word table with its category name and the key prefix of its stored choices ("%s%02d").
struct DdataDocParamWordTable {
    const char* category;
    const char* prefix;
    std::vector<DdataDocParamWordEntry> entries;
};

// The six English-to-Japanese tables and the one Japanese-to-English number table.
const std::vector<DdataDocParamWordTable>& GetWordTablesEJ();
const DdataDocParamWordTable& GetNumberTableJE();
