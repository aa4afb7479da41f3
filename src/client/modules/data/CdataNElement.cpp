#include "modules/data/CdataNElement.h"

#include "modules/data/CdataNDefs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kMinRecordStep = 10;
constexpr int32_t kMinUnitStep = 1024;
constexpr int32_t kSlack = 16;

// What every record of a column of empty records alone reads.
constexpr uint16_t kEmptyRecord[1] = {0};

size_t UnitWords(size_t bytes) { return (bytes + 1) / 2 + 1; }

// Columns of a large document are filled once, front to back, right after they grow. In 4 KB
// pages the first touch of every page costs a fault that takes longer than copying the page's
// text, so blocks of at least half a 2 MB page are aligned to it, rounded up to whole 2 MB pages
// and backed by such pages where the system offers them on request. A large page is cleared
// whole at its first touch, the unused end of a block with it: that costs less than the faults
// of the 4 KB pages that a column of that size fills.
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kLargeFrom = kLargePage / 2;

// A block of at least bytes bytes holding the first keep bytes of old (which stays allocated);
// null when memory runs out.
void* AllocateLarge(const void* old, size_t keep, size_t bytes)
{
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
    if (block == nullptr) return nullptr;
    // Only advice: without large pages the block works the same.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    if (keep > 0) std::memcpy(block, old, keep);
    return block;
}

// A bulk insert writes the offsets of all its records in one go, four at a time where the
// processor offers it: out[i] = from + i for i in 0..count-1.
void Counting(int32_t* out, int32_t count, int32_t from)
{
    int32_t i = 0;
#if defined(__SSE2__)
    __m128i values = _mm_add_epi32(_mm_set1_epi32(from), _mm_setr_epi32(0, 1, 2, 3));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), values);
        values = _mm_add_epi32(values, _mm_set1_epi32(4));
    }
#endif
    for (; i < count; ++i) out[i] = from + i;
}

// The same for records of the given lengths: out[i] = from + lengths[0] + ... + lengths[i].
void RunningSums(int32_t* out, const int32_t* lengths, int32_t count, int32_t from)
{
    int32_t i = 0;
#if defined(__SSE2__)
    __m128i carry = _mm_set1_epi32(from);
    for (; i + 4 <= count; i += 4) {
        __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + i));
        sums = _mm_add_epi32(sums, _mm_slli_si128(sums, 4));
        sums = _mm_add_epi32(sums, _mm_slli_si128(sums, 8));
        sums = _mm_add_epi32(sums, carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sums);
        carry = _mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 3, 3, 3));
    }
    from = _mm_cvtsi128_si32(carry);
#endif
    for (; i < count; ++i) {
        from += lengths[i];
        out[i] = from;
    }
}

} // namespace

void CdataNElement::DfreeUnits::operator()(uint16_t* p) const { std::free(p); }

CdataNElement::~CdataNElement() { Release(); }

int16_t CdataNElement::Init(int16_t unitSize, int32_t recordStep, int32_t unitStep)
{
    if (unitSize <= 0) return kNBadArg;
    Release();
    m_nUnitSize = unitSize;
    m_nRecordStep = std::max(recordStep, kMinRecordStep);
    m_nUnitStep = std::max(unitStep, kMinUnitStep);
    m_pOffsetBlock.reset(new (std::nothrow) int32_t[static_cast<size_t>(m_nRecordStep) + 1]());
    m_pUnits.reset(static_cast<uint16_t*>(std::malloc(UnitWords(UnitBytes(m_nUnitStep + 1)) * sizeof(uint16_t))));
    if (!m_pOffsetBlock || !m_pUnits) {
        Release();
        return kNNoMemory;
    }
    m_pOffsets = m_pOffsetBlock.get();
    m_nRecordCapacity = m_nRecordStep;
    m_nCount = 0;
    m_nGap = 0;
    m_pOffsets[0] = 0;
    m_pOffsets[1] = m_nUnitStep;
    return kNOk;
}

int16_t CdataNElement::Clear(int16_t mode)
{
    if (mode == 1) {
        const int16_t unitSize = m_nUnitSize;
        const int32_t recordStep = m_nRecordStep;
        const int32_t unitStep = m_nUnitStep;
        Release();
        return Init(unitSize, recordStep, unitStep);
    }
    if (m_pOffsets) {
        const int32_t capacity = GetUnitCapacity();
        m_pOffsets[0] = 0;
        m_pOffsets[1] = capacity;
    }
    m_nCount = 0;
    m_nGap = 0;
    m_bOnlyEmpty = false;
    return kNOk;
}

