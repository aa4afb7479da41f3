#include "xml/XmlProgramText.h"

#include "codepage/CodePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whether Shift-JIS writes every ASCII character as its own byte both ways, as code page 932 does:
// then an ASCII text is its own conversion. Asked of the converter once, not assumed.
bool AsciiIsShiftJis()
{
    static const bool same = [] {
        std::string ascii;
        for (int c = 0; c < 0x80; ++c)
            ascii += static_cast<char>(c);
        std::u16string wide(ascii.begin(), ascii.end());
        std::string out, back;
        bool replaced = true;
        codepage::FromUTF16(codepage::kShiftJIS, wide, out, &replaced);
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, ascii, back);
        return !replaced && out == ascii && back == ascii;
    }();
    return same;
}

// Well-formed UTF-8 into UTF-16; FALSE at the first ill-formed sequence, which is left to the code
// page layer and its substitutions. The DOM's text is always well-formed, and decoding it here costs
// a fraction of the converter's way for the short texts of nodes.
bool DecodeUtf8(std::string_view utf8, std::u16string& out)
{
    out.resize(utf8.size());  // never more units than bytes
    size_t n = 0;
    for (size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8Char(utf8, at, c);
        if (length == 0)
            return false;
        if (c >= 0x10000) {
            out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
        at += length;
    }
    out.resize(n);
    return true;
}

// UTF-16 into UTF-8; FALSE at an unpaired surrogate, which is left to the code page layer.
bool EncodeUtf8(std::u16string_view wide, std::string& out)
{
    out.resize(wide.size() * 3);  // three bytes per unit at most; a pair takes four for its two
    size_t n = 0;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || i + 1 == wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (c >> 6));
            out[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out[n++] = static_cast<char>(0xE0 | (c >> 12));
            out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[n++] = static_cast<char>(0xF0 | (c >> 18));
            out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(n);
    return true;
}

// What the code page layer reads each Shift-JIS character as, asked of it once, character by
// character: reading a long text through the table costs a fraction of the converter's way. Only
// characters it reads cleanly as one unit are in it (kUnknown elsewhere); a text holding any other
// byte sequence is read by the code page layer itself, whatever it makes of it.
class ShiftJisTable {
public:
    static const ShiftJisTable& Get()
    {
        static const ShiftJisTable table;
        return table;
    }

    // FALSE when some sequence of the text is not in the table.
    bool Read(std::string_view text, std::u16string& out) const
    {
        out.resize(text.size());  // a unit per character, a character per byte or two
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            char16_t unit = m_single[byte];
            if (unit == kUnknown) {
                if (byte < 0x80 || i + 1 == text.size())
                    return false;
                unit = m_pairs[(byte - 0x80u) * 256u + static_cast<unsigned char>(text[++i])];
                if (unit == kUnknown)
                    return false;
            }
            out[n++] = unit;
        }
        out.resize(n);
        return true;
    }

private:
    static constexpr char16_t kUnknown = 0xFFFF;  // no Shift-JIS character reads as U+FFFF

    ShiftJisTable() : m_pairs(128 * 256, kUnknown)
    {
        std::u16string wide;
        for (unsigned byte = 0; byte < 256; ++byte) {
            m_single[byte] = kUnknown;
            codepage::ToUTF16(codepage::kShiftJIS, std::string(1, static_cast<char>(byte)), wide);
            if (IsClean(wide, byte == 0x1A))
                m_single[byte] = wide[0];
        }
        std::string pair(2, '\0');
        for (unsigned lead = 0x80; lead < 256; ++lead) {
            if (m_single[lead] != kUnknown)
                continue;
            for (unsigned trail = 0; trail < 256; ++trail) {
                pair[0] = static_cast<char>(lead);
                pair[1] = static_cast<char>(trail);
                codepage::ToUTF16(codepage::kShiftJIS, pair, wide);
                if (IsClean(wide, false))
                    m_pairs[(lead - 0x80) * 256 + trail] = wide[0];
            }
        }
    }

    // One unit, and not one of the converter's substitutes (U+FFFD, or U+001A unless the byte is SUB).
    static bool IsClean(const std::u16string& wide, bool substituteIsOwn)
    {
        return wide.size() == 1 && wide[0] != 0xFFFD && wide[0] != kUnknown &&
               (wide[0] != 0x1A || substituteIsOwn) && (wide[0] < 0xD800 || wide[0] > 0xDFFF);
    }

    char16_t m_single[256];
    std::vector<char16_t> m_pairs;  // (lead - 0x80) * 256 + trail
};

