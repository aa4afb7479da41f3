#include "morph/MorphLookupCache.h"

#include "dict/JDDictSet.h"
#include "dict/JDFile.h"

const std::vector<MorphLookupHit>& MorphLookupCache::Prefixes(JDDictSet& set, const std::string& key,
                                                              std::int32_t options)
{
    std::string id = std::to_string(options);
    id += '\n';
    id += key;
    const auto found = m_prefixes.find(id);
    if (found != m_prefixes.end())
        return found->second;
    std::vector<MorphLookupHit>& hits = m_prefixes[id];
    hits.reserve(16);
    std::int32_t lastSlot = -1;
    FileEntries* store = nullptr;
    // The visiting walk reads each record into one buffer and goes through the read-only indexes'
    // key tries; only the records kept for the sentence are copied.
    set.VisitPrefixes(key, options, [&](const JDRecord& record, const JDOrigin& origin, std::int32_t hitValue) {
        MorphLookupHit hit;
        hit.origin = origin;
        hit.matchedBytes = hitValue > 0 ? hitValue : static_cast<std::int32_t>(record.key.size());
        if (origin.slot != lastSlot) {
            lastSlot = origin.slot;
            const auto& slots = set.Slots();
            store = origin.slot >= 0 && static_cast<std::size_t>(origin.slot) < slots.size()
                        ? StoreOf(slots[static_cast<std::size_t>(origin.slot)].dict)
                        : nullptr;
        }
        Fill(store, record, origin, hit);
        hits.push_back(std::move(hit));
        return true;
    });
    return hits;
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
        m_kept -= kept.entries.size();
        kept.entries.clear();
        kept.file = dict;
    }
    return &kept;
}

void MorphLookupCache::Fill(FileEntries* store, const JDRecord& record, const JDOrigin& origin, MorphLookupHit& hit)
{
    const bool decodes = !JDIsInternalName(record.key) && !record.IsClassCode23();
    if (store == nullptr) {
        if (decodes)
            hit.entry = JDEntry::CreateFromRecord(record, origin);
        hit.record = std::make_shared<const JDRecord>(record);
        return;
    }
    auto [it, inserted] = store->entries.try_emplace(record.offset);
    Kept& kept = it->second;
    if (inserted)
        ++m_kept;
    if (inserted || kept.record->looseMatch != record.looseMatch || kept.record->key != record.key) {
        kept.record = std::make_shared<const JDRecord>(record);
        kept.decoded = false;
    }
    if (decodes && (!kept.decoded || (kept.entry && !(kept.entry->origin == origin)))) {
        kept.entry = JDEntry::CreateFromRecord(record, origin);
        kept.decoded = true;
    }
    hit.record = kept.record;
    if (decodes)
        hit.entry = kept.entry;
}

void MorphLookupCache::Forget()
{
    m_prefixes.clear();
    if (m_kept >= kMaxKeptEntries) {
        m_files.clear();
        m_kept = 0;
    }
}

void MorphLookupCache::Clear()
{
    m_prefixes.clear();
    m_files.clear();
    m_kept = 0;
}
