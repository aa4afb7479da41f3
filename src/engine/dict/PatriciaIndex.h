#pragma once

// Patricia trie from byte-string keys to lists of 32-bit record values, kept
// in an ".idp" file (two node formats, see PatriciaFormat.h) or in memory.
// Not reentrant: an index and its file belong to one caller at a time.
// An index opened for reading only is mapped; one opened for writing is read
// through a page cache (dict/JDFileAccess.h). This file, its source, the file
// access and the byte-order helpers depend on nothing but the standard library
// and POSIX, so the main program can build the same code.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dict/JDFileAccess.h"
#include "dict/PatriciaFormat.h"

// A key of at most 199 bytes and its bit view: nine positions per byte, the
// first of them set exactly where the key ends.
class PatriciaKey {
public:
    static constexpr int kNone = -1;

    PatriciaKey() = default;
    PatriciaKey(const void* bytes, size_t length) { Set(bytes, length); }
    explicit PatriciaKey(std::string_view text) { Set(text.data(), text.size()); }

    // Keeps the first 199 bytes of a longer string.
    void Set(const void* bytes, size_t length);
    void Clear()
    {
        length_ = 0;
        bytes_[0] = 0;
    }

    const uint8_t* Bytes() const { return bytes_; }
    uint32_t Length() const { return length_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(bytes_), length_}; }

    // 0 or 1 at a bit position, 0 for a negative one, kNone past the end bit.
    int Bit(int32_t position) const;
    // First bit position where the two keys differ; kNone when they are equal.
    int32_t FirstDifference(const PatriciaKey& other) const;
    bool StartsWith(const PatriciaKey& prefix) const;
    bool operator==(const PatriciaKey& other) const { return View() == other.View(); }

    // Size of the format-0 key area including its 16-bit length field.
    uint32_t DiskSize() const { return PatriciaFormat::ClassicKeyAreaSize(length_, true); }

private:
    uint8_t bytes_[PatriciaFormat::kMaxKeyLength + 1] = {};
    uint32_t length_ = 0;
};

struct PatriciaHit {
    uint32_t value = 0;
    uint32_t length = 0;  // length of the matched key in bytes
    bool operator==(const PatriciaHit&) const = default;
};

// Receives the hits of a search; answers whether the search goes on.
class PatriciaHitFunc {
public:
    virtual ~PatriciaHitFunc() = default;
    virtual bool operator()(const PatriciaKey& key, uint32_t value) = 0;
};

// Appends every hit to the caller's list, up to a limit (0 = none).
class PatriciaHitFuncStd : public PatriciaHitFunc {
public:
    PatriciaHitFuncStd(std::vector<PatriciaHit>& hits, int32_t limit) : hits_(hits), limit_(limit) {}
    bool operator()(const PatriciaKey& key, uint32_t value) override;

private:
    std::vector<PatriciaHit>& hits_;
    int32_t limit_;
};

// Lists the hits of a shortest-first prefix search longest key first, keeping
// each key's records in stored order.
class PatriciaHitFuncRev : public PatriciaHitFunc {
public:
    PatriciaHitFuncRev(std::vector<PatriciaHit>& hits, int32_t limit)
        : hits_(hits), position_(hits.size()), limit_(limit) {}
    bool operator()(const PatriciaKey& key, uint32_t value) override;

private:
    std::vector<PatriciaHit>& hits_;
    size_t position_;
    uint32_t lastLength_ = 0;
    int32_t limit_;
};

class PatriciaIndex {
public:
    enum Mode { kClosed = 0, kMemory = 1, kFile = 2, kFileCached = 3 };
    enum SearchMode { kExact = 0, kPrefixes = 1, kPrefixesLongestFirst = 2, kExtensions = 3 };

    struct MemNode;
    struct CacheNode;

    // Where a node lives: a file offset, a memory node or a cache node.
    struct NodeRef {
        uint32_t offset = 0;
        MemNode* mem = nullptr;
        CacheNode* cache = nullptr;
    };

    // One node loaded for a walk.
    struct PatriciaNodeView {
        NodeRef location;
        PatriciaKey key;
        std::vector<uint32_t> records;
        int32_t bitIndex = -1;
        NodeRef child[2];
        bool cached = false;  // a cache node: key and records not loaded
        bool leaf = false;    // a format-1 leaf
    };

