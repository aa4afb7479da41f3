#pragma once

#include "lumeport/CengineAccessDataDict.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CengineAccessBase;
class CdataNBase;

// A byte range (start, length) in a sentence's original.
using DyougoRange = std::pair<int, int>;

// One occurrence of a term: its sentence and the engine's ranges of the word in it.
struct CyougoExtractPos {
    int32_t sentence = 0;
    std::vector<DyougoRange> ranges;
    bool operator==(const CyougoExtractPos&) const = default;
};

// A listed term: six texts (Shift-JIS) and its occurrences. Two records are the same term when all
// six texts are equal; its frequency is the number of occurrences.
struct CyougoExtractRecord {
    std::string word, equivalent, partOfSpeech, dictId, translation, mark;
    std::vector<CyougoExtractPos> places;
    bool SameTerm(const CyougoExtractRecord& other) const
    {
        return word == other.word && equivalent == other.equivalent && partOfSpeech == other.partOfSpeech &&
               dictId == other.dictId && translation == other.translation && mark == other.mark;
    }
};

// What the extraction asks of the engine for one sentence: the terminology words found in the
// original (request 34), the equivalents guessed for the pair (33), the sentence's stored translation
// loaded into the engine (12) and, for a guessed entry's start, the part of speech and dictionary form
// of the word there in the text (14, then 17 and 15). The searches answer 0 or the engine's result code.
class IyougoExtractEngine {
public:
    struct DictWord {
        std::string text;  // word, part of speech and equivalent, separated by tabs
        int dictId = 0;
        std::vector<DyougoRange> ranges;
    };
    struct Guess {
        int dictId = 0;
        std::vector<DyougoRange> ranges;  // in the original
        int trnStart = -1;                // the word's translation in the sentence's translation
        int trnLength = 0;
    };
    virtual ~IyougoExtractEngine() = default;
    virtual int SearchDictionary(const std::string& original, const std::vector<int>& ids,
                                 std::vector<DictWord>& words) = 0;
    virtual int GuessAll(const std::string& original, const std::string& translation, const std::vector<uint8_t>& info,
                         const std::vector<int>& ids, std::vector<Guess>& guesses) = 0;
    virtual void LoadSentence(const std::string& original, const std::string& translation,
                              const std::vector<uint8_t>& info, const std::vector<int16_t>& phraseOrg,
                              const std::vector<int16_t>& phraseTrs) = 0;
    // False when the engine knows no word there.
    virtual bool WordInText(int start, std::string& partOfSpeech, std::string& baseForm) = 0;
};

// The same over the engine access of a translation frame.
class CtoolYougoEngineAccess : public IyougoExtractEngine {
public:
    explicit CtoolYougoEngineAccess(CengineAccessBase& engine) : m_engine(engine) {}
    int SearchDictionary(const std::string& original, const std::vector<int>& ids, std::vector<DictWord>& words) override;
    int GuessAll(const std::string& original, const std::string& translation, const std::vector<uint8_t>& info,
                 const std::vector<int>& ids, std::vector<Guess>& guesses) override;
    void LoadSentence(const std::string& original, const std::string& translation, const std::vector<uint8_t>& info,
                      const std::vector<int16_t>& phraseOrg, const std::vector<int16_t>& phraseTrs) override;
    bool WordInText(int start, std::string& partOfSpeech, std::string& baseForm) override;

    // The guessed entries of a request 33 array (a 4-byte header, 52-byte entries: dictionary ID,
    // counts of original and translation ranges, ten ranges with the start in the low and the length in
    // the high 16 bits); only the entries the bytes hold and whose counts are sound are read.
    static std::vector<Guess> ReadGuesses(const std::vector<uint8_t>& array, int count);

private:
    CengineAccessBase& m_engine;
};

// The terminology extraction of a document without its window: sentence by sentence, the words of
// the terminology dictionaries found in the originals, their equivalents, the translation the text
// uses, whether the two agree and how often each term occurs; the list as a tab-separated file.
// Not thread-safe: the GUI thread runs it between its other messages.
class CtoolYougoExtract {
public:
    // Filter values, in the filter box's order.
    enum Filter { kAll = 0, kAgree = 1, kDisagree = 2, kNoTranslation = 3 };
    static constexpr int kColumns = 7;

    CtoolYougoExtract(CdataNBase* doc, IyougoExtractEngine* engine, CengineAccessDataDictList dicts, bool japaneseToEnglish,
                      uint16_t numbering = 1);

    void SetFilter(int filter) { m_nFilter = filter; }
    // Told of each row a sentence adds (isNew) or lengthens, with its index, as it happens.
    void SetRowListener(std::function<void(int index, bool isNew)> listener) { m_onRow = std::move(listener); }
    int GetFilter() const { return m_nFilter; }

    // Clears the list and the error and starts before the first sentence.
    void Start();
    // One sentence: false when the run is over (past the last sentence, no document or engine, or an
    // error; GetErrorCode and GetErrorText then tell which).
    bool ExtractNextSentence();
    int32_t GetSentence() const { return m_nSentence; }
    int32_t GetSentenceCount() const;
    int GetErrorCode() const { return m_nError; }
    const std::string& GetErrorText() const { return m_strError; }
    // The end message of a run (UTF-8) and its message kind.
    std::pair<std::string, unsigned> FinishMessage() const;

    const std::vector<CyougoExtractRecord>& GetRecords() const { return m_records; }
    // The seven cells of a record's row (Shift-JIS): word, equivalent, part of speech, dictionary,
    // translation in the text ("<訳語なし>" when none), mark, frequency.
    std::vector<std::string> Row(size_t index) const;
    // The column titles (UTF-8).
    static const std::vector<std::string>& Titles();

    // The list as a tab-separated Shift-JIS text with CR LF line ends: the titles, then each row.
    std::string TsvText() const;
    // Writes TsvText to path: empty on success, else the error's text.
    std::string WriteTsv(const std::string& path) const;
    // The file name the text output proposes: the document's path before its last "." + "_yougo.tsv".
    static std::string SuggestedTsvPath(const std::string& documentPath);
    // The sentences of each record, for the bookmark dialog.
    std::vector<std::vector<int32_t>> SentencesOfRecords() const;

    // Adds an occurrence of a term as the list keeps it: the index of its row and whether the row is
    // new; (-1, false) when the filter drops it or the occurrence was there already.
    std::pair<int, bool> AddRecord(int32_t sentence, const std::string& word, const std::string& equivalent,
                                   const std::string& partOfSpeech, const std::string& translation,
                                   const IyougoExtractEngine::Guess& guess, const IyougoExtractEngine::DictWord& dictWord);
    // Equal words but for the case of their first letters.
    static bool SameWordIgnoringInitialCase(const std::string& a, const std::string& b);

private:
    void collectResults(const std::string& translation, const std::vector<IyougoExtractEngine::Guess>& guesses,
                        const std::vector<IyougoExtractEngine::DictWord>& words);
    bool isYougoDict(int id) const;

    CdataNBase* m_pDoc;
    IyougoExtractEngine* m_pEngine;
    CengineAccessDataDictList m_dicts;
    bool m_bJE;
    uint16_t m_wNumbering;
    int m_nFilter = kAll;
    int32_t m_nSentence = 0;
    int m_nError = 0;
    std::string m_strError;
    std::vector<CyougoExtractRecord> m_records;
    std::function<void(int, bool)> m_onRow;
};
