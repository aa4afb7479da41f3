/* The checkers' header is read by C callers too. */
#include "api/BraskjeCheck.h"

#include <stddef.h>

int braskje_check_from_c(const char* text);

int braskje_check_from_c(const char* text)
{
    char headword[2048];
    char pattern[2048];
    char translation[2048];
    if (braskje_check_dicsrc(text) != 0)
        return -1;
    return braskje_check_regsrc(text, headword, pattern, translation);
}
