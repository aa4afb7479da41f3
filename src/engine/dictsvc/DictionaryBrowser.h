#pragma once

#include "dict/JDOrigin.h"

#include <cstdint>
#include <string>
#include <vector>

class JDBase;
class JDCodeTable;
class JDDictSet;
class JDEntry;
class JDPattern;
class JDTrans;
class JLDFile;

// The dictionary entry display: every entry of a word in the dictionaries of a set, as one
// Shift-JIS text for people. Per dictionary a heading 《...》, per entry a heading line (headword,
// class label 【名】, other written forms) and its case frames " - ～を" with numbered English
// translations; entries with a learned translation are shown again, with that choice, under
// 《学習辞書》 at the top. Lines end with "\r\n" in the Japanese-to-English mode and "\n" in the
// others. Not thread-safe: the engine's caller serialises its calls.

// One key to look up, with its class filter (0 any listed class, else only that class).
struct BrowseKey {
    std::string text;
    std::int32_t classFilter = 0;
};

// One group of an entry block: a case frame and its translations without repeats.
struct PatternGroup {
    std::string patternText;
    std::vector<std::string> translations;
};

// What the display needs of the translation choice: the key under which the learning store keeps
// the chosen translation of a pattern, and the reading of that stored text.
class BrowseLearning {
public:
    virtual ~BrowseLearning() = default;
    // The text key and the numeric key of pattern of entry in the store whose code table is table.
    virtual void BuildKeys(const JDEntry& entry, const JDPattern& pattern, JDCodeTable* table, std::string& textKey,
                           std::string& numericKey) = 0;
    // The translations a stored text names (the chosen one first); false when it does not parse.
    virtual bool Parse(const std::string& text, JDCodeTable* table, std::int32_t entryClass,
                       std::vector<JDTrans>& translations) = 0;
};
// The translation choice the display asks; null (the default) shows no learned translations. The
// caller keeps learning alive while it is set.
void SetBrowseLearning(BrowseLearning* learning);

// The keys of a browse request in order: the key, key + の and key + な for adjectives, key
// without a final な + の, the key without blanks, and its other katakana spellings.
void CollectBrowseKeys(std::vector<BrowseKey>& keys, const JDDictSet& set, const std::string& key);

// The listing of key in every dictionary of set except the memory dictionary. format 0 heads user
// dictionaries by title and specialised ones by file name, 1 by "ユーザー辞書：" or
// "専門語辞書：" and the title. On 0 out is replaced by the listing; -4016 when no entry was found
// and -1001 for an empty key leave out unchanged. Exceptions of the dictionaries pass through.
int FormatBrowseText(JDDictSet& set, const std::string& key, std::string& out, int format);

// The entries of key (with its class filter) in dictionary: their blocks are appended to text,
// after "《heading》" when heading is not empty; chains with a learned translation are moved to
// learned (the caller deletes them with JDEntry::DeleteChain). 0 when text was added, else -4016.
int FormatDictionaryMatches(JLDFile* learning, const std::string& heading, JDBase& dictionary, const JDOrigin& origin,
                            const std::string& key, std::int32_t classFilter, int format, std::string& text,
                            std::vector<JDEntry*>& learned);

// Appends the block of the entry chain (null writes nothing) under headword to out; forms are the
// written forms of the record that started the chain (null for none).
void FormatBrowseEntry(const std::vector<std::string>* forms, const std::string& headword, const JDEntry* chain,
                       int format, std::string& out);

// Replaces the translations of each pattern of entry that learning holds a choice for by that
// choice, dropping the other patterns; true when some pattern had one (else entry is unchanged).
bool ApplyLearnedTranslations(JLDFile* learning, JDEntry& entry);
