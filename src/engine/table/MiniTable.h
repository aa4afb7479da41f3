#pragma once

#include "table/MtbFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <utility>

// The engine's keyed tables, filled from one named table of the system table file. Each row is read
// from a string stream with the extraction operators of K and V (a std::string field is the next
// whitespace-delimited word); what follows the value on a row is ignored and a missing field keeps
// its default value.
//
// Two views of the rows: the keyed container that clients search, and rowsInOrder, every row of
// the last Load in file order (clients that apply rows in order walk it). Read-only after Load;
// not thread-safe.
template <typename K, typename V>
class MiniTableBase {
public:
    virtual ~MiniTableBase() = default;

    // Empties the keyed container; rowsInOrder is left alone.
    virtual void clear() = 0;
    // Inserts one row into the keyed container; true when it was inserted.
    virtual bool add(const K& key, const V& value) = 0;

    // Replaces both views with the rows of table name. False when the file has no such table, and
    // when add refuses a row: loading stops there, the rows added so far stay, and the refused row is
    // the last of rowsInOrder. A table that declares no rows loads as empty.
    bool Load(const MtbFile& file, const std::string& name)
    {
        clear();
        rowsInOrder.clear();
        std::ifstream stream;
        std::uint32_t count = 0;
        if (!file.SeekTable(name, stream, count)) {
            declaredRowCount = 0;
            return false;
        }
        declaredRowCount = static_cast<std::int32_t>(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string row;
            file.ReadRow(stream, row);
            std::istringstream fields(row);
            K key{};
            V value{};
            fields >> key >> value;
            const bool inserted = add(key, value);
            rowsInOrder.emplace_back(std::move(key), std::move(value));
            if (!inserted)
                return false;
        }
        return true;
    }

    std::list<std::pair<K, V>> rowsInOrder;
    // Row count that the table file declares for the table of the last Load; 0 before any.
    std::int32_t declaredRowCount = 0;
};

// One value per key: a repeated key keeps its first value and is refused.
template <typename K, typename V>
class MiniTable : public MiniTableBase<K, V> {
public:
    void clear() override { table.clear(); }
    bool add(const K& key, const V& value) override { return table.emplace(key, value).second; }

    std::map<K, V> table;
};

// Several values per key, in load order among equal keys; never refuses a row.
template <typename K, typename V>
class MiniTableMulti : public MiniTableBase<K, V> {
public:
    void clear() override { table.clear(); }
    bool add(const K& key, const V& value) override
    {
        table.emplace(key, value);
        return true;
    }
    // Appends every value stored under key to out, in load order; answers how many it appended.
    template <typename Out>
    std::size_t FindAll(const K& key, Out& out) const
    {
        const auto [first, last] = table.equal_range(key);
        std::size_t n = 0;
        for (auto it = first; it != last; ++it, ++n)
            out.push_back(it->second);
        return n;
    }

    std::multimap<K, V> table;
};
