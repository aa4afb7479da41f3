/*
 * Stores records under keys in one file: a 12-byte header, then key pages and record data in the
 * order they were added, then a directory block and its separator keys. A lookup searches the
 * separators in memory, loads the page they point to, searches its entries and goes to the data by
 * file position. Each handle keeps one page in memory, written back before another takes its
 * place. The directory and header reach the file only through isam_flush or isam_close, so a
 * writer must end with one of them. The handle table is shared by all callers and has no lock.
 */
#include "isam/IsamFile.h"

#include "isam/SharedFileOpen.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kHandleCount = 32;
// Counts the terminator: a path may have at most 259 characters.
constexpr int kMaxPath = 260;
constexpr int kHeaderSize = 12;
constexpr int kDirectoryHeaderSize = 12;
constexpr int kDirectoryEntrySize = 12;
constexpr int kPageHeaderSize = 16;
constexpr int kPageEntrySize = 12;
// Bounds the splits of one isam_write, so a key that still finds no room ends in an error instead
// of an endless loop.
constexpr int kMaxSplits = 10;
// An option bit outside this set makes isam_open fail.
constexpr int kOfferedOptions = ISAM_UNIQUE | ISAM_READONLY | ISAM_OPEN_READ | ISAM_TRUNCATE |
                                ISAM_REUSE | ISAM_DENY_WRITE | ISAM_DENY_ALL;
// Pages and data are addressed by signed 32-bit positions in the file, so no page or record may
// end beyond this one.
constexpr int64_t kMaxFilePosition = std::numeric_limits<int32_t>::max();

// Fields of a page header, as byte offsets into the page.
constexpr int kPageFirstKey = 0;
// Keys fill the page from its end downwards while entries grow upwards from the header. This is
// the offset of the lowest key byte, or the page size on an empty page; the space between it and
// the last entry is free.
constexpr int kPageLowestKey = 4;
constexpr int kPageCount = 8;
// Not 0 when the page holds entries or key bytes that CompactPage should drop.
constexpr int kPageCompact = 12;
// Fields of a page entry, as byte offsets into the entry.
constexpr int kEntryDataField = 0;
constexpr int kEntrySizeField = 4;
// Offset of the key within the page, not within the file.
constexpr int kEntryKeyField = 8;

// One key page. The entries are kept in the order of their separators, but the key area is filled
// in the order pages were added, so each entry needs its own key offset.
struct IsamDirectoryEntry {
    int32_t pageOffset = 0;
    int32_t capacity = 0;
    int32_t keyOffset = 0;
};

struct IsamControlBlock {
    bool inUse = false;
    int options = 0;
    // Byte order of the integers in the file, found out on opening. A new file is little-endian.
    bool bigEndian = false;
    // Set by each successful change; flushing and closing write nothing without it.
    bool modified = false;
    int pageSize = 0;
    IsamKeyLengthFunc keyLength = nullptr;
    IsamKeyCompareFunc keyCompare = nullptr;
    // End of data and next page position: one value, as the file holds pages and data together.
    int64_t end = 0;
    // In bytes, header of the block included, and not a number of pages.
    int directoryCapacity = 0;
    std::vector<IsamDirectoryEntry> directory;
    // Separator keys, with one zero byte beyond the capacity so that a damaged key ends there.
    std::vector<char> keyArea;
    int keyAreaCapacity = 0;
    int keyAreaUsed = 0;
    // The current page, in little-endian order, with one zero byte beyond the page.
    std::vector<unsigned char> page;
    // Index in directory of the page held in memory, -1 for none. It must move along when an entry
    // is inserted before it.
    int currentEntry = -1;
    // Goes up with each entry AddEntry makes; replacing a record leaves it alone.
    int32_t recordCount = 0;
    std::string path;
    FILE* stream = nullptr;
};

IsamControlBlock g_isamBlocks[kHandleCount];

uint32_t Load32(const unsigned char* p, bool bigEndian)
{
    if (bigEndian) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

void Store32(unsigned char* p, uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        // For 0x01020304 the first byte is 0x01 in big-endian order (shift 24) and 0x04 in
        // little-endian order (shift 0).
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        p[i] = static_cast<unsigned char>(v >> shift);
    }
}

int32_t LoadInt(const unsigned char* p, bool bigEndian)
{
    return static_cast<int32_t>(Load32(p, bigEndian));
}

// --- page buffer access (always little-endian in memory) ---

int32_t PageGet(const std::vector<unsigned char>& page, int offset)
{
    return LoadInt(&page[offset], false);
}

void PageSet(std::vector<unsigned char>& page, int offset, int32_t v)
{
    Store32(&page[offset], static_cast<uint32_t>(v), false);
}

int EntryOffset(int i)
{
    // With the entry count as i this is the end of the entries, where the free space begins: 3
    // entries end at 16 + 36 = 52.
    return kPageHeaderSize + kPageEntrySize * i;
}

int32_t EntryGet(const std::vector<unsigned char>& page, int i, int field)
{
    return PageGet(page, EntryOffset(i) + field);
}

void EntrySet(std::vector<unsigned char>& page, int i, int field, int32_t v)
{
    PageSet(page, EntryOffset(i) + field, v);
}

const char* EntryKey(const std::vector<unsigned char>& page, int i)
{
    // Points into the page buffer, so the result is lost as soon as the page is swapped or
    // rebuilt.
    return reinterpret_cast<const char*>(&page[EntryGet(page, i, kEntryKeyField)]);
}

