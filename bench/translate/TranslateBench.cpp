// Translation quality: the engine's English against a word-by-word gloss, both scored with chrF
// against the English of two Debian manuals (the FAQ and the Debian Reference), in the same run and
// from the same data folder; each manual gets its own figures, so a change is checked on two texts.
//
//   bench_translate [data folder]        (BENCH_TRACE=1: each sentence, its time, English and reference on stderr,
//                                          and whether its search relaxed its rules or reached the limit)
//   bench_translate [data folder] -      (each UTF-8 line of stdin and its English; no figure;
//                                          BENCH_TREE=1 adds the selected tree, BENCH_TREE=all every kept
//                                          tree with its cost, BENCH_MORPH=1 the morphemes, BENCH_TRACE=1
//                                          the content morphemes lost)
//
// BENCH_TRANSLATE_DUMP=<file>: each sentence's English, selected tree, result costs and whether its
// search reached the evaluation limit, into the file. BENCH_TRANSLATE_BEFORE=<file>, a dump of an
// earlier build: the sentences whose record differs from it, among those that did not reach the limit
// there, are counted and the first ones printed (a change to the search must leave them alone).
// BENCH_EVAL_LIMIT=<n>: the engine's evaluation limit for the run (property EvalLimit).
//
// A corpus: the chapters that a manual has in English and in Japanese under one name; paragraph i
// of a chapter pairs with paragraph i when both have as many, and within a pair sentence i pairs with
// sentence i when both split into as many. Japanese text that Shift-JIS cannot hold is skipped and
// counted; a "Japanese" sentence without a Japanese character (a paragraph left untranslated, a
// command line) is left out. BENCH_CORPUS names the corpora of a run (default "faq,reference"). The
// gloss gives each morpheme of the engine's own analysis the head English word of its dictionary
// entry. chrF: character 1- to 6-grams, blanks removed, beta 2, sums over the corpus.
// Under 200 pairs no figure is printed. The default folder is the build's data folder. The engine's
// time is set against MeCab's (IPADIC UTF-8, packages mecab, libmecab-dev, mecab-ipadic-utf8) on the
// same sentences in the same run, both by the processor time of this thread.
//
// Structures: how many sentences' searches found their structure under the full rules, how many
// only after relaxing them once, twice or three times (phrases left without a head join the root),
// and how many stopped at the evaluation limit (their structure is the best found by then).
//
// Content kept: of the content morphemes of the engine's own analysis (nouns, verbs, adjectives,
// adverbs, katakana and Latin words), the share whose English shows in the engine's output: for
// Latin text and numbers (8 と by its 8) the text itself as it stands in the English, or among the
// English words the job's word list links to it the number spelt out; for others any word of any
// translation of the morpheme's entry (an inflected form counts, words such as "be" and "to" do
// not), or of the one word that reads the text of a word and a compound particle (次のように), or
// of the adverb a noun makes with its particles or an adjective makes, or of the verb a verb's
// form is in the dictionary (常に "always", うまく "well", 含まれる "be included"), or of the verb
// a noun is the continuative form of (指し "point"), or of the indefinite word an interrogative
// makes with its particles (誰も "everyone", 何か "something", どれだけ "how much"), or, among the
// English words the job's word list links to the morpheme itself, a translation of its word in any
// class ("be" and "do" included, irregular forms as the generation chose their words), or for a
// noun the condition or time connector its clause opens with (場合 "if"). いる after a verb's
// て-form is its verb's aspect and counts as its verb does. A morpheme whose entry has no English
// is not counted, nor the nominalisers こと, 事, ということ (also spelt という事, と言うこと), ようなこと
// and kana もの. BENCH_TRACE names the morphemes lost, each with the English of its source words, its
// class and the cause; the figures list them by word class and by cause (BENCH_LOST=<n> texts a
// group). Unused words: the commonest words of the engine's English that no reference sentence of the
// corpus uses.

#include "analysis/AnalysisValues.h"
#include "analysis/BData.h"
#include "analysis/KakariAnalysisStage.h"
#include "analysis/PhraseNode.h"
#include "pipeline/CurrentStages.h"
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "numexpr/ExprNumberWords.h"
#include "pipeline/JEJob.h"
#include "dict/JDDictSet.h"
#include "dict/JDRecord.h"
#include "entry/JDEntry.h"

#include "codepage/CodePage.h"

#include <mecab.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMinPairs = 200;
constexpr int kMaxN = 6;
constexpr double kBeta = 2.0;
struct Corpus {
    const char* name;
    const char* japaneseFolder;  // chapters named <chapter>.ja.html
    const char* englishFolder;   // chapters named <chapter>.en.html
    const char* package;
};

const Corpus kCorpora[] = {
    {"faq", "/usr/share/doc/debian/FAQ/ja", "/usr/share/doc/debian/FAQ", "debian-faq-ja"},
    {"reference", "/usr/share/debian-reference", "/usr/share/debian-reference", "debian-reference-ja"},
};

// ---- chrF ----

// Code points of UTF-8 text without blanks.
std::vector<char32_t> CodePoints(const std::string& utf8)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != 0x3000)
            out.push_back(c);
    }
    return out;
}

// chrF statistics summed over a corpus: per n, matched, hypothesis and reference n-gram counts.
struct ChrfSums {
    std::array<double, kMaxN> matched{};
    std::array<double, kMaxN> hypothesis{};
    std::array<double, kMaxN> reference{};

    void Add(const std::string& hyp, const std::string& ref)
    {
        const std::vector<char32_t> h = CodePoints(hyp);
        const std::vector<char32_t> r = CodePoints(ref);
        for (int n = 1; n <= kMaxN; ++n) {
            std::map<std::u32string, int> counts;
            for (std::size_t i = 0; i + static_cast<std::size_t>(n) <= r.size(); ++i)
                ++counts[std::u32string(r.begin() + static_cast<long>(i), r.begin() + static_cast<long>(i) + n)];
            const auto slot = static_cast<std::size_t>(n - 1);
            reference[slot] += r.size() >= static_cast<std::size_t>(n) ? static_cast<double>(r.size() - static_cast<std::size_t>(n) + 1) : 0;
            for (std::size_t i = 0; i + static_cast<std::size_t>(n) <= h.size(); ++i) {
                hypothesis[slot] += 1;
                auto found = counts.find(std::u32string(h.begin() + static_cast<long>(i), h.begin() + static_cast<long>(i) + n));
                if (found != counts.end() && found->second > 0) {
                    --found->second;
                    matched[slot] += 1;
                }
            }
        }
    }

    // The score from 0 to 100: precision and recall averaged over n, then their F-beta.
    double Score() const
    {
        double precision = 0;
        double recall = 0;
        for (std::size_t n = 0; n < kMaxN; ++n) {
            precision += hypothesis[n] > 0 ? matched[n] / hypothesis[n] : 0;
            recall += reference[n] > 0 ? matched[n] / reference[n] : 0;
        }
        precision /= kMaxN;
        recall /= kMaxN;
        const double b2 = kBeta * kBeta;
        return precision + recall > 0 ? 100.0 * (1 + b2) * precision * recall / (b2 * precision + recall) : 0;
    }
};

// The scorer against figures worked out by hand; false when it is off.
bool ChrfSelfCheck()
{
    ChrfSums same;
    same.Add("a cat sat", "acatsat");
    ChrfSums none;
    none.Add("xyz", "abc");
    // "ab" against "abc": unigram P 2/2 R 2/3, bigram P 1/1 R 1/2, n >= 3 P 0 (no n-gram) R 0.
    ChrfSums part;
    part.Add("ab", "abc");
    const double p = (1.0 + 1.0) / 6;
    const double r = (2.0 / 3 + 1.0 / 2) / 6;
    const double expected = 100.0 * 5 * p * r / (4 * p + r);
    auto near = [](double a, double b) { return a - b < 1e-9 && b - a < 1e-9; };
    return near(same.Score(), 100.0) && near(none.Score(), 0.0) && near(part.Score(), expected);
}

