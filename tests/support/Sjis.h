#pragma once

#include <string>

#include "codepage/CodePage.h"

// The Shift-JIS bytes of a UTF-8 text, for test texts written readably.
inline std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// The UTF-8 of a Shift-JIS text, for comparing what the program hands back with a readable text.
inline std::string Utf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}
