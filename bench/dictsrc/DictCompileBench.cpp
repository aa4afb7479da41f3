// Writes a dictionary source of 200,000 entries from Debian's EDICT (Shift-JIS headwords, the word
// class from EDICT's markers, the first gloss as translation) and times, in one run:
//   (a) compiling the source file into a new user dictionary (kind 1) with a Patricia index;
//   (b) adding the same keys with a minimal body straight to a new dictionary;
//   (c) reading the source and splitting it into entries.
// It prints entries per second, the sizes, and the ratio a/b. On the compiled dictionary it then
// times egdic_decompile and a whole-dictionary retrieval through egdic_retrieve_first/next, with
// and without text, each against a plain JDFileScan over the same file in the same run.
// Usage: bench_dict_compile [edict file] [work folder]

#include <time.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "EdictHeadwords.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"
#include "dictsrc/JDLexer.h"
#include "dictsvc/EGDic.h"

namespace {

constexpr size_t kEntries = 200000;

struct Edict {
    std::string headword;  // Shift-JIS
    std::string wordClass; // "(N)", "(V,K5)", ...
    std::string englishClass;
    std::string gloss;
};

// The class of the first EDICT marker this benchmark maps: nouns, godan and ichidan verbs and
// i-adjectives; everything else is read as a noun.
void ClassOf(const std::string& line, Edict& e)
{
    static const std::pair<const char*, const char*> kVerbs[] = {
        {"(v5k", "K5"}, {"(v5g", "G5"}, {"(v5s", "S5"}, {"(v5t", "T5"}, {"(v5n", "N5"}, {"(v5b", "B5"},
        {"(v5m", "M5"}, {"(v5r", "R5"}, {"(v5u", "W5"}, {"(v1", "UL"}};
    for (const auto& [marker, type] : kVerbs) {
        if (line.find(std::string(marker) + ")") != std::string::npos ||
            line.find(std::string(marker) + ",") != std::string::npos) {
            e.wordClass = std::string("(V,") + type + ")";
            e.englishClass = "(V)";
            return;
        }
    }
    if (line.find("(adj-i)") != std::string::npos || line.find("(adj-i,") != std::string::npos) {
        e.wordClass = "(A,A1)";
        e.englishClass = "(A)";
        return;
    }
    e.wordClass = "(N)";
    e.englishClass = "(N)";
}

// The first gloss in letters, digits, blanks and hyphens; EDICT's bracketed tags dropped.
std::string FirstGloss(const std::string& line)
{
    const size_t open = line.find('/');
    if (open == std::string::npos)
        return "";
    const size_t close = line.find('/', open + 1);
    std::string gloss = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::string out;
    int depth = 0;
    for (char c : gloss) {
        if (c == '(' || c == '{')
            ++depth;
        else if (c == ')' || c == '}')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-'))
            out += c;
    }
    std::string words;
    size_t p = 0;
    while (p < out.size()) {
        while (p < out.size() && out[p] == ' ')
            ++p;
        size_t end = out.find(' ', p);
        if (end == std::string::npos)
            end = out.size();
        std::string word = out.substr(p, end - p);
        while (!word.empty() && word.front() == '-')
            word.erase(0, 1);
        if (!word.empty() && std::isalpha(static_cast<unsigned char>(word.front()))) {
            if (!words.empty())
                words += ' ';
            words += word;
        }
        p = end;
    }
    return words;
}

bool AllDoubleByte(const std::string& sjis)
{
    for (size_t i = 0; i < sjis.size(); i += 2) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        if (c < 0x81 || i + 1 >= sjis.size())
            return false;
    }
    return true;
}

std::vector<Edict> LoadEdict(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<Edict> entries;
    std::unordered_set<std::string> seen;
    std::string line;
    std::getline(in, line);
    while (entries.size() < kEntries && std::getline(in, line)) {
        Edict e;
        const std::string euc = line.substr(0, line.find(' '));
        if (euc.empty() || !EucToShiftJis(euc, e.headword) || e.headword.size() > 100 || !AllDoubleByte(e.headword))
            continue;
        e.gloss = FirstGloss(line);
        if (e.gloss.empty() || !seen.insert(e.headword).second)
            continue;
        ClassOf(line, e);
        entries.push_back(std::move(e));
    }
    return entries;
}

