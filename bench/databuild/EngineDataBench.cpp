// The built data folder in use:
//   - its size, and eg_init's time and resident memory against reading its files plainly;
//   - coverage: the share of morphemes of the Japanese manual pages (manpages-ja, section 1) that
//     the analyzer finds in the dictionaries rather than guessing (goal: at least 98% of the
//     morphemes with Japanese characters), and the most frequent unknown ones;
//   - agreement: word boundaries against MeCab with IPADIC on the same sentences (precision, recall,
//     F1; goal F1 at least 0.90) and the most frequent stretches where they differ. MeCab cuts
//     some words by other conventions (する apart from its noun, compounds into their parts).
//
//   bench_engine_data [DATA_FOLDER] [MAX_PAGES] [SHOWN]   (SHOWN: lines of each list, default 20)

#include "api/EngineInterface.h"
#include "pipeline/EngineStatus.h"

#include "codepage/CodePage.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Gives 0 when the file cannot be opened or has no VmRSS line. The value starts after the six
// characters of "VmRSS:"; stol skips the padding and stops at the unit, so "VmRSS:   1234 kB"
// gives 1234.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// A page that cannot be opened gives an empty string, which later yields no sentences. gzread
// returns 0 at the end and a negative number on an error; both end the loop, and what was decoded
// until then is returned.
std::string Gunzip(const fs::path& path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr)
        return {};
    std::string out;
    char buffer[65536];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    gzclose(f);
    return out;
}

// The Japanese text lines of a roff page, escapes removed, cut into sentences at "。".
std::vector<std::string> Sentences(const std::string& roff)
{
    std::vector<std::string> out;
    std::istringstream in(roff);
    std::string line;
    while (std::getline(in, line)) {
        // A line that begins with a dot or an apostrophe is a roff request or macro, not running
        // text.
        if (line.empty() || line[0] == '.' || line[0] == '\'')
            continue;
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A backslash that ends the line has no character after it, so it skips this branch
            // and is copied as it stands.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char c = line[i + 1];
                // The loop's own ++i adds one more step. For "\fB", adding 2 lands on B; for
                // "\f(CW", adding 4 lands on W, so the text goes on right after the font name.
                if (c == 'f' && i + 2 < line.size())
                    i += line[i + 2] == '(' ? 4 : 2;
                else if (c == '-' || c == 'e')
                    text += c == '-' ? '-' : '\\', ++i;
                else
                    ++i;
                continue;
            }
            text += line[i];
        }
        // After the escapes are gone, a line of pure ASCII bytes is dropped, so English lines and
        // command examples do not enter the statistics.
        if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        // The stop stays with the sentence it ends: "A。B" gives "A。" and "B". Text after the last
        // stop becomes a piece of its own, and a sentence that runs over two source lines is cut
        // at the line end.
        std::size_t start = 0;
        const std::string stop = "\xE3\x80\x82";  // 。
        while (start < text.size()) {
            std::size_t end = text.find(stop, start);
            end = end == std::string::npos ? text.size() : end + stop.size();
            const std::string sentence = text.substr(start, end - start);
            if (sentence.find_first_not_of(' ') != std::string::npos)
                out.push_back(sentence);
            start = end;
        }
    }
    return out;
}

std::size_t Utf8Length(const std::string& s)
{
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which is one for
    // each character.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Character offsets of the inner boundaries between words (blanks dropped).
std::set<std::size_t> Boundaries(const std::vector<std::string>& words)
{
    std::set<std::size_t> out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        at += Utf8Length(words[i]);
        // The end of the last word is left out, because any cut of the same text has it and it
        // would inflate the agreement. Words of 2, 1 and 3 characters give {2, 3}; a single word
        // gives an empty set.
        if (i + 1 < words.size())
            out.insert(at);
    }
    return out;
}

