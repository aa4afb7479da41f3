/*
 * Converts UTF-8 literals through UTF-16 wide text to Shift-JIS, whole or as the code of the first
 * character, with 0 standing for an empty text.
 */
#include "dictsvc/FixedText.h"

#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <stdexcept>

std::string FixedText(const char* utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    if (!WideToSJIS(wide, out))
        throw std::logic_error(std::string("fixed text without a Shift-JIS form: ") + utf8);
    return out;
}

unsigned FixedCharCode(const char* utf8)
{
    const std::string text = FixedText(utf8);
    if (text.empty())
        return 0;
    std::size_t bytes = 0;
    return SJISCharCodeAt(text, 0, bytes);
}
