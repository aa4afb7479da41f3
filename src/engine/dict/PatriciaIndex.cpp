/*
 * Maps byte-string keys to lists of 32-bit values with a binary Patricia trie kept in memory, in
 * an index file, or in a file with its upper nodes mirrored in a pool. Walks go down through
 * LoadRoot and LoadChild, which hide the storage behind PatriciaNodeView; LoadKey fetches keys and
 * records. Bit indexes grow downwards, so a link to a node with no larger index ends a walk.
 * nodeBudget_ and damaged_, reset before a walk, turn loops and bad offsets in a file into
 * failure. A read-only index can build or load a byte-wise key trie that answers searches without
 * the file.
 */
#include "dict/PatriciaIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dict/ByteOrder.h"

namespace PF = PatriciaFormat;

// A node both tests a bit and stores one key with its records. A child with a larger bitIndex lies
// deeper; any other child link leads back up, or to the node itself, and means that the walk has
// arrived at the key stored there.
struct PatriciaIndex::MemNode {
    PatriciaKey key;
    std::vector<uint32_t> records;
    int32_t bitIndex = -1;
    MemNode* child[2] = {nullptr, nullptr};
};

// Mirrors the links of one file node; its key and records stay in the file and are read through
// offset. Children are named by pool position, not by pointer, because cachePool_ grows and may
// move while BuildCacheNode recurses.
struct PatriciaIndex::CacheNode {
    int32_t bitIndex = -1;
    uint32_t offset = 0;
    uint32_t child[2] = {0, 0};
    uint32_t sub[2] = {0, 0};  // 1 + pool position of child i's cache node; 0: child i stays on file
};

// Undoes the plus one of sub: 1 stands for pool position 0, while 0 gives null and sends LoadChild
// to the file. The pointer holds only until the pool is rebuilt or cleared.
const PatriciaIndex::CacheNode* PatriciaIndex::CacheChild(const CacheNode& node, int side) const
{
    return node.sub[side] != 0 ? &cachePool_[node.sub[side] - 1] : nullptr;
}

// ---------------------------------------------------------------- keys

void PatriciaKey::Set(const void* bytes, size_t length)
{
    // Longer input is cut without telling the caller, so two keys that agree in their first 199
    // bytes become the same key.
    length_ = static_cast<uint32_t>(std::min<size_t>(length, PF::kMaxKeyLength));
    if (length_ > 0)
        std::memcpy(bytes_, bytes, length_);
    bytes_[length_] = 0;
}

// Views the key as nine positions per byte: an end flag, then the eight bits from the highest
// down. For "a" (0x61) position 0 gives 0 (the key goes on), position 2 gives 1, position 9 gives
// 1 (the key ends here), and position 10 gives kNone. The flag lets a key and its extensions
// differ at a definite position, zero bytes included.
int PatriciaKey::Bit(int32_t position) const
{
    if (position < 0)
        return 0;
    const uint32_t byte = static_cast<uint32_t>(position) / 9;
    const uint32_t step = static_cast<uint32_t>(position) % 9;
    if (byte > length_ || (byte == length_ && step != 0))
        return kNone;
    if (step == 0)
        return byte == length_ ? 1 : 0;
    return (bytes_[byte] >> (8 - step)) & 1;
}

// Gives the lowest position where Bit differs between the two keys, or kNone for equal keys. "a"
// and "b" differ by 0x03, whose highest bit is the seventh, so the answer is 7; "ab" and "abc"
// differ in the end flag of byte 2, so it is 18.
int32_t PatriciaKey::FirstDifference(const PatriciaKey& other) const
{
    const uint32_t common = std::min(length_, other.length_);
    uint32_t j = 0;
    while (j < common && bytes_[j] == other.bytes_[j])
        ++j;
    // One key is a prefix of the other: the shorter one has its end flag set at 9 * j, and the
    // longer one has it clear.
    if (j == common)
        return length_ == other.length_ ? kNone : static_cast<int32_t>(9 * j);
    const unsigned diff = bytes_[j] ^ other.bytes_[j];
    int32_t step = 1;
    while (!(diff & (0x80u >> (step - 1))))
        ++step;
    return static_cast<int32_t>(9 * j) + step;
}

// A key starts with itself and with the empty key, so the searches have to treat the head, whose
// key is empty, separately.
bool PatriciaKey::StartsWith(const PatriciaKey& prefix) const
{
    return prefix.length_ <= length_ && std::memcmp(bytes_, prefix.bytes_, prefix.length_) == 0;
}

// ---------------------------------------------------------------- hit functors

namespace {

// Counts one hit against a limit (0 = none): false once the limit is reached,
// after which the limit stays below 0 and refuses every further hit.
bool CountHit(int32_t& limit)
{
    if (limit == 0)
        return true;
    // With a limit of 2 the first hit leaves 1 and answers true; the second reaches 0, is turned
    // into -1 and answers false.
    if (--limit == 0) {
        limit = -1;
        return false;
    }
    return true;
}

} // namespace

// Keeps hits in the order of the walk. The hit that reaches the limit is still stored; only later
// calls are refused.
bool PatriciaHitFuncStd::operator()(const PatriciaKey& key, uint32_t value)
{
    if (limit_ < 0)
        return false;
    hits_.push_back({value, key.Length()});
    return CountHit(limit_);
}

// Turns a shortest-first walk into a longest-first list while keeping the values of one key in
// stored order. Values 5 and 6 at length 1, then 9 at length 3, give 9, 5, 6. Hits of equal length
// must arrive one after another, and a limit keeps the shortest keys because they arrive first.
bool PatriciaHitFuncRev::operator()(const PatriciaKey& key, uint32_t value)
{
    if (limit_ < 0)
        return false;
    if (key.Length() != lastLength_) {
        lastLength_ = key.Length();
        hits_.insert(hits_.begin(), {value, key.Length()});
        position_ = 1;
    } else {
        hits_.insert(hits_.begin() + static_cast<std::ptrdiff_t>(position_), {value, key.Length()});
        ++position_;
    }
    return CountHit(limit_);
}

// ---------------------------------------------------------------- life cycle

PatriciaIndex::PatriciaIndex()
{
    Reset();
}

// The result of Open is not passed on; after a failure the index is simply closed.
PatriciaIndex::PatriciaIndex(const std::string& name, char modeLetter, int maxVersion)
{
    Reset();
    Open(name, modeLetter, maxVersion);
}

PatriciaIndex::~PatriciaIndex()
{
    Close();
}

void PatriciaIndex::Reset()
{
    // Close has to come first: it needs mode_ and root_ as they are to free an in-memory trie.
    Close();
    ResetHeader();
    root_ = {};
    writable_ = false;
    hitLimit_ = 0;
}

// Sets what a fresh version 0 header holds. ReadHeader relies on the zeroed list heads, since it
// leaves them alone when a file has no free-list block.
void PatriciaIndex::ResetHeader()
{
    version_ = PF::kVersionClassic;
    reserved_ = 0;
    headOffset_ = PF::kHeaderSize;
    std::memset(keyFormat_, 0, sizeof keyFormat_);
    keyFormat_[0] = PF::kKeyFormatScrambled;
    std::memset(reservedBlock_, 0, sizeof reservedBlock_);
    freeListOffset_ = 0;
    freeCellHead_ = 0;
    freeInternalHead_ = 0;
    freeLeafHeads_.clear();
    formatInfo_ = {keyFormat_, reservedBlock_, false};
}

// Starts an empty trie: a head with bit index -1 whose children are the head itself. A walk from
// it meets no larger index and stops at once. The head's record 0 is a filler that Report holds
// back.
void PatriciaIndex::InitMemory()
{
    Reset();
    auto* head = new MemNode;
    head->records.push_back(0);
    head->child[0] = head->child[1] = head;
    root_.mem = head;
    mode_ = kMemory;
    writable_ = true;
}

// Opens name + ".idp": 'w' creates a version 0 file, 'W' a version 1 file, 'u' opens for update,
// and another letter opens read-only. Fails when something is open already, an in-memory trie
// included. maxVersion is checked only for files that are read, not for created ones.
bool PatriciaIndex::Open(const std::string& name, char modeLetter, int maxVersion)
{
    if (file_.IsOpen() || mode_ != kClosed)
        return false;
    const std::string path = name + PF::kExtension;
    const bool create = modeLetter == 'w' || modeLetter == 'W';
    const bool opened = create || modeLetter == 'u' ? file_.OpenWrite(path, create) : file_.OpenRead(path);
    if (!opened)
        return false;
    // Set before the head is created, because CreateNode chooses the storage by mode_.
    mode_ = kFile;
    ResetHeader();
    bool ok;
    if (create) {
        version_ = modeLetter == 'W' ? PF::kVersionFreeLists : PF::kVersionClassic;
        if (version_ == PF::kVersionFreeLists) {
            freeListOffset_ = PF::kFreeListBlockOffset;
            freeLeafHeads_.assign(PF::kFreeLeafListCount, 0);
        }
        formatInfo_.nodeFormat1 = version_ >= 1 && freeListOffset_ != 0;
        // The header goes first: it fills 1024 bytes, so the head node appended next lands at
        // offset 1024, the value already written as headOffset_.
        ok = WriteHeader();
        if (ok) {
            NodeRef head;
            ok = CreateNode(PatriciaKey(), 0, -1, NodeRef(), 0, head) && Flush();
        }
    } else {
        ok = ReadHeader(maxVersion);
    }
    if (!ok) {
        // Reset also takes back mode_, so a failed open leaves the index closed and ready for
        // another Open.
        file_.Close();
        Reset();
        return false;
    }
    writable_ = create || modeLetter == 'u';
    root_ = {};
    root_.offset = headOffset_;
    hitLimit_ = 0;
    return true;
}

