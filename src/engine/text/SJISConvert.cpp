/*
 * Converts text between wide strings and code-page, UTF-8 and UTF-16 bytes, and reads and writes
 * Unicode streams. Wide text is the middle form: the byte-to-byte converters decode to it first
 * and then encode from it, with ToU16 and FromU16 bridging to the char16_t units that the codepage
 * functions work on. Encoding with extension sequences first tries the whole string and, if that
 * fails, starts again character by character, with a UMCallback supplying the bytes for each
 * misfit. To read a UTF-16 stream, call DetectUTF16BOM first and pass its mark to each
 * ReadUTF16Line call.
 */
#include "text/SJISConvert.h"

#include "codepage/CodePage.h"
#include "text/SJISText.h"

#include <istream>
#include <ostream>
#include <sstream>

// The marks are std::string objects built during static initialization, so static initializers in
// other source files cannot count on them being ready.
const std::string UTF16LE_BOM = "\xFF\xFE";
const std::string UTF16BE_BOM = "\xFE\xFF";
const std::string UTF8_BOM = "\xEF\xBB\xBF";

namespace {

constexpr unsigned kSJISXRange = 5 * 175 * 5 * 175;  // 765,625 code points

std::u16string ToU16(const std::wstring& wide)
{
    std::u16string units;
    units.reserve(wide.size());
    for (wchar_t w : wide) {
        // Where wchar_t has 32 bits, one element can be a whole code point: 0x1F600 becomes D83D
        // DE00. With 16 bits the pair branch never runs and surrogates pass through as they are.
        const auto c = static_cast<unsigned long>(w);
        if (c > 0xFFFF && c <= 0x10FFFF) {  // a code point, not a unit: keep it as its pair
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

std::wstring FromU16(const std::u16string& units)
{
    // Units are widened one for one, so a surrogate pair stays two elements even where wchar_t has
    // 32 bits; ToU16 passes such pairs through unchanged.
    return std::wstring(units.begin(), units.end());
}

void AppendUnits(std::wstring& out, unsigned codePoint)
{
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        out.push_back(static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(codePoint));
    }
}

bool IsUTF16Mark(const std::string& mark)
{
    return mark == UTF16LE_BOM || mark == UTF16BE_BOM;
}

// Extension-sequence digits skip 0x7F, which is no trail byte.
unsigned char DigitByte(unsigned digit)
{
    unsigned b = digit + 0x40;
    // Digits 0 to 62 give 0x40 to 0x7E, and 63 to 174 give 0x80 to 0xEF.
    if (b >= 0x7F)
        ++b;
    return static_cast<unsigned char>(b);
}

bool ReadDigitByte(unsigned char b, unsigned& digit)
{
    if (b < 0x40 || b > 0xEF)
        return false;
    digit = b - 0x40u;
    // Undoes the step over 0x7F: 0x80 is digit 63 and 0xEF is digit 174.
    if (b >= 0x80)
        --digit;
    return true;
}

}  // namespace

void UMCallback::OnUnmappable(unsigned, std::string&) {}

void UMCallbackSJISX::OnUnmappable(unsigned codePoint, std::string& out)
{
    out = EncodeSJISXSequence(codePoint);
}

void UMCallbackBasic::OnUnmappable(unsigned codePoint, std::string& out)
{
    AppendUnits(m_unmapped, codePoint);
    out = m_replacement;
}

bool WideToMultiByte(const std::wstring& wide, unsigned codePage, std::string& out)
{
    out.clear();
    if (wide.empty())
        return true;
    std::string converted;
    bool usedDefault = false;
    // A non-empty input that yields no bytes counts as a failure; outside UTF-8, so does one that
    // sets usedDefault.
    if (!codepage::FromUTF16(codePage, ToU16(wide), converted, &usedDefault) || converted.empty())
        return false;
    if (codePage != codepage::kUTF8 && usedDefault)
        return false;
    out.assign(converted.c_str());
    return true;
}

bool WideToSJIS(const std::wstring& wide, std::string& out)
{
    return WideToMultiByte(wide, codepage::kShiftJIS, out);
}

void WideToMultiByteWithCallback(UMCallback& handler, const std::wstring& wide, unsigned codePage, std::string& out)
{
    out.clear();
    const std::u16string units = ToU16(wide);
    std::string piece;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned unit = units[i];
        unsigned codePoint = unit;
        std::size_t count = 1;
        bool convertible = true;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            convertible = false;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate at the very end gets 0 as its partner, which fails the range test
            // below.
            const unsigned low = i + 1 < units.size() ? units[i + 1] : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
                codePoint = 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
                count = 2;
            } else {
                convertible = false;
            }
        }
        // An unpaired surrogate skips the code page and goes straight to the handler, with
        // codePoint still equal to the bare unit.
        if (convertible && WideToMultiByte(FromU16(units.substr(i, count)), codePage, piece)) {
            out += piece;
        } else {
            // Fresh for each character: the base handler leaves it untouched, so a reused string
            // would repeat the previous replacement.
            std::string replacement;
            handler.OnUnmappable(codePoint, replacement);
            out += replacement;
        }
        i += count - 1;
    }
}