void CdataNElement::Release()
{
    m_pOffsetBlock.reset();
    m_pOffsets = nullptr;
    m_pUnits.reset();
    m_nUnitSize = 0;
    m_nCount = 0;
    m_nRecordStep = 0;
    m_nRecordCapacity = 0;
    m_nGap = 0;
    m_bOnlyEmpty = false;
    m_nUnitStep = 0;
}

int32_t CdataNElement::GetLength(int32_t k) const
{
    if (k < 1 || k > m_nCount || !m_pOffsets) return 0;
    if (m_bOnlyEmpty) return 1;
    return k <= m_nGap ? m_pOffsets[k] - m_pOffsets[k - 1] : m_pOffsets[k + 1] - m_pOffsets[k];
}

const void* CdataNElement::GetRecord(int32_t k) const
{
    if (k < 1 || k > m_nCount || !m_pOffsets || !m_pUnits) return nullptr;
    if (m_bOnlyEmpty) return kEmptyRecord;
    const int32_t start = k <= m_nGap ? m_pOffsets[k - 1] : m_pOffsets[k];
    return Units() + UnitBytes(start);
}

int16_t CdataNElement::MoveGap(int32_t n)
{
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    n = std::clamp(n, 0, m_nCount);
    // Records that are not stored have no gap between them.
    if (n == m_nGap || m_nCount == 0 || m_bOnlyEmpty) return kNOk;
    int32_t* off = m_pOffsets;
    const int32_t g = m_nGap;
    const int32_t gapSize = off[g + 1] - off[g];
    if (n < g) {
        const int32_t from = off[n];
        const int32_t units = off[g] - off[n];
        std::memmove(Units() + UnitBytes(off[g + 1] - units), Units() + UnitBytes(from), UnitBytes(units));
        for (int32_t k = g; k >= n + 1; --k) off[k] = off[k - 1] + gapSize;
    } else {
        const int32_t from = off[g + 1];
        const int32_t units = off[n + 1] - off[g + 1];
        std::memmove(Units() + UnitBytes(off[g]), Units() + UnitBytes(from), UnitBytes(units));
        for (int32_t k = g + 1; k <= n; ++k) off[k] = off[k + 1] - gapSize;
    }
    m_nGap = n;
    return kNOk;
}

int16_t CdataNElement::GrowOffsets()
{
    // Large columns grow by half their size, so that filling one is linear, not quadratic.
    return GrowOffsets(m_nRecordCapacity + std::max(m_nRecordStep, m_nRecordCapacity / 2));
}

int16_t CdataNElement::GrowOffsets(int32_t capacity)
{
    // Offsets 0 .. count + 1 are all that is ever read; the rest is written before it is read, so
    // the new block is not filled (a large import reserves it all at once).
    if (const int16_t r = WriteOutEmpty(); r != kNOk) return r;
    std::unique_ptr<int32_t[]> block(new (std::nothrow) int32_t[static_cast<size_t>(capacity) + 1]);
    if (!block) return kNNoMemory;
    std::copy(m_pOffsets, m_pOffsets + m_nCount + 2, block.get());
    m_pOffsetBlock = std::move(block);
    m_pOffsets = m_pOffsetBlock.get();
    m_nRecordCapacity = capacity;
    return kNOk;
}

int16_t CdataNElement::GrowUnits(int32_t need)
{
    if (const int16_t r = WriteOutEmpty(); r != kNOk) return r;
    const int16_t moved = MoveGap(m_nCount);
    if (moved != kNOk) return moved;
    const int32_t capacity = GetUnitCapacity();
    // Whole steps, and at least half the present size once the column is large.
    int32_t c = m_nUnitStep;
    while (c + 1 < need || c < capacity / 2) c += m_nUnitStep;
    if (capacity > INT32_MAX - c - 1) return kNNoMemory;
    const size_t bytes = UnitWords(UnitBytes(capacity + c + 1)) * sizeof(uint16_t);
    // Every way keeps the old block when it fails, so the column stays as it was. All records lie
    // before the gap now: the gap's old contents need no copy. A block that is mostly records
    // goes through realloc, which may grow it where it lies; any other gets a new block that
    // takes the records alone (a copy of a fresh column's untouched block would touch every page
    // of both blocks).
    const size_t keep = UnitBytes(m_pOffsets[m_nCount]);
    const size_t held = UnitWords(UnitBytes(capacity + 1)) * sizeof(uint16_t);
    void* grown = nullptr;
    if (bytes >= kLargeFrom) {
        grown = AllocateLarge(m_pUnits.get(), keep, bytes);
    } else if (keep > held / 2) {
        grown = std::realloc(m_pUnits.get(), bytes);
        if (grown != nullptr) m_pUnits.release();
    } else {
        grown = std::malloc(bytes);
        if (grown != nullptr && keep > 0) std::memcpy(grown, m_pUnits.get(), keep);
    }
    if (grown == nullptr) return kNNoMemory;
    m_pUnits.reset(static_cast<uint16_t*>(grown));
    m_pOffsets[m_nCount + 1] += c;
    return kNOk;
}

