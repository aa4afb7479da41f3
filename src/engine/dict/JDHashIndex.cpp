/*
 * Keeps values under hashed keys in four-byte slots behind a header, and serves them from a
 * mapping, a table in memory or the stream. Insert, Remove and StartSearch set up probe_ from the
 * key, Probe walks the slots, and PutSlot changes the slot where the walk stopped. Since there is
 * one probe_, an insert or removal replaces the state of a look-up in progress. Changes go to the
 * file at once, except those held in memory without write-through, which wait for Close.
 */
#include "dict/JDHashIndex.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "dict/ByteOrder.h"
#include "dict/JDValueFile.h"

namespace {

// A slot holds value + 1, so that 0 can mean empty and 1, the form of value 0, deleted. When bit
// 31 of the value is set, bits 24 to 30 are hash bits and the low 24 bits are the value proper.
constexpr uint32_t kFlagBit = 0x80000000u;
constexpr uint32_t kCheckMask = 0x7F000000u;
constexpr uint32_t kOffsetMask = 0x00FFFFFFu;
constexpr uint32_t kStoredEmpty = 0;
constexpr uint32_t kStoredDeleted = 1;

constexpr uint32_t kOffTableOffset = 8;
constexpr uint32_t kOffEntryCount = 85;
constexpr uint32_t kOffTableSize = 89;

// Entry v is the XOR of 0x48000000 >> k over the set bits k of v: v = 3 gives 0x48000000 ^
// 0x24000000 = 0x6C000000. No entry has bit 31 set, so hashes stay below 2^31.
const std::array<uint32_t, 128>& JDHashTable()
{
    static const std::array<uint32_t, 128> table = [] {
        std::array<uint32_t, 128> built{};
        for (uint32_t v = 0; v < 128; ++v) {
            for (uint32_t k = 0; k < 7; ++k) {
                if (v & (1u << k))
                    built[v] ^= 0x48000000u >> k;
            }
        }
        return built;
    }();
    return table;
}

// Tries small primes, then odd divisors up to a bound near the square root: for 75011, r ends at
// 146 and the divisors stay below 292. A small prime fails too, being divisible by itself, so 1 is
// the only positive size below 41 that passes.
bool FailsPrimeTest(int32_t m)
{
    static constexpr int32_t kSmallPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (int32_t p : kSmallPrimes) {
        if (m % p == 0)
            return true;
    }
    int32_t r = m;
    while (r > 0 && m / r < r)
        r /= 2;
    for (int64_t d = 37; d < 2 * static_cast<int64_t>(r); d += 2) {
        if (m % d == 0)
            return true;
    }
    return false;
}

} // namespace

int32_t JDNextPrime(int32_t count)
{
    if (count < 1)
        return 75011;
    // One and a half times the count, in 64 bits because a large count would overflow 32. The
    // search then takes the next odd number that passes: 100 gives 150, then 151; 2 gives 3, then
    // 41.
    int32_t m = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(count / 2) * 3, INT32_MAX - 64));
    if (m % 2 == 0)
        ++m;
    while (FailsPrimeTest(m))
        m += 2;
    return m;
}

uint32_t JDHash(const void* bytes, size_t length)
{
    const auto& table = JDHashTable();
    const auto* text = static_cast<const uint8_t*>(bytes);
    uint32_t h = 0;
    // The low seven bits shifted out of h select the table entry together with the byte. The
    // one-byte key A (0x41) takes entry 0x41 and hashes to 0x49200000; an empty key hashes to 0.
    for (size_t i = 0; i < length; ++i)
        h = (h >> 7) ^ table[(text[i] ^ h) & 0x7F];
    return h;
}

// ---------------------------------------------------------------- opening and closing

JDHashIndex::~JDHashIndex()
{
    Close();
}

void JDHashIndex::InitHeader()
{
    std::memset(header_, 0, sizeof header_);
    std::memcpy(header_, JDValueLayout::kMagicHashIndex, JDValueLayout::kMagicSize);
    JDPutLE(header_ + kOffTableOffset, 4, tableOffset_);
    JDPutLE(header_ + kOffTableSize, 4, static_cast<uint32_t>(tableSize_));
}

