/*
 * Turns an input stream into Shift-JIS lines, one per call of Next. The first call runs Start,
 * which settles the byte order before any UTF-16 line is read. Mode 0 lines leave early as raw
 * bytes; the others pass through a wide string, and the conversion to code page 932 reports
 * misfits to the fallback, which gathers them in the caller's string.
 */
#include "dictsrc/JDLineFeeder.h"

#include "dictsrc/JDLexer.h"
#include "text/SJISConvert.h"

#include <sstream>

namespace {

// Writes what code page 932 cannot hold as its extension sequence and keeps the characters, so
// that the compiler can report them.
class CollectingFallback : public UMCallbackSJISX {
public:
    explicit CollectingFallback(std::wstring& collected) : m_collected(collected) {}
    void OnUnmappable(unsigned codePoint, std::string& out) override
    {
        UMCallbackSJISX::OnUnmappable(codePoint, out);
        // The collected text is UTF-16, so a code point above 0xFFFF becomes a surrogate pair:
        // 0x20BB7 gives 0xD842, 0xDFB7.
        if (codePoint > 0xFFFF) {
            codePoint -= 0x10000;
            m_collected += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            m_collected += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            m_collected += static_cast<wchar_t>(codePoint);
        }
    }

private:
    std::wstring& m_collected;
};

}  // namespace

JDLineFeeder::JDLineFeeder(const std::string& text, int mode)
    : JDLineFeeder(std::make_unique<std::istringstream>(text), mode)
{
}

JDLineFeeder::JDLineFeeder(std::unique_ptr<std::istream> input, int mode) : m_input(std::move(input)), m_mode(mode)
{
}

void JDLineFeeder::Start()
{
    m_first = false;
    if (m_mode == JDLexer::kUTF16) {
        m_mark = DetectUTF16BOM(*m_input);
        // Without a mark, little-endian order is assumed.
        if (m_mark.empty())
            m_mark = UTF16LE_BOM;
    }
}

bool JDLineFeeder::Next(std::string& sjis, std::wstring& wide, std::wstring& unmapped)
{
    if (m_first)
        Start();
    sjis.clear();
    wide.clear();
    m_overlong = false;
    if (!m_input || !m_input->good())
        return false;
    if (m_mode == JDLexer::kUTF16) {
        if (!ReadUTF16Line(*m_input, wide, m_mark))
            return false;
    } else {
        std::string raw;
        if (!std::getline(*m_input, raw))
            return false;
        if (m_mode != JDLexer::kUTF8) {
            sjis = std::move(raw);
            // The added 1 is the line feed getline removed: 16383 bytes still fit, 16384 do not.
            m_overlong = sjis.size() + 1 > kLineBuffer;
            return true;
        }
        // The UTF-16 reader drops carriage returns; UTF-8 lines end alike.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        UTF8ToWide(raw, wide);
        if (!wide.empty() && wide.front() == 0xFEFF)
            wide.erase(0, 1);
    }
    CollectingFallback fallback(unmapped);
    WideToMultiByteWithCallback(fallback, wide, 932, sjis);
    // Measured after conversion, since extension sequences count towards the buffer too.
    m_overlong = sjis.size() + 1 > kLineBuffer;
    return true;
}
