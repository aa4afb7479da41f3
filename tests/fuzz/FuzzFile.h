#pragma once

// Writes a fuzzer input to a file of this process and names it.

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

inline std::string FuzzBasePath()
{
    return "/tmp/brennic_fuzz_" + std::to_string(getpid());
}

inline bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}
