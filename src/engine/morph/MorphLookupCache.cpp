#include "morph/MorphLookupCache.h"

#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDMemory.h"
#include "dict/JDNormalizeKey.h"
#include "morph/MorphCandidate.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>

namespace {

// Decided once for a kept record, so that the lattice does not read the record or entry again to
// learn what to make of it.
MorphLookupHit::Kind KindOf(const JDRecord& record, const JDEntry* entry)
{
    if (JDIsInternalName(record.key))
        return MorphLookupHit::kSkip;
    if (record.IsClassCode23())
        return MorphLookupHit::kSequence;
    if (entry == nullptr)
        return MorphLookupHit::kSkip;
    if (entry->classCode == -1 && entry->catInfo)
        return MorphLookupHit::kAttached;
    if (record.IsSlashHeadword())
        return MorphLookupHit::kPattern;
    return MorphLookupHit::kWord;
}

void Classify(const JDRecord& record, MorphLookupHit& hit)
{
    hit.loose = record.looseMatch;
    hit.kind = KindOf(record, hit.entry);
    hit.entryFlags = hit.entry != nullptr ? MorphCandidate::EntryFlagsOf(*hit.entry) : 0;
}

std::uint64_t EdgeKey(std::uint32_t node, std::uint32_t code)
{
    return ((std::uint64_t{node} << 16) | code) + 1;
}

std::size_t EdgeSlot(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

}  // namespace

// Hands the walk the records kept from earlier look-ups, so that a record found again is not read
// again: a kept record whose entry stands for the same origin and looseness is taken as it is.
class MorphHeldHits final : public JDDictSet::HeldRecords {
public:
    MorphHeldHits(MorphLookupCache& cache, JDDictSet& set, std::vector<MorphLookupHit>& hits)
        : m_cache(cache), m_set(set), m_hits(hits)
    {
    }
    const JDRecord* Find(const JDOrigin& origin, std::uint32_t offset, bool loose) override
    {
        m_found = nullptr;
        MorphLookupCache::FileEntries* store = m_cache.StoreOfSlot(m_set, origin);
        if (store == nullptr)
            return nullptr;
        MorphLookupCache::Kept* kept = store->Existing(offset);
        if (kept == nullptr || !kept->record || kept->loose != loose)
            return nullptr;
        if (kept->decodes && (!kept->decoded || (kept->entry && !(kept->origin == origin))))
            return nullptr;
        m_found = kept;
        return kept->record.get();
    }
    std::int32_t TakeKey(const JDOrigin& origin, const void* key, std::int32_t hitValue, bool loose,
                         bool& going) override
    {
        going = true;
        if (hitValue <= 0)
            return -1;
        MorphLookupCache::FileEntries* store = m_cache.StoreOfSlot(m_set, origin);
        if (store == nullptr)
            return -1;
        const auto found = store->keys.find(KeyName(key, loose));
        if (found == store->keys.end() || !(found->second.origin == origin))
            return -1;
        const std::vector<MorphLookupHit>& kept = found->second.hits;
        const std::size_t start = m_hits.size();
        m_hits.insert(m_hits.end(), kept.begin(), kept.end());
        for (std::size_t i = start; i < m_hits.size(); ++i)
            m_hits[i].matchedBytes = hitValue;
        return static_cast<std::int32_t>(kept.size());
    }
    void BeginKey(const JDOrigin& origin, const void* key, bool loose) override
    {
        m_keyStore = m_cache.StoreOfSlot(m_set, origin);
        m_keyName = KeyName(key, loose);
        m_keyOrigin = origin;
        m_keyStart = m_hits.size();
        m_keyDrops = m_cache.m_keyDrops;
    }
    void EndKey() override
    {
        MorphLookupCache::FileEntries* store = m_keyStore;
        m_keyStore = nullptr;
        // Only hits that point at kept records and entries, all still current, are kept.
        if (store == nullptr || m_keyDrops != m_cache.m_keyDrops || m_keyStart > m_hits.size())
            return;
        const auto first = m_hits.begin() + static_cast<std::ptrdiff_t>(m_keyStart);
        for (auto hit = first; hit != m_hits.end(); ++hit) {
            if (hit->sentenceOnly || !(hit->origin == m_keyOrigin))
                return;
        }
        MorphLookupCache::KeyHits& kept = store->keys[m_keyName];
        store->keyHits -= kept.hits.size();
        m_cache.m_keyHits -= kept.hits.size();
        store->keyHits += static_cast<std::size_t>(m_hits.end() - first);
        m_cache.m_keyHits += static_cast<std::size_t>(m_hits.end() - first);
        kept.origin = m_keyOrigin;
        kept.hits.assign(first, m_hits.end());
    }
    void Decided(const JDOrigin& origin, std::size_t bytes) override
    {
        ++m_decidedSlots;
        m_decided = std::max(m_decided, bytes);
        MorphLookupCache::SlotDecision& decision = m_cache.m_decisions.emplace_back();
        decision.slot = origin.slot;
        decision.bytes = bytes;
    }
    void DecidedBefore(const JDOrigin& origin, std::size_t bytes, std::span<const std::uint16_t> taken,
                       bool widened) override
    {
        // Told right after the slot's Decided.
        if (m_cache.m_decisions.empty() || m_cache.m_decisions.back().slot != origin.slot)
            return;
        MorphLookupCache::SlotDecision& decision = m_cache.m_decisions.back();
        decision.before = bytes;
        decision.firstTaken = static_cast<std::uint32_t>(m_cache.m_decisionTaken.size());
        decision.taken = static_cast<std::uint32_t>(taken.size());
        decision.widened = widened;
        decision.told = true;
        m_cache.m_decisionTaken.insert(m_cache.m_decisionTaken.end(), taken.begin(), taken.end());
    }
    // Whether every slot told which bytes of the key decided its hits.
    bool AllTold() const { return m_decidedSlots == m_set.Slots().size(); }
    // The bytes of the key that decided the hits of the slots that told; kAllDecided when the hits
    // of one may depend on all of the key.
    std::size_t DecidedBytes() const { return m_decided; }
    bool Take(const JDRecord& held, const JDOrigin& origin, std::int32_t hitValue) override
    {
        MorphLookupHit& hit = m_hits.emplace_back();
        hit.origin = origin;
        hit.matchedBytes = hitValue > 0 ? hitValue : static_cast<std::int32_t>(held.key.size());
        hit.record = &held;
        hit.loose = held.looseMatch;
        if (m_found != nullptr) {
            if (m_found->decodes)
                hit.entry = m_found->entry.get();
            hit.kind = m_found->kind;
            hit.entryFlags = m_found->entryFlags;
        } else {
            Classify(held, hit);
        }
        return true;
    }

private:
    static std::uintptr_t KeyName(const void* key, bool loose)
    {
        // A key's name points at its 32-bit values: the low bit is free.
        return reinterpret_cast<std::uintptr_t>(key) | (loose ? 1u : 0u);
    }

