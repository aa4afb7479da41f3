#include "xml/XmlProgramText.h"

#include "codepage/CodePage.h"

#include <cstdint>

namespace xml {

namespace {

bool HasShiftJisForm(char32_t c)
{
    std::string out;
    bool replaced = false;
    codepage::FromUTF32(codepage::kShiftJIS, std::u32string_view(&c, 1), out, &replaced);
    return !replaced;
}

void AppendUtf8(std::string& out, char32_t c)
{
    std::string piece;
    codepage::FromUTF32(codepage::kUTF8, std::u32string_view(&c, 1), piece);
    out += piece;
}

bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of a decimal or hexadecimal reference at text[at] ("&#...;"), with its length;
// 0 when none stands there.
size_t ReadReference(std::string_view text, size_t at, uint32_t& value)
{
    if (text.compare(at, 2, "&#") != 0)
        return 0;
    size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const size_t digits = i;
    value = 0;
    for (; i < text.size() && i - digits < 8; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    if (i == digits || i >= text.size() || text[i] != ';' || !IsXmlChar(value))
        return 0;
    return i + 1 - at;
}

}  // namespace

std::string ToProgramText(std::string_view utf8)
{
    std::u16string wide;
    codepage::ToUTF16(codepage::kUTF8, utf8, wide);
    std::string out;
    bool replaced = false;
    codepage::FromUTF16(codepage::kShiftJIS, wide, out, &replaced);
    if (!replaced)
        return out;
    // Some character has no Shift-JIS form: convert one character at a time.
    out.clear();
    std::string piece;
    for (size_t i = 0; i < wide.size(); ++i) {
        size_t length = 1;
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            length = 2;
        }
        bool lost = false;
        codepage::FromUTF16(codepage::kShiftJIS, std::u16string_view(wide).substr(i, length), piece, &lost);
        if (lost && IsXmlChar(c))
            out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
        else
            out += piece;
        i += length - 1;
    }
    return out;
}

std::string FromProgramText(std::string_view shiftJis)
{
    std::string text;
    if (shiftJis.find("&#") == std::string_view::npos) {
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, shiftJis, text);
        return text;
    }
    // Runs between references convert as a whole; a reference is read as its character only when
    // Shift-JIS could not have carried that character itself.
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i < shiftJis.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shiftJis[i]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            ++i;
            continue;
        }
        uint32_t value = 0;
        const size_t length = byte == '&' ? ReadReference(shiftJis, i, value) : 0;
        if (length == 0 || HasShiftJisForm(value))
            continue;
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, shiftJis.substr(start, i - start), text);
        out += text;
        AppendUtf8(out, value);
        i += length - 1;
        start = i + 1;
    }
    if (start < shiftJis.size()) {
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, shiftJis.substr(start), text);
        out += text;
    }
    return out;
}

}  // namespace xml