void MakeEmptyPage(std::vector<unsigned char>& page, int pageSize)
{
    // The byte beyond the page stays 0 and ends a key that has no terminator of its own.
    page.assign(static_cast<std::size_t>(pageSize) + 1, 0);
    PageSet(page, kPageLowestKey, pageSize);
}

// Reverses the byte order of the 32-bit integers first to last - 1 of a page.
void SwapPageWords(std::vector<unsigned char>& page, int first, int last)
{
    // Reversing twice restores the word, so the same call serves reading and writing.
    for (int w = first; w < last; ++w) {
        Store32(&page[4 * w], Load32(&page[4 * w], true), false);
    }
}

// A page read from a file must hold what its header claims: entries below the keys, every key
// and its terminator inside the page. A damaged page is refused before anything reads from it.
bool PageIsSound(const IsamControlBlock& b, const std::vector<unsigned char>& page)
{
    const int32_t count = PageGet(page, kPageCount);
    const int32_t lowest = PageGet(page, kPageLowestKey);
    const int32_t first = PageGet(page, kPageFirstKey);
    // Checked first, because the entry offsets computed below rely on a count that fits the page.
    if (count < 0 || count > (b.pageSize - kPageHeaderSize) / kPageEntrySize) {
        return false;
    }
    if (lowest < EntryOffset(count) || lowest > b.pageSize || first < 0 || first > b.pageSize) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int32_t data = EntryGet(page, i, kEntryDataField);
        const int32_t size = EntryGet(page, i, kEntrySizeField);
        const int32_t key = EntryGet(page, i, kEntryKeyField);
        // The smallest integer is refused because a deleted entry's position is turned positive
        // again by negation, which that value does not allow.
        if (data == std::numeric_limits<int32_t>::min() || size < 0 || key < lowest || key >= b.pageSize) {
            return false;
        }
        // The length may reach into the zero byte beyond the page, so it is compared with the room
        // left: in a page of 1,024 bytes a key at 1,020 may take at most 4.
        const int length = b.keyLength(reinterpret_cast<const char*>(&page[key]));
        if (length < 1 || length > b.pageSize - key) {
            return false;
        }
    }
    return true;
}

// Rebuilds a page that carries the compaction flag: the live entries keep their order, their
// keys are packed again from the end of the page, and deleted entries disappear.
void CompactPage(const IsamControlBlock& b, std::vector<unsigned char>& page)
{
    if (PageGet(page, kPageCompact) == 0) {
        return;
    }
    std::vector<unsigned char> rebuilt;
    MakeEmptyPage(rebuilt, b.pageSize);
    const int count = PageGet(page, kPageCount);
    int kept = 0;
    int32_t lowest = b.pageSize;
    for (int i = 0; i < count; ++i) {
        // A negative data position marks a deleted entry.
        if (EntryGet(page, i, kEntryDataField) < 0) {
            continue;
        }
        const char* key = EntryKey(page, i);
        const int length = b.keyLength(key);
        // Keys are packed downwards: with pages of 1,024 bytes, live keys of 5 and 7 bytes land at
        // 1,019 and 1,012.
        lowest -= length;
        std::memcpy(&rebuilt[lowest], key, length);
        EntrySet(rebuilt, kept, kEntryDataField, EntryGet(page, i, kEntryDataField));
        EntrySet(rebuilt, kept, kEntrySizeField, EntryGet(page, i, kEntrySizeField));
        EntrySet(rebuilt, kept, kEntryKeyField, lowest);
        if (kept == 0) {
            PageSet(rebuilt, kPageFirstKey, lowest);
        }
        ++kept;
    }
    PageSet(rebuilt, kPageCount, kept);
    PageSet(rebuilt, kPageLowestKey, lowest);
    // The rebuilt page began empty, so its compaction flag is 0 and the work is not repeated.
    page.swap(rebuilt);
}

// --- file access ---

int WriteAt(IsamControlBlock& b, int64_t position, const void* data, std::size_t size)
{
    if (std::fflush(b.stream) != 0) {
        return ISAM_ERR_WRITE;
    }
    if (fseeko(b.stream, position, SEEK_SET) != 0) {
        return ISAM_ERR_SEEK;
    }
    if (size > 0 && std::fwrite(data, 1, size, b.stream) != size) {
        return ISAM_ERR_WRITE;
    }
    // Flushed at once, so that a failed write is reported by this call and not by a later one, and
    // so that the descriptor sees the data before the file is cut to length.
    return std::fflush(b.stream) == 0 ? 0 : ISAM_ERR_WRITE;
}

int ReadAt(IsamControlBlock& b, int64_t position, void* data, std::size_t size)
{
    if (fseeko(b.stream, position, SEEK_SET) != 0) {
        return ISAM_ERR_SEEK;
    }
    // A short read counts as a failure; a size of 0 succeeds without touching data.
    if (size > 0 && std::fread(data, 1, size, b.stream) != size) {
        return ISAM_ERR_READ;
    }
    return 0;
}

int64_t FileSize(IsamControlBlock& b)
{
    if (fseeko(b.stream, 0, SEEK_END) != 0) {
        return -1;
    }
    return ftello(b.stream);
}

bool IsWritable(const IsamControlBlock& b)
{
    return (b.options & (ISAM_READONLY | ISAM_OPEN_READ)) == 0;
}

