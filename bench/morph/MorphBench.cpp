// Morphological analysis speed against MeCab with IPADIC, in the same run, on prose lines of the
// Japanese manual pages.
//
//   bench_morph [data folder]
//
// With a data folder (one holding sys/jesyst.mtb and the system dictionaries) our analyzer runs on
// it and the benchmark also prints how well the word boundaries agree with MeCab's. Without one it
// writes a folder from EDICT: classes from its part-of-speech markers, every pair of connection
// codes allowed. Such a folder measures speed only: its boundaries say nothing about a real data
// folder's.

#include "analysis/BData.h"
#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "codes/JDCodeSchema.h"
#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "entry/JDEntry.h"
#include "morph/JEMorph.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "morph/MorphemeList.h"
#include "table/MtbWriter.h"

#include "codepage/CodePage.h"

#include <mecab.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxLines = 20000;
constexpr std::size_t kMaxLineBytes = 600;

void AnalyzeAll(JEMorph& morph, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        FreeNodeTree(morph.AnalyzeMorphemes(line, {}));
}

// Both kept out of line so that a profiler can be told to count the warm rounds alone.
[[gnu::noinline]] void WarmingRound(JEMorph& morph, const std::vector<std::string>& lines)
{
    AnalyzeAll(morph, lines);
}

[[gnu::noinline]] void WarmRounds(JEMorph& morph, const std::vector<std::string>& lines, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        AnalyzeAll(morph, lines);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this thread: both analyzers run on it, one after the other, and on a shared
// machine the wall clock also counts the other programs.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string ReadGzip(const fs::path& path)
{
    std::string out;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return out;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    gzclose(file);
    return out;
}

// A roff source line as the text a reader sees: requests and comments give nothing, font changes,
// special characters and other escapes are removed.
std::string PlainProse(const std::string& line)
{
    if (line.empty() || line[0] == '.' || line[0] == '\'')
        return {};
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= line.size())
            break;
        switch (line[i]) {
        case 'f':  // \fB, \f(XX, \f[...]
        case '*':
        case 'n':
            if (i + 1 < line.size() && line[i + 1] == '(')
                i += 3;
            else if (i + 1 < line.size() && line[i + 1] == '[')
                i = std::min(line.find(']', i), line.size() - 1);
            else
                ++i;
            break;
        case '(':  // \(xx
            i += 2;
            break;
        case '-': out += '-'; break;
        case 'e': out += '\\'; break;
        case '"': return out;  // a comment runs to the end of the line
        default: break;         // \&, \c, \%, \| and the like stand for nothing
        }
    }
    return out;
}

bool HasJapanese(const std::string& utf8)
{
    // Lead bytes E3-E9 start the kana, CJK punctuation and the common kanji.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE3 && b <= 0xE9;
    });
}

struct Corpus {
    std::vector<std::string> utf8;
    std::vector<std::string> sjis;
};

Corpus LoadCorpus()
{
    Corpus corpus;
    std::vector<fs::path> pages;
    std::error_code ec;
    for (const auto& section : fs::directory_iterator("/usr/share/man/ja", ec))
        if (section.path().filename().string().rfind("man", 0) == 0)
            for (const auto& page : fs::directory_iterator(section.path(), ec))
                if (page.path().extension() == ".gz")
                    pages.push_back(page.path());
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        const std::string text = ReadGzip(page);
        std::size_t from = 0;
        while (from < text.size() && corpus.utf8.size() < kMaxLines) {
            std::size_t to = text.find('\n', from);
            if (to == std::string::npos)
                to = text.size();
            std::string line = PlainProse(text.substr(from, to - from));
            from = to + 1;
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (line.empty() || line.size() > kMaxLineBytes || !HasJapanese(line))
                continue;
            std::string sjis;
            bool replaced = false;
            if (!codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, line, sjis, &replaced) || replaced)
                continue;  // a line that does not convert is dropped from both sides
            corpus.utf8.push_back(line);
            corpus.sjis.push_back(sjis);
        }
        if (corpus.utf8.size() >= kMaxLines)
            break;
    }
    return corpus;
}

// ---- a data folder from EDICT -------------------------------------------------------------------

struct EdictWord {
    std::string key;  // Shift-JIS stem
    const char* wordClass = "N";
    const char* conjType = nullptr;
};

