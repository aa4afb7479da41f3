/*
 * Turns integers, byte strings and code indexes into runs of 6-bit groups and back. The encoders
 * append to a growing vector, while the decoder walks a caller-owned buffer through a shared
 * cursor, so repeated calls read one token after another until the end or damage is reported.
 */
#include "dict/JDToken.h"

#include "dict/JDCodeTable.h"

int JDDecodeToken(const JDCodeTable* table, const uint8_t* data, size_t size, size_t& cursor,
                  int32_t& value, std::string& text)
{
    if (cursor >= size)
        return JDTokenEnd;
    uint32_t collected = 0;
    int shift = 0;
    // Bytes below 64 have no type bits and so continue the value. Groups beyond 32 bits are
    // dropped but still consumed, which keeps the cursor in step.
    while (cursor < size && data[cursor] < 64) {
        if (shift < 32)
            collected |= static_cast<uint32_t>(data[cursor]) << shift;
        shift += 6;
        ++cursor;
    }
    if (cursor >= size) {
        cursor = size;
        return JDTokenDamaged;
    }
    const uint8_t last = data[cursor++];
    if (shift < 32)
        collected |= static_cast<uint32_t>(last & 0x3F) << shift;
    value = static_cast<int32_t>(collected);
    switch (last & 0xC0) {
    case JDTypeString:
        // The cursor already stands behind the length, so this compares with the bytes really left
        // and cannot wrap.
        if (collected > size - cursor) {
            cursor = size;
            return JDTokenDamaged;
        }
        text.assign(reinterpret_cast<const char*>(data + cursor), collected);
        cursor += collected;
        return JDTokenString;
    case JDTypeCode:
        value = table ? table->GetCode(value) : 0;
        return JDTokenCode;
    default:
        return JDTokenInt;
    }
}

// Value 100 gives 0x24 (100 & 63 = 36), then the remaining 1 with the type bits, 0xC1 for an
// integer. Zero still yields one byte.
void JDEncodeGroups(int32_t value, uint8_t typeBits, std::vector<uint8_t>& out)
{
    uint32_t rest = value < 0 ? 0u : static_cast<uint32_t>(value);
    for (;;) {
        const auto group = static_cast<uint8_t>(rest & 0x3F);
        rest >>= 6;
        if (rest == 0) {
            out.push_back(static_cast<uint8_t>(group | typeBits));
            return;
        }
        out.push_back(group);
    }
}

void JDEncodeInt(int32_t value, std::vector<uint8_t>& out)
{
    JDEncodeGroups(value, JDTypeInt, out);
}

void JDEncodeBytes(const void* bytes, size_t length, std::vector<uint8_t>& out)
{
    JDEncodeGroups(static_cast<int32_t>(length), JDTypeString, out);
    const auto* begin = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + length);
}

void JDEncodeString(const std::string& text, std::vector<uint8_t>& out)
{
    JDEncodeBytes(text.data(), text.size(), out);
}
