#pragma once

// Where a kanji's reading sits in the built-in reading array: its place in the Shift-JIS kanji
// area. The data build includes this too, so that the array it writes and the engine agree.

inline constexpr int kKanjiReadingCount = 6392;

// Lead byte L (from 0xE0 counted as L - 0x40), trail byte T (above 0x7F counted as T - 1); 0x889F is
// 0 and 0xEA9E is 6391. -1 for every code outside that range.
inline int KanjiReadingIndexOf(unsigned lead, unsigned trail)
{
    const int l = static_cast<int>(lead >= 0xE0 ? lead - 0x40 : lead);
    const int t = static_cast<int>(trail > 0x7F ? trail - 1 : trail);
    const int index = (l - 0x81) * 188 + t - 1474;
    return index < 0 || index >= kKanjiReadingCount ? -1 : index;
}

// The 43 codes between the first and the second kanji level (0x9873 to 0x989E) have no kanji.
inline bool IsBetweenKanjiLevels(int index)
{
    return index >= KanjiReadingIndexOf(0x98, 0x73) && index <= KanjiReadingIndexOf(0x98, 0x9E);
}

// The built-in readings, generated at build time from KANJIDIC: a katakana reading, "*" for a kanji
// without one, "" between the two kanji levels.
extern const char* const kBuiltinKanjiReadings[kKanjiReadingCount];