    MorphLookupCache& m_cache;
    JDDictSet& m_set;
    std::vector<MorphLookupHit>& m_hits;
    MorphLookupCache::Kept* m_found = nullptr;
    // The key whose hits come one at a time (BeginKey to EndKey).
    MorphLookupCache::FileEntries* m_keyStore = nullptr;
    std::uintptr_t m_keyName = 0;
    JDOrigin m_keyOrigin;
    std::size_t m_keyStart = 0;
    std::uint64_t m_keyDrops = 0;
    std::size_t m_decidedSlots = 0;
    std::size_t m_decided = 0;
};

inline std::size_t MorphLookupCache::MemoWayOf(const MemoBucket& bucket, const ResultMemo& tag)
{
    std::size_t way = 0;
    while (way < kMemoWays && !(bucket.ways[way].bytes == tag.bytes && bucket.ways[way].from == tag.from &&
                                bucket.ways[way].found != kNoList))
        ++way;
    return way;
}

inline MorphLookupCache::ResultRoot* MorphLookupCache::RootOf(std::int32_t options)
{
    const auto root = std::find_if(m_resultRoots.begin(), m_resultRoots.end(),
                                   [options](const ResultRoot& kept) { return kept.options == options; });
    return root != m_resultRoots.end() ? &*root : nullptr;
}

inline void MorphLookupCache::PrefetchNext(const ResultRoot& root, std::string_view key) const
{
    // The lattice asks for the keys of the next characters next: the memo of the one after next is
    // fetched, and what the memo of the next one leads to, while this position's words are made.
    if (key.empty())
        return;
    std::size_t next = 0;
    SJISCharCodeAt(key, 0, next);
    if (next == key.size())
        return;
    const ResultMemo nextTag = MemoTag(kMemoRoot, key, next);
    const MemoBucket& bucket = root.memo[MemoBucketOf(nextTag)];
    if (const std::size_t way = MemoWayOf(bucket, nextTag); way < kMemoWays) {
        const std::uint32_t found = bucket.ways[way].found;
        if ((found & kMemoGoesOn) == 0)
            __builtin_prefetch(&m_resultLists[found]);
        else
            __builtin_prefetch(&root.memo[MemoBucketOf(MemoTag(MemoNode(found), key, next + MemoRead(found)))]);
    }
    std::size_t after = 0;
    SJISCharCodeAt(key, next, after);
    if (next + after < key.size())
        __builtin_prefetch(&root.memo[MemoBucketOf(MemoTag(kMemoRoot, key, next + after))]);
}

std::span<const MorphLookupHit> MorphLookupCache::Prefixes(JDDictSet& set, std::string_view keyBytes,
                                                           std::int32_t options)
{
    const bool results = ResultsServe(set);
    if (results) {
        if (const ResultRoot* root = RootOf(options); root != nullptr && !root->memo.empty())
            PrefetchNext(*root, keyBytes);
        if (const ResultList* kept = FindResult(keyBytes, options, m_lastByStretch)) {
            m_lastKeptList = static_cast<std::uint32_t>(kept - m_resultLists.data());
            return {kept->hits, kept->count};
        }
    }
    // Most keys are served by a kept list, from the bytes alone; the others are looked up as a string.
    const std::string key(keyBytes);
    m_lastKeptList = kNotKeptList;
    m_lastByStretch = false;
    const std::size_t hash = std::hash<std::string_view>{}(key) ^
                             static_cast<std::size_t>(static_cast<std::uint32_t>(options)) * 0x9E3779B97F4A7C15u;
    if ((m_listsUsed + 1) * 2 > m_keySlots.size())
        GrowKeySlots();
    const std::size_t mask = m_keySlots.size() - 1;
    std::size_t i = hash & mask;
    for (; m_keySlots[i].stamp == m_stamp; i = (i + 1) & mask) {
        const KeySlot& slot = m_keySlots[i];
        if (slot.hash == hash && slot.options == options && slot.length == key.size() &&
            m_keyBytes.compare(slot.offset, slot.length, key) == 0)
            return m_lists[slot.list];
    }
    KeySlot& slot = m_keySlots[i];
    slot.hash = hash;
    slot.offset = static_cast<std::uint32_t>(m_keyBytes.size());
    slot.length = static_cast<std::uint32_t>(key.size());
    slot.list = static_cast<std::uint32_t>(m_listsUsed);
    slot.options = options;
    slot.stamp = m_stamp;
    m_keyBytes.append(key);
    if (m_listsUsed == m_lists.size())
        m_lists.emplace_back().reserve(16);
    std::vector<MorphLookupHit>& hits = m_lists[m_listsUsed++];
    hits.clear();
    m_lastSlot = -1;
    m_lastStore = nullptr;
    MorphHeldHits held(*this, set, hits);
    m_decisions.clear();
    m_decisionTaken.clear();
    const std::uint64_t drops = m_keyDrops;
    // The visiting walk reads each record into one buffer and goes through the read-only indexes'
    // key tries; only the records kept for the sentence are copied, and a kept one is not read again.
    set.VisitPrefixes(
        key, options,
        [&](const JDRecord& record, const JDOrigin& origin, std::int32_t hitValue) {
            MorphLookupHit& hit = hits.emplace_back();
            hit.origin = origin;
            hit.matchedBytes = hitValue > 0 ? hitValue : static_cast<std::int32_t>(record.key.size());
            Fill(StoreOfSlot(set, origin), record, origin, hit);
            return true;
        },
        &held);
    if (results && held.AllTold() && m_keyDrops == drops &&
        std::none_of(hits.begin(), hits.end(), [](const MorphLookupHit& hit) { return hit.sentenceOnly; })) {
        // A list kept for the bytes before the character that decided it serves the most keys.
        if (KeepResultBefore(key, options, hits))
            return hits;
        // Hits that depend on where the key ends are kept for the whole key alone.
        const std::size_t decided = held.DecidedBytes();
        if (decided == JDHeldRecords::kAllDecided)
            KeepResult(key, key.size(), true, options, hits);
        else if (decided <= key.size())
            KeepResult(key, decided, false, options, hits);
    }
    return hits;
}

bool MorphLookupCache::SameSlots(const JDDictSet& set) const
{
    const auto& slots = set.Slots();
    if (&set != m_resultSet || slots.size() != m_resultOrigins.size())
        return false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ResultOrigin& kept = m_resultOrigins[i];
        // A file object that went away may have left its address to another one.
        if (kept.address != slots[i].dict.get() || !(kept.origin == slots[i].origin) ||
            kept.dict.owner_before(slots[i].dict) || slots[i].dict.owner_before(kept.dict) || kept.dict.expired() ||
            (kept.memory != nullptr && kept.changes != kept.memory->ChangeCount()))
            return false;
    }
    return true;
}

