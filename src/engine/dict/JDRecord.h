#pragma once

// One stored dictionary record in memory: key, further headwords, three
// header codes and a body of tokens. In the value file a record is a 16-byte
// header, a fixed key area of at most 112 bytes, the token string (overflow
// headwords first, then the body) and zero fill up to its capacity.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JDCodeTable;
class JDValueFile;

class JDRecord {
public:
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kFixedKeyArea = 112;
    static constexpr uint32_t kMaxFixedHeadwords = 6;
    static constexpr uint32_t kMaxUsed = 0x10000;

    JDRecord() = default;
    explicit JDRecord(JDCodeTable* table) : codeTable(table) {}

    std::unique_ptr<JDRecord> Copy() const { return std::make_unique<JDRecord>(*this); }

    // Reads the record at a value offset, bound to the file's code table.
    // False on a failed read, capacity or used 0, or a damaged layout (used
    // beyond capacity, a record past the end of the file, a key area that does
    // not fit or lacks its terminators). A deleted record comes back with the
    // deleted flag and nothing else.
    bool Read(JDValueFile& file, uint32_t valueOffset);
    // Builds header and key area, sets used and capacity; false when used
    // would reach 65536. Cuts a key of more than 111 bytes.
    bool Pack(JDValueFile& file, uint8_t* header, std::vector<uint8_t>& keyArea);
    // Writes header, key area, body and zero fill at the record's offset and
    // flushes; refused before writing when the data does not fit the capacity.
    bool Write(JDValueFile& file, const uint8_t* header, const std::vector<uint8_t>& keyArea);
    // Appends the record at the end of the file.
    bool Append(JDValueFile& file);
    // Rewrites the record in place; refused when it no longer fits.
    bool Rewrite(JDValueFile& file);
    // Writes at an offset into a slot of the given capacity; refused when the
    // record does not fit.
    bool WriteAt(JDValueFile& file, uint32_t valueOffset, uint32_t slotCapacity);
    bool MarkDeleted(JDValueFile& file);
    void ComputeLayout(JDValueFile& file);
    // Re-encodes every code token through another table and binds to it.
    // False, leaving the record unchanged, when the body is damaged.
    bool Recode(JDCodeTable* table);

    void SetKey(const void* bytes, size_t length);
    void SetKey(const char* text);
    void AddHeadword(const void* bytes, size_t length);
    void AddHeadword(const char* text);
    void ClearHeadwords() { headwords.clear(); }
    void SetBody(const std::vector<uint8_t>& bytes);

    // Next body token at the record's cursor: 101, 98, 105, 64 at the end, or
    // -1 for a token cut off by the end of the body.
    int NextToken(int32_t& value, std::string& text);
    int NextTokenAt(size_t& at, int32_t& value, std::string& text) const;

    bool HasHeadword(const void* bytes, size_t length) const;
    bool IsSlashHeadword() const;
    bool IsInternalEntry() const;
    bool IsClassCode23() const;
    bool IsClassCode24() const;
    bool IsWordEntry() const;

    uint32_t capacity = 0;
    uint32_t used = 0;
    uint8_t classIndex = 0;
    uint8_t conjugationIndex = 0;
    uint8_t formIndex = 0;
    bool deleted = false;
    std::string key;
    std::vector<std::string> headwords;
    std::vector<uint8_t> body;
    size_t cursor = 0;
    uint32_t offset = 0;
    JDCodeTable* codeTable = nullptr;
    bool looseMatch = false;

private:
    bool ReadKeyArea(const uint8_t* area, size_t size, const uint8_t* positions);
    void ReadOverflowHeadwords();
};

// A key of at least two bytes beginning with "__".
bool JDIsInternalName(const std::string& text);
