#pragma once

#include <string>

// Stand-in for the part of the dictionary code registry that semantic categories use: the codes of
// the field FEAT (the 119 built-in categories and "EQU") with their symbols and Japanese names,
// and the categories that a data folder's table file adds. Process-wide; categories added stay for
// the life of the process. The full code registry replaces it.

struct FeatureCode {
    std::string japaneseName;  // may be empty
    std::string symbol;
    int value = 0;             // the category number
};

// The category whose symbol is symbol, or null.
const FeatureCode* FindFeatureBySymbol(const std::string& symbol);
// The category with number value, or null.
const FeatureCode* FindFeatureByValue(int value);
// Adds a category without a Japanese name.
void RegisterFeatureCode(const std::string& symbol, int value);