bool MorphLookupCache::CheckResultsServe(const JDDictSet& set)
{
    if (m_resultsStale)
        return false;
    // The dictionaries do not change while one sentence is analysed: the slots are compared once.
    if (m_keyDrops == m_resultDrops && &set == m_resultSet && (m_resultSlotsChecked || SameSlots(set))) {
        m_resultSlotsChecked = true;
        return true;
    }
    if (!m_resultLists.empty()) {
        m_resultsStale = true;
        return false;
    }
    m_resultSet = &set;
    m_resultOrigins.clear();
    for (const JDDictSet::Slot& slot : set.Slots()) {
        const auto* memory = dynamic_cast<const JDMemory*>(slot.dict.get());
        m_resultOrigins.push_back(
            {slot.dict, slot.dict.get(), slot.origin, memory, memory != nullptr ? memory->ChangeCount() : 0});
    }
    m_resultDrops = m_keyDrops;
    m_resultSlotsChecked = true;
    return true;
}


inline const MorphLookupCache::ResultEdge* MorphLookupCache::FindResultEdge(std::uint32_t node,
                                                                           std::uint32_t code) const
{
    // While every kept list is for a first character, there is no edge.
    if (m_resultEdges.empty())
        return nullptr;
    const std::uint64_t key = EdgeKey(node, code);
    const std::size_t mask = m_resultEdges.size() - 1;
    for (std::size_t i = EdgeSlot(key, mask);; i = (i + 1) & mask) {
        const ResultEdge& edge = m_resultEdges[i];
        if (edge.key == key)
            return &edge;
        if (edge.key == 0)
            return nullptr;
    }
}

