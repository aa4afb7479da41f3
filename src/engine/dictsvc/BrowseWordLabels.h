#pragma once

#include <string>

// The display texts of word-class, conjugation and English-word symbols in the entry display
// (N 【名, K5 カ五, DEF " the"): copies the text of symbol into out, false when the table has none.
// The texts are Shift-JIS.
bool LookupWordLabel(const std::string& symbol, std::string& out);
