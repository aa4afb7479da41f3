/*
 * Goes through wide characters: UTF-8 is decoded first, then encoded as Shift-JIS.
 */
#include "generate/SjisLiteral.h"

#include "text/SJISConvert.h"

std::string SjisLiteral(const char* utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    WideToSJISX(wide, out);
    return out;
}
