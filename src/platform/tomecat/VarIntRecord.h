#pragma once

#include <cstddef>
#include <cstdint>

// The engine records kept with each translated sentence, in the engines' variable-length form: a
// 2-byte header, a count n, n values, then two NUL-terminated texts. A value is 0xFF for -1;
// 0xxxxxxx one byte; 10xxxxxx two, 110xxxxx three and 111xxxxx four bytes, big-endian after the
// first byte's low bits. Both directions' records share this form, so the one decoder lives here.

// The next value when it lies wholly before end, the cursor moved past it; false (cursor and value
// unchanged) when it would run past end.
bool ReadVarIntChecked(const uint8_t*& cursor, const uint8_t* end, int32_t& value);

// Decodes a record of `length` bytes into output: n 16-bit words (each value cut to 16 bits, -1
// giving 0xFFFF), then both texts with their NULs. 0 on success; -1 for a null pointer, a record
// that runs past its length (a value cut off, a text without its NUL) or a decoded form larger than
// capacity. Nothing is read outside the record nor written outside the capacity.
int DecodeVarIntRecord(const uint8_t* record, size_t length, uint8_t* output, size_t capacity);
