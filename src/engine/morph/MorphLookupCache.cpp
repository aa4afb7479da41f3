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
    JDSetCursor cursor(key, options);
    std::int32_t lastSlot = -1;
    FileEntries* store = nullptr;
    while (std::unique_ptr<JDRecord> record = set.FindNextPrefixes(cursor)) {
        MorphLookupHit hit;
        hit.origin = cursor.origin;
        hit.matchedBytes = cursor.query.LastHitValue() > 0 ? cursor.query.LastHitValue()
                                                           : static_cast<std::int32_t>(record->key.size());
        if (!JDIsInternalName(record->key) && !record->IsClassCode23()) {
            if (cursor.slot != lastSlot) {
                lastSlot = cursor.slot;
                const auto& slots = set.Slots();
                store = cursor.slot >= 0 && static_cast<std::size_t>(cursor.slot) < slots.size()
                            ? StoreOf(slots[static_cast<std::size_t>(cursor.slot)].dict)
                            : nullptr;
            }
            hit.entry = Decode(store, *record, cursor.origin);
        }
        hit.record = std::move(record);
        hits.push_back(std::move(hit));
    }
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

std::shared_ptr<const JDEntry> MorphLookupCache::Decode(FileEntries* store, const JDRecord& record,
                                                        const JDOrigin& origin)
{
    if (store == nullptr)
        return JDEntry::CreateFromRecord(record, origin);
    auto [it, inserted] = store->entries.try_emplace(record.offset);
    if (!inserted && (!it->second || it->second->origin == origin))
        return it->second;
    if (inserted)
        ++m_kept;
    it->second = JDEntry::CreateFromRecord(record, origin);
    return it->second;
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
