#pragma once

#include "base/OrlindeExport.h"

// The translation interface of the engine library. Text is Shift-JIS, NUL-terminated; the caller
// owns every buffer it passes. The library keeps one engine and one current translation job per
// process and starts no threads: the caller serialises every call.
// Results are the engine status codes (EngineStatus.h): 0 or a count on success, negative on
// failure.

// Creates the engine from dataFolder (its "sys" sub-folder holds the system tables and
// dictionaries). 0; -9998 when an engine exists already (it is kept) or initialisation fails (the
// failed engine stays until eg_end); -1000 when memory runs out.
ORLINDE_C_API int eg_init(const char* dataFolder);

// Destroys the current job and the engine. Safe at any time, also twice.
ORLINDE_C_API void eg_end(void);

// Writes the version text with its NUL into buffer (room for 64 bytes): "E", the build's date
// code and, while an engine exists, the stamp of its system dictionaries. Works before eg_init.
// 0, or -1001 for a null buffer.
ORLINDE_C_API int eg_version(char* buffer);

// Translates text into up to candidates candidate translations and writes them into output, each
// ended by a NUL, then one more NUL; *size holds the output's size and receives the bytes used.
// sourceSpans (or null) is a caller span array of phrase ranges over text. A further candidate that
// cannot be regenerated repeats the text of the candidate before it.
// The number of candidates written; -1001 for candidates below 1, a null text, size or output, or a
// negative *size; -1002 when the candidates do not fit: *size then receives the size needed, output
// holds an empty text when it has room for one and the job stays current; -1004 before eg_init; a
// pipeline status (-1003, -3000, -3001, -4000, ...) when the translation fails, which leaves no job.
ORLINDE_C_API int eg_translate(int candidates, int mode, const char* text, int* size, char* output,
                               short* sourceSpans);

// Translates text into one translation written into output (size bytes; size 0 or a null output
// writes nothing). With targetText, the phrases paired through sourceSpans and targetSpans keep the
// caller's target segments, and targetSpans receives the spans carried over to the result.
// 0; -1001 for a null text or a negative size; -1002 when the translation does not fit in size
// bytes (output then holds an empty text and the job stays current); -1004 before eg_init; -4008
// for more than 100 span pairs; a pipeline status when the translation fails, which leaves no job.
ORLINDE_C_API int eg_translate_one(int mode, const char* text, const char* targetText, int size, char* output,
                                   short* sourceSpans, short* targetSpans);

// The current job's morpheme list as text: every morpheme expanded by format (%m surface, %M base
// form, %h class code, %d dictionary code, %ps start, %pe end; a directive runs to the next "%" or
// blank), each followed by a NUL, one more NUL at the end. With a non-empty text, that text is
// translated first as a new job. The text is copied without a terminating NUL when it fits in
// *size bytes; *size receives its length in both cases.
// 0; -1001 for a null format, size or output; -1004 before eg_init; -4004 without a job; -1002 when
// the text does not fit; -9998 for an empty morpheme list; a pipeline status when the translation
// of text fails, which leaves no job.
ORLINDE_C_API int eg_get_morph(const char* text, const char* format, int* size, char* out);

// Registers the entries of text, one registration line each («*かく/V/ +1が 2を =1 write/V/ 2»),
// in the user dictionary of the engine's dictionary set, merged with what it holds under each
// headword. *line starts at 1 and names the failing line after a failure; lines before it stay
// stored. 0; -1 a line of more than 1,023 bytes or one that does not compile; -4018 without a user
// dictionary or when a store fails; -1000 when memory runs out.
ORLINDE_C_API int eg_register_dict(const char* text, int* line);
// Writes what the user dictionary holds under headword as registration lines ending in "\r\n"
// into output (*size bytes); a line that does not fit is left out. *size becomes the length
// written plus one. 0; -1001 for a null argument; -1011 without a user dictionary; -4016 when
// nothing is stored under the headword (output untouched); -1000 when memory runs out.
ORLINDE_C_API int eg_retrieve_dict(const char* headword, int* size, char* output);