// ---- corpus ----

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of an HTML fragment: tags removed, the common entities decoded, white space collapsed.
std::string PlainText(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '&') {
            static const std::pair<const char*, const char*> kEntities[] = {
                {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&#160;", " "}};
            bool decoded = false;
            for (const auto& [entity, text] : kEntities)
                if (html.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += text;
                    i += std::char_traits<char>::length(entity) - 1;
                    decoded = true;
                    break;
                }
            if (decoded)
                continue;
        }
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> Paragraphs(const std::string& html)
{
    std::vector<std::string> paragraphs;
    for (std::size_t at = html.find("<p>"); at != std::string::npos; at = html.find("<p>", at)) {
        const std::size_t end = html.find("</p>", at);
        if (end == std::string::npos)
            break;
        const std::string text = PlainText(html.substr(at + 3, end - at - 3));
        if (!text.empty())
            paragraphs.push_back(text);
        at = end;
    }
    return paragraphs;
}

// Sentences: English ends at ".", "?" or "!" before a blank; Japanese at "。", "？" or "！".
std::vector<std::string> Sentences(const std::string& text, bool japanese)
{
    std::vector<std::string> sentences;
    std::string current;
    auto flush = [&] {
        std::size_t start = current.find_first_not_of(' ');
        if (start != std::string::npos)
            sentences.push_back(current.substr(start));
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        if (japanese) {
            for (const char* mark : {"\xE3\x80\x82", "\xEF\xBC\x9F", "\xEF\xBC\x81"})
                if (current.size() >= 3 && current.compare(current.size() - 3, 3, mark) == 0)
                    flush();
        } else if ((text[i] == '.' || text[i] == '?' || text[i] == '!') && (i + 1 == text.size() || text[i + 1] == ' ')) {
            flush();
        }
    }
    flush();
    return sentences;
}

struct Pair {
    std::string japanese;  // Shift-JIS
    std::string english;   // UTF-8
};

bool HasJapanese(const std::string& utf8)
{
    // Every kana and kanji is three bytes in UTF-8, led by E3 to E9.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE3 && byte <= 0xE9;
    });
}

std::vector<Pair> LoadCorpus(const Corpus& corpus, int& skipped)
{
    std::vector<Pair> pairs;
    std::vector<fs::path> chapters;
    for (const fs::directory_entry& file : fs::directory_iterator(corpus.japaneseFolder))
        chapters.push_back(file.path());
    std::sort(chapters.begin(), chapters.end());
    for (const fs::path& ja : chapters) {
        const std::string name = ja.filename().string();
        const std::size_t suffix = name.find(".ja.html");
        if (suffix == std::string::npos)
            continue;
        const fs::path en = fs::path(corpus.englishFolder) / (name.substr(0, suffix) + ".en.html");
        if (!fs::exists(en))
            continue;
        const std::vector<std::string> jaParagraphs = Paragraphs(ReadFile(ja));
        const std::vector<std::string> enParagraphs = Paragraphs(ReadFile(en));
        if (jaParagraphs.size() != enParagraphs.size())
            continue;
        for (std::size_t i = 0; i < jaParagraphs.size(); ++i) {
            const std::vector<std::string> jaSentences = Sentences(jaParagraphs[i], true);
            const std::vector<std::string> enSentences = Sentences(enParagraphs[i], false);
            if (jaSentences.size() != enSentences.size())
                continue;
            for (std::size_t k = 0; k < jaSentences.size(); ++k) {
                if (!HasJapanese(jaSentences[k]))
                    continue;
                std::string sjis;
                bool replaced = false;
                codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, jaSentences[k], sjis, &replaced);
                if (replaced || sjis.empty()) {
                    ++skipped;
                    continue;
                }
                pairs.push_back(Pair{sjis, enSentences[k]});
            }
        }
    }
    return pairs;
}

// ---- the two systems ----

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// MeCab's time for every sentence, best of three rounds, in milliseconds of processor time; empty
// when MeCab with IPADIC UTF-8 does not start.
std::vector<double> MecabTimes(const std::vector<Pair>& pairs)
{
    mecab_t* mecab = nullptr;
    for (const char* dir : {"/var/lib/mecab/dic/ipadic-utf8", "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8"})
        if (mecab == nullptr && fs::exists(fs::path(dir) / "sys.dic"))
            mecab = mecab_new2((std::string("-d ") + dir).c_str());
    if (mecab == nullptr)
        return {};
    std::vector<std::string> utf8;
    for (const Pair& pair : pairs) {
        utf8.emplace_back();
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, pair.japanese, utf8.back());
    }
    std::vector<double> times(pairs.size(), 1e30);
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const double start = ThreadMilliseconds();
            std::size_t nodes = 0;
            for (const mecab_node_t* node = mecab_sparse_tonode(mecab, utf8[i].c_str()); node != nullptr; node = node->next)
                ++nodes;
            times[i] = std::min(times[i], nodes > 0 ? ThreadMilliseconds() - start : 1e30);
        }
    mecab_destroy(mecab);
    return times;
}

std::string ToUtf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

std::string EngineTranslation(const std::string& sjis)
{
    std::vector<char> output(8192);
    if (eg_translate_one(0, sjis.c_str(), nullptr, static_cast<int>(output.size()), output.data(), nullptr, nullptr) != 0)
        return {};
    return ToUtf8(output.data());
}

// BENCH_MORPH=1 with "-": the morphemes of the last translation, each as its surface and class code.
std::string MorphemeList()
{
    std::vector<char> out(16384);
    int size = static_cast<int>(out.size());
    if (eg_get_morph("", "%m %h", &size, out.data()) != 0)
        return " none";
    std::string list;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size) && out[at] != '\0'; at += std::strlen(out.data() + at) + 1)
        list += " " + ToUtf8(out.data() + at);
    return list;
}

// BENCH_TREE=1 with "-": the selected tree of the last translation, each phrase with its case code,
// member number, head entry ({headword}), the semantic categories of its reading (sN) and the case codes of its frame's members (those bound
// marked "*").
std::string TreeText(const std::string& sjis, const AnalysisResult* result)
{
    if (result == nullptr)
        return "no tree";
    std::function<std::string(const PhraseNode*, int)> walk = [&](const PhraseNode* node, int depth) {
        std::string out(static_cast<std::size_t>(depth * 2), ' ');
        char codes[96];
        if (!IsRealPhrase(node)) {
            out += "ROOT";
        } else {
            if (node->data.start < node->data.end && node->data.end <= sjis.size())
                out += ToUtf8(sjis.substr(node->data.start, node->data.end - node->data.start));
            std::snprintf(codes, sizeof codes, " cat=%d case=%x member=%d", node->data.category, node->caseCode,
                          node->memberNumber);
            out += codes;
            if (node->data.entry != nullptr)
                out += " {" + ToUtf8(node->data.entry->headword) + "}";
            for (const BDataItem& item : node->data.items) {
                std::snprintf(codes, sizeof codes, " i%x", static_cast<unsigned>(item.code));
                out += codes;
            }
            if (const PhraseCandidate* candidate = node->GetCurrentCandidate()) {
                for (std::int16_t n : candidate->features.Numbers())
                    out += " s" + std::to_string(n);
                for (const PhraseMember& member : candidate->members) {
                    std::snprintf(codes, sizeof codes, " [%x%s", member.GetCaseCode(0), member.phrases.empty() ? "" : "*");
                    out += codes;
                    for (std::int32_t n : member.slotFeatures.Numbers())
                        out += " f" + std::to_string(n);
                    out += "]";
                }
            }
        }
        out += "\n";
        for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next)
            out += walk(child, depth + 1);
        if (IsRealPhrase(node) && node->data.subResult != nullptr)
            out += walk(node->data.subResult, depth + 1);
        return out;
    };
    return walk(result->tree, 0);
}

