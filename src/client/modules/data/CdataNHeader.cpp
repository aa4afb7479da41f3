/*
 * Keeps a sentence list's header entries in one block that starts with a sentinel, and gives
 * numbered entries consecutive sentence numbers from 1 in line order. Each method that adds,
 * removes or reflags an entry works out its number from the numbered entry before it and then
 * shifts the numbers behind it through Renumber. Those changes also move m_nCached, the line near
 * which FindIndex starts its scan. Bulk inserts run BeginInsert, the caller's writes, then
 * EndInsert, and the count rises only in the last step.
 */
#include "modules/data/CdataNHeader.h"

#include "modules/data/CdataNDefs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace {
constexpr int32_t kMinStep = 10;
constexpr int32_t kGrowMargin = 10;

bool IsNumbered(const DdataNHeaderEntry& e) { return (e.wFlags & kNFlagUnnumbered) == 0; }

// The table lives in malloc'ed memory: entries are plain data, copied and never destroyed.
static_assert(std::is_trivially_copyable_v<DdataNHeaderEntry> && std::is_trivially_destructible_v<DdataNHeaderEntry>);
} // namespace

void CdataNHeader::DfreeEntries::operator()(DdataNHeaderEntry* p) const { std::free(p); }

// Room for capacity entries after the sentinel, the entries 0..count kept; the rest is not filled.
int16_t CdataNHeader::Grow(int32_t capacity)
{
    // The extra slot is for the sentinel. The old block is replaced only after the copy, so a
    // failed allocation leaves the table usable.
    auto* block = static_cast<DdataNHeaderEntry*>(std::malloc((static_cast<size_t>(capacity) + 1) * sizeof(DdataNHeaderEntry)));
    if (block == nullptr) return kNNoMemory;
    if (m_pEntries) std::copy(m_pEntries.get(), m_pEntries.get() + m_nCount + 1, block);
    m_pEntries.reset(block);
    m_nCapacity = capacity;
    return kNOk;
}

int16_t CdataNHeader::Init(int32_t step)
{
    // The old entries are gone before the new block is asked for. After kNNoMemory there is no
    // block, and inserts answer kNBadArg until Init succeeds.
    Release();
    m_nStep = std::max(step, kMinStep);
    if (Grow(m_nStep) != kNOk) return kNNoMemory;
    // The sentinel reads as an empty entry.
    m_pEntries[0] = DdataNHeaderEntry{};
    return kNOk;
}

int16_t CdataNHeader::Clear(int16_t mode)
{
    if (mode == 1) return Init(m_nStep);
    m_nCount = 0;
    m_nNumbered = 0;
    m_nCached = 0;
    return kNOk;
}

void CdataNHeader::Release()
{
    m_pEntries.reset();
    m_nCount = 0;
    m_nCapacity = 0;
    m_nNumbered = 0;
    m_nCached = 0;
}

int32_t CdataNHeader::PrevNumbered(int32_t index, int32_t* outIndex) const
{
    // The scan starts strictly before index and no higher than the last entry, so count + 1 is a
    // valid argument meaning "from the end".
    for (int32_t k = std::min({index, m_nCapacity, m_nCount + 1}) - 1; k >= 1; --k) {
        if (IsNumbered(m_pEntries[k])) {
            if (outIndex) *outIndex = k;
            return m_pEntries[k].nSentNo;
        }
    }
    if (outIndex) *outIndex = 1;
    return 0;
}

int32_t CdataNHeader::NextNumbered(int32_t index, int32_t* outIndex) const
{
    for (int32_t k = std::max(index + 1, 1); k <= m_nCount; ++k) {
        if (IsNumbered(m_pEntries[k])) {
            if (outIndex) *outIndex = k;
            return m_pEntries[k].nSentNo;
        }
    }
    if (outIndex) *outIndex = 1;
    return 0;
}

void CdataNHeader::Renumber(int32_t from, int32_t delta)
{
    for (int32_t k = from; k <= m_nCount; ++k) {
        // Unnumbered entries hold 0 and must keep it, or FindIndex would find them by number.
        if (m_pEntries[k].nSentNo > 0) m_pEntries[k].nSentNo += delta;
    }
}

int16_t CdataNHeader::Insert(int32_t position, const DdataNHeaderEntry& entry)
{
    if (!m_pEntries) return kNBadArg;
    const int32_t p = std::clamp(position, 0, m_nCount);
    // The margin guarantees that slot count + 1 exists. With capacity 100 and step 10, an insert
    // at count 91 grows the table to 150.
    if (m_nCount + kGrowMargin > m_nCapacity) {
        // Large tables grow by half their size, so that filling one is linear, not quadratic.
        const int16_t r = Grow(m_nCapacity + std::max(m_nStep, m_nCapacity / 2));
        if (r != kNOk) return r;
    }
    DdataNHeaderEntry added = entry;
    added.nSentNo = 0;
    if (IsNumbered(entry)) {
        added.nSentNo = PrevNumbered(p + 1, nullptr) + 1;
        Renumber(p + 1, 1);
        ++m_nNumbered;
    }
    // Source and target overlap, so the copy runs from the end. The entries behind were renumbered
    // at their old places before this move.
    std::copy_backward(m_pEntries.get() + p + 1, m_pEntries.get() + m_nCount + 1, m_pEntries.get() + m_nCount + 2);
    m_pEntries[p + 1] = added;
    ++m_nCount;
    m_nCached = p + 1;
    return kNOk;
}

int16_t CdataNHeader::ReserveMore(int32_t more)
{
    if (!m_pEntries || more < 0 || more > INT32_MAX / 2 - m_nCount) return kNBadArg;
    // The same margin as in Insert, so that many single inserts afterwards run without another
    // Grow.
    if (m_nCount + more + kGrowMargin <= m_nCapacity) return kNOk;
    return Grow(m_nCount + more + kGrowMargin + m_nStep);
}

