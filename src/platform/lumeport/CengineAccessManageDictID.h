#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lumeport/CengineAccessDataDict.h"

// The map from 16-bit dictionary identifiers to dictionaries with their paths that a pair document
// stores. The stored block is ours: "LMID", a version, the entry count, then per entry its
// identifier, kind, colour, terminology flag, path and name (little-endian, texts with a 32-bit
// length in front).
class CengineAccessManageDictID {
public:
    void SetDict(uint16_t id, const CengineAccessDataDict& dict) { m_dicts[id] = dict; }
    const CengineAccessDataDict* GetDict(uint16_t id) const;
    std::vector<uint16_t> GetIDs() const;
    size_t GetCount() const { return m_dicts.size(); }
    void Clear() { m_dicts.clear(); }
    // The identifier recorded for the path (compared without regard to case), or -1.
    int FindIDByPath(const std::string& path) const;
    // The lowest identifier from 10 up that is neither recorded nor reserved, or -1 when none is left.
    int GetFreeID() const;

    // With a null buffer: sets length to the size of the block. With a buffer of at least that
    // length plus one byte: fills it, sets length, answers true. A smaller buffer answers false and
    // writes nothing.
    bool SaveData(uint8_t* buffer, size_t& length) const;
    // Rebuilds the map from a block; false (and the map unchanged) when the block is not whole and
    // well formed.
    bool LoadData(const uint8_t* buffer, size_t length);

    bool operator==(const CengineAccessManageDictID&) const = default;

private:
    std::map<uint16_t, CengineAccessDataDict> m_dicts;
};