std::string SelectedTree(const std::string& sjis)
{
    auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
    return TreeText(sjis, stage != nullptr ? stage->Analyzer().GetSelectedResult() : nullptr);
}

// Every structure the search kept, cheapest first, each with its cost.
std::string ResultTrees(const std::string& sjis)
{
    auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
    if (stage == nullptr)
        return "no tree";
    std::string out;
    for (const AnalysisResult& result : stage->Analyzer().Results())
        out += "cost " + std::to_string(result.cost) + ":\n" + TreeText(sjis, &result);
    return out;
}

// Whether the last translation's search, or one of its bracket contents' searches, stopped at the
// evaluation limit (cost evaluations or search steps).
bool ReachedLimit()
{
    auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
    if (stage == nullptr)
        return false;
    const AnalysisValues& values = Analysis();
    if (values.evalLimitReached || values.costEvaluationCount >= values.evalLimit)
        return true;
    std::function<bool(const JEKakari&)> stepped = [&](const JEKakari& analyzer) {
        if (analyzer.stepCount >= values.evalLimit)
            return true;
        return std::any_of(analyzer.Children().begin(), analyzer.Children().end(),
                           [&](const std::unique_ptr<JEKakari>& child) { return stepped(*child); });
    };
    return stepped(stage->Analyzer());
}

// How the last translation's search settled its structure: the relaxation level of its result (0
// when every phrase found a head under the full rules) and whether it reached the evaluation limit.
struct SearchOutcome {
    std::int32_t relaxLevel = 0;
    bool limit = false;
};

SearchOutcome LastSearchOutcome()
{
    SearchOutcome outcome;
    if (auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer))
        outcome.relaxLevel = stage->Analyzer().relaxLevel;
    outcome.limit = ReachedLimit();
    return outcome;
}

// Sentences by how their search settled: relaxed at each level, and at the evaluation limit.
struct OutcomeCount {
    int relaxed[4] = {0, 0, 0, 0};
    int limit = 0;

    void Add(const SearchOutcome& outcome)
    {
        ++relaxed[std::clamp(outcome.relaxLevel, 0, 3)];
        limit += outcome.limit ? 1 : 0;
    }
};

// One sentence's record of the dump: its English, the selected tree and the costs of the results;
// the limit flag is kept apart, since a faster search reaches the limit less often.
struct DumpRecord {
    std::string text;
    bool limit = false;
};

DumpRecord MakeDumpRecord(std::size_t index, const std::string& sjis, const std::string& english)
{
    DumpRecord record;
    record.text = "## " + std::to_string(index) + " " + ToUtf8(sjis) + "\n=> " + english + "\n" + SelectedTree(sjis);
    if (auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer)) {
        record.text += "costs:";
        for (const AnalysisResult& result : stage->Analyzer().Results())
            record.text += " " + std::to_string(result.cost);
        record.text += "\n";
    }
    record.limit = ReachedLimit();
    return record;
}

void WriteDump(const std::string& path, const std::vector<DumpRecord>& records)
{
    std::ofstream out(path, std::ios::binary);
    for (const DumpRecord& record : records)
        out << record.text << "limit: " << (record.limit ? "yes" : "no") << "\n";
}

// The records of a dump by sentence; empty when the file does not open.
std::vector<DumpRecord> ReadDump(const std::string& path)
{
    std::vector<DumpRecord> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    DumpRecord current;
    while (std::getline(in, line)) {
        if (line.rfind("limit: ", 0) == 0) {
            current.limit = line == "limit: yes";
            records.push_back(std::move(current));
            current = DumpRecord{};
        } else {
            current.text += line + "\n";
        }
    }
    return records;
}

// Prints how the records compare with those of an earlier dump; false when a sentence that did not
// reach the limit there reads otherwise now.
bool CompareDump(const std::vector<DumpRecord>& before, const std::vector<DumpRecord>& after)
{
    if (before.size() != after.size()) {
        std::printf("before/after: %zu sentences before, %zu now: no comparison\n", before.size(), after.size());
        return false;
    }
    std::size_t changed = 0;
    std::size_t changedAtLimit = 0;
    std::size_t limitBefore = 0;
    std::size_t limitAfter = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        limitBefore += before[i].limit ? 1 : 0;
        limitAfter += after[i].limit ? 1 : 0;
        if (before[i].text == after[i].text)
            continue;
        if (before[i].limit) {
            ++changedAtLimit;
            continue;
        }
        if (++changed <= 5)
            std::printf("changed:\n%s-- now:\n%s", before[i].text.c_str(), after[i].text.c_str());
    }
    std::printf("before/after: %zu sentences changed that did not reach the limit before (goal 0), %zu changed "
                "that did; at the limit: %zu before, %zu now\n",
                changed, changedAtLimit, limitBefore, limitAfter);
    return changed == 0;
}

// The head word of an entry's first translation that has one, else the first English word it has;
// empty when it has none. The head, not the first word: a predicate adjective's translation is
// "1 be high", and its gloss is "high".
std::string FirstEnglishWord(const JDEntry* entry)
{
    if (entry == nullptr)
        return {};
    for (const JDPattern& pattern : entry->patterns)
        for (const JDTrans& trans : pattern.trans) {
            const JDTransElem* head = trans.GetCurrentElem();
            if (head != nullptr && head->word != nullptr && !head->word->text.empty())
                return head->word->text;
            for (const JDTransElem& elem : trans.elems)
                if (elem.word != nullptr && !elem.word->text.empty())
                    return elem.word->text;
        }
    return {};
}

std::string Gloss(const std::string& sjis)
{
    MorphologyStage& morphology = *g_engine->Stages().morphology;
    BData* nodes = morphology.AnalyzeMorphemes(sjis, {});
    std::string gloss;
    for (const BData* node = nodes; node != nullptr; node = node->next) {
        const std::string word = FirstEnglishWord(node->entry);
        if (word.empty())
            continue;
        if (!gloss.empty())
            gloss += ' ';
        gloss += word;
    }
    FreeNodeTree(nodes);
    return ToUtf8(gloss);
}

// ---- content kept ----

std::string Lower(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The lower-case words of ASCII letters of text.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || (c == '\'' && !word.empty())) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// An English word of the output is a form of a dictionary word: the same word, or its stem with an
// ending (use/used, carry/carried, run/running).
bool IsFormOf(const std::string& output, const std::string& word)
{
    if (output == word)
        return true;
    // EDICT glosses the adverbs of a negation "(not) ever" (決して), which English says "never".
    if (word == "ever" && output == "never")
        return true;
    // A personal pronoun said as a reflexive: 自分 is glossed "you", and the generation writes the
    // reflexive its clause's subject asks for ("yourself", "themselves", "myself").
    static const std::set<std::string> kPersonal = {"i", "me", "we", "you", "he", "she", "it", "they"};
    static const std::set<std::string> kReflexive = {"myself",  "ourselves", "yourself", "yourselves",
                                                     "himself", "herself",   "itself",   "themselves"};
    if (kPersonal.count(word) != 0 && kReflexive.count(output) != 0)
        return true;
    // A gloss in the plural said in the singular: その他 is glossed "others", and before a noun the
    // English says "other" (その他のパッケージ "other packages").
    if (word.size() >= 5 && word.back() == 's' && output.size() + 1 == word.size() && word.starts_with(output))
        return true;
    std::string stem = word;
    if (stem.size() >= 4 && (stem.back() == 'e' || stem.back() == 'y'))
        stem.pop_back();
    if (stem.size() >= 3 && output.size() > stem.size() && output.size() <= stem.size() + 4 &&
        output.compare(0, stem.size(), stem) == 0)
        return true;
    // A short word that drops its e before a suffix: use, using, usable.
    if (word.size() == 3 && word.back() == 'e') {
        const std::string shortStem = word.substr(0, 2);
        return output == shortStem + "ing" || output == shortStem + "able";
    }
    return false;
}