inline std::uint32_t MorphLookupCache::FindResultChild(std::uint32_t node, std::uint32_t code) const
{
    const ResultEdge* edge = FindResultEdge(node, code);
    return edge != nullptr ? edge->child : kNoList;
}

MorphLookupCache::ResultEdge& MorphLookupCache::ResultEdgeOf(std::uint32_t node, std::uint32_t code)
{
    if ((m_resultEdgeCount + 1) * 2 > m_resultEdges.size()) {
        const std::size_t size = std::max<std::size_t>(4096, m_resultEdges.size() * 2);
        std::vector<ResultEdge> edges(size);
        for (const ResultEdge& edge : m_resultEdges) {
            if (edge.key == 0)
                continue;
            std::size_t i = EdgeSlot(edge.key, size - 1);
            while (edges[i].key != 0)
                i = (i + 1) & (size - 1);
            edges[i] = edge;
        }
        m_resultEdges.swap(edges);
    }
    const std::uint64_t key = EdgeKey(node, code);
    const std::size_t mask = m_resultEdges.size() - 1;
    std::size_t i = EdgeSlot(key, mask);
    for (; m_resultEdges[i].key != 0; i = (i + 1) & mask) {
        if (m_resultEdges[i].key == key)
            return m_resultEdges[i];
    }
    ++m_resultEdgeCount;
    m_resultEdges[i].key = key;
    return m_resultEdges[i];
}

std::uint32_t MorphLookupCache::AddResultChild(std::uint32_t node, std::uint32_t code)
{
    // The edge may be there already as a taken character of the node's before list.
    const auto child = static_cast<std::uint32_t>(m_resultNodes.size());
    m_resultNodes.emplace_back();
    ResultEdgeOf(node, code).child = child;
    return child;
}

void MorphLookupCache::Remember(ResultRoot& root, const ResultMemo& memo)
{
    MemoBucket& bucket = root.memo[MemoBucketOf(memo)];
    std::size_t way = MemoWayOf(bucket, memo);
    if (way == kMemoWays) {
        // The newest first; the oldest of a full bucket goes.
        std::copy_backward(bucket.ways, bucket.ways + kMemoWays - 1, bucket.ways + kMemoWays);
        way = 0;
    }
    bucket.ways[way] = memo;
}

