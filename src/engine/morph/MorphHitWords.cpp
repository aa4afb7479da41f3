/*
 * Stores the words made from lists of look-up hits and finds them again through two open-addressed
 * tables, one leading from a list's hash to its index, the other from a text's hash to its place
 * in one growing array. Keep files a list, the shape of its text and the text itself; LookUpList
 * leads Find back to a list whose name is not known yet, and KeepByStretch adds a shortcut to the
 * text Find served last. These structures refer to each other by plain index, so Reset and Clear
 * empty them together.
 */
#include "morph/MorphHitWords.h"

#include <algorithm>
#include <cstring>

void MorphHitWords::Words::Clear()
{
    cells.clear();
    words.clear();
    merged.clear();
    attached.clear();
}

// An empty list passes. A hit with sentenceOnly set fails the list even when its kind is kSkip,
// because that test comes first.
bool MorphHitWords::Keepable(std::span<const MorphLookupHit> hits)
{
    for (const MorphLookupHit& hit : hits) {
        if (hit.sentenceOnly)
            return false;
        if (hit.kind == MorphLookupHit::kSkip)
            continue;
        if (hit.entry == nullptr || (hit.kind != MorphLookupHit::kWord && hit.kind != MorphLookupHit::kAttached))
            return false;
        // A chain of entries is merged by copying.
        if (hit.kind == MorphLookupHit::kWord && hit.entry->next != nullptr)
            return false;
    }
    return true;
}

std::size_t MorphHitWords::HashOf(std::span<const MorphLookupHit> hits, std::uint64_t context)
{
    // The first and last hits tell most lists apart; the lists compare every hit.
    std::size_t hash = Mix(hits.size(), context);
    // An empty list hashes by its size and context alone; in a list of one, the same hit is mixed
    // in twice.
    if (!hits.empty()) {
        for (const MorphLookupHit* hit : {&hits.front(), &hits.back()}) {
            hash = Mix(hash, reinterpret_cast<std::uintptr_t>(hit->entry));
            hash = Mix(hash, reinterpret_cast<std::uintptr_t>(hit->record) ^
                                 static_cast<std::uint32_t>(hit->matchedBytes));
        }
    }
    return hash;
}

std::uint32_t MorphHitWords::FindList(std::span<const MorphLookupHit> hits, std::uint64_t context,
                                      std::size_t hash) const
{
    if (m_listSlots.empty())
        return kNone;
    const std::size_t mask = m_listSlots.size() - 1;
    // PlaceList keeps the table at most half full, so the probe is bound to meet a free slot.
    // Lists are never removed singly, so a free slot also proves that the list is absent.
    for (std::size_t i = hash & mask; m_listSlots[i] != kNone; i = (i + 1) & mask) {
        const List& list = m_lists[m_listSlots[i]];
        // The counts must agree before the hits are compared, since std::equal below reads
        // hits.size() keys from m_hits.
        if (list.hash != hash || list.context != context || list.hitCount != hits.size())
            continue;
        const HitKey* key = m_hits.data() + list.hits;
        if (std::equal(hits.begin(), hits.end(), key, [](const MorphLookupHit& hit, const HitKey& kept) {
                return kept == hit;
            }))
            return m_listSlots[i];
    }
    return kNone;
}

std::uint32_t MorphHitWords::KnownList(const KeptList& kept, std::uint64_t context)
{
    if (kept.number == MorphLookupCache::kNotKeptList)
        return kNone;
    // Numbers of lists the cache dropped may name other lists now.
    if (kept.epoch != m_byKeptEpoch) {
        m_byKept.clear();
        m_byKeptEpoch = kept.epoch;
        return kNone;
    }
    if (kept.number >= m_byKept.size() || context >= kContexts)
        return kNone;
    return m_byKept[kept.number].lists[context];
}

void MorphHitWords::KnowList(const KeptList& kept, std::uint64_t context, std::uint32_t list)
{
    if (kept.number == MorphLookupCache::kNotKeptList || context >= kContexts)
        return;
    if (kept.epoch != m_byKeptEpoch) {
        m_byKept.clear();
        m_byKeptEpoch = kept.epoch;
    }
    if (kept.number >= m_byKept.size())
        m_byKept.resize(static_cast<std::size_t>(kept.number) + 1);
    ByKept& known = m_byKept[kept.number];
    // The remembered text belongs to the list known before; under another list Find would try the
    // wrong words first, so it is forgotten with it.
    if (known.lists[context] != list) {
        known.lists[context] = list;
        known.lastText[context] = kNone;
    }
}

