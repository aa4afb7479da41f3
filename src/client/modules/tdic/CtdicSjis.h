#pragma once

#include <string>

// Shift-JIS byte strings taken apart by characters. A lead byte (0x80-0x9F, 0xE0-0xFF) and the byte
// after it are one character. The string functions throw std::out_of_range where a position lies
// outside the string.
struct SjisChar {
    unsigned char lead = 0;
    unsigned char trail = 0;  // 0 for a one-byte character
    unsigned char end = 0;

    bool Empty() const { return lead == 0 && trail == 0; }
    unsigned Code() const { return static_cast<unsigned>(lead) << 8 | trail; }
    // The character's bytes.
    std::string Bytes() const;
};

bool SjisIsLead(unsigned char byte);

// The character that starts at the byte; throws past the end or when a lead byte is the last byte.
SjisChar SjisCharAt(const std::string& text, size_t pos);
// The character that covers the byte (a lead or a trail byte).
SjisChar SjisCharContaining(const std::string& text, size_t pos);
SjisChar SjisCharAtIndex(const std::string& text, size_t index);
size_t SjisCharCount(const std::string& text);
// The index of the character that covers the byte.
size_t SjisCharIndexOf(const std::string& text, size_t pos);
// The byte position after the first n characters.
size_t SjisBytePosOf(const std::string& text, size_t n);
// count -1: to the end.
std::string SjisSubstr(const std::string& text, size_t index, long count = -1);
// Occurrences that start on a character boundary; -1 when none.
long SjisFind(const std::string& text, const std::string& what, size_t pos = 0);
long SjisFindCharIndex(const std::string& text, const std::string& what, size_t index = 0);
long SjisFindLast(const std::string& text, const std::string& what);
bool StartsWith(const std::string& text, const std::string& what);
bool EndsWith(const std::string& text, const std::string& what);

bool IsHalfWidthChar(const SjisChar& c);
bool IsDoubleByteChar(const SjisChar& c);
bool IsFullWidthLetter(const SjisChar& c);
bool IsFullWidthDigit(const SjisChar& c);
bool IsHiragana(const SjisChar& c);
// Katakana and the long-vowel mark.
bool IsKatakana(const SjisChar& c);
bool IsKanji(const SjisChar& c);
bool IsFullWidthSymbol(const SjisChar& c);
// Katakana, kanji and the middle dot: the characters of a Japanese term.
bool IsJapaneseTermChar(const SjisChar& c);
