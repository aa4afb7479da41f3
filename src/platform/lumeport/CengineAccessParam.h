#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lumeport/CengineAccessDataDict.h"

// The Japanese-to-English translation switches of request 7, in the order the caller hands them.
struct DengineModeJE {
    int16_t article = 0;  // 0 automatic, 1 prefer no article
    int32_t unknownRoman = 0;  // unknown words: 1 romanise, 0 keep as written
    int32_t useLearnDic = 0;
    int32_t notShort = 0;  // 1 "isn't/can't", 0 "is not/cannot"
    int16_t syugo = 0;  // missing subject: 1 supply, 2 passive, 3 + k omit with imperative form k, 0 nothing
    int16_t siteiru = 0;  // 1 present, 2 progressive, other perfect
    int16_t syugoIndex = 0;  // position of the subject in the subject list
    std::string subjectList;  // comma-separated, the user's word first
    int16_t objectIndex = 0;  // position of the object in the object list, 0 none
    std::string objectList;

    bool operator==(const DengineModeJE&) const = default;
};

// The answer of request 14: the ranges of the phrase equivalent found at a byte position of the
// sentence last fetched, the original ranges first. Each range holds its byte start in the low 16
// bits and its byte length in the high 16 bits.
struct EG_TRAN_EQUIV_T {
    int16_t orgCount = 0;
    int16_t trnCount = 0;
    int32_t ranges[10] = {};
};

// The parameter block of one engine-access request. A block carries the fields of the request it
// is filled for; Clear empties every field.
class CengineAccessParam {
public:
    void Clear() { *this = CengineAccessParam(); }

    // Request 20: the list to send, in engine order.
    void SetDictList(CengineAccessDataDictList list) { m_dictList = std::move(list); }
    const CengineAccessDataDictList& GetDictList() const { return m_dictList; }

    // Requests 28 to 30: the record asked about goes in; the engine's record comes back.
    void SetDictionaryData(const CengineAccessDataDict& dict) { m_dict = dict; }
    const CengineAccessDataDict& GetDictionaryData() const { return m_dict; }
    CengineAccessDataDict& GetDictionaryData() { return m_dict; }

    // Request 7, English into Japanese: ten switches in the caller's order.
    void SetAttributeMode(const std::array<int32_t, 10>& values)
    {
        m_modeEJ = values;
        m_bModeJE = false;
    }
    // Request 7, Japanese into English.
    void SetAttributeMode(const DengineModeJE& mode)
    {
        m_modeJE = mode;
        m_bModeJE = true;
    }
    bool IsModeJE() const { return m_bModeJE; }
    const std::array<int32_t, 10>& GetAttributeModeEJ() const { return m_modeEJ; }
    const DengineModeJE& GetAttributeModeJE() const { return m_modeJE; }

    // Request 8: a headword, its part-of-speech letter, the usage labels and the chosen renderings
    // (each joined by tabs). Four empty texts clear the engine's specifications.
    void SetAttributeModeTranSpec(const std::string& headword, const std::string& partOfSpeech,
                                  const std::string& usages, const std::string& values)
    {
        m_tranSpec = {headword, partOfSpeech, usages, values};
    }
    const std::array<std::string, 4>& GetTranSpec() const { return m_tranSpec; }

    // Request 31: the text to search, the byte offset to start from and the text's byte length
    // go in; the found word's byte position and length and the engine's dictionary text come back.
    void SetFindUnknownWord(const std::string& text, int offset, int length)
    {
        m_strText = text;
        m_nOffset = offset;
        m_nLength = length;
    }
    const std::string& GetFindUnknownWordText() const { return m_strText; }
    int GetFindUnknownWordOffset() const { return m_nOffset; }
    int GetFindUnknownWordTextLength() const { return m_nLength; }