const MorphLookupCache::ResultList* MorphLookupCache::FindResult(std::string_view key, std::int32_t options,
                                                                 bool& byStretch)
{
    byStretch = false;
    ResultRoot* root = RootOf(options);
    if (root == nullptr || key.empty())
        return nullptr;
    if (root->memo.empty())
        root->memo.resize(std::size_t{1} << kMemoBucketBits);
    // The memo leads through the trie a stretch of bytes at a time; the trie is walked from where it
    // does not.
    std::uint32_t from = kMemoRoot;
    std::size_t at = 0;
    for (;;) {
        const ResultMemo tag = MemoTag(from, key, at);
        const MemoBucket& bucket = root->memo[MemoBucketOf(tag)];
        const std::size_t way = MemoWayOf(bucket, tag);
        if (way == kMemoWays)
            return WalkResult(*root, key, from, at);
        const std::uint32_t found = bucket.ways[way].found;
        if ((found & kMemoGoesOn) == 0) {
            // A stretch's memo holds a list only where the walk was decided within the stretch.
            byStretch = at == 0;
            return &m_resultLists[found];
        }
        from = MemoNode(found);
        at += MemoRead(found);
    }
}

const MorphLookupCache::ResultList* MorphLookupCache::WalkResult(ResultRoot& root, std::string_view key,
                                                                 std::uint32_t from, std::size_t at)
{
    // A key is served by the list of its shortest first bytes that has one: any list of its first
    // bytes gives the same hits. The walk ends where no kept list goes on.
    std::size_t length = 0;
    std::uint32_t node = from;
    if (from == kMemoRoot) {
        node = root.children[SJISCharCodeAt(key, 0, length)];
        at = length;
    }
    // The stretch of the memo that the walk is in, from where it started; what the walk does in it
    // depends on its bytes alone. Where it goes on past the stretch, the memo goes on from the last
    // node within it, and the next stretch starts there.
    std::size_t stretch = at - length;
    std::uint32_t stretchFrom = from;
    std::uint32_t goesOn = kNoList;
    bool remembering = true;
    const auto remember = [&](std::uint32_t found) {
        if (remembering) {
            ResultMemo memo = MemoTag(stretchFrom, key, stretch);
            memo.found = found;
            Remember(root, memo);
        }
    };
    const auto kept = [&](std::uint32_t list, std::size_t read) {
        if (read <= stretch + kMemoBytes || key.size() - stretch <= kMemoBytes)
            remember(list);
        else if (goesOn != kNoList)
            remember(goesOn);
        return &m_resultLists[list];
    };
    // The full-width space is a blank, which the look-up may drop or change, and so is the space.
    constexpr std::uint32_t kFullWidthSpace = 0x8140;
    for (; node != kNoList; at += length) {
        if (remembering && at > stretch + kMemoBytes) {
            // A node too far on to be remembered ends the memo's part, not the walk.
            remembering = goesOn != kNoList;
            if (remembering) {
                remember(goesOn);
                stretch += MemoRead(goesOn);
                stretchFrom = MemoNode(goesOn);
            }
            goesOn = kNoList;
        }
        if (at > stretch && node < kMemoRoot)
            goesOn = kMemoGoesOn | node << 4 | static_cast<std::uint32_t>(at - stretch);
        const ResultNode& here = m_resultNodes[node];
        if (here.list != kNoList)
            return kept(here.list, at);
        if (at == key.size())
            return here.wholeList != kNoList ? kept(here.wholeList, at) : nullptr;
        const std::uint32_t code = SJISCharCodeAt(key, at, length);
        if (here.before == kNoList) {
            node = FindResultChild(node, code);
            continue;
        }
        // The before list serves a character that no file's keys go on with; a double-byte one is
        // looked up once, as that and as the way on.
        const ResultBefore& before = m_resultBefores[here.before];
        std::uint32_t form = code;
        if (length == 1) {
            const auto lead = static_cast<unsigned char>(key[at]);
            form = before.widened && lead != ' ' ? JDFullWidthForm(lead) : 0;
        }
        if (form == 0 || form == kFullWidthSpace) {
            node = FindResultChild(node, code);
            continue;
        }
        const ResultEdge* edge = FindResultEdge(node, form);
        if (edge == nullptr || !edge->taken)
            return kept(before.list, at + length);
        node = length == 2 ? edge->child : FindResultChild(node, code);
    }
    if (goesOn != kNoList)
        remember(goesOn);
    return nullptr;
}