// The English words of a number in digits, as the engine's own number rendering spells it ("one
// hundred and five": the "and" is left out, so that a shorter spelling counts too); empty for other text.
std::vector<std::string> SpelledNumber(const std::string& digits)
{
    if (digits.empty() || digits.size() > 15 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return {};
    char out[512];
    if (NumberToEnglish(digits.c_str(), out) != 1)
        return {};
    std::vector<std::string> words = Words(out);
    words.erase(std::remove(words.begin(), words.end(), "and"), words.end());
    // The rendering never spells zero; the dictionary's word for 0 is "zero".
    if (words.empty() && digits.find_first_not_of('0') == std::string::npos)
        words.push_back("zero");
    return words;
}

// Words of a translation that say nothing of the morpheme's content.
bool IsFrameWord(const std::string& word)
{
    static const std::set<std::string> kWords = {"be", "to", "a", "an", "the", "of", "one's", "oneself",
                                                 "do", "make", "get", "have", "something", "someone"};
    return kWords.count(word) != 0;
}

enum class Script { kOther, kKatakana, kLatin };

Script ScriptOf(const std::string& sjis)
{
    bool katakana = !sjis.empty();
    bool latin = !sjis.empty();
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            katakana = false;
            latin = latin && (std::isalnum(b) != 0 || b == '-' || b == '.' || b == '_');
            continue;
        }
        latin = false;
        if (i + 1 >= sjis.size())
            return Script::kOther;
        const unsigned code = (b << 8) | static_cast<unsigned char>(sjis[i + 1]);
        katakana = katakana && ((code >= 0x8340 && code <= 0x8396) || code == 0x815B);
        ++i;
    }
    return latin ? Script::kLatin : katakana ? Script::kKatakana : Script::kOther;
}

// The ASCII digits of a number written in ASCII or full-width digits (１０ "10"), blanks around it
// left out; empty for any other text.
std::string NumberDigits(const std::string& sjis)
{
    std::string digits;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b == ' ')
            continue;
        if (std::isdigit(b) != 0) {
            digits += static_cast<char>(b);
        } else if (b == 0x82 && i + 1 < sjis.size() && static_cast<unsigned char>(sjis[i + 1]) >= 0x4F &&
                   static_cast<unsigned char>(sjis[i + 1]) <= 0x58) {
            digits += static_cast<char>('0' + (static_cast<unsigned char>(sjis[i + 1]) - 0x4F));
            ++i;
        } else {
            return {};
        }
    }
    return digits;
}

// Where the head word of a node ends. (A node of several morphemes holds each of them as an item,
// its head word first.)
std::uint32_t HeadEnd(const BData& node)
{
    return node.items.size() < 2 ? node.end : static_cast<std::uint32_t>(node.items[1].offset);
}

// Whether the first reading of node ends in a compound particle (のように, のための, について):
// an item after its head word of three characters or more.
bool EndsInCompoundParticle(const BData& node)
{
    constexpr std::int32_t kThreeCharacters = 6;  // Shift-JIS bytes
    for (std::size_t i = 1; i < node.items.size(); ++i) {
        const std::int32_t end = i + 1 < node.items.size() ? node.items[i + 1].offset : static_cast<std::int32_t>(node.end);
        if (end - node.items[i].offset >= kThreeCharacters)
            return true;
    }
    return false;
}

// Whether alternative reads an interrogative and its particles as the indefinite word they make
// (誰も "everyone", 何か "something", どれだけ "how much", いつか "sometime"): the particle makes the
// interrogative's sense, and the word says the pair. Its words count, "something" and "someone"
// included, which of any other entry say nothing of its content.
bool IsIndefiniteMadeOf(const BData& node, const BData& alternative)
{
    static const std::set<std::string> kInterrogatives = {"誰", "だれ", "何", "なに", "どれ", "どこ", "いつ", "どちら", "いくら"};
    const auto noun = [](const BData& n) { return n.category >= 0x10 && n.category <= 0x1F; };
    constexpr std::int32_t kAdverb = 48;
    if (alternative.start != node.start || alternative.end != node.end || !noun(node) ||
        (!noun(alternative) && alternative.category != kAdverb) ||
        HeadEnd(alternative) <= HeadEnd(node))
        return false;
    for (const JDEntry* own = node.entry; own != nullptr; own = own->next)
        if (kInterrogatives.count(ToUtf8(own->headword)) != 0)
            for (const JDEntry* entry = alternative.entry; entry != nullptr; entry = entry->next)
                if (own->headword.size() < entry->headword.size() &&
                    entry->headword.compare(0, own->headword.size(), own->headword) == 0)
                    return true;
    return false;
}

// Whether alternative reads the noun of node as the continuative form it is of a verb (指し of
// 指す "point", 送り of 送る "send", 始まり of 始まる "start"): the same text, the verb's headword
// (its stem) the noun's but for its last kana. The analysis reads such a noun as either, and the English may
// say the verb. The request ください is not the verb "give" (see below).
bool IsContinuativeOf(const BData& node, const BData& alternative)
{
    constexpr std::int32_t kVerb = 33;
    if (alternative.start != node.start || alternative.end != node.end || node.category < 0x10 || node.category > 0x1F ||
        alternative.category != kVerb || HeadEnd(alternative) != HeadEnd(node))
        return false;
    for (const JDEntry* own = node.entry; own != nullptr; own = own->next) {
        if (own->headword.size() < 4 || own->headword == "\x82\xAD\x82\xBE\x82\xB3\x82\xA2" ||
            own->headword == "\x89\xBA\x82\xB3\x82\xA2")
            continue;
        const std::string stem = own->headword.substr(0, own->headword.size() - 2);  // Shift-JIS: one kana
        // A stem of one kana is a suffix's (がり of がる "show signs of"), no verb the text wrote.
        const auto lead = static_cast<unsigned char>(stem[0]);
        if (stem.size() == 2 && (lead == 0x82 || lead == 0x83))
            continue;
        for (const JDEntry* entry = alternative.entry; entry != nullptr; entry = entry->next)
            if (entry->headword == stem)
                return true;
    }
    return false;
}

// Whether alternative reads the text of node as a word made of node's own word: a noun or an adverb
// and its particles as the adverb they make (常に "always" for 常 "normalcy" and に, 実際には for 実際
// and に and は, わずかに "slightly" for わずか "only" and に), whose word goes on into the particles; an adjective's く-form as its adverb (うまく
// "well" for うまい); a verb's form as the verb the dictionary makes of it (含まれる "be included"
// for 含む "contain" and its passive ending). The made word's headword begins with the word's. A
// word of another headword that reads the same sounds (ものを "although" for 物 and を) is another
// word, and so is a word of another class (様に "in order to", 例の "the usual", the adverb 追って
// "later on" for 追う's て-form).
bool IsWordMadeOfWord(const BData& node, const BData& alternative)
{
    constexpr std::int32_t kVerb = 33;
    constexpr std::int32_t kAdjective = 34;
    constexpr std::int32_t kAdverb = 48;
    if (alternative.start != node.start || alternative.end != node.end)
        return false;
    const bool noun = node.category >= 0x10 && node.category <= 0x1F;
    const bool longer = HeadEnd(alternative) > HeadEnd(node);
    const bool made = alternative.category == kAdverb ? ((noun || node.category == kAdverb) && longer) ||
                                                           (node.category == kAdjective && HeadEnd(alternative) >= HeadEnd(node))
                                                     : alternative.category == kVerb && node.category == kVerb && longer;
    if (!made)
        return IsContinuativeOf(node, alternative);
    for (const JDEntry* own = node.entry; own != nullptr; own = own->next)
        for (const JDEntry* entry = alternative.entry; entry != nullptr; entry = entry->next)
            if (own->headword.size() < entry->headword.size() &&
                entry->headword.compare(0, own->headword.size(), own->headword) == 0)
                return true;
    return false;
}

