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

// The correspondence of one word (request 14): the word's number, the numbers of its spans in the
// original and in the translation, then the spans (start and length in bytes), the original's
// first; at most 10 in all.
struct EG_TRAN_EQUIV_T {
    int32_t word = -1;
    uint16_t orgCount = 0;
    uint16_t trsCount = 0;
    std::array<std::array<uint16_t, 2>, 10> spans{};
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

    // Request 12: the sentence to load into the engine: both texts, the engine data stored with it
    // and both phrase lists (a count, then type, start and end per phrase, at most 32).
    void SetEquivText(const std::string& original, const std::string& translation)
    {
        m_strEquivOrg = original;
        m_strEquivTrs = translation;
    }
    void SetEquivTranslateInfo(const uint8_t* data, size_t length)
    {
        m_equivInfo.assign(data, data == nullptr ? data : data + length);
    }
    void SetEquivPhraseOrg(const int16_t* list) { copyPhraseList(list, m_equivPhraseOrg); }
    void SetEquivPhraseTrs(const int16_t* list) { copyPhraseList(list, m_equivPhraseTrs); }
    const std::string& GetEquivOrgText() const { return m_strEquivOrg; }
    const std::string& GetEquivTrsText() const { return m_strEquivTrs; }
    const std::vector<uint8_t>& GetEquivTranslateInfo() const { return m_equivInfo; }
    const std::vector<int16_t>& GetEquivPhraseOrg() const { return m_equivPhraseOrg; }
    const std::vector<int16_t>& GetEquivPhraseTrs() const { return m_equivPhraseTrs; }

    // Request 14: the side (0 original, 1 translation) and the byte offset going in; the
    // correspondence of the word there coming out.
    void SetEquivWhichStart(int side, int offset)
    {
        m_nEquivSide = side;
        m_nEquivOffset = offset;
    }
    int GetEquivSide() const { return m_nEquivSide; }
    int GetEquivOffset() const { return m_nEquivOffset; }
    void SetEquiv(const EG_TRAN_EQUIV_T& equiv) { m_equiv = equiv; }
    const EG_TRAN_EQUIV_T& GetEquiv() const { return m_equiv; }

    // Request 16: the word and the index of its new equivalent going in (with both phrase lists);
    // the new translation, its phrase lists and its engine data coming out.
    void SetEquivChangeData(int word, int index)
    {
        m_nWord = word;
        m_nChangeIndex = index;
    }
    int GetEquivChangeIndex() const { return m_nChangeIndex; }
    void SetEquivChangeResult(std::string text, std::vector<int16_t> org, std::vector<int16_t> trs,
                              std::vector<uint8_t> info)
    {
        m_strEquivTrs = std::move(text);
        m_equivPhraseOrg = std::move(org);
        m_equivPhraseTrs = std::move(trs);
        m_equivInfo = std::move(info);
    }
    const std::string& GetEquivTranslateText() const { return m_strEquivTrs; }

    // Requests 15 and 17: the word's number and the caller's all-list flag going in; the word's
    // list (equivalents, or part-of-speech names), whether a choice can be learned and the flag
    // coming out. Request 19 with word -1 forgets what was learned.
    void SetWord(int word, int allList)
    {
        m_nWord = word;
        m_nAllList = allList;
    }
    int GetWord() const { return m_nWord; }
    void SetWordList(std::vector<std::string> list, bool canLearn)
    {
        m_wordList = std::move(list);
        m_bCanLearn = canLearn;
    }
    const std::vector<std::string>& GetWordList() const { return m_wordList; }
    bool IsCanLearn() const { return m_bCanLearn; }
    int IsAllList() const { return m_nAllList; }

    // Request 19: the learning mode (0 learn the next choice, 1 apply it without learning, 2
    // forget what was learned) and a text the engine does not read.
    void SetLearnWord(int mode, const std::string& text)
    {
        m_nLearnMode = mode;
        m_strLearnText = text;
    }
    int GetLearnMode() const { return m_nLearnMode; }

    // Request 33: the original, its translation, the engine data stored with them (or none) and the
    // ids of the dictionaries whose words are looked for; the equivalent array comes back: a 32-bit
    // entry count, then 52 bytes per entry (word, dictionary code, span counts, spans).
    void SetGuessAllEquiv(const std::string& original, const std::string& translation, const uint8_t* info,
                          size_t length, std::vector<int> dictIds, int)
    {
        m_strEquivOrg = original;
        m_strEquivTrs = translation;
        SetEquivTranslateInfo(info, length);
        m_searchDictIds = std::move(dictIds);
    }
    void SetEquivArray(std::vector<uint8_t> array) { m_equivArray = std::move(array); }
    const std::vector<uint8_t>& GetEquivArray() const { return m_equivArray; }

    // Request 34: the original and the ids (of the list sent with request 20) of the
    // dictionaries whose words of the original are looked for; the words' lines come back.
    void SetSentenceSearchDictionary(const std::string& original, std::vector<int> dictIds, int)
    {
        m_strSearchOrg = original;
        m_searchDictIds = std::move(dictIds);
    }
    const std::string& GetSentenceSearchText() const { return m_strSearchOrg; }
    const std::vector<int>& GetSentenceSearchDictIds() const { return m_searchDictIds; }
    void SetSentenceSearchResult(std::vector<std::string> lines) { m_searchLines = std::move(lines); }
    const std::vector<std::string>& GetSentenceSearchLines() const { return m_searchLines; }

    // Requests 39 and 41: the format of each line (the engine's %-directives) going in; 41 names
    // the headword to look up. 39 answers in GetTranslateText, 41 in GetDictionaryText: texts each
    // ended by a NUL, then an empty one.
    void SetFormatString(const std::string& format) { m_strFormat = format; }
    const std::string& GetFormatString() const { return m_strFormat; }
    void SetDictionaryWord(const std::string& word) { m_strDictionaryWord = word; }
    const std::string& GetDictionaryWord() const { return m_strDictionaryWord; }
    void SetDictionaryText(std::string text) { m_strDictionaryText = std::move(text); }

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
    static void copyPhraseList(const int16_t* list, std::vector<int16_t>& out);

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
    std::string m_strSearchOrg;
    std::vector<int> m_searchDictIds;
    std::vector<std::string> m_searchLines;
    std::vector<uint8_t> m_equivArray;
    std::string m_strFormat;
    std::string m_strDictionaryWord;
    std::string m_strEquivOrg;
    std::string m_strEquivTrs;
    std::vector<uint8_t> m_equivInfo;
    std::vector<int16_t> m_equivPhraseOrg;
    std::vector<int16_t> m_equivPhraseTrs;
    int m_nEquivSide = 0;
    int m_nEquivOffset = 0;
    EG_TRAN_EQUIV_T m_equiv;
    int m_nWord = -1;
    int m_nAllList = 0;
    int m_nChangeIndex = 0;
    std::vector<std::string> m_wordList;
    bool m_bCanLearn = false;
    int m_nLearnMode = 1;
    std::string m_strLearnText;
};
