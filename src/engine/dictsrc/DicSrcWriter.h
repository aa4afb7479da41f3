#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Writes the entries of a parse area back as text, one line per translation: in the source form
// the checking compiler reads («*かく/V/K5/ +1が 2を =1 write/V/ 2»), or as a word list of the
// headword and the English words separated by a tab or a comma.

struct DicSrcArea;

// 0 source form, 1 tab-separated word list, 2 comma-separated word list (quoted fields). The mode
// is process-wide; other values are taken as 0.
void dicsrc_set_output_mode(int mode);
int dicsrc_output_mode();

// Writes every translation of every pattern of every headword record; answers the lines written.
int dicsrc_write_area(const DicSrcArea* area, std::FILE* file);
// The same in the source form into buffer (always terminated when size is above 0); a line that
// does not fit the room left is skipped. Answers the lines written.
int dicsrc_write_area_buffer(const DicSrcArea* area, char* buffer, std::size_t size);

// The three parts of a line: headword record h (0 to 6), its pattern p and that pattern's
// translation t, counted from 0. Empty for a part that does not exist.
void dicsrc_headword_part(const DicSrcArea* area, int h, std::string& out);
void dicsrc_pattern_part(const DicSrcArea* area, int h, int p, std::string& out);
void dicsrc_translation_part(const DicSrcArea* area, int h, int p, int t, std::string& out);
