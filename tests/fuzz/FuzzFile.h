#pragma once

// The files of a fuzz target: one folder of this process under the system's temporary folder
// ($TMPDIR, else /tmp), made on first use and removed with everything in it when the process exits,
// also when the fuzzer ends it at its time limit. Every file a target writes goes below it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

inline const std::filesystem::path& FuzzFolder()
{
    struct Folder {
        Folder()
        {
            std::error_code ec;
            path = std::filesystem::temp_directory_path(ec) / ("brennic_fuzz_" + std::to_string(getpid()));
            std::filesystem::create_directories(path, ec);
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

// A path in the process's folder for a target to add its names to ("<base>.edh", "<base>_work").
inline std::string FuzzBasePath()
{
    return (FuzzFolder() / "input").string();
}

// Writes data as a new file at path. The file of the last input is removed rather than cut short:
// ext4 starts writing a file that was truncated and written again to disk when it is closed, and
// truncating it for the next input waits for that write, so each input would wait for the disk.
inline bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::remove(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}
