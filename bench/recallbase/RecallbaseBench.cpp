// Builds a memory of 100,000 units from the Japanese manual pages (sentences cut at "。") filled up
// with EDICT entries, then times exact and top-5 similar look-ups and runs the same similar queries
// through a brute-force edit-distance scan of every unit, printing the ratio and the recall@5 of the
// index against the scan.
//
// bench_recallbase [units] [similar queries also scanned, all 1,000 by default; the scan takes minutes]

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "codepage/CodePage.h"
#include "recallbase/RecallMemory.h"
#include "recallbase/RecallText.h"

#include "ManualPages.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures how fast and how completely the index finds units, with an exhaustive scan as the
// yardstick. main gathers the sentences, fills up with dictionary entries, writes all units to a
// temporary memory file and reopens it before querying. The sentences also supply the queries for
// similar look-ups, each altered by changed. Index results are kept per query in found, so that
// the later scan can be compared with them by query number. Corpus order, the seeded generator and
// the order of the draws together decide which queries are run.
constexpr double kThreshold = 0.7;
constexpr size_t kTop = 5;

// Appends Shift-JIS sentences to out until it holds limit of them or the pages run out. Text after
// the last full stop of a page is dropped, and so is a sentence that cannot be converted.
void manualSentences(size_t limit, std::vector<std::string>& out, std::unordered_set<std::string>& seen)
{
    const std::string stop = "。";
    std::vector<fs::path> pages;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception, and main then reports too little text.
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/man/ja", ec)) {
        if (entry.path().extension() == ".gz")
            pages.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the choice of sentences the same from run to
    // run.
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        std::string text = PlainManualText(ReadGzip(page));
        size_t pos = 0;
        while (out.size() < limit) {
            size_t end = text.find(stop, pos);
            if (end == std::string::npos)
                break;
            std::string sentence = text.substr(pos, end + stop.size() - pos);
            pos = end + stop.size();
            // The sentence still ends with its full stop, so a character other than blank or tab
            // is found even when nothing else precedes it.
            sentence.erase(0, sentence.find_first_not_of(" \t"));
            std::string sjis;
            if (!ToShiftJis(codepage::kUTF8, sentence, sjis))
                continue;
            size_t chars = recall::SjisChars(sjis).size();
            // The length is tested before the insertion, so only accepted sentences enter seen.
            if (chars >= 8 && chars <= 120 && seen.insert(sjis).second)
                out.push_back(sjis);
        }
        if (out.size() >= limit)
            break;
    }
}

