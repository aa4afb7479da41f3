#pragma once

#include <cstdint>
#include <memory>

// One fixed header per entry of a sentence list.
struct DdataNHeaderEntry
{
    uint16_t wFlags = 0;
    uint16_t wPattern = 0;
    int32_t nExtraOffset = -1;
    int32_t nSentNo = 0;
    int32_t nAlignMark = 0;
    int32_t nAlignNumber = 0;
    uint64_t qwBookmarks = 0;
};

// The header table of a sentence list: one entry per line (index 1..count; entry 0 is a sentinel).
// It keeps the sentence numbers of the numbered entries (those without flag 0x08) in line order and
// finds entries by line index or sentence number. Not thread-safe.
class CdataNHeader
{
public:
    CdataNHeader() = default;
    virtual ~CdataNHeader() = default;
    CdataNHeader(const CdataNHeader&) = delete;
    CdataNHeader& operator=(const CdataNHeader&) = delete;

    int16_t Init(int32_t step);
    int16_t Clear(int16_t mode);
    void Release();

    // Line index of an entry: numbering 1 takes n as a sentence number (the nearest end of the scan
    // when no entry carries it), any other numbering answers n as it is.
    int32_t FindIndex(int32_t n, uint16_t numbering);
    int16_t Insert(int32_t position, const DdataNHeaderEntry& entry);
    // Inserts count entries after position in one step; the same result as count single inserts.
    int16_t InsertMany(int32_t position, const DdataNHeaderEntry* entries, int32_t count);
    // InsertMany in two steps, for a caller that writes the entries in place: BeginInsert makes
    // room for count entries after position and sets where to the first of them; once all are
    // written, EndInsert with the same position and count numbers them. Nothing else may change
    // the table in between. A failed BeginInsert leaves the table as it was.
    int16_t BeginInsert(int32_t position, int32_t count, DdataNHeaderEntry*& where);
    void EndInsert(int32_t position, int32_t count);
    // Room for more entries, grown at once.
    int16_t ReserveMore(int32_t more);
    int16_t Delete(int32_t index);
    int16_t SetFlags(int32_t index, uint16_t flags);
    int16_t SetAlignMark(int32_t index, int32_t value);
    int16_t SetAlignNumber(int32_t index, int32_t value);
    // Sentence number of the last numbered entry before index (0 when none; *outIndex 1 then).
    int32_t PrevNumbered(int32_t index, int32_t* outIndex) const;
    // Sentence number of the first numbered entry after index (0 when none; *outIndex 1 then).
    int32_t NextNumbered(int32_t index, int32_t* outIndex) const;

    int32_t GetCount() const { return m_nCount; }
    int32_t GetCapacity() const { return m_nCapacity; }
    int32_t GetNumberedCount() const { return m_nNumbered; }
    // Entry i for 0 <= i <= count; null otherwise.
    DdataNHeaderEntry* GetEntry(int32_t i) { return (i >= 0 && i <= m_nCount && m_pEntries) ? &m_pEntries[i] : nullptr; }
    const DdataNHeaderEntry* GetEntry(int32_t i) const
    {
        return (i >= 0 && i <= m_nCount && m_pEntries) ? &m_pEntries[i] : nullptr;
    }

private:
    void Renumber(int32_t from, int32_t delta);

    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nStep = 0;
    // Entries past the count are never read before they are written: a table grows without
    // filling its new room, so room reserved for a large import costs nothing until it is used.
    struct DfreeEntries
    {
        void operator()(DdataNHeaderEntry* p) const;
    };
    std::unique_ptr<DdataNHeaderEntry[], DfreeEntries> m_pEntries;
    int16_t Grow(int32_t capacity);
    int32_t m_nNumbered = 0;
    int32_t m_nCached = 0;
};
