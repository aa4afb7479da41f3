#pragma once

#include "base/LargePageAllocator.h"
#include "dict/JDOrigin.h"
#include "dict/JDRecord.h"
#include "entry/JDEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class JDBase;
class JDDictSet;
class JDMemory;

// One record a prefix look-up of the dictionary set found: the record, the origin of its slot, the
// matched length in bytes and its decoded entry (null when the record is refused). Both stay valid
// until the cache forgets the sentence's look-ups: a read-only file's are kept in the cache across
// sentences, any other's for the sentence. A hit is a plain value, copied freely.
struct MorphLookupHit {
    // What the lattice makes of the record: nothing (an internal name, a refused record), a word
    // sequence, a word attached to its position, a pattern entry or an ordinary word.
    enum Kind : std::uint8_t { kSkip, kSequence, kAttached, kPattern, kWord };
    const JDRecord* record = nullptr;
    JDOrigin origin;
    std::int32_t matchedBytes = 0;
    const JDEntry* entry = nullptr;
    Kind kind = kSkip;
    bool loose = false;  // the record's tolerant match
    bool sentenceOnly = false;  // record and entry are the sentence's own, not kept across sentences
    // The flags a candidate of the entry takes from it (MorphCandidate::EntryFlagsOf).
    std::uint32_t entryFlags = 0;
};

// What the lattice asks of the dictionary set, remembered so that it is asked once.
//
// The analyzer looks up the text at every position in every attempt, and most sentences take two
// attempts over nearly the same text: the prefix look-ups of one sentence are kept until the next
// sentence (the dictionaries do not change while one sentence is analysed). Decoding a record into
// an entry costs about as much as finding it; the entries of read-only dictionary files (the
// system dictionaries) are kept across sentences by file and record offset, for as long as the
// file object lives. Writable and memory dictionaries are decoded afresh for each sentence.
//
// Most keys of a sentence are new, but the dictionaries look at few of their bytes: when every slot
// of the set tells which first bytes of the key decided its hits (read-only files, and the memory
// dictionary), and all the hits are kept records, the list is kept across sentences under those
// bytes and serves every later key that begins with them (or, where the end of the key decided them,
// that key alone), for as long as the set's slots stay the same, the memory dictionary is not
// changed and no kept record or entry is made again.
// Not thread-safe: one per analyzer.
class MorphLookupCache {
public:
    // The prefix hits of key, in the set's order; the list stays valid until Forget.
    std::span<const MorphLookupHit> Prefixes(JDDictSet& set, std::string_view key, std::int32_t options);
    // Fetches the first memo of the kept lists that Prefixes reads for key (options as for Prefixes),
    // well before the look-up: the lattice asks it for every position of a text at once, so that the
    // reads of the memo, which lies in several megabytes, overlap. Changes nothing.
    [[gnu::always_inline]] void PrefetchFirstStretch(std::string_view key, std::int32_t options) const
    {
        if (key.empty())
            return;
        for (const ResultRoot& root : m_resultRoots) {
            if (root.options == options) {
                if (!root.memo.empty())
                    __builtin_prefetch(&root.memo[MemoBucketOf(MemoTag(kMemoRoot, key, 0))]);
                return;
            }
        }
    }
    // Drops the look-ups of the sentence (the entries of read-only files stay).
    void Forget();
    // Changes whenever a record or entry that a hit kept across sentences (not sentenceOnly) points at
    // may be made again or freed: while it stays the same, such hits point at the same records and
    // entries, unchanged.
    std::uint64_t KeptEpoch() const { return m_keyDrops; }
    // The number of the list kept across sentences that the last Prefixes returned, or kNotKeptList
    // when it returned a list of the sentence's own. A number names the same hits at the same place
    // for as long as KeptListsEpoch stays the same.
    static constexpr std::uint32_t kNotKeptList = 0xFFFFFFFFu;
    std::uint32_t LastKeptList() const { return m_lastKeptList; }
    // Changes whenever the lists kept across sentences are dropped.
    std::uint64_t KeptListsEpoch() const { return m_keptListDrops; }
    // Whether the kept list the last Prefixes returned was decided by the key's first kStretchBytes
    // alone, with whether the key goes on past them (or where it ends, when it does not): then every
    // key that agrees on those takes a list of the same hits, for as long as KeptListsServe and
    // KeptListsEpoch stays the same.
    static constexpr std::size_t kStretchBytes = 8;
    bool LastDecidedByStretch() const { return m_lastByStretch; }
    // Whether the lists kept across sentences serve the look-ups of set (the same slots as they were
    // made with, nothing they point at made again since).
    bool KeptListsServe(const JDDictSet& set) { return ResultsServe(set); }
    // Drops everything.
    void Clear();

