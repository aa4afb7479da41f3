#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A key entry of a shortcut: the virtual-key code in bits 0-15 and the accelerator flags in bits
// 16-23 (0x01 virtual key, 0x02 no-invert, 0x04 Shift, 0x08 Ctrl, 0x10 Alt). The codes and flags
// are those of the shortcut files users exchange, so they never change.
namespace optAccelKey {
constexpr uint32_t kVirtKey = 0x01;
constexpr uint32_t kNoInvert = 0x02;
constexpr uint32_t kShift = 0x04;
constexpr uint32_t kControl = 0x08;
constexpr uint32_t kAlt = 0x10;

constexpr uint32_t Make(uint32_t flags, uint32_t code) { return (flags & 0xFF) << 16 | (code & 0xFFFF); }
constexpr uint32_t Code(uint32_t entry) { return entry & 0xFFFF; }
constexpr uint32_t Flags(uint32_t entry) { return (entry >> 16) & 0xFF; }
}  // namespace optAccelKey

// The shortcuts of one command: its id and its key entries in the user's order; the first is the
// one menus show. Index operations out of range throw std::out_of_range.
class CoptAccelParam {
public:
    explicit CoptAccelParam(uint32_t command = 0) : m_nCommand(command) {}

    void Swap(int first, int second);
    void RemoveAt(int index);
    void InsertAt(int index, uint32_t entry);
    void SetCommand(uint32_t command) { m_nCommand = command; }
    uint32_t GetCommand() const { return m_nCommand; }
    uint32_t GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_keys.size()); }
    // Removes every occurrence of the entry; true when one was removed.
    bool RemoveKey(uint32_t entry);
    void AddKey(uint32_t entry) { m_keys.push_back(entry); }
    // True with the first index holding the entry; index untouched otherwise.
    bool FindKey(uint32_t entry, int* index = nullptr) const;

private:
    uint32_t m_nCommand;
    std::vector<uint32_t> m_keys;
};

// A key table: command records in order. A slot may be empty (null); every walk skips those.
// Not thread-safe.
class CoptAccelData {
public:
    CoptAccelData() = default;
    CoptAccelData(const CoptAccelData&) = delete;
    CoptAccelData& operator=(const CoptAccelData&) = delete;

    void RemoveAt(int index);
    CoptAccelParam* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_params.size()); }
    // Removes the entry from every command.
    void RemoveKey(uint32_t entry);
    // This table becomes a copy of the other: the same records, entries and empty slots in order.
    void Copy(const CoptAccelData& other);
    void Clear() { m_params.clear(); }
    // The first record, in table order, whose entries hold the entry (and its index there); null
    // when no command holds it.
    CoptAccelParam* FindByKey(uint32_t entry, int* keyIndex = nullptr) const;
    CoptAccelParam* FindByCommand(uint32_t command) const;
    // Appends an empty record of the command and answers it.
    CoptAccelParam* AddCommand(uint32_t command);
    // The record of the command, appended when there is none.
    CoptAccelParam* FindOrAddCommand(uint32_t command);
    // Appends an empty slot (files and copies keep them).
    void AddEmptySlot() { m_params.emplace_back(); }

private:
    std::vector<std::unique_ptr<CoptAccelParam>> m_params;
};
