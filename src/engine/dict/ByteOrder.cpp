/*
 * Moves integers of two to four bytes between memory and streams or vectors, low byte first
 * whatever the machine's own order. The readers fill a local buffer and assign the result only
 * after a full read; the stream writers share one routine.
 */
#include "dict/ByteOrder.h"

namespace {

bool ReadBytes(std::FILE* stream, uint8_t* bytes, int n)
{
    return std::fread(bytes, 1, static_cast<size_t>(n), stream) == static_cast<size_t>(n);
}

// n is at most 4, the size of the buffer. Higher bytes are dropped: 0x12345 written with n = 2
// stores 45 23.
bool WriteBytes(std::FILE* stream, uint32_t value, int n)
{
    uint8_t bytes[4];
    JDPutLE(bytes, n, value);
    return std::fwrite(bytes, 1, static_cast<size_t>(n), stream) == static_cast<size_t>(n);
}

} // namespace

bool ReadLE16(std::FILE* stream, int32_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(stream, bytes, 2))
        return false;
    // The cast carries the sign: the bytes FE FF give 0xFFFE and so -2.
    value = static_cast<int16_t>(JDGetLE(bytes, 2));
    return true;
}

bool ReadLE24(std::FILE* stream, uint32_t& value)
{
    uint8_t bytes[3];
    if (!ReadBytes(stream, bytes, 3))
        return false;
    value = JDGetLE(bytes, 3);
    return true;
}

bool ReadLE32(std::FILE* stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(stream, bytes, 4))
        return false;
    value = JDGetLE(bytes, 4);
    return true;
}

bool WriteLE16(std::FILE* stream, uint32_t value) { return WriteBytes(stream, value, 2); }
bool WriteLE24(std::FILE* stream, uint32_t value) { return WriteBytes(stream, value, 3); }
bool WriteLE32(std::FILE* stream, uint32_t value) { return WriteBytes(stream, value, 4); }

uint16_t SwapBytes16(uint16_t value)
{
    // The shift is done in int, so 0x1234 gives 0x123412, which the cast cuts to 0x3412.
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t SwapBytes32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

int AppendLE16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    return 2;
}

// The two values in extra are not written.
int ShortRecord7::Serialize(std::vector<uint8_t>& out) const
{
    int written = 0;
    for (uint16_t field : fields)
        written += AppendLE16(out, field);
    return written;
}
