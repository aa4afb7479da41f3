/*
 * Converts between wide text and UTF-8 by way of UTF-32, treating each wide element as one code
 * point, and compares wide texts without case.
 */
#include "modules/wordcount/veskText.h"

#include "codepage/CodePage.h"

#include <cwctype>

namespace vesk {

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    codepage::FromUTF32(codepage::kUTF8, std::u32string(text.begin(), text.end()), out);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    std::u32string points;
    codepage::ToUTF32(codepage::kUTF8, text, points);
    return std::wstring(points.begin(), points.end());
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    // Folding works element by element, so texts of different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

}  // namespace vesk
