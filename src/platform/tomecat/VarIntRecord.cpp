/*
 * Unpacks a record of variable-length integers into a flat buffer, checking both ends.
 * DecodeVarIntRecord skips two bytes, reads a count and that many values through
 * ReadVarIntChecked, which moves the shared cursor, then copies two zero-terminated texts. A
 * failure may leave the output partly filled.
 */
#include "tomecat/VarIntRecord.h"

#include <cstring>

bool ReadVarIntChecked(const uint8_t*& cursor, const uint8_t* end, int32_t& value)
{
    if (!cursor || cursor >= end)
        return false;
    const uint8_t first = *cursor;
    if (first == 0xFF) {
        ++cursor;
        value = -1;
        return true;
    }
    size_t extra = 0;
    uint32_t result = first;
    // The first byte tells how many follow, high byte first: 0x81 0x05 has one extra byte and
    // gives (1 << 8) | 5 = 261.
    if (first >= 0x80) {
        extra = first < 0xC0 ? 1 : first < 0xE0 ? 2 : 3;
        result = first & (first < 0xC0 ? 0x3F : 0x1F);
    }
    // Tested before the cursor moves, so a truncated value leaves it in place.
    if (static_cast<size_t>(end - cursor) < extra + 1)
        return false;
    for (size_t i = 1; i <= extra; ++i)
        result = (result << 8) | cursor[i];
    cursor += extra + 1;
    value = static_cast<int32_t>(result);
    return true;
}

int DecodeVarIntRecord(const uint8_t* record, size_t length, uint8_t* output, size_t capacity)
{
    if (!record || !output || length < 2)
        return -1;
    const uint8_t* cursor = record + 2;
    const uint8_t* const end = record + length;
    int32_t count = 0;
    // Room for all the words is checked once here, so the loop writes without further tests.
    if (!ReadVarIntChecked(cursor, end, count) || count < 0 || static_cast<size_t>(count) * 2 > capacity)
        return -1;
    size_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!ReadVarIntChecked(cursor, end, value))
            return -1;
        // Only the low 16 bits are kept; -1 becomes 0xFFFF.
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(output + written, &word, sizeof word);
        written += sizeof word;
    }
    for (int text = 0; text < 2; ++text) {
        const void* nul = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (!nul)
            return -1;
        const size_t size = static_cast<size_t>(static_cast<const uint8_t*>(nul) - cursor) + 1;
        // written never exceeds capacity, so the subtraction cannot wrap; size includes the
        // terminating zero.
        if (size > capacity - written)
            return -1;
        std::memcpy(output + written, cursor, size);
        written += size;
        cursor += size;
    }
    return 0;
}
