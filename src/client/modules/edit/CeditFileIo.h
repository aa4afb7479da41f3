#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte-level helpers of the pair document file and the exports: a writer that replaces its target
// only once everything was written and synced, a bounded cursor over a file read whole, and the
// field tables that serve both the writer and the reader of fixed records.

// Writes into a temporary file beside the target; Commit flushes, syncs and renames it over the
// target, so that a failed save leaves the old file whole. A writer that is neither committed nor
// aborted removes its temporary file when destroyed.
class CeditFileWriter
{
public:
    CeditFileWriter() = default;
    ~CeditFileWriter();
    CeditFileWriter(const CeditFileWriter&) = delete;
    CeditFileWriter& operator=(const CeditFileWriter&) = delete;

    // textMode: every line feed is written as CR LF. Answers false (errno kept) when the temporary
    // file cannot be made.
    bool Open(const std::string& target, bool textMode = false);
    // 0, or -2004 when the bytes could not all be written (the writer stays failed).
    int16_t Write(const void* data, size_t size);
    int16_t WriteText(const std::string& text) { return Write(text.data(), text.size()); }
    template <class T>
    int16_t WriteLE(T value, size_t size = sizeof(T))
    {
        uint8_t bytes[8];
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        return Write(bytes, size);
    }
    bool Failed() const { return m_bFailed; }
    // Flush, sync, close and rename; false when any of them (or an earlier write) failed, and then
    // the target is untouched.
    bool Commit();
    void Abort();

private:
    bool FlushBuffer();

    int m_fd = -1;
    bool m_bText = false;
    bool m_bFailed = false;
    std::string m_strTarget;
    std::string m_strTemp;
    std::vector<uint8_t> m_buffer;
};

// Reads a whole file; false (errno kept) when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

// A cursor over bytes in memory that never reads past their end.
class CeditByteCursor
{
public:
    CeditByteCursor(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    size_t Remaining() const { return m_nSize - m_nPos; }
    size_t Position() const { return m_nPos; }
    // The next size bytes, or null (and nothing consumed) when fewer remain.
    const uint8_t* Take(size_t size);
    bool TakeLE(uint64_t& value, size_t size);
    template <class T>
    bool Read(T& value, size_t size = sizeof(T))
    {
        uint64_t v = 0;
        if (!TakeLE(v, size)) return false;
        value = static_cast<T>(v);
        return true;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// One field of a fixed little-endian record: where it lies, how wide it is and how it reads.
struct DeditField
{
    enum Kind : uint8_t { kUnsigned, kSigned, kText };
    uint16_t offset;
    uint16_t size;
    Kind kind;
};

// The values of a record laid out by a field table: numbers and texts by field index.
template <size_t N>
struct DeditRecord
{
    int64_t num[N] = {};
    std::string text[N];
};

// Puts every field of the record into out (table's record size bytes); texts are cut to their field
// and padded with NUL.
void EncodeFields(const DeditField* table, size_t count, const int64_t* num, const std::string* text, uint8_t* out);
// Reads every field; a text stops at its first NUL or at the field's end.
void DecodeFields(const DeditField* table, size_t count, const uint8_t* in, int64_t* num, std::string* text);