    // Cap of the kept entries of read-only files; Forget empties the store once it is reached.
    static constexpr std::size_t kMaxKeptEntries = 50000;
    // Cap of the hits kept by key (below); Forget drops them all once it is reached.
    static constexpr std::size_t kMaxKeptKeyHits = 100000;
    // Caps of the lists kept across sentences by their deciding bytes, and of the trie nodes and edges
    // that lead to them; Forget drops them all once one is reached.
    static constexpr std::size_t kMaxKeptResults = 200000;
    static constexpr std::size_t kMaxKeptResultNodes = 1000000;
    static constexpr std::size_t kMaxKeptResultEdges = 2000000;
    // Longer deciding bytes are not kept.
    static constexpr std::size_t kMaxResultBytes = 127;

private:
    // One record of a read-only file as a look-up found it, and its entry.
    struct Kept {
        std::unique_ptr<const JDRecord> record;
        std::unique_ptr<const JDEntry> entry;
        JDOrigin origin;  // of the entry
        bool loose = false;
        bool decoded = false;
        bool decodes = false;  // the record has an entry (not refused)
        // The hit's kind and entry flags, decided again whenever record or entry is made again.
        MorphLookupHit::Kind kind = MorphLookupHit::kSkip;
        std::uint32_t entryFlags = 0;
    };
    // By record offset, in one open-addressed table (asked once for every record every look-up
    // finds); a record found in another way (a loose match) or an entry decoded under another
    // origin is made again, the one it replaces kept until the sentence is forgotten.
    // The hits of one key of a read-only file as its records were last found (JDHeldRecords::TakeKey),
    // pointing at kept records and entries; dropped whenever one of those is made again.
    struct KeyHits {
        JDOrigin origin;
        std::vector<MorphLookupHit> hits;
    };
    struct FileEntries {
        std::weak_ptr<JDBase> file;
        std::vector<std::uint32_t> offsets;  // kNoOffset where free; size a power of two
        std::vector<std::uint32_t> slots;    // index into kept
        std::vector<Kept> kept;
        // By the file's name of the key, its low bit set for a loose match.
        std::unordered_map<std::uintptr_t, KeyHits> keys;
        std::size_t keyHits = 0;
        Kept& Find(std::uint32_t offset, bool& inserted);
        // The kept record at offset, or null.
        Kept* Existing(std::uint32_t offset);
        void Clear();
    };
    static constexpr std::uint32_t kNoOffset = 0xFFFFFFFFu;
    // The kept entries of a read-only file; null for any other dictionary.
    FileEntries* StoreOf(const std::shared_ptr<JDBase>& dict);
    // Fills hit's record and (unless the record is refused) entry.
    void Fill(FileEntries* store, const JDRecord& record, const JDOrigin& origin, MorphLookupHit& hit);
    // The store of the slot of origin, remembered from the last slot asked.
    FileEntries* StoreOfSlot(JDDictSet& set, const JDOrigin& origin);
    // Forgets the hits kept by key of store, whose records or entries are about to be made again.
    void DropKeys(FileEntries& store);
    friend class MorphHeldHits;

    std::int32_t m_lastSlot = -1;
    FileEntries* m_lastStore = nullptr;

    // The sentence's look-ups by options and key, open-addressed: a slot is taken when its stamp is the
    // sentence's, and its key lies in m_keyBytes; so forgetting a sentence frees nothing.
    struct KeySlot {
        std::size_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t list = 0;  // in m_lists
        std::int32_t options = 0;
        std::uint32_t stamp = 0;
    };
    void GrowKeySlots();
    std::vector<KeySlot> m_keySlots;  // size a power of two
    std::string m_keyBytes;
    std::uint32_t m_stamp = 1;
    // The hit lists, the first m_listsUsed the sentence's; the others emptied, kept with their room. A
    // deque, so that a list handed out stays where it is while more are added.
    std::deque<std::vector<MorphLookupHit>> m_lists;
    std::size_t m_listsUsed = 0;
    std::map<const JDBase*, FileEntries> m_files;
    // Records and entries replaced or dropped while hits may still point at them, and the records and
    // entries of files whose look-ups are not kept across sentences: all of them until Forget.
    std::vector<std::unique_ptr<const JDRecord>> m_retiredRecords;
    std::vector<std::unique_ptr<const JDEntry>> m_retiredEntries;
    std::vector<std::vector<Kept>> m_retiredStores;
    std::size_t m_kept = 0;
    std::size_t m_keyHits = 0;
    // Counts DropKeys, so that a key whose hits came while its store dropped keys is not kept.
    std::uint64_t m_keyDrops = 0;