// Drops the trie, the pool and the key trie even when closing the file fails; the answer reports
// only the file. A second call finds nothing to do and answers true.
bool PatriciaIndex::Close()
{
    bool ok = true;
    if (mode_ == kMemory)
        FreeMemoryTrie();
    if (file_.IsOpen())
        ok = file_.Close();
    cachePool_.clear();
    cachePool_.shrink_to_fit();
    ClearKeyTrie();
    freeLeafHeads_.clear();
    root_ = {};
    mode_ = kClosed;
    return ok;
}

// Follows only links to larger bit indexes. Each node but the head has one such link to it, so it
// is freed once; upward and self links would free nodes twice.
void PatriciaIndex::FreeMemoryTrie()
{
    struct Freer {
        static void Free(MemNode* node)
        {
            for (MemNode* child : node->child) {
                if (child && child->bitIndex > node->bitIndex)
                    Free(child);
            }
            delete node;
        }
    };
    if (root_.mem)
        Freer::Free(root_.mem);
    root_.mem = nullptr;
}

// ---------------------------------------------------------------- header

bool PatriciaIndex::WriteHeader()
{
    uint8_t buffer[PF::kHeaderSize] = {};
    std::memcpy(buffer, PF::kMagic, PF::kMagicSize);
    buffer[PF::kOffVersion] = static_cast<uint8_t>(version_);
    buffer[PF::kOffReserved] = static_cast<uint8_t>(reserved_);
    JDPutLE(buffer + PF::kOffHeadNode, 4, headOffset_);
    std::memcpy(buffer + PF::kOffKeyFormat, keyFormat_, PF::kBlockSize);
    std::memcpy(buffer + PF::kOffReservedBlock, reservedBlock_, PF::kBlockSize);
    JDPutLE(buffer + PF::kOffFreeListBlock, 4, freeListOffset_);
    // The zeroed buffer covers the whole header, including the place of the free-list block, so
    // the lists have to be written after it.
    return WriteAt(0, buffer, sizeof buffer) && WriteFreeLists();
}

// Fills the header fields and answers false for a wrong magic, a version above maxVersion, or an
// offset or count that does not fit. Members may be changed by then; Open resets them on failure.
bool PatriciaIndex::ReadHeader(int maxVersion)
{
    uint8_t buffer[PF::kHeaderSize];
    if (!ReadAt(0, buffer, sizeof buffer))
        return false;
    if (std::memcmp(buffer, PF::kMagic, PF::kMagicSize) != 0)
        return false;
    version_ = buffer[PF::kOffVersion];
    if (version_ > maxVersion)
        return false;
    reserved_ = buffer[PF::kOffReserved];
    headOffset_ = JDGetLE(buffer + PF::kOffHeadNode, 4);
    std::memcpy(keyFormat_, buffer + PF::kOffKeyFormat, PF::kBlockSize);
    std::memcpy(reservedBlock_, buffer + PF::kOffReservedBlock, PF::kBlockSize);
    freeListOffset_ = JDGetLE(buffer + PF::kOffFreeListBlock, 4);
    if (headOffset_ < PF::kHeaderSize)
        return false;
    if (freeListOffset_ != 0) {
        // The block must lie inside the header, behind its fields.
        if (freeListOffset_ < PF::kOffFreeListBlock + 4 ||
            freeListOffset_ > PF::kHeaderSize - PF::kFreeListFixedSize)
            return false;
        const uint8_t* block = buffer + freeListOffset_;
        freeCellHead_ = JDGetLE(block, 4);
        freeInternalHead_ = JDGetLE(block + 4, 4);
        const uint32_t count = JDGetLE(block + 8, 4);
        // With the block at 512 there is room for (1024 - 512 - 12) / 4 = 125 list heads; a larger
        // count would read past the buffer.
        if (count > (PF::kHeaderSize - freeListOffset_ - PF::kFreeListFixedSize) / 4)
            return false;
        freeLeafHeads_.resize(count);
        for (uint32_t k = 0; k < count; ++k)
            freeLeafHeads_[k] = JDGetLE(block + PF::kFreeListFixedSize + 4 * k, 4);
    }
    formatInfo_.nodeFormat1 = version_ >= 1 && freeListOffset_ != 0;
    // Format 1 leaves are unscrambled without asking for the key format, so a file that claims
    // unscrambled keys cannot be read this way.
    if (formatInfo_.nodeFormat1 && !KeysScrambled())
        return false;
    return true;
}

// Stores all list heads at once. A file without a block (offset 0) has nothing to store and counts
// as written.
bool PatriciaIndex::WriteFreeLists()
{
    if (freeListOffset_ == 0)
        return true;
    std::vector<uint8_t> block(PF::kFreeListFixedSize + 4 * freeLeafHeads_.size());
    JDPutLE(block.data(), 4, freeCellHead_);
    JDPutLE(block.data() + 4, 4, freeInternalHead_);
    JDPutLE(block.data() + 8, 4, static_cast<uint32_t>(freeLeafHeads_.size()));
    for (size_t k = 0; k < freeLeafHeads_.size(); ++k)
        JDPutLE(block.data() + PF::kFreeListFixedSize + 4 * k, 4, freeLeafHeads_[k]);
    return WriteAt(freeListOffset_, block.data(), block.size());
}

// ---------------------------------------------------------------- raw access

bool PatriciaIndex::ReadAt(uint32_t offset, uint8_t* bytes, size_t size)
{
    return file_.Read(offset, bytes, size);
}

bool PatriciaIndex::WriteAt(uint32_t offset, const uint8_t* bytes, size_t size)
{
    return file_.Write(offset, bytes, size);
}

bool PatriciaIndex::ReadWord(uint32_t offset, uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadAt(offset, bytes, sizeof bytes))
        return false;
    value = JDGetLE(bytes, 4);
    return true;
}

bool PatriciaIndex::WriteWord(uint32_t offset, uint32_t value)
{
    uint8_t bytes[4];
    JDPutLE(bytes, 4, value);
    return WriteAt(offset, bytes, sizeof bytes);
}

bool PatriciaIndex::Flush()
{
    // Writes reach the file as they are made.
    return file_.IsOpen();
}

// ---------------------------------------------------------------- reading nodes

bool PatriciaIndex::IsHead(const PatriciaNodeView& node) const
{
    if (mode_ == kMemory)
        return node.location.mem == root_.mem;
    return !node.leaf && node.location.offset == headOffset_;
}

// Reads one file node and charges it to nodeBudget_. Any failure sets damaged_, so callers that
// only see a walk end early can still tell damage from a normal end. Offsets inside the header are
// refused, which also catches a zero link.
bool PatriciaIndex::ReadNode(uint32_t offset, PatriciaNodeView& node, bool withContent)
{
    if (nodeBudget_ == 0 || offset < PF::kHeaderSize) {
        damaged_ = true;
        return false;
    }
    --nodeBudget_;
    node.location = {};
    node.location.offset = offset;
    node.key.Clear();
    node.records.clear();
    node.child[0] = node.child[1] = {};
    // Here cached means that the key and records are still to be loaded; LoadKey tests it to avoid
    // a second read.
    node.cached = !withContent;
    node.leaf = false;
    const bool ok = NodeFormat1() ? ReadFormat1Node(offset, node, withContent)
                                  : ReadClassicNode(offset, node, withContent);
    if (!ok)
        damaged_ = true;
    return ok;
}

bool PatriciaIndex::ReadClassicNode(uint32_t offset, PatriciaNodeView& node, bool withContent)
{
    uint8_t fixed[PF::kClassicNodeFixedSize];
    if (!ReadAt(offset, fixed, sizeof fixed))
        return false;
    node.bitIndex = static_cast<int32_t>(JDGetLE(fixed, 4));
    // The head's index is stored as four 0xFF bytes and comes back as -1. The upper bound 1791 (9
    // * 199) is the end flag of the longest key.
    if (node.bitIndex < -1 || node.bitIndex > PF::kMaxBitIndex)
        return false;
    node.child[0].offset = JDGetLE(fixed + 4, 4);
    node.child[1].offset = JDGetLE(fixed + 8, 4);
    // While a walk only passes through, key and chain are left unread, which saves several file
    // accesses per node.
    if (!withContent)
        return true;
    node.records.push_back(JDGetLE(fixed + 12, 4));
    return ReadClassicKey(offset + PF::kClassicNodeFixedSize, node.key) && ReadChain(JDGetLE(fixed + 16, 4), node.records);
}

bool PatriciaIndex::ReadClassicKey(uint32_t offset, PatriciaKey& key)
{
    uint8_t bytes[PF::kMaxKeyLength + 1];
    // Scrambled keys carry a length field and may contain zero bytes; the others end at their
    // first zero byte.
    if (KeysScrambled()) {
        uint8_t lengthField[2];
        if (!ReadAt(offset, lengthField, sizeof lengthField))
            return false;
        const uint32_t length = JDGetLE(lengthField, 2);
        uint8_t stored[PF::kMaxKeyLength];
        if (length > PF::kMaxKeyLength || !ReadAt(offset + 2, stored, length))
            return false;
        PF::UnscrambleKeyBytes(stored, bytes, length);
        key.Set(bytes, length);
        return true;
    }
    // Goes byte by byte because the length is unknown: a read of the full 200 bytes could reach
    // past the end of the file at its last node. No zero within 200 bytes counts as damage.
    for (uint32_t length = 0; length <= PF::kMaxKeyLength; ++length) {
        if (!ReadAt(offset + length, bytes + length, 1))
            return false;
        if (bytes[length] == 0) {
            key.Set(bytes, length);
            return true;
        }
    }
    return false;
}