// The dictionary entries of the morpheme at node: those of its first reading; where that reading
// is a word and a compound particle, those of a single word of the dictionary that reads the same
// text; and those of a word made of its own word (常に, うまく, 含まれる). The particles read the end of such
// words as themselves (次のように "in the following manner" is also 次 "next" and のように "like"),
// and the analysis chooses among them.
std::vector<const JDEntry*> WordEntries(const BData& node)
{
    std::vector<const JDEntry*> entries;
    for (const BData* a = &node; a != nullptr; a = a->nextAlternative) {
        const bool word = a->start == node.start && a->end == node.end && a->items.size() < 2;
        if (a == &node || (word && EndsInCompoundParticle(node)) || IsWordMadeOfWord(node, *a))
            for (const JDEntry* entry = a->entry; entry != nullptr; entry = entry->next)
                if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                    entries.push_back(entry);
    }
    return entries;
}

// Why a content morpheme is lost, read from the job's word list: no source word covers it (the
// analysis gave it no node of its own), its source words have no English word (generation dropped
// it), or they have English words, none of them a translation of the morpheme's entry (another
// sense, a built-in word, or a form the count does not see).
enum class LossCause { kNoSourceWord, kNoEnglish, kOtherEnglish };

const char* CauseName(LossCause cause)
{
    switch (cause) {
    case LossCause::kNoSourceWord: return "no source word";
    case LossCause::kNoEnglish: return "no English word";
    case LossCause::kOtherEnglish: return "other English";
    }
    return "";
}

struct ContentCount {
    int kept = 0;
    int counted = 0;
    // The morphemes lost in the last sentence, each as "text>english (class, cause)" in UTF-8.
    std::vector<std::string> lost;
    // Losses by word class and cause: their number and their texts with counts (other English:
    // "text>english").
    std::map<std::pair<std::string, LossCause>, std::map<std::string, int>> losses;

    // Records the loss of the morpheme text whose source words the English renders as rendered.
    void Lose(const std::string& wordClass, LossCause cause, const std::string& text, const std::string& rendered)
    {
        const std::string shown = text + (rendered.empty() ? "" : ">" + rendered);
        lost.push_back(shown + " (" + wordClass + ", " + CauseName(cause) + ")");
        ++losses[{wordClass, cause}][shown];
    }
};

const char* ClassName(std::int32_t category, Script script)
{
    if (script == Script::kLatin)
        return "latin";
    if (script == Script::kKatakana)
        return "katakana";
    if (category >= 0x10 && category <= 0x1F)
        return "noun";
    switch (category) {
    case 33: return "verb";
    case 34: return "adjective";
    case 35: return "adjectival noun";
    case 48: return "adverb";
    }
    return "other";
}

// The cause of the loss of the morpheme at [start, end) of the current job's source, with the
// English words its source words have (joined by "/") when there are some; bases gets their
// words as the generation chose them, before inflection ("hold" for "held"), and connector tells
// whether one of them opens a clause as a condition or a time ("if", "when": the word a condition
// noun such as 場合 or 際 becomes).
LossCause CauseOfLoss(std::uint32_t start, std::uint32_t end, std::string& english, std::string* bases = nullptr,
                      bool* connector = nullptr)
{
    static const std::set<std::string> kConnectors = {"if", "when", "while", "before", "after", "once", "until"};
    const SentenceWordList* list = g_currentJob != nullptr ? g_currentJob->wordList : nullptr;
    if (list == nullptr)
        return LossCause::kNoSourceWord;
    bool covered = false;
    for (std::size_t i = 1; i <= list->SourceCount(); ++i)
        for (const SourceWord* part = list->GetSourceWord(i); part != nullptr; part = part->nextPart) {
            if (part->offset >= end || part->offset + part->length <= start)
                continue;
            covered = true;
            for (std::size_t k = 1; k <= list->TargetCount(); ++k) {
                const TargetWord* target = list->GetTargetWord(k);
                if (target->length == 0 || target->source == nullptr)
                    continue;
                bool mine = false;
                for (const SourceWord* s = target->source; s != nullptr && !mine; s = s->nextPart)
                    mine = s == part;
                if (!mine)
                    continue;
                if (!english.empty())
                    english += "/";
                const std::string word = ToUtf8(g_currentJob->resultText.substr(target->offset, target->length));
                english += word;
                if (bases != nullptr && target->node != nullptr)
                    *bases += "/" + ToUtf8(target->node->text);
                if (connector != nullptr && target->node != nullptr && target->node->kind == EnglishNode::kDSM &&
                    kConnectors.count(Lower(word)) != 0)
                    *connector = true;
            }
        }
    if (!covered)
        return LossCause::kNoSourceWord;
    return english.empty() ? LossCause::kNoEnglish : LossCause::kOtherEnglish;
}

// The forms of the verbs among the frame words that do not begin with their stem.
bool IsIrregularFormOf(const std::string& output, const std::string& word)
{
    static const std::map<std::string, std::set<std::string>> kForms = {
        {"be", {"is", "am", "are", "was", "were", "been", "being", "isn't", "aren't", "wasn't", "weren't"}},
        {"do", {"does", "did", "done", "doing", "doesn't", "didn't", "don't"}},
        {"have", {"has", "had", "having", "hasn't", "haven't", "hadn't"}},
        {"make", {"made"}},
        {"get", {"got", "gotten"}}};
    const auto found = kForms.find(word);
    return found != kForms.end() && found->second.count(output) != 0;
}

// The English words of every translation of entry, appended to words; with frameWords false,
// words such as "be" and "to" that say nothing of the entry's content are left out.
void AppendTranslationWords(const JDEntry& entry, bool frameWords, std::vector<std::string>& words)
{
    for (const JDPattern& pattern : entry.patterns)
        for (const JDTrans& trans : pattern.trans)
            for (const JDTransElem& elem : trans.elems)
                if (elem.word != nullptr)
                    for (const std::string& word : Words(ToUtf8(elem.word->text)))
                        if (frameWords || !IsFrameWord(word))
                            words.push_back(word);
}

// Whether the English words the engine wrote for a morpheme (its own target words in the job's
// word list, joined by "/") hold a translation of the morpheme's word in any of its classes, the
// frame words included: あります written "is" is ある's "be", 必要が written "necessary" is the
// adjective 必要な of the noun 必要. Counted only through the word list's link, so a "be" of
// another word of the sentence proves nothing.
bool IsArticle(const std::string& word)
{
    return word == "a" || word == "an" || word == "the";
}

bool RendersItself(const JDEntry* entry, const std::string& rendered)
{
    auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet);
    if (entry == nullptr || set == nullptr)
        return false;
    std::vector<std::string> translations;
    // The glosses that are one article alone (その "the"): an article the word list links to the
    // morpheme renders it only then, not through a gloss that holds one (その上 "a long time ago").
    std::set<std::string> articles;
    const auto add = [&translations, &articles](const JDEntry& e) {
        AppendTranslationWords(e, true, translations);
        for (const JDPattern& pattern : e.patterns)
            for (const JDTrans& trans : pattern.trans)
                for (const JDTransElem& elem : trans.elems)
                    if (elem.word != nullptr)
                        if (const std::vector<std::string> w = Words(ToUtf8(elem.word->text)); w.size() == 1 && IsArticle(w[0]))
                            articles.insert(w[0]);
    };
    std::set<std::string> headwords;
    for (const JDEntry* e = entry; e != nullptr; e = e->next) {
        headwords.insert(e->headword);
        headwords.insert(e->headword + "\x82\xC8");  // the adjectival noun's な
    }
    for (const std::string& headword : headwords) {
        JDSetCursor cursor(headword, 0);
        while (std::unique_ptr<JDRecord> record = set->FindNext(cursor))
            if (std::unique_ptr<JDEntry> other = JDEntry::CreateFromRecord(*record, cursor.origin))
                add(*other);
    }
    const std::vector<std::string> words = Words(rendered);
    return std::any_of(words.begin(), words.end(), [&translations, &articles](const std::string& o) {
        if (IsArticle(o))
            return articles.count(o) != 0;
        return std::any_of(translations.begin(), translations.end(), [&o](const std::string& word) {
            return IsFormOf(o, word) || IsIrregularFormOf(o, word);
        });
    });
}