std::string WithoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The most frequent keys of a count, most frequent first.
void PrintTop(const std::map<std::string, long>& counts, std::size_t shown, const char* indent)
{
    // Counts are stored negated so that the plain ascending sort puts the largest first and equal
    // counts in key order; the sign is turned back for printing.
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [key, n] : counts)
        sorted.push_back({-n, key});
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size() && i < shown; ++i)
        std::printf("%s%6ld  %s\n", indent, -sorted[i].first, sorted[i].second.c_str());
}

// The stretches where two cuts of one text disagree, between the boundaries they share: "ours a|b,
// MeCab ab" for each. Both cuts hold the same characters.
void Disagreements(const std::vector<std::string>& ours, const std::vector<std::string>& theirs,
                   std::map<std::string, long>& out)
{
    // Byte offsets of the word boundaries, with 0 in front and the full length at the end. Equal
    // texts give both lists the same first and last value, which the walk below relies on.
    std::vector<std::size_t> a{0}, b{0};
    for (const auto& w : ours)
        a.push_back(a.back() + w.size());
    for (const auto& w : theirs)
        b.push_back(b.back() + w.size());
    std::size_t i = 0, j = 0;
    while (i + 1 < a.size() && j + 1 < b.size()) {
        // a[i] == b[j]: a shared boundary; walk to the next shared one.
        std::size_t i2 = i + 1, j2 = j + 1;
        // Moves whichever side is behind until the offsets meet. It has no bounds check: the equal
        // last offsets stop it, so callers must compare the joined texts first. For ours a|b
        // against ab the lists are {0,1,2} and {0,2}; i2 goes from 1 to 2 and both stand at 2.
        while (a[i2] != b[j2]) {
            if (a[i2] < b[j2])
                ++i2;
            else
                ++j2;
        }
        // If both sides moved a single step, the two cuts have the same word here and nothing is
        // recorded.
        if (i2 != i + 1 || j2 != j + 1) {
            std::string x, y;
            for (std::size_t k = i; k < i2; ++k)
                x += (k > i ? "|" : "") + ours[k];
            for (std::size_t k = j; k < j2; ++k)
                y += (k > j ? "|" : "") + theirs[k];
            ++out["ours " + x + "   MeCab " + y];
        }
        i = i2;
        j = j2;
    }
}

}  // namespace