int JDHashIndex::Open(const std::string& basePath, const char* modes, int32_t countHint, bool keepInMemory,
                      bool writeThrough)
{
    if (file_ || basePath.size() > kMaxBasePath)
        return -1;
    basePath_ = basePath;
    keepInMemory_ = keepInMemory;
    writeThrough_ = writeThrough;
    tableSize_ = JDNextPrime(countHint);
    tableOffset_ = kTableOffset;
    filePosition_ = -1;
    entryCount_ = 0;
    dirty_ = false;
    exhausted_ = nullptr;
    probe_ = {};
    memoryTable_.clear();
    InitHeader();

    const std::string path = basePath + ".idx";
    const std::string letters = modes && *modes ? modes : "r";
    bool created = false;
    for (char letter : letters) {
        const char* how = letter == 'r' ? "rb" : letter == 'u' ? "r+b" : letter == 'w' ? "w+b" : nullptr;
        if (!how)
            continue;
        // Mode w empties an existing file, so the order of letters matters: with "uw" a new index
        // is made only when the update open fails.
        file_ = std::fopen(path.c_str(), how);
        if (file_) {
            readOnly_ = letter == 'r';
            created = letter == 'w';
            break;
        }
    }
    if (!file_)
        return -1;
    // The buffer must be set before the first read or write, and it must outlive the stream.
    std::setvbuf(file_, streamBuffer_, _IOFBF, sizeof streamBuffer_);

    // A read-only index needs no copy of its table: the mapping serves every slot.
    if (readOnly_ && JDFileAccess::MappingEnabled() && !mapped_.OpenRead(path))
        mapped_.Close();
    const bool ok = (created ? WriteHeaderBytes() : ReadHeader()) &&
                    (!keepInMemory_ || mapped_.IsMapped() || LoadTable(created));
    if (!ok) {
        CloseStream();
        mapped_.Close();
        memoryTable_.clear();
        return -1;
    }
    return 0;
}

bool JDHashIndex::ReadHeader()
{
    if (JDCheckHeader(file_, header_) != 0 ||
        std::memcmp(header_, JDValueLayout::kMagicHashIndex, JDValueLayout::kMagicSize) != 0)
        return false;
    filePosition_ = -1;
    tableOffset_ = JDGetLE(header_ + kOffTableOffset, 4);
    entryCount_ = static_cast<int32_t>(JDGetLE(header_ + kOffEntryCount, 4));
    tableSize_ = static_cast<int32_t>(JDGetLE(header_ + kOffTableSize, 4));
    // These limits keep slots from overlapping the header and let the size serve as a divisor.
    return tableOffset_ >= kTableOffset && tableSize_ >= 1 && tableSize_ <= kMaxTableSize;
}

bool JDHashIndex::WriteHeaderBytes()
{
    filePosition_ = -1;
    return JDWriteHeader(file_, header_) == 0;
}

bool JDHashIndex::LoadTable(bool created)
{
    // A header may claim far more slots than the file holds: only the slots in
    // the file come into memory, and the table grows as slots past them are
    // written. A table we create ourselves is held whole.
    int64_t slots = tableSize_;
    if (!created) {
        if (std::fseek(file_, 0, SEEK_END) != 0)
            return false;
        const long end = std::ftell(file_);
        if (end < 0)
            return false;
        const int64_t held = end > static_cast<long>(tableOffset_) ? (end - static_cast<long>(tableOffset_)) / 4 : 0;
        slots = std::min<int64_t>(slots, held);
    }
    memoryTable_.assign(static_cast<size_t>(slots), 0);
    filePosition_ = -1;
    if (std::fseek(file_, static_cast<long>(tableOffset_), SEEK_SET) != 0)
        return false;
    // Slots the file does not hold yet stay empty.
    uint8_t bytes[4096];
    for (size_t slot = 0; slot < memoryTable_.size();) {
        const size_t wanted = std::min(sizeof bytes, (memoryTable_.size() - slot) * 4);
        const size_t read = std::fread(bytes, 1, wanted, file_);
        for (size_t i = 0; i + 4 <= read; i += 4)
            memoryTable_[slot++] = JDGetLE(bytes + i, 4);
        if (read < wanted)
            return !std::ferror(file_);
    }
    return true;
}

