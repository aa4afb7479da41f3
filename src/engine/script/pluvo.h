#pragma once

// The script engine's C interface. Paths and texts are Shift-JIS, NUL-terminated.
// Not reentrant: the error text, the registered callback and the regular-expression state are
// process-wide, so one script runs at a time per process.

#include "base/OrlindeExport.h"

// Called before every command of a running script; a result of 0 stops the run after the current
// line has been written. A script may loop for ever, as in sed: whoever runs a script a user wrote
// registers one, so that the user (or a time limit) can stop the run.
typedef int (*PluvoCallback)(void);

// Whether "\(" and "\)" group in script patterns (non-zero) or bare parentheses do (0, the default).
// (extern "C" alone already makes it a declaration in C++; C needs the extern.)
#ifdef __cplusplus
ORLINDE_C_API int TraditionalParen;
#else
ORLINDE_C_API extern int TraditionalParen;
#endif

// Runs the script (a text script or a compiled file) over the input file into the output file; a
// null or empty input or output path means the standard input or output, null log paths mean no
// logs. Returns 0; -1 when script is null, the script or a compiled file cannot be read, a stream
// cannot be opened, read or written, the output names the input file, or a search gave up on an
// input line (the lines before it are written; pluvoerrmsg() names the command and the line); a
// positive line-read count plus one for a wrong script line. The reason of a script error is in
// pluvoerrmsg().
ORLINDE_C_API int pluvo(const char* script, const char* in, const char* out, const char* compileLog,
                        const char* executeLog);

// Compiles the script (or loads a compiled file) and saves it as a compiled file. Returns 0, -1
// when a path is null or a file cannot be read or written, or the script's error result.
ORLINDE_C_API int pluvodump(const char* script, const char* compiled, const char* compileLog);

// Applies one "s" command to the NUL-terminated text in buffer (at most length bytes are read) and
// writes the result back, padded with NULs to length bytes. Returns 0 (also when nothing was
// replaced); -1 when the command is not a valid "s" command; -2 when the result with its
// terminating NUL does not fit in length bytes, leaving the buffer unchanged; -3 when the pattern's
// search gave up on the text (too long or too pathological for the matcher) or the result would be
// longer than 16 MiB, leaving it unchanged.
ORLINDE_C_API int pluvosub(const char* command, char* buffer, unsigned length);

// The last error text of the script engine; no call clears it.
ORLINDE_C_API const char* pluvoerrmsg(void);

// Registers the callback for later pluvo calls; returns its argument.
ORLINDE_C_API PluvoCallback Initpluvo(PluvoCallback callback);
