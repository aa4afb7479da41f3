#pragma once

// Hash index of a compiled dictionary (".idx", magic "TRIDX"): an open
// addressing table of 32-bit slots with linear probing in rounds of 100 slots;
// a round that finds no free slot goes on in a further table-sized area of the
// same file. A look-up hands out candidate values one by one; the caller checks
// the record's key. An index opened for reading only is mapped and its slots
// are read straight from the mapping (dict/JDFileAccess.h). Not reentrant: an
// index belongs to one dictionary.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dict/JDFileAccess.h"

// Table size for an expected number of keys: 75011 for a count below 1.
int32_t JDNextPrime(int32_t count);
// Hash of a key; only the low seven bits of each byte take part.
uint32_t JDHash(const void* bytes, size_t length);

class JDHashIndex {
public:
    static constexpr uint32_t kTableOffset = 1024;
    static constexpr int32_t kRoundLength = 100;
    static constexpr size_t kMaxKeyLength = 254;
    static constexpr size_t kMaxBasePath = 255;
    // A table larger than this in a header is taken for damage.
    static constexpr int32_t kMaxTableSize = 1 << 24;

    JDHashIndex() = default;
    ~JDHashIndex();
    JDHashIndex(const JDHashIndex&) = delete;
    JDHashIndex& operator=(const JDHashIndex&) = delete;

    // Opens basePath + ".idx" with the first mode letter that works ("r" read
    // only, "u" update, "w" create; null or empty means "r"). The count hint
    // sizes a created table. With keepInMemory the main table is read once and
    // written back at Close; with writeThrough every slot change is written at
    // once. 0, or -1 when nothing opened or the header or table is damaged.
    int Open(const std::string& basePath, const char* modes, int32_t countHint, bool keepInMemory,
             bool writeThrough);
    // Writes back what is pending and closes; -1 when writing failed (the
    // index is closed anyway).
    int Close();

    // Adds value under key; -1 on a read-only index, for a key of 255 bytes or
    // more, a value of 0, with bit 31 set or 0x7FFFFFFF, or a failed write.
    int Insert(std::string_view key, uint32_t value);
    // Removes one occurrence of value under key; -1 when it is not there.
    int Remove(std::string_view key, uint32_t value);
    // Starts a look-up; -1 without a file.
    int StartSearch(const void* key, size_t length);
    // Next candidate value of the look-up, 0 when there is none left.
    uint32_t NextMatch();

    bool IsOpen() const { return file_ != nullptr; }
    bool IsMapped() const { return mapped_.IsMapped(); }
    int32_t EntryCount() const { return entryCount_; }
    int32_t TableSize() const { return tableSize_; }
    // True once a look-up ran out of candidates (until the next one starts).
    bool SearchExhausted() const { return exhausted_ != nullptr; }

private:
    struct ProbeState {
        int64_t slot = 0;
        int32_t round = 0;
        int32_t remaining = kRoundLength;
        uint32_t hash = 0;
        uint32_t checkBits = 0;
        bool started = false;
        bool error = false;
    };

    void InitHeader();
    bool ReadHeader();
    bool WriteHeaderBytes();
    bool LoadTable(bool created);
    bool SaveTable();
    void InitProbe(const void* key, size_t length);
    int64_t Probe(bool acceptFree);
    bool ReadSlot(int64_t slot, uint32_t& stored);
    int PutSlot(uint32_t value);
    bool WriteSlotToFile(int64_t slot, uint32_t stored);
    bool ExtendFile(int64_t offset);
    uint32_t StoredForm(uint32_t value) const;
    bool CloseStream();

    std::FILE* file_ = nullptr;
    // A read-only index: the whole file, mapped; slots are read from it.
    JDFileAccess mapped_;
    bool readOnly_ = false;
    int64_t filePosition_ = -1;  // absolute position of the stream, -1 unknown
    int32_t tableSize_ = 0;
    bool keepInMemory_ = false;
    bool writeThrough_ = false;
    uint32_t tableOffset_ = kTableOffset;
    char streamBuffer_[64] = {};
    std::vector<uint32_t> memoryTable_;
    bool dirty_ = false;
    ProbeState probe_;
    const ProbeState* exhausted_ = nullptr;
    int32_t entryCount_ = 0;
    std::string basePath_;
    uint8_t header_[1024] = {};
};
