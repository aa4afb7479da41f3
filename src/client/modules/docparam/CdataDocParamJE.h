#pragma once

#include <string>
#include <vector>

#include "modules/docparam/CdataDocParam.h"

// The Japanese-to-English switches of a document.
struct DdataDocParamJE {
    int m_nSyugo = 1;  // missing subject: 1 supply, 2 passive, 3 + k omit (imperative form k), 0 nothing
    int m_nShugoRyaku = 0;  // the imperative form k of an omitted subject
    std::string m_strSyugo = "[S]";  // the user's own subject word
    int m_nSyugoIndex = 1;  // 1 to 7 a built-in subject, else the user's word
    int m_nSiteiru = 1;  // ～している: 1 present, 2 progressive, other perfect
    int m_bMokuteki = 1;  // supply a missing object
    std::string m_strMokuteki = "[O]";  // the user's own object word
    int m_nMokutekiIndex = 1;  // 1 to 8 a built-in object, else the user's word
    int m_bNotShort = 0;  // "isn't/can't" rather than "is not/cannot"
    int m_bUnknownRoman = 0;  // unknown words romanised
    int m_nArticle = 0;  // 0 automatic, 1 prefer no article
};

// The parameters of a Japanese-to-English document: the base parameters, the subject, object,
// negation, progressive, unknown-word and article switches, and the number rendering.
class CdataDocParamJE : public CdataDocParam {
public:
    CdataDocParamJE(CdataAppParam* app, CdataFrameWindow* frame);

    DdataDocParamJE& GetTranslation() { return m_je; }
    std::vector<std::string>& GetNumberList() { return m_numberList; }

    void InitDefaults() override;
    void LoadAll(const char* file) override;
    void SaveMode(const char* file) override;
    int GetTranslationData(std::vector<uint8_t>& out) override;
    int SetTranslationData(const uint8_t* block, size_t size, int flag) override;
    int ApplyTranslationMode(CengineAccessBase* engine) override;
    std::string GetModeText() override;
    std::string GetModeHtml() override;
    CengineAccessDataDictList* GetSharedDictList() override;

    void LoadTranslationDefault(DdataDocParamMode* mode, DdataDocParamJE* record, bool wordLists);
    void ResetWordLists();
    void LoadTranslation(const char* file, DdataDocParamMode* mode, DdataDocParamJE* record, bool wordLists);
    void LoadWordLists(const char* file);
    int SendWordListToEngine(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table, int count);

    // The built-in subjects and objects, as the engine's lists and the reports show them.
    static const std::vector<std::string>& Subjects();
    static const std::vector<std::string>& Objects();

private:
    std::string subjectText() const;
    std::string objectText() const;
    std::string numberText() const;

    DdataDocParamJE m_je;
    std::vector<std::string> m_numberList;
};