int WritePage(IsamControlBlock& b, int64_t position, const std::vector<unsigned char>& page)
{
    // Works on a copy, since the page in memory must stay little-endian and usable after the
    // write.
    std::vector<unsigned char> out(page.begin(), page.begin() + b.pageSize);
    const int count = PageGet(page, kPageCount);
    const int lowest = PageGet(page, kPageLowestKey);
    // Clears the free space, so remains of moved entries and keys do not get into the file.
    std::memset(&out[EntryOffset(count)], 0, lowest - EntryOffset(count));
    if (b.bigEndian) {
        // Only the header and the entries are integers. Keys are plain bytes and must not be
        // swapped: with 3 entries the first 52 / 4 = 13 words are reversed.
        SwapPageWords(out, 0, EntryOffset(count) / 4);
    }
    return WriteAt(b, position, out.data(), out.size());
}

int WriteCurrentPage(IsamControlBlock& b)
{
    // Having no page, or a handle that only reads, counts as success, so callers need not ask
    // first. The page is written whether or not it changed.
    if (b.currentEntry < 0 || !IsWritable(b)) {
        return 0;
    }
    return WritePage(b, b.directory[b.currentEntry].pageOffset, b.page);
}

int LoadPage(IsamControlBlock& b, int entry)
{
    if (entry == b.currentEntry) {
        return 0;
    }
    // Changes to the current page exist only in memory; replacing it without this write would lose
    // them.
    if (const int rc = WriteCurrentPage(b); rc < 0) {
        return rc;
    }
    // No page is current until the new one has been read and checked. After a failure the next
    // call therefore loads afresh.
    b.currentEntry = -1;
    // The page buffer holds pageSize bytes, so a page made with a larger size cannot be loaded
    // through this handle.
    if (b.directory[entry].capacity > b.pageSize) {
        return ISAM_ERR_NO_ROOM;
    }
    std::vector<unsigned char> page(static_cast<std::size_t>(b.pageSize) + 1, 0);
    if (const int rc = ReadAt(b, b.directory[entry].pageOffset, page.data(), b.pageSize); rc < 0) {
        return rc;
    }
    if (b.bigEndian) {
        // The header is swapped first because its count tells how many entry words follow, and
        // that count is checked before it is used as a length.
        SwapPageWords(page, 0, kPageHeaderSize / 4);
        const int32_t count = PageGet(page, kPageCount);
        if (count < 0 || count > (b.pageSize - kPageHeaderSize) / kPageEntrySize) {
            return ISAM_ERR_CORRUPT;
        }
        SwapPageWords(page, kPageHeaderSize / 4, EntryOffset(count) / 4);
    }
    if (!PageIsSound(b, page)) {
        return ISAM_ERR_CORRUPT;
    }
    b.page.swap(page);
    b.currentEntry = entry;
    return 0;
}

// --- directory ---

const char* SeparatorKey(const IsamControlBlock& b, int entry)
{
    return &b.keyArea[b.directory[entry].keyOffset];
}

// The directory entry whose page holds key: an equal separator, else the greatest separator
// below it; -1 when the key lies below every separator.
int FindDirectoryEntry(const IsamControlBlock& b, const char* key)
{
    int low = 0;
    int high = static_cast<int>(b.directory.size()) - 1;
    int found = -1;
    while (low <= high) {
        // With separators b, f, m in alphabetical order, key h meets f first (found = 1), then m,
        // which is greater, and the answer is 1.
        const int mid = (low + high) / 2;
        const int c = b.keyCompare(key, SeparatorKey(b, mid));
        if (c == 0) {
            return mid;
        }
        if (c < 0) {
            high = mid - 1;
        } else {
            found = mid;
            low = mid + 1;
        }
    }
    return found;
}

