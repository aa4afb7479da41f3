#pragma once

#include <string>

// Shift-JIS text with its hiragana and katakana written in Hepburn-style romaji (きょう -> "kyou",
// カップ -> "kappu"); every other character is kept as it stands.
std::string RomaniseKana(const std::string& text);
