#pragma once

#include <functional>
#include <string>
#include <vector>

// Small predicates over code lists and text splitting shared by the engine's stages.
namespace CodeList {
// Index of the first element at or after from that satisfies pred; -1 when none or from is past
// the end.
int FindIf(const std::vector<int>& list, const std::function<bool(int)>& pred, std::size_t from);
// The same with a plain function, such as a GenInfo predicate.
int FindIfFn(const std::vector<int>& list, bool (*pred)(int), std::size_t from);
bool Contains(const std::vector<int>& list, int value);
}  // namespace CodeList

bool IntArrayEquals(const int* a, std::size_t n, const int* b, std::size_t m);
// True when field is set and holds exactly the separator byte 0x01.
bool IsSeparatorMark(const char* field);
// Splits text at every occurrence of separator: one part more than separators. An empty separator
// splits nothing (one part, the whole text).
void SplitString(const std::string& separator, const std::string& text, std::vector<std::string>& out);
std::vector<std::string> SplitStringToVector(const std::string& separator, const std::string& text);