// Position of the first separator not below key.
int DirectoryInsertPosition(const IsamControlBlock& b, const char* key)
{
    int low = 0;
    int high = static_cast<int>(b.directory.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (b.keyCompare(key, SeparatorKey(b, mid)) > 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

bool DirectoryHasRoom(const IsamControlBlock& b)
{
    // Counts the entry about to be added: a capacity of 36 bytes takes a second page (12 + 24) but
    // not a third (12 + 36).
    const int64_t needed = kDirectoryHeaderSize + int64_t(kDirectoryEntrySize) * (b.directory.size() + 1);
    return needed <= b.directoryCapacity;
}

// Adds a page entry at position with its separator appended to the key area.
void InsertDirectoryEntry(IsamControlBlock& b, int position, int64_t pageOffset, const char* separator,
                          int length)
{
    // The caller must have checked both the directory and the key area for room; nothing here
    // does. The page size must also be the one the page was written with.
    IsamDirectoryEntry e;
    e.pageOffset = static_cast<int32_t>(pageOffset);
    e.capacity = b.pageSize;
    e.keyOffset = b.keyAreaUsed;
    std::memcpy(&b.keyArea[b.keyAreaUsed], separator, length);
    b.keyAreaUsed += length;
    b.directory.insert(b.directory.begin() + position, e);
    // The current page has moved one place up; without this its next write would go to the
    // position of another page.
    if (b.currentEntry >= position) {
        ++b.currentEntry;
    }
}

// --- entries ---

struct EntryPosition {
    int index = 0;
    bool found = false;
};

// The first entry of the current page not below key.
EntryPosition FindEntryOnPage(const IsamControlBlock& b, const char* key)
{
    // An entry index equal to the count means that all keys are lower, and is then the place to
    // insert. Among equal keys the first is found.
    int low = 0;
    int high = PageGet(b.page, kPageCount);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (b.keyCompare(key, EntryKey(b.page, mid)) > 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    EntryPosition p;
    p.index = low;
    // Also true for a deleted entry, so callers must look at the sign of its data position.
    p.found = low < PageGet(b.page, kPageCount) && b.keyCompare(key, EntryKey(b.page, low)) == 0;
    return p;
}

// Loads the page of key and finds its entry; rc < 0 on failure, 0 when no page holds it.
int FindEntry(IsamControlBlock& b, const char* key, EntryPosition& position)
{
    position = EntryPosition{};
    const int entry = FindDirectoryEntry(b, key);
    if (entry < 0) {
        return 0;
    }
    if (const int rc = LoadPage(b, entry); rc < 0) {
        return rc;
    }
    position = FindEntryOnPage(b, key);
    // Says only that a page was searched; whether the key is there is in position.found.
    return 1;
}

// --- store ---

int EnsurePage(IsamControlBlock& b, const char* key, int keyLength)
{
    // A key below every separator, or the first key of an empty file, gets a new page in front of
    // the others with itself as separator.
    const int entry = FindDirectoryEntry(b, key);
    if (entry >= 0) {
        return LoadPage(b, entry);
    }
    // All limits are tested before anything is written, so a refusal changes neither the file nor
    // the directory.
    if (!DirectoryHasRoom(b) || b.keyAreaUsed + keyLength > b.keyAreaCapacity ||
        b.end + b.pageSize > kMaxFilePosition) {
        return ISAM_ERR_NO_ROOM;
    }
    // The new page takes over the buffer below, so the old one has to be written first.
    if (const int rc = WriteCurrentPage(b); rc < 0) {
        return rc;
    }
    std::vector<unsigned char> page;
    MakeEmptyPage(page, b.pageSize);
    if (const int rc = WritePage(b, b.end, page); rc < 0) {
        return rc;
    }
    InsertDirectoryEntry(b, 0, b.end, key, keyLength);
    b.end += b.pageSize;
    b.page.swap(page);
    // Set after the insertion, which shifts the index of the page that was current until now.
    b.currentEntry = 0;
    b.modified = true;
    return 0;
}

bool KeyFits(const IsamControlBlock& b, int keyLength)
{
    // Room is needed for the key and its 12-byte entry, with at least one byte to spare. An empty
    // page of 1,024 bytes has 1,008 free, so the longest key is 995 bytes.
    const int64_t free = int64_t(PageGet(b.page, kPageLowestKey)) - EntryOffset(PageGet(b.page, kPageCount));
    return keyLength + kPageEntrySize < free;
}

// Moves the upper half of the current page to a new page; the page that will receive key stays
// current. Nothing changes in memory unless the new page was written.
int SplitPage(IsamControlBlock& b, const char* key)
{
    const int count = PageGet(b.page, kPageCount);
    if (count == 0 || !DirectoryHasRoom(b) || b.end + b.pageSize > kMaxFilePosition) {
        return ISAM_ERR_NO_ROOM;
    }
    // Of 5 entries 2 stay and 3 move. A single entry moves as a whole and leaves an empty page,
    // which helps only a new key below it.
    const int keep = count / 2;
    // The first key that moves becomes the separator of the new page, so every key from it upwards
    // is looked up there.
    const char* separator = EntryKey(b.page, keep);
    const int separatorLength = b.keyLength(separator);
    if (b.keyAreaUsed + separatorLength > b.keyAreaCapacity) {
        return ISAM_ERR_NO_ROOM;
    }
    // A lone key that the new key cannot join would only move from page to page.
    if (keep == 0 && b.keyCompare(key, separator) >= 0) {
        return ISAM_ERR_NO_ROOM;
    }
    std::vector<unsigned char> upper;
    MakeEmptyPage(upper, b.pageSize);
    int32_t lowest = b.pageSize;
    for (int i = keep; i < count; ++i) {
        const char* moved = EntryKey(b.page, i);
        const int length = b.keyLength(moved);
        lowest -= length;
        std::memcpy(&upper[lowest], moved, length);
        // Copied with its sign, so a deleted entry stays deleted on the new page.
        EntrySet(upper, i - keep, kEntryDataField, EntryGet(b.page, i, kEntryDataField));
        EntrySet(upper, i - keep, kEntrySizeField, EntryGet(b.page, i, kEntrySizeField));
        EntrySet(upper, i - keep, kEntryKeyField, lowest);
        if (i == keep) {
            PageSet(upper, kPageFirstKey, lowest);
        }
    }
    PageSet(upper, kPageCount, count - keep);
    PageSet(upper, kPageLowestKey, lowest);
    const int64_t upperOffset = b.end;
    if (const int rc = WritePage(b, upperOffset, upper); rc < 0) {
        return rc;
    }
    // The separator pointer refers to the current page, which is rebuilt next, so the key is taken
    // from the new page as a copy.
    const std::string separatorCopy(reinterpret_cast<const char*>(&upper[PageGet(upper, kPageFirstKey)]),
                                    separatorLength);
    // The lower count cuts off the moved entries, and the flag makes CompactPage win back the
    // space of their keys. Deleted entries in the lower half disappear with them.
    PageSet(b.page, kPageCount, keep);
    PageSet(b.page, kPageCompact, 1);
    CompactPage(b, b.page);
    const int position = DirectoryInsertPosition(b, separatorCopy.c_str());
    InsertDirectoryEntry(b, position, upperOffset, separatorCopy.c_str(), separatorLength);
    b.end += b.pageSize;
    b.modified = true;
    // The key belongs to the new page, so the shortened one is written under its own directory
    // entry before the buffers are exchanged. Otherwise the shortened page stays current, and its
    // changes are written later.
    if (b.keyCompare(key, separatorCopy.c_str()) >= 0) {
        if (const int rc = WriteCurrentPage(b); rc < 0) {
            return rc;
        }
        b.page.swap(upper);
        b.currentEntry = position;
    }
    return 0;
}

int AppendData(IsamControlBlock& b, int size, const void* data, int64_t& offset)
{
    if (b.end + size > kMaxFilePosition) {
        return ISAM_ERR_NO_ROOM;
    }
    offset = b.end;
    if (const int rc = WriteAt(b, offset, data, size); rc < 0) {
        return rc;
    }
    // Moved on only after the write succeeded, so a failed record leaves its space to the next
    // one.
    b.end += size;
    return 0;
}

int ReplaceEntry(IsamControlBlock& b, int index, int size, const void* data, int* dataOffset)
{
    const int32_t stored = EntryGet(b.page, index, kEntryDataField);
    // A deleted entry still knows where its record was, so its space can be used again.
    const int32_t oldOffset = stored < 0 ? -stored : stored;
    int64_t offset = oldOffset;
    // Without ISAM_REUSE, or when the new record is larger than the stored size, the record goes
    // to the end and the old bytes stay unused.
    if ((b.options & ISAM_REUSE) != 0 && size <= EntryGet(b.page, index, kEntrySizeField)) {
        if (const int rc = WriteAt(b, offset, data, size); rc < 0) {
            return rc;
        }
    } else if (const int rc = AppendData(b, size, data, offset); rc < 0) {
        return rc;
    }
    // The position stored is positive, which also brings a deleted entry back to life.
    EntrySet(b.page, index, kEntryDataField, static_cast<int32_t>(offset));
    // The smaller size becomes the limit for the next reuse: after a record of 100 bytes is
    // replaced by one of 40, one of 60 is appended.
    EntrySet(b.page, index, kEntrySizeField, size);
    *dataOffset = static_cast<int32_t>(offset);
    return 0;
}

int AddEntry(IsamControlBlock& b, int index, const char* key, int keyLength, int size, const void* data,
             int* dataOffset)
{
    int64_t offset = 0;
    // The data is written before the page is touched, so a failure leaves the entries as they
    // were. The caller has made sure with KeyFits that the key and entry have room.
    if (const int rc = AppendData(b, size, data, offset); rc < 0) {
        return rc;
    }
    const int count = PageGet(b.page, kPageCount);
    // Opens a gap at index and so keeps the entries in key order. Source and target overlap, which
    // memmove allows.
    std::memmove(&b.page[EntryOffset(index + 1)], &b.page[EntryOffset(index)],
                 static_cast<std::size_t>(kPageEntrySize) * (count - index));
    // The key goes directly below the lowest one: 6 bytes in an empty page of 1,024 start at
    // 1,018.
    const int32_t keyOffset = PageGet(b.page, kPageLowestKey) - keyLength;
    std::memcpy(&b.page[keyOffset], key, keyLength);
    PageSet(b.page, kPageLowestKey, keyOffset);
    EntrySet(b.page, index, kEntryDataField, static_cast<int32_t>(offset));
    EntrySet(b.page, index, kEntrySizeField, size);
    EntrySet(b.page, index, kEntryKeyField, keyOffset);
    // 0 stands for no key yet, as the header occupies that offset and no key can lie there.
    if (PageGet(b.page, kPageFirstKey) == 0) {
        PageSet(b.page, kPageFirstKey, keyOffset);
    }
    PageSet(b.page, kPageCount, count + 1);
    ++b.recordCount;
    *dataOffset = static_cast<int32_t>(offset);
    return 0;
}

// --- open and close ---

IsamControlBlock* OpenBlock(int handle)
{
    if (handle < 0 || handle >= kHandleCount || !g_isamBlocks[handle].inUse) {
        return nullptr;
    }
    return &g_isamBlocks[handle];
}

void ReleaseBlock(IsamControlBlock& b)
{
    // Also used when opening failed, where there may be no stream. Resetting the block frees its
    // buffers and makes the handle available again.
    if (b.stream != nullptr) {
        std::fclose(b.stream);
    }
    b = IsamControlBlock{};
}

FILE* OpenStream(const IsamControlBlock& b)
{
    FileShare share = FileShare::All;
    // When both deny options are given, the stricter one wins.
    if ((b.options & ISAM_DENY_ALL) != 0) {
        share = FileShare::DenyAll;
    } else if ((b.options & ISAM_DENY_WRITE) != 0) {
        share = FileShare::DenyWrite;
    }
    // Tested before ISAM_TRUNCATE, so a handle that only reads never empties the file.
    if (!IsWritable(b)) {
        return OpenSharedFile(b.path, "rb", share);
    }
    if ((b.options & ISAM_TRUNCATE) != 0) {
        return OpenSharedFile(b.path, "w+b", share);
    }
    // An existing file is opened with its contents. It is created only when it does not exist;
    // after any other failure "w+b" might empty a file that is there.
    FILE* stream = OpenSharedFile(b.path, "r+b", share);
    if (stream == nullptr && errno == ENOENT) {
        stream = OpenSharedFile(b.path, "w+b", share);
    }
    return stream;
}

struct IsamHeader {
    int32_t directoryOffset = 0;
    int32_t directorySize = 0;
    int32_t recordCount = 0;
    int32_t keyAreaSize = 0;
};

// Reads the header in one byte order and accepts it when the directory block it names ends,
// with its key area, exactly at the end of the file.
bool ReadConsistentHeader(IsamControlBlock& b, int64_t fileSize, bool bigEndian, IsamHeader& h)
{
    unsigned char raw[kHeaderSize];
    if (ReadAt(b, 0, raw, sizeof raw) < 0) {
        return false;
    }
    h.directoryOffset = LoadInt(raw, bigEndian);
    h.directorySize = LoadInt(raw + 4, bigEndian);
    h.recordCount = LoadInt(raw + 8, bigEndian);
    // Rules out positions inside the header and blocks beyond the end before the second read uses
    // them. The sum is made in 64 bits so that it cannot overflow.
    if (h.directoryOffset < kHeaderSize || h.directorySize < kDirectoryHeaderSize || h.recordCount < 0 ||
        int64_t(h.directoryOffset) + h.directorySize > fileSize) {
        return false;
    }
    unsigned char block[kDirectoryHeaderSize];
    if (ReadAt(b, h.directoryOffset, block, sizeof block) < 0) {
        return false;
    }
    const int32_t blockSize = LoadInt(block, bigEndian);
    h.keyAreaSize = LoadInt(block + 4, bigEndian);
    const int32_t pages = LoadInt(block + 8, bigEndian);
    // The block must be exactly as long as its page count demands: 3 pages need 12 + 36 = 48
    // bytes. A header read in the wrong byte order is expected to fail one of these comparisons.
    return blockSize == h.directorySize && h.keyAreaSize >= 0 && pages >= 0 &&
           int64_t(kDirectoryHeaderSize) + int64_t(kDirectoryEntrySize) * pages == blockSize &&
           int64_t(h.directoryOffset) + blockSize + h.keyAreaSize == fileSize;
}

int LoadDirectory(IsamControlBlock& b, const IsamHeader& h)
{
    const bool writable = IsWritable(b);
    // A writer keeps the capacities the caller gave and must be able to hold what the file has; a
    // reader takes the sizes from the file, since it adds nothing.
    if (writable && (h.directorySize > b.directoryCapacity || h.keyAreaSize > b.keyAreaCapacity)) {
        return ISAM_ERR_NO_ROOM;
    }
    if (!writable) {
        b.directoryCapacity = h.directorySize;
        b.keyAreaCapacity = h.keyAreaSize;
    }
    std::vector<unsigned char> block(h.directorySize);
    if (const int rc = ReadAt(b, h.directoryOffset, block.data(), block.size()); rc < 0) {
        return rc;
    }
    // Allocated at full capacity, so that InsertDirectoryEntry can append separators without
    // growing the area.
    b.keyArea.assign(static_cast<std::size_t>(b.keyAreaCapacity) + 1, 0);
    if (const int rc = ReadAt(b, int64_t(h.directoryOffset) + h.directorySize, b.keyArea.data(), h.keyAreaSize);
        rc < 0) {
        return rc;
    }
    b.keyAreaUsed = h.keyAreaSize;
    const int pages = (h.directorySize - kDirectoryHeaderSize) / kDirectoryEntrySize;
    b.directory.resize(pages);
    for (int i = 0; i < pages; ++i) {
        const unsigned char* e = &block[kDirectoryHeaderSize + kDirectoryEntrySize * i];
        IsamDirectoryEntry& d = b.directory[i];
        d.pageOffset = LoadInt(e, b.bigEndian);
        d.capacity = LoadInt(e + 4, b.bigEndian);
        d.keyOffset = LoadInt(e + 8, b.bigEndian);
        // Each page has to lie wholly between the header and the directory block, and its
        // separator has to start within the stored keys.
        if (d.pageOffset < kHeaderSize || int64_t(d.pageOffset) + b.pageSize > h.directoryOffset ||
            d.capacity < 1 || d.keyOffset < 0 || d.keyOffset >= h.keyAreaSize) {
            return ISAM_ERR_CORRUPT;
        }
        const int length = b.keyLength(SeparatorKey(b, i));
        if (length < 1 || length > h.keyAreaSize - d.keyOffset) {
            return ISAM_ERR_CORRUPT;
        }
    }
    // New pages and data start where the directory block stood; WriteDirectory later puts the
    // block after them.
    b.end = h.directoryOffset;
    b.recordCount = h.recordCount;
    return 0;
}

int ReadFileHead(IsamControlBlock& b)
{
    const int64_t size = FileSize(b);
    if (size < 0) {
        return ISAM_ERR_SEEK;
    }
    if (size == 0) {
        // An empty file is taken as a new one. The mark makes a writer store a header and an empty
        // directory on closing even if no record was added, and data begins behind the space kept
        // for the header.
        b.modified = true;
        b.end = kHeaderSize;
        b.keyArea.assign(static_cast<std::size_t>(b.keyAreaCapacity) + 1, 0);
        return 0;
    }
    IsamHeader h;
    // Little-endian is tried first; the block's byte order changes only once the other reading has
    // been accepted.
    if (!ReadConsistentHeader(b, size, false, h)) {
        if (!ReadConsistentHeader(b, size, true, h)) {
            return ISAM_ERR_CORRUPT;
        }
        b.bigEndian = true;
    }
    return LoadDirectory(b, h);
}

int OpenBlockFile(IsamControlBlock& b)
{
    b.stream = OpenStream(b);
    if (b.stream == nullptr) {
        return ISAM_ERR_OPEN;
    }
    MakeEmptyPage(b.page, b.pageSize);
    return ReadFileHead(b);
}

// Writes the current page, the directory block and key area at the end, and the header.
int WriteDirectory(IsamControlBlock& b)
{
    // The page goes first, because its last changes are otherwise only in memory.
    if (const int rc = WriteCurrentPage(b); rc < 0) {
        return rc;
    }
    const int pages = static_cast<int>(b.directory.size());
    const int32_t blockSize = kDirectoryHeaderSize + kDirectoryEntrySize * pages;
    std::vector<unsigned char> block(blockSize + b.keyAreaUsed);
    Store32(&block[0], blockSize, b.bigEndian);
    Store32(&block[4], b.keyAreaUsed, b.bigEndian);
    Store32(&block[8], pages, b.bigEndian);
    for (int i = 0; i < pages; ++i) {
        unsigned char* e = &block[kDirectoryHeaderSize + kDirectoryEntrySize * i];
        Store32(e, b.directory[i].pageOffset, b.bigEndian);
        Store32(e + 4, b.directory[i].capacity, b.bigEndian);
        Store32(e + 8, b.directory[i].keyOffset, b.bigEndian);
    }
    std::memcpy(&block[blockSize], b.keyArea.data(), b.keyAreaUsed);
    // Written at the end of the data without moving end, so later additions take the place of this
    // block and the next call writes it anew behind them.
    if (const int rc = WriteAt(b, b.end, block.data(), block.size()); rc < 0) {
        return rc;
    }
    unsigned char header[kHeaderSize];
    Store32(header, static_cast<uint32_t>(b.end), b.bigEndian);
    Store32(header + 4, blockSize, b.bigEndian);
    Store32(header + 8, b.recordCount, b.bigEndian);
    if (const int rc = WriteAt(b, 0, header, sizeof header); rc < 0) {
        return rc;
    }
    // Cuts off what an earlier, longer state of the file left behind. ReadConsistentHeader demands
    // that the key area ends exactly at the end of the file and would refuse any remainder.
    if (::ftruncate(fileno(b.stream), b.end + static_cast<off_t>(block.size())) != 0) {
        return ISAM_ERR_WRITE;
    }
    return 0;
}

bool ArgumentsAreSound(int options, const char* path, int pageSize, IsamKeyLengthFunc keyLength,
                       IsamKeyCompareFunc keyCompare, int directoryCapacity, int keyAreaCapacity)
{
    if ((options & ~kOfferedOptions) != 0 || path == nullptr || keyLength == nullptr || keyCompare == nullptr) {
        return false;
    }
    const bool writable = (options & (ISAM_READONLY | ISAM_OPEN_READ)) == 0;
    // A page must have more than 28 bytes, its header and one entry, so that a key can have room.
    // The capacities matter only to a writer.
    return std::strlen(path) < kMaxPath && pageSize > kPageHeaderSize + kPageEntrySize &&
           (!writable || (directoryCapacity >= kDirectoryHeaderSize && keyAreaCapacity >= 0));
}

}  // namespace

int isam_open(int options, const char* path, const char* /*secondPath*/, int pageSize, IsamKeyLengthFunc keyLength,
              IsamKeyCompareFunc keyCompare, int directoryCapacity, int keyAreaCapacity, int /*slotCount*/)
{
    if (!ArgumentsAreSound(options, path, pageSize, keyLength, keyCompare, directoryCapacity, keyAreaCapacity)) {
        return ISAM_ERR_KEY;
    }
    int handle = 0;
    // The lowest free block is taken, so 0 is a valid handle and only negative results are errors.
    while (handle < kHandleCount && g_isamBlocks[handle].inUse) {
        ++handle;
    }
    if (handle == kHandleCount) {
        return ISAM_ERR_TOO_MANY;
    }
    IsamControlBlock& b = g_isamBlocks[handle];
    b.options = options;
    b.path = path;
    b.pageSize = pageSize;
    b.keyLength = keyLength;
    b.keyCompare = keyCompare;
    b.directoryCapacity = IsWritable(b) ? directoryCapacity : 0;
    b.keyAreaCapacity = IsWritable(b) ? keyAreaCapacity : 0;
    int rc = 0;
    try {
        // The block is marked as in use only after this succeeded; until then other calls do not
        // accept its handle, and a failure releases it whole.
        rc = OpenBlockFile(b);
    } catch (const std::bad_alloc&) {
        rc = ISAM_ERR_MEMORY;
    }
    if (rc < 0) {
        ReleaseBlock(b);
        return rc;
    }
    b.inUse = true;
    return handle;
}

int isam_flush(int handle)
{
    IsamControlBlock* b = OpenBlock(handle);
    if (b == nullptr) {
        return ISAM_ERR_HANDLE;
    }
    if (!IsWritable(*b) || !b->modified) {
        return 0;
    }
    const int rc = WriteDirectory(*b);
    // The mark stays after a failure, so a later flush or close tries again.
    if (rc == 0) {
        b->modified = false;
    }
    return rc;
}

int isam_close(int handle)
{
    IsamControlBlock* b = OpenBlock(handle);
    if (b == nullptr) {
        return ISAM_ERR_HANDLE;
    }
    int rc = 0;
    if (IsWritable(*b) && b->modified) {
        rc = WriteDirectory(*b);
    }
    // Released even when writing failed, so the handle is gone after this call whatever it
    // returns.
    ReleaseBlock(*b);
    return rc;
}

int isam_read(int handle, const char* key, int* size, void* buffer, int* dataOffset)
{
    IsamControlBlock* b = OpenBlock(handle);
    if (b == nullptr) {
        return ISAM_ERR_HANDLE;
    }
    if (key == nullptr || size == nullptr || b->keyLength(key) < 1) {
        return ISAM_ERR_KEY;
    }
    EntryPosition position;
    if (const int rc = FindEntry(*b, key, position); rc <= 0) {
        return rc;
    }
    // A deleted record is reported like a missing key, with 0 and not with an error.
    if (!position.found || EntryGet(b->page, position.index, kEntryDataField) < 0) {
        return 0;
    }
    const int32_t recordSize = EntryGet(b->page, position.index, kEntrySizeField);
    // On entry size holds the room in buffer, on return the size of the record. With room for 50
    // bytes and a record of 80 the caller gets 80 and ISAM_ERR_NO_ROOM, and can call again with a
    // larger buffer.
    const int bufferSize = *size;
    *size = recordSize;
    if (recordSize > bufferSize) {
        return ISAM_ERR_NO_ROOM;
    }
    const int32_t offset = EntryGet(b->page, position.index, kEntryDataField);
    if (const int rc = ReadAt(*b, offset, buffer, recordSize); rc < 0) {
        return rc;
    }
    if (dataOffset != nullptr) {
        *dataOffset = offset;
    }
    return 1;
}

int isam_write(int handle, const char* key, int size, const void* data, int* dataOffset)
{
    IsamControlBlock* b = OpenBlock(handle);
    if (b == nullptr) {
        return ISAM_ERR_HANDLE;
    }
    if (!IsWritable(*b)) {
        return ISAM_ERR_READ_ONLY;
    }
    const int keyLength = key == nullptr ? 0 : b->keyLength(key);
    if (keyLength < 1 || size < 0 || (size > 0 && data == nullptr)) {
        return ISAM_ERR_KEY;
    }
    // Refuses a key that would not fit even on an empty page, before any page is made or split for
    // it. The limit is the one KeyFits applies.
    if (keyLength + kPageEntrySize >= b->pageSize - kPageHeaderSize) {
        return ISAM_ERR_NO_ROOM;
    }
    int offset = 0;
    try {
        if (const int rc = EnsurePage(*b, key, keyLength); rc < 0) {
            return rc;
        }
        EntryPosition position = FindEntryOnPage(*b, key);
        // With ISAM_UNIQUE an equal key is replaced, a deleted one included. Without it a new
        // entry is put before the equal ones, so reading finds the newest on that page.
        const bool replace = position.found && (b->options & ISAM_UNIQUE) != 0;
        // A replacement needs no new key space and skips this. Otherwise each split may change the
        // current page, which is why the position is looked up again afterwards.
        for (int splits = 0; !replace && !KeyFits(*b, keyLength); ++splits) {
            if (splits == kMaxSplits) {
                return ISAM_ERR_NO_ROOM;
            }
            if (const int rc = SplitPage(*b, key); rc < 0) {
                return rc;
            }
            position = FindEntryOnPage(*b, key);
        }
        const int rc = replace ? ReplaceEntry(*b, position.index, size, data, &offset)
                               : AddEntry(*b, position.index, key, keyLength, size, data, &offset);
        if (rc < 0) {
            return rc;
        }
    } catch (const std::bad_alloc&) {
        return ISAM_ERR_MEMORY;
    }
    b->modified = true;
    if (dataOffset != nullptr) {
        *dataOffset = offset;
    }
    return 0;
}

int isam_delete(int handle, const char* key)
{
    IsamControlBlock* b = OpenBlock(handle);
    if (b == nullptr) {
        return ISAM_ERR_HANDLE;
    }
    if (!IsWritable(*b)) {
        return ISAM_ERR_READ_ONLY;
    }
    if (key == nullptr || b->keyLength(key) < 1) {
        return ISAM_ERR_KEY;
    }
    EntryPosition position;
    if (const int rc = FindEntry(*b, key, position); rc <= 0) {
        return rc;
    }
    // A missing key and one already deleted both become negative and end in 0.
    const int32_t data = position.found ? EntryGet(b->page, position.index, kEntryDataField) : -1;
    if (data < 0) {
        return 0;
    }
    // Negating keeps the position of the record, which ReplaceEntry uses when the key is written
    // again. The entry and the data bytes stay where they are for now.
    EntrySet(b->page, position.index, kEntryDataField, -data);
    PageSet(b->page, kPageCompact, 1);
    b->modified = true;
    return 1;
}
