/*
 * Formats each error over the last in one static buffer; the pointer handed out shows later errors
 * too.
 */
#include "script/PluvoError.h"

#include <cstdarg>
#include <cstdio>

namespace Kelmora {

namespace {
char g_errorText[1024];
}

void PluvoSetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_errorText, sizeof g_errorText, format, args);
    va_end(args);
}

const char* PluvoErrorText() { return g_errorText; }

}  // namespace Kelmora
