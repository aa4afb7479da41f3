#include "morph/MorphHitWords.h"

#include <algorithm>

namespace {

std::size_t Mix(std::size_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
    return hash;
}

}  // namespace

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

std::size_t MorphHitWords::HashOf(std::span<const MorphLookupHit> hits, std::int32_t options)
{
    std::size_t hash = Mix(hits.size(), static_cast<std::uint32_t>(options));
    for (const MorphLookupHit& hit : hits) {
        hash = Mix(hash, reinterpret_cast<std::uintptr_t>(hit.entry));
        hash = Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(hit.matchedBytes)) << 32) |
                             (static_cast<std::uint64_t>(hit.kind) << 1) | (hit.loose ? 1u : 0u));
    }
    return hash;
}

MorphHitWords::List* MorphHitWords::FindList(std::span<const MorphLookupHit> hits, std::int32_t options,
                                             std::size_t hash)
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask; m_slots[i] != kNone; i = (i + 1) & mask) {
        List& list = m_lists[m_slots[i]];
        if (list.hash != hash || list.options != options || list.hitCount != hits.size())
            continue;
        const HitKey* key = m_hits.data() + list.hits;
        if (std::equal(hits.begin(), hits.end(), key, [](const MorphLookupHit& hit, const HitKey& kept) {
                return kept == hit;
            }))
            return &list;
    }
    return nullptr;
}

const MorphHitWords::Made* MorphHitWords::Find(std::span<const MorphLookupHit> hits, std::int32_t options,
                                               std::string_view key, std::uint64_t epoch)
{
    if (epoch != m_epoch) {
        Reset(epoch);
        return nullptr;
    }
    const List* list = FindList(hits, options, HashOf(hits, options));
    if (list == nullptr)
        return nullptr;
    for (std::uint32_t t = list->firstText; t != kNone; t = m_texts[t].next) {
        const Text& text = m_texts[t];
        if (text.exact ? key.size() != text.byteCount : key.size() < text.leastSize)
            continue;
        if (key.compare(0, text.byteCount, m_bytes.data() + text.bytes, text.byteCount) != 0)
            continue;
        m_made.cells = std::span<const std::int32_t>(m_cells).subspan(text.cells, text.cellCount);
        m_made.words = std::span<const Word>(m_words).subspan(text.words, text.wordCount);
        m_made.merged = std::span<const JDEntry* const>(m_merged).subspan(text.merged, text.mergedCount);
        m_made.attached = std::span<const Attached>(m_attached).subspan(text.attached, text.attachedCount);
        return &m_made;
    }
    return nullptr;
}

void MorphHitWords::Keep(std::span<const MorphLookupHit> hits, std::int32_t options, std::string_view key,
                         const MorphKeyReach& reach, std::uint64_t epoch, const Words& words)
{
    if (epoch != m_epoch || m_words.size() + words.words.size() > kMaxWords)
        Reset(epoch);
    const std::size_t hash = HashOf(hits, options);
    List* list = FindList(hits, options, hash);
    if (list == nullptr) {
        if ((m_lists.size() + 1) * 2 > m_slots.size())
            Grow();
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = hash & mask;
        while (m_slots[i] != kNone)
            i = (i + 1) & mask;
        m_slots[i] = static_cast<std::uint32_t>(m_lists.size());
        list = &m_lists.emplace_back();
        list->hash = hash;
        list->options = options;
        list->hits = static_cast<std::uint32_t>(m_hits.size());
        list->hitCount = static_cast<std::uint32_t>(hits.size());
        for (const MorphLookupHit& hit : hits)
            m_hits.push_back({hit.record, hit.entry, hit.matchedBytes, hit.entryFlags, hit.kind, hit.loose});
    }
    if (list->texts >= kMaxTexts)
        return;
    Text text;
    text.next = list->firstText;
    text.bytes = static_cast<std::uint32_t>(m_bytes.size());
    text.byteCount = static_cast<std::uint32_t>(std::min(reach.ComparedBytes(), key.size()));
    text.leastSize = static_cast<std::uint32_t>(std::min(reach.LeastSize(), key.size()));
    text.exact = reach.SawEnd();
    m_bytes.append(key.substr(0, text.byteCount));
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
    list->firstText = static_cast<std::uint32_t>(m_texts.size());
    ++list->texts;
    m_texts.push_back(text);
}

void MorphHitWords::Grow()
{
    const std::size_t size = std::max<std::size_t>(1024, m_slots.size() * 2);
    std::vector<std::uint32_t> slots(size, kNone);
    for (std::uint32_t l = 0; l < m_lists.size(); ++l) {
        std::size_t i = m_lists[l].hash & (size - 1);
        while (slots[i] != kNone)
            i = (i + 1) & (size - 1);
        slots[i] = l;
    }
    m_slots.swap(slots);
}

void MorphHitWords::Reset(std::uint64_t epoch)
{
    Clear();
    m_epoch = epoch;
}

void MorphHitWords::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), kNone);
    m_lists.clear();
    m_hits.clear();
    m_texts.clear();
    m_bytes.clear();
    m_cells.clear();
    m_words.clear();
    m_merged.clear();
    m_attached.clear();
    m_made = Made{};
}