// Whether node is the verb いる after the て-form of the verb before it (the morpheme before).
bool IsAspectIru(const BData* before, const BData& node)
{
    constexpr std::int32_t kVerb = 33;
    constexpr std::int32_t kTeForm = 0x507;
    const std::string i = "\x82\xA2";  // い, the stem of いる
    if (before == nullptr || before->category != kVerb || before->items.empty() ||
        before->items.back().code != kTeForm || node.category != kVerb)
        return false;
    for (const JDEntry* entry = node.entry; entry != nullptr; entry = entry->next)
        if (entry->headword == i || entry->headword == i + "\x82\xE9")
            return true;
    return false;
}

// Whether node is the request ください (下さい) right after the verb it asks for: a て-form
// (参照してください, 使わないでください) or a する noun that takes it as its own ending (参照ください).
bool IsRequestKudasai(const std::string& sjis, const BData* before, const BData& node, const std::string& text)
{
    constexpr std::int32_t kVerb = 33;
    if (before == nullptr || node.category != kVerb || before->end != node.start || before->end > sjis.size() ||
        before->start >= before->end)
        return false;
    const std::string previous = sjis.substr(before->start, before->end - before->start);
    constexpr std::int32_t kTeForm = 0x507;
    // The text may be the one the analyzer reads, rewritten to the て form (参照下さい as 見てください).
    const bool teForm = previous.ends_with("\x82\xC4") || previous.ends_with("\x82\xC5") ||  // て, で
                        (!before->items.empty() && before->items.back().code == kTeForm);
    const bool noun = before->category >= 0x10 && before->category <= 0x1F;
    return (teForm || noun) &&
           (text.starts_with("\x82\xAD\x82\xBE\x82\xB3") || text.starts_with("\x89\xBA\x82\xB3"));  // くださ, 下さ
}

// Counts the content morphemes of sjis whose English shows in english.
void CountContent(const std::string& sjis, const std::string& englishText, ContentCount& count)
{
    constexpr std::int32_t kContentCategories[] = {16, 33, 34, 35, 48};
    std::set<std::string> output;
    for (const std::string& word : Words(englishText))
        output.insert(word);
    const auto shown = [&output](const std::string& word) {
        return std::any_of(output.begin(), output.end(), [&word](const std::string& o) { return IsFormOf(o, word); });
    };
    // Counts a morpheme whose keeping another decides, with the cause of its loss when it is lost.
    const auto tally = [&count](const BData& node, const std::string& text, Script script, bool kept) {
        ++count.counted;
        if (kept) {
            ++count.kept;
            return;
        }
        std::string rendered;
        const LossCause cause = CauseOfLoss(node.start, node.end, rendered);
        count.Lose(ClassName(node.category, script), cause, ToUtf8(text), rendered);
    };
    count.lost.clear();
    MorphologyStage& morphology = *g_engine->Stages().morphology;
    BData* nodes = morphology.AnalyzeMorphemes(sjis, {});
    // Whether the morpheme before was counted, and kept: the counts as they stood before it.
    const BData* previous = nullptr;
    int keptBefore = 0;
    int countedBefore = 0;
    // Whether the last morpheme counted was kept: a request's verb, before a negation's ないで.
    bool verbCounted = false;
    bool verbKept = false;
    for (const BData* node = nodes; node != nullptr; node = node->next) {
        const bool previousCounted = count.counted > countedBefore;
        const bool previousKept = count.kept > keptBefore;
        if (previousCounted) {
            verbCounted = true;
            verbKept = previousKept;
        }
        keptBefore = count.kept;
        countedBefore = count.counted;
        const BData* before = std::exchange(previous, node);
        if (node->start >= node->end || node->end > sjis.size())
            continue;
        std::string text = sjis.substr(node->start, node->end - node->start);
        text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
        text.erase(text.find_last_not_of(' ') + 1);
        const Script script = ScriptOf(text);
        // The nominalisers こと, 事, ということ (however spelt) and ようなこと say nothing of their own: their
        // content is the clause before them, which the English gives as a gerund, an infinitive or a
        // that-clause. もの in kana is the same formal noun (探しているもの "what you are looking for",
        // 簡単なものです "is simple"); the concrete "thing" is mostly written 物, which still counts. ため (為) after a
        // clause or a noun is its purpose or cause (実行するためには "to run it", バグのため "because
        // of a bug"), which the English says by the infinitive's "to", "for" or "because", words the
        // count cannot tie to it.
        const std::uint32_t headEnd = HeadEnd(*node);
        const std::string head = headEnd > node->start ? sjis.substr(node->start, headEnd - node->start) : std::string();
        static const std::string kFormalHeads[] = {
            "\x82\xB1\x82\xC6",                          // こと
            "\x8E\x96",                                  // 事
            "\x82\xC6\x82\xA2\x82\xA4\x82\xB1\x82\xC6",  // ということ
            "\x82\xC6\x82\xA2\x82\xA4\x8E\x96",          // という事
            "\x82\xC6\x8C\xBE\x82\xA4\x82\xB1\x82\xC6",  // と言うこと
            "\x82\xC6\x8C\xBE\x82\xA4\x8E\x96",          // と言う事
            "\x82\xE6\x82\xA4\x82\xC8\x82\xB1\x82\xC6",  // ようなこと
            "\x82\xE0\x82\xCC",                          // もの
            "\x82\xBD\x82\xDF",                          // ため
            "\x88\xD7",                                  // 為
        };
        if (std::find(std::begin(kFormalHeads), std::end(kFormalHeads), head) != std::end(kFormalHeads))
            continue;
        const bool content = script != Script::kOther ||
                             std::find(std::begin(kContentCategories), std::end(kContentCategories), node->category) !=
                                 std::end(kContentCategories);
        if (!content)
            continue;
        // いる after a verb's て-form is that verb's aspect (作業しています "is working", and as
        // often "works"): it says nothing of its own and shows in the English as its verb does.
        // Its entry's words are those of every verb whose stem reads い (入る "in", 行く "go",
        // 言う "say"), which would find it in any sentence.
        if (IsAspectIru(before, *node)) {
            if (previousCounted)
                tally(*node, text, script, previousKept);
            continue;
        }
        // The request ください says the mood of its verb: a manual's request is the imperative
        // ("See the manual"), which shows in the English as its verb does; a request to someone
        // named says "please".
        if (IsRequestKudasai(sjis, before, *node, text) && verbCounted) {
            tally(*node, text, script, shown("please") || verbKept);
            continue;
        }
        std::vector<std::string> english;
        // A number with its particles (8 と, ２から) is its number, as Latin text is its text.
        const std::string latin = script == Script::kLatin ? text : NumberDigits(head);
        if (!latin.empty()) {
            // Latin text stays as written, punctuation inside it included (non-free, apt-get,
            // foo_VVV-RRR.deb): it is kept when it stands in the English as it is.
            ++count.counted;
            if (Lower(englishText).find(Lower(latin)) != std::string::npos) {
                ++count.kept;
                continue;
            }
            std::string rendered;
            const LossCause cause = CauseOfLoss(node->start, node->end, rendered);
            // A number the English spells out (3 "three") stands in its own words.
            if (const std::vector<std::string> spelled = SpelledNumber(latin); !spelled.empty()) {
                const std::vector<std::string> words = Words(rendered);
                if (std::all_of(spelled.begin(), spelled.end(), [&words](const std::string& w) {
                        return std::find(words.begin(), words.end(), w) != words.end();
                    })) {
                    ++count.kept;
                    continue;
                }
            }
            count.Lose(ClassName(node->category, script), cause, ToUtf8(text), rendered);
            continue;
        } else {
            for (const BData* a = node->nextAlternative; a != nullptr; a = a->nextAlternative)
                if (IsIndefiniteMadeOf(*node, *a))
                    for (const JDEntry* entry = a->entry; entry != nullptr; entry = entry->next)
                        AppendTranslationWords(*entry, true, english);
            const auto add = [&english](const JDEntry& entry) { AppendTranslationWords(entry, false, english); };
            for (const JDEntry* entry : WordEntries(*node)) {
                add(*entry);
                // The morphology hands on one dictionary's entries; the translation may have read
                // the same word of the class in another dictionary of the list (a field dictionary).
                if (auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet)) {
                    JDSetCursor cursor(entry->headword, 0);
                    while (std::unique_ptr<JDRecord> record = set->FindNext(cursor))
                        if (std::unique_ptr<JDEntry> other = JDEntry::CreateFromRecord(*record, cursor.origin);
                            other != nullptr && other->classCode == entry->classCode)
                            add(*other);
                }
            }
        }
        // The request ください (下さい) after a verb's te-form is said by "please" (EDICT's gloss of
        // the expression); the verb entry the morphology hands on gives only "give". Its text may
        // go on past the word (ください (, its stem くださ and the ending い as two items).
        if (text.starts_with("\x82\xAD\x82\xBE\x82\xB3\x82\xA2") || text.starts_with("\x89\xBA\x82\xB3\x82\xA2"))
            english.push_back("please");
        // より in kana before an adjective is the adverb "more" (より安全 "more safe"), which the morphology
        // hands on as the continuative of 寄る "approach": English says it by "more" or by the
        // adjective's comparative ("simpler" for より簡単な), which the word list links to the adjective.
        constexpr std::int32_t kVerb = 33;
        const bool moreAdverb = head == "\x82\xE6\x82\xE8" && node->category == kVerb && node->next != nullptr &&
                                (node->next->category == 34 || node->next->category == 35);
        if (moreAdverb)
            english.push_back("more");
        if (english.empty())
            continue;
        ++count.counted;
        if (std::any_of(english.begin(), english.end(), shown)) {
            ++count.kept;
            continue;
        }
        if (moreAdverb) {
            // A comparative is an inflected form: its word as the generation chose it differs ("simple").
            std::string adjective;
            std::string adjectiveBases;
            CauseOfLoss(node->next->start, node->next->end, adjective, &adjectiveBases);
            const std::vector<std::string> words = Words(adjective);
            const std::vector<std::string> baseWords = Words(adjectiveBases);
            if (std::any_of(words.begin(), words.end(), [&baseWords](const std::string& w) {
                    return w.ends_with("er") && std::find(baseWords.begin(), baseWords.end(), w) == baseWords.end();
                })) {
                ++count.kept;
                continue;
            }
        }
        std::string rendered;
        std::string bases;
        bool connector = false;
        const LossCause cause = CauseOfLoss(node->start, node->end, rendered, &bases, &connector);
        // The English may be an irregular form of a translation ("held" for 持つ's "hold"): the
        // word as the generation chose it says so.
        const std::vector<std::string> baseWords = Words(bases);
        if (std::any_of(english.begin(), english.end(), [&baseWords](const std::string& word) {
                return std::find(baseWords.begin(), baseWords.end(), word) != baseWords.end();
            })) {
            ++count.kept;
            continue;
        }
        if (cause == LossCause::kOtherEnglish && RendersItself(node->entry, rendered + bases)) {
            ++count.kept;
            continue;
        }
        // A noun whose clause the English opens with the noun's own connector (場合 "if", 際
        // "when") says the noun by it; the dictionary gives such nouns as "case" and "occasion".
        if (connector && node->category >= 0x10 && node->category <= 0x1F) {
            ++count.kept;
            continue;
        }
        count.Lose(ClassName(node->category, script), cause, ToUtf8(text), rendered);
    }
    FreeNodeTree(nodes);
}