// Shift-JIS into UTF-8: read through the table (or the code page layer), the UTF-8 written here.
void ShiftJisToUtf8(std::string_view shiftJis, std::string& out)
{
    std::u16string wide;
    if (!ShiftJisTable::Get().Read(shiftJis, wide))
        codepage::ToUTF16(codepage::kShiftJIS, shiftJis, wide);
    if (!EncodeUtf8(wide, out))
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, shiftJis, out);
}

// What the code page layer writes each character of the basic plane as in Shift-JIS, asked of it
// 256 characters at a time when a text first holds one of them: writing a long text through the
// table costs a fraction of the converter's way. Characters it cannot write cleanly (and
// surrogates) are not in it; a text holding one is written by the code page layer itself.
class ShiftJisWriter {
public:
    static ShiftJisWriter& Get()
    {
        static ShiftJisWriter writer;
        return writer;
    }

    // FALSE when some character of the text is not in the table.
    bool Write(std::u16string_view wide, std::string& out)
    {
        out.resize(wide.size() * 2);
        size_t n = 0;
        for (const char16_t unit : wide) {
            const uint16_t code = Block(unit >> 8)[unit & 0xFF];
            if (code == kUnknown)
                return false;
            if (code > 0xFF)
                out[n++] = static_cast<char>(code >> 8);
            out[n++] = static_cast<char>(code & 0xFF);
        }
        out.resize(n);
        return true;
    }

private:
    static constexpr uint16_t kUnknown = 0xFFFF;  // no Shift-JIS code is FF FF
    using Codes = std::array<uint16_t, 256>;      // a byte, or a lead byte and a trail byte

    const Codes& Block(unsigned high)
    {
        if (const Codes* block = m_blocks[high].load(std::memory_order_acquire))
            return *block;
        auto made = std::make_unique<Codes>();
        std::string bytes;
        for (unsigned low = 0; low < 256; ++low) {
            const auto unit = static_cast<char16_t>(high << 8 | low);
            (*made)[low] = kUnknown;
            if (unit >= 0xD800 && unit <= 0xDFFF)
                continue;
            bool replaced = true;
            codepage::FromUTF16(codepage::kShiftJIS, std::u16string_view(&unit, 1), bytes, &replaced);
            if (replaced || bytes.empty() || bytes.size() > 2)
                continue;
            const auto first = static_cast<unsigned char>(bytes[0]);
            (*made)[low] = static_cast<uint16_t>(bytes.size() == 1 ? first : first << 8 | static_cast<unsigned char>(bytes[1]));
        }
        // Threads may race to fill a block: the first one's stays, the same as any other's.
        const Codes* expected = nullptr;
        if (m_blocks[high].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
            return *made.release();
        return *expected;
    }

    std::array<std::atomic<const Codes*>, 256> m_blocks{};
};

}  // namespace

size_t DecodeUtf8Char(std::string_view text, size_t at, char32_t& c)
{
    if (at >= text.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const unsigned lead = *p;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;  // a continuation byte, or a lead byte only overlong or out-of-range forms begin with
    }
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
        (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
        return 0;
    c = value;
    return length;
}

std::string ToProgramText(std::string_view utf8)
{
    if (IsAscii(utf8) && AsciiIsShiftJis())
        return std::string(utf8);
    std::u16string wide;
    if (!DecodeUtf8(utf8, wide))
        codepage::ToUTF16(codepage::kUTF8, utf8, wide);
    std::string out;
    if (ShiftJisWriter::Get().Write(wide, out))
        return out;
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
    if (IsAscii(shiftJis) && AsciiIsShiftJis())
        return std::string(shiftJis);
    if (shiftJis.find("&#") == std::string_view::npos) {
        ShiftJisToUtf8(shiftJis, text);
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
        ShiftJisToUtf8(shiftJis.substr(start, i - start), text);
        out += text;
        AppendUtf8(out, value);
        i += length - 1;
        start = i + 1;
    }
    if (start < shiftJis.size()) {
        ShiftJisToUtf8(shiftJis.substr(start), text);
        out += text;
    }
    return out;
}

}  // namespace xml
