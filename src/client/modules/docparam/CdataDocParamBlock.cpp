/*
 * Turns integers and strings into the bytes of a parameter block and back, and converts text
 * between UTF-8 and Shift-JIS. The writer only appends; the reader moves m_pos forward as items
 * are accepted, so items must be read in the order they were written.
 */
#include "modules/docparam/CdataDocParamBlock.h"

#include <cstring>

#include "codepage/CodePage.h"

void CdataDocParamBlockWriter::Int(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void CdataDocParamBlockWriter::LenString(const std::string& text)
{
    // The text ends at its first NUL, as the reader sees it.
    const std::string body(text.c_str());
    // "abcd" stores n = 5, then five bytes with the NUL, then three zeros.
    Int(static_cast<int32_t>(body.size() + 1));
    m_out.insert(m_out.end(), body.begin(), body.end());
    m_out.push_back(0);
    while (m_out.size() % 4 != 0)
        m_out.push_back(0);
}

bool CdataDocParamBlockReader::Int(int32_t& value)
{
    if (Remaining() < 4)
        return false;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | m_data[m_pos + static_cast<size_t>(i)];
    m_pos += 4;
    value = static_cast<int32_t>(v);
    return true;
}

bool CdataDocParamBlockReader::LenString(std::string& text)
{
    int32_t n = 0;
    if (!Int(n) || n < 1 || static_cast<size_t>(n) > Remaining())
        return false;
    const auto* start = m_data + m_pos;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(n)));
    // Rejects both a missing NUL (null result) and one that comes before byte n - 1.
    if (nul != start + n - 1)
        return false;
    // Rounds up to the writer's padding: n = 5 skips 8 bytes, n = 4 skips 4.
    const size_t padded = (static_cast<size_t>(n) + 3) / 4 * 4;
    if (padded > Remaining())
        return false;
    text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(n - 1));
    m_pos += padded;
    return true;
}

std::string DocParamToSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::string DocParamFromSjis(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}
