/*
 * Keeps a pair file's document parameters in public fields behind the CeditDocParamBlocks
 * interface, so a test can read or alter them directly. The calls that save copy the fields out as
 * byte blocks, and the calls that load check a block and copy it in. Reset, also run by the
 * constructor, gives the options and blocks distinct known values, so restored data can be told
 * from defaults. A rejected dictionary, mode, spell or defined-word block leaves its field as it
 * was.
 */
#pragma once

// Pair-file parameters for the file tests: every block is kept as the bytes it was given, with the
// checks the real parameters make on the option, mode and spell blocks, so that a test sees exactly
// what the file wrote and restored.

#include "modules/edit/CeditPairFileLinks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ctest_doc_params {

inline constexpr size_t kMaxBlock = 64000;
inline const char kDefwordMarker[] = "DFWD0000";

// Writes each value as four bytes, lowest first, for 12 bytes in all: 3 becomes 03 00 00 00 and -1
// becomes FF FF FF FF. The cast to unsigned keeps the shift free of sign effects.
inline std::vector<uint8_t> ModeBlock(int32_t a, int32_t b, int32_t c)
{
    std::vector<uint8_t> out;
    for (int32_t v : {a, b, c}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    return out;
}

// A block counts as valid when its first 32-bit value is negative, such as the -1 that Reset
// writes. The length is tested before the read, and memcpy allows a block at any alignment.
inline bool FirstValueMarks(const uint8_t* block, size_t length)
{
    if (block == nullptr || length < 4) return false;
    int32_t first = 0;
    std::memcpy(&first, block, 4);
    return first < 0;
}

}  // namespace ctest_doc_params

class CtestDocParams : public CeditDocParamBlocks
{
public:
    explicit CtestDocParams(int kind = 0) : m_nKind(kind) { Reset(); }
    // The kind and m_bDefwordFails are left alone, so what a test has chosen survives a reset.
    void Reset() override
    {
        for (int32_t i = 0; i < 13; ++i) m_options[i] = i;
        m_dictList = {'D', 'E', 'F'};
        m_dictIds.Clear();
        m_appliedIds.Clear();
        m_modeData = ctest_doc_params::ModeBlock(-1, 0x1 | 0x2, 1);
        m_spellData = ctest_doc_params::ModeBlock(-1, 1, 2);
        m_strDefwords.clear();
        m_strStyleName.clear();
        m_wFileRead = 0;
    }
    int GetKind() const override { return m_nKind; }
    void SetFileRead(uint16_t value) override { m_wFileRead = value; }
    CengineAccessManageDictID& GetDictIdMap() override { return m_dictIds; }
    // Takes a copy, so later changes to the working map do not alter what was applied.
    void ApplyDictIds() override { m_appliedIds = m_dictIds; }
    std::vector<uint8_t> GetTransOptions() override
    {
        std::vector<uint8_t> out(sizeof m_options);
        std::memcpy(out.data(), m_options, out.size());
        return out;
    }
    bool SetTransOptions(const uint8_t* block, size_t length) override
    {
        // Bytes after the last whole value are ignored. A short block changes only the leading
        // options; one of 60 bytes holds 15 values, of which 13 are stored before the call returns
        // false.
        const size_t count = length / 4;
        for (size_t i = 0; i < count && i < 13; ++i) std::memcpy(&m_options[i], block + 4 * i, 4);
        return count <= 13;
    }
    bool SaveDict(std::vector<uint8_t>& block) override
    {
        block = m_dictList;
        return true;
    }
    bool LoadDict(const uint8_t* block, size_t length) override
    {
        if (block == nullptr || length == 0 || length > ctest_doc_params::kMaxBlock) return false;
        m_dictList.assign(block, block + length);
        return true;
    }
    void ClearDictList() override { m_dictList.clear(); }
    // Differs from the "DEF" set by Reset, so a test can see that the list came from this call.
    void LoadDictFromIni() override { m_dictList = {'I', 'N', 'I'}; }
    void LoadDictFromRegistry() override {}
    std::vector<uint8_t> GetModeData() override { return m_modeData; }
    bool SetModeData(const uint8_t* block, size_t length) override
    {
        if (!ctest_doc_params::FirstValueMarks(block, length)) return false;
        m_modeData.assign(block, block + length);
        return true;
    }
    std::vector<uint8_t> GetSpellData() override { return m_spellData; }
    bool SetSpellData(const uint8_t* block, size_t length) override
    {
        if (!ctest_doc_params::FirstValueMarks(block, length)) return false;
        m_spellData.assign(block, block + length);
        return true;
    }
    bool MakeDefwordBlock(std::vector<uint8_t>& block) override
    {
        // Fails before touching the caller's block.
        if (m_bDefwordFails) return false;
        // Copies the eight marker characters without the closing zero. One byte of value 1 and
        // then the words follow, so with no words the block is 9 bytes, the shortest that
        // ReadDefwordBlock accepts.
        block.assign(ctest_doc_params::kDefwordMarker, ctest_doc_params::kDefwordMarker + 8);
        block.push_back(1);
        block.insert(block.end(), m_strDefwords.begin(), m_strDefwords.end());
        return true;
    }
    bool ReadDefwordBlock(const uint8_t* block, size_t length) override
    {
        if (block == nullptr || length < 9 || std::memcmp(block, ctest_doc_params::kDefwordMarker, 8) != 0) return false;
        // The text starts after the marker and the single byte behind it, so a 9-byte block gives
        // an empty string.
        m_strDefwords.assign(reinterpret_cast<const char*>(block) + 9, length - 9);
        return true;
    }
    void SetStyleName(const std::string& name) override { m_strStyleName = name; }

    int m_nKind;
    uint16_t m_wFileRead = 0;
    int32_t m_options[13] = {};
    std::vector<uint8_t> m_dictList;
    CengineAccessManageDictID m_dictIds;
    CengineAccessManageDictID m_appliedIds;
    std::vector<uint8_t> m_modeData;
    std::vector<uint8_t> m_spellData;
    // The defined words, one "headword\ttranslation\tfeature" a line.
    std::string m_strDefwords;
    // Set by a test to make MakeDefwordBlock report failure.
    bool m_bDefwordFails = false;
    std::string m_strStyleName;
};