// The class and conjugation of an EDICT entry from the markers of its first sense, and the part of
// the headword the dictionary keeps (the stem of a conjugating word).
bool ClassifyEdict(const std::string& markers, const std::string& headword, EdictWord& word)
{
    static const std::map<std::string, const char*> godan = {
        {"v5k", "K5"}, {"v5k-s", "K5"}, {"v5g", "G5"}, {"v5s", "S5"}, {"v5t", "T5"},
        {"v5n", "N5"}, {"v5b", "B5"},   {"v5m", "M5"}, {"v5r", "R5"}, {"v5u", "W5"}};
    std::vector<std::string> tags;
    std::size_t at = 0;
    while ((at = markers.find('(', at)) != std::string::npos) {
        const std::size_t end = markers.find(')', at);
        if (end == std::string::npos)
            break;
        std::string group = markers.substr(at + 1, end - at - 1);
        std::size_t comma = 0;
        while ((comma = group.find(',')) != std::string::npos) {
            tags.push_back(group.substr(0, comma));
            group.erase(0, comma + 1);
        }
        tags.push_back(group);
        at = end + 1;
    }
    auto has = [&](const char* tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
    word.key = headword;
    auto dropLast = [&word] {
        if (word.key.size() <= 2)
            return false;
        word.key.resize(word.key.size() - 2);  // one two-byte kana
        return true;
    };
    for (const std::string& tag : tags) {
        const auto g = godan.find(tag);
        if (g != godan.end()) {
            word.wordClass = "V";
            word.conjType = g->second;
            return dropLast();
        }
    }
    if (has("v1")) {
        word.wordClass = "V";
        word.conjType = "UL";
        return dropLast();
    }
    if (has("adj-i")) {
        word.wordClass = "A";
        word.conjType = "A1";
        return dropLast();
    }
    if (has("adj-na")) {
        word.wordClass = "AD";
        word.conjType = "D1";
        return true;
    }
    if (has("adv")) {
        word.wordClass = "D";
        return true;
    }
    word.wordClass = "N";
    return true;
}

bool WriteEdictDictionary(const std::string& base, const std::string& edictPath, std::size_t& count);

bool WriteWords(const std::string& base, const std::vector<EdictWord>& words)
{
    JDFile file;
    if (!file.Open(base, "w", 0, true, 0))
        return false;
    for (const EdictWord& word : words) {
        JDRecord record(&file.CodeTable());
        record.SetKey(word.key.c_str());
        record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(word.wordClass)));
        std::vector<uint8_t> body;
        file.CodeTable().EncodeCode(JDCodeYakuBegin, body);
        JDEncodeString("x", body);
        record.SetBody(body);
        if (!file.AddRecord(record))
            return false;
    }
    return file.Close();
}

// The system dictionaries: EDICT's words in the main one, the unknown-word templates that have no
// built-in line in the third, an extension dictionary of one word.
bool WriteEdictDictionaries(const fs::path& sys, const std::string& edictPath, std::size_t& count)
{
    return WriteEdictDictionary((sys / "jesys").string(), edictPath, count) &&
           WriteWords((sys / "jesysx").string(), {{"\x96\x7B", "N", nullptr}}) &&
           WriteWords((sys / "jesysp").string(),
                      {{"__unknown_v", "N", nullptr}, {"__unknown_a", "N", nullptr}, {"__unknown_d", "N", nullptr}});
}

bool WriteEdictDictionary(const std::string& base, const std::string& edictPath, std::size_t& count)
{
    std::ifstream in(edictPath, std::ios::binary);
    if (!in)
        return false;
    JDFile file;
    if (!file.Open(base, "w", 0, true, 0))
        return false;
    std::set<std::pair<std::string, std::string>> seen;
    std::string line;
    std::getline(in, line);  // the file's own description line
    count = 0;
    auto add = [&](const EdictWord& word) {
        if (!seen.insert({word.key, word.wordClass}).second)
            return true;
        JDRecord record(&file.CodeTable());
        record.SetKey(word.key.c_str());
        record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(word.wordClass)));
        if (word.conjType != nullptr)
            record.conjugationIndex =
                static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(word.conjType)));
        std::vector<uint8_t> body;
        file.CodeTable().EncodeCode(JDCodeYakuBegin, body);
        JDEncodeString("x", body);
        record.SetBody(body);
        ++count;
        return file.AddRecord(record);
    };
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        const std::size_t slash = line.find('/');
        if (space == std::string::npos || slash == std::string::npos)
            continue;
        std::string headword;
        bool replaced = false;
        if (!codepage::Convert(codepage::kEUCJP, codepage::kShiftJIS, line.substr(0, space), headword, &replaced) ||
            replaced || headword.empty() || headword.size() > 100)
            continue;
        EdictWord word;
        if (!ClassifyEdict(line.substr(slash), headword, word) || !add(word))
            continue;
    }
    return file.Close();
}

