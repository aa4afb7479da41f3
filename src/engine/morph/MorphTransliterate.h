#pragma once

#include "morph/MorphKanaTables.h"

#include <string>

// English-side spellings of unknown words, symbols and numbers: ASCII folding of full-width text,
// and transliteration of kana (and of kanji through their readings) from a longest-match table.

// Folds full-width Latin letters, digits and common symbols to one byte; everything else is copied.
void ToAsciiText(const std::string& text, std::string& result);

// Spells the text in romaji (mode 3: Thai, mode 4: Hangul, when those tables are loaded), using the
// loaded spelling table or the built-in romaji table. Kanji are read first: through the loaded
// reading table when there is one, else through the built-in readings.
std::string Transliterate(const std::string& text, const MorphKanaTables& tables, int mode);

// The reading of one two-byte character into result; false when it has none.
bool KanjiReading(const char* character, const KanjiYomiTable* table, std::string& result);

// The "MAXLENGTH" value of a table (0 when it has none or several); 3 for the built-in table (null).
int ReadMaxKeyLength(const KanaYomiTable* table);

// The longest key of the table (the built-in table when null) that matches text at byte offset pos,
// starting from a window of maxLength characters. context: bit 1 at the start of the text, bit 2
// for the first window tried. On a match, consumed is the bytes the match takes and result its
// value.
bool LongestKanaMatch(const KanaYomiTable* table, int maxLength, const std::string& text, std::size_t pos,
                      int context, std::size_t& consumed, std::string& result);