int16_t CdataNElement::Reserve(int32_t length)
{
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    if (const int16_t r = WriteOutEmpty(); r != kNOk) return r;
    if (m_nRecordCapacity - m_nCount <= 1) {
        const int16_t r = GrowOffsets();
        if (r != kNOk) return r;
    }
    if (m_pOffsets[m_nGap + 1] - m_pOffsets[m_nGap] <= length + kSlack) return GrowUnits(length + kSlack);
    return kNOk;
}

int16_t CdataNElement::ReserveMore(int32_t records, int32_t units)
{
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    if (records < 0 || units < 0 || records > INT32_MAX / 2 - m_nCount || units > INT32_MAX / 2) return kNBadArg;
    if (m_bOnlyEmpty) return kNOk;
    if (m_nRecordCapacity - m_nCount <= records + 1) {
        const int16_t r = GrowOffsets(m_nCount + records + 2 + m_nRecordStep);
        if (r != kNOk) return r;
    }
    if (m_pOffsets[m_nGap + 1] - m_pOffsets[m_nGap] <= units + kSlack) return GrowUnits(units + kSlack);
    return kNOk;
}

int16_t CdataNElement::Insert(int32_t position, const void* source, int32_t length)
{
    if (length < 0 || (length > 0 && source == nullptr)) return kNBadArg;
    const int16_t reserved = Reserve(length);
    if (reserved != kNOk) return reserved;
    const int32_t p = std::clamp(position, 0, m_nCount);
    MoveGap(p);
    int32_t* off = m_pOffsets;
    if (length > 0) std::memcpy(Units() + UnitBytes(off[p]), source, UnitBytes(length));
    for (int32_t k = m_nCount + 1; k >= p + 1; --k) off[k + 1] = off[k];
    off[p + 1] = off[p] + length;
    ++m_nCount;
    m_nGap = p + 1;
    return kNOk;
}

int16_t CdataNElement::InsertMany(int32_t position, int32_t count, const void* const* sources, const int32_t* lengths)
{
    if (count < 0 || (count > 0 && (sources == nullptr || lengths == nullptr))) return kNBadArg;
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    int64_t units = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (lengths[i] < 0 || (lengths[i] > 0 && sources[i] == nullptr)) return kNBadArg;
        units += lengths[i];
    }
    if (count == 0) return kNOk;
    if (units > INT32_MAX / 2) return kNNoMemory;
    void* where = nullptr;
    const int16_t r = BeginInsert(position, count, static_cast<int32_t>(units), where);
    if (r != kNOk) return r;
    auto* at = static_cast<uint8_t*>(where);
    for (int32_t i = 0; i < count; ++i) {
        if (lengths[i] > 0) std::memcpy(at, sources[i], UnitBytes(lengths[i]));
        at += UnitBytes(lengths[i]);
    }
    EndInsert(position, count, lengths);
    return kNOk;
}

int16_t CdataNElement::BeginInsert(int32_t position, int32_t count, int32_t units, void*& where, int32_t* room)
{
    where = nullptr;
    if (count < 0 || units < 0) return kNBadArg;
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    if (units > INT32_MAX / 2 || count > INT32_MAX / 2 - m_nCount) return kNNoMemory;
    if (const int16_t r = WriteOutEmpty(); r != kNOk) return r;
    while (m_nRecordCapacity - m_nCount <= count + 1) {
        const int16_t r = GrowOffsets();
        if (r != kNOk) return r;
    }
    if (m_pOffsets[m_nGap + 1] - m_pOffsets[m_nGap] <= units + kSlack) {
        const int16_t r = GrowUnits(units + kSlack);
        if (r != kNOk) return r;
    }
    const int32_t p = std::clamp(position, 0, m_nCount);
    MoveGap(p);
    where = Units() + UnitBytes(m_pOffsets[p]);
    if (room) *room = m_pOffsets[p + 1] - m_pOffsets[p] - kSlack - 1;
    return kNOk;
}

