#pragma once

#include <string>

// Classes of the generation-info values (GINFO) that dictionary translations carry: predicates over
// one value, the ordinal of the "ones" values, the connector word of a clause-introducing value and
// the name of a value. Generation and analysis both read them.
namespace GenInfo {
bool IsIn58Set(int value);    // 58, 62, 70, 71, 72, 73, 108
bool IsIn3Set(int value);     // 3, 4, 5, 19, 46, 47
bool IsIn20Set(int value);    // 20, 91
bool IsIn44Range(int value);  // 44 to 47
bool IsIn4b(int value);       // 4, 5, 65, 68
bool IsIn3b(int value);       // 3, 4, 5, 68, 91
bool IsIn4Set(int value);     // 4, 5, 7, 19, 20, 47, 64, 65, 68
bool IsIn3c(int value);       // 3, 91
bool IsIn65Set(int value);    // 65, 67, 68
bool IsIn123Range(int value); // 123 to 135
bool IsIn7Set(int value);     // 7, 19, 20
// A value that introduces a clause; 123 to 135 only in the Korean-target mode.
bool IsClauseConnector(int value);
// 1 to 5 for the values 10 to 14, else 0.
int GetOrdinal10(int value);
// The connector of a clause value ("that", "for", "of", "whether", "because", "so that", "the reason
// why", "what"; Chinese particles for 69 in the Chinese-target mode, 112 and 113); empty for others.
std::string GetConjunctionWord(int value);
// The symbol of the value's GINFO code, else its Japanese name; fallback when no code has the value
// or both names are empty.
std::string GetCodeName(int value, const std::string& fallback);
}  // namespace GenInfo
