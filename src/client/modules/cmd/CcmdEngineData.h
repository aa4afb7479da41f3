#pragma once

#include <cstddef>
#include <cstdint>

// Readers of what the engine side produces: its variable-length integer lists (the engine data kept
// with each translated JE sentence), part-of-speech names and two Shift-JIS byte tests.

// Decodes a record of `length` bytes (a 2-byte header, a count n, n values, two NUL-terminated
// texts) into output: n 16-bit words (each value cut to 16 bits, -1 giving 0xFFFF), then both
// texts with their NULs. 0 on success; -1 for a null pointer, a record that runs past its length
// (a value cut off, a text without its NUL) or a decoded form larger than capacity. Nothing is read
// outside the record nor written outside the capacity.
int DecodeVarIntList(const uint8_t* record, size_t length, uint8_t* output, size_t capacity);

// The Japanese name of a part-of-speech code ("名詞", "動詞", ...; empty for codes without one),
// Shift-JIS, copied into buffer with its NUL (room for 16 bytes). Returns 0.
int GetPosName(uint16_t code, char* buffer);

// 0xA0-0xDF: half-width katakana (and 0xA0).
bool IsHankakuKana(uint8_t byte);
// 0x81-0x9F and 0xE0-0xFC: the first byte of a double-byte character.
bool IsSjisLeadByte(uint8_t byte);
