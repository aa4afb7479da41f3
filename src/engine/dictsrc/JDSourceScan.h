#pragma once

#include <cstddef>
#include <string>

// The lexical classes of dictionary source text, over Shift-JIS bytes. Each scanner answers the
// number of bytes of the longest match that starts at pos (0 when none starts there) and never
// reads past the end of the text.

namespace JDSourceScan {

// A two-byte character of the source text: lead 0x81-0x9F or 0xE0-0xFC, trail 0x40-0x7E or
// 0x80-0xFC.
bool IsDoubleByte(const std::string& s, std::size_t pos);
// The full-width space.
bool IsWideSpace(const std::string& s, std::size_t pos);
// Tab, carriage return or space.
bool IsBlank(char c);
// A kana or kanji letter, or one of the marks "ー" and "＋".
bool IsKanaKanjiLetter(const std::string& s, std::size_t pos);
// A two-byte sign: lead 0x84-0x87, or lead 0x81 other than the full-width space, "ー" and "＋".
bool IsJapaneseSign(const std::string& s, std::size_t pos);

// An ASCII letter or "_", then letters, digits, "_" and "-".
std::size_t Name(const std::string& s, std::size_t pos);
// One or more kana-kanji letters.
std::size_t JapaneseWord(const std::string& s, std::size_t pos);
// The longer of a name and a Japanese word.
std::size_t Symbol(const std::string& s, std::size_t pos);
// "{", one or more of "$", "/" and ASCII letters, "}".
std::size_t Braced(const std::string& s, std::size_t pos);

// A headword text with what of it is kept: a built-in name "__..." as written, a quoted text
// without its quotes (in double quotes "''" stands for a double quote), or a run of two-byte
// characters and single-byte marks of which only the two-byte characters are kept.
std::size_t HeadwordText(const std::string& s, std::size_t pos, std::string& kept);

// An English word: an "&" or "@" word, joined quoted pieces, a plain word with one inner sign, or a
// word of letters, digits and two-byte characters with escaped runs. bad is set for an unclosed
// quote or a quoted piece run together with an unquoted one; the length then covers the faulty
// text.
std::size_t EnglishWord(const std::string& s, std::size_t pos, std::string& word, bool& bad);

// Bytes up to (not including) the next line feed.
std::size_t RestOfLine(const std::string& s, std::size_t pos);

}  // namespace JDSourceScan
