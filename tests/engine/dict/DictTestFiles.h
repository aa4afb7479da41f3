#pragma once

// Temporary folders and byte helpers shared by the dictionary file tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

// A fresh folder per test, removed afterwards.
class DictTempDir {
public:
    DictTempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / ("brennic_dict_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DictTempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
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

// Every truncation and, per byte, one flipped bit and an all-ones byte.
template <typename Check>
void ForEachDamagedCopy(const Bytes& good, size_t from, Check check)
{
    for (size_t length = 0; length < good.size(); ++length)
        check(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    for (size_t at = from; at < good.size(); ++at) {
        Bytes flipped = good;
        flipped[at] ^= static_cast<uint8_t>(1u << (at % 8));
        check(flipped);
        Bytes ones = good;
        ones[at] = 0xFF;
        check(ones);
    }
}
