#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JEJob;
struct SentenceWordList;

// The information block that eg_getinfo hands out and eg_setinfo reads back, and the
// variable-length integer code of its integer lists. Writers stop at the room they are given;
// readers never look past the end they are given, whatever the bytes say.

// Writes v (a negative value as 0xFF; bits 24 and above are not kept) at out and answers the
// position behind it. out must have room for 4 bytes.
unsigned char* EncodeVarInt(unsigned char* out, std::int32_t v);
// The number of bytes EncodeVarInt writes for v.
std::size_t VarIntSize(std::int32_t v);
// Reads one integer at p (before end) into value and moves p behind it; false, with p and value
// unchanged, when its bytes run past end.
bool DecodeVarInt(const unsigned char*& p, const unsigned char* end, std::int32_t& value);
// Skips a counted list at p and the NUL-terminated text behind it: afterList receives the
// position behind the list, afterText the position behind the text's NUL. False when the list or
// the text runs past end (or the count is negative).
bool SkipVarIntList(const unsigned char* p, const unsigned char* end, const unsigned char*& afterList,
                    const unsigned char*& afterText);

// The word information array of a word list: a header of 7 values, 7 values per structure
// record, 2 per range, then the record numbers. Empty without records.
void BuildWordInfoArray(const SentenceWordList& list, std::size_t sourceLength, std::vector<std::int16_t>& array);

// The text part of the block (the word information array, the source and result texts, padding
// to even) at out within room bytes; answers its length, 0 (nothing kept) when the array is empty
// or the part does not fit.
int EncodeJobTextBlock(const JEJob& job, unsigned char* out, int room);
// The equivalents part (the packed word list as integers) at out within room bytes; answers its
// even length, 0 when the list cannot be packed or the part does not fit in room - 16 bytes.
int EncodeEquivLists(const SentenceWordList& list, unsigned char* out, int room);
// The packed word list (16-bit little-endian units) that the equivalents part at p (size bytes)
// holds; false when the part is cut short, a count is negative or the data passes 16,400 bytes.
bool DecodeEquivLists(const unsigned char* p, std::size_t size, std::vector<unsigned char>& packed);
