#pragma once

#include <cstdint>

// Vocabulary shared by the pair document model: status values, entry flags, attribute words,
// byte classes, sides and the phrase-range record.

// Status values: 0 success; a value with bit 0x8000 set (negative as 16 bits) is a failure.
inline constexpr int16_t kNOk = 0;
inline constexpr int16_t kNBadArg = -1;
inline constexpr int16_t kNNoMemory = -1000;
inline constexpr int16_t kNOpenFailed = -2000;
inline constexpr int16_t kNShortRead = -2002;
inline constexpr int16_t kNSeekFailed = -2003;
inline constexpr int16_t kNShortWrite = -2004;

// Entry flags.
inline constexpr uint16_t kNFlagTranslated = 0x0001;
inline constexpr uint16_t kNFlagTransLock = 0x0002;
inline constexpr uint16_t kNFlagUnnumbered = 0x0008;
inline constexpr uint16_t kNFlagUserLock = 0x0010;
inline constexpr uint16_t kNFlagHasBookmarks = 0x0020;
inline constexpr uint16_t kNFlagSeparator = 0x0040;
inline constexpr uint16_t kNFlagOriginMask = 0x0F00;
// The bits the edit buffer keeps.
inline constexpr uint16_t kNFlagBufferMask = 0x0F5F;

// Attribute words: one per stored byte.
inline constexpr uint16_t kNAttrColourMask = 0x007F;
inline constexpr uint16_t kNAttrKeepBits = 0x03FF;
inline constexpr uint16_t kNAttrVisible = 0x0800;
inline constexpr uint16_t kNAttrClassMask = 0xF000;
// A base value with this bit tells a derivation to keep each byte's own bits.
inline constexpr uint16_t kNAttrKeepOwnBits = 0x8000;

// Byte classes (the class nibble of an attribute word).
inline constexpr uint16_t kNClassSingle = 0x0000;
inline constexpr uint16_t kNClassLead = 0x1000;
inline constexpr uint16_t kNClassTrail = 0x2000;
inline constexpr uint16_t kNClassOther = 0x3000;
inline constexpr uint16_t kNClassBlank = 0x4000;
inline constexpr uint16_t kNClassEscape = 0x5000;
inline constexpr uint16_t kNClassHalfKana = 0x6000;
inline constexpr uint16_t kNClassFileSep = 0x7000;
// The attribute word of a derived text's terminating NUL.
inline constexpr uint16_t kNAttrNul = 0x5800;

// A position byte is counted in positions and lengths; every other class is hidden markup.
inline constexpr bool IsPositionClass(uint16_t attr)
{
    const uint16_t c = attr & kNAttrClassMask;
    return c == kNClassSingle || c == kNClassLead || c == kNClassTrail || c == kNClassBlank;
}

inline constexpr bool IsVisibleAttr(uint16_t attr) { return (attr & kNAttrVisible) != 0; }

// Sides of an entry.
inline constexpr uint16_t kNSideOrg = 0;
inline constexpr uint16_t kNSideTrn = 1;
inline constexpr uint16_t kNSideConf = 21;
// A side value with this bit stands for the side that the entry's flag 0x01 chooses.
inline constexpr uint16_t kNSideByFlag = 0x8000;

// Phrase-range record: a count, then five values a range.
inline constexpr int kNMaxPhrases = 32;
inline constexpr int kNPhraseValues = 5;
inline constexpr int kNPhraseRecordValues = 1 + kNMaxPhrases * kNPhraseValues;
inline constexpr int16_t kNPhraseKindMask = 0x000F;
inline constexpr int16_t kNPhraseFamilyMask = 0x00F0;
inline constexpr int16_t kNPhraseFamilyOuter = 0x0010; // outer parts hidden
inline constexpr int16_t kNPhraseFamilyInner = 0x0020; // inner part hidden
inline constexpr int16_t kNPhrasePartMark = 0x0100;
inline constexpr int16_t kNPhraseGrows = 0x0200;

// Numbering of an index: 1 sentence numbers, any other value line indexes.
inline constexpr uint16_t kNNumberSent = 1;
inline constexpr uint16_t kNNumberLine = 0;

// Column index of a side's text within a sentence list's columns: 0 original, 1 translation,
// 2 confirmation translation; every side value but 0 and 21 addresses the translation.
inline constexpr int SideSlot(uint16_t side) { return side == kNSideOrg ? 0 : (side == kNSideConf ? 2 : 1); }
