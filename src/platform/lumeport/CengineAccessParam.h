#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lumeport/CengineAccessDataDict.h"

// A correspondence or mark record: counts of original-side and translation-side ranges, then ten
// (start, length) pairs in visible characters, original ranges first (44 bytes as stored).
struct DengineMarks {
    int16_t orgCount = 0;
    int16_t trnCount = 0;
    int16_t ranges[10][2] = {};
    static constexpr size_t kBytes = 44;
    // The two counts are not negative and name at most the ten pairs there are.
    bool IsSound() const { return orgCount >= 0 && trnCount >= 0 && orgCount + trnCount <= 10; }
    bool operator==(const DengineMarks& other) const;
};

// The answer of request 14 as one record: the original ranges first, each range holding its byte
// start in the low 16 bits and its byte length in the high 16 bits.
struct EG_TRAN_EQUIV_T {
    int16_t orgCount = 0;
    int16_t trnCount = 0;
    int32_t ranges[10] = {};
};

// One entry of an equivalent or part-of-speech list: the text and the dictionary it comes from
// (0: in no dictionary, 1: shown without a name, 2 and 9: the learning dictionary).
struct DengineWordEntry {
    std::string word;
    int dictId = 0;
    bool operator==(const DengineWordEntry&) const = default;
};

// One terminology hit of a sentence: the word, its equivalent (the replacement text), the name of
// the dictionary, the mark records of its places and two further values of the engine's.
struct DengineYougoEntry {
    std::string original;
    std::string equivalent;
    std::string dictName;
    std::vector<DengineMarks> marks;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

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

    // Request 9 asked for other interpretations: at most this many solutions (0: one translation,
    // answered later through request 10). The solutions come back as one buffer of texts, each
    // ended by a NUL, with their count.
    void SetTranslateMaxSol(int count) { m_nMaxSol = count; }
    int GetTranslateMaxSol() const { return m_nMaxSol; }
    void SetTranslateSolutions(std::string buffer, int count)
    {
        m_strSolutions = std::move(buffer);
        m_nSol = count;
    }
    int GetTranslateNSol() const { return m_nSol; }
    const std::string& GetTranslateSolutions() const { return m_strSolutions; }
    // Request 10 after such a request 9: the count and which solution (from 1) to take.
    void SetTranslateNSol(int count) { m_nSol = count; }
    void SetTranslateSolNo(int number) { m_nSolNo = number; }
    int GetTranslateSolNo() const { return m_nSolNo; }

    // Request 12: the sentence the word requests work on.
    void SetEquivText(const std::string& original, const std::string& translation)
    {
        m_strEquivOrg = original;
        m_strEquivTrn = translation;
    }
    const std::string& GetEquivOrgText() const { return m_strEquivOrg; }
    const std::string& GetEquivTrnText() const { return m_strEquivTrn; }
    void SetEquivTranslateInfo(const uint8_t* data, int length)
    {
        m_equivInfo.assign(data, data + (data && length > 0 ? length : 0));
    }
    const std::vector<uint8_t>& GetEquivTranslateInfo() const { return m_equivInfo; }
    void SetEquivPhraseOrg(const int16_t* list) { m_equivPhraseOrg = phraseList(list); }
    void SetEquivPhraseTrs(const int16_t* list) { m_equivPhraseTrs = phraseList(list); }
    const std::vector<int16_t>& GetEquivPhraseOrg() const { return m_equivPhraseOrg; }
    const std::vector<int16_t>& GetEquivPhraseTrs() const { return m_equivPhraseTrs; }

    // Request 14: the side and character offset asked about; the correspondence and word come back.
    void SetEquivWhichStart(int side, int offset)
    {
        m_nWhichSide = side;
        m_nWhichOffset = offset;
    }
    int GetEquivWhichSide() const { return m_nWhichSide; }
    int GetEquivWhichOffset() const { return m_nWhichOffset; }
    void SetEquiv(const DengineMarks& marks, int word)
    {
        m_equivMarks = marks;
        m_nEquivWord = word;
    }
    const DengineMarks& GetEquiv(int& word) const
    {
        word = m_nEquivWord;
        return m_equivMarks;
    }
    // The same answer as one packed record.
    void SetEquiv(const EG_TRAN_EQUIV_T& equiv)
    {
        DengineMarks marks;
        marks.orgCount = equiv.orgCount;
        marks.trnCount = equiv.trnCount;
        for (int i = 0; i < 10; ++i) {
            marks.ranges[i][0] = static_cast<int16_t>(equiv.ranges[i] & 0xFFFF);
            marks.ranges[i][1] = static_cast<int16_t>((equiv.ranges[i] >> 16) & 0xFFFF);
        }
        SetEquiv(marks, m_nEquivWord);
    }
    EG_TRAN_EQUIV_T GetEquiv() const
    {
        EG_TRAN_EQUIV_T equiv;
        equiv.orgCount = m_equivMarks.orgCount;
        equiv.trnCount = m_equivMarks.trnCount;
        for (int i = 0; i < 10; ++i)
            equiv.ranges[i] = static_cast<int32_t>(static_cast<uint16_t>(m_equivMarks.ranges[i][0]) |
                                                   (static_cast<uint32_t>(static_cast<uint16_t>(m_equivMarks.ranges[i][1])) << 16));
        return equiv;
    }
    int GetEquivWhich() const { return m_nWhichSide; }
    int GetEquivStart() const { return m_nWhichOffset; }

