#pragma once

// Temporary folders and byte helpers shared by the dictionary file tests.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestFolder.h"

using Bytes = std::vector<uint8_t>;

// A fresh folder per test, removed afterwards.
class DictTempDir {
public:
    std::string File(const std::string& name) const { return (folder_.Path() / name).string(); }

private:
    TestFolder folder_{"brennic_dict"};
};

inline Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian builders for expected file images.
inline void Put(Bytes& out, uint32_t value, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

inline void PutAt(Bytes& out, size_t at, uint32_t value, int n)
{
    for (int i = 0; i < n; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

struct ByteRange {
    size_t begin;
    size_t end;
};

// For every position in the ranges: the copy cut there, the copy with one bit
// of that byte flipped, and the copy with that byte set to all ones.
template <typename Check>
void ForEachDamagedCopy(const Bytes& good, std::vector<ByteRange> ranges, Check check)
{
    if (ranges.empty())
        ranges.push_back({0, good.size()});
    for (const ByteRange& range : ranges) {
        for (size_t at = range.begin; at < std::min(range.end, good.size()); ++at) {
            check(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)));
            Bytes flipped = good;
            flipped[at] ^= static_cast<uint8_t>(1u << (at % 8));
            check(flipped);
            Bytes ones = good;
            ones[at] = 0xFF;
            check(ones);
        }
    }
}
