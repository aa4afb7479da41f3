#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CdataNBase;

// The work file of a pair document: the engine's translation data of its entries, one record per
// entry at the offset kept in the entry's header. A record is a capacity (header included), a data
// length and the data, little-endian. The file is created when the document is initialised and
// deleted when it is reset or destroyed. Not thread-safe.
class CdataNWio
{
public:
    CdataNWio() = default;
    virtual ~CdataNWio();
    CdataNWio(const CdataNWio&) = delete;
    CdataNWio& operator=(const CdataNWio&) = delete;

    // Creates "#EJnnnnn" or "#JEnnnnn" in the folder, or in the current folder when that fails.
    int16_t Open(CdataNBase* doc, const char* folder, int32_t number);
    // Creates the file (a given path replaces the stored one) empty; -2000 on failure.
    int16_t OpenFile(const char* path);
    // Closes the file and deletes it from the disk; the path stays.
    void Close();
    // Leaves the file empty at its path, as Close and OpenFile(nullptr) do, without deleting it and
    // making it anew; -2000 on failure (no file then).
    int16_t Empty();
    // Reads the record at offset into buffer (capacity bytes): the data length goes to *length and
    // the answer is the record's capacity. -1 bad argument or no file, -2002 short or damaged record,
    // -2003 seek failure.
    int32_t Read(int32_t offset, int32_t* length, uint8_t* buffer, int32_t capacity);
    // Writes a record in place when it fits, else as a new record at the end; answers its offset.
    int32_t Write(int32_t offset, int32_t length, const uint8_t* data);
    // Reads the whole file into memory so that a pass over every entry (saving the document) reads
    // records without a call each; any write or DropCache ends it. False when it cannot be read.
    bool CacheAll();
    void DropCache() { m_cache.clear(); m_bCached = false; }

    const std::string& GetPath() const { return m_strPath; }
    int32_t GetEndOffset() const { return m_nEnd; }

private:
    int32_t WriteRecord(int32_t at, int32_t capacity, int32_t length, const uint8_t* data, bool fresh);

    CdataNBase* m_pDoc = nullptr;
    std::string m_strPath;
    FILE* m_pFile = nullptr;
    int32_t m_nEnd = 0;
    // One record is read and written with one call: the file reader and writer pass every entry.
    std::vector<uint8_t> m_scratch;
    std::vector<uint8_t> m_cache;
    bool m_bCached = false;
};
