#include "modules/cmd/CcmdEngineData.h"

#include <cstring>

#include "modules/data/PairText.h"

namespace {

// The length of the value whose first byte is b.
size_t varIntLength(uint8_t b)
{
    if (b == 0xFF || b < 0x80)
        return 1;
    if (b < 0xC0)
        return 2;
    if (b < 0xE0)
        return 3;
    return 4;
}

// Reads one value when it lies wholly before end; false otherwise.
bool readChecked(const uint8_t*& cursor, const uint8_t* end, int32_t& value)
{
    if (cursor >= end || varIntLength(*cursor) > static_cast<size_t>(end - cursor))
        return false;
    value = ReadVarInt(cursor);
    return true;
}

}  // namespace

int32_t ReadVarInt(const uint8_t*& cursor)
{
    const uint8_t b = *cursor++;
    if (b == 0xFF)
        return -1;
    if (b < 0x80)
        return b;
    int32_t value = 0;
    size_t more = 0;
    if (b < 0xC0) {
        value = b & 0x3F;
        more = 1;
    } else if (b < 0xE0) {
        value = b & 0x1F;
        more = 2;
    } else {
        value = b & 0x1F;
        more = 3;
    }
    for (size_t i = 0; i < more; ++i)
        value = (value << 8) | *cursor++;
    return value;
}

int DecodeVarIntList(const uint8_t* record, size_t length, uint8_t* output, size_t capacity)
{
    if (!record || !output || length < 2)
        return -1;
    const uint8_t* cursor = record + 2;
    const uint8_t* const end = record + length;
    int32_t count = 0;
    if (!readChecked(cursor, end, count) || count < 0 || static_cast<size_t>(count) * 2 > capacity)
        return -1;
    size_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!readChecked(cursor, end, value))
            return -1;
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(output + written, &word, sizeof word);
        written += sizeof word;
    }
    for (int text = 0; text < 2; ++text) {
        const void* nul = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (!nul)
            return -1;
        const size_t size = static_cast<size_t>(static_cast<const uint8_t*>(nul) - cursor) + 1;
        if (size > capacity - written)
            return -1;
        std::memcpy(output + written, cursor, size);
        written += size;
        cursor += size;
    }
    return 0;
}

int GetPosName(uint16_t code, char* buffer)
{
    const char* name = "";
    if (code == 0x100)
        name = "\x95\xB6";  // 文
    else if (code == 0x21)
        name = "\x93\xAE\x8E\x8C";  // 動詞
    else if (code == 0x22)
        name = "\x8C\x60\x97\x65\x8E\x8C";  // 形容詞
    else if (code == 0x23)
        name = "\x8C\x60\x97\x65\x93\xAE\x8E\x8C";  // 形容動詞
    else {
        switch (code & 0xF0) {
        case 0x10: name = "\x96\xBC\x8E\x8C"; break;  // 名詞
        case 0x20: name = "\x8A\x88\x97\x70\x8C\xEA"; break;  // 活用語
        case 0x30: name = "\x95\x9B\x8E\x8C"; break;  // 副詞
        case 0x40: name = "\x8C\xC0\x92\xE8\x8E\x8C"; break;  // 限定詞
        case 0x50: name = "\x95\xC0\x97\xF1\x8E\x8C"; break;  // 並列詞
        case 0x60: name = "\x90\xDA\x91\xB1\x8E\x8C"; break;  // 接続詞
        case 0xA0: name = "\x8A\xB4\x93\xAE\x8E\x8C"; break;  // 感動詞
        default: break;
        }
    }
    std::strcpy(buffer, name);
    return 0;
}

bool IsHankakuKana(uint8_t byte) { return IsHalfKana(byte) != 0; }

bool IsSjisLeadByte(uint8_t byte) { return IsSjisLeadChar(byte) != 0; }