    // Set by the engine side of the request.
    void SetFindUnknownWordResult(int startPos, int length, std::string dictionaryText)
    {
        m_nFoundPos = startPos;
        m_nFoundLength = length;
        m_strDictionaryText = std::move(dictionaryText);
    }
    int GetFindUnknownWordStartPos() const { return m_nFoundPos; }
    int GetFindUnknownWordLength() const { return m_nFoundLength; }
    const std::string& GetDictionaryText() const { return m_strDictionaryText; }

    // Request 9: the sentence-pattern word, the Shift-JIS original, its phrase list (a count, then
    // type, start and end per phrase, at most 32) and the command id the answer is posted with.
    void SetTranslateOriginalText(uint16_t pattern, const std::string& text)
    {
        m_wPattern = pattern;
        m_strOriginal = text;
    }
    void SetTranslatePhraseOrg(const int16_t* list);
    void SetTranslateCmdID(unsigned id) { m_nCmdID = id; }
    uint16_t GetTranslatePattern() const { return m_wPattern; }
    const std::string& GetTranslateOriginalText() const { return m_strOriginal; }
    const std::vector<int16_t>& GetTranslatePhraseOrg() const { return m_phraseOrg; }
    unsigned GetTranslateCmdID() const { return m_nCmdID; }

    // Request 10: the caller's buffer size for the translation (the text handed back is cut to
    // size - 1 bytes, never inside a double-byte character), then the answer.
    void SetTranslateBufferSize(int size) { m_nBufferSize = size; }
    int GetTranslateBufferSize() const { return m_nBufferSize; }
    void SetTranslateResult(std::string text, std::vector<uint8_t> info, std::vector<int16_t> phraseTrs);
    const std::string& GetTranslateText() const { return m_strTranslation; }
    // The engine data of the sentence; empty when the engine gave none or more than the limit.
    const std::vector<uint8_t>& GetTranslateInfo() const { return m_info; }
    // The translation's phrase list (count first); empty when there was none or more than 32.
    const std::vector<int16_t>& GetTranslatePhraseTrs() const { return m_phraseTrs; }

    // Request 14: which list (0) and the byte position in the original to look at; the answer.
    void SetEquivWhichStart(int which, int position)
    {
        m_nEquivWhich = which;
        m_nEquivStart = position;
    }
    int GetEquivWhich() const { return m_nEquivWhich; }
    int GetEquivStart() const { return m_nEquivStart; }
    void SetEquiv(const EG_TRAN_EQUIV_T& equiv) { m_equiv = equiv; }
    const EG_TRAN_EQUIV_T& GetEquiv() const { return m_equiv; }

    // Requests handed over by other windows: their result code and window.
    void SetResultCode(int code) { m_nResultCode = code; }
    int GetResultCode() const { return m_nResultCode; }
    void SetClientWnd(const void* window) { m_pClientWnd = window; }
    const void* GetClientWnd() const { return m_pClientWnd; }
    void SetParamData(void* data) { m_pParamData = data; }
    void* GetParamData() const { return m_pParamData; }

    static constexpr size_t kMaxInfoBytes = 64000;
    static constexpr int kMaxPhrases = 32;

private:
    uint16_t m_wPattern = 0;
    std::string m_strOriginal;
    std::vector<int16_t> m_phraseOrg;
    unsigned m_nCmdID = 0;
    int m_nBufferSize = 0;
    std::string m_strTranslation;
    std::vector<uint8_t> m_info;
    std::vector<int16_t> m_phraseTrs;
    int m_nResultCode = 0;
    const void* m_pClientWnd = nullptr;
    void* m_pParamData = nullptr;
    CengineAccessDataDictList m_dictList;
    CengineAccessDataDict m_dict;
    std::array<int32_t, 10> m_modeEJ{};
    DengineModeJE m_modeJE;
    bool m_bModeJE = false;
    std::array<std::string, 4> m_tranSpec;
    std::string m_strText;
    int m_nOffset = 0;
    int m_nLength = 0;
    int m_nFoundPos = -1;
    int m_nFoundLength = 0;
    std::string m_strDictionaryText;
    int m_nEquivWhich = 0;
    int m_nEquivStart = 0;
    EG_TRAN_EQUIV_T m_equiv;
};
