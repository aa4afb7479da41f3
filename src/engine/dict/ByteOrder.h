#pragma once

// Little-endian integers on stdio streams and in byte vectors, shared by the
// dictionary index files. Every stream helper reports failure: a short read
// or write answers false and leaves the output value unchanged.

#include <cstdint>
#include <cstdio>
#include <vector>

// Reads two bytes, low first; the value is sign-extended from 16 bits.
bool ReadLE16(std::FILE* stream, int32_t& value);
bool ReadLE24(std::FILE* stream, uint32_t& value);
bool ReadLE32(std::FILE* stream, uint32_t& value);

bool WriteLE16(std::FILE* stream, uint32_t value);
bool WriteLE24(std::FILE* stream, uint32_t value);
bool WriteLE32(std::FILE* stream, uint32_t value);

uint16_t SwapBytes16(uint16_t value);
uint32_t SwapBytes32(uint32_t value);

// Appends the low 16 bits of value, low byte first; returns 2.
int AppendLE16(std::vector<uint8_t>& out, uint32_t value);

// n-byte little-endian integers inside a byte buffer (n at most 4). Inline: the index walks read
// several per node.
inline uint32_t JDGetLE(const uint8_t* bytes, int n)
{
    uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

inline void JDPutLE(uint8_t* bytes, int n, uint32_t value)
{
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// Seven 16-bit values and two 32-bit values, all zero when made.
struct ShortRecord7 {
    uint16_t fields[7] = {};
    uint32_t extra[2] = {};

    // Appends the seven 16-bit fields in order; returns 14.
    int Serialize(std::vector<uint8_t>& out) const;
};
