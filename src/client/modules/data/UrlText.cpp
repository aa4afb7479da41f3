/*
 * Builds the keyword part of search URLs and reads percent-escaped text back. Encoding first has
 * CdataMLang guess the keyword's code page: if either guess is Shift-JIS, the bytes are converted
 * where the target differs and all escaped, otherwise they stay as they are and only the reserved
 * ones are escaped. Decoding works on bytes alone, so the caller must know the code page of the
 * result.
 */
#include "modules/data/UrlText.h"

#include "modules/data/CdataMLang.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kShiftJis = 932;

void escapeByte(std::string& out, unsigned char byte)
{
    // Room for "%", two digits and the closing NUL. The unsigned parameter keeps the value within
    // two digits: 0x8A gives "%8A".
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    out += hex;
}

std::string escapeAll(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
        escapeByte(out, c);
    return out;
}

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string EncodeUrlKeyword(const std::string& keyword, int targetCodePage)
{
    if (keyword.empty())
        return {};
    CdataMLang mlang;
    if (!mlang.Create({}, 4096))
        return {};
    std::int32_t first = 0, second = 0;
    mlang.DetectInBuffer(first, second, keyword.data(), keyword.size());
    if (first != kShiftJis && second != kShiftJis) {
        std::string out;
        for (unsigned char c : keyword) {
            if (unreserved(c))
                out += static_cast<char>(c);
            else
                escapeByte(out, c);
        }
        return out;
    }
    if (targetCodePage == kShiftJis)
        return escapeAll(keyword);
    if (!mlang.ConvertString(kShiftJis, targetCodePage, keyword.data(), keyword.size()))
        return {};
    return escapeAll(mlang.GetConvertedString());
}

std::string DecodeUrlText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A digit past the end of the text counts as -1, like a character that is no hex
            // digit, so a final "%4" is dropped whole.
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                ++i;  // the character after a lone "%" goes with it
            }
        } else {
            out += c;
        }
    }
    return out;
}