// The table file: every KOU code may precede every ZEN code at the cheapest flag.
bool WriteTables(const fs::path& sys)
{
    auto symbols = [](int field) {
        std::vector<std::string> names;
        for (int id = 1; id < jdcode_count(); ++id) {
            const JDCodeRecord* code = jdcode_record(id);
            if (code != nullptr && JDCodeField(code) == field && JDCodeSymbol(code).size() > 4)
                names.push_back(JDCodeSymbol(code).substr(4));  // without the "KOU_"/"ZEN_" prefix
        }
        return names;
    };
    const std::vector<std::string> kou = symbols(JDF_KOU);
    const std::vector<std::string> zen = symbols(JDF_ZEN);
    std::vector<std::string> kouRows, zenRows, connect;
    for (std::size_t i = 0; i < kou.size(); ++i)
        kouRows.push_back(std::to_string(i + 1) + " " + kou[i]);
    for (std::size_t j = 0; j < zen.size(); ++j)
        zenRows.push_back(std::to_string(j + 1) + " " + zen[j]);
    for (std::size_t i = 0; i < kou.size(); ++i)
        for (std::size_t j = 0; j < zen.size(); ++j)
            connect.push_back(std::to_string(i + 1) + "," + std::to_string(j + 1) + " 16");
    MtbWriter tables;
    return tables.AddTable("ConfigTable", {}) && tables.AddTable("MorphKatakanaVariantRule", {}) &&
           tables.AddTable("PreMorphSubstitutionTable", {}) &&
           tables.AddTable("MorphWordCostRule", {}) && tables.AddTable("MorphConnectTable", connect) &&
           tables.AddTable("MorphConnectKouCode", kouRows) && tables.AddTable("MorphConnectZenCode", zenRows) &&
           tables.WriteBinary((sys / "jesyst.mtb").string());
}

// ---- word boundaries ----------------------------------------------------------------------------

// Character positions (not counting white space) where a word ends.
std::set<int> BoundariesOfWords(const std::vector<std::string>& words)
{
    std::set<int> ends;
    int position = 0;
    for (const std::string& w : words) {
        for (std::size_t i = 0; i < w.size();) {
            const auto b = static_cast<unsigned char>(w[i]);
            const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (!(n == 1 && (b == ' ' || b == '\t')) && !(n == 3 && w.compare(i, 3, "\xE3\x80\x80") == 0))
                ++position;
            i += n;
        }
        ends.insert(position);
    }
    return ends;
}

std::vector<std::string> MecabWords(mecab_t* mecab, const std::string& line)
{
    std::vector<std::string> words;
    for (const mecab_node_t* node = mecab_sparse_tonode(mecab, line.c_str()); node != nullptr; node = node->next)
        if (node->stat == MECAB_NOR_NODE || node->stat == MECAB_UNK_NODE)
            words.emplace_back(node->surface, node->length);
    return words;
}

std::vector<std::string> OurWords(JEMorph& morph, JDDictSet& set, const std::string& sjis)
{
    std::vector<std::string> words;
    BData* result = morph.AnalyzeMorphemes(sjis, {});
    if (result == nullptr)
        return words;
    std::vector<MorphemeRecord> list;
    if (MakeMorphemeList(list, result, sjis, &set)) {
        for (const MorphemeRecord& m : list) {
            std::string utf8;
            codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, m.surface, utf8, nullptr);
            words.push_back(utf8);
        }
    }
    FreeNodeTree(result);
    return words;
}

std::string MecabDictionary()
{
    std::vector<std::string> candidates;
    if (FILE* pipe = popen("mecab-config --dicdir 2>/dev/null", "r")) {
        char buffer[512] = {};
        if (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string dir(buffer);
            while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r'))
                dir.pop_back();
            candidates.push_back(dir + "/ipadic-utf8");
            candidates.push_back(dir + "/ipadic");
        }
        pclose(pipe);
    }
    candidates.push_back("/var/lib/mecab/dic/ipadic-utf8");
    for (const std::string& dir : candidates)
        if (fs::exists(fs::path(dir) / "sys.dic") && fs::exists(fs::path(dir) / "dicrc"))
            return dir;
    return {};
}