    PatriciaIndex();
    // Opens at once; IsOpen tells whether that succeeded.
    PatriciaIndex(const std::string& name, char modeLetter,
                  int maxVersion = PatriciaFormat::kMaxVersionEngine);
    ~PatriciaIndex();
    PatriciaIndex(const PatriciaIndex&) = delete;
    PatriciaIndex& operator=(const PatriciaIndex&) = delete;

    // Opens or creates name + ".idp". Mode letters: 'w' creates a version 0
    // file, 'W' a version 1 file, 'u' opens for update, any other letter
    // read-only. False when a file is already attached, the file cannot be
    // opened, or its header is not a Patricia header of an accepted version.
    bool Open(const std::string& name, char modeLetter,
              int maxVersion = PatriciaFormat::kMaxVersionEngine);
    // Closes what is open (writing nothing) and returns to the closed state
    // with the default header.
    void Reset();
    // Turns a reset index into a writable memory index with only its head.
    void InitMemory();
    // File modes only (again to change the depth): keeps the nodes testing bits up to maxBit in memory;
    // the index becomes read-only in effect. False on a read error.
    bool CacheTopLevels(int32_t maxBit);

    // Read-only file indexes: walks every key once and keeps them all, with their values, in a
    // byte trie in memory, through which exact and prefix searches then run without reading the
    // file. The answers stay the same: the trie is kept only when the walk met no damage and gave
    // every key once in key order. False (and no trie) otherwise.
    bool BuildKeyTrie();
    // Writes the key trie to name + ".idt", marked with this file's size and hash, so that a later
    // open loads it instead of building it. False without a key trie or when writing failed (no
    // file is then left behind).
    bool WriteKeyTrie(const std::string& name);
    // Read-only file indexes: takes the key trie from name + ".idt" instead of building it, with
    // the same answers. False (and no trie) when that file is absent or damaged, or was written for
    // other bytes than this index file's; the caller then builds the trie or does without.
    bool LoadKeyTrie(const std::string& name);
    bool HasKeyTrie() const { return !trieNodes_.empty(); }
    // Bytes held in memory beside the file: the cached top levels and the key trie.
    size_t MemoryBytes() const;

    // Adds value to the key's list, at the front or the back. False when the
    // index is not writable, the key is empty, or writing failed.
    bool Insert(const PatriciaKey& key, uint32_t value, bool front);
    // Removes one occurrence of value, and the key with its last value.
    // Writable format-1 files only; false when the pair is not stored.
    bool Remove(const PatriciaKey& key, uint32_t value);

    // Clears hits and fills them by search mode. False when the index is
    // closed or its file is damaged (the hits found before stay).
    bool Search(const PatriciaKey& key, int searchMode, std::vector<PatriciaHit>& hits);
    // The same for a key given as bytes (cut at 199 bytes); through the key trie when there is one.
    bool SearchText(std::string_view key, int searchMode, std::vector<PatriciaHit>& hits);
    // The same; when the search went through the key trie, stop is the index of the first byte of
    // key the walk could not follow (the key's length when it followed all of it), else npos. No
    // key of the index goes on from key's first stop bytes with a byte other than key's.
    bool SearchText(std::string_view key, int searchMode, std::vector<PatriciaHit>& hits, std::size_t& stop);
    bool SearchNode(const PatriciaKey& key, int searchMode, PatriciaHitFunc& hitFunc);
    // One key a search through the key trie found: its length and its values, which stay where they
    // are (and so name the key) until the index closes.
    struct KeyHits {
        uint32_t length = 0;
        const uint32_t* values = nullptr;
        uint32_t count = 0;
    };
    // SearchText through the key trie, a key at a time in the same order; false (and nothing
    // found) without a trie or for a search mode the trie does not answer.
    bool SearchTrieKeys(std::string_view key, int searchMode, std::vector<KeyHits>& keys, std::size_t& stop) const;
    // The pairs of bytes (the first * 256 + the second, in increasing order) that keys of the index
    // go on with after the first bytes of key, appended to pairs. False without a trie, when no key
    // begins with those bytes, when one ends a byte after them, or when there are more than limit
    // pairs (pairs may then hold some of them).
    bool TrieNextPairs(std::string_view key, std::size_t bytes, std::vector<uint16_t>& pairs, std::size_t limit) const;

