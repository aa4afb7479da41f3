#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lumeport/DengineSet.h"

// The engine set the engine access starts with, read from the program's string table: string 605
// holds the count, 606 onwards one record each as "direction\nclass\npath".
class CappEngineSet {
public:
    using StringSource = std::function<std::optional<std::string>(unsigned id)>;
    static constexpr unsigned kCountId = 605;

    // The program's own strings.
    static std::optional<std::string> ProgramString(unsigned id);

    CappEngineSet() = default;
    ~CappEngineSet() { Free(); }
    CappEngineSet(const CappEngineSet&) = delete;
    CappEngineSet& operator=(const CappEngineSet&) = delete;

    // False for a missing count or record, a count that is not a number or below zero, or a
    // record with fewer than three fields. The records read so far stay until Free.
    bool Load(const StringSource& strings = ProgramString);
    void Free();

    int Count() const { return m_count; }
    const DengineSet* Records() const { return m_records; }

private:
    DengineSet* m_records = nullptr;
    int m_count = 0;
};
