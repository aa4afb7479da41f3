#pragma once

#include "table/MiniTable.h"

#include <istream>
#include <memory>
#include <string>

class MtbFile;

// One value of a kana spelling table: the replacement, where it may be used (anchor bit 1: only at
// the start of the text; bit 2: only in the longest window tried at a position) and how many bytes
// at the end of the key are matched but left for the next match.
struct KanaYomiData {
    std::string value;
    int anchors = 0;
    int unconsumed = 0;
};

// Reads the rest of a table row, split at tabs: the value is the second field; only a row of exactly
// four fields has anchors ("^" adds 1, "$" adds 2, in the third) and an unconsumed count (the fourth).
void ReadKanaYomiData(std::istream& in, KanaYomiData& data);
std::istream& operator>>(std::istream& in, KanaYomiData& data);

using KanaVariantTable = MiniTableMulti<std::string, std::string>;
using KanjiYomiTable = MiniTable<std::string, std::string>;
using KanaYomiTable = MiniTableMulti<std::string, KanaYomiData>;

// The analyzer's five reading and spelling tables; each is absent when not loaded.
struct MorphKanaTables {
    std::unique_ptr<KanaVariantTable> variants;   // "MorphKatakanaVariantRule", required
    std::unique_ptr<KanjiYomiTable> kanjiYomi;    // "MorphKanjiYomi"
    std::unique_ptr<KanaYomiTable> romaji;        // "MorphKatakanaToRomaji"
    std::unique_ptr<KanaYomiTable> thai;          // "MorphKatakanaToThai"
    std::unique_ptr<KanaYomiTable> hangul;        // "MorphKatakanaToHangul"
};

// Loads the five tables from the table file in slot order. False only when the variant rules are
// missing or refused (the created table stays in its slot); an optional table that is missing or
// refused (a kanji written twice) leaves its slot empty.
bool LoadKanaTables(MorphKanaTables& tables, const MtbFile& file);
// Loads one spelling table: false when the file has no such table.
bool ReadKanaTable(KanaYomiTable& table, const MtbFile& file, const std::string& name);

// Kana helpers over a Shift-JIS character held as up to two bytes and a terminating byte.
// 0 for an empty character or one with a third byte; the byte for a one-byte character; else
// first byte * 256 + second byte.
int KanaCharCode(const char* character);
// In place: every hiragana character becomes the katakana of the same sound.
void HiraganaToKatakana(std::string& text);
// Index into the built-in kanji readings, or -1.
int KanjiReadingIndex(const char* character);
// Byte-wise comparison of two key texts: negative, 0 or positive.
int CompareKanaKeys(const char* a, const char* b);
// True when every character is a full-width symbol other than the long-vowel mark; true for "".
bool IsAllFullWidthSymbols(const std::string& text);