    // Closes the file or frees the memory trie; writes nothing. False when
    // closing the stream failed.
    bool Close();

    bool IsOpen() const { return file_.IsOpen(); }
    bool IsMapped() const { return file_.IsMapped(); }
    Mode GetMode() const { return mode_; }
    int32_t Version() const { return version_; }
    bool IsWritable() const { return writable_; }
    void SetHitLimit(int32_t limit) { hitLimit_ = limit; }

private:
    bool NodeFormat1() const { return formatInfo_.nodeFormat1; }
    bool KeysScrambled() const { return keyFormat_[0] == PatriciaFormat::kKeyFormatScrambled; }
    bool IsHead(const PatriciaNodeView& node) const;

    void ResetHeader();
    bool WriteHeader();
    bool ReadHeader(int maxVersion);
    bool WriteFreeLists();

    bool LoadRoot(PatriciaNodeView& node);
    bool LoadChild(const PatriciaNodeView& parent, int side, PatriciaNodeView& child);
    bool LoadKey(PatriciaNodeView& node);
    bool ReadNode(uint32_t offset, PatriciaNodeView& node, bool withContent);
    bool ReadClassicNode(uint32_t offset, PatriciaNodeView& node, bool withContent);
    bool ReadFormat1Node(uint32_t offset, PatriciaNodeView& node, bool withContent);
    bool ReadClassicKey(uint32_t offset, PatriciaKey& key);
    bool ReadChain(uint32_t cell, std::vector<uint32_t>& records);

    bool CreateNode(const PatriciaKey& key, uint32_t value, int32_t bitIndex,
                    const NodeRef& otherChild, int otherSide, NodeRef& created);
    bool AppendClassicNode(const PatriciaKey& key, uint32_t value, int32_t bitIndex,
                           const NodeRef& otherChild, int otherSide, uint32_t& offset);
    bool WriteLeaf(const PatriciaKey& key, uint32_t value, uint32_t& offset);
    bool WriteInternal(int32_t bitIndex, uint32_t child0, uint32_t child1, uint32_t& offset);
    bool UpdateNode(const PatriciaNodeView& node, uint32_t& freeCells);
    bool UpdateNodeAndFreeList(const PatriciaNodeView& node);
    void SetChild(PatriciaNodeView& node, int side, const NodeRef& child);

    bool FreeNode(uint32_t offset, bool leaf, uint32_t keyLength);
    uint32_t AllocInternal(bool& ok);
    uint32_t AllocLeaf(uint32_t keyLength, bool& ok);

    bool SearchPrefixes(const PatriciaKey& query, int searchMode, PatriciaHitFunc& hitFunc);
    bool SearchExtensions(const PatriciaKey& query, PatriciaHitFunc& hitFunc);
    // Answers false when the search is to stop; sets damaged_ on a read error.
    bool CollectSubtree(const PatriciaKey& query, PatriciaNodeView& node, bool keyHolder,
                        PatriciaHitFunc& hitFunc);
    bool CollectChild(const PatriciaKey& query, const PatriciaNodeView& node, int side,
                      PatriciaHitFunc& hitFunc);
    bool Report(const PatriciaNodeView& node, PatriciaHitFunc& hitFunc);

    // Appends the cache node of offset (and of its cached children) to the pool; its position.
    uint32_t BuildCacheNode(uint32_t offset, int32_t maxBit, bool& ok);
    const CacheNode* CacheChild(const CacheNode& node, int side) const;
    void FreeMemoryTrie();

    // Every read is checked against the file length (dict/JDFileAccess.h).
    bool ReadAt(uint32_t offset, uint8_t* bytes, size_t size);
    bool WriteAt(uint32_t offset, const uint8_t* bytes, size_t size);
    bool ReadWord(uint32_t offset, uint32_t& value);
    bool WriteWord(uint32_t offset, uint32_t value);
    bool Flush();
    uint64_t FileSize() const { return file_.Size(); }

    JDFileAccess file_;

