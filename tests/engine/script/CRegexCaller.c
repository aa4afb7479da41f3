// A C caller of the exported regular expressions. With CScriptCaller.c it shows that the exported
// headers compile as C and can be included by more than one C file of one program.
#include <stdlib.h>

#include "regex/jreg.h"
#include "script/pluvo.h"

// The length of the first match of pattern in subject; -1 without a match or for a bad pattern.
int CMatchLength(const char* pattern, const char* subject)
{
    jregprog* prog = jregcomp(pattern);
    if (!prog)
        return -1;
    int length = jregexec(prog, subject) == 1 ? (int)(prog->groupEnd[0] - prog->groupStart[0]) : -1;
    free(prog);
    return length;
}