std::uint32_t MorphHitWords::LookUpList(std::span<const MorphLookupHit> hits, const KeptList& kept,
                                        std::uint64_t context, std::uint64_t epoch)
{
    // After a reset nothing is left to search, so the answer is kNone at once.
    if (epoch != m_epoch) {
        Reset(epoch);
        return kNone;
    }
    std::uint32_t l = KnownList(kept, context);
    if (l == kNone) {
        l = FindList(hits, context, HashOf(hits, context));
        // A list found by its hits is noted under its name, which spares the next Find the hashing
        // and comparing.
        if (l != kNone)
            KnowList(kept, context, l);
    }
    return l;
}

void MorphHitWords::Keep(std::span<const MorphLookupHit> hits, const KeptList& kept, std::uint64_t context,
                         std::string_view key, const MorphKeyReach& reach, std::uint64_t epoch, const Words& words)
{
    // This has to come before the list is searched for: a reset empties m_lists, and an index
    // found earlier would then point at nothing.
    if (epoch != m_epoch || m_wordCount + words.words.size() > kMaxWords)
        Reset(epoch);
    const std::size_t bytes = std::min(reach.ComparedBytes(), key.size());
    // With a key of 6 bytes of which 4 were read, the shape is 4; once the end was seen it is
    // 0x80000006, which only a key of exactly 6 bytes can match.
    const Shape shape = static_cast<Shape>(bytes) | (reach.SawEnd() ? kExactShape : 0u);
    const std::size_t hash = HashOf(hits, context);
    std::uint32_t l = FindList(hits, context, hash);
    if (l == kNone) {
        l = static_cast<std::uint32_t>(m_lists.size());
        List& list = m_lists.emplace_back();
        list.hash = hash;
        list.context = context;
        list.hits = static_cast<std::uint32_t>(m_hits.size());
        list.hitCount = static_cast<std::uint32_t>(hits.size());
        for (const MorphLookupHit& hit : hits)
            m_hits.push_back({hit.record, hit.entry, hit.matchedBytes});
        PlaceList(l, hash);
    }
    KnowList(kept, context, l);
    List& list = m_lists[l];
    Shape* const shapesEnd = list.shapes + list.shapeCount;
    // Sorted by size, with the open shape before the exact one of the same size. Find depends on
    // this order: it stops at the first shape longer than the key and extends one running hash
    // from shape to shape.
    Shape* const at = std::lower_bound(list.shapes, shapesEnd, shape, [](Shape a, Shape b) {
        return BytesOf(a) != BytesOf(b) ? BytesOf(a) < BytesOf(b) : a < b;
    });
    if (at == shapesEnd || *at != shape) {
        // A list with all its shapes taken gets no text of a new size; the list itself stays known
        // by its name.
        if (list.shapeCount == kMaxShapes)
            return;
        std::copy_backward(at, shapesEnd, shapesEnd + 1);
        *at = shape;
        ++list.shapeCount;
    }
    TextHead text;
    text.hash = TextHash(ExtendHash(kBytesSeed, key.substr(0, bytes)), l, shape);
    text.list = l;
    text.shape = shape;
    text.leastSize = static_cast<std::uint32_t>(std::min(reach.LeastSize(), key.size()));
    text.cellCount = static_cast<std::uint32_t>(words.cells.size());
    text.wordCount = static_cast<std::uint32_t>(words.words.size());
    text.mergedCount = static_cast<std::uint32_t>(words.merged.size());
    text.attachedCount = static_cast<std::uint32_t>(words.attached.size());
    // The head takes 40 bytes, or 5 units. With 6 compared bytes and two cells of 8 bytes, the
    // bytes start at unit 5, the cells at 6 and the words at 8.
    const TextParts parts = PartsOf(text);
    const std::size_t unit = m_room.size();
    m_room.resize(unit + parts.units);
    // Taken after the resize, which may move the whole array. For the same reason the spans of an
    // earlier Made end here.
    Unit* const room = m_room.data() + unit;
    // An empty part may have no room to copy from.
    const auto copy = [room](std::size_t units, const void* from, std::size_t size) {
        if (size != 0)
            std::memcpy(room + units, from, size);
    };
    copy(0, &text, sizeof text);
    copy(parts.bytes, key.data(), bytes);
    copy(parts.cells, words.cells.data(), words.cells.size() * sizeof(Cell));
    copy(parts.words, words.words.data(), words.words.size() * sizeof(Word));
    copy(parts.merged, words.merged.data(), words.merged.size() * sizeof(const JDEntry*));
    copy(parts.attached, words.attached.data(), words.attached.size() * sizeof(Attached));
    m_wordCount += words.words.size();
    PlaceText(unit, text.hash);
}

