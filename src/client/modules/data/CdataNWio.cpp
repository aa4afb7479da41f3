#include "modules/data/CdataNWio.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"

#include <array>
#include <cstdio>
#include <filesystem>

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

int32_t CdataNWio::Read(int32_t offset, int32_t* length, uint8_t* buffer, int32_t capacity)
{
    if (length == nullptr || buffer == nullptr || m_pFile == nullptr) return kNBadArg;
    if (offset < 0) offset = 0;
    if (std::fseek(m_pFile, offset, SEEK_SET) != 0) return kNSeekFailed;
    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, m_pFile) != kHeaderSize) return kNShortRead;
    const int32_t recordCapacity = GetLE32(header);
    const int32_t n = GetLE32(header + 4);
    // A length that does not fit its record or the caller's buffer marks a damaged record.
    if (recordCapacity < kHeaderSize || n < 0 || n > recordCapacity - kHeaderSize || n > capacity) return kNShortRead;
    *length = n;
    if (n > 0 && std::fread(buffer, 1, static_cast<size_t>(n), m_pFile) != static_cast<size_t>(n)) return kNShortRead;
    return recordCapacity;
}

int32_t CdataNWio::WriteRecord(int32_t at, int32_t capacity, int32_t length, const uint8_t* data, bool fresh)
{
    if (std::fseek(m_pFile, at, SEEK_SET) != 0) return kNSeekFailed;
    uint8_t header[kHeaderSize];
    PutLE32(header, capacity);
    PutLE32(header + 4, length);
    if (std::fwrite(header, 1, kHeaderSize, m_pFile) != kHeaderSize) return kNShortWrite;
    if (length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), m_pFile) != static_cast<size_t>(length))
        return kNShortWrite;
    if (fresh) {
        static const uint8_t kZeros[32] = {};
        for (int32_t left = capacity - kHeaderSize - length; left > 0; left -= 32) {
            const size_t piece = static_cast<size_t>(left < 32 ? left : 32);
            if (std::fwrite(kZeros, 1, piece, m_pFile) != piece) return kNShortWrite;
        }
    }
    return at;
}

int32_t CdataNWio::Write(int32_t offset, int32_t length, const uint8_t* data)
{
    if (length < 0 || length > INT32_MAX - kRecordSlack || m_pFile == nullptr || (length >= 1 && data == nullptr))
        return kNBadArg;
    if (offset > m_nEnd) return kNSeekFailed;
    if (offset < 0 && length < 1) return kNBadArg;
    if (offset >= 0) {
        if (std::fseek(m_pFile, offset, SEEK_SET) != 0) return kNSeekFailed;
        uint8_t header[kHeaderSize];
        if (std::fread(header, 1, kHeaderSize, m_pFile) != kHeaderSize) return kNShortRead;
        const int32_t capacity = GetLE32(header);
        const bool sane = capacity >= kHeaderSize && capacity <= m_nEnd - offset;
        if (sane && capacity - kHeaderSize >= length) return WriteRecord(offset, capacity, length, data, false);
    }
    const int32_t at = m_nEnd;
    const int32_t capacity = length + kRecordSlack;
    const int32_t r = WriteRecord(at, capacity, length, data, true);
    if (r >= 0) m_nEnd += capacity;
    return r;
}
