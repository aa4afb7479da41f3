#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"

// The Japanese-to-English engine access of one window over liborlinde: the translation switches
// (request 7, one compact mode string), the translation specifications (request 8), the
// dictionary list (request 20), the dictionary queries (requests 21, 28 to 30), the queries of the
// sentence loaded last (requests 12, 14 to 19, 37), the terminology look-ups (33, 34) and the text
// queries (31, 35, 39, 41).
//
// The process has one engine. Every call into it, from any access, holds EngineMutex. An access
// remembers what it configured; when another access configured the engine since, the access puts
// its own switches, specifications and dictionary list back before its next request.
// A call the loaded liborlinde does not export answers 0 with the code -9998.
class CengineAccessJE : public CengineAccessBase {
public:
    CengineAccessJE() = default;
    ~CengineAccessJE() override;
    CengineAccessJE(const CengineAccessJE&) = delete;
    CengineAccessJE& operator=(const CengineAccessJE&) = delete;

    int Request(int requestType, CengineAccessParam* param) override;
    int GetEngineType() const override { return 1; }

    // The lock every engine call of the process holds.
    static std::recursive_mutex& EngineMutex();
    // The compact mode string of request 7 for the switches.
    static std::string MakeModeString(const DengineModeJE& mode);

protected:
    // Puts this access's switches, specifications and dictionaries back when another access
    // configured the engine since; the caller holds EngineMutex.
    void reapplyIfOtherConfigured();
    int answer(int code);

private:
    struct DictRecord {
        int id = 0;
        int kind = 0;
        std::string code;
        std::string path;
        std::string name;
    };

    int setMode(const CengineAccessParam& param);
    int setTranSpec(const CengineAccessParam& param);
    int setDictList(const CengineAccessParam& param);
    int getDictInfo(CengineAccessParam& param, bool withKind);
    int setDictName(const CengineAccessParam& param);
    // The sentence requests over the current job: 12 loads a sentence, 14 finds a word's
    // correspondence, 15 and 17 list a word's equivalents or parts of speech, 16 chooses an
    // equivalent, 18 sets a part of speech, 19 sets the learning mode.
    int giveEquivData(const CengineAccessParam& param);
    int getEquiv(CengineAccessParam& param);
    int getWordList(CengineAccessParam& param, bool partsOfSpeech);
    int setPos(const CengineAccessParam& param);
    int changeEquiv(CengineAccessParam& param);
    int setLearn(const CengineAccessParam& param);
    // 31 finds the next word no dictionary knows, 39 lists the morphemes of a text, 41 the
    // entries of a headword, each line in the caller's format.
    int findUnknownWord(CengineAccessParam& param);
    int analyzeMorph(CengineAccessParam& param);
    int dictEntry(CengineAccessParam& param);
    // 34 lists the dictionary lines of the original's words for the dictionaries named by id: the
    // lines, the equivalent array (count first) and one terminology hit per line.
    int sentenceSearchDict(CengineAccessParam& param);
    // 21 lists every dictionary entry of a headword; 35 gives the phrase spans of an original; 37
    // the distinct translations that the current sentence's word choices give.
    int lookupWord(CengineAccessParam& param);
    int analyzePhrase(CengineAccessParam& param);
    int wordCombination(CengineAccessParam& param);
    // The name the dictionary list gave the dictionary of id ("" for none).
    std::string dictNameOf(int id) const;
    // 33 guesses the English words of a translation that those dictionaries' words gave.
    int guessAllEquiv(CengineAccessParam& param);
    // The engine's codes of the dictionaries named by their ids in the list of request 20.
    std::string selectorOf(const std::vector<int>& ids) const;
    int applyMode();
    int applySpec(const std::array<std::string, 4>& spec);
    int applyDictList();

    bool m_bHasMode = false;
    std::string m_strMode;
    std::vector<std::array<std::string, 4>> m_specs;
    bool m_bHasDicts = false;
    std::vector<DictRecord> m_dicts;
};

// The English-to-Japanese access: liborlinde has no such engine, so every request answers 0 with
// EengineResult::kNoEJEngine. The settings handed to it stay with the caller.
class CengineAccessEJ : public CengineAccessBase {
public:
    int Request(int requestType, CengineAccessParam* param) override;
    int GetEngineType() const override { return 0; }
};
