#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dict/JDFileAccess.h"

// The English word-form dictionary: for an English word and a word class, the indefinite article
// it takes and four form codes that English generation reads to spell its inflected forms. Words
// the dictionary lacks get the article from their spelling and, for nouns and verbs, the regular
// form codes from their ending.
//
// Files: base + ".idx", up to 1,024 index records of 16 bytes sorted by key (block number and
// entry count big-endian 16-bit, then the block's lowest word in 12 bytes NUL-padded), the last
// one an end marker never selected; base + ".dic", blocks of 1,024 bytes, each with its entries
// of 8 bytes (word offset big-endian 16-bit from the end of the entries, class, article, four
// form codes) sorted by word, then the NUL-terminated words. Not thread-safe.
class EWordFormDict {
public:
    static constexpr int kMaxIndexRecords = 1024;
    static constexpr int kIndexRecordSize = 16;
    static constexpr int kIndexKeySize = 12;
    static constexpr int kBlockSize = 1024;
    static constexpr int kEntrySize = 8;
    // Word classes whose regular forms follow from the spelling.
    static constexpr int kClassNoun = 65;
    static constexpr int kClassVerb = 71;

    enum Retry { kRetryNone = 0, kRetryDropFirstWord = 1, kRetryDropLastWord = 2 };

    struct IndexRecord {
        int16_t block = 0;
        uint16_t entryCount = 0;
        char key[kIndexKeySize] = {};
    };
    // Article code (1: "a", 2: "an"), then the four form codes.
    using Forms = std::array<int16_t, 5>;
    using Entry = std::array<uint8_t, kEntrySize>;

    EWordFormDict() = default;
    ~EWordFormDict();
    EWordFormDict(const EWordFormDict&) = delete;
    EWordFormDict& operator=(const EWordFormDict&) = delete;

    // Reads the index and keeps the block file open (mapped); false when either file is missing or
    // the index holds no record.
    bool Open(const std::string& base);
    void Close();
    bool IsOpen() const { return m_blocks.IsOpen(); }

    // The 8-byte entry of word for the class (0: any class). When the word is missing, retry mode
    // 1 asks again without the first word, mode 2 without the last word, until one is found or no
    // word is left. False when not found or a block cannot be read.
    bool Find(const std::string& word, int wordClass, int retry, Entry& entry);
    // Fills forms for word; true when the dictionary had it. A phrase is looked up by its first
    // words and gets no form codes. Missing words get the spelling rules.
    bool GetForms(const std::string& word, int wordClass, Forms& forms, bool phrase);
    // The article code from the spelling alone: 2 ("an") or 1 ("a").
    static int StartsWithVowelSound(const std::string& word);

private:
    int FindBlock(const std::string& word) const;
    bool FindInBlock(const std::string& word, int record, int wordClass, Entry& entry, bool& readFailed);
    static void ApplySpellingRules(const std::string& word, int wordClass, Forms& forms);

    std::vector<IndexRecord> m_index;
    JDFileAccess m_blocks;  // the block file, mapped
    std::FILE* m_guard = nullptr;  // holds the block file against shrinking while mapped
};

// One word of a word-form dictionary to be written.
struct EWordFormEntry {
    std::string word;
    uint8_t wordClass = 0;
    uint8_t article = 1;
    std::array<uint8_t, 4> forms = {};
};

// Writes base + ".idx" and base + ".dic" from entries (any order; equal words of different classes
// stay adjacent). False when a file cannot be written, a word is longer than a block holds, or
// the entries need more index records than a dictionary has.
bool WriteEWordFormDict(const std::string& base, std::vector<EWordFormEntry> entries);
