/*
 * Keeps variable-length records in one disk file, each found again by the offset that Write
 * answers. Open settles the path and hands it to OpenFile, which starts with an empty file; Write
 * and Read then use pread and pwrite at explicit offsets, so no file position is carried from call
 * to call. m_nEnd marks where the next new record goes. CacheAll puts a memory image in place of
 * the disk for Read until a write or DropCache discards it.
 */
#include "modules/data/CdataNWio.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int32_t kHeaderSize = 8;
constexpr int32_t kRecordSlack = 40;
constexpr size_t kMaxPath = 259;

void PutLE32(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetLE32(const uint8_t* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

} // namespace

CdataNWio::~CdataNWio() { Close(); }

int16_t CdataNWio::Open(CdataNBase* doc, const char* folder, int32_t number)
{
    if (doc == nullptr) return kNBadArg;
    m_pDoc = doc;
    std::array<char, 32> name{};
    // Five digits with leading zeros: number 7 gives "#EJ00007" or "#JE00007".
    std::snprintf(name.data(), name.size(), "%s%05d", doc->IsEJ() ? "#EJ" : "#JE", number);
    std::string path = name.data();
    if (folder != nullptr && folder[0] != '\0') {
        path = (std::filesystem::path(folder) / name.data()).string();
    }
    // A folder too long for the joined path is treated like a folder that cannot take the file.
    if (path.size() <= kMaxPath && OpenFile(path.c_str()) == kNOk) return kNOk;
    return OpenFile(name.data());
}

int16_t CdataNWio::OpenFile(const char* path)
{
    // Close must come before the path changes, because it deletes the file named by m_strPath.
    // With a null path the stored one is used again.
    Close();
    if (path != nullptr) m_strPath = path;
    m_pFile = m_strPath.empty() ? nullptr : std::fopen(m_strPath.c_str(), "w+b");
    m_nEnd = 0;
    if (m_pFile == nullptr) {
        m_strPath.clear();
        return kNOpenFailed;
    }
    // Records are read and written whole at their offsets: stdio buffering would only keep stale copies.
    std::setvbuf(m_pFile, nullptr, _IONBF, 0);
    return kNOk;
}

void CdataNWio::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        if (!m_strPath.empty()) std::remove(m_strPath.c_str());
    }
    m_nEnd = 0;
}

int16_t CdataNWio::Empty()
{
    // Opening the file anew truncates it.
    if (m_pFile) {
        std::fclose(m_pFile);
        // With the pointer cleared, the Close inside OpenFile finds nothing open and skips its
        // delete.
        m_pFile = nullptr;
    }
    return OpenFile(nullptr);
}

int32_t CdataNWio::Read(int32_t offset, int32_t* length, uint8_t* buffer, int32_t capacity)
{
    if (length == nullptr || buffer == nullptr || m_pFile == nullptr) return kNBadArg;
    if (offset < 0) offset = 0;
    if (m_bCached) {
        const auto at = static_cast<size_t>(offset);
        if (at + kHeaderSize > m_cache.size()) return kNShortRead;
        const int32_t recordCapacity = GetLE32(m_cache.data() + at);
        const int32_t n = GetLE32(m_cache.data() + at + 4);
        // The capacity counts the header, so a record of capacity 50 can hold at most 42 data
        // bytes.
        if (n < 0 || n > recordCapacity - kHeaderSize || n > capacity) return kNShortRead;
        if (at + kHeaderSize + static_cast<size_t>(n) > m_cache.size()) return kNShortRead;
        *length = n;
        std::copy(m_cache.data() + at + kHeaderSize, m_cache.data() + at + kHeaderSize + n, buffer);
        return recordCapacity;
    }
    // The header and a short record come in one read; a longer record's rest follows.
    constexpr size_t kFirstRead = 512;
    m_scratch.resize(kFirstRead);
    const int fd = fileno(m_pFile);
    const ssize_t got = ::pread(fd, m_scratch.data(), kFirstRead, offset);
    if (got < 0) return kNSeekFailed;
    if (got < kHeaderSize) return kNShortRead;
    const int32_t recordCapacity = GetLE32(m_scratch.data());
    const int32_t n = GetLE32(m_scratch.data() + 4);
    // A length that does not fit its record or the caller's buffer marks a damaged record.
    if (recordCapacity < kHeaderSize || n < 0 || n > recordCapacity - kHeaderSize || n > capacity) return kNShortRead;
    *length = n;
    // For a record of 600 data bytes the first read brings 512 bytes, 504 of them data; the second
    // read fetches the other 96 from offset + 512.
    const auto have = static_cast<int32_t>(std::min<ssize_t>(got - kHeaderSize, n));
    std::copy(m_scratch.data() + kHeaderSize, m_scratch.data() + kHeaderSize + have, buffer);
    if (have < n) {
        const ssize_t rest = ::pread(fd, buffer + have, static_cast<size_t>(n - have), offset + kHeaderSize + have);
        if (rest != n - have) return kNShortRead;
    }
    return recordCapacity;
}

