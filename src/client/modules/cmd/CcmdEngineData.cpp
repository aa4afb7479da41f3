/*
 * Passes list decoding and the byte tests on to shared helpers, and names part-of-speech codes by
 * exact match first, then by group. The functions keep no state and do not depend on one another.
 */
#include "modules/cmd/CcmdEngineData.h"

#include <cstring>

#include "modules/data/PairText.h"
#include "tomecat/VarIntRecord.h"

int DecodeVarIntList(const uint8_t* record, size_t length, uint8_t* output, size_t capacity)
{
    return DecodeVarIntRecord(record, length, output, capacity);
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
        // Only bits 4 to 7 choose the group: 0x24 has no name of its own and gets that of 0x20.
        // 0x100 would mask to 0 and stay unnamed, hence its test above.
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
    // An unnamed code still writes a lone NUL.
    std::strcpy(buffer, name);
    return 0;
}

bool IsHankakuKana(uint8_t byte) { return IsHalfKana(byte) != 0; }

bool IsSjisLeadByte(uint8_t byte) { return IsSjisLeadChar(byte) != 0; }
