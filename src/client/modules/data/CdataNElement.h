#pragma once

#include <cstdint>
#include <memory>

// One column of a sentence list: an ordered sequence of variable-length records of 1-byte or 2-byte
// units kept in one gap buffer with an offset array, so that a change near the last edited record
// moves little data. Record indexes start at 1. Not thread-safe.
class CdataNElement
{
public:
    CdataNElement() = default;
    virtual ~CdataNElement();
    CdataNElement(const CdataNElement&) = delete;
    CdataNElement& operator=(const CdataNElement&) = delete;

    // -1 for a unit size of 0 or less, -1000 when memory runs out; the steps get their minimums.
    int16_t Init(int16_t unitSize, int32_t recordStep, int32_t unitStep);
    // Mode 1 releases and initialises again; any other mode forgets the records, keeping the buffers.
    int16_t Clear(int16_t mode);
    void Release();

    int32_t GetCount() const { return m_nCount; }
    int16_t GetUnitSize() const { return m_nUnitSize; }
    // Length of record k in units; 0 for an index out of range.
    int32_t GetLength(int32_t k) const;
    // Record k's first unit, valid until the next change; null for an index out of range.
    const void* GetRecord(int32_t k) const;
    const uint8_t* GetBytes(int32_t k) const { return static_cast<const uint8_t*>(GetRecord(k)); }
    const uint16_t* GetWords(int32_t k) const { return static_cast<const uint16_t*>(GetRecord(k)); }

    // Inserts length units as record position + 1 (position clamped to 0..count).
    int16_t Insert(int32_t position, const void* source, int32_t length);
    // Inserts count records as records position + 1 .. position + count in one step: record i is
    // lengths[i] units read from sources[i]. The same result as count single inserts, with one
    // growth of the buffers and one shift of the later records.
    int16_t InsertMany(int32_t position, int32_t count, const void* const* sources, const int32_t* lengths);
    // InsertMany in two halves, for records made in place: BeginInsert makes room for count records
    // of units units in all at record position + 1 and sets where to write their units, one after
    // the other; EndInsert(position, count, lengths) with the same position and count then makes
    // them records. Nothing else may change the column in between.
    // room, when given, gets how many units may be written there (at least units).
    int16_t BeginInsert(int32_t position, int32_t count, int32_t units, void*& where, int32_t* room = nullptr);
    void EndInsert(int32_t position, int32_t count, const int32_t* lengths);
    // Inserts count records of one zero unit each (an empty text's NUL, a phrase record without
    // ranges) as records position + 1 .. position + count. A column that holds no other records
    // keeps only their count: a text import leaves whole columns so, and most are never changed.
    // The first other change writes them out; until then their reads share one zero unit.
    int16_t InsertEmpty(int32_t position, int32_t count);
    // Inserts count records of no units as records position + 1 .. position + count.
    int16_t InsertUnitless(int32_t position, int32_t count);
    int16_t Delete(int32_t k);
    int16_t Replace(int32_t k, const void* source, int32_t length);
    // Moves the gap so that records 1..n lie before it.
    int16_t MoveGap(int32_t n);
    int16_t Reserve(int32_t length);
    // Room for records more records holding units more units, grown at once; memory that is
    // reserved and not yet written costs nothing, so a large import asks for all it will need.
    // A column of empty records alone needs no room for more of them and stays as it is.
    int16_t ReserveMore(int32_t records, int32_t units);
    int16_t GrowUnits(int32_t need);
    int16_t GrowOffsets();
    int16_t GrowOffsets(int32_t capacity);

    int32_t GetUnitCapacity() const { return m_pOffsets ? m_pOffsets[m_bOnlyEmpty ? 1 : m_nCount + 1] : 0; }
    int32_t GetGapPos() const { return m_nGap; }

private:
    uint8_t* Units() const { return reinterpret_cast<uint8_t*>(m_pUnits.get()); }
    size_t UnitBytes(int32_t units) const { return static_cast<size_t>(units) * static_cast<size_t>(m_nUnitSize); }
    int16_t InsertEmptyUnits(int32_t position, int32_t count);
    // Writes out the records of a column of empty records alone; kNOk at once for any other.
    int16_t WriteOutEmpty();

    int16_t m_nUnitSize = 0;
    int32_t m_nCount = 0;
    std::unique_ptr<int32_t[]> m_pOffsetBlock;
    int32_t* m_pOffsets = nullptr;
    int32_t m_nRecordStep = 0;
    int32_t m_nRecordCapacity = 0;
    int32_t m_nGap = 0;
    // Every record is one zero unit that is not stored: the offsets and units hold an empty column.
    bool m_bOnlyEmpty = false;
    struct DfreeUnits
    {
        void operator()(uint16_t* p) const;
    };
    // 16-bit storage so that 2-byte records can be read as words; 1-byte columns use it as bytes.
    // Allocated with malloc and grown with realloc, never filled: every unit is written before a
    // record holds it, and undo steps create many columns whose pages are never touched.
    std::unique_ptr<uint16_t[], DfreeUnits> m_pUnits;
    int32_t m_nUnitStep = 0;
};