bool CdataNWio::CacheAll()
{
    DropCache();
    if (m_pFile == nullptr || m_nEnd < 0) return false;
    m_cache.resize(static_cast<size_t>(m_nEnd));
    size_t done = 0;
    while (done < m_cache.size()) {
        const ssize_t got = ::pread(fileno(m_pFile), m_cache.data() + done, m_cache.size() - done,
                                    static_cast<off_t>(done));
        // pread may deliver less than was asked, hence the loop. Zero means the file ends before
        // m_nEnd, and a partial image is not kept.
        if (got <= 0) {
            DropCache();
            return false;
        }
        done += static_cast<size_t>(got);
    }
    m_bCached = true;
    return true;
}

int32_t CdataNWio::WriteRecord(int32_t at, int32_t capacity, int32_t length, const uint8_t* data, bool fresh)
{
    DropCache();
    // A fresh record is written to its full capacity, zeroed slack included, so the file really
    // reaches the new m_nEnd. A rewrite sends only header and data; older bytes stay in the slack,
    // where the stored length keeps Read from using them.
    const int32_t size = fresh ? capacity : kHeaderSize + length;
    m_scratch.assign(static_cast<size_t>(size), 0);
    PutLE32(m_scratch.data(), capacity);
    PutLE32(m_scratch.data() + 4, length);
    if (length > 0) std::copy(data, data + length, m_scratch.data() + kHeaderSize);
    const ssize_t put = ::pwrite(fileno(m_pFile), m_scratch.data(), static_cast<size_t>(size), at);
    if (put < 0 && at > m_nEnd) return kNSeekFailed;
    if (put != size) return kNShortWrite;
    return at;
}

// A negative offset asks for a new record and then needs at least one byte of data. The caller
// must keep the answered offset, since a record that outgrew its place moves to the end and its
// old space is not reused.
int32_t CdataNWio::Write(int32_t offset, int32_t length, const uint8_t* data)
{
    if (length < 0 || length > INT32_MAX - kRecordSlack || m_pFile == nullptr || (length >= 1 && data == nullptr))
        return kNBadArg;
    if (offset > m_nEnd) return kNSeekFailed;
    if (offset < 0 && length < 1) return kNBadArg;
    if (offset >= 0) {
        uint8_t header[kHeaderSize];
        if (::pread(fileno(m_pFile), header, kHeaderSize, offset) != kHeaderSize) return kNShortRead;
        const int32_t capacity = GetLE32(header);
        // The stored capacity is believed only if it lies within the file; otherwise the data goes
        // to the end as a new record instead of overwriting its neighbours.
        const bool sane = capacity >= kHeaderSize && capacity <= m_nEnd - offset;
        if (sane && capacity - kHeaderSize >= length) return WriteRecord(offset, capacity, length, data, false);
    }
    const int32_t at = m_nEnd;
    // 10 data bytes get a capacity of 50: 8 for the header and 42 for data, so the entry can grow
    // by 32 bytes before it has to move.
    const int32_t capacity = length + kRecordSlack;
    const int32_t r = WriteRecord(at, capacity, length, data, true);
    // The end moves only after a successful write, so the next append reuses the place of a failed
    // one.
    if (r >= 0) m_nEnd += capacity;
    return r;
}
