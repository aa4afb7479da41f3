#include "morph/MorphHitWords.h"

#include <algorithm>

void MorphHitWords::Words::Clear()
{
    cells.clear();
    words.clear();
    merged.clear();
    attached.clear();
}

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
    for (std::size_t i = hash & mask; m_listSlots[i] != kNone; i = (i + 1) & mask) {
        const List& list = m_lists[m_listSlots[i]];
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
    if (kept.number >= m_byKept.size())
        return kNone;
    const ByKept& known = m_byKept[kept.number];
    return known.context == context ? known.list : kNone;
}

void MorphHitWords::KnowList(const KeptList& kept, std::uint64_t context, std::uint32_t list)
{
    if (kept.number == MorphLookupCache::kNotKeptList)
        return;
    if (kept.epoch != m_byKeptEpoch) {
        m_byKept.clear();
        m_byKeptEpoch = kept.epoch;
    }
    if (kept.number >= m_byKept.size())
        m_byKept.resize(static_cast<std::size_t>(kept.number) + 1);
    m_byKept[kept.number] = {context, list};
}

std::uint32_t MorphHitWords::LookUpList(std::span<const MorphLookupHit> hits, const KeptList& kept,
                                        std::uint64_t context, std::uint64_t epoch)
{
    if (epoch != m_epoch) {
        Reset(epoch);
        return kNone;
    }
    std::uint32_t l = KnownList(kept, context);
    if (l == kNone) {
        l = FindList(hits, context, HashOf(hits, context));
        if (l != kNone)
            KnowList(kept, context, l);
    }
    return l;
}

void MorphHitWords::Keep(std::span<const MorphLookupHit> hits, const KeptList& kept, std::uint64_t context,
                         std::string_view key, const MorphKeyReach& reach, std::uint64_t epoch, const Words& words)
{
    if (epoch != m_epoch || m_words.size() + words.words.size() > kMaxWords)
        Reset(epoch);
    const std::size_t bytes = std::min(reach.ComparedBytes(), key.size());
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
        Place(m_listSlots, l, hash, [this](std::uint32_t i) { return m_lists[i].hash; });
    }
    KnowList(kept, context, l);
    List& list = m_lists[l];
    Shape* const shapesEnd = list.shapes + list.shapeCount;
    Shape* const at = std::lower_bound(list.shapes, shapesEnd, shape, [](Shape a, Shape b) {
        return BytesOf(a) != BytesOf(b) ? BytesOf(a) < BytesOf(b) : a < b;
    });
    if (at == shapesEnd || *at != shape) {
        if (list.shapeCount == kMaxShapes)
            return;
        std::copy_backward(at, shapesEnd, shapesEnd + 1);
        *at = shape;
        ++list.shapeCount;
    }
    Text text;
    text.list = l;
    text.shape = shape;
    text.hash = TextHash(ExtendHash(kBytesSeed, key.substr(0, bytes)), l, shape);
    text.bytes = static_cast<std::uint32_t>(m_bytes.size());
    text.leastSize = static_cast<std::uint32_t>(std::min(reach.LeastSize(), key.size()));
    m_bytes.append(key.substr(0, bytes));
    text.cells = static_cast<std::uint32_t>(m_cells.size());
    text.cellCount = static_cast<std::uint32_t>(words.cells.size());
    m_cells.insert(m_cells.end(), words.cells.begin(), words.cells.end());
    text.words = static_cast<std::uint32_t>(m_words.size());
    text.wordCount = static_cast<std::uint32_t>(words.words.size());
    m_words.insert(m_words.end(), words.words.begin(), words.words.end());
    text.merged = static_cast<std::uint32_t>(m_merged.size());
    text.mergedCount = static_cast<std::uint32_t>(words.merged.size());
    m_merged.insert(m_merged.end(), words.merged.begin(), words.merged.end());
    text.attached = static_cast<std::uint32_t>(m_attached.size());
    text.attachedCount = static_cast<std::uint32_t>(words.attached.size());
    m_attached.insert(m_attached.end(), words.attached.begin(), words.attached.end());
    const auto t = static_cast<std::uint32_t>(m_texts.size());
    m_texts.push_back(text);
    Place(m_textSlots, t, text.hash, [this](std::uint32_t i) { return m_texts[i].hash; });
}

template <typename HashAt>
void MorphHitWords::Place(std::vector<std::uint32_t>& slots, std::uint32_t index, std::size_t hash, HashAt hashAt)
{
    if ((static_cast<std::size_t>(index) + 1) * 2 > slots.size()) {
        std::vector<std::uint32_t> grown(std::max<std::size_t>(1024, slots.size() * 2), kNone);
        slots.swap(grown);
        for (std::uint32_t i = 0; i < index; ++i)
            Place(slots, i, hashAt(i), hashAt);
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i] != kNone)
        i = (i + 1) & mask;
    slots[i] = index;
}

void MorphHitWords::Reset(std::uint64_t epoch)
{
    Clear();
    m_epoch = epoch;
}

void MorphHitWords::Clear()
{
    std::fill(m_listSlots.begin(), m_listSlots.end(), kNone);
    std::fill(m_textSlots.begin(), m_textSlots.end(), kNone);
    m_lists.clear();
    m_hits.clear();
    m_texts.clear();
    m_bytes.clear();
    m_cells.clear();
    m_words.clear();
    m_merged.clear();
    m_attached.clear();
    m_made = Made{};
    m_byKept.clear();
}
