/*
 * Keeps the records and strings of one headword inside a single byte image, addressed by 16-bit
 * indexes and handles instead of pointers. Free records and free handles are chained through the
 * same words that link or locate used ones, with the sign telling them apart: a negated number
 * names the next free entry. Strings lie on both sides of one movable gap; adding writes at its
 * start, releasing widens it. dicsrc_reset lays out the free lists and the gap, so it must run
 * before anything is allocated, as dicsrc_new ensures. An imported image is checked in full before
 * a byte is copied.
 */
#include "dictsrc/DicSrcArea.h"

#include "codes/JDCodeSchemaRegistry.h"

#include <cstring>
#include <new>
#include <string>

using namespace dicsrc;

struct DicSrcArea {
    std::uint8_t image[kImageSize];
};

namespace {

struct PoolShape {
    std::size_t offset;
    std::size_t size;
    // Counts record 0, which is never handed out because its link word heads the free list; a
    // count of 100 gives 99 usable records.
    int count;
    std::size_t linkAt;  // where a record's link word lies
};

// Indexed by DicSrcPool, so the order must follow that enum. The pools adjoin: the first starts
// after the headwords at 12 + 7 * 28 = 208, each next one at offset + size * count, and the last
// ends at 23808 + 4 * 1000 = 27808, which is kBlockSize.
constexpr PoolShape kPools[] = {
    {208, 30, 100, 0}, {3208, 24, 300, 0}, {10408, 6, 300, 0}, {12208, 20, 500, 0}, {22208, 16, 100, 0},
    {23808, 4, 1000, 2},
};

// Text pool header, as image offsets.
constexpr std::size_t kPool = kBlockSize;
constexpr std::size_t kTextPointer = kPool;
constexpr std::size_t kCapacity = kPool + 4;
constexpr std::size_t kGapStart = kPool + 6;
constexpr std::size_t kGapLength = kPool + 8;
constexpr std::size_t kSlotCount = kPool + 12;
// Slot 0 heads the list of free handles; slots 1 to 500 belong to the handles.
constexpr std::size_t kSlots = kPool + 14;
constexpr std::size_t kText = kPool + kPoolHeader;

// Put together byte by byte, so neither the alignment of the offset nor the byte order of the
// machine matters.
std::uint16_t Get(const std::uint8_t* image, std::size_t at)
{
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

std::int16_t GetI(const std::uint8_t* image, std::size_t at)
{
    return static_cast<std::int16_t>(Get(image, at));
}

void Put(std::uint8_t* image, std::size_t at, std::uint16_t value)
{
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* image, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Index 0 gives the pool's free-list head. In the link pool, index 5 gives 23808 + 4 * 5 + 2 =
// 23830.
std::size_t LinkWord(DicSrcPool pool, int index)
{
    const PoolShape& shape = kPools[pool];
    return shape.offset + shape.size * static_cast<std::size_t>(index) + shape.linkAt;
}

// A positive slot is the text offset of the handle's string, a negative one the negated next free
// handle, and 0 ends the free list.
std::int16_t Slot(const std::uint8_t* image, int h)
{
    return GetI(image, kSlots + 2 * static_cast<std::size_t>(h));
}

void SetSlot(std::uint8_t* image, int h, int value)
{
    Put(image, kSlots + 2 * static_cast<std::size_t>(h), static_cast<std::uint16_t>(value));
}

// The length with its NUL of the string at text offset p, 0 when it is not terminated inside
// the text bytes.
std::size_t StringBytes(const std::uint8_t* image, std::size_t p)
{
    // p must lie below kTextCapacity or the unsigned length wraps; ValidText makes sure of this
    // for the callers.
    const void* nul = std::memchr(image + kText + p, 0, kTextCapacity - p);
    return nul ? static_cast<const std::uint8_t*>(nul) - (image + kText + p) + 1 : 0;
}

// Moves the gap onto the string at offset p of n bytes, whose bytes then join it.
void CoverWithGap(std::uint8_t* image, std::size_t p, std::size_t n)
{
    // The string must lie wholly on one side of the gap. Its own slot is left with the old offset,
    // so the caller has to set it afterwards.
    std::size_t gapStart = static_cast<std::size_t>(GetI(image, kGapStart));
    std::size_t gapLength = static_cast<std::size_t>(GetI(image, kGapLength));
    std::uint8_t* text = image + kText;
    // Gap before the string: the bytes between them slide down to the old gap start. With the gap
    // at 10 of length 5 and a string at 20 of 4 bytes, bytes 15 to 19 move to 10 to 14, and the
    // gap becomes 15 to 23.
    if (gapStart + gapLength <= p) {
        const std::size_t gapEnd = gapStart + gapLength;
        std::memmove(text + gapStart, text + gapEnd, p - gapEnd);
        // Handles whose strings were moved must follow them; their offsets are the only record of
        // where the strings lie.
        for (int h = 1; h <= kTextHandles; ++h) {
            const int at = Slot(image, h);
            if (at > 0 && static_cast<std::size_t>(at) >= gapEnd && static_cast<std::size_t>(at) < p)
                SetSlot(image, h, at - static_cast<int>(gapLength));
        }
        gapStart += p - gapEnd;
    } else {
        // Gap after the string: the bytes between them slide up against the gap's end. With a
        // string at 3 of 4 bytes and the gap at 10 of length 5, bytes 7 to 9 move to 12 to 14, and
        // the gap becomes 3 to 11.
        const std::size_t from = p + n;
        const std::size_t gapEnd = gapStart + gapLength;
        std::memmove(text + gapEnd - (gapStart - from), text + from, gapStart - from);
        for (int h = 1; h <= kTextHandles; ++h) {
            const int at = Slot(image, h);
            if (at > 0 && static_cast<std::size_t>(at) >= from && static_cast<std::size_t>(at) < gapStart)
                SetSlot(image, h, at + static_cast<int>(gapLength));
        }
        gapStart = p;
    }
    Put(image, kGapStart, static_cast<std::uint16_t>(gapStart));
    Put(image, kGapLength, static_cast<std::uint16_t>(gapLength + n));
}

// Writes text (n bytes with its NUL) at the gap start for handle h.
void PlaceText(std::uint8_t* image, int h, const char* text, std::size_t n)
{
    // No room check is made here; the caller must know that n bytes fit into the gap.
    const auto gapStart = static_cast<std::size_t>(GetI(image, kGapStart));
    std::memcpy(image + kText + gapStart, text, n);
    SetSlot(image, h, static_cast<int>(gapStart));
    Put(image, kGapStart, static_cast<std::uint16_t>(gapStart + n));
    Put(image, kGapLength, static_cast<std::uint16_t>(GetI(image, kGapLength) - static_cast<int>(n)));
}

// Rejects free handles too, since their slots are negative or 0.
bool ValidText(const std::uint8_t* image, int h)
{
    if (h < 1 || h > kTextHandles)
        return false;
    const int at = Slot(image, h);
    return at > 0 && static_cast<std::size_t>(at) < kTextCapacity;
}

}  // namespace

DicSrcArea* dicsrc_new()
{
    // The nothrow form makes lack of memory a null result instead of an exception.
    auto* area = new (std::nothrow) DicSrcArea;
    if (area)
        dicsrc_reset(area);
    return area;
}

void dicsrc_free(DicSrcArea* area)
{
    delete area;
}

void dicsrc_reset(DicSrcArea* area)
{
    std::uint8_t* image = area->image;
    std::memset(image, 0, kImageSize);
    Put32(image, 0, static_cast<std::uint32_t>(kPool));
    Put32(image, kTextPointer, static_cast<std::uint32_t>(kText));
    for (int p = DICSRC_PATTERNS; p <= DICSRC_LINKS; ++p) {
        const auto pool = static_cast<DicSrcPool>(p);
        const int count = kPools[p].count;
        // Each record names the next one negated and the last holds 0: record 0 gets -1, record 1
        // gets -2, and so on.
        for (int i = 0; i < count; ++i)
            Put(image, LinkWord(pool, i), static_cast<std::uint16_t>(i + 1 < count ? -(i + 1) : 0));
    }
    // Record 0 of the link pool keeps its link in bytes 2 and 3, so its value word is free to hold
    // the pool's size.
    Put(image, kPools[DICSRC_LINKS].offset, static_cast<std::uint16_t>(kPools[DICSRC_LINKS].count));
    Put(image, kCapacity, static_cast<std::uint16_t>(kTextCapacity));
    // The gap starts at 1 because a slot value of 0 means no string; that leaves 3999 bytes for
    // text.
    Put(image, kGapStart, 1);
    Put(image, kGapLength, static_cast<std::uint16_t>(kTextCapacity - 1));
    Put(image, kSlotCount, static_cast<std::uint16_t>(kTextHandles + 1));
    for (int h = 0; h <= kTextHandles; ++h)
        SetSlot(image, h, h < kTextHandles ? -(h + 1) : 0);
}

std::uint8_t* dicsrc_bytes(DicSrcArea* area)
{
    return area->image;
}

const std::uint8_t* dicsrc_bytes(const DicSrcArea* area)
{
    return area->image;
}

std::uint16_t dicsrc_get(const DicSrcArea* area, std::size_t offset)
{
    // Offsets 0 to 3 are excluded because the image's first pointer word lies there.
    return offset >= 4 && offset + 2 <= kBlockSize ? Get(area->image, offset) : 0;
}

std::int16_t dicsrc_get_i16(const DicSrcArea* area, std::size_t offset)
{
    return static_cast<std::int16_t>(dicsrc_get(area, offset));
}

void dicsrc_set(DicSrcArea* area, std::size_t offset, std::uint16_t value)
{
    if (offset >= 4 && offset + 2 <= kBlockSize)
        Put(area->image, offset, value);
}

std::uint8_t dicsrc_get8(const DicSrcArea* area, std::size_t offset)
{
    return offset >= 4 && offset < kBlockSize ? area->image[offset] : 0;
}

void dicsrc_set8(DicSrcArea* area, std::size_t offset, std::uint8_t value)
{
    if (offset >= 4 && offset < kBlockSize)
        area->image[offset] = value;
}

std::size_t dicsrc_record(DicSrcPool pool, int index)
{
    const PoolShape& shape = kPools[pool];
    // Index 0 is refused as the free-list head. Index 2 of DICSRC_CASES gives 3208 + 24 * 2 =
    // 3256.
    return index > 0 && index < shape.count ? shape.offset + shape.size * static_cast<std::size_t>(index) : 0;
}

int dicsrc_pool_count(DicSrcPool pool)
{
    return kPools[pool].count;
}

std::size_t dicsrc_headword(int n)
{
    // Unlike pool indexes, headword numbers start at 0, so n = 0 is a real record at offset 12.
    return n >= 0 && n < kMaxHeadwords ? kHeadwords + kHeadwordSize * static_cast<std::size_t>(n) : 0;
}

int dicsrc_next_headword_index(DicSrcArea* area)
{
    const int count = dicsrc_get_i16(area, kHeadwordCount);
    if (count < 0 || count >= kMaxHeadwords)
        return -1;
    dicsrc_set(area, kHeadwordCount, static_cast<std::uint16_t>(count + 1));
    return count;
}

std::size_t dicsrc_reserve_headword(DicSrcArea* area)
{
    const int n = dicsrc_next_headword_index(area);
    if (n < 0)
        return 0;
    const std::size_t record = dicsrc_headword(n);
    std::memset(area->image + record, 0, kHeadwordSize);
    // The record takes the handle, not a copy of the string, so releasing or replacing that text
    // affects every headword record holding it.
    dicsrc_set(area, record + headword::kText, dicsrc_get(area, kHeadwordText));
    return record;
}

bool dicsrc_begin_headword(DicSrcArea* area, const char* text)
{
    // Whatever the area held is lost, even when the text then does not fit.
    dicsrc_reset(area);
    const int handle = dicsrc_add_text(area, text);
    dicsrc_set(area, kHeadwordText, static_cast<std::uint16_t>(handle));
    return handle != 0;
}

int dicsrc_pool_alloc(DicSrcArea* area, DicSrcPool pool)
{
    const PoolShape& shape = kPools[pool];
    // The head holds the first free index negated. On a fresh pool -1 yields index 1, and the head
    // becomes -2; a head of 0 means the pool is used up.
    const int index = -GetI(area->image, LinkWord(pool, 0));
    if (index <= 0 || index >= shape.count)
        return 0;
    // The record's link must reach the head before the memset below wipes it. The zeroed link then
    // also marks the end of a chain.
    Put(area->image, LinkWord(pool, 0), Get(area->image, LinkWord(pool, index)));
    std::memset(area->image + shape.offset + shape.size * static_cast<std::size_t>(index), 0, shape.size);
    return index;
}

// The record must be in use and already off its chain, because its link word is overwritten here.
// It goes to the front of the free list, so the next allocation from the pool returns it.
void dicsrc_pool_release(DicSrcArea* area, DicSrcPool pool, int index)
{
    if (index <= 0 || index >= kPools[pool].count)
        return;
    Put(area->image, LinkWord(pool, index), Get(area->image, LinkWord(pool, 0)));
    Put(area->image, LinkWord(pool, 0), static_cast<std::uint16_t>(-index));
}

int dicsrc_list_insert(DicSrcArea* area, DicSrcPool pool, std::size_t chainOffset, int position, int index)
{
    const int count = kPools[pool].count;
    if (index <= 0 || index >= count || chainOffset < 4 || chainOffset + 4 > kBlockSize)
        return 0;
    std::uint8_t* image = area->image;
    Put(image, chainOffset, static_cast<std::uint16_t>(Get(image, chainOffset) + 1));
    const int first = GetI(image, chainOffset + 2);
    // The first word, not the count, decides whether the chain is empty.
    if (first <= 0 || first >= count) {
        Put(image, chainOffset + 2, static_cast<std::uint16_t>(index));
        Put(image, LinkWord(pool, index), 0);
        return 0;
    }
    if (position < 0) {
        Put(image, LinkWord(pool, index), static_cast<std::uint16_t>(first));
        Put(image, chainOffset + 2, static_cast<std::uint16_t>(index));
        return 0;
    }
    // Position 0 puts the record after the first member and answers 1. Position 5 in a chain of
    // two stops at the last member and answers 2.
    int current = first;
    int place = 0;
    // A chain never holds more members than its pool: a damaged chain cannot loop forever.
    for (int steps = 0; place < position && steps < count; ++steps) {
        const int next = GetI(image, LinkWord(pool, current));
        if (next <= 0 || next >= count)
            break;
        current = next;
        ++place;
    }
    // The new record takes over the successor before the current member is pointed at it; the
    // other order would lose the rest of the chain.
    Put(image, LinkWord(pool, index), Get(image, LinkWord(pool, current)));
    Put(image, LinkWord(pool, current), static_cast<std::uint16_t>(index));
    return place + 1;
}

int dicsrc_pool_nth(const DicSrcArea* area, DicSrcPool pool, int first, int n)
{
    const int count = kPools[pool].count;
    // n counts from 0, and keeping it below the pool size bounds the walk even if the links form a
    // loop.
    if (first <= 0 || first >= count || n < 0 || n >= count)
        return 0;
    int current = first;
    for (int i = 0; i < n; ++i) {
        current = GetI(area->image, LinkWord(pool, current));
        if (current <= 0 || current >= count)
            return 0;
    }
    return current;
}

int dicsrc_link_nth(const DicSrcArea* area, int first, int n)
{
    return dicsrc_pool_nth(area, DICSRC_LINKS, first, n);
}

int dicsrc_list_append(DicSrcArea* area, std::size_t listOffset, int position, std::uint16_t value)
{
    if (listOffset < 4 || listOffset + 4 > kBlockSize)
        return 0;
    const int index = dicsrc_pool_alloc(area, DICSRC_LINKS);
    if (index == 0)
        return 0;
    // dicsrc_list_insert goes by the first word, so a leftover index beside a count of 0 would be
    // taken for a live member.
    if (Get(area->image, listOffset) == 0)
        Put(area->image, listOffset + 2, 0);
    dicsrc_list_insert(area, DICSRC_LINKS, listOffset, position, index);
    Put(area->image, dicsrc_record(DICSRC_LINKS, index) + link::kValue, value);
    return 1;
}

std::uint16_t dicsrc_list_value(const DicSrcArea* area, std::size_t listOffset, int n)
{
    if (listOffset < 4 || listOffset + 4 > kBlockSize || n < 0 || n >= Get(area->image, listOffset))
        return 0;
    const int index = dicsrc_link_nth(area, GetI(area->image, listOffset + 2), n);
    return index ? Get(area->image, dicsrc_record(DICSRC_LINKS, index) + link::kValue) : 0;
}

void dicsrc_list_release(DicSrcArea* area, std::size_t listOffset)
{
    if (listOffset < 4 || listOffset + 4 > kBlockSize)
        return;
    const int count = Get(area->image, listOffset);
    int current = GetI(area->image, listOffset + 2);
    for (int i = 0; i < count && current > 0 && current < kPools[DICSRC_LINKS].count; ++i) {
        // Read before the release, which overwrites the link word with the free list's.
        const int next = GetI(area->image, LinkWord(DICSRC_LINKS, current));
        dicsrc_pool_release(area, DICSRC_LINKS, current);
        current = next;
    }
    Put(area->image, listOffset, 0);
    Put(area->image, listOffset + 2, 0);
}

int dicsrc_add_text(DicSrcArea* area, const char* text)
{
    std::uint8_t* image = area->image;
    const std::size_t n = std::strlen(text) + 1;
    const int free = -Slot(image, 0);
    // n counts the NUL and must be smaller than the gap, so at least one gap byte remains: a fresh
    // pool takes 3997 characters at most.
    if (n >= static_cast<std::size_t>(GetI(image, kGapLength)) || free <= 0 || free > kTextHandles)
        return 0;
    // The handle leaves the free list before PlaceText replaces its slot, which holds the next
    // free handle.
    SetSlot(image, 0, Slot(image, free));
    PlaceText(image, free, text, n);
    return free;
}

void dicsrc_release_text(DicSrcArea* area, int handle)
{
    std::uint8_t* image = area->image;
    if (!ValidText(image, handle))
        return;
    const auto at = static_cast<std::size_t>(Slot(image, handle));
    const std::size_t n = StringBytes(image, at);
    // An unterminated string has no known length, so its bytes stay where they are, but the handle
    // is still freed.
    if (n > 0)
        CoverWithGap(image, at, n);
    SetSlot(image, handle, Slot(image, 0));
    SetSlot(image, 0, -handle);
}

int dicsrc_replace_text(DicSrcArea* area, int handle, const char* text)
{
    std::uint8_t* image = area->image;
    if (!ValidText(image, handle))
        return 0;
    const auto at = static_cast<std::size_t>(Slot(image, handle));
    const std::size_t old = StringBytes(image, at);
    const std::size_t n = std::strlen(text) + 1;
    // Only the growth has to fit, since the old bytes join the gap first. Going from 6 to 10 bytes
    // with a gap of 5 passes: the gap grows to 11 and takes 10.
    if (old == 0 || static_cast<long>(n) - static_cast<long>(old) >= GetI(image, kGapLength))
        return 0;
    // This can shift strings in the pool, so text must not be a pointer obtained from dicsrc_text
    // on this area.
    CoverWithGap(image, at, old);
    PlaceText(image, handle, text, n);
    return handle;
}

// The pointer leads into the image, and releasing or replacing any text may move the string; fetch
// it again after such calls.
const char* dicsrc_text(const DicSrcArea* area, int handle)
{
    if (!ValidText(area->image, handle))
        return nullptr;
    const auto at = static_cast<std::size_t>(Slot(area->image, handle));
    return StringBytes(area->image, at) ? reinterpret_cast<const char*>(area->image + kText + at) : nullptr;
}

int dicsrc_code_of_name(const char* symbol, int* code)
{
    const JDCodeInfo* info = symbol ? jdcode_info_by_name(symbol, true) : nullptr;
    if (!info || !info->code)
        return 0;
    // Set for the pseudo-fields as well, but left untouched when the symbol is unknown.
    if (code)
        *code = info->code->id;
    const std::string name = symbol;
    for (const char* s : {"M_V", "M_A", "M_D", "M_N", "M_S", "M_Q"})
        if (name == s)
            return DICSRC_FIELD_ADVERB_PATTERN;
    if (name == "PREP" || name == "POST")
        return DICSRC_FIELD_PREP_POST;
    for (const char* s : {"predend", "sentbeg", "sentend", "jprep", "jpost"})
        if (name == s)
            return DICSRC_FIELD_ADVERB_POSITION;
    return info->code->field;
}

int dicsrc_field_of_name(const char* name)
{
    const JDFieldRow* row = name ? jdfield_by_name(name) : nullptr;
    return row ? row->id : 0;
}

void dicsrc_export(const DicSrcArea* area, std::uint8_t* out)
{
    std::memcpy(out, area->image, kImageSize);
    Put32(out, 0, static_cast<std::uint32_t>(kPool));
    Put32(out, kTextPointer, static_cast<std::uint32_t>(kText));
}

namespace {

// Every link word of a record pool (and the free-list head) names a record of the pool, as a
// chain member or negated as a free one.
bool PoolsSound(const std::uint8_t* image)
{
    for (int p = DICSRC_PATTERNS; p <= DICSRC_LINKS; ++p) {
        const auto pool = static_cast<DicSrcPool>(p);
        const int count = kPools[p].count;
        for (int i = 0; i < count; ++i) {
            const int link = GetI(image, LinkWord(pool, i));
            // Only ranges are tested, not whether a chain ends, so code walking a chain must bound
            // its steps. Record 0 may not be positive, as it heads the free list.
            if (link <= -count || link >= count || (i == 0 && link > 0))
                return false;
        }
    }
    return true;
}

// count is the size of the pool, not the length of the chain; a first index of 0 stands for an
// empty chain.
bool ChainSound(const std::uint8_t* image, std::size_t head, int count)
{
    const int first = GetI(image, head + 2);
    return first >= 0 && first < count;
}

bool TextPoolSound(const std::uint8_t* image)
{
    if (Get(image, kCapacity) != kTextCapacity || GetI(image, kSlotCount) != kTextHandles + 1)
        return false;
    const int gapStart = GetI(image, kGapStart);
    const int gapLength = GetI(image, kGapLength);
    if (gapStart < 1 || gapLength < 0 || gapStart + gapLength > static_cast<int>(kTextCapacity))
        return false;
    const int head = Slot(image, 0);
    if (head > 0 || head < -kTextHandles)
        return false;
    for (int h = 1; h <= kTextHandles; ++h) {
        const int at = Slot(image, h);
        if (at <= 0) {
            if (at < -kTextHandles)
                return false;
            continue;
        }
        // A string lies wholly before or wholly after the gap, its NUL included.
        const std::size_t end = at < gapStart ? static_cast<std::size_t>(gapStart) : kTextCapacity;
        // With a gap of length 0, a string may start exactly at gapStart and counts as lying after
        // it.
        if (at >= gapStart && at < gapStart + gapLength)
            return false;
        // The offset test comes first so that end - at cannot wrap. With the gap at 10, a string
        // at 5 needs its NUL within bytes 5 to 9.
        if (static_cast<std::size_t>(at) >= end || !std::memchr(image + kText + at, 0, end - at))
            return false;
    }
    return true;
}

bool BlockSound(const std::uint8_t* image)
{
    const int headwords = GetI(image, kHeadwordCount);
    if (headwords < 0 || headwords > kMaxHeadwords)
        return false;
    const int pattern = GetI(image, kCurrentPattern);
    const int translation = GetI(image, kCurrentTrans);
    if (pattern < 0 || pattern >= kPools[DICSRC_PATTERNS].count || translation < 0 ||
        translation >= kPools[DICSRC_TRANS].count)
        return false;
    // Read unsigned, so a negative handle turns into a large number and is refused by the same
    // test.
    const int handle = Get(image, kHeadwordText);
    if (handle > kTextHandles)
        return false;
    // All seven records are checked, whatever the headword count says; zeroed ones pass.
    for (int n = 0; n < kMaxHeadwords; ++n) {
        const std::size_t record = dicsrc_headword(n);
        if (!ChainSound(image, record + headword::kPatterns, kPools[DICSRC_PATTERNS].count) ||
            !ChainSound(image, record + headword::kAttributes, kPools[DICSRC_LINKS].count))
            return false;
    }
    return PoolsSound(image);
}

}  // namespace

bool dicsrc_import(DicSrcArea* area, const std::uint8_t* image, std::size_t size)
{
    // The size test must precede the two checks, which read across the whole image.
    if (!image || size != kImageSize || !BlockSound(image) || !TextPoolSound(image))
        return false;
    // The area keeps its own pointer words; everything else is taken as it stands.
    std::memcpy(area->image + 4, image + 4, kTextPointer - 4);
    std::memcpy(area->image + kTextPointer + 4, image + kTextPointer + 4, kImageSize - kTextPointer - 4);
    // 27808 + 14 + 2 * 501 = 28824, the same offset as kText.
    Put32(area->image, kTextPointer, static_cast<std::uint32_t>(kPool + 14 + 2 * (kTextHandles + 1)));
    return true;
}
