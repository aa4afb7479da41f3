// A C caller of the script engine that sets the exported data flag.
#include "regex/jreg.h"
#include "script/pluvo.h"

// Applies command to buffer with "\(" "\)" grouping chosen by traditional; returns pluvosub's result.
int CSubstitute(const char* command, char* buffer, unsigned length, int traditional)
{
    TraditionalParen = traditional;
    int result = pluvosub(command, buffer, length);
    TraditionalParen = 0;
    return result;
}
