// Times the same patterns over the same Shift-JIS lines through JRegexp and through Oniguruma with
// its Shift_JIS encoding, checks that both find the same lines, and prints the time ratio.
// Usage: bench_regex CORPUS (a Shift-JIS text file)

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <oniguruma.h>

#include "regex/JRegexp.h"

namespace {

// Runs a fixed table of patterns through two regular-expression engines and prints one row for
// each. ReadLines loads the whole corpus first, so file access stays out of the times. For each
// pattern main compiles both forms, then passes a search loop over all lines to Seconds, which
// returns the best time and hands back the number of matches. Compilation is not timed. A pattern
// that either engine rejects is reported and skipped, and the exit status becomes 1.
struct Pattern {
    const char* name;
    const char* text;  // Shift-JIS, the same syntax for both engines
};

// ファイル 83 74 83 40 83 43 83 8B; オプション 83 49 83 76 83 56 83 87 83 93;
// ディレクトリ 83 66 83 42 83 8C 83 4E 83 67 83 8A; 指定 8E 77 92 E8; ぁ-ん 82 9F - 82 F1.
const Pattern kPatterns[] = {
    {"literal ascii", "include"},
    {"literal kanji", "\x83\x74\x83\x40\x83\x43\x83\x8B"},
    {"class digits", "[0-9]+"},
    {"class hiragana", "[\x82\x9F-\x82\xF1]+"},
    {"anchored", "^\\.SH"},
    {"anchored end", "\\)$"},
    {"alternation", "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93|\x83\x74\x83\x40\x83\x43\x83\x8B|"
                    "\x83\x66\x83\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A"},
    {"group and repeat", "([a-z]+)\\.([a-z]+)"},
    {"dot star", "\x83\x74\x83\x40\x83\x43\x83\x8B.*\x8E\x77\x92\xE8"},
};

// Calls run three times and returns the shortest time in seconds. count is overwritten by each
// call, so it holds the result of the last run, not a sum.
double Seconds(const std::function<long()>& run, long& count)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        count = run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = took.count() < best ? took.count() : best;
    }
    return best;
}

std::vector<std::string> ReadLines(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    // getline removes the line feed only; a carriage return before it stays part of the line that
    // both engines search.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> lines = ReadLines(argv[1]);
    std::size_t bytes = 0;
    // The added byte stands for the line feed that getline removed.
    for (const std::string& l : lines)
        bytes += l.size() + 1;
    std::printf("corpus: %zu lines, %.1f MB of Shift-JIS\n\n", lines.size(), bytes / 1e6);

    OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
    // Oniguruma has to be initialised with the encodings in use before the first onig_new.
    onig_initialize(encodings, 1);
    // One region serves all searches, so its buffers can be reused instead of being allocated for
    // every line.
    OnigRegion* region = onig_region_new();
    std::printf("%-18s %9s %9s %10s %10s %7s\n", "pattern", "lines", "onig", "ours ms", "onig ms", "ratio");
    int status = 0;
    for (const Pattern& p : kPatterns) {
        JRegexp ours(p.text);
        regex_t* onig = nullptr;
        OnigErrorInfo info;
        const auto* pat = reinterpret_cast<const OnigUChar*>(p.text);
        // onig_new runs only if the first engine accepted the pattern. On either failure onig
        // holds no compiled pattern, so skipping the row leaves nothing to free.
        if (!ours.isValid() ||
            onig_new(&onig, pat, pat + std::char_traits<char>::length(p.text), ONIG_OPTION_NONE, ONIG_ENCODING_SJIS,
                     ONIG_SYNTAX_DEFAULT, &info) != ONIG_NORMAL) {
            std::printf("%-18s does not compile\n", p.name);
            status = 1;
            continue;
        }
        long oursCount = 0;
        long onigCount = 0;
        double oursTime = Seconds(
            [&] {
                long n = 0;
                for (const std::string& l : lines)
                    n += ours.Match(l);
                return n;
            },
            oursCount);
        double onigTime = Seconds(
            [&] {
                long n = 0;
                for (const std::string& l : lines) {
                    const auto* s = reinterpret_cast<const OnigUChar*>(l.data());
                    const auto* e = s + l.size();
                    // onig_search returns the match position, and 0 is a valid one; negative
                    // values mean no match or an error. The comparison adds 1 per matching line,
                    // however many matches the line has.
                    n += onig_search(onig, s, e, s, e, region, ONIG_OPTION_NONE) >= 0;
                }
                return n;
            },
            onigCount);
        onig_free(onig);
        // Differing counts are only marked in the row and do not change the exit status.
        std::printf("%-18s %9ld %9ld %10.1f %10.1f %7.2f%s\n", p.name, oursCount, onigCount, oursTime * 1e3,
                    onigTime * 1e3, oursTime / onigTime, oursCount == onigCount ? "" : "  (counts differ)");
    }
    onig_region_free(region, 1);
    onig_end();
    std::printf("\nratio = our time / Oniguruma's time (below 1: we are faster)\n");
    return status;
}