bool PatriciaIndex::ReadFormat1Node(uint32_t offset, PatriciaNodeView& node, bool withContent)
{
    uint8_t fixed[PF::kInternalNodeSize];
    // Asks first for the 11 bytes that a leaf and an internal node both have, since the kind is
    // known only from the first byte. The twelfth byte is read only for an internal node.
    if (!ReadAt(offset, fixed, PF::kLeafFixedSize))
        return false;
    if (fixed[0] == PF::kInternalMark) {
        if (!ReadAt(offset, fixed, PF::kInternalNodeSize))
            return false;
        const uint32_t bit = JDGetLE(fixed + 1, 3);
        // The index has only three bytes, so the head's -1 is stored as 0xFFFFFF and has to be
        // turned back here.
        node.bitIndex = bit == PF::kHeadBitIndex24 ? -1 : static_cast<int32_t>(bit);
        if (node.bitIndex > PF::kMaxBitIndex)
            return false;
        node.child[0].offset = JDGetLE(fixed + 4, 4);
        node.child[1].offset = JDGetLE(fixed + 8, 4);
        // Internal nodes hold no key or records, so there is nothing left for LoadKey to fetch.
        node.cached = false;
        return true;
    }
    node.leaf = true;
    // With index -1 a leaf is never deeper than its parent, so the same loop condition that
    // detects upward links in format 0 ends a walk at a leaf.
    node.bitIndex = -1;
    const uint32_t length = JDGetLE(fixed + PF::kLeafKeyLengthOffset, 2);
    if (length > PF::kMaxKeyLength)
        return false;
    if (!withContent)
        return true;
    uint8_t stored[PF::kMaxKeyLength];
    uint8_t bytes[PF::kMaxKeyLength];
    if (!ReadAt(offset + PF::kLeafFixedSize, stored, length))
        return false;
    PF::UnscrambleKeyBytes(stored, bytes, length);
    node.key.Set(bytes, length);
    node.records.push_back(JDGetLE(fixed + 1, 4));
    return ReadChain(JDGetLE(fixed + 5, 4), node.records);
}

// Appends the values after the first, which lies in the node itself. Each cell costs one unit of
// nodeBudget_, so a chain that loops ends in failure instead of filling memory.
bool PatriciaIndex::ReadChain(uint32_t cell, std::vector<uint32_t>& records)
{
    while (cell != 0) {
        if (nodeBudget_ == 0 || cell < PF::kHeaderSize)
            return false;
        --nodeBudget_;
        uint8_t bytes[PF::kChainCellSize];
        if (!ReadAt(cell, bytes, sizeof bytes))
            return false;
        records.push_back(JDGetLE(bytes, 4));
        cell = JDGetLE(bytes + 4, 4);
    }
    return true;
}

// Gives the head as the start of a walk. In cached mode it is the first pool entry, because
// CacheTopLevels builds the pool from the head.
bool PatriciaIndex::LoadRoot(PatriciaNodeView& node)
{
    switch (mode_) {
    case kMemory:
        node = {};
        node.location.mem = root_.mem;
        node.bitIndex = root_.mem->bitIndex;
        node.child[0].mem = root_.mem->child[0];
        node.child[1].mem = root_.mem->child[1];
        node.cached = true;
        return true;
    case kFileCached: {
        const CacheNode* cache = &cachePool_.front();
        node.location = {};
        node.location.cache = const_cast<CacheNode*>(cache);
        node.location.offset = cache->offset;
        node.bitIndex = cache->bitIndex;
        node.leaf = false;
        for (int i = 0; i < 2; ++i) {
            node.child[i] = {};
            node.child[i].offset = cache->child[i];
            node.child[i].cache = const_cast<CacheNode*>(CacheChild(*cache, i));
        }
        node.cached = true;
        return true;
    }
    case kFile:
        return ReadNode(headOffset_, node, false);
    default:
        return false;
    }
}

// Steps from parent to one child in whichever storage holds it. From memory or the pool the view's
// key and records are not touched and may be left from an earlier node; cached is true then, and
// LoadKey must run before they are used.
bool PatriciaIndex::LoadChild(const PatriciaNodeView& parent, int side, PatriciaNodeView& child)
{
    const NodeRef ref = parent.child[side];
    if (mode_ == kMemory) {
        MemNode* node = ref.mem;
        child.location = {};
        child.location.mem = node;
        child.bitIndex = node->bitIndex;
        child.child[0] = {};
        child.child[1] = {};
        child.child[0].mem = node->child[0];
        child.child[1].mem = node->child[1];
        child.cached = true;
        child.leaf = false;
        return true;
    }
    if (ref.cache) {
        const CacheNode* cache = ref.cache;
        child.location = ref;
        child.bitIndex = cache->bitIndex;
        for (int i = 0; i < 2; ++i) {
            child.child[i] = {};
            child.child[i].offset = cache->child[i];
            child.child[i].cache = const_cast<CacheNode*>(CacheChild(*cache, i));
        }
        child.cached = true;
        child.leaf = false;
        return true;
    }
    // Below the mirrored levels the reference has no cache pointer, and the walk goes on in the
    // file.
    return ReadNode(ref.offset, child, false);
}

// Completes a view with key and records; a view that has them already is left alone. For a file
// node this reads the node again and refills its child links, so changes to the links must come
// after this call.
bool PatriciaIndex::LoadKey(PatriciaNodeView& node)
{
    if (!node.cached)
        return true;
    if (mode_ == kMemory) {
        node.key = node.location.mem->key;
        node.records = node.location.mem->records;
        node.cached = false;
        return true;
    }
    const NodeRef location = node.location;
    if (!ReadNode(location.offset, node, true))
        return false;
    // ReadNode has cleared the pool pointers in location and children. They are put back so that a
    // walk going on from this view still uses the pool.
    node.location = location;
    if (location.cache) {
        for (int i = 0; i < 2; ++i)
            node.child[i].cache = const_cast<CacheNode*>(CacheChild(*location.cache, i));
    }
    return true;
}

