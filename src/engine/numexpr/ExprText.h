#pragma once

#include <cstddef>

// Small services of the expression grammar over NUL-terminated Shift-JIS byte strings: the search
// and the stable sort that the rule tables and result lists use, byte-string helpers, and the
// conversion of full-width text back to ASCII. A lead byte here is one of 0x81-0x9F and 0xE0-0xFC.

// Negative, 0 or positive as (key or element) compares with element.
using ExprCompare = int (*)(const void* key, const void* element);

// The first element of the sorted array that compares equal to key, or null. outBefore and
// outAfter (either may be null) receive the match itself, or without one the elements on either
// side of where key would go (null beyond the ends); with count < 1 they are null and base.
const void* ExprBinarySearch(const void* base, std::size_t elementSize, int count, const void* key,
                             ExprCompare compare, const void** outBefore, const void** outAfter);

// Sorts count elements in place: a merge sort split to maxDepth levels, selection below. Equal
// elements keep their order while the remaining ranges hold at most two elements (maxDepth 10 for
// up to 2,048 elements). Elements are moved as bytes. 0, or -1000 when no scratch memory is had.
int ExprMergeSort(int maxDepth, void* base, int count, ExprCompare compare, std::size_t elementSize);

// Copies text to out (which holds at least strlen(text) + 1 bytes): single bytes as they are, the
// digits, letters and the common signs of the full-width rows as ASCII, every other double-byte
// character as a blank. Returns 0.
int ExprToHalfWidth(const char* text, char* out);

// True when the byte at position begins a double-byte character of the text that starts at start.
bool IsSJISLeadAt(const char* start, const char* position);

// The parts of a range with a unit after each: "3-5" and " years" give "3 years-5 years"; a text
// without "-" is copied. out holds outSize bytes. 0; -1 for a null text; -1002 when the part
// before "-" (or the whole text) is longer than 511 bytes or the result does not fit out, which is
// then left unwritten.
int ExprSuffixRange(const char* text, const char* suffix, char* out, std::size_t outSize);

// The first occurrence of byte in text (never the terminating NUL), or null.
const char* FindByte(const char* text, char byte);
// The first byte of first that occurs in second, or null.
const char* FindAnyOf(const char* first, const char* second);
// -1, 0 or 1 over unsigned bytes; a prefix is smaller.
int CompareBytes(const char* a, const char* b);
// As CompareBytes over at most n bytes.
int CompareBytesN(const char* a, const char* b, std::size_t n);