void WideToSJISX(const std::wstring& wide, std::string& out)
{
    // One misfit fails the whole attempt. The second pass clears out first, so nothing of the
    // failed attempt survives.
    if (WideToSJIS(wide, out))
        return;
    UMCallbackSJISX handler;
    WideToMultiByteWithCallback(handler, wide, codepage::kShiftJIS, out);
}

void WideToMultiByteReplacing(const std::wstring& wide, std::string& out, unsigned codePage,
                              const std::string& replacement, std::wstring& unmapped)
{
    UMCallbackBasic handler(replacement);
    WideToMultiByteWithCallback(handler, wide, codePage, out);
    unmapped = handler.Unmapped();
}

void WideToSJISReplacing(const std::wstring& wide, std::string& out, const std::string& replacement,
                         std::wstring& unmapped)
{
    WideToMultiByteReplacing(wide, out, codepage::kShiftJIS, replacement, unmapped);
}

void WideToUTF8(const std::wstring& wide, std::string& out)
{
    codepage::FromUTF16(codepage::kUTF8, ToU16(wide), out);
}

void WriteUTF8(std::ostream& os, const std::wstring& wide, bool writeMark)
{
    if (writeMark)
        os << UTF8_BOM;
    std::string bytes;
    WideToUTF8(wide, bytes);
    os << bytes;
}

void WideToUTF16Bytes(const std::wstring& wide, std::string& out, const std::string& mark, bool writeMark)
{
    out.clear();
    if (!IsUTF16Mark(mark))
        return;
    const bool little = mark == UTF16LE_BOM;
    if (writeMark)
        out += mark;
    // U+3042 becomes the bytes 42 30 in little-endian order and 30 42 in big-endian order.
    for (char16_t unit : ToU16(wide)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    }
}

void WideToUTF16LE(const std::wstring& wide, std::string& out, bool writeMark)
{
    WideToUTF16Bytes(wide, out, UTF16LE_BOM, writeMark);
}

// The stream should be in binary mode: a 0x0A byte can be half of a unit (U+010A is 0A 01 in
// little-endian order), and newline translation would shift the bytes after it.
void WriteUTF16(std::ostream& os, const std::wstring& wide, const std::string& mark, bool writeMark)
{
    std::string bytes;
    WideToUTF16Bytes(wide, bytes, mark, writeMark);
    os << bytes;
}

void WriteUTF16LE(std::ostream& os, const std::wstring& wide, bool writeMark)
{
    WriteUTF16(os, wide, UTF16LE_BOM, writeMark);
}

void WriteUTF16BE(std::ostream& os, const std::wstring& wide, bool writeMark)
{
    WriteUTF16(os, wide, UTF16BE_BOM, writeMark);
}

void MultiByteToWide(const std::string& text, unsigned codePage, std::wstring& out)
{
    std::u16string units;
    // out is assigned from a fresh buffer whatever the call returns, so callers that reuse one
    // piece in a loop never see earlier text.
    codepage::ToUTF16(codePage, text, units);
    out = FromU16(units);
}

std::string EncodeSJISXSequence(unsigned codePoint)
{
    // The code point is written as four digits in bases 5, 175, 5 and 175, with weights 153125,
    // 875, 175 and 1. For 0x1F600 = 128512 the digits are 0, 146, 4 and 62, giving the bytes F0 D3
    // F9 7E.
    const unsigned c = codePoint % kSJISXRange;
    std::string bytes(4, '\0');
    bytes[0] = static_cast<char>(0xF0 + (c / 153125) % 5);
    bytes[1] = static_cast<char>(DigitByte((c / 875) % 175));
    bytes[2] = static_cast<char>(0xF5 + (c / 175) % 5);
    bytes[3] = static_cast<char>(DigitByte(c % 175));
    return bytes;
}

unsigned DecodeSJISXSequence(const std::string& text, std::size_t& pos)
{
    // Comparing pos with the size first keeps the unsigned subtraction from wrapping round.
    if (pos > text.size() || text.size() - pos < 4)
        return 0;
    const auto b0 = static_cast<unsigned char>(text[pos]);
    const auto b2 = static_cast<unsigned char>(text[pos + 2]);
    unsigned t = 0;
    unsigned u = 0;
    if (b0 < 0xF0 || b0 > 0xF4 || b2 < 0xF5 || b2 > 0xF9 ||
        !ReadDigitByte(static_cast<unsigned char>(text[pos + 1]), t) ||
        !ReadDigitByte(static_cast<unsigned char>(text[pos + 3]), u))
        return 0;
    pos += 4;
    // Rebuilds the number digit by digit: F0 D3 F9 7E gives ((0 * 175 + 146) * 5 + 4) * 175 + 62 =
    // 128512.
    return (((b0 - 0xF0u) * 175 + t) * 5 + (b2 - 0xF5u)) * 175 + u;
}