// One line naming the morphemes of the last sentence that count lost, when there are some.
void PrintLost(const ContentCount& count, std::FILE* out)
{
    if (count.lost.empty())
        return;
    std::string line;
    for (const std::string& text : count.lost)
        line += (line.empty() ? " " : "; ") + text;
    std::fprintf(out, "  lost:%s\n", line.c_str());
}

// The content lost by word class and cause, commonest first, each with its commonest texts
// (BENCH_LOST=<n>: n texts a group, default 8).
void PrintLosses(const ContentCount& count)
{
    const char* const wanted = std::getenv("BENCH_LOST");
    const std::size_t shown = wanted != nullptr ? static_cast<std::size_t>(std::max(0, std::atoi(wanted))) : 8;
    std::vector<std::pair<int, std::pair<std::string, LossCause>>> groups;
    for (const auto& [key, texts] : count.losses) {
        int total = 0;
        for (const auto& [text, n] : texts)
            total += n;
        groups.emplace_back(total, key);
    }
    std::sort(groups.rbegin(), groups.rend());
    std::printf("content lost by class and cause:\n");
    for (const auto& [total, key] : groups) {
        std::vector<std::pair<int, std::string>> texts;
        for (const auto& [text, n] : count.losses.at(key))
            texts.emplace_back(n, text);
        std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::printf("  %5d %s, %s:", total, key.first.c_str(), CauseName(key.second));
        for (std::size_t k = 0; k < std::min(shown, texts.size()); ++k)
            std::printf(" %s %d", texts[k].second.c_str(), texts[k].first);
        std::printf("\n");
    }
}

// The field dictionaries of the run: BENCH_FIELDS when set (empty for none), else computing, the
// field of the FAQ.
std::string FieldList()
{
    const char* fields = std::getenv("BENCH_FIELDS");
    return fields != nullptr ? fields : "comp";
}

// Puts the field dictionaries named in fields (comma-separated base names of the data folder's
// termdic/, "comp,law") into the dictionary list after the system dictionaries, as a document's
// list holds the terminology dictionaries the automatic choice proposes. False when one is refused.
bool UseFieldDictionaries(const std::string& folder, const std::string& fields)
{
    std::vector<std::array<char, 260>> records;
    std::stringstream list(fields);
    std::string field;
    for (int code = 0x10; std::getline(list, field, ','); ++code) {
        if (field.empty())
            continue;
        const std::string path = (fs::path(folder) / "termdic" / field).string();
        std::array<char, 260> record{};
        const std::uint16_t kind = 2;
        std::memcpy(record.data(), &kind, 2);
        record[2] = "0123456789ABCDEF"[code >> 4 & 0xF];
        record[3] = "0123456789ABCDEF"[code & 0xF];
        std::snprintf(record.data() + 4, 256, "%s", path.c_str());
        records.push_back(record);
    }
    std::array<char, 260> system{};
    std::memcpy(system.data() + 2, "01", 2);
    records.push_back(system);
    return eg_setdictname(static_cast<int>(records.size()), records.data()) == 0;
}

// BENCH_EVAL_LIMIT=<n> sets the engine's evaluation limit (property EvalLimit) for the run: the
// figures and a dump then show what a tighter or looser limit costs and changes.
bool ApplyEvalLimit()
{
    const char* const limit = std::getenv("BENCH_EVAL_LIMIT");
    return limit == nullptr || eg_setproperty("EvalLimit", limit) == 0;
}

// Starts the engine on folder with the run's field dictionaries and evaluation limit; false, with
// the reason on stderr, when one of them is refused.
bool StartEngine(const std::string& folder)
{
    if (eg_init(folder.c_str()) != 0) {
        std::fprintf(stderr, "bench_translate: eg_init(%s) failed\n", folder.c_str());
        return false;
    }
    if (!UseFieldDictionaries(folder, FieldList())) {
        std::fprintf(stderr, "bench_translate: the field dictionaries %s do not open\n", FieldList().c_str());
        return false;
    }
    if (!ApplyEvalLimit()) {
        std::fprintf(stderr, "bench_translate: BENCH_EVAL_LIMIT is refused\n");
        return false;
    }
    return true;
}