    // Requests 15, 17 and 19: the word index and the all-list flag (-1 for a cancellation).
    void SetWord(int word, int allList)
    {
        m_nWord = word;
        m_nWordAllList = allList;
    }
    int GetWordIndex() const { return m_nWord; }
    int GetWordAllList() const { return m_nWordAllList; }
    void SetWordList(std::vector<DengineWordEntry> list, int canLearn, int allList)
    {
        m_wordList = std::move(list);
        m_bCanLearn = canLearn;
        m_bAllList = allList;
    }
    const std::vector<DengineWordEntry>& GetWordList() const { return m_wordList; }
    int IsCanLearn() const { return m_bCanLearn; }
    int IsAllList() const { return m_bAllList; }

    // Requests 16 and 18: the word and its new entry; the changed sentence comes back.
    void SetEquivChangeData(int word, int entry)
    {
        m_nWord = word;
        m_nChangeEntry = entry;
    }
    int GetEquivChangeEntry() const { return m_nChangeEntry; }
    void SetEquivResult(std::string translation, std::vector<int16_t> phraseOrg, std::vector<int16_t> phraseTrs,
                        std::vector<uint8_t> info)
    {
        m_strEquivTrn = std::move(translation);
        m_equivPhraseOrg = std::move(phraseOrg);
        m_equivPhraseTrs = std::move(phraseTrs);
        m_equivInfo = std::move(info);
    }
    const std::string& GetEquivTranslateText() const { return m_strEquivTrn; }

    // Request 19: 0 learn the choice, 1 apply it without learning, 2 cancel what was learned.
    void SetLearnWord(int mode, const std::string& text)
    {
        m_nLearnMode = mode;
        m_strLearnText = text;
    }
    int GetLearnMode() const { return m_nLearnMode; }

    // Request 33: the sentence, its engine data and the terminology dictionaries; the equivalent
    // array (a 4-byte header, then 52-byte entries) and the hits come back.
    void SetGuessAllEquiv(const std::string& original, const std::string& translation, const uint8_t* data, int length,
                          const std::vector<int>& dictIds, int option)
    {
        SetEquivText(original, translation);
        SetEquivTranslateInfo(data, length);
        m_yougoDicts = dictIds;
        m_nYougoOption = option;
    }
    void SetEquivArray(std::vector<uint8_t> bytes, int count)
    {
        m_equivArray = std::move(bytes);
        m_nEquivArrayCount = count;
    }
    const std::vector<uint8_t>& GetEquivArray(int& count) const
    {
        count = m_nEquivArrayCount;
        return m_equivArray;
    }
    // Request 34: the original and the terminology dictionaries to search.
    void SetSentenceSearchDictionary(const std::string& original, const std::vector<int>& dictIds, int option)
    {
        m_strEquivOrg = original;
        m_yougoDicts = dictIds;
        m_nYougoOption = option;
    }
    const std::vector<int>& GetYougoDictIds() const { return m_yougoDicts; }
    void SetYougoEntries(std::vector<DengineYougoEntry> entries) { m_yougo = std::move(entries); }
    const std::vector<DengineYougoEntry>& GetYougoEntries() const { return m_yougo; }
    // The engine's answer to request 34 as it gives it: one line per dictionary word found.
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

    // Request 35: the phrase spans the engine found in the original (count first).
    void SetAnalyzePhraseResult(std::vector<int16_t> spans) { m_analyzed = std::move(spans); }
    const std::vector<int16_t>& GetAnalyzePhraseResult() const { return m_analyzed; }

    // Request 37: the kind of word data asked for and the caller's buffer size; the data (a 32-bit
    // count, then that many NUL-terminated texts) comes back with the size it needs, which may be
    // more than the buffer held.
    void SetWordCombinationParam(int kind, int size, int option1, int option2)
    {
        m_nCombKind = kind;
        m_nCombSize = size;
        m_nCombOption1 = option1;
        m_nCombOption2 = option2;
    }
    int GetWordCombinationKind() const { return m_nCombKind; }
    int GetWordCombinationSize() const { return m_nCombSize; }
    void SetWordData(std::vector<char> data, int needed)
    {
        m_wordData = std::move(data);
        m_nWordDataNeeded = needed;
    }
    const std::vector<char>& GetWordData(int& needed) const
    {
        needed = m_nWordDataNeeded;
        return m_wordData;
    }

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
    static std::vector<int16_t> phraseList(const int16_t* list);

    uint16_t m_wPattern = 0;
    int m_nMaxSol = 0;
    int m_nSol = 0;
    int m_nSolNo = 0;
    std::string m_strSolutions;
    std::string m_strEquivOrg;
    std::string m_strEquivTrn;
    std::vector<uint8_t> m_equivInfo;
    std::vector<int16_t> m_equivPhraseOrg;
    std::vector<int16_t> m_equivPhraseTrs;
    int m_nWhichSide = 0;
    int m_nWhichOffset = 0;
    DengineMarks m_equivMarks;
    int m_nEquivWord = -1;
    int m_nWord = -1;
    int m_nWordAllList = 0;
    std::vector<DengineWordEntry> m_wordList;
    int m_bCanLearn = 0;
    int m_bAllList = 0;
    int m_nChangeEntry = 0;
    int m_nLearnMode = 0;
    std::string m_strLearnText;
    std::vector<int> m_yougoDicts;
    int m_nYougoOption = 0;
    std::vector<uint8_t> m_equivArray;
    int m_nEquivArrayCount = 0;
    std::vector<DengineYougoEntry> m_yougo;
    std::vector<std::string> m_searchLines;
    std::string m_strFormat;
    std::string m_strDictionaryWord;
    std::vector<int16_t> m_analyzed;
    int m_nCombKind = 0;
    int m_nCombSize = 0;
    int m_nCombOption1 = 0;
    int m_nCombOption2 = 0;
    std::vector<char> m_wordData;
    int m_nWordDataNeeded = 0;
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
};
