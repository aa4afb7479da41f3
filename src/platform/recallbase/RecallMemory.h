#pragma once

#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "recallbase/RecallText.h"

struct sqlite3;

namespace recall {

// One unit of a memory: a source sentence and its translation.
struct Unit {
    int64_t id = 0;
    std::string source;
    std::string translation;
};

// A ranked match of a similar or keyword search.
struct Match {
    double similarity = 0;
    size_t index = 0;  // into the memory's units
};

// One memory: an SQLite file (write-ahead journal) of units, with an in-memory index of its sources
// for exact, placeable and similar look-ups. Each registration is one committed transaction, so a
// unit whose Add returned survives a killed process. Not thread-safe: the library serialises.
class RecallMemory {
public:
    RecallMemory() = default;
    ~RecallMemory();
    RecallMemory(const RecallMemory&) = delete;
    RecallMemory& operator=(const RecallMemory&) = delete;

    // Opens the file (path with the memory extension); create makes a new memory when the file does
    // not exist. 0, or -2000 when the file is missing, is not a memory of ours or is damaged.
    int Open(const std::string& file, bool create);
    // Closes the file; the journal is folded back first, so that a copy of the file is whole.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& GetFile() const { return m_file; }

    // 0 registered, 1 the same pair is there already, -1 a write failed (nothing stored).
    int Add(const std::string& source, const std::string& translation);
    // Registers many pairs in one transaction (imports, tests): the number added, or -1 when the
    // transaction failed and nothing was stored.
    int AddBatch(const std::vector<std::pair<std::string, std::string>>& pairs);

    // The unit registered last with exactly this source.
    std::optional<size_t> FindExact(const std::string& source) const;
    // Units whose source equals the key with other placeables, latest first.
    std::vector<size_t> FindPlaceable(const std::string& key) const;
    // Up to limit units at least threshold similar to the query, best first. Stops early, with what
    // it found, once stopped() answers true.
    std::vector<Match> FindSimilar(const CharString& query, double threshold, size_t limit,
                                   const std::function<bool()>& stopped) const;
    // Units whose source or translation contains the text at a character boundary, latest first.
    std::vector<size_t> FindKeyword(const std::string& text, size_t limit) const;

    const Unit& GetUnit(size_t index) const { return m_units[index]; }
    const std::vector<std::string>& GetPlaceables(size_t index) const { return m_spans[index]; }
    size_t GetUnitCount() const { return m_units.size(); }

    // The name and comment stored in the memory.
    std::string GetMeta(const std::string& key) const;
    bool SetMeta(const std::string& key, const std::string& value);

private:
    bool prepareSchema(bool fresh);
    bool loadUnits();
    void indexUnit(size_t index);

    sqlite3* m_db = nullptr;
    std::string m_file;
    std::vector<Unit> m_units;
    std::vector<CharString> m_chars;
    std::vector<std::vector<std::string>> m_spans;
    std::unordered_map<std::string, std::vector<uint32_t>> m_exact;
    std::unordered_map<std::string, std::vector<uint32_t>> m_placeable;
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_grams;
};

// Reads the stored name of a memory file without opening it as a memory; empty when it has none or
// the file is not a memory.
std::string ReadMemoryName(const std::string& file);

}  // namespace recall
