#pragma once

#include <cstddef>
#include <string>

// Byte layout of the binary table file, shared by its reader (MtbFile) and its writer (MtbWriter).
//
//   offset 0     4 bytes  magic "MTB" and a zero byte
//   offset 4  1020 bytes  rest of the header, not interpreted
//   offset 1024 ...       rows: a 16-bit little-endian byte count L, then L stored bytes
//
// A row of count 0 ends a table. Stored bytes are the row's bytes chained by exclusive-or: each
// stored byte is the plain byte xor the previous stored byte of the row, the first xor the seed.
namespace MtbFormat {

inline constexpr char kMagic[4] = {'M', 'T', 'B', '\0'};
inline constexpr std::size_t kMagicSize = 4;
inline constexpr std::size_t kHeaderSize = 1024;
inline constexpr std::size_t kRowCountSize = 2;
inline constexpr std::size_t kMaxRowSize = 0xFFFF;
inline constexpr unsigned char kScrambleSeed = 0xA5;

// Stored bytes of a plain row.
std::string Scramble(const std::string& plain);
// Plain bytes of stored ones, cut at the first zero byte (a row never holds one).
std::string Unscramble(const std::string& stored);

}  // namespace MtbFormat
