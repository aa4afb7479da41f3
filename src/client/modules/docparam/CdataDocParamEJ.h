#pragma once

#include <array>
#include <string>
#include <vector>

#include "modules/docparam/CdataDocParam.h"

// The English-to-Japanese switches of a document.
struct DdataDocParamEJ {
    int m_bUp = 0;  // "Up": translate capitals as lower case
    int m_bLong = 0;  // "Long": cut long sentences at clauses
    int m_bMeirei = 0;  // "Meirei": imperatives as statements
    int m_bDesumasu = 0;  // "Desumasu": polite style
    int m_bNakaguro = 1;  // "Nakaguro"
    int m_bProperNoun = 0;  // "ProperNoun": keep proper nouns in English
    int m_bCompound = 1;  // "Compound": split compounds
    int m_bApostropheS = 0;  // "ApostropheS": "'s" always possessive
};

// The parameters of an English-to-Japanese document: the base parameters, eight engine switches and
// the six word tables' chosen renderings.
class CdataDocParamEJ : public CdataDocParam {
public:
    static constexpr int kTableCount = 6;

    CdataDocParamEJ(CdataAppParam* app, CdataFrameWindow* frame);

    DdataDocParamEJ& GetTranslation() { return m_ej; }
    std::vector<std::string>& GetWordList(int table) { return m_wordLists[static_cast<size_t>(table)]; }

    void InitDefaults() override;
    void LoadAll(const char* file) override;
    void SaveMode(const char* file) override;
    int GetTranslationData(std::vector<uint8_t>& out) override;
    int SetTranslationData(const uint8_t* block, size_t size, int flag) override;
    int ApplyTranslationMode(CengineAccessBase* engine) override;
    std::string GetModeText() override;
    std::string GetModeHtml() override;
    std::string GetWordListHtml() override;
    CengineAccessDataDictList* GetSharedDictList() override;

    void LoadTranslationDefault(DdataDocParamMode* mode, DdataDocParamEJ* record, bool wordLists);
    void ResetWordLists();
    void LoadTranslation(const char* file, DdataDocParamMode* mode, DdataDocParamEJ* record, bool wordLists);
    void LoadWordLists(const char* file);
    int SendWordListToEngine(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table, int count);

private:
    DdataDocParamEJ m_ej;
    std::array<std::vector<std::string>, kTableCount> m_wordLists;
};
