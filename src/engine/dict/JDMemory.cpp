/*
 * Keeps records in a vector and their keys in a Patricia index whose values are record numbers, so
 * a look-up goes from key to number to a copy of the record. On a restart the finders load the
 * query with hits, then hand out one for each call. Deletion empties only the vector element;
 * index entries that lead to such a gap are skipped when hits are copied.
 */
#include "dict/JDMemory.h"

#include "dict/JDNormalizeKey.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kReservedRecords = 100;

}  // namespace

JDMemory::JDMemory()
{
    m_records.reserve(kReservedRecords);
    m_codeTable.Clear();
    // Creates m_index, which the other methods use without a null test.
    Clear();
}

void JDMemory::Clear()
{
    ++m_changes;
    m_longestKey = 0;
    m_records.clear();
    if (m_index) {
        m_index->Close();
    }
    m_index = std::make_unique<PatriciaIndex>();
    m_index->InitMemory();
}

bool JDMemory::AddRecord(std::unique_ptr<JDRecord> record)
{
    if (!record) {
        return false;
    }
    const auto number = static_cast<uint32_t>(m_records.size() + 1);
    record->offset = number;
    // The reference survives the move below, since moving the unique_ptr leaves the record where
    // it is.
    const JDRecord& stored = *record;
    m_records.push_back(std::move(record));
    ++m_changes;
    m_longestKey = std::max(m_longestKey, stored.key.size());
    bool ok = m_index->Insert(PatriciaKey(stored.key), number, false);
    if (!stored.headwords.empty()) {
        m_longestKey = std::max(m_longestKey, stored.headwords.front().size());
        ok = m_index->Insert(PatriciaKey(stored.headwords.front()), number, false);
    }
    return ok;
}

bool JDMemory::DeleteRecord(JDRecord& record)
{
    record.deleted = true;
    if (record.offset < 1 || record.offset > m_records.size()) {
        return false;
    }
    // The index entries and m_longestKey stay: the entries now lead to a gap, and the length
    // remains an upper bound.
    ++m_changes;
    m_records[record.offset - 1].reset();
    return true;
}

std::unique_ptr<JDRecord> JDMemory::GetRecordCopy(uint32_t number) const
{
    if (number < 1 || number > m_records.size() || !m_records[number - 1]) {
        return nullptr;
    }
    return m_records[number - 1]->Copy();
}

void JDMemory::AddHits(const std::vector<PatriciaHit>& hits, JDQuery& query, const std::vector<int32_t>* positions,
                       int32_t after) const
{
    for (const PatriciaHit& hit : hits) {
        int32_t length = static_cast<int32_t>(hit.length);
        if (positions != nullptr) {
            // Hit lengths count normalised bytes, and positions turns them into input bytes, with
            // 0 inside a double-byte form. Hits ending at or before the first change were already
            // found in the plain text. For a double-byte character followed by A, positions is 0,
            // 0, 2, 0, 3 and after is 2: length 2 is dropped, length 4 becomes 3.
            if (hit.length == 0 || hit.length >= positions->size() || (*positions)[hit.length] <= after) {
                continue;
            }
            length = (*positions)[hit.length];
        }
        if (auto copy = GetRecordCopy(hit.value)) {
            query.AddHit(std::move(copy), length);
        }
    }
}

std::unique_ptr<JDRecord> JDMemory::FindExact(JDQuery& query)
{
    if (query.TakeRestart()) {
        std::vector<PatriciaHit> hits;
        if (m_index->Search(PatriciaKey(query.Key()), PatriciaIndex::kExact, hits)) {
            AddHits(hits, query, nullptr, 0);
        }
    }
    return query.PopHit();
}

std::unique_ptr<JDRecord> JDMemory::FindPrefixes(JDQuery& query)
{
    if (query.TakeRestart()) {
        std::vector<PatriciaHit> hits;
        if (!m_index->Search(PatriciaKey(query.Key()), PatriciaIndex::kPrefixes, hits)) {
            return nullptr;
        }
        // An empty key begins every text, so its hits are dropped here; AddHits does so only when
        // given positions.
        std::vector<PatriciaHit> nonEmpty;
        for (const PatriciaHit& hit : hits) {
            if (hit.length != 0) {
                nonEmpty.push_back(hit);
            }
        }
        AddHits(nonEmpty, query, nullptr, 0);
        std::string normalised;
        std::vector<int32_t> positions;
        // -1 means the normalised form equals the key, and a second search would only repeat the
        // hits.
        const int32_t r = JDKeyMayNormalize(query.Key()) ? JDNormalizeKey(query.Key(), normalised, positions) : -1;
        if (r >= 0) {
            if (!m_index->Search(PatriciaKey(normalised), PatriciaIndex::kPrefixes, hits)) {
                return nullptr;
            }
            AddHits(hits, query, &positions, r);
        }
    }
    return query.PopHit();
}

std::size_t JDMemory::DecidedBytes(const std::string& key) const
{
    // Every hit is a key of the index that begins the text or its normalised form, no longer than
    // the longest key: the bytes that decide as much of both decide the hits.
    if (m_longestKey == 0) {
        return 0;
    }
    const std::size_t decided = JDTextDecidedBy(key, m_longestKey - 1);
    if (decided == std::string::npos || !JDKeyMayNormalize(key)) {
        return decided;
    }
    std::string normalised;
    std::vector<int32_t> positions;
    JDNormalizeKey(key, normalised, positions);
    if (normalised.size() < m_longestKey) {
        return std::string::npos;
    }
    // npos is the largest size_t, so an undecided normalised form makes the whole result
    // undecided.
    return std::max(decided, JDNormalizedFormDecidedBy(key, positions, m_longestKey - 1, false));
}

bool JDMemory::VisitPrefixes(const std::string& key, int32_t options, JDRecord& record, JDHitVisit visit,
                             JDHeldRecords* held)
{
    if (held != nullptr) {
        const std::size_t decided = DecidedBytes(key);
        held->Decided(decided == std::string::npos ? JDHeldRecords::kAllDecided : decided);
    }
    // Emptied, the index holds no key.
    if (m_longestKey == 0) {
        // Records with only empty keys end here too, which loses nothing, as FindPrefixes drops
        // empty hits.
        return true;
    }
    return JDBase::VisitPrefixes(key, options, record, visit);
}
