#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte layout of the parameter blocks a pair document stores: 32-bit little-endian integers
// and length-prefixed strings (the length n = text length + 1, then the text with its NUL, padded
// with zeros to a multiple of 4 bytes).

// The largest block the pair document stores.
constexpr size_t kDocParamBlockMax = 64000;

// Appends to a growable buffer. Fits tells whether the block stays within kDocParamBlockMax.
class CdataDocParamBlockWriter {
public:
    explicit CdataDocParamBlockWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Int(int32_t value);
    void LenString(const std::string& text);
    bool Fits() const { return m_out.size() <= kDocParamBlockMax; }

private:
    std::vector<uint8_t>& m_out;
};

// Reads a block without ever looking past its size: each length is checked against the bytes left,
// and a string is taken only when its NUL is the last of its n bytes.
class CdataDocParamBlockReader {
public:
    CdataDocParamBlockReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    bool Int(int32_t& value);
    bool LenString(std::string& text);
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Texts of the program are UTF-8; the pair document holds Shift-JIS.
std::string DocParamToSjis(const std::string& utf8);
std::string DocParamFromSjis(const std::string& sjis);