// Passes each record of the node to hitFunc and answers false once it refuses. The head is
// skipped: its empty key and record 0 are no stored entry.
bool PatriciaIndex::Report(const PatriciaNodeView& node, PatriciaHitFunc& hitFunc)
{
    if (IsHead(node))
        return true;
    for (uint32_t value : node.records) {
        if (!hitFunc(node.key, value))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- searching

bool PatriciaIndex::SearchText(std::string_view key, int searchMode, std::vector<PatriciaHit>& hits)
{
    std::size_t stop = 0;
    return SearchText(key, searchMode, hits, stop);
}

// Also tells in stop how many leading bytes of key some stored key shares with it, or npos when
// that is unknown. It is unknown when the search did not use the key trie.
bool PatriciaIndex::SearchText(std::string_view key, int searchMode, std::vector<PatriciaHit>& hits,
                               std::size_t& stop)
{
    stop = std::string_view::npos;
    if (!TrieUsable(searchMode))
        return Search(PatriciaKey(key), searchMode, hits);
    hits.clear();
    const size_t length = std::min<size_t>(key.size(), PF::kMaxKeyLength);
    stop = TrieSearch(reinterpret_cast<const uint8_t*>(key.data()), length, searchMode,
                      [&](uint32_t found, const uint32_t* values, uint32_t count) {
                          for (uint32_t i = 0; i < count; ++i)
                              hits.push_back({values[i], found});
                      });
    // A key cut to the longest key length is followed no further than the cut.
    if (stop == length && length < key.size())
        stop = std::string_view::npos;
    return true;
}

// Gives one element per key instead of one per value. The value pointers lead into trieValues_, so
// they must not be used after the trie is cleared or rebuilt. False means that the key trie cannot
// serve this search, not that nothing was found.
bool PatriciaIndex::SearchTrieKeys(std::string_view key, int searchMode, std::vector<KeyHits>& keys,
                                   std::size_t& stop) const
{
    keys.clear();
    stop = std::string_view::npos;
    if (!TrieUsable(searchMode))
        return false;
    const size_t length = std::min<size_t>(key.size(), PF::kMaxKeyLength);
    stop = TrieSearch(reinterpret_cast<const uint8_t*>(key.data()), length, searchMode,
                      [&](uint32_t found, const uint32_t* values, uint32_t count) {
                          keys.push_back({found, values, count});
                      });
    // For a key of 250 bytes only 199 are followed. A walk that used them all says nothing about
    // the rest, so stop becomes unknown.
    if (stop == length && length < key.size())
        stop = std::string_view::npos;
    return true;
}

// Longest-first is not a walk of its own: the prefix walk runs as usual and PatriciaHitFuncRev
// reorders what it delivers.
bool PatriciaIndex::Search(const PatriciaKey& key, int searchMode, std::vector<PatriciaHit>& hits)
{
    hits.clear();
    if (searchMode == kPrefixesLongestFirst) {
        PatriciaHitFuncRev hitFunc(hits, hitLimit_);
        return SearchNode(key, kPrefixes, hitFunc);
    }
    PatriciaHitFuncStd hitFunc(hits, hitLimit_);
    return SearchNode(key, searchMode, hitFunc);
}

bool PatriciaIndex::SearchNode(const PatriciaKey& key, int searchMode, PatriciaHitFunc& hitFunc)
{
    if (mode_ == kClosed)
        return false;
    if (TrieUsable(searchMode)) {
        // After a refusal the trie walk runs on, but goOn keeps further values from the functor.
        bool goOn = true;
        TrieSearch(key.Bytes(), key.Length(), searchMode, [&](uint32_t length, const uint32_t* values, uint32_t count) {
            const PatriciaKey found(key.Bytes(), length);
            for (uint32_t i = 0; i < count && goOn; ++i)
                goOn = hitFunc(found, values[i]);
        });
        return true;
    }
    // The budget grows with the file: 1 MiB allows 262144 + 4096 = 266240 reads. A walk that uses
    // it up is taken to be running in circles.
    nodeBudget_ = FileSize() / 4 + 4096;
    damaged_ = false;
    const bool ok = searchMode >= kExtensions ? SearchExtensions(key, hitFunc)
                                              : SearchPrefixes(key, searchMode, hitFunc);
    // The walks answer true when the functor has had enough, and SearchExtensions does so even
    // after a failed read below it; damaged_ separates the two cases.
    return ok && !damaged_;
}

// Follows the bits of query down to one key and compares it in full, since the skipped bits were
// never tested. In the prefix modes, stored keys that end along the way are reported too, so hits
// come shortest first.
bool PatriciaIndex::SearchPrefixes(const PatriciaKey& query, int searchMode, PatriciaHitFunc& hitFunc)
{
    const bool prefixes = searchMode != kExact;
    const uint32_t n = query.Length();
    // The walk swaps two views instead of copying one into the other at every step.
    PatriciaNodeView nodes[2];
    PatriciaNodeView* previous = &nodes[0];
    PatriciaNodeView* current = &nodes[1];
    if (!LoadRoot(*previous) || !LoadChild(*previous, 0, *current))
        return false;
    while (previous->bitIndex < current->bitIndex) {
        std::swap(previous, current);
        const int b = query.Bit(previous->bitIndex);
        // This node tests an end flag and the query goes on here, so its child 1 holds the one key
        // that ends at length bitIndex / 9. At bit 0 that would be the empty key, where child 1 is
        // the head, so it is left out.
        if (prefixes && previous->bitIndex % 9 == 0 && previous->bitIndex != 0 && b == 0) {
            PatriciaNodeView& ending = *current;
            if (!LoadChild(*previous, 1, ending) || !LoadKey(ending))
                return false;
            // The key must still be compared, because the query may differ from it in a bit that
            // no node tested. A refusal by the functor ends the search as a success.
            if (ending.key.Length() <= n && query.StartsWith(ending.key) && !Report(ending, hitFunc))
                return true;
        }
        // The query ended before this position, so the keys below are longer than it and cannot
        // match or be its prefix. Shorter prefixes were reported on the way.
        if (b == PatriciaKey::kNone)
            return true;
        if (!LoadChild(*previous, b, *current))
            return false;
    }
    if (!LoadKey(*current))
        return false;
    const bool hit = prefixes ? query.StartsWith(current->key) : current->key == query;
    if (hit)
        Report(*current, hitFunc);
    return true;
}

// Finds the part of the trie whose keys begin with query and reports it in byte order. endBit is
// the end flag of query: nodes up to it choose by the query's own bits, and nodes beyond it only
// divide keys that agree in all earlier positions.
bool PatriciaIndex::SearchExtensions(const PatriciaKey& query, PatriciaHitFunc& hitFunc)
{
    const int32_t endBit = 9 * static_cast<int32_t>(query.Length());
    PatriciaNodeView previous;
    PatriciaNodeView current;
    if (!LoadRoot(previous) || !LoadChild(previous, 0, current))
        return false;
    while (previous.bitIndex < current.bitIndex) {
        // Whatever lies below agrees up to endBit, so the first key that CollectSubtree loads
        // decides whether the whole subtree matches.
        if (current.bitIndex > endBit) {
            CollectSubtree(query, current, false, hitFunc);
            return true;
        }
        previous = current;
        const int b = query.Bit(previous.bitIndex);
        if (!LoadChild(previous, b == PatriciaKey::kNone ? 0 : b, current))
            return false;
    }
    if (!LoadKey(current))
        return false;
    if (!current.key.StartsWith(query))
        return true;
    // An exact match has to be reported before its extensions, which the next step collects.
    if (!CollectSubtree(query, current, true, hitFunc))
        return true;
    // The key that ends here hangs on child 1 of the node testing endBit, and the longer keys on
    // child 0. An empty query arrives at the head by the same path and thereby reaches all keys.
    if (current.key == query && previous.bitIndex == endBit)
        CollectChild(query, previous, 0, hitFunc);
    return true;
}

// Reports the keys below node, or the one key in it when keyHolder is set. False ends the whole
// collection, whether the functor refused, a read failed or a key lies outside query. Bit indexes
// must grow at each level, which bounds the recursion.
bool PatriciaIndex::CollectSubtree(const PatriciaKey& query, PatriciaNodeView& node, bool keyHolder,
                                   PatriciaHitFunc& hitFunc)
{
    if (keyHolder) {
        if (IsHead(node))
            return true;
        if (!LoadKey(node) || !node.key.StartsWith(query))
            return false;
        return Report(node, hitFunc);
    }
    // At an end flag, child 1 holds the key that ends here and goes first; at a data bit, child 0
    // goes first. Together this gives byte order with each key before its extensions, which
    // BuildKeyTrie depends on.
    const bool endFirst = node.bitIndex % 9 == 0;
    for (int side : {endFirst ? 1 : 0, endFirst ? 0 : 1}) {
        if (!CollectChild(query, node, side, hitFunc))
            return false;
    }
    return true;
}

bool PatriciaIndex::CollectChild(const PatriciaKey& query, const PatriciaNodeView& node, int side,
                                 PatriciaHitFunc& hitFunc)
{
    PatriciaNodeView child;
    if (!LoadChild(node, side, child))
        return false;
    // A child whose index is not larger was reached by an upward link or is a leaf, so it stands
    // for its key and not for a further test.
    return CollectSubtree(query, child, child.bitIndex <= node.bitIndex, hitFunc);
}

// ---------------------------------------------------------------- writing nodes

bool PatriciaIndex::Insert(const PatriciaKey& key, uint32_t value, bool front)
{
    // An index with mirrored levels refuses inserts, because the pool would go on showing the old
    // links. The empty key is refused since it belongs to the head.
    if ((mode_ != kMemory && mode_ != kFile) || !writable_ || key.Length() == 0)
        return false;
    nodeBudget_ = FileSize() / 4 + 4096;
    damaged_ = false;

    PatriciaNodeView parent;
    PatriciaNodeView current;
    if (!LoadRoot(parent) || !LoadChild(parent, 0, current))
        return false;
    // This first walk looks for the stored key that shares the tested bits. A missing bit counts
    // as 0, which is enough to reach some key for the comparison.
    while (parent.bitIndex < current.bitIndex) {
        parent = current;
        const int b = key.Bit(current.bitIndex);
        if (!LoadChild(parent, b == PatriciaKey::kNone ? 0 : b, current))
            return false;
    }
    if (!LoadKey(current))
        return false;

    // The key exists already, so only its list grows. A value that is already in the list is added
    // again, since duplicates are not looked for.
    if (current.key == key && !IsHead(current)) {
        if (front)
            current.records.insert(current.records.begin(), value);
        else
            current.records.push_back(value);
        if (mode_ == kMemory) {
            current.location.mem->records = current.records;
            return true;
        }
        return UpdateNodeAndFreeList(current) && Flush();
    }

    // The new node will test the first position where the new key leaves its neighbour. In an
    // empty trie the neighbour is the head with its empty key, which gives 0.
    const int32_t d = key.FirstDifference(current.key);
    if (d < 0)
        return false;
    if (!LoadRoot(parent) || !LoadChild(parent, 0, current))
        return false;
    // This second walk stops at the first node that tests a position at or after d. The new node
    // goes between parent and current, which keeps the indexes growing downwards.
    while (parent.bitIndex < current.bitIndex && current.bitIndex < d) {
        parent = current;
        const int b = key.Bit(current.bitIndex);
        if (!LoadChild(parent, b == PatriciaKey::kNone ? 0 : b, current))
            return false;
    }

    NodeRef created;
    // What was below the parent moves to the side opposite to the new key's bit. That bit is 0 or
    // 1, since d is at most the key's own end flag. The new node is complete before the parent is
    // changed, so a failure here leaves the trie as it was.
    if (!CreateNode(key, value, d, current.location, 1 - key.Bit(d), created))
        return false;
    // The head tests no bit; the trie hangs on its child 0.
    int parentSide = 0;
    if (parent.bitIndex >= 0) {
        const int b = key.Bit(parent.bitIndex);
        parentSide = b == PatriciaKey::kNone ? 0 : b;
    }
    if (mode_ == kMemory) {
        parent.location.mem->child[parentSide] = created.mem;
        return true;
    }
    // UpdateNode writes a format 0 node's records along with its links, so they must be loaded.
    // This has to precede SetChild, because loading reads the old links again.
    if (!LoadKey(parent))
        return false;
    SetChild(parent, parentSide, created);
    // The parent keeps its number of records, so no cell is taken or given back and the free list
    // of the file is not involved.
    uint32_t ownFreeCells = 0;
    return UpdateNode(parent, ownFreeCells) && Flush();
}

void PatriciaIndex::SetChild(PatriciaNodeView& node, int side, const NodeRef& child)
{
    node.child[side] = child;
}

// Creates the node that tests bitIndex, with the new key on one side and otherChild on otherSide;
// a negative index makes the head. In memory and in format 0 the key's side links to the node
// itself, while format 1 uses a separate leaf.
bool PatriciaIndex::CreateNode(const PatriciaKey& key, uint32_t value, int32_t bitIndex,
                               const NodeRef& otherChild, int otherSide, NodeRef& created)
{
    created = {};
    const bool head = bitIndex < 0;
    if (mode_ == kMemory) {
        auto* node = new MemNode;
        node->key = key;
        node->records.push_back(value);
        node->bitIndex = bitIndex;
        node->child[0] = node->child[1] = node;
        if (!head)
            node->child[otherSide] = otherChild.mem;
        created.mem = node;
        return true;
    }
    if (!NodeFormat1())
        return AppendClassicNode(key, value, bitIndex, otherChild, otherSide, created.offset);

    if (head) {
        // The internal node is written at the end of the file, so its own offset is known in
        // advance and both links can point back to it.
        const auto end = static_cast<uint32_t>(FileSize());
        return WriteInternal(-1, end, end, created.offset);
    }
    bool ok = true;
    // An offset of 0 with ok still true means that no free slot fits; WriteLeaf then appends and
    // stores the real offset in leaf. The internal node needs that offset, so the leaf comes
    // first.
    uint32_t leaf = AllocLeaf(key.Length(), ok);
    if (!ok || !WriteLeaf(key, value, leaf))
        return false;
    uint32_t children[2] = {leaf, leaf};
    children[otherSide] = otherChild.offset;
    uint32_t internal = AllocInternal(ok);
    if (!ok || !WriteInternal(bitIndex, children[0], children[1], internal))
        return false;
    created.offset = internal;
    return true;
}

// Adds a format 0 node at the end of the file; the record chain at offset 16 stays 0, which means
// that it is empty.
bool PatriciaIndex::AppendClassicNode(const PatriciaKey& key, uint32_t value, int32_t bitIndex,
                                      const NodeRef& otherChild, int otherSide, uint32_t& offset)
{
    offset = static_cast<uint32_t>(FileSize());
    // Both links start as the node's own offset. The one on the key's side stays so and marks
    // where a walk has arrived.
    uint32_t children[2] = {offset, offset};
    if (bitIndex >= 0)
        children[otherSide] = otherChild.offset;
    std::vector<uint8_t> bytes(PF::kClassicNodeFixedSize);
    JDPutLE(bytes.data(), 4, static_cast<uint32_t>(bitIndex));
    JDPutLE(bytes.data() + 4, 4, children[0]);
    JDPutLE(bytes.data() + 8, 4, children[1]);
    JDPutLE(bytes.data() + 12, 4, value);
    const uint32_t length = key.Length();
    const bool scrambled = KeysScrambled();
    if (scrambled)
        AppendLE16(bytes, length);
    const size_t keyStart = bytes.size();
    // The length field has been appended already, so only the key and its padding are added: "ab"
    // takes 4 bytes, a key of 4 bytes takes 8. With scrambling, the node for "ab" has 20 + 2 + 4 =
    // 26 bytes.
    bytes.resize(keyStart + PF::ClassicKeyAreaSize(length, false));
    if (scrambled)
        PF::ScrambleKeyBytes(key.Bytes(), bytes.data() + keyStart, length);
    else if (length > 0)
        std::memcpy(bytes.data() + keyStart, key.Bytes(), length);
    return WriteAt(offset, bytes.data(), bytes.size());
}

// Writes to a reused slot, or to the end of the file when offset is 0, and then reports the place
// through offset. The chain field at 5 stays 0, so links left in a reused slot are cleared.
bool PatriciaIndex::WriteLeaf(const PatriciaKey& key, uint32_t value, uint32_t& offset)
{
    if (offset == 0)
        offset = static_cast<uint32_t>(FileSize());
    const uint32_t length = key.Length();
    std::vector<uint8_t> bytes(PF::kLeafFixedSize + length);
    bytes[0] = PF::kLeafMark;
    JDPutLE(bytes.data() + 1, 4, value);
    JDPutLE(bytes.data() + PF::kLeafKeyLengthOffset, 2, length);
    PF::ScrambleKeyBytes(key.Bytes(), bytes.data() + PF::kLeafFixedSize, length);
    return WriteAt(offset, bytes.data(), bytes.size());
}

// Like WriteLeaf, takes offset 0 as a request to append and returns the chosen place in it.
bool PatriciaIndex::WriteInternal(int32_t bitIndex, uint32_t child0, uint32_t child1, uint32_t& offset)
{
    if (offset == 0)
        offset = static_cast<uint32_t>(FileSize());
    uint8_t bytes[PF::kInternalNodeSize];
    bytes[0] = PF::kInternalMark;
    JDPutLE(bytes + 1, 3, bitIndex < 0 ? PF::kHeadBitIndex24 : static_cast<uint32_t>(bitIndex));
    JDPutLE(bytes + 4, 4, child0);
    JDPutLE(bytes + 8, 4, child1);
    return WriteAt(offset, bytes, sizeof bytes);
}

bool PatriciaIndex::UpdateNodeAndFreeList(const PatriciaNodeView& node)
{
    // The header block is rewritten only when cells were taken from the list or returned to it.
    const uint32_t before = freeCellHead_;
    if (!UpdateNode(node, freeCellHead_))
        return false;
    return freeCellHead_ == before || WriteFreeLists();
}

// Rewrites a node in place: child links for internal and format 0 nodes, the record list for
// leaves and format 0 nodes. Key and bit index are never changed. freeCells is the head of the
// free cell list, which the caller must store if it changes.
bool PatriciaIndex::UpdateNode(const PatriciaNodeView& node, uint32_t& freeCells)
{
    const bool format1 = NodeFormat1();
    uint32_t position = node.location.offset;
    // In format 1 a leaf's first record lies at 1 and an internal node's links at 4. In format 0
    // the links at 4 are followed by the record at 12.
    if (format1)
        position += node.leaf ? 1 : 4;
    else
        position += 4;
    if (!(format1 && node.leaf)) {
        if (!WriteWord(position, node.child[0].offset) || !WriteWord(position + 4, node.child[1].offset))
            return false;
        position += 8;
        if (format1)
            return true;
    }
    if (node.records.empty())
        return false;
    if (!WriteWord(position, node.records[0]))
        return false;
    // link is the place that holds the offset of the next cell: first the field in the node, then
    // the second word of the last cell used.
    uint32_t link = position + 4;
    uint32_t cell = 0;
    if (!ReadWord(link, cell))
        return false;
    for (size_t i = 1; i < node.records.size(); ++i) {
        // Existing cells are overwritten in order before new ones are taken, so a list of
        // unchanged length needs no further space.
        if (cell != 0) {
            if (cell < PF::kHeaderSize || !WriteWord(cell, node.records[i]))
                return false;
            link = cell + 4;
            if (!ReadWord(link, cell))
                return false;
            continue;
        }
        uint32_t taken = freeCells;
        if (taken != 0) {
            // The cell's second word names the next free cell; it must be read before the cell is
            // overwritten below.
            if (taken < PF::kHeaderSize || !ReadWord(taken + 4, freeCells))
                return false;
        } else {
            taken = static_cast<uint32_t>(FileSize());
        }
        uint8_t bytes[PF::kChainCellSize] = {};
        JDPutLE(bytes, 4, node.records[i]);
        if (!WriteWord(link, taken) || !WriteAt(taken, bytes, sizeof bytes))
            return false;
        link = taken + 4;
    }
    if (cell == 0)
        return true;
    // Cells left over go back to the free list when their chain is short.
    if (!WriteWord(link, 0))
        return false;
    // A list shrinking from 3 records to 2 leaves one cell over: its link becomes the old free
    // head and freeCells then names it. The loop looks for the end of the rest through at most 10
    // cells; a longer rest is cut off and not put on the free list.
    uint32_t last = cell;
    for (int steps = 0; steps < 10; ++steps) {
        uint32_t next = 0;
        if (last < PF::kHeaderSize || !ReadWord(last + 4, next))
            return false;
        if (next == 0) {
            if (!WriteWord(last + 4, freeCells))
                return false;
            freeCells = cell;
            return true;
        }
        last = next;
    }
    return true;
}

// ---------------------------------------------------------------- removing

bool PatriciaIndex::Remove(const PatriciaKey& key, uint32_t value)
{
    // Only format 1 can give up nodes. In format 0 a node both tests a bit and holds a key that
    // other links may lead to.
    if (mode_ != kFile || !NodeFormat1() || !writable_)
        return false;
    nodeBudget_ = FileSize() / 4 + 4096;
    damaged_ = false;

    PatriciaNodeView grandparent;
    PatriciaNodeView parent;
    PatriciaNodeView current;
    if (!LoadRoot(parent) || !LoadChild(parent, 0, current))
        return false;
    grandparent = parent;
    int side = PatriciaKey::kNone;
    int b = PatriciaKey::kNone;
    while (parent.bitIndex < current.bitIndex) {
        // Shifts the window of three nodes: side is the side of parent under grandparent, and b
        // that of current under parent. While grandparent is the head, side is still kNone and
        // child 0 is meant.
        grandparent = parent;
        parent = current;
        side = b;
        b = key.Bit(current.bitIndex);
        // Unlike in Insert, a missing bit ends the work, since the key cannot be stored below.
        if (b == PatriciaKey::kNone || !LoadChild(parent, b, current))
            return false;
    }
    // In a sound trie the head's child 0 is an internal node or the head itself,
    // so a leaf is only reached after at least one tested bit. A damaged head
    // linking straight to a leaf leaves no parent side to splice.
    if (current.leaf && b == PatriciaKey::kNone) {
        damaged_ = true;
        return false;
    }
    if (!current.leaf || !LoadKey(current) || !(current.key == key))
        return false;
    const auto found = std::find(current.records.begin(), current.records.end(), value);
    if (found == current.records.end())
        return false;

    // The key keeps other values, so only the first occurrence of value goes and the nodes stay.
    if (current.records.size() > 1) {
        current.records.erase(found);
        return UpdateNodeAndFreeList(current) && Flush();
    }
    // The parent tested a bit only to separate this leaf from its sibling, so the sibling takes
    // its place. For the last key of all, the parent tests bit 0 and the sibling is the head, so
    // the head again links to itself.
    SetChild(grandparent, side == PatriciaKey::kNone ? 0 : side, parent.child[1 - b]);
    uint32_t unusedCells = 0;
    // The link is changed before the nodes are freed: FreeNode overwrites their first bytes, and a
    // walk must not reach them any more.
    return UpdateNode(grandparent, unusedCells) && FreeNode(parent.location.offset, false, 0) &&
           FreeNode(current.location.offset, true, current.key.Length()) && Flush();
}

// Puts a node at the front of its free list by writing the old head into its first four bytes. A
// leaf's key length at offset 9 survives this, and AllocLeaf reads it.
bool PatriciaIndex::FreeNode(uint32_t offset, bool leaf, uint32_t keyLength)
{
    if (leaf) {
        if (keyLength == 0 || freeLeafHeads_.empty())
            return true;
        // Key length 3 goes to list 2. With 20 lists, lengths of 20 and more all share list 19.
        const size_t k = std::min<size_t>(keyLength - 1, freeLeafHeads_.size() - 1);
        if (!WriteWord(offset, freeLeafHeads_[k]))
            return false;
        freeLeafHeads_[k] = offset;
    } else {
        if (!WriteWord(offset, freeInternalHead_))
            return false;
        freeInternalHead_ = offset;
    }
    return WriteFreeLists();
}

// Takes the first free internal slot. A result of 0 means that none is free while ok is true, and
// that the file failed when ok is false.
uint32_t PatriciaIndex::AllocInternal(bool& ok)
{
    ok = true;
    const uint32_t slot = freeInternalHead_;
    if (slot == 0)
        return 0;
    ok = slot >= PF::kHeaderSize && ReadWord(slot, freeInternalHead_) && WriteFreeLists();
    return ok ? slot : 0;
}

// Finds a free leaf slot that holds keyLength bytes, or gives 0 so that the caller appends; ok
// tells a failure from an empty list.
uint32_t PatriciaIndex::AllocLeaf(uint32_t keyLength, bool& ok)
{
    ok = true;
    const size_t count = freeLeafHeads_.size();
    if (keyLength == 0 || count == 0)
        return 0;
    const size_t k = std::min<size_t>(keyLength - 1, count - 1);
    uint32_t& head = freeLeafHeads_[k];
    if (head == 0)
        return 0;
    // The first slot fits without a look at its size: the lists before the last hold one length
    // each, and slots in the last have at least count key bytes.
    if (keyLength <= count) {
        const uint32_t slot = head;
        ok = slot >= PF::kHeaderSize && ReadWord(slot, head) && WriteFreeLists();
        return ok ? slot : 0;
    }
    // Longer keys share the last list with slots of various sizes, so the first one that is large
    // enough is taken. A key of 30 bytes passes over a slot of 25 and takes one of 40.
    uint32_t previous = 0;
    for (uint32_t slot = head; slot != 0;) {
        uint8_t fixed[PF::kLeafFixedSize];
        if (nodeBudget_ == 0 || slot < PF::kHeaderSize || !ReadAt(slot, fixed, sizeof fixed)) {
            ok = false;
            return 0;
        }
        --nodeBudget_;
        const uint32_t next = JDGetLE(fixed, 4);
        if (keyLength <= JDGetLE(fixed + PF::kLeafKeyLengthOffset, 2)) {
            // The first slot is unlinked in the header block, a later one in the slot before it.
            if (previous == 0) {
                head = next;
                ok = WriteFreeLists();
            } else {
                ok = WriteWord(previous, next);
            }
            return ok ? slot : 0;
        }
        previous = slot;
        slot = next;
    }
    return 0;
}

// ---------------------------------------------------------------- cached top levels

bool PatriciaIndex::CacheTopLevels(int32_t maxBit)
{
    // Accepts an index that is cached already, which allows a rebuild with another depth.
    if (mode_ != kFile && mode_ != kFileCached)
        return false;
    nodeBudget_ = FileSize() / 4 + 4096;
    damaged_ = false;
    bool ok = true;
    std::vector<CacheNode> previous;
    // The old pool is set aside and put back on failure, so the index keeps working with what it
    // had.
    previous.swap(cachePool_);
    BuildCacheNode(headOffset_, maxBit, ok);
    if (!ok) {
        cachePool_.swap(previous);
        return false;
    }
    cachePool_.shrink_to_fit();
    // From here LoadRoot and LoadChild use the pool, and Insert and Remove refuse to work.
    mode_ = kFileCached;
    return true;
}

// Adds the node at offset, then those of its children that may be mirrored, and returns its pool
// position. A failure is told by ok alone, since 0 is also the position of the head.
uint32_t PatriciaIndex::BuildCacheNode(uint32_t offset, int32_t maxBit, bool& ok)
{
    PatriciaNodeView node;
    if (!ReadNode(offset, node, false)) {
        ok = false;
        return 0;
    }
    const auto position = static_cast<uint32_t>(cachePool_.size());
    cachePool_.emplace_back();
    // The pool is indexed anew for each access, because the recursive calls below may move it.
    cachePool_[position].bitIndex = node.bitIndex;
    cachePool_[position].offset = offset;
    for (int i = 0; i < 2; ++i) {
        cachePool_[position].child[i] = node.child[i].offset;
        // The node that first exceeds maxBit is still in the pool, but its children stay in the
        // file.
        if (node.bitIndex > maxBit)
            continue;
        PatriciaNodeView child;
        if (!ReadNode(node.child[i].offset, child, false)) {
            ok = false;
            return 0;
        }
        // Leaves and upward links are not mirrored; following upward links would also make the
        // recursion endless.
        if (child.bitIndex <= node.bitIndex)
            continue;
        const uint32_t sub = BuildCacheNode(node.child[i].offset, maxBit, ok);
        if (!ok)
            return 0;
        cachePool_[position].sub[i] = sub + 1;
    }
    return position;
}

// ---------------------------------------------------------------- key trie

struct PatriciaIndex::TrieKey {
    uint32_t begin = 0;  // in the bytes of all keys
    uint32_t length = 0;
    // Position of the key's first value or, from kTrieManyValues values on, of a word that holds
    // their number and stands before them.
    uint32_t valueBase = 0;
    uint32_t valueCount = 0;
};

size_t PatriciaIndex::MemoryBytes() const
{
    // Counts capacities instead of sizes, as that is the memory the vectors hold.
    return cachePool_.capacity() * sizeof(CacheNode) + trieNodes_.capacity() * sizeof(TrieNode) +
           trieLabels_.capacity() + trieTails_.capacity() + trieValues_.capacity() * sizeof(uint32_t) +
           trieWide_.capacity() * sizeof(uint64_t);
}

namespace {

// The slot of a wide node's child in a table of 2^(64 - shift) entries.
inline size_t TrieWideSlot(uint64_t wanted, uint32_t shift)
{
    // Multiplies the upper half, which holds node and label, and keeps the top bits of the
    // product, where the input bits are mixed best.
    return static_cast<size_t>(((wanted >> 32) * 0x9E3779B97F4A7C15u) >> shift);
}

}  // namespace

void PatriciaIndex::ClearKeyTrie()
{
    trieNodes_ = {};
    trieLabels_ = {};
    trieTails_ = {};
    trieValues_ = {};
    trieWide_ = {};
    trieWideShift_ = 0;
}

// Builds one open-addressing table for the children of all nodes too wide to be scanned. It reads
// the finished nodes and labels, so it must run after they are complete, and node numbers must fit
// in 24 bits.
void PatriciaIndex::BuildTrieWide()
{
    size_t children = 0;
    for (const TrieNode& node : trieNodes_)
        if (node.childCount > kTrieScanLimit)
            children += node.childCount;
    // At most half full, so that a miss meets a free entry soon.
    uint32_t bits = 1;
    // 300 such children need 600 places, which gives 1024 entries (bits 10, shift 54). Without
    // wide nodes a table of 2 free entries remains.
    while ((size_t{1} << bits) < 2 * children)
        ++bits;
    trieWide_.assign(size_t{1} << bits, kTrieNoEntry);
    trieWideShift_ = 64 - bits;
    const size_t mask = trieWide_.size() - 1;
    for (size_t n = 0; n < trieNodes_.size(); ++n) {
        const TrieNode& node = trieNodes_[n];
        if (node.childCount <= kTrieScanLimit)
            continue;
        for (uint32_t c = node.childBase; c < node.childBase + node.childCount; ++c) {
            // The upper half of an entry is node and label, the lower half the child's number:
            // child 40 of node 5 under 0x61 is stored as 0x0000056100000028.
            const uint64_t wanted = static_cast<uint64_t>(static_cast<uint32_t>(n) << 8 | trieLabels_[c]) << 32;
            size_t i = TrieWideSlot(wanted, trieWideShift_);
            while (trieWide_[i] != kTrieNoEntry)
                i = (i + 1) & mask;
            trieWide_[i] = wanted | c;
        }
    }
}

// Gives the child of node under byte, or null. Narrow nodes are scanned and wide ones looked up in
// trieWide_; both must use the same kTrieScanLimit as BuildTrieWide.
inline const PatriciaIndex::TrieNode* PatriciaIndex::TrieChild(const TrieNode* node, uint8_t byte) const
{
    const TrieNode* nodes = trieNodes_.data();
    if (node->childCount <= kTrieScanLimit) {
        // Few children: their labels are side by side in byte order.
        const uint8_t* labels = trieLabels_.data();
        const uint8_t* label = labels + node->childBase;
        const uint8_t* end = label + node->childCount;
        while (label != end && *label < byte)
            ++label;
        if (label == end || *label != byte)
            return nullptr;
        // Labels and nodes are parallel arrays, so the position of a label is also the number of
        // its node.
        return nodes + (label - labels);
    }
    const uint64_t wanted = static_cast<uint64_t>(static_cast<uint32_t>(node - nodes) << 8 | byte) << 32;
    const size_t mask = trieWide_.size() - 1;
    // Probes in the same order as the insertion. The table is at most half full, so a free entry
    // ends the search for a missing child.
    for (size_t i = TrieWideSlot(wanted, trieWideShift_);; i = (i + 1) & mask) {
        const uint64_t entry = trieWide_[i];
        if ((entry & 0xFFFFFFFF00000000u) == wanted)
            return nodes + static_cast<uint32_t>(entry);
        if (entry == kTrieNoEntry)
            return nullptr;
    }
}

// Follows key byte by byte from node 0 and reports each stored key met on the way, or only the
// full one in exact mode. Returns how many leading bytes matched. With "car" and "card" stored, a
// prefix search for "cards" reports lengths 3 and 4 and returns 4.
template <typename Sink>
size_t PatriciaIndex::TrieSearch(const uint8_t* key, size_t length, int searchMode, Sink report) const
{
    const bool prefixes = searchMode != kExact;
    const TrieNode* node = trieNodes_.data();
    size_t at = 0;
    for (;;) {
        // The root stands for the empty key, so nothing is reported at position 0.
        if (node->valueCount != 0 && at > 0 && (prefixes || at == length)) {
            const uint32_t* values = trieValues_.data() + node->valueBase;
            uint32_t count = node->valueCount;
            // The node's count field is too small here; the real number stands in front of the
            // values.
            if (count == kTrieManyValues)
                count = *values++;
            report(static_cast<uint32_t>(at), values, count);
        }
        if (at == length || node->childCount == 0)
            return at;
        node = TrieChild(node, key[at]);
        if (node == nullptr)
            return at;
        ++at;
        const uint32_t tail = node->tailLength;
        if (tail != 0) {
            const uint8_t* tailBytes = trieTails_.data() + node->tailBase;
            const size_t room = std::min<size_t>(tail, length - at);
            size_t i = 0;
            while (i < room && key[at + i] == tailBytes[i])
                ++i;
            // Either a byte differs or the key ends inside the tail. A stored key can end only
            // after a node's tail, so there is nothing to report.
            if (i < tail)
                return at + i;
            at += tail;
        }
    }
}

// Collects the two-byte sequences that can follow the first bytes of key in stored keys, as first
// byte * 256 + second. With "cards" and "carts" stored, "ca" gives 0x7264 and 0x7274. False means
// that the list is not usable: no such path, a key that ends after the first of the two bytes, or
// more than limit pairs. Some pairs may have been appended by then.
bool PatriciaIndex::TrieNextPairs(std::string_view key, std::size_t bytes, std::vector<uint16_t>& pairs,
                                  std::size_t limit) const
{
    if (trieNodes_.empty() || bytes > key.size())
        return false;
    const TrieNode* node = trieNodes_.data();
    uint32_t tailAt = 0;
    for (size_t at = 0; at < bytes; ++at) {
        const auto byte = static_cast<uint8_t>(key[at]);
        // tailAt counts the bytes of the current node's tail already passed; a child is entered
        // only when the tail is used up.
        if (tailAt < node->tailLength) {
            if (trieTails_[node->tailBase + tailAt] != byte)
                return false;
            ++tailAt;
        } else {
            node = TrieChild(node, byte);
            if (node == nullptr)
                return false;
            tailAt = 0;
        }
    }
    const size_t start = pairs.size();
    // The pairs that begin with first, where a walk stands at tailAt of next after it.
    auto addAfter = [&](uint8_t first, const TrieNode& next, uint32_t tailAt) {
        const uint16_t high = static_cast<uint16_t>(first << 8);
        if (tailAt < next.tailLength) {
            pairs.push_back(high | trieTails_[next.tailBase + tailAt]);
        } else {
            // A key that ends after one further byte has no second byte, so pairs could not
            // describe it.
            if (next.valueCount != 0)
                return false;
            for (uint32_t c = next.childBase; c < next.childBase + next.childCount; ++c)
                pairs.push_back(high | trieLabels_[c]);
        }
        return pairs.size() - start <= limit;
    };
    // Inside a tail only one byte can come next, so there is a single first byte to expand.
    if (tailAt < node->tailLength)
        return addAfter(trieTails_[node->tailBase + tailAt], *node, tailAt + 1);
    // Siblings lie in the order of their labels.
    for (uint32_t c = node->childBase; c < node->childBase + node->childCount; ++c) {
        if (!addAfter(trieLabels_[c], trieNodes_[c], 0))
            return false;
    }
    return true;
}

// Fills one node from the sorted keys [first, last) and recurses into its children. The order of
// the keys is a precondition: grouping looks only at neighbours, and the labels come out
// ascending, as TrieChild needs.
void PatriciaIndex::BuildTrieNode(uint32_t node, const std::vector<TrieKey>& keys, const std::string& bytes,
                                  size_t first, size_t last, uint32_t depth)
{
    // Every key in [first, last) begins with the node's depth bytes; the one that ends here sorts
    // first.
    if (first < last && keys[first].length == depth) {
        const TrieKey& key = keys[first];
        trieNodes_[node].valueBase = key.valueBase;
        // The count stops at kTrieManyValues, which tells readers to take the number from the
        // value array.
        trieNodes_[node].valueCount = static_cast<uint8_t>(std::min<uint32_t>(key.valueCount, kTrieManyValues));
        ++first;
    }
    auto byteAt = [&](size_t k, uint32_t at) { return static_cast<uint8_t>(bytes[keys[k].begin + at]); };
    // The children of the node side by side, then each child's own subtree.
    struct Group {
        size_t first, last;
    };
    std::vector<Group> groups;
    for (size_t k = first; k < last;) {
        size_t end = k + 1;
        while (end < last && byteAt(end, depth) == byteAt(k, depth))
            ++end;
        groups.push_back({k, end});
        k = end;
    }
    const auto base = static_cast<uint32_t>(trieNodes_.size());
    trieNodes_[node].childBase = base;
    trieNodes_[node].childCount = static_cast<uint16_t>(groups.size());
    // All children get their places before any grandchild, so they lie side by side and behind
    // their parent. Growing may move the nodes, so no reference to a node is held across this
    // line.
    trieNodes_.resize(base + groups.size());
    trieLabels_.resize(base + groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        const TrieKey& low = keys[groups[g].first];
        const TrieKey& high = keys[groups[g].last - 1];
        // Sorted keys share with the first and the last of their group what they all share.
        uint32_t common = depth + 1;
        while (common < low.length && common < high.length && byteAt(groups[g].first, common) ==
                                                                  byteAt(groups[g].last - 1, common))
            ++common;
        TrieNode& child = trieNodes_[base + g];
        trieLabels_[base + g] = byteAt(groups[g].first, depth);
        child.tailBase = static_cast<uint32_t>(trieTails_.size());
        // For "car" and "card" below the root, common grows from 1 to 3: the label is "c" and the
        // tail "ar", 3 - 0 - 1 = 2 bytes. It stops at the shorter key's end, so "car" ends exactly
        // at this node.
        child.tailLength = static_cast<uint8_t>(common - depth - 1);
        trieTails_.insert(trieTails_.end(), bytes.begin() + low.begin + depth + 1, bytes.begin() + low.begin + common);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        const uint32_t child = base + static_cast<uint32_t>(g);
        BuildTrieNode(child, keys, bytes, groups[g].first, groups[g].last,
                      depth + 1 + trieNodes_[child].tailLength);
    }
}

// Builds the byte-wise trie from a walk over the whole index and checks it against that index.
// Writable indexes are refused, since later inserts would not reach the trie. On failure the trie
// is empty and searches keep using the file.
bool PatriciaIndex::BuildKeyTrie()
{
    ClearKeyTrie();
    if ((mode_ != kFileCached && mode_ != kFile) || writable_)
        return false;
    // The walk gives the keys in byte order, a key before its extensions, and each key's values
    // in stored order; anything else means a damaged file, which keeps its plain walks.
    struct Collector : PatriciaHitFunc {
        std::string bytes;
        std::vector<TrieKey> keys;
        std::vector<uint32_t> values;
        bool ordered = true;
        bool operator()(const PatriciaKey& key, uint32_t value) override
        {
            const std::string_view view = key.View();
            const std::string_view last =
                keys.empty() ? std::string_view() : std::string_view(bytes).substr(keys.back().begin, keys.back().length);
            if (keys.empty() || view != last) {
                if (!keys.empty() && !(last < view)) {
                    ordered = false;
                    return false;
                }
                // Room for the count of a key with many values.
                keys.push_back({static_cast<uint32_t>(bytes.size()), key.Length(),
                                static_cast<uint32_t>(values.size()), 0});
                bytes.append(view);
            }
            TrieKey& current = keys.back();
            // The value that brings a key to kTrieManyValues first gets a word inserted before the
            // key's values. The key is the last one so far, so only its own values move and the
            // bases of earlier keys stay right. From then on the count is written there with each
            // value.
            if (current.valueCount == kTrieManyValues - 1u)
                values.insert(values.begin() + current.valueBase, 0);
            ++current.valueCount;
            values.push_back(value);
            if (current.valueCount >= kTrieManyValues)
                values[current.valueBase] = current.valueCount;
            return true;
        }
    } collector;
    const int32_t limit = hitLimit_;
    hitLimit_ = 0;
    // All keys are extensions of the empty key, so this walk visits the entire trie.
    const bool ok = SearchNode(PatriciaKey(std::string_view()), kExtensions, collector);
    hitLimit_ = limit;
    // TrieKey stores positions as 32 bits, which larger arrays would not fit.
    if (!ok || !collector.ordered || collector.bytes.size() > UINT32_MAX || collector.values.size() > UINT32_MAX)
        return false;
    // A trie of n keys has at most 2n nodes: each key ends at one, and each branch adds one.
    trieNodes_.reserve(2 * collector.keys.size() + 1);
    trieLabels_.reserve(2 * collector.keys.size() + 1);
    trieTails_.reserve(collector.bytes.size());
    trieNodes_.resize(1);
    trieLabels_.assign(1, 0);
    trieValues_ = std::move(collector.values);
    BuildTrieNode(0, collector.keys, collector.bytes, 0, collector.keys.size(), 0);
    // The wide nodes' table names a node in 24 bits.
    if (trieNodes_.size() >= (uint32_t{1} << 24)) {
        ClearKeyTrie();
        return false;
    }
    BuildTrieWide();
    // A damaged file can hold every key in order and still lead a search astray: the trie is kept
    // only when the walk of every key finds the same keys and values as the trie does. (The walk
    // of a key reports its prefixes and the key itself, the latter as an exact search would.)
    std::vector<PatriciaHit> walked;
    std::vector<PatriciaHit> fromTrie;
    for (const TrieKey& key : collector.keys) {
        const PatriciaKey query(collector.bytes.data() + key.begin, key.length);
        walked.clear();
        fromTrie.clear();
        PatriciaHitFuncStd hitFunc(walked, 0);
        nodeBudget_ = FileSize() / 4 + 4096;
        damaged_ = false;
        // Calls SearchPrefixes directly because SearchNode could answer from the new trie and so
        // compare it with itself.
        const bool walkOk = SearchPrefixes(query, kPrefixes, hitFunc) && !damaged_;
        TrieSearch(query.Bytes(), query.Length(), kPrefixes, [&](uint32_t length, const uint32_t* values, uint32_t count) {
            for (uint32_t i = 0; i < count; ++i)
                fromTrie.push_back({values[i], length});
        });
        if (!walkOk || walked != fromTrie) {
            ClearKeyTrie();
            return false;
        }
    }
    trieNodes_.shrink_to_fit();
    trieLabels_.shrink_to_fit();
    trieTails_.shrink_to_fit();
    return true;
}

// ---------------------------------------------------------------- stored key trie

namespace {

void PutLE64(uint8_t* bytes, uint64_t value)
{
    JDPutLE(bytes, 4, static_cast<uint32_t>(value));
    JDPutLE(bytes + 4, 4, static_cast<uint32_t>(value >> 32));
}

uint64_t GetLE64(const uint8_t* bytes)
{
    return JDGetLE(bytes, 4) | static_cast<uint64_t>(JDGetLE(bytes + 4, 4)) << 32;
}

}  // namespace

// Hashes the open index file so that a stored trie can be tied to exactly these bytes. A mapped
// file needs no scratch buffer.
bool PatriciaIndex::HashFile(uint64_t& hash)
{
    constexpr size_t kPiece = size_t{1} << 16;
    std::vector<uint8_t> scratch(file_.IsMapped() ? 0 : kPiece);
    PF::TrieHash fileHash;
    // Pieces of 65536 bytes are whole numbers of 8-byte words, as TrieHash demands for all but the
    // last piece.
    for (uint64_t at = 0; at < FileSize(); at += kPiece) {
        const auto size = static_cast<size_t>(std::min<uint64_t>(kPiece, FileSize() - at));
        const uint8_t* bytes = file_.View(at, size, scratch.data());
        if (bytes == nullptr)
            return false;
        fileHash.Add(bytes, size);
    }
    hash = fileHash.Value();
    return true;
}

// Checks the numbers that the searches later use as positions without testing them again. Sums are
// taken in 64 bits so that they cannot wrap around.
bool PatriciaIndex::TrieConsistent() const
{
    const size_t nodes = trieNodes_.size();
    if (nodes == 0 || nodes >= (size_t{1} << 24) || trieLabels_.size() != nodes)
        return false;
    for (size_t n = 0; n < nodes; ++n) {
        const TrieNode& node = trieNodes_[n];
        if (node.childCount != 0) {
            // Children must lie behind their parent, so a walk moves forward and cannot run in a
            // circle.
            if (node.childBase <= n || uint64_t{node.childBase} + node.childCount > nodes)
                return false;
            // The scan in TrieChild stops at the first label that is not smaller, so labels out of
            // order would hide children.
            for (uint32_t c = node.childBase + 1; c < node.childBase + node.childCount; ++c)
                if (trieLabels_[c - 1] >= trieLabels_[c])
                    return false;
        }
        if (uint64_t{node.tailBase} + node.tailLength > trieTails_.size())
            return false;
        uint64_t first = node.valueBase;
        uint64_t count = node.valueCount;
        // The count word itself has to lie inside the array before it can be read.
        if (node.valueCount == kTrieManyValues) {
            if (first >= trieValues_.size())
                return false;
            count = trieValues_[first++];
        }
        if (first + count > trieValues_.size())
            return false;
    }
    return true;
}

// Stores the trie as name + ".idt", byte by byte in little-endian order whatever the machine.
// Nothing is written when there is no trie. LoadKeyTrie reads the parts in the same order, so the
// two must change together, with a new kTrieVersion.
bool PatriciaIndex::WriteKeyTrie(const std::string& name)
{
    uint64_t fileHash = 0;
    if (trieNodes_.empty() || !HashFile(fileHash))
        return false;
    // 17 bytes per node, 16 of fields and one label: 10 nodes, 7 tail bytes and 3 values make 48 +
    // 170 + 7 + 12 = 237 bytes.
    std::vector<uint8_t> out(PF::kTrieHeaderSize + trieNodes_.size() * (PF::kTrieNodeSize + 1) + trieTails_.size() +
                             trieValues_.size() * 4);
    uint8_t* at = out.data() + PF::kTrieHeaderSize;
    for (const TrieNode& node : trieNodes_) {
        JDPutLE(at, 4, node.childBase);
        JDPutLE(at + 4, 4, node.valueBase);
        JDPutLE(at + 8, 4, node.tailBase);
        JDPutLE(at + 12, 2, node.childCount);
        at[14] = node.tailLength;
        at[15] = node.valueCount;
        at += PF::kTrieNodeSize;
    }
    at = std::copy(trieLabels_.begin(), trieLabels_.end(), at);
    at = std::copy(trieTails_.begin(), trieTails_.end(), at);
    for (uint32_t value : trieValues_) {
        JDPutLE(at, 4, value);
        at += 4;
    }
    PF::TrieHash payloadHash;
    payloadHash.Add(out.data() + PF::kTrieHeaderSize, out.size() - PF::kTrieHeaderSize);
    uint8_t* header = out.data();
    std::memcpy(header, PF::kTrieMagic, PF::kTrieMagicSize);
    JDPutLE(header + PF::kTrieOffVersion, 4, PF::kTrieVersion);
    JDPutLE(header + PF::kTrieOffNodeCount, 4, static_cast<uint32_t>(trieNodes_.size()));
    JDPutLE(header + PF::kTrieOffTailBytes, 4, static_cast<uint32_t>(trieTails_.size()));
    JDPutLE(header + PF::kTrieOffValueCount, 4, static_cast<uint32_t>(trieValues_.size()));
    PutLE64(header + PF::kTrieOffIndexSize, FileSize());
    PutLE64(header + PF::kTrieOffIndexHash, fileHash);
    PutLE64(header + PF::kTrieOffPayloadHash, payloadHash.Value());
    const std::string path = name + PF::kTrieExtension;
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), stream) == out.size();
    // fclose stands first so that the stream is closed even after a short write, and because
    // buffered bytes may fail only there. A partial file is removed.
    if (std::fclose(stream) != 0 || !written) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// Takes over a stored trie if it belongs to the open index. The cheap checks come first, and the
// whole index is hashed only when the payload is intact. Any failure leaves no trie, so the caller
// can build one instead.
bool PatriciaIndex::LoadKeyTrie(const std::string& name)
{
    ClearKeyTrie();
    if ((mode_ != kFileCached && mode_ != kFile) || writable_)
        return false;
    JDFileAccess stored;
    uint8_t header[PF::kTrieHeaderSize];
    if (!stored.OpenRead(name + PF::kTrieExtension) || !stored.Read(0, header, sizeof header) ||
        std::memcmp(header, PF::kTrieMagic, PF::kTrieMagicSize) != 0 ||
        JDGetLE(header + PF::kTrieOffVersion, 4) != PF::kTrieVersion ||
        GetLE64(header + PF::kTrieOffIndexSize) != FileSize())
        return false;
    const uint32_t nodes = JDGetLE(header + PF::kTrieOffNodeCount, 4);
    const uint32_t tails = JDGetLE(header + PF::kTrieOffTailBytes, 4);
    const uint32_t values = JDGetLE(header + PF::kTrieOffValueCount, 4);
    const uint64_t payloadSize = uint64_t{nodes} * (PF::kTrieNodeSize + 1) + tails + uint64_t{values} * 4;
    // The counts have to account for the file's exact size. This keeps the reads below inside the
    // payload and the buffers no larger than the file warrants.
    if (stored.Size() != PF::kTrieHeaderSize + payloadSize)
        return false;
    std::vector<uint8_t> scratch(stored.IsMapped() ? 0 : payloadSize);
    const uint8_t* at = stored.View(PF::kTrieHeaderSize, payloadSize, scratch.data());
    if (at == nullptr)
        return false;
    PF::TrieHash payloadHash;
    payloadHash.Add(at, payloadSize);
    uint64_t fileHash = 0;
    if (payloadHash.Value() != GetLE64(header + PF::kTrieOffPayloadHash) || !HashFile(fileHash) ||
        fileHash != GetLE64(header + PF::kTrieOffIndexHash))
        return false;
    trieNodes_.resize(nodes);
    // Nodes are copied as a block where kTrieNodesNative allows it; the other branch reads the
    // layout written by WriteKeyTrie field by field.
    if constexpr (kTrieNodesNative) {
        if (nodes > 0)  // memcpy takes no null pointer, not even for no bytes
            std::memcpy(trieNodes_.data(), at, size_t{nodes} * PF::kTrieNodeSize);
        at += size_t{nodes} * PF::kTrieNodeSize;
    } else {
        for (TrieNode& node : trieNodes_) {
            node.childBase = JDGetLE(at, 4);
            node.valueBase = JDGetLE(at + 4, 4);
            node.tailBase = JDGetLE(at + 8, 4);
            node.childCount = static_cast<uint16_t>(JDGetLE(at + 12, 2));
            node.tailLength = at[14];
            node.valueCount = at[15];
            at += PF::kTrieNodeSize;
        }
    }
    trieLabels_.assign(at, at + nodes);
    at += nodes;
    trieTails_.assign(at, at + tails);
    at += tails;
    trieValues_.resize(values);
    // The values follow labels and tails of any length, so they may be unaligned and have to be
    // copied, not read through a cast pointer.
    if constexpr (std::endian::native == std::endian::little) {
        if (values > 0)
            std::memcpy(trieValues_.data(), at, size_t{values} * 4);
    } else {
        for (uint32_t& value : trieValues_) {
            value = JDGetLE(at, 4);
            at += 4;
        }
    }
    // The hashes speak for the bytes, not for the positions stored in them, so these are checked
    // before a search uses them.
    if (!TrieConsistent()) {
        ClearKeyTrie();
        return false;
    }
    // The table for wide nodes is not part of the file and is made anew; its 24-bit node numbers
    // were checked just before.
    BuildTrieWide();
    return true;
}
