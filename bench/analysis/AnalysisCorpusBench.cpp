// The sentence analysis (clause segmentation, phrase passes and the analyzer's search) per sentence
// against our morphological analysis of the same sentence; the passes that clean a sentence before
// its phrases are built, against the same; the phrase passes (cleaning included) that build the
// sentence's phrase nodes, against the same, with the phrases and candidates they make per sentence;
// and our morphology with the cleaning passes against MeCab with IPADIC; in the same run, on prose
// lines of the Japanese manual pages. Each sentence's time is the best of three rounds; the benchmark
// prints the median and the 90th (and 99th) percentile of the per-sentence ratios, how many
// analyses relaxed, reached the evaluation limit or failed, and how many structures an analysis
// costs. The share of the analysis that the choice of particle and auxiliary translations (once per
// costed structure, measured on the selected one) and the finishing of the selected result take is
// printed as well. On the pages the data build did not mine its dependency rows from, it counts the
// sentences the dependency table gives hint spans and those whose selected tree changes with them,
// and prints some trees before and after.
//
//   bench_analysis_corpus <data folder>
//
// With BENCH_ANALYSIS_DUMP=<file> it writes each line's selected tree, the costs of the results kept
// and whether the search reached the evaluation limit, so that two builds' analyses can be compared
// line by line (a change to the search's speed must leave every line off the limit as it was).

#include "analysis/AnalysisValues.h"
#include "analysis/BData.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/ClauseSegmentation.h"
#include "analysis/JEKakari.h"
#include "analysis/KakariDB.h"
#include "pipeline/JEException.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/SemanticFeature.h"
#include "morph/JEMorph.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"

#include "../support/ManualPages.h"

#include <mecab.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxLines = 3000;
constexpr std::size_t kMaxLineBytes = 600;
// The particle choice of a selected structure is timed over this many walks.
constexpr int kChoiceRuns = 20;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using Corpus = ManualCorpus;

Corpus LoadCorpus()
{
    return LoadManualCorpus(kMaxLines, kMaxLineBytes, 0);
}

std::string MecabDictionary()
{
    for (const char* dir : {"/var/lib/mecab/dic/ipadic-utf8", "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8"})
        if (fs::exists(fs::path(dir) / "sys.dic"))
            return dir;
    return {};
}

// The value at quantile q (0 to 1) of values, which it sorts.
double Quantile(std::vector<double>& values, double q)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// The tree as bracketed text, each phrase by its own stretch of the sentence (in UTF-8).
std::string TreeText(const PhraseNode* root, const std::string& sjis)
{
    std::string out;
    std::function<void(const PhraseNode*)> walk = [&](const PhraseNode* node) {
        out += "(";
        if (!IsRealPhrase(node)) {
            out += "ROOT";
        } else if (node->data.start < node->data.end && node->data.end <= sjis.size()) {
            std::string utf8;
            codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis.substr(node->data.start, node->data.end - node->data.start), utf8);
            out += utf8;
        }
        for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next) {
            out += " ";
            walk(child);
        }
        out += ")";
    };
    if (root != nullptr)
        walk(root);
    return out;
}

// The selected tree of sentence as text; "(none)" when the analysis finds none.
std::string AnalysedTree(JEKakari& analyzer, JEMorph& morph, const std::string& sjis)
{
    BData* morphemes = morph.AnalyzeMorphemes(sjis, {});
    PhraseSpanList spans;
    SegmentSentence(sjis, morphemes, spans);
    try {
        return TreeText(analyzer.Analyze(sjis, morphemes, 0, 0, false, false, spans), sjis);
    } catch (const JEException&) {
        return "(none)";
    }
}

