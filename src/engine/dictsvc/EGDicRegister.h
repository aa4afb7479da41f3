#pragma once

class JDFile;
struct DicSrcArea;

// Registration lines: entries written one per line in the "/" code-list form, stored into a user
// dictionary merged with what it holds under the headword, and listed back in the same form.

// Registers each line of text into file. *lineNumber starts at 1 and counts the line feeds
// passed, so that after a failure it names the failing line; lines before it stay stored. 0; -1 a
// line of more than 1,023 bytes or one that does not compile; -4018 a store that failed; -1000
// when no parse area can be made. A line whose translation is stored already changes nothing.
int EGDicRegisterText(JDFile& file, const char* text, int* lineNumber);

// Writes every translation of the area as "headword pattern translation\r\n" into out (size
// bytes, always terminated); a line that does not fit the room left is skipped. Answers the number
// of lines written.
int EGDicFormatArea(const DicSrcArea* area, char* out, int size);
