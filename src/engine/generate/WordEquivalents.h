#pragma once

#include <string>
#include <vector>

struct TargetWord;

// The equivalents list of a target word in a list mode: entries that begin with the two-character
// code of the dictionary they come from. The word-choice lists come with the candidate-list work;
// until then every word has none.
std::vector<std::string> GetWordEquivalents(const TargetWord& word, int listMode, unsigned flags);
