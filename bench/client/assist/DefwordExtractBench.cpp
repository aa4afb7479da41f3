// Defined-word extraction over 20,000 manual-page sentences (10,000 English ones from manpages,
// 10,000 Japanese ones from manpages-ja) with a definition clause in every 50th, through the
// extractor's matching (headless) and through grep -oP with the same patterns on the UTF-8 text.
// Prints both times, their ratio and whether the candidates agree.
//
// bench_defword_extract [sentences per language]

#include "ManualPages.h"

#include "codepage/CodePage.h"
#include "modules/defword/CdefwordExtractor.h"
#include "modules/defword/DefwordChecks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string toSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::string toUtf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

// Sentences of the pages of a folder (UTF-8), cut at ". " or "。", until count are found; every
// 50th gets a definition clause.
std::vector<std::string> sentences(const fs::path& folder, size_t count, bool english)
{
    std::vector<std::string> out;
    std::vector<fs::path> pages;
    // With the error code, a folder that can't be opened yields no entries instead of an
    // exception. The result is then empty, which main reports as missing pages.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the chosen sentences the same from run to
    // run on the same pages.
    std::sort(pages.begin(), pages.end());
    const std::string stop = english ? ". " : "。";
    for (const auto& page : pages) {
        std::string text = PlainManualText(ReadGzip(page));
        // Each sentence later becomes one line of the file grep reads, so a line break inside one
        // would split it and hide matches that span the break.
        for (char& c : text)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
        size_t start = 0;
        while (start < text.size() && out.size() < count) {
            size_t end = text.find(stop, start);
            // Text after the last stop of a page is dropped as an unfinished sentence.
            if (end == std::string::npos) break;
            std::string sentence = text.substr(start, end - start + stop.size());
            start = end + stop.size();
            // The limits are bytes of UTF-8 with the stop included, so a Japanese sentence reaches
            // 20 with about seven characters. Skipped sentences don't count towards the total.
            if (sentence.size() < 20 || sentence.size() > 2000) continue;
            std::string sjis;
            if (!ToShiftJis(codepage::kUTF8, sentence, sjis)) continue;  // also drops invalid UTF-8
            // The count is of sentences already accepted, so numbers 0, 50, 100 and so on get a
            // clause, 200 of them in 10,000. The number in the term (Tool50, Tool100) keeps the
            // defined words distinct, so a missed one shows up in the comparison.
            if (out.size() % 50 == 0) {
                const std::string n = std::to_string(out.size());
                sentence += english ? " The tool (hereinafter \"Tool" + n + "\") is described here."
                                    : "この道具（以下「道具" + n + "」という。）を説明する。";
            }
            out.push_back(sentence);
        }
        if (out.size() >= count) break;
    }
    return out;
}

// The pattern lines of a hand file: pattern and group.
std::vector<std::pair<std::string, int>> patternLines(const fs::path& file)
{
    std::vector<std::pair<std::string, int>> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::string pattern;
        int group = 0;
        // Lines that ParsePatternLine turns down are left out. The same list feeds the extractor
        // and grep, so both work with the same patterns.
        if (CdefwordExtractor::ParsePatternLine(line, pattern, group)) out.emplace_back(pattern, group);
    }
    return out;
}

// The pattern for grep -oP, printing only its first group: "A(B)C" becomes "A\K(B)(?=C)".
std::string onlyGroup(const std::string& pattern)
{
    // depth counts the open parentheses. open and close are the positions of the first capturing
    // group that isn't inside another group, and stay npos until found.
    int depth = 0;
    size_t open = std::string::npos, close = std::string::npos;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The escaped character is stepped over, so \( and \) don't change the depth.
        if (pattern[i] == '\\') {
            ++i;
            continue;
        }
        // Parentheses in a character class are literal. The loop stops on the closing bracket and
        // the outer ++i moves past it; an escape inside advances by two, so \] doesn't end the
        // class.
        if (pattern[i] == '[') {
            while (i < pattern.size() && pattern[i] != ']') i += pattern[i] == '\\' ? 2 : 1;
            continue;
        }
        if (pattern[i] == '(') {
            // A parenthesis followed by ? isn't taken as the group, but it still raises the depth
            // so that its closing one balances. In "x(?:a)(b)c" the first is passed over and open
            // becomes 6.
            if (open == std::string::npos && depth == 0 && (i + 1 >= pattern.size() || pattern[i + 1] != '?')) open = i;
            ++depth;
        } else if (pattern[i] == ')') {
            --depth;
            // The group ends where the depth is back at 0, so parentheses nested inside it stay
            // part of it.
            if (open != std::string::npos && close == std::string::npos && depth == 0) close = i;
        }
    }
    // Without such a group the pattern goes out unchanged and grep prints the whole match.
    if (open == std::string::npos || close == std::string::npos) return pattern;
    // \K drops what was matched so far from the output, and the lookahead demands the rest without
    // printing it. "x(?:a)(b)c", with open 6 and close 8, becomes "x(?:a)\K(b)(?=c)".
    return pattern.substr(0, open) + "\\K" + pattern.substr(open, close - open + 1) + "(?=" + pattern.substr(close + 1) + ")";
}