std::uint32_t MorphLookupCache::ResultNodeOf(const std::string& key, std::size_t bytes, std::int32_t options)
{
    ResultRoot* root = RootOf(options);
    if (root == nullptr) {
        root = &m_resultRoots.emplace_back();
        root->options = options;
        root->children.assign(kCharCodes, kNoList);
    }
    // The bytes end with a character of the key (a longer stretch would serve as well); once a
    // character is new, so are the ones after it.
    std::size_t length = 0;
    std::uint32_t& first = root->children[SJISCharCodeAt(key, 0, length)];
    bool fresh = first == kNoList;
    if (fresh) {
        first = static_cast<std::uint32_t>(m_resultNodes.size());
        m_resultNodes.emplace_back();
    }
    std::uint32_t node = first;
    for (std::size_t at = length; at < bytes; at += length) {
        const std::uint32_t code = SJISCharCodeAt(key, at, length);
        const std::uint32_t child = fresh ? kNoList : FindResultChild(node, code);
        fresh = child == kNoList;
        node = fresh ? AddResultChild(node, code) : child;
    }
    return node;
}

void MorphLookupCache::KeepResult(const std::string& key, std::size_t decided, bool whole, std::int32_t options,
                                  const std::vector<MorphLookupHit>& hits)
{
    if (decided == 0 || decided > kMaxResultBytes)
        return;
    const std::uint32_t node = ResultNodeOf(key, decided, options);
    std::uint32_t& list = whole ? m_resultNodes[node].wholeList : m_resultNodes[node].list;
    if (list == kNoList)
        list = AddResultList(hits);
}

bool MorphLookupCache::KeepResultBefore(const std::string& key, std::int32_t options,
                                        const std::vector<MorphLookupHit>& hits)
{
    // Most keys are decided by a character that no file goes on with: the list serves every key that
    // goes on from the bytes before it with any other such character, as long as none of the hits
    // reaches into it and every file that read into it told the characters its keys go on with, from
    // the same bytes and in the same way.
    // A file whose hits were decided by the bytes before that character may have told of an earlier
    // one.
    std::size_t before = 0;
    bool widened = false;
    for (const SlotDecision& decision : m_decisions) {
        if (decision.told && decision.before >= before) {
            before = decision.before;
            widened = decision.widened;
        }
    }
    if (before == 0 || before > kMaxResultBytes || before >= key.size())
        return false;
    if (std::any_of(m_decisions.begin(), m_decisions.end(), [before, widened](const SlotDecision& decision) {
            return decision.bytes > before &&
                   (!decision.told || decision.before != before || decision.widened != widened);
        }))
        return false;
    if (std::any_of(hits.begin(), hits.end(),
                    [before](const MorphLookupHit& hit) { return static_cast<std::size_t>(hit.matchedBytes) > before; }))
        return false;
    const std::uint32_t node = ResultNodeOf(key, before, options);
    if (m_resultNodes[node].before != kNoList)
        return true;
    ResultBefore kept;
    kept.list = AddResultList(hits);
    kept.widened = widened;
    for (const SlotDecision& decision : m_decisions) {
        if (decision.bytes > before) {
            const auto first = m_decisionTaken.begin() + decision.firstTaken;
            for (auto code = first; code != first + decision.taken; ++code)
                ResultEdgeOf(node, *code).taken = true;
        }
    }
    m_resultNodes[node].before = static_cast<std::uint32_t>(m_resultBefores.size());
    m_resultBefores.push_back(kept);
    return true;
}

std::uint32_t MorphLookupCache::AddResultList(const std::vector<MorphLookupHit>& hits)
{
    // A sentence keeps some hundred lists of a few hits each: the blocks are filled in turn.
    constexpr std::size_t kBlockHits = 4096;
    ResultList kept;
    kept.count = static_cast<std::uint32_t>(hits.size());
    if (!hits.empty()) {
        if (hits.size() > m_resultBlockRoom) {
            const std::size_t size = std::max(kBlockHits, hits.size());
            m_resultBlocks.push_back(std::make_unique<MorphLookupHit[]>(size));
            m_resultBlockFree = m_resultBlocks.back().get();
            m_resultBlockRoom = size;
        }
        kept.hits = m_resultBlockFree;
        m_resultBlockFree = std::copy(hits.begin(), hits.end(), m_resultBlockFree);
        m_resultBlockRoom -= hits.size();
    }
    m_resultLists.push_back(kept);
    return static_cast<std::uint32_t>(m_resultLists.size() - 1);
}

