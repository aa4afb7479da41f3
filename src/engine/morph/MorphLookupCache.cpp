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
    JDSetCursor cursor(key, options);
    while (std::unique_ptr<JDRecord> record = set.FindNextPrefixes(cursor)) {
        MorphLookupHit hit;
        hit.origin = cursor.origin;
        hit.matchedBytes = cursor.query.LastHitValue() > 0 ? cursor.query.LastHitValue()
                                                           : static_cast<std::int32_t>(record->key.size());
        if (!JDIsInternalName(record->key) && !record->IsClassCode23()) {
            const auto& slots = set.Slots();
            const std::shared_ptr<JDBase> dict = cursor.slot >= 0 && static_cast<std::size_t>(cursor.slot) < slots.size()
                                                     ? slots[static_cast<std::size_t>(cursor.slot)].dict
                                                     : nullptr;
            hit.entry = Decode(dict, *record, cursor.origin);
        }
        hit.record = std::move(record);
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::shared_ptr<const JDEntry> MorphLookupCache::Decode(const std::shared_ptr<JDBase>& dict, const JDRecord& record,
                                                        const JDOrigin& origin)
{
    // Records of a word list are compiled when found and have no offset of their own.
    const auto* file = dynamic_cast<const JDFile*>(dict.get());
    if (file == nullptr || !file->IsReadOnly() || file->IndexKind() == JDFile::kWordList)
        return JDEntry::CreateFromRecord(record, origin);
    FileEntries& kept = m_files[dict.get()];
    // A file object that went away may have left its address to another one.
    const std::weak_ptr<JDBase> current = dict;
    if (kept.file.owner_before(current) || current.owner_before(kept.file) || kept.file.expired()) {
        m_kept -= kept.entries.size();
        kept.entries.clear();
        kept.file = dict;
    }
    auto [it, inserted] = kept.entries.try_emplace(record.offset);
    if (!inserted && (!it->second || it->second->origin == origin))
        return it->second;
    if (inserted)
        ++m_kept;
    it->second = JDEntry::CreateFromRecord(record, origin);
    std::shared_ptr<const JDEntry> entry = it->second;
    if (m_kept >= kMaxKeptEntries) {
        m_files.clear();
        m_kept = 0;
    }
    return entry;
}

void MorphLookupCache::Forget()
{
    m_prefixes.clear();
}

void MorphLookupCache::Clear()
{
    m_prefixes.clear();
    m_files.clear();
    m_kept = 0;
}
