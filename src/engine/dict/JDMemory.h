#pragma once

#include "dict/JDBase.h"
#include "dict/JDCodeTable.h"
#include "dict/PatriciaIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

// A dictionary held only in memory: records added at run time are found like those of a file
// dictionary. Record number n (its offset field) is element n - 1; a deleted record leaves a gap,
// and numbers are not reused until Clear. Every record handed out is a copy the caller owns.
// Not thread-safe.
class JDMemory : public JDBase {
public:
    JDMemory();
    ~JDMemory() override = default;
    JDMemory(const JDMemory&) = delete;
    JDMemory& operator=(const JDMemory&) = delete;

    // Takes the record, numbers it and indexes its key and its first extra headword; answers the
    // result of the last index insert.
    bool AddRecord(std::unique_ptr<JDRecord> record);
    // Marks the record deleted and drops the stored record of its number; false for a number out of
    // range.
    bool DeleteRecord(JDRecord& record) override;
    std::unique_ptr<JDRecord> GetRecordCopy(uint32_t number) const;
    // Removes every record and starts a new, empty index.
    void Clear();

    std::unique_ptr<JDRecord> FindExact(JDQuery& query) override;
    std::unique_ptr<JDRecord> FindPrefixes(JDQuery& query) override;
    // The hits of FindPrefixes; held, when given, is told which first bytes of key decide them
    // (JDHeldRecords::Decided) for as long as ChangeCount stays the same.
    bool VisitPrefixes(const std::string& key, int32_t options, JDRecord& record, JDHitVisit visit,
                       JDHeldRecords* held = nullptr) override;
    // Counts the changes of the records (added, deleted, cleared): look-ups find the same records for
    // as long as it stays the same.
    uint64_t ChangeCount() const { return m_changes; }
    bool Close() override { return true; }
    uint32_t IdentityHook(uint32_t value) override { return value; }

    // The table records of this dictionary are bound to.
    JDCodeTable& CodeTable() { return m_codeTable; }

private:
    void AddHits(const std::vector<PatriciaHit>& hits, JDQuery& query, const std::vector<int32_t>* positions,
                 int32_t after) const;
    // The first bytes of key that decide its prefix hits, std::string::npos when all of it may.
    std::size_t DecidedBytes(const std::string& key) const;

    std::unique_ptr<PatriciaIndex> m_index;
    std::vector<std::unique_ptr<JDRecord>> m_records;
    JDCodeTable m_codeTable;
    std::size_t m_longestKey = 0;  // of the keys indexed since the last Clear
    uint64_t m_changes = 0;
};