void MorphLookupCache::ClearResults()
{
    ++m_keptListDrops;
    m_resultNodes.clear();
    m_resultEdges.clear();
    m_resultRoots.clear();
    m_resultLists.clear();
    m_resultBefores.clear();
    m_resultEdgeCount = 0;
    m_resultBlocks.clear();
    m_resultBlockFree = nullptr;
    m_resultBlockRoom = 0;
    m_resultSet = nullptr;
    m_resultOrigins.clear();
    m_resultsStale = false;
    m_resultSlotsChecked = false;
}

MorphLookupCache::FileEntries* MorphLookupCache::StoreOfSlot(JDDictSet& set, const JDOrigin& origin)
{
    if (origin.slot != m_lastSlot) {
        m_lastSlot = origin.slot;
        const auto& slots = set.Slots();
        m_lastStore = origin.slot >= 0 && static_cast<std::size_t>(origin.slot) < slots.size()
                          ? StoreOf(slots[static_cast<std::size_t>(origin.slot)].dict)
                          : nullptr;
    }
    return m_lastStore;
}

MorphLookupCache::Kept* MorphLookupCache::FileEntries::Existing(std::uint32_t offset)
{
    if (offset == kNoOffset || offsets.empty())
        return nullptr;
    const std::size_t mask = offsets.size() - 1;
    for (std::size_t i = (offset * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
        if (offsets[i] == offset)
            return &kept[slots[i]];
        if (offsets[i] == kNoOffset)
            return nullptr;
    }
}

MorphLookupCache::Kept& MorphLookupCache::FileEntries::Find(std::uint32_t offset, bool& inserted)
{
    inserted = false;
    if (offset != kNoOffset && !offsets.empty()) {
        const std::size_t mask = offsets.size() - 1;
        for (std::size_t i = (offset * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
            if (offsets[i] == offset)
                return kept[slots[i]];
            if (offsets[i] == kNoOffset)
                break;
        }
    }
    if (offset == kNoOffset) {
        // Never stored: a record without an offset is made afresh each time.
        inserted = true;
        kept.emplace_back();
        return kept.back();
    }
    if ((kept.size() + 1) * 2 > offsets.size()) {
        const std::size_t size = std::max<std::size_t>(1024, offsets.size() * 2);
        std::vector<std::uint32_t> newOffsets(size, kNoOffset);
        std::vector<std::uint32_t> newSlots(size, 0);
        for (std::size_t j = 0; j < offsets.size(); ++j) {
            if (offsets[j] == kNoOffset)
                continue;
            std::size_t i = (offsets[j] * 0x9E3779B1u) & (size - 1);
            while (newOffsets[i] != kNoOffset)
                i = (i + 1) & (size - 1);
            newOffsets[i] = offsets[j];
            newSlots[i] = slots[j];
        }
        offsets.swap(newOffsets);
        slots.swap(newSlots);
    }
    const std::size_t mask = offsets.size() - 1;
    std::size_t i = (offset * 0x9E3779B1u) & mask;
    while (offsets[i] != kNoOffset)
        i = (i + 1) & mask;
    offsets[i] = offset;
    slots[i] = static_cast<std::uint32_t>(kept.size());
    inserted = true;
    kept.emplace_back();
    return kept.back();
}

void MorphLookupCache::FileEntries::Clear()
{
    offsets.clear();
    slots.clear();
    kept.clear();
    keys.clear();
    keyHits = 0;
}

void MorphLookupCache::DropKeys(FileEntries& store)
{
    ++m_keyDrops;
    m_keyHits -= store.keyHits;
    store.keys.clear();
    store.keyHits = 0;
}

MorphLookupCache::FileEntries* MorphLookupCache::StoreOf(const std::shared_ptr<JDBase>& dict)
{
    // Records of a word list are compiled when found and have no offset of their own.
    const auto* file = dynamic_cast<const JDFile*>(dict.get());
    if (file == nullptr || !file->IsReadOnly() || file->IndexKind() == JDFile::kWordList)
        return nullptr;
    FileEntries& kept = m_files[dict.get()];
    // A file object that went away may have left its address to another one.
    const std::weak_ptr<JDBase> current = dict;
    if (kept.file.owner_before(current) || current.owner_before(kept.file) || kept.file.expired()) {
        DropKeys(kept);
        m_kept -= kept.kept.size();
        m_retiredStores.push_back(std::move(kept.kept));
        kept.Clear();
        kept.file = dict;
    }
    return &kept;
}

void MorphLookupCache::Fill(FileEntries* store, const JDRecord& record, const JDOrigin& origin, MorphLookupHit& hit)
{
    const bool decodes = !JDIsInternalName(record.key) && !record.IsClassCode23();
    bool inserted = false;
    Kept* kept = nullptr;
    if (store != nullptr && record.offset != kNoOffset) {
        kept = &store->Find(record.offset, inserted);
        if (inserted)
            ++m_kept;
    }
    if (kept == nullptr) {
        if (decodes) {
            m_retiredEntries.push_back(JDEntry::CreateFromRecord(record, origin));
            hit.entry = m_retiredEntries.back().get();
        }
        m_retiredRecords.push_back(std::make_unique<const JDRecord>(record));
        hit.record = m_retiredRecords.back().get();
        hit.sentenceOnly = true;
        Classify(*hit.record, hit);
        return;
    }
    bool changed = false;
    // A read-only file's record at one offset stays what it was; only the way it was found differs.
    if (inserted || kept->loose != record.looseMatch) {
        if (kept->record) {
            DropKeys(*store);
            m_retiredRecords.push_back(std::move(kept->record));
        }
        kept->record = std::make_unique<const JDRecord>(record);
        kept->loose = record.looseMatch;
        kept->decodes = decodes;
        changed = true;
    }
    if (decodes && (!kept->decoded || (kept->entry && !(kept->origin == origin)))) {
        if (kept->entry) {
            DropKeys(*store);
            m_retiredEntries.push_back(std::move(kept->entry));
        }
        kept->entry = JDEntry::CreateFromRecord(record, origin);
        kept->origin = origin;
        kept->decoded = true;
        changed = true;
    }
    hit.record = kept->record.get();
    if (decodes)
        hit.entry = kept->entry.get();
    if (changed) {
        Classify(*hit.record, hit);
        kept->kind = hit.kind;
        kept->entryFlags = hit.entryFlags;
    } else {
        hit.loose = hit.record->looseMatch;
        hit.kind = kept->kind;
        hit.entryFlags = kept->entryFlags;
    }
}

void MorphLookupCache::GrowKeySlots()
{
    const std::size_t size = std::max<std::size_t>(1024, m_keySlots.size() * 2);
    std::vector<KeySlot> slots(size);
    for (const KeySlot& slot : m_keySlots) {
        if (slot.stamp != m_stamp)
            continue;
        std::size_t i = slot.hash & (size - 1);
        while (slots[i].stamp == m_stamp)
            i = (i + 1) & (size - 1);
        slots[i] = slot;
    }
    m_keySlots.swap(slots);
}

void MorphLookupCache::Forget()
{
    // A sentence asks for about as many keys as the one before: the lists keep their room, up to a
    // bound.
    constexpr std::size_t kMaxSpareHits = 4096;
    for (std::size_t i = 0; i < m_listsUsed; ++i)
        m_lists[i].clear();
    m_listsUsed = 0;
    if (m_lists.size() > kMaxSpareHits)
        m_lists.resize(kMaxSpareHits);
    m_keyBytes.clear();
    if (++m_stamp == 0) {
        // Stamps went round: no slot may look taken by chance.
        for (KeySlot& slot : m_keySlots)
            slot.stamp = 0;
        m_stamp = 1;
    }
    m_retiredRecords.clear();
    m_retiredEntries.clear();
    m_retiredStores.clear();
    bool keepResults = !m_resultsStale && m_keyDrops == m_resultDrops && m_resultLists.size() < kMaxKeptResults &&
                       m_resultNodes.size() < kMaxKeptResultNodes && m_resultEdgeCount < kMaxKeptResultEdges;
    if (m_kept >= kMaxKeptEntries) {
        m_files.clear();
        m_kept = 0;
        m_keyHits = 0;
        ++m_keyDrops;
        keepResults = false;
    } else if (m_keyHits >= kMaxKeptKeyHits) {
        // Only the lists by key go: the kept records and entries the results point at stay.
        for (auto& file : m_files)
            DropKeys(file.second);
        m_keyHits = 0;
    }
    if (keepResults)
        m_resultDrops = m_keyDrops;
    else
        ClearResults();
    m_resultSlotsChecked = false;
}

void MorphLookupCache::Clear()
{
    m_lists.clear();
    m_listsUsed = 0;
    m_keySlots.clear();
    m_keyBytes.clear();
    m_retiredRecords.clear();
    m_retiredEntries.clear();
    m_retiredStores.clear();
    m_files.clear();
    m_kept = 0;
    m_keyHits = 0;
    ++m_keyDrops;
    ClearResults();
}
