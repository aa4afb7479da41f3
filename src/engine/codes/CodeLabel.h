#pragma once

#include <cstdint>
#include <string>

// Label texts of dictionary codes for the entry writer and trace output. Names come from the code
// registry and are Shift-JIS.

// For language 'E' the symbol of (value, field), else its Japanese name; the other text when that
// one is empty; def when there is no such code or both texts are empty.
std::string CodeName(int value, int field, char language, const std::string& def);
// "/A/B/" for the bits of mask that name a code of field (lowest bit first); "" when none does.
// The answer lives in one process-wide buffer that the next call overwrites.
const char* CodeMaskNames(std::uint32_t mask, int field, char language);
// The display name of a restriction value: 77 "PROPER", 79 "MAS", 80 "FEM", else the Japanese
// name (the symbol when it has none); def when there is no such code.
std::string CodeDisplayName(int rinfoValue, const std::string& def);
// The label of a word class value with its detailed class bits; one process-wide buffer.
const char* RelationLabel(int code, std::uint32_t dpos);
// True for the modification restrictions M_V ... M_Q and M_A_ND.
bool IsEnglishPosCode(int rinfoValue);
bool IsNingCode(int rinfoValue);
