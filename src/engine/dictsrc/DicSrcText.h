#pragma once

#include <cstddef>
#include <cstdio>

// Small operations on NUL-terminated Shift-JIS texts, shared by the source checker, the entry
// text writer and registration: character classes, widening of half-width katakana, quoting a
// word for source text, counting and cutting, reading lines and splitting or writing fields.
// None of them allocates.

bool dicsrc_is_lead_byte(unsigned char c);
bool dicsrc_is_halfwidth_kana(unsigned char c);

// The two-byte form of the character at text, with the number of bytes it took in *length: an
// ASCII character from 0x20 to 0x7E gives its full-width form, a half-width katakana its
// full-width kana (taking a following voiced or semi-voiced mark where it combines). Any other
// byte comes back unchanged with *length untouched.
unsigned dicsrc_wide_char(const char* text, int* length);
// Copies text into out (at most size - 1 bytes and a NUL; nothing when size is 0) with every
// half-width katakana widened; two-byte characters are copied whole.
void dicsrc_widen_katakana(char* out, std::size_t size, const char* text);

// Copies text to out, enclosed in double quotes (single quotes when it holds a double quote) when
// the source language would not read it as one word; answers the end of the copy. out needs
// strlen(text) + 3 bytes.
char* dicsrc_quote_word(const char* text, char* out);

// The number of lines of the file (CR, LF or CR LF end a line; a last line without ending counts);
// the file is rewound.
int dicsrc_count_lines(std::FILE* file);
// True when the buffer of size bytes is full and its text does not end the line.
bool dicsrc_line_cut(const char* buffer, std::size_t size);
// Shortens text to at most n bytes without splitting a two-byte character.
void dicsrc_cut(char* text, std::size_t n);
// The number of characters of text, a two-byte character counting once.
std::size_t dicsrc_characters(const char* text);

// Reads one line of at most size - 1 bytes; its ending (CR, CR LF, LF or the end of the file) is
// stored as one line feed. Null at the end of the file, or when size is below 2.
char* dicsrc_read_line(char* buffer, std::size_t size, std::FILE* file);

struct DicSrcField {
    char* buffer;
    std::size_t size;
};
// Splits line into the fields (count of them): leading blanks skipped, a quoted field runs to its
// closing quote with a doubled quote standing for one, trailing blanks dropped; each buffer gets
// at most size - 1 bytes. Answers the number of fields read; reading stops after the first field
// not followed by the separator.
int dicsrc_split_fields(const char* line, char separator, DicSrcField* fields, std::size_t count);
inline int dicsrc_split_tab(const char* line, DicSrcField* fields, std::size_t count)
{
    return dicsrc_split_fields(line, '\t', fields, count);
}
inline int dicsrc_split_comma(const char* line, DicSrcField* fields, std::size_t count)
{
    return dicsrc_split_fields(line, ',', fields, count);
}
// Writes the strings of the null-ended list separated by separator (quoted, with each double
// quote doubled, when quote is set) and a line feed; answers the number written.
int dicsrc_write_fields(std::FILE* file, char separator, bool quote, const char* const* strings);
inline int dicsrc_write_tab(std::FILE* file, const char* const* strings)
{
    return dicsrc_write_fields(file, '\t', false, strings);
}
inline int dicsrc_write_comma(std::FILE* file, const char* const* strings)
{
    return dicsrc_write_fields(file, ',', true, strings);
}
