// Segment keys over 2,000 lines of the Japanese manual pages, one run each, best of three:
//   - tr_get_seg_keys in mode 1 (every key of every word);
//   - the engine's morphological analyzer alone over the same dictionaries;
//   - MeCab with IPADIC giving the base forms of nouns, verbs and adjectives.
// Prints the speed of the keys against each of the two (their time over the keys' time) and the
// share of MeCab's base forms found among our keys.
//
// Usage: bench_seg_keys [data folder]   (default: the data folder of the build)

#include "ManualPages.h"
#include "analysis/BData.h"
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "morph/JEMorph.h"

#include "codepage/CodePage.h"

#include <mecab.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLines = 2000;
constexpr std::size_t kMaxLineBytes = 254;

using Corpus = ManualCorpus;

Corpus LoadCorpus()
{
    return LoadManualCorpus(kLines, 0, kMaxLineBytes);
}

// The best of three runs of work, in seconds.
double BestOfThree(const std::function<void()>& work)
{
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run == 0 || seconds < best)
            best = seconds;
    }
    return best;
}

std::vector<std::string> Keys(const std::string& sjis)
{
    static char buffer[8192];
    int count = 0;
    int size = sizeof buffer;
    tr_get_seg_keys(1, sjis.c_str(), &count, &size, buffer);
    std::vector<std::string> keys;
    for (int at = 0; at < size; at += static_cast<int>(std::strlen(buffer + at)) + 1)
        keys.emplace_back(buffer + at);
    return keys;
}

// MeCab's base forms of the nouns, verbs and adjectives of a line (IPADIC: part of speech first,
// base form seventh).
std::vector<std::string> MecabBaseForms(mecab_t* mecab, const std::string& utf8)
{
    static const std::vector<std::string> kept = {"\xE5\x90\x8D\xE8\xA9\x9E", "\xE5\x8B\x95\xE8\xA9\x9E",
                                                  "\xE5\xBD\xA2\xE5\xAE\xB9\xE8\xA9\x9E"};  // 名詞 動詞 形容詞
    std::vector<std::string> forms;
    for (const mecab_node_t* node = mecab_sparse_tonode(mecab, utf8.c_str()); node != nullptr; node = node->next) {
        if (node->stat != MECAB_NOR_NODE || node->feature == nullptr)
            continue;
        std::vector<std::string> fields;
        std::string field;
        for (const char* p = node->feature;; ++p) {
            if (*p == ',' || *p == '\0') {
                fields.push_back(field);
                field.clear();
                if (*p == '\0')
                    break;
            } else {
                field += *p;
            }
        }
        if (fields.size() > 6 && std::find(kept.begin(), kept.end(), fields[0]) != kept.end() && fields[6] != "*")
            forms.push_back(fields[6]);
    }
    return forms;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : BRENNIC_ENGINE_DATA;
    const Corpus corpus = LoadCorpus();
    if (corpus.sjis.empty()) {
        std::fprintf(stderr, "no corpus: are the Japanese manual pages (manpages-ja) installed?\n");
        return 1;
    }
    std::printf("corpus: %zu lines of the manual pages\n", corpus.sjis.size());
    if (eg_init(folder.c_str()) != 0) {
        std::fprintf(stderr, "eg_init fails on %s\n", folder.c_str());
        return 1;
    }
    const char* const ipadic = "/var/lib/mecab/dic/ipadic-utf8";
    mecab_t* mecab = mecab_new2(fs::exists(fs::path(ipadic) / "sys.dic") ? (std::string("-d ") + ipadic).c_str() : "");
    if (mecab == nullptr) {
        std::fprintf(stderr, "MeCab does not start: %s\n", mecab_strerror(nullptr));
        eg_end();
        return 1;
    }

    std::size_t keyCount = 0;
    const double keysTime = BestOfThree([&] {
        keyCount = 0;
        for (const std::string& line : corpus.sjis)
            keyCount += Keys(line).size();
    });

    auto* set = dynamic_cast<JDDictSet*>(g_engine->Stages().dictionaries.get());
    JEMorph morph;
    if (set == nullptr || !morph.LoadMorphTables(*set)) {
        std::fprintf(stderr, "the analyzer does not load its tables\n");
        return 1;
    }
    const double analyzerTime = BestOfThree([&] {
        for (const std::string& line : corpus.sjis)
            FreeNodeTree(morph.AnalyzeMorphemes(line, {}));
    });

    std::size_t formCount = 0;
    const double mecabTime = BestOfThree([&] {
        formCount = 0;
        for (const std::string& line : corpus.utf8)
            formCount += MecabBaseForms(mecab, line).size();
    });

    std::size_t found = 0;
    for (std::size_t i = 0; i < corpus.sjis.size(); ++i) {
        const std::vector<std::string> keys = Keys(corpus.sjis[i]);
        const std::set<std::string> ours(keys.begin(), keys.end());
        for (const std::string& form : MecabBaseForms(mecab, corpus.utf8[i])) {
            std::string sjis;
            if (ToShiftJis(codepage::kUTF8, form, sjis) && ours.count(sjis) != 0)
                ++found;
        }
    }
    mecab_destroy(mecab);
    eg_end();

    std::printf("tr_get_seg_keys mode 1: %.3f s, %zu keys\n", keysTime, keyCount);
    std::printf("analyzer alone:         %.3f s\n", analyzerTime);
    std::printf("MeCab base forms:       %.3f s, %zu forms\n", mecabTime, formCount);
    std::printf("speed keys/analyzer: %.2f (goal 0.5 or more)\n", analyzerTime / keysTime);
    std::printf("speed keys/MeCab:    %.3f\n", mecabTime / keysTime);
    std::printf("MeCab base forms among our keys: %.1f%% (%zu of %zu)\n",
                formCount != 0 ? 100.0 * static_cast<double>(found) / static_cast<double>(formCount) : 0.0, found,
                formCount);
    return 0;
}
