/*
 * Reads and writes a file by byte offset, either through a read-only memory mapping or through a
 * small cache of fixed-size pages filled with pread. Opening for reading tries the mapping first
 * and falls back to the cache; opening for writing goes straight to the cache. Writes bypass the
 * cached pages and go to the descriptor, so the pages they make stale are dropped first. The kind,
 * descriptor, size and pages are shared by all operations and go back to the closed state
 * together.
 */
#include "dict/JDFileAccess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_mappingEnabled{true};

// pread/pwrite until done or failed; partial transfers go on where they stopped.
bool ReadFully(int fd, uint8_t* bytes, size_t size, uint64_t offset, size_t& done)
{
    // Reaching the end of the file is not a failure: the result is true with done below size, so
    // callers compare the two.
    done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const uint8_t* bytes, size_t size, uint64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that moves nothing counts as failed, otherwise the loop could spin forever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FileSize(int fd, uint64_t& size)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

} // namespace

void JDFileAccess::SetMappingEnabled(bool enabled)
{
    // Affects later OpenRead calls only; a file already open keeps its mapping or its cache.
    g_mappingEnabled = enabled;
}

bool JDFileAccess::MappingEnabled()
{
    return g_mappingEnabled;
}

JDFileAccess::~JDFileAccess()
{
    Close();
}

bool JDFileAccess::OpenRead(const std::string& path)
{
    if (IsOpen()) {
        errno = EBUSY;
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint64_t size = 0;
    if (!FileSize(fd, size)) {
        // The close may overwrite errno, so the cause of the failure is carried across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // An empty file cannot be mapped, and a size beyond size_t does not fit the call; both are
    // read through the cache, as is a file whose mapping fails.
    if (g_mappingEnabled && size > 0 && size <= SIZE_MAX) {
        void* map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            // The mapping keeps the file alive; the descriptor is not needed any more.
            ::close(fd);
            map_ = static_cast<const uint8_t*>(map);
            size_ = size;
            writable_ = false;
            kind_ = Kind::kMapped;
            return true;
        }
    }
    return OpenCached(fd, false);
}

bool JDFileAccess::OpenWrite(const std::string& path, bool create)
{
    if (IsOpen()) {
        errno = EBUSY;
        return false;
    }
    // With create set, the contents of an existing file are gone as soon as the open succeeds.
    const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return false;
    return OpenCached(fd, true);
}

// Takes over fd: it is kept until Close, or closed here on failure.
bool JDFileAccess::OpenCached(int fd, bool writable)
{
    uint64_t size = 0;
    if (!FileSize(fd, size)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    size_ = size;
    writable_ = writable;
    pages_.reset();
    kind_ = Kind::kCached;
    return true;
}

bool JDFileAccess::Close()
{
    bool ok = true;
    // Unmapping needs the length used for mapping, so size_ is cleared only afterwards.
    if (kind_ == Kind::kMapped)
        ok = ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(size_)) == 0;
    if (fd_ >= 0)
        ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    map_ = nullptr;
    pages_.reset();
    size_ = 0;
    writable_ = false;
    kind_ = Kind::kClosed;
    return ok;
}

// Each page has one possible slot, index % kPageCount, so loading a page evicts whatever was
// there. The returned pointer holds good only until that slot is refilled or the file is closed.
const uint8_t* JDFileAccess::CachedPage(uint64_t index)
{
    if (!pages_)
        pages_.reset(new Page[kPageCount]);
    Page& page = pages_[index % kPageCount];
    if (page.index == index)
        return page.bytes;
    // The slot is disowned before its bytes are overwritten; after a failed read it would
    // otherwise still pass for the old page.
    page.index = UINT64_MAX;
    const uint64_t start = index * kPageSize;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kPageSize, size_ - start));
    size_t done = 0;
    // The kept length says how much the page holds; a file that shrank behind our back reads short
    // and fails here rather than handing out stale bytes.
    if (!ReadFully(fd_, page.bytes, wanted, start, done) || done != wanted)
        return nullptr;
    page.index = index;
    return page.bytes;
}

bool JDFileAccess::ReadCached(uint64_t offset, void* bytes, size_t size)
{
    if (kind_ != Kind::kCached)
        return false;
    auto* out = static_cast<uint8_t*>(bytes);
    while (size > 0) {
        const uint64_t index = offset / kPageSize;
        const uint8_t* page = CachedPage(index);
        if (!page)
            return false;
        const size_t within = static_cast<size_t>(offset % kPageSize);
        // A range crossing a page border is copied in pieces: with 100 bytes left in the page, a
        // read of 250 takes 100 first and continues at the start of the next page.
        const size_t taken = std::min(size, kPageSize - within);
        std::memcpy(out, page + within, taken);
        out += taken;
        size -= taken;
        offset += taken;
    }
    return true;
}

// A range inside one page is answered without copying, by a pointer into the cache that a later
// read may overwrite. Other ranges are assembled in scratch, which must hold size bytes.
const uint8_t* JDFileAccess::ViewCached(uint64_t offset, size_t size, uint8_t* scratch)
{
    if (kind_ == Kind::kCached && size > 0 && offset % kPageSize + size <= kPageSize) {
        const uint8_t* page = CachedPage(offset / kPageSize);
        return page ? page + offset % kPageSize : nullptr;
    }
    return ReadCached(offset, scratch, size) ? scratch : nullptr;
}

bool JDFileAccess::Write(uint64_t offset, const void* bytes, size_t size)
{
    if (kind_ != Kind::kCached || !writable_)
        return false;
    if (size == 0)
        return true;
    if (pages_) {
        // Pages are dropped before writing, so even a write that fails halfway leaves no stale
        // copy. If pages had 4096 bytes, a write at 9000 to a file of 5000 would drop page 2 in
        // the loop and then page 1, which was cached with only 904 bytes.
        auto drop = [&](uint64_t index) {
            Page& page = pages_[index % kPageCount];
            if (page.index == index)
                page.index = UINT64_MAX;
        };
        for (uint64_t index = offset / kPageSize; index * kPageSize < offset + size; ++index)
            drop(index);
        // The old last page held only the bytes up to the old end.
        if (offset + size > size_)
            drop(size_ / kPageSize);
    }
    if (!WriteFully(fd_, static_cast<const uint8_t*>(bytes), size, offset))
        return false;
    size_ = std::max<uint64_t>(size_, offset + size);
    return true;
}

bool JDFileAccess::WriteZeros(uint64_t offset, uint64_t size)
{
    static const uint8_t zeros[4096] = {};
    while (size > 0) {
        // 10000 bytes go out as 4096, 4096 and 1808; after a failure the chunks already written
        // stay in the file.
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size, sizeof zeros));
        if (!Write(offset, zeros, chunk))
            return false;
        offset += chunk;
        size -= chunk;
    }
    return true;
}