void CdataNElement::EndInsert(int32_t position, int32_t count, const int32_t* lengths)
{
    if (count <= 0) return;
    const int32_t p = std::clamp(position, 0, m_nCount);
    int32_t* off = m_pOffsets;
    for (int32_t k = m_nCount + 1; k >= p + 1; --k) off[k + count] = off[k];
    RunningSums(off + p + 1, lengths, count, off[p]);
    m_nCount += count;
    m_nGap = p + count;
}

int16_t CdataNElement::InsertEmpty(int32_t position, int32_t count)
{
    if (count < 0) return kNBadArg;
    if (count == 0) return kNOk;
    if (!m_pOffsets || !m_pUnits) return kNBadArg;
    if (m_nCount == 0 || m_bOnlyEmpty) {
        if (count > INT32_MAX / 2 - m_nCount) return kNNoMemory;
        m_bOnlyEmpty = true;
        m_nCount += count;
        return kNOk;
    }
    return InsertEmptyUnits(position, count);
}

int16_t CdataNElement::InsertUnitless(int32_t position, int32_t count)
{
    if (count < 0) return kNBadArg;
    if (count == 0) return kNOk;
    void* where = nullptr;
    const int16_t r = BeginInsert(position, count, 0, where);
    if (r != kNOk) return r;
    const int32_t p = std::clamp(position, 0, m_nCount);
    int32_t* off = m_pOffsets;
    for (int32_t k = m_nCount + 1; k >= p + 1; --k) off[k + count] = off[k];
    std::fill(off + p + 1, off + p + 1 + count, off[p]);
    m_nCount += count;
    m_nGap = p + count;
    return kNOk;
}

int16_t CdataNElement::InsertEmptyUnits(int32_t position, int32_t count)
{
    void* where = nullptr;
    const int16_t r = BeginInsert(position, count, count, where);
    if (r != kNOk) return r;
    std::memset(where, 0, UnitBytes(count));
    const int32_t p = std::clamp(position, 0, m_nCount);
    int32_t* off = m_pOffsets;
    for (int32_t k = m_nCount + 1; k >= p + 1; --k) off[k + count] = off[k];
    Counting(off + p + 1, count, off[p] + 1);
    m_nCount += count;
    m_nGap = p + count;
    return kNOk;
}

int16_t CdataNElement::WriteOutEmpty()
{
    if (!m_bOnlyEmpty) return kNOk;
    // The offsets and units still hold the empty column the records went into.
    const int32_t count = m_nCount;
    m_bOnlyEmpty = false;
    m_nCount = 0;
    m_nGap = 0;
    const int16_t r = InsertEmptyUnits(0, count);
    if (r != kNOk) {
        m_bOnlyEmpty = true;
        m_nCount = count;
    }
    return r;
}

int16_t CdataNElement::Delete(int32_t k)
{
    if (k < 1 || k > m_nCount || !m_pOffsets) return kNBadArg;
    if (m_bOnlyEmpty) {
        --m_nCount;
        m_bOnlyEmpty = m_nCount > 0;
        return kNOk;
    }
    MoveGap(k);
    int32_t* off = m_pOffsets;
    for (int32_t j = k; j <= m_nCount; ++j) off[j] = off[j + 1];
    --m_nCount;
    m_nGap = k - 1;
    return kNOk;
}

int16_t CdataNElement::Replace(int32_t k, const void* source, int32_t length)
{
    if (k < 1 || k > m_nCount || !m_pOffsets) return kNBadArg;
    if (length < 0 || (length > 0 && source == nullptr)) return kNBadArg;
    if (const int16_t r = WriteOutEmpty(); r != kNOk) return r;
    // The same result as deleting record k and inserting the new one in its place, done in place
    // at the gap so that the offset array does not shift twice.
    MoveGap(k);
    if (m_pOffsets[k + 1] - m_pOffsets[k - 1] <= length + kSlack) {
        const int16_t grown = GrowUnits(length + kSlack);
        if (grown != kNOk) return grown;
        MoveGap(k);
    }
    int32_t* off = m_pOffsets;
    if (length > 0) std::memcpy(Units() + UnitBytes(off[k - 1]), source, UnitBytes(length));
    off[k] = off[k - 1] + length;
    return kNOk;
}