// One line of the dump per alternative of each result node: span, flags, kind, cost, and each
// part's code, offset and the headwords of its entry chain; then the morpheme list.
void DumpAnalysis(FILE* out, JEMorph& morph, JDDictSet& set, const std::string& sjis)
{
    BData* result = morph.AnalyzeMorphemes(sjis, {});
    for (const BData* node = result; node != nullptr; node = node->next) {
        for (const BData* alt = node; alt != nullptr; alt = alt->nextAlternative) {
            std::fprintf(out, "%s%u-%u f%x k%d c%d t%x", alt == node ? "N " : "  A ", alt->start, alt->end,
                         alt->flags, alt->kind, alt->cost, alt->headTag);
            for (const JDEntry* e = alt->entry; e != nullptr; e = e->next)
                std::fprintf(out, " h=%s/%d", e->headword.c_str(), e->wordCost);
            for (const BDataItem& item : alt->items) {
                std::fprintf(out, " [%d@%d", item.code, item.offset);
                for (const JDEntry* e = item.entry; e != nullptr; e = e->next)
                    std::fprintf(out, " %s/%d/%x", e->headword.c_str(), e->wordCost, e->dpos);
                std::fprintf(out, "]");
            }
            std::fprintf(out, "\n");
        }
    }
    std::vector<MorphemeRecord> list;
    if (result != nullptr && MakeMorphemeList(list, result, sjis, &set)) {
        std::string text;
        FormatMorphemeList(list, "%m\t%M\t%h\t%d\t%ps-%pe", text, false);
        for (char& c : text)
            if (c == '\0')
                c = '|';
        std::fprintf(out, "M %s\n", text.c_str());
    }
    std::fprintf(out, "--\n");
    FreeNodeTree(result);
}

}  // namespace