int16_t CdataNHeader::InsertMany(int32_t position, const DdataNHeaderEntry* entries, int32_t count)
{
    if (count > 0 && entries == nullptr) return kNBadArg;
    DdataNHeaderEntry* where = nullptr;
    const int16_t r = BeginInsert(position, count, where);
    if (r != kNOk || count == 0) return r;
    std::copy(entries, entries + count, where);
    EndInsert(position, count);
    return kNOk;
}

int16_t CdataNHeader::BeginInsert(int32_t position, int32_t count, DdataNHeaderEntry*& where)
{
    where = nullptr;
    if (!m_pEntries || count < 0) return kNBadArg;
    if (count == 0) return kNOk;
    // Half the integer range as the limit keeps the sums below and the growth loop's test from
    // overflowing.
    if (count > INT32_MAX / 2 - m_nCount) return kNNoMemory;
    if (m_nCount + count + kGrowMargin > m_nCapacity) {
        int32_t capacity = m_nCapacity;
        while (m_nCount + count + kGrowMargin > capacity) capacity += std::max(m_nStep, capacity / 2);
        const int16_t r = Grow(capacity);
        if (r != kNOk) return r;
    }
    const int32_t p = std::clamp(position, 0, m_nCount);
    // The later entries already stand count places further on while m_nCount still has its old
    // value, so lookups give wrong entries until EndInsert.
    std::copy_backward(m_pEntries.get() + p + 1, m_pEntries.get() + m_nCount + 1, m_pEntries.get() + m_nCount + 1 + count);
    where = m_pEntries.get() + p + 1;
    return kNOk;
}

void CdataNHeader::EndInsert(int32_t position, int32_t count)
{
    if (count <= 0) return;
    const int32_t p = std::clamp(position, 0, m_nCount);
    int32_t number = PrevNumbered(p + 1, nullptr);
    int32_t numbered = 0;
    for (int32_t i = 0; i < count; ++i) {
        DdataNHeaderEntry& added = m_pEntries[p + 1 + i];
        added.nSentNo = 0;
        if (IsNumbered(added)) {
            added.nSentNo = ++number;
            ++numbered;
        }
    }
    m_nCount += count;
    if (numbered > 0) {
        // Needs the raised count, since Renumber stops at m_nCount and would otherwise miss the
        // last entries.
        Renumber(p + count + 1, numbered);
        m_nNumbered += numbered;
    }
    m_nCached = p + count;
}

int16_t CdataNHeader::Delete(int32_t index)
{
    if (index < 1 || index > m_nCount) return kNBadArg;
    if (IsNumbered(m_pEntries[index])) {
        Renumber(index + 1, -1);
        --m_nNumbered;
    }
    std::copy(m_pEntries.get() + index + 1, m_pEntries.get() + m_nCount + 1, m_pEntries.get() + index);
    --m_nCount;
    m_nCached = index - 1;
    return kNOk;
}

int16_t CdataNHeader::SetFlags(int32_t index, uint16_t flags)
{
    if (index < 1 || index > m_nCount) return kNBadArg;
    DdataNHeaderEntry& e = m_pEntries[index];
    const bool wasUnnumbered = (e.wFlags & kNFlagUnnumbered) != 0;
    const bool isUnnumbered = (flags & kNFlagUnnumbered) != 0;
    if (!wasUnnumbered && isUnnumbered) {
        e.nSentNo = 0;
        Renumber(index + 1, -1);
        --m_nNumbered;
    } else if (wasUnnumbered && !isUnnumbered) {
        // PrevNumbered looks strictly before index, so the entry's own old value plays no part.
        // Between numbers 4 and 5 the entry becomes 5 and the next one 6.
        e.nSentNo = PrevNumbered(index, nullptr) + 1;
        Renumber(index + 1, 1);
        ++m_nNumbered;
    }
    e.wFlags = flags;
    m_nCached = index - 1;
    return kNOk;
}

int16_t CdataNHeader::SetAlignMark(int32_t index, int32_t value)
{
    if (index < 1 || index > m_nCount) return kNBadArg;
    m_pEntries[index].nAlignMark = value;
    return kNOk;
}

int16_t CdataNHeader::SetAlignNumber(int32_t index, int32_t value)
{
    if (index < 1 || index > m_nCount) return kNBadArg;
    m_pEntries[index].nAlignNumber = value;
    return kNOk;
}

int32_t CdataNHeader::FindIndex(int32_t n, uint16_t numbering)
{
    if (n > m_nCapacity) n = m_nCapacity - 1;
    if (numbering != kNNumberSent) return n;
    if (m_nCount == 0) return 0;
    if (n < 1) {
        for (int32_t k = 1; k <= m_nCount; ++k) {
            if (IsNumbered(m_pEntries[k])) return k;
        }
        return m_nCount;
    }
    int32_t start = 1;
    int32_t d = 0;
    // The hint may lie past the end after deletions, so it is clamped. The scan then starts at the
    // numbered entry before it and goes towards n, which keeps nearby lookups short.
    const int32_t c = std::min(m_nCached, m_nCount);
    if (c > 0) {
        d = PrevNumbered(c, &start);
        if (d == n) return start;
    }
    if (d < n) {
        for (int32_t k = start; k <= m_nCount; ++k) {
            if (m_pEntries[k].nSentNo == n) {
                m_nCached = k;
                return k;
            }
        }
        return m_nCount;
    }
    for (int32_t k = start; k > 0; --k) {
        if (m_pEntries[k].nSentNo == n) {
            m_nCached = k;
            return k;
        }
    }
    return 0;
}