    // The lists kept across sentences, in a trie of the characters that decided them (one root for
    // each options value): a node holds the list of every key that begins with the bytes that lead to it,
    // and the list of a key of those bytes alone. Their hits lie in blocks that never move.
    static constexpr std::uint32_t kNoList = 0xFFFFFFFFu;
    struct ResultNode {
        std::uint32_t list = kNoList;       // in m_resultLists
        std::uint32_t wholeList = kNoList;  // the same, for a key of these bytes alone
        std::uint32_t before = kNoList;     // in m_resultBefores
    };
    // An edge of the trie, open-addressed by its parent node and character (key 0 where free); where
    // the node has a before list, also a character its files' keys go on with, child or not.
    struct ResultEdge {
        std::uint64_t key = 0;
        std::uint32_t child = kNoList;
        bool taken = false;
    };
    struct ResultList {
        const MorphLookupHit* hits = nullptr;
        std::uint32_t count = 0;
    };
    // The list of every key that goes on from a node's bytes with a double-byte character (not the
    // full-width space), or where widened with a one-byte one (not the space) by its full-width form,
    // other than the node's taken edges, which the files' keys go on with (JDHeldRecords::DecidedBefore).
    struct ResultBefore {
        std::uint32_t list = kNoList;
        bool widened = false;
    };
    // The slot of the set the kept lists were made with.
    struct ResultOrigin {
        std::weak_ptr<JDBase> dict;
        const JDBase* address = nullptr;
        JDOrigin origin;
        const JDMemory* memory = nullptr;  // the dictionary, when it is the memory dictionary
        std::uint64_t changes = 0;         // of the memory dictionary
    };
    // Whether the kept lists may serve set: its slots are the ones they were made with and no kept
    // record or entry was made again since. Once they may not, they are neither used nor added to
    // until Forget drops them (lists handed out stay valid until then); a set of other slots is
    // served again from the sentence after.
    bool ResultsServe(const JDDictSet& set)
    {
        // Asked at every look-up: once the slots are known for the sentence, the answer stays.
        return (m_resultSlotsChecked && !m_resultsStale && m_keyDrops == m_resultDrops && &set == m_resultSet) ||
               CheckResultsServe(set);
    }
    bool CheckResultsServe(const JDDictSet& set);
    bool SameSlots(const JDDictSet& set) const;
    // The kept list of the first bytes of key, or null; byStretch tells whether the key's first
    // stretch in the memo decided it.
    const ResultList* FindResult(std::string_view key, std::int32_t options, bool& byStretch);
    // The edge of node by a character's code, or null.
    const ResultEdge* FindResultEdge(std::uint32_t node, std::uint32_t code) const;
    // The edge of node by a character's code, made where missing.
    ResultEdge& ResultEdgeOf(std::uint32_t node, std::uint32_t code);
    // The node of the first bytes of key, made where missing.
    std::uint32_t ResultNodeOf(const std::string& key, std::size_t bytes, std::int32_t options);
    // A new kept list of hits.
    std::uint32_t AddResultList(const std::vector<MorphLookupHit>& hits);
    void KeepResult(const std::string& key, std::size_t decided, bool whole, std::int32_t options,
                    const std::vector<MorphLookupHit>& hits);
    // Keeps hits as the before list of the bytes the slots told (m_decisions), when they told enough
    // for it; false when they did not.
    bool KeepResultBefore(const std::string& key, std::int32_t options, const std::vector<MorphLookupHit>& hits);
    // The child of node by a character's code; kNoList when there is none.
    std::uint32_t FindResultChild(std::uint32_t node, std::uint32_t code) const;
    // A new child of node.
    std::uint32_t AddResultChild(std::uint32_t node, std::uint32_t code);
    void ClearResults();
    std::vector<ResultNode> m_resultNodes;
    std::vector<ResultEdge> m_resultEdges;  // size a power of two
    std::size_t m_resultEdgeCount = 0;
    // The walks of the trie by stretches of kMemoBytes of a key, in buckets of kMemoWays (one cache
    // line each): by the node a stretch starts from (or the root), its bytes and the length of the
    // key from there up to one more. A later key of the same stretch takes the kept list the walk
    // found within it, or goes on from the node it reached there with the next stretch, without the
    // probes of the trie. Any kept list of a key's first bytes gives its hits and the nodes stay, so
    // a memo stays right for as long as the kept lists do.
    static constexpr std::size_t kMemoBytes = kStretchBytes;
    static constexpr int kMemoBucketBits = 17;
    static constexpr std::size_t kMemoWays = 4;
    // Set in a memo that goes on, with the node shifted by four bits and the bytes read below them.
    static constexpr std::uint32_t kMemoGoesOn = 0x80000000u;
    // Where a key's first stretch starts from; nodes from here on are not remembered.
    static constexpr std::uint32_t kMemoRoot = (1u << 27) - 1;
    static std::uint32_t MemoNode(std::uint32_t found) { return (found & ~kMemoGoesOn) >> 4; }
    static std::size_t MemoRead(std::uint32_t found) { return found & 15; }
    struct ResultMemo {
        std::uint64_t bytes = 0;  // of the stretch
        std::uint32_t from = 0;   // the node shifted by four bits, the length below them
        std::uint32_t found = kNoList;  // a list in m_resultLists, or kMemoGoesOn and where to go on
    };
    struct alignas(64) MemoBucket {
        ResultMemo ways[kMemoWays];
    };
    // The memo of the stretch of key at byte at from node from, as it is looked for (found not set).
    static ResultMemo MemoTag(std::uint32_t from, std::string_view key, std::size_t at);
    static std::size_t MemoBucketOf(const ResultMemo& tag);
    // The way of bucket that tag is remembered in, or kMemoWays.
    static std::size_t MemoWayOf(const MemoBucket& bucket, const ResultMemo& tag);
    // The nodes of the first characters by their codes and the memo of the walks, for one options
    // value.
    static constexpr std::size_t kCharCodes = 0x10000;
    struct ResultRoot {
        std::int32_t options = 0;
        std::vector<std::uint32_t> children;
        std::vector<MemoBucket, LargePageAllocator<MemoBucket>> memo;  // empty, or 2 ** kMemoBucketBits
    };
    ResultRoot* RootOf(std::int32_t options);
    // Fetches what the look-ups of the keys that go on from key's next characters will read. Always
    // inlined: the compiler drops a call to a function whose only effects are prefetches.
    [[gnu::always_inline]] void PrefetchNext(const ResultRoot& root, std::string_view key) const;
    // Sets memo in the memo of root, in place of the oldest of its bucket where it is new.
    static void Remember(ResultRoot& root, const ResultMemo& memo);
    // The kept list of key found by the trie from node from (or the root) at byte at, remembering the
    // walk; or null.
    const ResultList* WalkResult(ResultRoot& root, std::string_view key, std::uint32_t from, std::size_t at);
    std::vector<ResultRoot> m_resultRoots;
    std::vector<ResultList> m_resultLists;
    std::vector<ResultBefore> m_resultBefores;
    // What each slot told of the walk in progress (MorphHeldHits); the characters it takes lie in
    // m_decisionTaken.
    struct SlotDecision {
        std::int32_t slot = -1;
        std::size_t bytes = 0;
        std::size_t before = 0;
        std::uint32_t firstTaken = 0;
        std::uint32_t taken = 0;
        bool widened = false;
        bool told = false;  // before, the characters taken and widened
    };
    std::vector<SlotDecision> m_decisions;
    std::vector<std::uint16_t> m_decisionTaken;
    std::vector<std::unique_ptr<MorphLookupHit[]>> m_resultBlocks;
    MorphLookupHit* m_resultBlockFree = nullptr;  // in the last block
    std::size_t m_resultBlockRoom = 0;            // hits free there
    const JDDictSet* m_resultSet = nullptr;
    std::vector<ResultOrigin> m_resultOrigins;
    std::uint64_t m_resultDrops = 0;  // m_keyDrops when the kept lists were last known good
    bool m_resultsStale = false;
    bool m_resultSlotsChecked = false;  // in this sentence
    std::uint32_t m_lastKeptList = kNotKeptList;
    bool m_lastByStretch = false;
    std::uint64_t m_keptListDrops = 0;
};

