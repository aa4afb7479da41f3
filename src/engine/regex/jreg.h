#pragma once

// The engine's regular expressions over Shift-JIS text (NUL-terminated byte strings).
// Not reentrant: the error buffer is process-wide and the matcher writes its results into the
// program, so callers serialise compilations and matches.

#include "base/OrlindeExport.h"
#include "regex/jregprog.h"

// Compiles a pattern. Returns a new program (release it with free), or null after storing the
// reason in the error buffer: "NULL argument", "trailing \", "?+* follows nothing", "unmatched []",
// "invalid [] range", "too many kanji(multi byte character) in [...]", "too many ()",
// "Unmatched () ; can't find ')'", "Unmatched () ; extra ')' exists", "*+ operand could be empty",
// "nested *?+", or "regexp too big" when the program would pass 65,535 bytes.
ORLINDE_C_API jregprog* jregcomp(const char* pattern);

// Searches the subject for the leftmost match. Returns 1 and fills the program's group fields
// (positions into subject) on a match; 0 when there is none (all groups unset) or on an error, whose
// text goes to the error buffer: "NULL parameter", "corrupted program", "corrupted pointers",
// "memory corruption", "internal foulup", and "too much recursion" or "too much backtracking"
// when the subject or the pattern needs more than the matcher's fixed budget.
ORLINDE_C_API int jregexec(jregprog* prog, const char* subject);

// Stores at most 255 bytes of message as the last error (a longer message is cut).
ORLINDE_C_API void jregerror(const char* message);

// The last error text; kept until the next error, not cleared by a successful call.
ORLINDE_C_API const char* jregerrmsg(void);

// The first group number d written as "\d" in the replacement that is above the program's group
// count, 0 when there is none (also for a null argument).
ORLINDE_C_API int jregsub_block_check(const jregprog* prog, const char* replacement);

#ifdef __cplusplus

#include <string>

// Appends to out the replacement expanded from the last successful match of prog: "&" is group 0,
// "\d" group d, "\\" a backslash and "\&" an ampersand; double-byte characters are copied whole.
// False, with out cut short, when the expansion would add more than limit bytes.
bool jreg_substitute(const jregprog* prog, const char* replacement, std::string& out,
                     std::size_t limit = static_cast<std::size_t>(-1));

// True when the last jregexec call ended with an error (its 0 means "gave up", not "no match").
bool jreg_exec_failed();

#endif