int main(int argc, char** argv)
{
    InitCodeRegistry();
    const Corpus corpus = LoadCorpus();
    if (corpus.sjis.empty()) {
        std::fprintf(stderr, "no corpus: are the Japanese manual pages (manpages-ja) installed?\n");
        return 1;
    }
    std::size_t bytes = 0;
    for (const std::string& line : corpus.sjis)
        bytes += line.size();
    std::printf("corpus: %zu lines, %zu Shift-JIS bytes (manual pages)\n", corpus.sjis.size(), bytes);

    // MeCab with the IPADIC UTF-8 dictionary named explicitly; checked on a known sentence.
    const std::string dicdir = MecabDictionary();
    if (dicdir.empty()) {
        std::fprintf(stderr, "no IPADIC UTF-8 dictionary (package mecab-ipadic-utf8)\n");
        return 1;
    }
    const std::string mecabArgs = "-d " + dicdir;
    mecab_t* mecab = mecab_new2(mecabArgs.c_str());
    if (mecab == nullptr) {
        std::fprintf(stderr, "MeCab does not start: %s\n", mecab_strerror(nullptr));
        return 1;
    }
    const std::vector<std::string> check = MecabWords(mecab, "\xE6\x9C\xAC\xE3\x82\x92\xE8\xAA\xAD\xE3\x82\x80");
    if (check != std::vector<std::string>{"\xE6\x9C\xAC", "\xE3\x82\x92", "\xE8\xAA\xAD\xE3\x82\x80"}) {
        std::fprintf(stderr, "MeCab with %s does not split \"本を読む\" as 本|を|読む\n", dicdir.c_str());
        return 1;
    }
    std::printf("MeCab: %s\n", dicdir.c_str());

    // Our data folder: the one given, or one written from EDICT.
    fs::path folder;
    // A folder written from EDICT is 16 MB: it goes on every way out, also when the run stops early.
    struct Scratch {
        fs::path path;
        ~Scratch()
        {
            std::error_code ec;
            if (!path.empty())
                fs::remove_all(path, ec);
        }
    } scratch;
    const bool given = argc > 1;
    if (given) {
        folder = argv[1];
    } else {
        scratch.path = fs::temp_directory_path() / ("bench_morph_" + std::to_string(::getpid()));
        folder = scratch.path;
        fs::create_directories(folder / "sys");
        std::size_t words = 0;
        const auto start = std::chrono::steady_clock::now();
        if (!WriteTables(folder / "sys") ||
            !WriteEdictDictionaries(folder / "sys", "/usr/share/edict/edict", words)) {
            std::fprintf(stderr, "cannot write a data folder from EDICT (package edict)\n");
            return 1;
        }
        std::printf("data folder from EDICT: %zu words, written in %.1f s\n", words, Seconds(start));
    }
    JDDictSet set;
    if (!set.SetSystemDir((folder / "sys").string() + "/")) {
        std::fprintf(stderr, "no table file in %s/sys\n", folder.c_str());
        return 1;
    }
    if (!set.OpenSystemDictionaries("00")) {
        std::fprintf(stderr, "the dictionaries of %s do not open\n", folder.c_str());
        return 1;
    }
    JEMorph morph;
    if (!morph.LoadMorphTables(set)) {
        std::fprintf(stderr, "the morphology tables of %s do not load\n", folder.c_str());
        return 1;
    }

    // BENCH_MORPH_DUMP=<file>: the whole analysis of every line into a file (to compare two builds).
    // With BENCH_MORPH_WARM=1 a warming round runs first: kept results must not change an answer.
    if (const char* dump = std::getenv("BENCH_MORPH_DUMP")) {
        FILE* out = std::fopen(dump, "w");
        if (out == nullptr)
            return 1;
        if (const char* warm = std::getenv("BENCH_MORPH_WARM"); warm != nullptr && std::atoi(warm) > 0)
            WarmingRound(morph, corpus.sjis);
        for (const std::string& line : corpus.sjis)
            DumpAnalysis(out, morph, set, line);
        std::fclose(out);
        std::printf("analysis written to %s\n", dump);
        return 0;
    }

    // BENCH_MORPH_ONLY=<rounds>: one warming round, then our analysis alone for that many rounds, which
    // are what the timed rounds above measure once the kept results are warm. For profilers: perf record
    // sees little else, and callgrind --toggle-collect='*WarmRounds*' sees only the warm rounds.
    if (const char* only = std::getenv("BENCH_MORPH_ONLY")) {
        const int rounds = std::max(1, std::atoi(only));
        WarmingRound(morph, corpus.sjis);
        const double start = ThreadSeconds();
        WarmRounds(morph, corpus.sjis, rounds);
        std::printf("ours alone, warm: %.0f lines/s over %d rounds\n",
                    static_cast<double>(corpus.sjis.size()) * rounds / (ThreadSeconds() - start), rounds);
        mecab_destroy(mecab);
        FreeUnknownWordEntries();
        FreeWordCostRules();
        return 0;
    }

    // Best of three rounds each, in processor time.
    double ours = 1e30, theirs = 1e30;
    std::size_t ourMorphemes = 0;
    for (int round = 0; round < 3; ++round) {
        double start = ThreadSeconds();
        std::size_t nodes = 0;
        for (const std::string& line : corpus.utf8)
            for (const mecab_node_t* n = mecab_sparse_tonode(mecab, line.c_str()); n != nullptr; n = n->next)
                ++nodes;
        theirs = std::min(theirs, ThreadSeconds() - start);
        start = ThreadSeconds();
        ourMorphemes = 0;
        for (const std::string& line : corpus.sjis) {
            BData* result = morph.AnalyzeMorphemes(line, {});
            for (BData* node = result; node != nullptr; node = node->next)
                ++ourMorphemes;
            FreeNodeTree(result);
        }
        ours = std::min(ours, ThreadSeconds() - start);
        if (nodes == 0)
            return 1;
    }
    const double lines = static_cast<double>(corpus.sjis.size());
    std::printf("MeCab: %.0f lines/s (processor time)\n", lines / theirs);
    std::printf("ours:  %.0f lines/s (%zu result nodes)\n", lines / ours, ourMorphemes);
    std::printf("ratio ours/MeCab: %.3f (goal 0.5 or more)\n", theirs / ours);

    if (!given) {
        std::printf("word-boundary agreement: waits for a real data folder (bench_morph <folder>); a folder "
                    "written from EDICT's markers says nothing about it\n");
    } else {
        std::size_t both = 0, oursOnly = 0, theirsOnly = 0;
        for (std::size_t i = 0; i < corpus.sjis.size(); ++i) {
            const std::set<int> a = BoundariesOfWords(OurWords(morph, set, corpus.sjis[i]));
            const std::set<int> b = BoundariesOfWords(MecabWords(mecab, corpus.utf8[i]));
            for (int x : a)
                (b.count(x) ? both : oursOnly) += 1;
            for (int x : b)
                theirsOnly += a.count(x) ? 0 : 1;
        }
        const double precision = both ? static_cast<double>(both) / static_cast<double>(both + oursOnly) : 0.0;
        const double recall = both ? static_cast<double>(both) / static_cast<double>(both + theirsOnly) : 0.0;
        const double f1 = precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0;
        std::printf("word boundaries against MeCab: precision %.3f, recall %.3f, F1 %.3f\n", precision, recall, f1);
    }
    mecab_destroy(mecab);
    FreeUnknownWordEntries();
    FreeWordCostRules();
    return 0;
}
