#pragma once

// Reads an archive back through minizip, independently of the archive code under test.

#include <minizip/unzip.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace ziptest {

// Entry name to its bytes.
using Files = std::map<std::string, std::string>;

// Every entry of an archive as minizip reads it; a failure to open the archive or to close an entry
// fails the test.
inline Files ListZip(const std::filesystem::path& path)
{
    Files files;
    unzFile uf = unzOpen(path.c_str());
    EXPECT_NE(uf, nullptr);
    if (!uf)
        return files;
    for (int st = unzGoToFirstFile(uf); st == UNZ_OK; st = unzGoToNextFile(uf)) {
        char name[512];
        unz_file_info info;
        unzGetCurrentFileInfo(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string bytes(info.uncompressed_size, '\0');
        unzOpenCurrentFile(uf);
        unzReadCurrentFile(uf, bytes.data(), static_cast<unsigned>(bytes.size()));
        EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK) << name;
        files[name] = bytes;
    }
    unzClose(uf);
    return files;
}

}  // namespace ziptest
