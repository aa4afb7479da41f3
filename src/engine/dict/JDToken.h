#pragma once

// Body tokens of dictionary records: a value split into 6-bit groups, least
// significant first, one group per byte; the last byte carries the token type
// in its top two bits (01 code, 10 byte string, 11 integer).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JDCodeTable;

enum JDTokenKind : int {
    JDTokenDamaged = -1,  // cut off inside the token or its string
    JDTokenEnd = 64,
    JDTokenString = 98,
    JDTokenCode = 101,
    JDTokenInt = 105,
};

inline constexpr uint8_t JDTypeCode = 0x40;
inline constexpr uint8_t JDTypeString = 0x80;
inline constexpr uint8_t JDTypeInt = 0xC0;

// Reads the token at cursor and advances past it (and past a string's bytes).
// The value is set for every kind, the text only for a byte string. A code's
// value is its global number through the table (0 without a table or for an
// index out of range). At the end answers JDTokenEnd; a token or string that
// runs past size answers JDTokenDamaged and moves the cursor to the end.
int JDDecodeToken(const JDCodeTable* table, const uint8_t* data, size_t size, size_t& cursor,
                  int32_t& value, std::string& text);

// Appends value (negative values as 0) with the given type bits.
void JDEncodeGroups(int32_t value, uint8_t typeBits, std::vector<uint8_t>& out);
void JDEncodeInt(int32_t value, std::vector<uint8_t>& out);
void JDEncodeBytes(const void* bytes, size_t length, std::vector<uint8_t>& out);
void JDEncodeString(const std::string& text, std::vector<uint8_t>& out);