// Nothing is special to the shell inside single quotes except the quote itself. Each one closes
// the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// grep -oP of each pattern over the file; the distinct outputs.
std::set<std::string> grepAll(const fs::path& file, const std::vector<std::pair<std::string, int>>& patterns)
{
    std::set<std::string> found;
    for (const auto& [pattern, group] : patterns) {
        (void)group;
        // The UTF-8 locale makes grep match characters rather than bytes, which the Japanese
        // patterns need. The -- keeps a pattern that begins with a dash from being read as an
        // option.
        const std::string command = "LC_ALL=C.UTF-8 grep -oP -- " + shellQuote(onlyGroup(pattern)) + " " + shellQuote(file.string());
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) continue;
        std::string output;
        char buffer[65536];
        // The pipe is read to its end before it is closed, so grep can write all of its output.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        ::pclose(pipe);
        // grep -o prints one match per line. The set merges repeats within a pattern and between
        // patterns.
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) found.insert(line);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t perLanguage = argc > 1 ? std::stoul(argv[1]) : 10000;
    const fs::path patternFolder = BRENNIC_DEFWORD_PATTERNS;
    struct Language {
        const char* name;
        bool english;
        fs::path pages;
        fs::path patterns;
    } languages[] = {{"English", true, "/usr/share/man/man1", patternFolder / "extr_en.txt"},
                     {"Japanese", false, "/usr/share/man/ja/man1", patternFolder / "extr_ja.txt"}};
    // The process id keeps two runs at the same time from sharing a folder.
    const fs::path work = fs::temp_directory_path() / ("defword-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    double oursTotal = 0, grepTotal = 0;
    bool agree = true;
    size_t sentenceTotal = 0;
    for (const auto& language : languages) {
        const std::vector<std::string> text = sentences(language.pages, perLanguage, language.english);
        if (text.empty()) {
            std::fprintf(stderr, "no %s manual pages\n", language.name);
            return 1;
        }
        sentenceTotal += text.size();
        const auto lines = patternLines(language.patterns);
        DdefwordExtractSource source;
        source.m_bEJ = language.english;
        std::vector<DdefwordExtractMatchingInfo> patterns;
        for (const auto& [pattern, group] : lines) {
            DdefwordExtractMatchingInfo info;
            // The pattern passes through Shift JIS, the code page the sentences are handed over
            // in, before it becomes UTF-16. grep gets the UTF-8 form from the same list.
            codepage::ToUTF16(codepage::kShiftJIS, toSjis(pattern), info.m_strPattern);
            info.m_nSubMatch = group;
            patterns.push_back(info);
        }
        for (const auto& sentence : text) source.m_aSentences.push_back(toSjis(sentence));
        const fs::path file = work / (std::string(language.name) + ".txt");
        {
            // The stream closes at the end of this block, which writes out its buffer before grep
            // opens the file.
            std::ofstream out(file, std::ios::binary);
            for (const auto& sentence : text) out << sentence << '\n';
        }

        DdefwordProgress progress;
        std::vector<std::string> candidates;
        // Conversions and the file are finished by now, so the first interval holds the matching
        // alone. The second includes starting a shell and grep for each pattern and collecting the
        // output.
        const auto t0 = std::chrono::steady_clock::now();
        CdefwordExtractor::Collect(source, patterns, progress, candidates);
        const auto t1 = std::chrono::steady_clock::now();
        const std::set<std::string> grepped = grepAll(file, lines);
        const auto t2 = std::chrono::steady_clock::now();

        // grep's matches through the same checks as the extractor's candidates.
        std::set<std::string> expected;
        // The checks take Shift JIS, so each match is converted for them, but the UTF-8 form is
        // what is kept for comparing. The leading space and control code checks apply to English
        // only, the length check to both languages.
        for (const auto& match : grepped) {
            std::string sjis = toSjis(match);
            if (language.english && (!checkDefwordLeadingSpace(sjis, false) || !checkDefwordControlCode(sjis, false))) continue;
            if (!checkDefwordWordLength(sjis, false, language.english)) continue;
            expected.insert(match);
        }
        // As a set in UTF-8 the candidates compare directly with grep's, without regard to order
        // or repeats.
        std::set<std::string> ours;
        for (const auto& candidate : candidates) ours.insert(toUtf8(candidate));
        const double oursMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double grepMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        oursTotal += oursMs;
        grepTotal += grepMs;
        // One language that differs keeps this false to the end, while the other is still measured
        // and printed.
        agree = agree && ours == expected;
        std::printf("%-8s %6zu sentences %zu patterns: extractor %8.1f ms, grep -oP %8.1f ms, %zu candidates, grep %zu, %s\n",
                    language.name, text.size(), lines.size(), oursMs, grepMs, ours.size(), expected.size(),
                    ours == expected ? "agree" : "DIFFER");
        if (ours != expected) {
            for (const auto& w : ours)
                if (!expected.count(w)) std::printf("  only extractor: %s\n", w.c_str());
            for (const auto& w : expected)
                if (!ours.count(w)) std::printf("  only grep: %s\n", w.c_str());
        }
    }
    fs::remove_all(work);
    // A ratio below 1 means the extractor was faster. It is printed as 0 if grep took no
    // measurable time, which avoids dividing by zero.
    std::printf("total %zu sentences: extractor %.1f ms, grep -oP %.1f ms, ratio %.2f, candidates %s\n", sentenceTotal,
                oursTotal, grepTotal, grepTotal > 0 ? oursTotal / grepTotal : 0.0, agree ? "agree" : "differ");
    // Exit code 2 means the candidates differ; 1 is used above for missing pages.
    return agree ? 0 : 2;
}
