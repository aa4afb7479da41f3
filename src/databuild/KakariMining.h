#pragma once

// Rows of the dependency database "KakariDB" mined from Japanese prose: which verb a noun with one
// case particle ("N:ファイルを") depends on, counted over the sentences our own morphological
// analysis reads.

#include "analysis/BData.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Counts, per analysed sentence, each noun with exactly one case particle together with the first
// verb after it. A source word counts once per sentence, and so does each of its pairs.
class KakariPairCounter {
public:
    // nodes: the morphological analysis of the Shift-JIS sentence text.
    void AddSentence(const std::string& text, const BData* nodes);
    // "key verb ZV count" for every pair seen in at least minSentences sentences and in at least
    // minShare of the sentences of its source word; sorted by key, then verb.
    std::vector<std::string> Rows(std::int64_t minSentences, double minShare) const;
    std::int64_t Sentences() const { return m_sentences; }

private:
    std::map<std::string, std::int64_t> m_sources;
    std::map<std::pair<std::string, std::string>, std::int64_t> m_pairs;
    std::int64_t m_sentences = 0;
};

struct KakariMiningResult {
    std::vector<std::string> rows;
    std::int64_t pages = 0;       // pages read
    std::int64_t unreadable = 0;  // pages skipped: not readable or not gzip text
    std::int64_t sentences = 0;
};

// The sentences of a manual page's plain text: roff requests and escapes removed, split after
// "。" and at blank lines; UTF-8.
std::vector<std::string> ManualPageSentences(const std::string& page);

// Reads every second manual page (in path order) under pagesFolder/man*/ with the engine data of
// sysFolder (its dictionaries and table file) and mines the rows (20 sentences, 70%). False with
// a message when the data does not open; a missing pages folder mines nothing.
bool MineKakariRows(const std::string& pagesFolder, const std::string& sysFolder, KakariMiningResult& result,
                    std::string& error);