bool JDHashIndex::SaveTable()
{
    std::vector<uint8_t> bytes(memoryTable_.size() * 4);
    for (size_t slot = 0; slot < memoryTable_.size(); ++slot)
        JDPutLE(bytes.data() + 4 * slot, 4, memoryTable_[slot]);
    filePosition_ = -1;
    if (std::fseek(file_, static_cast<long>(tableOffset_), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        return false;
    dirty_ = false;
    return true;
}

int JDHashIndex::Close()
{
    int result = 0;
    if (file_) {
        if (!readOnly_ && !writeThrough_ && dirty_) {
            JDPutLE(header_ + kOffEntryCount, 4, static_cast<uint32_t>(entryCount_));
            if (!WriteHeaderBytes())
                result = -1;
        }
        if (!readOnly_ && dirty_ && !memoryTable_.empty() && !SaveTable())
            result = -1;
        if (!CloseStream())
            result = -1;
    }
    mapped_.Close();
    memoryTable_.clear();
    return result;
}

bool JDHashIndex::CloseStream()
{
    const bool ok = !file_ || std::fclose(file_) == 0;
    file_ = nullptr;
    filePosition_ = -1;
    return ok;
}

// ---------------------------------------------------------------- probing

void JDHashIndex::InitProbe(const void* key, size_t length)
{
    probe_ = {};
    probe_.hash = JDHash(key, length);
    const auto size = static_cast<uint32_t>(tableSize_);
    // The remainder picks the slot; the low seven bits of the quotient help tell apart keys that
    // share it. With hash 0x49200000 and 75011 slots, the slot is 29015 and the quotient 16355, so
    // checkBits is 0x63000000.
    probe_.checkBits = ((probe_.hash / size) << 24) & kCheckMask;
    probe_.slot = probe_.hash % size;
}

bool JDHashIndex::ReadSlot(int64_t slot, uint32_t& stored)
{
    if (mapped_.IsMapped()) {
        // A slot the file does not hold reads as empty, as on the file path.
        uint8_t bytes[4];
        const uint64_t position = tableOffset_ + 4 * static_cast<uint64_t>(slot);
        stored = mapped_.Read(position, bytes, sizeof bytes) ? JDGetLE(bytes, 4) : kStoredEmpty;
        return true;
    }
    if (keepInMemory_ && slot < tableSize_) {
        // Slots past the loaded part are past the end of the file too.
        const auto index = static_cast<size_t>(slot);
        stored = index < memoryTable_.size() ? memoryTable_[index] : kStoredEmpty;
        return true;
    }
    const int64_t position = tableOffset_ + 4 * slot;
    // Neighbouring slots are read without a seek. Writes reset filePosition_ to -1, so the next
    // read seeks, as C requires when a stream turns from writing to reading.
    if (position != filePosition_) {
        filePosition_ = -1;
        if (position > LONG_MAX || std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
            return false;
    }
    uint8_t bytes[4];
    const size_t read = std::fread(bytes, 1, sizeof bytes, file_);
    if (read != sizeof bytes) {
        filePosition_ = -1;
        if (std::ferror(file_))
            return false;
        std::clearerr(file_);
        stored = kStoredEmpty;
        return true;
    }
    filePosition_ = position + 4;
    stored = JDGetLE(bytes, 4);
    return true;
}

// Returns the next value that may belong to the key; -1 means a free slot or a failed read, which
// probe_.error tells apart. A deleted slot stops an insert, which reuses it, but not a look-up,
// since later entries of the chain may lie beyond it. Slots past the end of the file read as
// empty, which ends even a walk over full slots.
int64_t JDHashIndex::Probe(bool acceptFree)
{
    if (probe_.error)
        return -1;
    for (;;) {
        if (probe_.started) {
            if (--probe_.remaining == 0) {
                ++probe_.round;
                probe_.remaining = kRoundLength;
            }
            // The column carries over between rounds: with 151 slots and a start at 10, the first
            // round visits 10 to 109 and the second begins at 151 + 110 = 261. Within a round it
            // wraps, so 150 is followed by 0.
            probe_.slot = static_cast<int64_t>(probe_.round) * tableSize_ + (probe_.slot + 1) % tableSize_;
        } else {
            probe_.started = true;
        }
        uint32_t stored = 0;
        if (!ReadSlot(probe_.slot, stored)) {
            probe_.error = true;
            return -1;
        }
        if (stored == kStoredEmpty)
            return -1;
        if (stored == kStoredDeleted) {
            if (acceptFree)
                return -1;
            continue;
        }
        const uint32_t v = stored - 1;
        // A value of 2^24 or more leaves no room for check bits, so it is a candidate for every
        // key whose walk reaches it.
        if (!(v & kFlagBit))
            return v;
        if ((v & kCheckMask) == probe_.checkBits)
            return v & kOffsetMask;
    }
}

// Packs check bits above a value that fits in 24 bits: 0x1234 with 0x63000000 becomes 0xE3001234,
// stored as 0xE3001235. Adding 1 to 0xFFFFFFFF would give the empty mark, so that case is stored
// plain.
uint32_t JDHashIndex::StoredForm(uint32_t value) const
{
    if (value != 0 && (value >> 24) == 0) {
        const uint32_t checked = kFlagBit + probe_.checkBits + value;
        if (checked != 0xFFFFFFFFu && checked != 0x7FFFFFFFu)
            return checked + 1;
    }
    return value + 1;
}

// Acts on the slot where the last Probe stopped, so no other probe may come between. Value 0 turns
// the slot into a deleted one and lowers the entry count.
int JDHashIndex::PutSlot(uint32_t value)
{
    if (probe_.error)
        return -1;
    const uint32_t stored = StoredForm(value);
    const int32_t change = stored == kStoredDeleted ? -1 : 1;
    // Memory holds only the main table; slots of later rounds go straight to the file even without
    // write-through.
    const bool inMemory = keepInMemory_ && probe_.slot < tableSize_;
    if (inMemory && static_cast<size_t>(probe_.slot) >= memoryTable_.size())
        memoryTable_.resize(static_cast<size_t>(probe_.slot) + 1, kStoredEmpty);
    if (inMemory && !writeThrough_) {
        memoryTable_[static_cast<size_t>(probe_.slot)] = stored;
        entryCount_ += change;
        dirty_ = true;
        return 0;
    }
    if (!WriteSlotToFile(probe_.slot, stored)) {
        probe_.error = true;
        return -1;
    }
    if (inMemory)
        memoryTable_[static_cast<size_t>(probe_.slot)] = stored;
    entryCount_ += change;
    JDPutLE(header_ + kOffEntryCount, 4, static_cast<uint32_t>(entryCount_));
    if (!WriteHeaderBytes()) {
        probe_.error = true;
        return -1;
    }
    return 0;
}

bool JDHashIndex::WriteSlotToFile(int64_t slot, uint32_t stored)
{
    filePosition_ = -1;
    const int64_t position = tableOffset_ + 4 * slot;
    uint8_t bytes[4];
    JDPutLE(bytes, 4, stored);
    return !readOnly_ && ExtendFile(position) && position <= LONG_MAX &&
           std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0 &&
           std::fwrite(bytes, 1, sizeof bytes, file_) == sizeof bytes && std::fflush(file_) == 0;
}

// Fills the gap before offset with empty slots: in a file of 1024 bytes, a slot at 1064 first
// needs 40 zero bytes.
bool JDHashIndex::ExtendFile(int64_t offset)
{
    if (std::fseek(file_, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file_);
    if (end < 0)
        return false;
    static const uint8_t zeros[512] = {};
    for (int64_t size = end; size < offset;) {
        const auto chunk = static_cast<size_t>(std::min<int64_t>(offset - size, sizeof zeros));
        if (std::fwrite(zeros, 1, chunk, file_) != chunk)
            return false;
        size += static_cast<int64_t>(chunk);
    }
    return true;
}

// ---------------------------------------------------------------- operations

int JDHashIndex::Insert(std::string_view key, uint32_t value)
{
    // Bit 31 would make a plain value look like one with check bits, and 0 would be stored as the
    // deleted mark.
    if (!file_ || readOnly_ || key.size() > kMaxKeyLength || value == 0 || (value & kFlagBit) ||
        value == 0x7FFFFFFFu)
        return -1;
    InitProbe(key.data(), key.size());
    exhausted_ = nullptr;
    // Duplicates are not looked for: the same pair inserted twice takes two slots and needs two
    // removals.
    while (Probe(true) >= 0) {
    }
    return PutSlot(value);
}

int JDHashIndex::Remove(std::string_view key, uint32_t value)
{
    if (!file_ || readOnly_)
        return -1;
    InitProbe(key.data(), key.size());
    exhausted_ = nullptr;
    for (;;) {
        const int64_t candidate = Probe(false);
        if (candidate < 0) {
            exhausted_ = &probe_;
            return -1;
        }
        if (candidate == 0)
            return -1;
        if (candidate == value)
            return PutSlot(0);
    }
}

int JDHashIndex::StartSearch(const void* key, size_t length)
{
    if (!file_)
        return -1;
    InitProbe(key, length);
    exhausted_ = nullptr;
    return 0;
}

uint32_t JDHashIndex::NextMatch()
{
    // Without the test of exhausted_, another call would step past the empty slot that ended the
    // chain.
    if (!file_ || exhausted_)
        return 0;
    // No record lies at value offset 0, so a damaged slot naming it ends the look-up too.
    const int64_t candidate = Probe(false);
    if (candidate <= 0) {
        exhausted_ = &probe_;
        return 0;
    }
    return static_cast<uint32_t>(candidate);
}
