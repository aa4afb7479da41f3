#pragma once

// Random access to the bytes of one dictionary file, by absolute offset.
//
// A file opened for reading only is mapped whole and read straight from memory: a look-up costs no
// system call. A file opened for writing keeps plain file I/O through a small page cache: reads
// fill whole pages with one pread, writes go to the file at once with one pwrite and drop exactly
// the cached pages they touch. In both forms the file length is kept here (taken at open, grown by
// our own writes), and every read is checked against it: a read that would pass the end of the
// file fails and reads nothing, so a truncated file is refused the same way on both paths.
//
// The mapping shows the file as it is on disk. A file that another process shrinks while it is
// mapped would fault on the lost pages; the dictionaries guard against that by holding a shared
// lock on their value file while it is open (isam/SharedFileOpen.h), which keeps out every writer
// that opens through the engine. A file replaced by rename keeps the old, still mapped contents.
//
// Depends on nothing but the standard library and POSIX. Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class JDFileAccess {
public:
    enum class Kind { kClosed, kMapped, kCached };

    JDFileAccess() = default;
    ~JDFileAccess();
    JDFileAccess(const JDFileAccess&) = delete;
    JDFileAccess& operator=(const JDFileAccess&) = delete;

    // Opens path for reading only: mapped when mapping is enabled and works, else read through
    // the page cache. False with errno set when the file does not open.
    bool OpenRead(const std::string& path);
    // Opens path for reading and writing through the page cache; create makes a new empty file
    // (truncating one that exists). False with errno set when the file does not open.
    bool OpenWrite(const std::string& path, bool create);
    // Unmaps or closes; false when closing the file failed.
    bool Close();

    bool IsOpen() const { return kind_ != Kind::kClosed; }
    bool IsMapped() const { return kind_ == Kind::kMapped; }
    bool IsWritable() const { return writable_; }
    uint64_t Size() const { return size_; }

    // Copies size bytes at offset; false, reading nothing, when they pass the end of the file or
    // the file cannot be read.
    bool Read(uint64_t offset, void* bytes, size_t size)
    {
        if (offset > size_ || size > size_ - offset)
            return false;
        if (kind_ != Kind::kMapped)
            return ReadCached(offset, bytes, size);
        if (size > 0)
            std::memcpy(bytes, map_ + offset, size);
        return true;
    }
    // The size bytes at offset, from the mapping or copied into scratch (at least size bytes); null
    // when they pass the end of the file or cannot be read. Valid until the next call.
    const uint8_t* View(uint64_t offset, size_t size, uint8_t* scratch)
    {
        if (offset > size_ || size > size_ - offset)
            return nullptr;
        return kind_ == Kind::kMapped ? map_ + offset : ViewCached(offset, size, scratch);
    }
    // Writes at offset (a file opened for writing only), growing the kept length; false when not
    // all bytes were written.
    bool Write(uint64_t offset, const void* bytes, size_t size);
    // Writes size zero bytes at offset.
    bool WriteZeros(uint64_t offset, uint64_t size);

    // Whether files opened for reading are mapped (the default); the file path serves when it is
    // off. Set before opening; files already open keep their form.
    static void SetMappingEnabled(bool enabled);
    static bool MappingEnabled();

private:
    static constexpr size_t kPageSize = 4096;
    static constexpr size_t kPageCount = 64;
    struct Page {
        uint64_t index = UINT64_MAX;
        uint8_t bytes[kPageSize];
    };

    bool OpenCached(int fd, bool writable);
    bool ReadCached(uint64_t offset, void* bytes, size_t size);
    const uint8_t* ViewCached(uint64_t offset, size_t size, uint8_t* scratch);
    const uint8_t* CachedPage(uint64_t index);

    Kind kind_ = Kind::kClosed;
    int fd_ = -1;
    bool writable_ = false;
    uint64_t size_ = 0;
    const uint8_t* map_ = nullptr;
    std::unique_ptr<Page[]> pages_;
};
