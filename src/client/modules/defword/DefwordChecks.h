#pragma once

#include <string>

// The input rules of a defined word, which extraction, file import, paste and the edit dialog
// apply. Each takes a Shift-JIS text and a fix flag; with the flag the text is corrected in place.
// Each answers true when the text passed the check (as it was given). The direction flag is true
// for English into Japanese. The checks walk characters, never bytes: the trail byte of a
// double-byte character is never taken for a character of its own, and a cut never leaves a lone
// lead byte. Thread-safe.

// True for the first byte of a double-byte Shift-JIS character.
bool IsDefwordLeadByte(unsigned char c);

// Half-width spaces at the start fail (without the fix at once; the fix removes them); then
// full-width spaces at the start fail, and the fix removes them too.
bool checkDefwordLeadingSpace(std::string& text, bool fix);
// The five sequences "\|", "\[", "\]", "\{", "\}" fail; the fix deletes every one.
bool checkDefwordControlCode(std::string& text, bool fix);
// A half-width katakana character (single byte 0xA1 to 0xDF) fails; the fix makes the whole text
// full-width with StrToHalfWidth.
bool checkDefwordHalfKana(std::string& text, bool fix);
// The headword: English into Japanese at most 100 bytes, Japanese into English at most 50 UTF-16
// units. The fix keeps the longest head within the limit that ends on a character boundary.
bool checkDefwordWordLength(std::string& text, bool fix, bool ej);
// The translation: at most 100 bytes (English into Japanese) or 200 bytes (Japanese into
// English); the fix keeps the longest head within the limit that ends on a character boundary.
bool checkDefwordTranLength(std::string& text, bool fix, bool ej);

// The longest head of text, at most limit bytes, that ends on a character boundary.
size_t DefwordCutLength(const std::string& text, size_t limit);