void SJISXToWide(const std::string& text, std::wstring& out)
{
    out.clear();
    std::wstring piece;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The sequence is tried before the ordinary pair, because its first two bytes would also
        // pass as a double-byte character.
        const unsigned codePoint = DecodeSJISXSequence(text, pos);
        if (codePoint != 0) {
            AppendUnits(out, codePoint);
            continue;
        }
        const bool pair = IsSJISLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size();
        const std::size_t length = pair ? 2 : 1;
        // Converted one character at a time, since a longer run could take in the bytes of an
        // extension sequence.
        MultiByteToWide(text.substr(pos, length), codepage::kShiftJIS, piece);
        out += piece;
        pos += length;
    }
}

void SJISXToUTF8(const std::string& text, std::string& out)
{
    std::wstring wide;
    SJISXToWide(text, wide);
    WideToUTF8(wide, out);
}

void SJISToUTF8(const std::string& text, std::string& out)
{
    std::wstring wide;
    MultiByteToWide(text, codepage::kShiftJIS, wide);
    WideToUTF8(wide, out);
}

void UHCToUTF8(const std::string& text, std::string& out)
{
    std::wstring wide;
    MultiByteToWide(text, codepage::kUHC, wide);
    WideToUTF8(wide, out);
}

void SJISToUTF16(const std::string& text, std::string& out, const std::string& mark)
{
    std::wstring wide;
    MultiByteToWide(text, codepage::kShiftJIS, wide);
    WideToUTF16Bytes(wide, out, mark, false);
}

void GBKToSJISX(const std::string& text, std::string& out)
{
    std::wstring wide;
    MultiByteToWide(text, codepage::kGBK, wide);
    if (WideToSJIS(wide, out))
        return;
    UMCallbackSJISX handler;
    WideToMultiByteWithCallback(handler, wide, codepage::kShiftJIS, out);
}

std::string DetectUTF16BOM(std::istream& is)
{
    // Taken before the read, so that a stream without a mark can be put back where it was. After a
    // mark the stream stays behind it, at the first unit of text.
    const std::istream::pos_type start = is.tellg();
    char bytes[2] = {0, 0};
    is.read(bytes, 2);
    if (is.gcount() == 2) {
        const std::string mark(bytes, 2);
        if (IsUTF16Mark(mark))
            return mark;
    }
    // A short read leaves failbit set, and seekg does nothing on a failed stream, so the state is
    // cleared first.
    is.clear();
    is.seekg(start);
    return {};
}

bool ReadUTF16Line(std::istream& is, std::wstring& out, const std::string& mark)
{
    out.clear();
    if (!IsUTF16Mark(mark))
        return false;
    const bool little = mark == UTF16LE_BOM;
    bool readAny = false;
    char bytes[2];
    // A single byte left at the end fails the read and is dropped.
    while (is.read(bytes, 2)) {
        readAny = true;
        // The casts to unsigned keep a byte of 0x80 or more from being sign-extended into the
        // other half of the unit.
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        const wchar_t unit = little ? static_cast<wchar_t>(second << 8 | first) : static_cast<wchar_t>(first << 8 | second);
        if (unit == L'\r')
            continue;
        if (unit == L'\n')
            break;
        out.push_back(unit);
    }
    return readAny;
}

bool ReadUTF8Line(std::wstring& out, bool lineMode, std::istream& is)
{
    out.clear();
    bool readAny = false;
    std::wstring piece;
    for (int c = is.get(); c != std::char_traits<char>::eof(); c = is.get()) {
        // Set before the CR and LF tests, so a blank line returns true with out empty and only the
        // end of the stream returns false.
        readAny = true;
        if (lineMode && c == '\r')
            continue;
        if (lineMode && c == '\n')
            break;
        std::string group(1, static_cast<char>(c));
        // The first byte alone sets the length of the group: 0xE3 takes two more bytes, while
        // ASCII and a stray continuation byte stand alone.
        const int following = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        for (int i = 0; i < following; ++i) {
            const int next = is.get();
            // A character cut off by the end of the stream is converted from the bytes that did
            // arrive; the outer loop then ends on its next get().
            if (next == std::char_traits<char>::eof())
                break;
            group += static_cast<char>(next);
        }
        MultiByteToWide(group, codepage::kUTF8, piece);
        // Compared for each character, so U+FEFF is dropped anywhere in the text and not just at
        // its start.
        if (piece != L"\xFEFF")
            out += piece;
    }
    return readAny;
}

bool ReadUTF8LineNoCR(std::istream& is, std::wstring& out)
{
    return ReadUTF8Line(out, true, is);
}

void UTF8ToWide(const std::string& text, std::wstring& out)
{
    std::istringstream is(text);
    // With lineMode off, CR and LF stay in the text and the whole string is decoded.
    ReadUTF8Line(out, false, is);
}
