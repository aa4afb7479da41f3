#pragma once

#include "pipeline/EngineStages.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct EnglishNode;
struct PhraseNode;
struct TargetWord;

// One word of the Japanese source: its byte span in the job's source text and the part of a phrase
// node it stands for.
struct SourceWord {
    std::uint32_t number = 0;  // 1-based position in the list
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    PhraseNode* phrase = nullptr;  // null for words made from an edited translation
    std::uint32_t itemCode = 0;    // 0 the whole phrase node, else the analysis item
    SourceWord* nextPart = nullptr;
    TargetWord* firstTarget = nullptr;
};

// One word of the English result.
struct TargetWord {
    TargetWord() = default;
    // A word of text (up to its first NUL) for node.
    TargetWord(const char* wordText, EnglishNode* wordNode);
    // An empty word, then Set(offset, length, resultText, null, null, null).
    TargetWord(std::uint32_t wordOffset, std::uint32_t wordLength, const char* resultText);

    // Keeps offset and length, takes as text the bytes of resultText (NUL-terminated) from offset
    // for length bytes (cut at its end; empty when offset lies past it), and keeps source and next.
    // A given alternatives block (NUL-terminated texts up to an empty one, at most 1,000 read)
    // replaces the equivalents.
    void Set(std::uint32_t wordOffset, std::uint32_t wordLength, const char* resultText, SourceWord* sourceWord,
             TargetWord* nextWord, const char* alternatives);

    std::uint32_t number = 0;  // 1-based position in the list
    std::uint32_t offset = 0;  // in the assembled result text
    std::uint32_t length = 0;  // as written; 0 until assembled and for a dropped word
    EnglishNode* node = nullptr;
    std::string text;  // may carry join markers
    std::vector<std::string> equivalents;
    TargetWord* next = nullptr;
    SourceWord* source = nullptr;
};

// One mapping record between an old and an edited text: kind 1 has no counterpart; kinds 0 and 2
// map old to new, kind 0 also lets a word continue the previous one.
struct EditMapRecord {
    std::int32_t oldOffset = 0;
    std::int32_t kind = 0;
    std::int32_t newOffset = 0;
    std::int32_t length = 0;
};

// The word-level record of one translated sentence: the source words and the target words, linked
// both ways, with the English tree they came from (owned) and the phrase tree (not owned). Word
// numbers equal list positions counted from 1. Not copyable; not thread-safe.
struct SentenceWordList {
    SentenceWordList() = default;
    ~SentenceWordList();
    SentenceWordList(const SentenceWordList&) = delete;
    SentenceWordList& operator=(const SentenceWordList&) = delete;

    // Appends the record (owned from here on) and numbers it; null is ignored. Answers the record.
    SourceWord* AddSourceWord(SourceWord* word);
    TargetWord* AddTargetWord(TargetWord* word);
    void SetSources(bool tagAwareFlag, bool noCapitalsFlag, std::uint32_t candidate, PhraseNode* phrases,
                    EnglishNode* english);
    // Word i counted from 1; null for 0 and past the end.
    SourceWord* GetSourceWord(std::size_t i) const;
    TargetWord* GetTargetWord(std::size_t i) const;
    std::size_t SourceCount() const { return sourceWords.size(); }
    std::size_t TargetCount() const { return targetWords.size(); }
    SourceWord* FindSourceWordOf(const PhraseNode* phrase, std::uint32_t item) const;
    TargetWord* FindTargetWordOf(const EnglishNode* node) const;
    // The source word whose span, or the span of one of its further pieces, holds position.
    SourceWord* FindSourceWordAt(std::uint32_t position) const;
    // Every source word, then every target word of non-zero length, as dump records ("OB" ... "OE",
    // "TB" ... "TE"); utf8 converts the texts and counts UTF-8 bytes.
    void Dump(std::ostream& out, const std::string& sourceText, const std::string& resultText, bool utf8) const;
    // Frees the words and the English tree.
    void Clear();

    // Adapts the list in slot to an edited translation pair. With changeCount 0 the words' offsets
    // move in place when every word finds its record; otherwise a new list with fixed equivalents
    // replaces the one in slot. Answers 0; -1001 (the list in slot kept as it was) when a target
    // record lies outside newResultText; -1000 when the new list cannot be made.
    static int RemapFromEdit(SentenceWordList*& slot, int changeCount, const std::string& newResultText, const std::vector<EditMapRecord>& sourceMap,
                             const std::vector<EditMapRecord>& targetMap);

    std::vector<std::unique_ptr<SourceWord>> sourceWords;
    PhraseNode* phraseRoot = nullptr;
    std::vector<std::unique_ptr<TargetWord>> targetWords;
    EnglishNode* englishRoot = nullptr;
    bool tagAware = false;
    bool noCapitals = false;
    std::uint32_t candidateIndex = 0;
    bool equivalentsFixed = false;
    bool isTemplate = false;  // the sentence is a template: the XML output marks its fixed parts
    bool rebuilt = false;     // made by RestoreWordList: positions, texts, chains and equivalents only
};

// Rebuilds a word list from the packed record that SerializeWordLists writes (16-bit little-endian
// values; size bytes of data) over the result text that its target words index. Null when the
// data is shorter than its counts and equivalent blocks announce, or a block length is negative.
// Numbers outside the lists give null links; a word's offset past the text gives an empty text.
SentenceWordList* RestoreWordList(const char* resultText, const unsigned char* data, std::size_t size);

// Characters of a Shift-JIS text (with extension sequences) as UTF-16 counts them, a surrogate pair
// as one.
std::size_t CountCodePoints(const std::string& text);
// True when the text holds a character of the Thai block (U+0E00-U+0E7F).
bool ContainsThaiScript(const std::string& text);
// A noun word right after a noun phrase that ends in a noun of a dictionary below origin kind 7,
// neither holding Thai script.
bool IsNounAfterNounPhrase(const EnglishNode* node);
