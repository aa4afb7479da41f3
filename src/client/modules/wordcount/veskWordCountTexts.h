#pragma once

#include <string>

namespace vesk {

// Ids of the word count's own texts.
constexpr int kTextNoImporter = 40221;
constexpr int kTextNoCatalog = 40226;

// The program's text of the id; empty for an id without one.
std::wstring LoadWordCountString(int id);

}  // namespace vesk
