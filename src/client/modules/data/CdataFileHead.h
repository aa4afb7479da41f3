#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

// The beginning of a file as the checks that decide how to open it read it: its encoding, its kind,
// whether it is usable text. Opening one file runs several such checks, and each opened the file
// and read its first kilobytes again. While a scope lives on a thread, the first kHeadBytes of the
// scope's file are read once, at the first check that reads it, and every later read of that
// beginning on the thread takes those bytes; only what lies beyond is read from the file. A file
// that changes while the scope lives is checked as it was first read, as if it had changed just
// after the checks. Only a regular file's beginning is kept: a pipe or a folder is read as ever. A
// scope and the reads it serves belong to one thread.
namespace CdataFileHead {

// As much as the largest sample a check takes: the conversion's detection over its first chunk.
constexpr size_t kHeadBytes = 20480;

enum class Status { kRead, kCannotOpen, kCannotRead };

class Scope {
public:
    explicit Scope(std::filesystem::path path);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // The scope of this thread that serves the path, or null.
    static Scope* Of(const std::filesystem::path& path);
    // The beginning (read on the first call that succeeds), the file's size and whether the beginning
    // is the whole file. A file that cannot be opened or read leaves errno set, and a later call
    // tries again.
    Status Load(std::string_view& bytes, uintmax_t& size, bool& whole);

private:
    Scope* m_pOuter;
    std::filesystem::path m_path;
    bool m_bLoaded = false;
    bool m_bRegular = false;
    std::string m_bytes;
    uintmax_t m_size = 0;
};

// Reads up to length bytes from the file's beginning into bytes (fewer when the file is shorter, all
// of it with SIZE_MAX) and its size into size. FALSE, with errno set, when the file cannot be opened
// or read; bytes then holds nothing.
bool Read(const std::filesystem::path& path, size_t length, std::string& bytes, uintmax_t& size);

// A binary input stream over a file, like std::ifstream, whose beginning comes from the thread's scope
// for the file when there is one. It fails at once when the file cannot be opened; a read error sets
// badbit.
class Stream : public std::istream {
public:
    explicit Stream(const std::filesystem::path& path);
    ~Stream() override;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(const std::filesystem::path& path);
        bool IsOpen() const { return m_bOpen; }

    protected:
        int_type underflow() override;

    private:
        struct FileClose {
            void operator()(std::FILE* f) const { std::fclose(f); }
        };
        std::filesystem::path m_path;
        bool m_bOpen = false;
        bool m_bReadError = false;
        bool m_bWhole = false;
        std::string_view m_head;
        std::unique_ptr<std::FILE, FileClose> m_pFile;
        std::string m_block;
    };
    Buffer m_buffer;
};

}  // namespace CdataFileHead
