#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CdataDocParam;
class CengineAccessBase;

// The defined words of one document, as far as the translation parameters need them: the switch
// that puts the defined-words entry into the engine's dictionary list, their hand-over to the
// engine and their block in the pair document. The words themselves come with the contract tools;
// until then the manager holds none, and its block is the switch alone: -1, then the switch, each a
// 32-bit little-endian integer.
class CdefwordMgr {
public:
    explicit CdefwordMgr(CdataDocParam* owner) : m_pOwner(owner) {}

    int GetSwitch() const { return m_nSwitch; }
    void SetSwitch(int on) { m_nSwitch = on; }
    CdataDocParam* GetOwner() const { return m_pOwner; }

    // Registers the defined words in the engine; 0 on failure (also for a null engine access).
    int SendToEngine(CengineAccessBase* engine);
    // The pair-document block; false when it cannot be made.
    bool MakeBlock(std::vector<uint8_t>& out) const;
    // Restores from a block; false (nothing changed) when it is not one.
    bool ReadBlock(const uint8_t* block, size_t size);

private:
    CdataDocParam* m_pOwner;
    int m_nSwitch = 0;
};