class Counter : public JDCCallback {
public:
    int Report(int kind, int, const std::string&) override
    {
        if (kind == kError)
            ++errors;
        else if (kind == kWarning)
            ++warnings;
        return 0;
    }
    size_t errors = 0;
    size_t warnings = 0;
};

// Processor time of this thread, in the kernel too (the decompile's writes).
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

uintmax_t Size(const std::string& path)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string edict = argc > 1 ? argv[1] : "/usr/share/edict/edict";
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path() / "bench_dict_compile";
    std::filesystem::create_directories(folder);
    InitCodeRegistry();

    const std::vector<Edict> entries = LoadEdict(edict);
    if (entries.size() < kEntries) {
        std::fprintf(stderr, "only %zu usable entries in %s\n", entries.size(), edict.c_str());
        if (entries.empty())
            return 1;
    }
    const std::string source = (folder / "source.txt").string();
    {
        std::ofstream out(source, std::ios::binary);
        for (const Edict& e : entries) {
            const size_t blank = e.gloss.find(' ');
            const std::string first = e.gloss.substr(0, blank);
            const std::string rest = blank == std::string::npos ? "" : e.gloss.substr(blank);
            out << '*' << e.headword << e.wordClass << "\n= " << first << e.englishClass << rest << '\n';
        }
    }
    std::printf("source: %zu entries, %ju bytes\n", entries.size(), Size(source));

    // (c) reading and splitting the source.
    auto start = std::chrono::steady_clock::now();
    size_t split = 0;
    {
        std::ifstream in(source, std::ios::binary);
        std::string line;
        std::string entry;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '*') {
                split += entry.empty() ? 0 : 1;
                entry.clear();
            }
            entry += line;
            entry += '\n';
        }
        split += entry.empty() ? 0 : 1;
    }
    const double readSeconds = Seconds(start);

    // (a) the compiler.
    const std::string compiled = (folder / "compiled").string();
    std::filesystem::remove(compiled + ".jdc");
    std::filesystem::remove(compiled + ".idp");
    Counter counter;
    size_t added = 0;
    start = std::chrono::steady_clock::now();
    {
        JDFile dict;
        if (!dict.Open(compiled, "w", 1 | JDFile::kIndexPatricia, false, static_cast<int32_t>(entries.size()))) {
            std::fprintf(stderr, "cannot create %s\n", compiled.c_str());
            return 1;
        }
        struct Adding : Counter {
            int Add(JDFile& d, JDRecord& r) override
            {
                ++count;
                return JDCCallback::Add(d, r);
            }
            size_t count = 0;
        } adding;
        const int answer = JDLexer::CreateDefault()->CompileFile(dict, source, &adding);
        if (answer != 0) {
            std::fprintf(stderr, "the compile answered %d\n", answer);
            return 1;
        }
        dict.Close();
        added = adding.count;
        counter.errors = adding.errors;
        counter.warnings = adding.warnings;
    }
    const double compileSeconds = Seconds(start);

    // (b) the same keys with a minimal body, straight into a dictionary.
    const std::string direct = (folder / "direct").string();
    std::filesystem::remove(direct + ".jdc");
    std::filesystem::remove(direct + ".idp");
    start = std::chrono::steady_clock::now();
    {
        JDFile dict;
        if (!dict.Open(direct, "w", 1 | JDFile::kIndexPatricia, false, static_cast<int32_t>(entries.size()))) {
            std::fprintf(stderr, "cannot create %s\n", direct.c_str());
            return 1;
        }
        std::vector<uint8_t> body;
        for (const Edict& e : entries) {
            JDRecord record(&dict.CodeTable());
            record.SetKey(e.headword.c_str());
            body.clear();
            dict.CodeTable().EncodeCode(JDC_PATTERN_NO, body);
            JDEncodeInt(0, body);
            record.SetBody(body);
            if (!dict.AddRecord(record)) {
                std::fprintf(stderr, "cannot add to %s\n", direct.c_str());
                return 1;
            }
        }
        dict.Close();
    }
    const double directSeconds = Seconds(start);

    std::printf("(a) compile:   %10.0f entries/s  %.2f s  %zu records, %zu errors, %zu warnings, .jdc %ju + .idp %ju bytes\n",
                entries.size() / compileSeconds, compileSeconds, added, counter.errors, counter.warnings,
                Size(compiled + ".jdc"), Size(compiled + ".idp"));
    std::printf("(b) direct:    %10.0f entries/s  %.2f s  .jdc %ju + .idp %ju bytes\n", entries.size() / directSeconds,
                directSeconds, Size(direct + ".jdc"), Size(direct + ".idp"));
    std::printf("(c) read+split:%10.0f entries/s  %.2f s  %zu entries\n", split / readSeconds, readSeconds, split);
    // Throughput ratio: the compiler's rate against the plain add's rate.
    std::printf("a/b (compile rate / direct rate): %.2f\n", directSeconds / compileSeconds);

    // The dictionary interface over the compiled dictionary, against a plain scan of its records.
    // The runs are short and the machine is shared: each is timed in processor time of this thread
    // (the wall clock also counts the other programs) seven times, the plain scan once before each
    // of them so that both see the same load, and the best times are kept.
    size_t scanned = 0;
    double scanSeconds = 1e9;
    auto plainScan = [&] {
        const double begin = ThreadSeconds();
        scanned = 0;
        JDFile dict;
        if (!dict.Open(compiled, "R", 0, false, 0))
            return 1e9;
        JDFileScan scan;
        scan.Start(dict);
        JDRecord record;
        while (scan.Next(record))
            scanned += record.IsWordEntry() ? 1 : 0;
        return ThreadSeconds() - begin;
    };
    // The best time of run, and in roundScan the best time of the plain scans beside it.
    double roundScan = 1e9;
    auto best = [&](auto run) {
        double seconds = 1e9;
        roundScan = 1e9;
        for (int i = 0; i < 7; ++i) {
            roundScan = std::min(roundScan, plainScan());
            seconds = std::min(seconds, run());
        }
        scanSeconds = std::min(scanSeconds, roundScan);
        return seconds;
    };
    int decompiled = 0;
    const double decompileSeconds = best([&] {
        const double begin = ThreadSeconds();
        decompiled = egdic_decompile(compiled.c_str(), (folder / "decompiled.txt").string().c_str(), 1, nullptr, nullptr);
        return ThreadSeconds() - begin;
    });
    const double decompileScan = roundScan;
    if (decompiled != 0) {
        std::fprintf(stderr, "egdic_decompile answered %d\n", decompiled);
        return 1;
    }
    auto retrieve = [&](bool withText, size_t& lines) {
        EGDicHandle* handle = nullptr;
        lines = 0;
        if (egdic_open(compiled.c_str(), 1, &handle) != 0)
            return -1.0;
        const double begin = ThreadSeconds();
        EGDicItem item{};
        EGDicItem* out = withText ? &item : nullptr;
        for (int r = egdic_retrieve_first(handle, nullptr, 0, 1, out); r == 0; r = egdic_retrieve_next(handle, out))
            ++lines;
        const double seconds = ThreadSeconds() - begin;
        egdic_close(handle);
        return seconds;
    };
    size_t withLines = 0;
    size_t withoutLines = 0;
    const double withSeconds = best([&] { return retrieve(true, withLines); });
    const double withScan = roundScan;
    const double withoutSeconds = best([&] { return retrieve(false, withoutLines); });
    const double withoutScan = roundScan;
    std::printf("processor time of this thread, best of 7:\n");
    std::printf("(s) plain scan:   %10.0f entries/s  %.3f s  %zu entries\n", scanned / scanSeconds, scanSeconds, scanned);
    std::printf("(d) decompile:    %10.0f entries/s  %.3f s  %ju bytes\n", scanned / decompileSeconds, decompileSeconds,
                Size((folder / "decompiled.txt").string()));
    std::printf("(r) retrieve text:%10.0f lines/s    %.3f s  %zu lines\n", withLines / withSeconds, withSeconds, withLines);
    std::printf("(n) retrieve keys:%10.0f lines/s    %.3f s  %zu steps\n", withoutLines / withoutSeconds, withoutSeconds,
                withoutLines);
    // Each against the plain scans timed beside it.
    std::printf("d/s (decompile rate / plain scan rate): %.3f\n", decompileScan / decompileSeconds);
    std::printf("r/s (retrieval with text / plain scan): %.3f\n", withScan / withSeconds);
    std::printf("n/s (retrieval without text / plain scan): %.3f\n", withoutScan / withoutSeconds);
    return 0;
}
