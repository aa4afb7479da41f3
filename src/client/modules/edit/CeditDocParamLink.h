#pragma once

#include "modules/edit/CeditPairFileLinks.h"

class CdataDocParam;

// The translation parameters of a frame (CdataDocParam) as the pair document file reads and
// writes them: each block goes to the parameters' own block writer and reader, the dictionary list
// rebuilt after a refused one comes from the defaults and the user's settings. The parameters are
// not owned and must outlive the link. GUI thread only, as the parameters.
class CeditDocParamLink : public CeditDocParamBlocks
{
public:
    explicit CeditDocParamLink(CdataDocParam& param) : m_param(param) {}

    CdataDocParam& GetDocParam() { return m_param; }

    // The application's defaults, then the user's settings (what a new frame's parameters hold),
    // when there is a settings object; no dictionary identifiers and no defined words.
    void Reset() override;
    int GetKind() const override;
    void SetFileRead(uint16_t value) override;
    CengineAccessManageDictID& GetDictIdMap() override;
    void ApplyDictIds() override;
    std::vector<uint8_t> GetTransOptions() override;
    bool SetTransOptions(const uint8_t* block, size_t length) override;
    bool SaveDict(std::vector<uint8_t>& block) override;
    bool LoadDict(const uint8_t* block, size_t length) override;
    void ClearDictList() override;
    void LoadDictFromIni() override;
    void LoadDictFromRegistry() override;
    std::vector<uint8_t> GetModeData() override;
    bool SetModeData(const uint8_t* block, size_t length) override;
    std::vector<uint8_t> GetSpellData() override;
    bool SetSpellData(const uint8_t* block, size_t length) override;
    bool MakeDefwordBlock(std::vector<uint8_t>& block) override;
    bool ReadDefwordBlock(const uint8_t* block, size_t length) override;
    void SetStyleName(const std::string& name) override;

private:
    CdataDocParam& m_param;
};