// Runs in order: plain read, eg_init, coverage, then the MeCab comparison, which reuses the
// sentences kept by the coverage loop. A failed eg_init returns 1; a missed goal or an absent
// MeCab is just printed and still returns 0.
int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : BRENNIC_ENGINE_DATA;
    const int maxPages = argc > 2 ? std::stoi(argv[2]) : 200;
    const std::size_t shown = argc > 3 ? static_cast<std::size_t>(std::stoi(argv[3])) : 20;

    // Size and a plain read of the files: the reference for eg_init.
    std::uintmax_t bytes = 0;
    // Reading the files before eg_init most likely leaves them in the system's file cache, so the
    // ratio reflects the work of loading more than the speed of the disk.
    auto start = std::chrono::steady_clock::now();
    std::string sink;
    for (const fs::directory_entry& f : fs::directory_iterator(fs::path(folder) / "sys")) {
        bytes += f.file_size();
        std::ifstream in(f.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        sink = all.str();
    }
    const double plainRead = Seconds(start);
    std::printf("data folder %s: %.1f MB\n", folder.c_str(), static_cast<double>(bytes) / 1e6);

    // Taken after the plain read, so the file contents still held in sink belong to the baseline
    // and not to the growth reported for eg_init.
    const long rssBefore = ResidentKb();
    start = std::chrono::steady_clock::now();
    if (eg_init(folder.c_str()) != EG_OK) {
        std::fprintf(stderr, "eg_init failed on %s\n", folder.c_str());
        return 1;
    }
    const double init = Seconds(start);
    std::printf("eg_init: %.3f s, resident +%.1f MB; plain read of the files %.3f s (ratio %.2f)\n", init,
                static_cast<double>(ResidentKb() - rssBefore) / 1024.0, plainRead, init / plainRead);

    // Sentences of the Japanese manual pages.
    std::vector<fs::path> pages;
    for (const fs::directory_entry& f : fs::directory_iterator("/usr/share/man/ja/man1"))
        if (f.path().extension() == ".gz")
            pages.push_back(f.path());
    // Directory order is unspecified; sorting before the cut to maxPages picks the same pages on
    // every run over the same folder.
    std::sort(pages.begin(), pages.end());
    if (static_cast<int>(pages.size()) > maxPages)
        pages.resize(static_cast<std::size_t>(maxPages));
    std::vector<std::string> sentences;
    for (const fs::path& page : pages)
        for (std::string& s : Sentences(Gunzip(page)))
            sentences.push_back(std::move(s));

    long morphemes = 0;
    long found = 0;
    long japanese = 0;       // morphemes with a non-ASCII character
    long japaneseFound = 0;
    std::map<std::string, long> byCode;
    std::map<std::string, long> unknown;  // the surfaces of morphemes not from the dictionaries
    std::vector<std::vector<std::string>> ours;
    std::vector<std::string> analysed;
    // The time reported covers the conversions to and from Shift-JIS and the counting below as
    // well as eg_get_morph.
    start = std::chrono::steady_clock::now();
    std::vector<char> out(1 << 20);
    for (const std::string& utf8 : sentences) {
        std::string sjis;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, sjis);
        // The call receives the address of size, and the loop below uses it as the end of the
        // result, so it is set back to the buffer's capacity for every sentence.
        int size = static_cast<int>(out.size());
        // A sentence over 2000 Shift-JIS bytes, or one the engine rejects, is left out of the
        // counts and of the MeCab comparison alike.
        if (sjis.size() > 2000 || eg_get_morph(sjis.c_str(), "%m %d", &size, out.data()) != EG_OK)
            continue;
        std::vector<std::string> words;
        // The result is read as zero-terminated items laid end to end, each a surface, a blank and
        // a dictionary code; an empty item ends the list.
        for (int i = 0; i < size;) {
            const std::string item(out.data() + i);
            if (item.empty())
                break;
            i += static_cast<int>(item.size()) + 1;
            // Splits at the last blank because the surface may hold blanks itself: "a b 01" gives
            // the surface "a b" and the code "01".
            const std::size_t blank = item.rfind(' ');
            const std::string code = item.substr(blank + 1);
            std::string surface;
            codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, item.substr(0, blank), surface);
            // MeCab gets its text without blanks, so they must go here too or the joined words
            // would not match. A surface of nothing but blanks is not counted as a morpheme.
            surface = WithoutBlanks(surface);
            if (surface.empty())
                continue;
            words.push_back(surface);
            ++morphemes;
            ++byCode[code];
            // Any byte from 0x80 up counts as Japanese, so punctuation such as "。" is included in
            // that share.
            const bool wide = std::any_of(surface.begin(), surface.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            japanese += wide ? 1 : 0;
            if (code == "01") {
                ++found;
                japaneseFound += wide ? 1 : 0;
            } else {
                ++unknown[(wide ? "" : "(no Japanese) ") + surface];
            }
        }
        // Both lists grow together, so index i means the same sentence in each and, later, the
        // same line of MeCab's output.
        ours.push_back(words);
        analysed.push_back(utf8);
    }
    const double analysis = Seconds(start);
    std::printf("coverage: %zu sentences of %zu pages, %ld morphemes in %.2f s\n", analysed.size(), pages.size(),
                morphemes, analysis);
    std::printf("  a morpheme counts as found when the analyzer took it from the data folder's dictionaries\n"
                "  (dictionary code 01: EDICT words, function words, names, punctuation); a word it guessed\n"
                "  (code 00) is unknown. The goal is judged on the Japanese text; the morphemes without a\n"
                "  Japanese character (command names, options, paths, English words, ASCII signs) are\n"
                "  words no Japanese dictionary holds and are counted apart.\n");
    std::printf("  of the %ld morphemes with Japanese characters: %.2f%% found (goal 98%%)\n", japanese,
                japanese ? 100.0 * static_cast<double>(japaneseFound) / static_cast<double>(japanese) : 0.0);
    // The figures without Japanese come by subtraction. With 1000 morphemes, 800 of them Japanese,
    // 900 found and 790 of those Japanese, this prints 110 of 200, 55.00%, and 90.00% for all. The
    // conditions avoid dividing by zero.
    std::printf("  of the %ld morphemes without: %.2f%% found; of all %ld: %.2f%%\n", morphemes - japanese,
                morphemes - japanese ? 100.0 * static_cast<double>(found - japaneseFound) / static_cast<double>(morphemes - japanese) : 0.0,
                morphemes, morphemes ? 100.0 * static_cast<double>(found) / static_cast<double>(morphemes) : 0.0);
    for (const auto& [code, count] : byCode)
        std::printf("  dictionary code \"%s\": %ld morphemes\n", code.c_str(), count);
    std::printf("  the most frequent morphemes not from the dictionaries:\n");
    PrintTop(unknown, shown, "    ");

    // MeCab on the same sentences.
    const fs::path input = fs::temp_directory_path() / "bench_engine_data_mecab.txt";
    {
        // The inner block closes the file, and so flushes it, before mecab opens it. Sentences
        // hold no line breaks, so each takes exactly one line.
        std::ofstream f(input);
        for (const std::string& s : analysed)
            f << WithoutBlanks(s) << '\n';
    }
    // popen starts a shell, so a missing mecab usually does not give a null pointer here; it shows
    // later as a nonzero status from pclose.
    FILE* mecab = popen(("mecab -Owakati < " + input.string()).c_str(), "r");
    if (mecab == nullptr) {
        std::printf("agreement: mecab not available (packages mecab, mecab-ipadic-utf8)\n");
        return 0;
    }
    std::vector<std::vector<std::string>> theirs;
    char line[1 << 16];
    // A line longer than the buffer would arrive in two reads and count as two sentences; the
    // comparison of line counts below would then stop the comparison.
    while (std::fgets(line, sizeof line, mecab) != nullptr) {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word)
            w.push_back(word);
        theirs.push_back(w);
    }
    const int status = pclose(mecab);
    fs::remove(input);
    if (status != 0 || theirs.size() != ours.size()) {
        std::printf("agreement: mecab gave %zu lines for %zu sentences (packages mecab, mecab-ipadic-utf8)\n",
                    theirs.size(), ours.size());
        return 0;
    }
    // Boundaries are summed over all compared sentences before any ratio is taken, so long
    // sentences weigh more than short ones.
    long both = 0, oursOnly = 0, theirsOnly = 0, compared = 0;
    std::map<std::string, long> disagreements;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        std::string a, b;
        for (const auto& w : ours[i])
            a += w;
        for (const auto& w : theirs[i])
            b += w;
        if (a != b)
            continue;  // the two read the text differently (blanks, escapes): not comparable
        ++compared;
        Disagreements(ours[i], theirs[i], disagreements);
        const std::set<std::size_t> x = Boundaries(ours[i]);
        const std::set<std::size_t> y = Boundaries(theirs[i]);
        for (std::size_t p : x)
            (y.count(p) ? both : oursOnly) += 1;
        for (std::size_t p : y)
            if (!x.count(p))
                ++theirsOnly;
    }
    // If ours cuts six characters as 2, 1, 3 and MeCab as 3, 3, the boundaries are {2, 3} and {3}:
    // both is 1, oursOnly 1, theirsOnly 0. Precision is 0.5, recall 1 and F1 0.667. Without any
    // boundaries the ratios are 0.
    const double precision = both + oursOnly ? static_cast<double>(both) / static_cast<double>(both + oursOnly) : 0;
    const double recall = both + theirsOnly ? static_cast<double>(both) / static_cast<double>(both + theirsOnly) : 0;
    const double f1 = precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
    std::printf("agreement with MeCab/IPADIC on %ld sentences: precision %.3f, recall %.3f, F1 %.3f (goal 0.90)\n",
                compared, precision, recall, f1);
    std::printf("  the most frequent stretches where the cuts differ:\n");
    PrintTop(disagreements, shown, "    ");
    eg_end();
    return 0;
}
