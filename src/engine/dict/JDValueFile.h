#pragma once

// The compiled dictionary value file (".jdc"): a 1024-byte header, four zero
// bytes, the code-table record at value offset 4, then the entry records back
// to back. Value offsets count from the base offset in the header (1024).
// Every raw read, write and seek is checked and reported. A file opened for
// reading only is mapped (dict/JDFileAccess.h); one opened for writing is read
// through a page cache.

#include <cstdint>
#include <cstdio>
#include <string>

#include "dict/JDCodeTable.h"
#include "dict/JDFileAccess.h"

namespace JDValueLayout {

inline constexpr uint32_t kHeaderSize = 1024;
inline constexpr uint32_t kMinHeaderRead = 84;
inline constexpr uint32_t kOffMagic = 0;
inline constexpr uint32_t kMagicSize = 6;
inline constexpr uint32_t kOffHalving = 6;
inline constexpr uint32_t kOffBase = 8;
inline constexpr uint32_t kOffTitle = 20;
inline constexpr uint32_t kTitleSize = 64;
inline constexpr uint32_t kOffKindNot1 = 84;
inline constexpr uint32_t kOffEntryCount = 85;
inline constexpr uint32_t kOffKind = 89;
inline constexpr uint32_t kOffReserved90 = 90;
inline constexpr uint32_t kOffCodeTable = 94;
inline constexpr uint32_t kOffReserved98 = 98;

inline constexpr char kMagicValue[] = "TRVAL";
inline constexpr char kMagicValueJC[] = "JCVAL";
inline constexpr char kMagicHashIndex[] = "TRIDX";
inline constexpr char kMagicPatricia[] = "PAIDX";

inline constexpr uint32_t kCodeTableOffset = 4;
inline constexpr uint32_t kCodeTableCapacity = 32764;

} // namespace JDValueLayout

// Header fields of a value file; Encode and Decode share the layout above.
struct JDValueHeader {
    bool japaneseChinese = false;  // magic "JCVAL" instead of "TRVAL"
    uint8_t offsetHalving = 0;
    uint32_t baseOffset = JDValueLayout::kHeaderSize;
    char title[JDValueLayout::kTitleSize] = {};
    uint8_t kindNot1 = 0;
    int32_t entryCount = 0;
    uint8_t kind = 0;
    uint32_t reserved90 = 0;
    uint32_t codeTableOffset = JDValueLayout::kCodeTableOffset;
    uint32_t reserved98 = 0;

    // Header of a new dictionary of the given kind (0, 1 or 2).
    static JDValueHeader ForNewFile(uint8_t kind, bool japaneseChinese);
    void Encode(uint8_t* buffer) const;
    // False unless the magic is a value magic and the halving flag 0 or 1.
    bool Decode(const uint8_t* buffer);
};

// Reads up to 1024 bytes from the start of an open file into buffer (the rest
// zeroed); 0 when at least 84 bytes were read and the data starts with one of
// the dictionary magics "TRIDX", "PAIDX", "TRVAL", "JCVAL"; else -1.
int JDCheckHeader(std::FILE* file, uint8_t* buffer);
int JDReadHeaderOfFile(const std::string& path, uint8_t* buffer);
// Writes the 1024 bytes at offset 0 and flushes; -1 on any failure.
int JDWriteHeader(std::FILE* file, const uint8_t* buffer);
int JDWriteHeaderToPath(const std::string& path, const uint8_t* buffer);
// Title of basePath + ".jdc": at most size - 1 bytes, terminated; 0 / -1.
int JDGetTitleOfFile(const std::string& basePath, size_t size, char* out);
// Stores at most 63 bytes of title in the header of basePath + ".jdc"; 0 / -1.
int JDSetTitleOfFile(const std::string& basePath, const std::string& title);

class JDValueFile {
public:
    JDValueFile() = default;
    ~JDValueFile();
    JDValueFile(const JDValueFile&) = delete;
    JDValueFile& operator=(const JDValueFile&) = delete;

    // Creates basePath + ".jdc" (replacing a file there): header, four zero
    // bytes and the code-table record with the built-in codes.
    bool Create(const std::string& basePath, uint8_t kind, bool japaneseChinese);
    // Opens basePath + ".jdc" and loads its code table. False on a missing
    // file, a bad header or a damaged code-table record.
    bool Open(const std::string& basePath, bool writable);
    // Writes the header when it changed and closes; false when that failed.
    bool Close();

    bool IsOpen() const { return file_.IsOpen(); }
    bool IsReadOnly() const { return readOnly_; }
    bool IsMapped() const { return file_.IsMapped(); }
    JDValueHeader& Header() { return header_; }
    const JDValueHeader& Header() const { return header_; }
    void MarkHeaderDirty() { headerDirty_ = true; }
    bool WriteHeader();
    JDCodeTable& CodeTable() { return codeTable_; }
    bool OffsetHalving() const { return header_.offsetHalving != 0; }
    uint32_t BaseOffset() const { return header_.baseOffset; }

    // Writes the code names added since the last save into the code-table
    // record; refused, leaving the file as it was, when they no longer fit.
    bool SaveCodeTable();

    // Raw access at base + value offset: Seek sets the position that the next
    // ReadBytes or WriteBytes starts at, and each of them moves it on.
    bool Seek(uint64_t valueOffset);
    bool ReadBytes(void* bytes, size_t size);
    bool WriteBytes(const void* bytes, size_t size);
    // Writes go to the file as they are made; true while the file is open.
    bool Flush();
    // Bytes from the base offset to the end of the file.
    bool ValueLength(uint64_t& length);
    // The size bytes at a value offset, straight from the mapping or copied
    // into scratch; null when they pass the end of the file.
    const uint8_t* View(uint64_t valueOffset, size_t size, uint8_t* scratch);

private:
    bool LoadCodeTable();
    bool CheckHeader(uint8_t* buffer);

    JDFileAccess file_;
    uint64_t position_ = 0;
    bool readOnly_ = true;
    bool headerDirty_ = false;
    JDValueHeader header_;
    JDCodeTable codeTable_;
};