// The dependency table's hints on the pages it was not mined from: with the table, then without it.
void ReportHintSpans(JEKakari& analyzer, JEMorph& morph, const MtbFile& tables)
{
    const Corpus corpus = LoadManualCorpus(kMaxLines, kMaxLineBytes, 0, ManualPageSet::Odd);
    std::vector<std::size_t> hinted;
    for (std::size_t i = 0; i < corpus.sjis.size(); ++i) {
        BData* morphemes = morph.AnalyzeMorphemes(corpus.sjis[i], {});
        PhraseSpanList spans;
        ApplyKakariDB(corpus.sjis[i], morphemes, spans);
        FreeNodeTree(morphemes);
        if (spans.Size() > 0)
            hinted.push_back(i);
    }
    std::vector<std::string> with;
    for (std::size_t i : hinted)
        with.push_back(AnalysedTree(analyzer, morph, corpus.sjis[i]));
    FreeKakariDB();
    std::vector<std::pair<std::string, std::string>> changed;
    for (std::size_t k = 0; k < hinted.size(); ++k) {
        std::string without = AnalysedTree(analyzer, morph, corpus.sjis[hinted[k]]);
        if (without != with[k])
            changed.emplace_back(std::move(without), with[k]);
    }
    CreateKakariDB(tables);
    std::printf("dependency table on the unmined pages: %zu lines, %zu given hint spans, %zu trees changed\n",
                corpus.sjis.size(), hinted.size(), changed.size());
    for (std::size_t k = 0; k < changed.size() && k < 20; ++k)
        std::printf("  before %s\n  after  %s\n", changed[k].first.c_str(), changed[k].second.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_analysis_corpus <data folder>\n");
        return 2;
    }
    InitCodeRegistry();
    const Corpus corpus = LoadCorpus();
    if (corpus.sjis.empty()) {
        std::fprintf(stderr, "no corpus: are the Japanese manual pages (manpages-ja) installed?\n");
        return 1;
    }
    const std::string dicdir = MecabDictionary();
    mecab_t* mecab = dicdir.empty() ? nullptr : mecab_new2(("-d " + dicdir).c_str());
    if (mecab == nullptr) {
        std::fprintf(stderr, "MeCab with IPADIC UTF-8 does not start (packages libmecab-dev, mecab-ipadic-utf8)\n");
        return 1;
    }
    const fs::path folder = argv[1];
    JDDictSet set;
    if (!set.SetSystemDir((folder / "sys").string() + "/") || !set.OpenSystemDictionaries("01")) {
        std::fprintf(stderr, "the dictionaries of %s do not open\n", folder.c_str());
        return 1;
    }
    LoadSemanticFeatureTable(set.TableFile());
    JEMorph morph;
    if (!morph.LoadMorphTables(set)) {
        std::fprintf(stderr, "the morphology tables of %s do not load\n", folder.c_str());
        return 1;
    }
    InstallBuiltinRules(set);
    CreateKakariDB(set.TableFile());
    JEKakari analyzer(&set, 1);
    analyzer.LoadWordDescriptionRules();

    const std::size_t n = corpus.sjis.size();
    std::vector<double> morphTime(n, 1e30), passTime(n, 1e30), mecabTime(n, 1e30), analyzeTime(n, 1e30);
    std::vector<double> phraseTime(n, 1e30), phrases(n, 0), candidates(n, 0);
    std::vector<double> choiceTime(n, 1e30), finishTime(n, 1e30);
    std::vector<double> costed(n, 0);
    int relaxed = 0;
    int limitReached = 0;
    // Analyses by their sentence's phrase count (up to 10, 11-15, 16-20, over 20): all, and those at the limit.
    std::array<int, 4> byPhrases{};
    std::array<int, 4> limitByPhrases{};
    int failed = 0;
    const char* const dumpPath = std::getenv("BENCH_ANALYSIS_DUMP");
    std::ofstream dump;
    if (dumpPath != nullptr)
        dump.open(dumpPath, std::ios::binary);
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < n; ++i) {
            double start = ThreadSeconds();
            std::size_t nodes = 0;
            for (const mecab_node_t* node = mecab_sparse_tonode(mecab, corpus.utf8[i].c_str()); node != nullptr;
                 node = node->next)
                ++nodes;
            mecabTime[i] = std::min(mecabTime[i], ThreadSeconds() - start);
            if (nodes == 0)
                return 1;
            start = ThreadSeconds();
            BData* sequence = morph.AnalyzeMorphemes(corpus.sjis[i], {});
            morphTime[i] = std::min(morphTime[i], ThreadSeconds() - start);
            start = ThreadSeconds();
            PhraseSpanList segments;
            SegmentSentence(corpus.sjis[i], sequence, segments);
            std::int32_t spanCount = 0;
            const SpanRunTable runs = BuildSpanNesting(segments, spanCount);
            sequence = analyzer.Disambiguate(sequence, runs.empty() ? nullptr : &runs);
            passTime[i] = std::min(passTime[i], ThreadSeconds() - start);
            FreeNodeTree(sequence);

            BData* chart = morph.AnalyzeMorphemes(corpus.sjis[i], {});
            analyzer.ResetPool();
            start = ThreadSeconds();
            PhraseSpanList phraseSegments;
            SegmentSentence(corpus.sjis[i], chart, phraseSegments);
            const int built = analyzer.RunPhrasePasses(chart, phraseSegments);
            phraseTime[i] = std::min(phraseTime[i], ThreadSeconds() - start);
            if (built != 0)
                return 1;
            phrases[i] = analyzer.PassPhraseCount();
            candidates[i] = analyzer.PassCandidateCount();
            analyzer.ResetPool();

            BData* morphemes = morph.AnalyzeMorphemes(corpus.sjis[i], {});
            start = ThreadSeconds();
            PhraseSpanList spans;
            SegmentSentence(corpus.sjis[i], morphemes, spans);
            PhraseNode* tree = nullptr;
            try {
                tree = analyzer.Analyze(corpus.sjis[i], morphemes, 0, 0, false, false, spans);
            } catch (const JEException&) {
                tree = nullptr;
            }
            analyzeTime[i] = std::min(analyzeTime[i], ThreadSeconds() - start);
            // Every structure the search costs had its particle translations chosen, kept or not.
            const std::int32_t structures = std::max<std::int32_t>(1, Analysis().costedStructureCount);
            costed[i] = structures;
            double finish = 0;
            double choice = 0;
            if (tree != nullptr) {
                start = ThreadSeconds();
                analyzer.SelectResult(0);
                finish = ThreadSeconds() - start;
                if (AnalysisResult* result = analyzer.GetSelectedResult(); result != nullptr && result->tree != nullptr) {
                    // The search chooses on nodes whose texts and head patterns it keeps from one
                    // structure to the next: the choice is timed from the second time on, as it
                    // runs there. One walk of a short sentence takes about as long as a reading of
                    // the thread's clock (a system call, a microsecond or more), and the time is
                    // multiplied by the structures: the walk is timed over several runs.
                    analyzer.ChooseTreeParticleTranslations(*result->tree);
                    start = ThreadSeconds();
                    for (int run = 0; run < kChoiceRuns; ++run)
                        analyzer.ChooseTreeParticleTranslations(*result->tree);
                    choice = (ThreadSeconds() - start) / kChoiceRuns * structures;
                }
            }
            finishTime[i] = std::min(finishTime[i], finish);
            choiceTime[i] = std::min(choiceTime[i], choice);
            if (round == 2) {
                relaxed += tree != nullptr && analyzer.relaxLevel > 0 ? 1 : 0;
                limitReached += Analysis().evalLimitReached ? 1 : 0;
                const std::int32_t count = analyzer.PhraseCount();
                const std::size_t bucket = count <= 10 ? 0 : count <= 15 ? 1 : count <= 20 ? 2 : 3;
                ++byPhrases[bucket];
                limitByPhrases[bucket] += Analysis().evalLimitReached ? 1 : 0;
                failed += tree == nullptr ? 1 : 0;
                if (dump.is_open()) {
                    dump << "## " << i << " " << corpus.utf8[i] << "\n" << TreeText(tree, corpus.sjis[i]) << "\ncosts:";
                    for (const AnalysisResult& result : analyzer.Results())
                        dump << " " << result.cost;
                    dump << "\nlimit: " << (Analysis().evalLimitReached ? "yes" : "no") << "\n";
                }
            }
        }
    std::vector<double> passRatio, mecabRatio, passes, phraseRatio, analyzeRatio, choiceShare;
    for (std::size_t i = 0; i < n; ++i) {
        choiceShare.push_back((choiceTime[i] + finishTime[i]) / (analyzeTime[i] + finishTime[i]));
        analyzeRatio.push_back(analyzeTime[i] / morphTime[i]);
        passRatio.push_back(passTime[i] / morphTime[i]);
        phraseRatio.push_back(phraseTime[i] / morphTime[i]);
        mecabRatio.push_back((morphTime[i] + passTime[i]) / mecabTime[i]);
        passes.push_back(passTime[i] * 1e6);
    }
    std::printf("corpus: %zu lines (manual pages), best of three rounds per sentence\n", n);
    std::printf("sentence analysis / our morphology: median %.3f, 90th percentile %.3f, 99th percentile %.3f "
                "(goal: median 5 or less)\n",
                Quantile(analyzeRatio, 0.5), Quantile(analyzeRatio, 0.9), Quantile(analyzeRatio, 0.99));
    std::printf("translation choice and finishing / sentence analysis: median %.3f, 90th percentile %.3f "
                "(goal: 0.25 or less)\n",
                Quantile(choiceShare, 0.5), Quantile(choiceShare, 0.9));
    std::printf("analyses relaxed: %d, evaluation limit reached: %d, failed: %d\n", relaxed, limitReached, failed);
    std::printf("structures costed per analysis: median %.0f, 90th percentile %.0f, 99th percentile %.0f\n",
                Quantile(costed, 0.5), Quantile(costed, 0.9), Quantile(costed, 0.99));
    std::printf("at the limit by phrases: up to 10 %d of %d, 11-15 %d of %d, 16-20 %d of %d, over 20 %d of %d\n",
                limitByPhrases[0], byPhrases[0], limitByPhrases[1], byPhrases[1], limitByPhrases[2], byPhrases[2],
                limitByPhrases[3], byPhrases[3]);
    std::printf("passes per sentence: median %.1f us, 90th percentile %.1f us\n", Quantile(passes, 0.5),
                Quantile(passes, 0.9));
    std::printf("passes / our morphology: median %.3f, 90th percentile %.3f (goal: median 0.5 or less)\n",
                Quantile(passRatio, 0.5), Quantile(passRatio, 0.9));
    std::printf("phrase passes / our morphology: median %.3f, 90th percentile %.3f (goal: median 2 or less)\n",
                Quantile(phraseRatio, 0.5), Quantile(phraseRatio, 0.9));
    std::printf("phrases per sentence: median %.0f, 90th percentile %.0f; candidates: median %.0f, 90th percentile %.0f\n",
                Quantile(phrases, 0.5), Quantile(phrases, 0.9), Quantile(candidates, 0.5), Quantile(candidates, 0.9));
    std::printf("our analysis so far (morphology + passes) / MeCab: median %.3f, 90th percentile %.3f\n",
                Quantile(mecabRatio, 0.5), Quantile(mecabRatio, 0.9));
    ReportHintSpans(analyzer, morph, set.TableFile());
    mecab_destroy(mecab);
    FreeKakariDB();
    FreeUnknownWordEntries();
    FreeWordCostRules();
    return 0;
}
