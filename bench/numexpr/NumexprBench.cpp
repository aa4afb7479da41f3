// Times the expression recognizer as the morphological analysis calls it: at every character
// position of a line, over the next 40 characters at most, with the built-in tables. MeCab analyses
// the same lines in the same run as the reference. Prints lines per second of both and the time
// ratio (goal: at most 0.5 of MeCab's time).
//
//   bench_numexpr LINES.utf8 [ROUNDS]

#include <mecab.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Sums the results so that nothing is optimised away.
long RecognizeLine(const std::string& sjis)
{
    auto step = [&](std::size_t p) { return IsSJISLeadByte(static_cast<unsigned char>(sjis[p])) && p + 1 < sjis.size() ? 2 : 1; };
    long results = 0;
    for (std::size_t p = 0; p < sjis.size(); p += step(p)) {
        std::size_t end = p;
        for (int chars = 0; chars < 40 && end < sjis.size(); ++chars)
            end += step(end);
        const std::string text = sjis.substr(p, end - p);
        SortExprRuleTables();
        if (RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr) > 0) {
            int32_t last = 0;
            const ExprItem* item = nullptr;
            for (int r = GetFirstExprResult(&last, &item); r == 1; r = GetNextExprResult(&last, &item))
                results += last;
        }
    }
    return results;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_numexpr LINES.utf8 [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    std::ifstream in(argv[1]);
    std::vector<std::string> utf8;
    std::vector<std::string> sjis;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        std::wstring wide;
        MultiByteToWide(line, 65001, wide);  // UTF-8
        std::string converted;
        WideToSJISX(wide, converted);
        utf8.push_back(line);
        sjis.push_back(converted);
    }
    if (utf8.empty()) {
        std::fprintf(stderr, "no lines in %s\n", argv[1]);
        return 1;
    }
    mecab_t* mecab = mecab_new2("");
    if (!mecab) {
        std::fprintf(stderr, "MeCab: %s\n", mecab_strerror(nullptr));
        return 1;
    }

    long results = 0;
    double ours = 1e300;
    double theirs = 1e300;
    std::size_t nodes = 0;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        for (const std::string& line : sjis)
            results += RecognizeLine(line);
        ours = std::min(ours, Seconds(start));
        start = Clock::now();
        for (const std::string& line : utf8) {
            const char* parsed = mecab_sparse_tostr(mecab, line.c_str());
            nodes += parsed ? std::string(parsed).size() : 0;
        }
        theirs = std::min(theirs, Seconds(start));
    }
    mecab_destroy(mecab);
    ResetExprResults();
    std::printf("%zu lines (best of %d rounds)\n", utf8.size(), rounds);
    std::printf("RecognizeExpressions at every position: %10.0f lines/s (%ld result characters)\n",
                static_cast<double>(utf8.size()) / ours, results / rounds);
    std::printf("MeCab (ipadic)                        : %10.0f lines/s\n", static_cast<double>(utf8.size()) / theirs);
    std::printf("time ratio recognizer / MeCab: %.3f (goal at most 0.5)\n", ours / theirs);
    return nodes == 0 ? 1 : 0;
}