void MorphHitWords::KeepByStretch(std::string_view key, std::uint64_t context, std::uint64_t keptListsEpoch)
{
    // m_served is set by Find alone, not by FindByStretch or Keep, so this has to follow a Find
    // that served the key.
    if (m_served == kNone || context >= kContexts)
        return;
    // Ways noted under another epoch of the kept lists are wiped all at once. The 2 ** 17 buckets
    // of 64 bytes come to 8 MB, allocated only when a first way is kept.
    if (m_stretches.empty() || keptListsEpoch != m_stretchEpoch) {
        m_stretches.assign(std::size_t{1} << kStretchBucketBits, StretchBucket{});
        m_stretchEpoch = keptListsEpoch;
    }
    StretchWay way = StretchTag(key, context);
    way.text = m_served;
    StretchBucket& bucket = m_stretches[StretchBucketOf(way)];
    StretchWay* const end = bucket.ways + std::size(bucket.ways);
    StretchWay* at = std::find_if(bucket.ways, end, [&way](const StretchWay& kept) {
        return kept.bytes == way.bytes && kept.tag == way.tag && kept.text == way.text;
    });
    // The newest first; the oldest of a full bucket goes.
    if (at == end)
        at = end - 1;
    // With ways A B C D, keeping C again gives C A B D, while a new E gives E A B C. In a bucket
    // with room left, the last way is an empty one, so no text is lost.
    std::copy_backward(bucket.ways, at, at + 1);
    bucket.ways[0] = way;
}

void MorphHitWords::PlaceText(std::size_t unit, std::size_t hash)
{
    // A table of 1024 slots takes 512 texts; the 513th doubles it to 2048 first.
    if ((m_textCount + 1) * 2 > m_textSlots.size()) {
        m_textSlots.assign(std::max<std::size_t>(1024, m_textSlots.size() * 2), kFreeSlot);
        const std::size_t mask = m_textSlots.size() - 1;
        // The texts kept before, in the order they were kept: each finds its slot as it did.
        for (std::size_t at = 0; at < unit;) {
            const TextHead& text = TextAt(at);
            std::size_t i = text.hash & mask;
            while (m_textSlots[i] != kFreeSlot)
                i = (i + 1) & mask;
            m_textSlots[i] = SlotOf(text.hash, at);
            at += PartsOf(text).units;
        }
    }
    const std::size_t mask = m_textSlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_textSlots[i] != kFreeSlot)
        i = (i + 1) & mask;
    m_textSlots[i] = SlotOf(hash, unit);
    ++m_textCount;
}

void MorphHitWords::PlaceList(std::uint32_t index, std::size_t hash)
{
    // The calls for the earlier lists cannot grow the table again: at index 512 it becomes 2048
    // slots, and lists 0 to 511 need no more than 1024.
    if ((static_cast<std::size_t>(index) + 1) * 2 > m_listSlots.size()) {
        m_listSlots.assign(std::max<std::size_t>(1024, m_listSlots.size() * 2), kNone);
        for (std::uint32_t l = 0; l < index; ++l)
            PlaceList(l, m_lists[l].hash);
    }
    const std::size_t mask = m_listSlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_listSlots[i] != kNone)
        i = (i + 1) & mask;
    m_listSlots[i] = index;
}

void MorphHitWords::Reset(std::uint64_t epoch)
{
    Clear();
    m_epoch = epoch;
}

void MorphHitWords::Clear()
{
    // The tables keep their size and are only marked free, so refilling them does not grow them
    // again step by step.
    std::fill(m_listSlots.begin(), m_listSlots.end(), kNone);
    std::fill(m_textSlots.begin(), m_textSlots.end(), kFreeSlot);
    m_lists.clear();
    m_hits.clear();
    m_room.clear();
    m_textCount = 0;
    m_wordCount = 0;
    // The spans in m_made, the units in m_served and m_stretches and the list indexes in m_byKept
    // all refer to what was just emptied, so none may outlive it.
    m_made = Made{};
    m_byKept.clear();
    m_served = kNone;
    m_stretches.clear();
}