inline MorphLookupCache::ResultMemo MorphLookupCache::MemoTag(std::uint32_t from, std::string_view key, std::size_t at)
{
    // The length up to one more byte than the stretch tells a key that ends within it (which a list
    // of its whole bytes may serve) from longer ones.
    ResultMemo tag;
    const std::size_t rest = key.size() - at;
    if (rest >= sizeof tag.bytes) {
        std::memcpy(&tag.bytes, key.data() + at, sizeof tag.bytes);
    } else {
        for (std::size_t i = 0; i < rest; ++i)
            tag.bytes |= std::uint64_t{static_cast<unsigned char>(key[at + i])} << (8 * i);
    }
    tag.from = from << 4 | static_cast<std::uint32_t>(std::min(rest, kMemoBytes + 1));
    return tag;
}

inline std::size_t MorphLookupCache::MemoBucketOf(const ResultMemo& tag)
{
    // Keys alike in their first bytes differ in the high bytes of the stretch: those are mixed down.
    std::uint64_t mixed = tag.bytes ^ std::uint64_t{tag.from} * 0x9E3779B97F4A7C15u;
    mixed = (mixed ^ mixed >> 32) * 0xFF51AFD7ED558CCDu;
    return static_cast<std::size_t>(mixed >> (64 - kMemoBucketBits));
}