// Tops units up to limit, counting the sentences already in it. Sharing seen with manualSentences
// keeps an entry out when its source text is already a unit.
void edictEntries(size_t limit, std::vector<std::pair<std::string, std::string>>& units,
                  std::unordered_set<std::string>& seen)
{
    std::ifstream in("/usr/share/edict/edict", std::ios::binary);
    std::string line;
    std::getline(in, line);
    while (units.size() < limit && std::getline(in, line)) {
        size_t space = line.find(' ');
        size_t gloss = line.find('/');
        if (space == std::string::npos || gloss == std::string::npos)
            continue;
        std::string source;
        if (!ToShiftJis(codepage::kEUCJP, line.substr(0, space), source) || !seen.insert(source).second)
            continue;
        // Only the first gloss is kept: "/word/language/" gives "word". Without a second slash
        // glossEnd is npos, and the oversized count makes substr take the rest of the line.
        size_t glossEnd = line.find('/', gloss + 1);
        units.emplace_back(source, line.substr(gloss + 1, glossEnd - gloss - 1));
    }
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 1,000 values, p = 0.5 picks index 500 and p = 0.99 index 990; the minimum keeps p = 1
    // inside the vector. Sorting works on a copy, so the caller's order stays.
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// A query with one to three characters of a sentence replaced, deleted or inserted.
std::string changed(const std::string& sentence, const std::vector<uint16_t>& alphabet, std::mt19937& random)
{
    recall::CharString chars = recall::SjisChars(sentence);
    int edits = std::uniform_int_distribution<int>(1, 3)(random);
    // Deletions can empty a short text, and the range for the next position would then be invalid,
    // so the loop stops. The alphabet must not be empty.
    for (int e = 0; e < edits && !chars.empty(); ++e) {
        size_t at = std::uniform_int_distribution<size_t>(0, chars.size() - 1)(random);
        uint16_t c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0:
            chars[at] = c;
            break;
        case 1:
            chars.erase(chars.begin() + static_cast<long>(at));
            break;
        default:
            chars.insert(chars.begin() + static_cast<long>(at), c);
            break;
        }
    }
    std::string out;
    for (uint16_t c : chars) {
        // Double-byte characters hold the lead byte in the upper half: 0x82A0 is written as 0x82,
        // 0xA0. Single-byte characters give one byte.
        if (c > 0xFF)
            out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

double micros(Clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    size_t unitCount = argc > 1 ? std::stoul(argv[1]) : 100000;
    size_t scanned = argc > 2 ? std::stoul(argv[2]) : 1000;
    const size_t queryCount = 1000;

    std::unordered_set<std::string> seen;
    std::vector<std::string> sentences;
    manualSentences(unitCount, sentences, seen);
    std::vector<std::pair<std::string, std::string>> units;
    for (size_t i = 0; i < sentences.size(); ++i)
        units.emplace_back(sentences[i], "translation " + std::to_string(i));
    edictEntries(unitCount, units, seen);
    // Queries are drawn from sentences alone, so 1,000 of them are required. As unitCount also
    // caps the sentences, a first argument below 1,000 always ends here.
    if (sentences.size() < queryCount || units.size() < unitCount) {
        std::fprintf(stderr, "not enough text: %zu sentences, %zu units (manpages-ja and edict installed?)\n",
                     sentences.size(), units.size());
        return 1;
    }
    std::printf("units: %zu (%zu manual-page sentences, %zu EDICT entries)\n", units.size(), sentences.size(),
                units.size() - sentences.size());

    fs::path folder = fs::temp_directory_path() / ("bench-recallbase-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string file = (folder / "bench.rcb").string();
    auto start = Clock::now();
    {
        // The inner scope destroys the writing object before the file is opened again, and the
        // build time includes that destruction.
        recall::RecallMemory memory;
        if (memory.Open(file, true) != 0 || memory.AddBatch(units) != static_cast<int>(units.size())) {
            std::fprintf(stderr, "cannot build the memory in %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("build: %.2f s\n", micros(start) / 1e6);
    recall::RecallMemory memory;
    start = Clock::now();
    if (memory.Open(file, false) != 0)
        return 1;
    std::printf("open and index: %.2f s\n", micros(start) / 1e6);

    // The fixed seed repeats the same draws for the same text, which keeps runs comparable.
    std::mt19937 random(29);
    std::vector<uint16_t> alphabet;
    for (const std::string& s : sentences) {
        // Repeated characters are kept, so an edit draws a character about as often as it occurs
        // in the sampled sentences.
        for (uint16_t c : recall::SjisChars(s))
            alphabet.push_back(c);
        if (alphabet.size() > 100000)
            break;
    }

    // Exact look-ups of units picked at random.
    std::vector<double> exactTimes;
    size_t exactHits = 0;
    for (size_t i = 0; i < queryCount; ++i) {
        const std::string& source = units[std::uniform_int_distribution<size_t>(0, units.size() - 1)(random)].first;
        auto t = Clock::now();
        auto hit = memory.FindExact(source);
        exactTimes.push_back(micros(t));
        exactHits += hit.has_value();
    }
    std::printf("exact:       p50 %8.2f us   p99 %8.2f us   (%zu of %zu found)\n", percentile(exactTimes, 0.5),
                percentile(exactTimes, 0.99), exactHits, queryCount);

    // Similar look-ups of sentences with one to three characters changed.
    std::vector<std::string> queries;
    for (size_t i = 0; i < queryCount; ++i)
        queries.push_back(changed(sentences[std::uniform_int_distribution<size_t>(0, sentences.size() - 1)(random)], alphabet, random));
    auto never = [] { return false; };
    std::vector<double> indexTimes;
    std::vector<std::vector<recall::Match>> found;
    for (const std::string& query : queries) {
        // Splitting the query into characters stays outside the clock here and in the scan, so
        // both times cover the search alone.
        recall::CharString chars = recall::SjisChars(query);
        auto t = Clock::now();
        found.push_back(memory.FindSimilar(chars, kThreshold, kTop, never));
        indexTimes.push_back(micros(t));
    }

    // The same queries by scanning every unit.
    std::vector<recall::CharString> unitChars;
    // Converted once in advance, so the scan is not charged for decoding the units.
    for (const auto& unit : units)
        unitChars.push_back(recall::SjisChars(unit.first));
    scanned = std::min(scanned, queries.size());
    std::vector<double> scanTimes;
    size_t relevant = 0, hits = 0, measured = 0;
    for (size_t q = 0; q < scanned; ++q) {
        recall::CharString chars = recall::SjisChars(queries[q]);
        auto t = Clock::now();
        std::vector<std::pair<double, size_t>> best;
        for (size_t u = 0; u < unitChars.size(); ++u) {
            int distance = recall::EditDistance(chars, unitChars[u], 1 << 20);
            // Similarity comes first in the pair, so std::greater orders by it and uses the unit
            // number only for ties.
            best.emplace_back(recall::Similarity(distance, chars.size(), unitChars[u].size()), u);
            // Pruning happens in batches: at 21 candidates the best five move to the front and the
            // other 16 are dropped. None of those can return to the top five, since five at least
            // as good remain.
            if (best.size() > 4 * kTop) {
                std::partial_sort(best.begin(), best.begin() + kTop, best.end(), std::greater<>());
                best.resize(kTop);
            }
        }
        std::partial_sort(best.begin(), best.begin() + std::min(kTop, best.size()), best.end(), std::greater<>());
        best.resize(std::min(kTop, best.size()));
        scanTimes.push_back(micros(t));
        // The small tolerance keeps a similarity of exactly 0.7 from failing through rounding. A
        // query without such a unit counts towards the scan times but not towards recall.
        if (best.empty() || best.front().first + 1e-9 < kThreshold)
            continue;
        ++measured;
        // Units of equal similarity are interchangeable: a hit is an index result of the same similarity.
        std::vector<double> ours;
        for (const recall::Match& m : found[q])
            ours.push_back(m.similarity);
        for (const auto& [similarity, unit] : best) {
            if (similarity + 1e-9 < kThreshold)
                continue;
            ++relevant;
            auto it = std::find_if(ours.begin(), ours.end(), [&](double s) { return std::abs(s - similarity) < 1e-9; });
            if (it != ours.end()) {
                ++hits;
                // Each index result may serve one scan result only: two scan units at 0.9 against
                // a single index result at 0.9 give one hit out of two.
                ours.erase(it);
            }
        }
    }
    double indexP50 = percentile(indexTimes, 0.5), scanP50 = percentile(scanTimes, 0.5);
    std::printf("similar top-%zu, index: p50 %8.2f us   p99 %8.2f us   (%zu queries)\n", kTop, indexP50,
                percentile(indexTimes, 0.99), indexTimes.size());
    std::printf("similar top-%zu, scan:  p50 %8.2f us   p99 %8.2f us   (%zu queries)\n", kTop, scanP50,
                percentile(scanTimes, 0.99), scanTimes.size());
    std::printf("ratio scan / index (p50): %.1fx\n", indexP50 > 0 ? scanP50 / indexP50 : 0.0);
    // With no relevant unit there is nothing to miss, so recall is printed as 1 instead of
    // dividing by zero.
    std::printf("recall@%zu against the scan: %.4f (%zu of %zu units, %zu queries whose best unit is %.0f%% similar or more)\n",
                kTop, relevant ? static_cast<double>(hits) / static_cast<double>(relevant) : 1.0, hits, relevant, measured,
                kThreshold * 100);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
