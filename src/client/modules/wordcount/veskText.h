#pragma once

#include <string>

// The word count keeps its texts wide; paths and the pair document's edges are UTF-8.
namespace vesk {

std::string ToUtf8(const std::wstring& text);
// Bytes that are not UTF-8 become U+FFFD.
std::wstring FromUtf8(const std::string& text);
// Compares ignoring the case of ASCII letters and of what towlower folds.
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);

}  // namespace vesk