    // Header.
    int32_t version_ = 0;
    int32_t reserved_ = 0;
    uint32_t headOffset_ = PatriciaFormat::kHeaderSize;
    uint8_t keyFormat_[PatriciaFormat::kBlockSize] = {PatriciaFormat::kKeyFormatScrambled};
    uint8_t reservedBlock_[PatriciaFormat::kBlockSize] = {};
    uint32_t freeListOffset_ = 0;
    uint32_t freeCellHead_ = 0;
    uint32_t freeInternalHead_ = 0;
    std::vector<uint32_t> freeLeafHeads_;

    struct PatriciaFormatInfo {
        const uint8_t* keyFormat = nullptr;
        const uint8_t* reservedBlock = nullptr;
        bool nodeFormat1 = false;
    } formatInfo_;

    NodeRef root_;
    // The cached nodes side by side, the root first: a walk over them stays in few cache lines.
    std::vector<CacheNode> cachePool_;
    Mode mode_ = kClosed;
    bool writable_ = false;
    int32_t hitLimit_ = 0;

    // The key trie: nodes in blocks of siblings (the children of a node side by side, their labels
    // in trieLabels_ at the same positions), each node with the bytes that follow its label up to
    // the next branch or key end, and the values of the key that ends at it.
    struct TrieNode {
        uint32_t childBase = 0;
        uint32_t valueBase = 0;
        uint32_t tailBase = 0;
        uint16_t childCount = 0;
        uint8_t tailLength = 0;
        uint8_t valueCount = 0;  // kTrieManyValues: the count is stored at valueBase
    };
    static constexpr uint8_t kTrieManyValues = 255;
    // Whether a stored node (PatriciaFormat: 32-bit child, value and tail bases, 16-bit child count,
    // 8-bit tail length and value count, little-endian) is the image of a TrieNode here: then a
    // stored trie's nodes are copied whole, where decoding them field by field took most of the
    // engine's start.
    static constexpr bool kTrieNodesNative = std::endian::native == std::endian::little &&
                                             sizeof(TrieNode) == 16 && offsetof(TrieNode, valueBase) == 4 &&
                                             offsetof(TrieNode, tailBase) == 8 && offsetof(TrieNode, childCount) == 12 &&
                                             offsetof(TrieNode, tailLength) == 14 && offsetof(TrieNode, valueCount) == 15;
    std::vector<TrieNode> trieNodes_;
    std::vector<uint8_t> trieLabels_;
    std::vector<uint8_t> trieTails_;
    std::vector<uint32_t> trieValues_;
    // A node of more children than this finds its child through trieWide_ instead of scanning its labels:
    // the nodes near the root and after a lead byte have dozens, and a search passes several of them.
    static constexpr uint16_t kTrieScanLimit = 8;
    // The children of the wide nodes, open-addressed by node and label: (node << 8 | label) << 32 | child,
    // kTrieNoEntry where free; size a power of two.
    static constexpr uint64_t kTrieNoEntry = ~uint64_t{0};
    std::vector<uint64_t> trieWide_;
    uint32_t trieWideShift_ = 0;
    void BuildTrieWide();
    void ClearKeyTrie();
    // The hash of the whole index file (PatriciaFormat::TrieHash); false when it cannot be read.
    bool HashFile(uint64_t& hash);
    // Whether every node's children, tail and values lie inside the trie, its children in
    // increasing label order: what a search and the wide table rely on.
    bool TrieConsistent() const;
    struct TrieKey;
    void BuildTrieNode(uint32_t node, const std::vector<TrieKey>& keys, const std::string& bytes, size_t first,
                       size_t last, uint32_t depth);
    bool TrieUsable(int searchMode) const
    {
        return !trieNodes_.empty() && hitLimit_ == 0 && (searchMode == kExact || searchMode == kPrefixes);
    }
    // Calls report(length, values, count) for each key the search finds, in the walk's order, and
    // answers the index of the first byte of key the walk could not follow (length when none).
    template <typename Sink>
    size_t TrieSearch(const uint8_t* key, size_t length, int searchMode, Sink report) const;
    // The child of node by the byte that leads to it, or null.
    const TrieNode* TrieChild(const TrieNode* node, uint8_t byte) const;

    // Guards the walks of a damaged file: a search reads at most this many
    // nodes, and a failed read marks the search damaged.
    uint64_t nodeBudget_ = 0;
    bool damaged_ = false;
};
