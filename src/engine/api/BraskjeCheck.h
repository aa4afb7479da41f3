#ifndef ORLINDE_BRASKJE_CHECK_H
#define ORLINDE_BRASKJE_CHECK_H

/* Checks of single lines of dictionary source text, without a dictionary or a log. */

#include "base/OrlindeExport.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the one-line entry "*headword/POS/... +pattern =translation" has the form its part of
   speech requires; -1 when text is null or the line fails. Only the first 2,047 bytes are read. */
ORLINDE_API int braskje_check_dicsrc(const char* text);

/* Splits a registration line into its headword, pattern and translation parts, each copied into
   a caller buffer of at least 2,048 bytes, and checks them: 0 when the line passes, -1 for the
   headword part (or no "+"), -2 for the pattern part, -3 for the translation part, -4 when an
   argument is null (nothing is written then). */
ORLINDE_API int braskje_check_regsrc(const char* text, char* headword_out, char* pattern_out,
                                     char* translation_out);

#ifdef __cplusplus
}
#endif

#endif