// Translates one corpus and prints its figures; with dump, each sentence's record is added to records.
void RunCorpus(const std::vector<Pair>& pairs, bool dump, std::vector<DumpRecord>& records)
{
    ChrfSums engine;
    ChrfSums gloss;
    ContentCount content;
    std::set<std::string> referenceWords;
    for (const Pair& pair : pairs)
        for (const std::string& word : Words(pair.english))
            referenceWords.insert(word);
    std::map<std::string, int> unusedWords;
    int failed = 0;
    // The slowest sentences name where the engine spends its time; progress goes to stderr so that a
    // long run shows it is alive.
    std::vector<std::pair<double, std::size_t>> times;
    const bool trace = std::getenv("BENCH_TRACE") != nullptr;
    OutcomeCount outcomes;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& pair = pairs[i];
        if (trace)
            std::fprintf(stderr, "%zu: %s\n", i, ToUtf8(pair.japanese).c_str());
        const double start = ThreadMilliseconds();
        const std::string english = EngineTranslation(pair.japanese);
        times.emplace_back(ThreadMilliseconds() - start, i);
        const SearchOutcome outcome = LastSearchOutcome();
        outcomes.Add(outcome);
        CountContent(pair.japanese, english, content);
        for (const std::string& word : Words(english))
            if (referenceWords.count(word) == 0)
                ++unusedWords[word];
        if (trace) {
            std::fprintf(stderr, "  %.0f ms => %s\n  reference: %s\n", times.back().first, english.c_str(),
                         pair.english.c_str());
            if (outcome.relaxLevel > 0 || outcome.limit)
                std::fprintf(stderr, "  search: relaxed %d%s\n", outcome.relaxLevel, outcome.limit ? ", at the limit" : "");
            PrintLost(content, stderr);
        } else if ((i + 1) % 100 == 0)
            std::fprintf(stderr, "%zu/%zu\n", i + 1, pairs.size());
        if (dump)
            records.push_back(MakeDumpRecord(records.size(), pair.japanese, english));
        failed += english.empty() ? 1 : 0;
        engine.Add(english, pair.english);
        gloss.Add(Gloss(pair.japanese), pair.english);
    }
    const double engineScore = engine.Score();
    const double glossScore = gloss.Score();
    std::printf("translations that failed: %d\n", failed);
    std::sort(times.rbegin(), times.rend());
    double total = 0;
    for (const auto& [ms, index] : times)
        total += ms;
    std::printf("engine time: %.0f ms in all, median %.1f ms, 99th percentile %.1f ms (goal under 20 ms)\n", total,
                times[times.size() / 2].first, times[times.size() / 100].first);
    const std::vector<double> mecab = MecabTimes(pairs);
    double mecabTotal = 0;
    for (double ms : mecab)
        mecabTotal += ms;
    if (mecab.empty() || mecabTotal >= 1e30)
        std::printf("MeCab with IPADIC UTF-8 does not start or fails a sentence: no ratio\n");
    else
        std::printf("MeCab time: %.0f ms in all; engine/MeCab: %.1f (goal 20 or less)\n", mecabTotal, total / mecabTotal);
    for (std::size_t k = 0; k < std::min<std::size_t>(5, times.size()); ++k)
        std::printf("slow: %.0f ms %s\n", times[k].first, ToUtf8(pairs[times[k].second].japanese).c_str());
    std::printf("chrF engine: %.2f\nchrF gloss:  %.2f\nengine/gloss: %.3f\n", engineScore, glossScore,
                glossScore > 0 ? engineScore / glossScore : 0.0);
    std::printf("content kept: %.1f%% (%d of %d content morphemes)\n",
                content.counted > 0 ? 100.0 * content.kept / content.counted : 0.0, content.kept, content.counted);
    PrintLosses(content);
    std::printf("structures: %d found under the full rules, relaxed once %d, twice %d, three times %d; %d at the limit\n",
                outcomes.relaxed[0], outcomes.relaxed[1], outcomes.relaxed[2], outcomes.relaxed[3], outcomes.limit);
    std::vector<std::pair<int, std::string>> unused;
    for (const auto& [word, uses] : unusedWords)
        unused.emplace_back(uses, word);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::printf("words no reference uses:");
    for (std::size_t k = 0; k < std::min<std::size_t>(20, unused.size()); ++k)
        std::printf(" %s %d", unused[k].second.c_str(), unused[k].first);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : BRENNIC_ENGINE_DATA;
    if (argc > 2 && std::string(argv[2]) == "-") {
        if (!StartEngine(folder))
            return 1;
        std::string line;
        while (std::getline(std::cin, line)) {
            std::string sjis;
            codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, line, sjis);
            const std::string english = EngineTranslation(sjis);
            std::printf("%s\n  => %s\n", line.c_str(), english.c_str());
            if (const SearchOutcome outcome = LastSearchOutcome(); outcome.relaxLevel > 0 || outcome.limit)
                std::printf("  search: relaxed %d%s\n", outcome.relaxLevel, outcome.limit ? ", at the limit" : "");
            if (std::getenv("BENCH_TRACE") != nullptr) {
                ContentCount content;
                CountContent(sjis, english, content);
                PrintLost(content, stdout);
            }
            if (const char* tree = std::getenv("BENCH_TREE"); tree != nullptr && std::string(tree) == "all") {
                std::vector<char> output(65536);
                int size = static_cast<int>(output.size());
                eg_translate(8, 0, sjis.c_str(), &size, output.data(), nullptr);
                std::printf("%s", ResultTrees(sjis).c_str());
            } else if (tree != nullptr) {
                std::printf("%s", SelectedTree(sjis).c_str());
            }
            if (std::getenv("BENCH_MORPH") != nullptr)
                std::printf("  morphemes:%s\n", MorphemeList().c_str());
        }
        eg_end();
        return 0;
    }
    if (!ChrfSelfCheck()) {
        std::fprintf(stderr, "bench_translate: the chrF scorer fails its self-check\n");
        return 1;
    }
    if (!StartEngine(folder))
        return 1;
    std::printf("field dictionaries: %s\n", FieldList().empty() ? "none" : FieldList().c_str());
    const char* const corpusList = std::getenv("BENCH_CORPUS");
    const std::string wanted = "," + std::string(corpusList != nullptr ? corpusList : "faq,reference") + ",";
    const char* const dumpPath = std::getenv("BENCH_TRANSLATE_DUMP");
    const char* const beforePath = std::getenv("BENCH_TRANSLATE_BEFORE");
    std::vector<DumpRecord> records;
    int status = 0;
    for (const Corpus& corpus : kCorpora) {
        if (wanted.find("," + std::string(corpus.name) + ",") == std::string::npos)
            continue;
        std::printf("\n== corpus: %s\n", corpus.name);
        if (!fs::exists(corpus.japaneseFolder)) {
            std::fprintf(stderr, "bench_translate: %s is missing (package %s)\n", corpus.japaneseFolder, corpus.package);
            status = 1;
            continue;
        }
        int skipped = 0;
        const std::vector<Pair> pairs = LoadCorpus(corpus, skipped);
        std::printf("pairs: %zu (skipped outside Shift-JIS: %d)\n", pairs.size(), skipped);
        if (static_cast<int>(pairs.size()) < kMinPairs) {
            std::printf("fewer than %d pairs: no figure\n", kMinPairs);
            continue;
        }
        RunCorpus(pairs, dumpPath != nullptr || beforePath != nullptr, records);
    }
    eg_end();
    if (dumpPath != nullptr)
        WriteDump(dumpPath, records);
    if (beforePath != nullptr && !CompareDump(ReadDump(beforePath), records))
        return 1;
    return status;
}
