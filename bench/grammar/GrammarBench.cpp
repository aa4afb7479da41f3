// Times the English checker (GCS at the formal level, every rule) over the sentences of a text and
// the hunspell program ("hunspell -l -d en_US") over the same sentences, one a line, in the same
// run; prints sentences per second, the ratio, and the time of the spelling alternatives of the
// misspelled words (p50, p99).
// Usage: bench_grammar CORPUS (plain English text)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/gcdllwnt.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The text's sentences: paragraphs (blank-line separated) joined into one line each, cut after
// ". ", "! " and "? ".
std::vector<std::string> sentencesOf(const std::string& text)
{
    // Line breaks inside a paragraph become single spaces, so a sentence may run over several
    // source lines, yet no result contains a newline. That is what later allows one sentence per
    // line in the file for hunspell.
    std::vector<std::string> sentences;
    std::istringstream in(text);
    std::string paragraph;
    // Splits the gathered paragraph and empties it. "Run it. Stop." gives "Run it." (from 0, i =
    // 6), then from becomes 8 and the tail "Stop." is pushed after the loop, because its final
    // period has no space behind it. An abbreviation such as "e.g. this" is cut too, but both
    // checkers then get the same pieces.
    auto cut = [&] {
        size_t from = 0;
        for (size_t i = 0; i + 1 < paragraph.size(); ++i)
            if ((paragraph[i] == '.' || paragraph[i] == '!' || paragraph[i] == '?') && paragraph[i + 1] == ' ') {
                sentences.push_back(paragraph.substr(from, i + 1 - from));
                from = i + 2;
            }
        if (from < paragraph.size())
            sentences.push_back(paragraph.substr(from));
        paragraph.clear();
    };
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            cut();
            continue;
        }
        const std::string trimmed = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        paragraph += paragraph.empty() ? trimmed : " " + trimmed;
    }
    // The last paragraph has no blank line after it, so it needs its own cut. On an empty
    // paragraph this adds nothing.
    cut();
    // Drops pieces made only of spaces and every sentence with a non-ASCII byte. This happens
    // before either checker runs, so both get the same list.
    sentences.erase(std::remove_if(sentences.begin(), sentences.end(),
                                   [](const std::string& s) {
                                       return s.find_first_not_of(' ') == std::string::npos
                                              || std::any_of(s.begin(), s.end(), [](char c) { return c & 0x80; });
                                   }),
                    sentences.end());
    return sentences;
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count,
// rounded down: p = 0.5 over 400 values picks index 200. The min keeps the index in range when p
// is 1.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_grammar CORPUS\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty and ends at the "no sentences" exit
    // below.
    text << in.rdbuf();
    const std::vector<std::string> sentences = sentencesOf(text.str());
    if (sentences.empty()) {
        std::fprintf(stderr, "no sentences in %s\n", argv[1]);
        return 1;
    }
    // Written beside the corpus and left there after the run, as is the .hunspell output.
    const std::string lines = std::filesystem::path(argv[1]).string() + ".sentences";
    {
        // The enclosing block closes and flushes the stream before hunspell reads the file.
        std::ofstream out(lines, std::ios::binary);
        for (const std::string& s : sentences)
            out << s << '\n';
    }

    // Ours: start (rules and dictionary), then every sentence at the formal level.
    const auto ours = Clock::now();
    std::string database = std::string(BRENNIC_GRAMMAR_DATA) + "/gen3mjpa.dat";
    const std::string profile = std::string(BRENNIC_GRAMMAR_DATA) + "/genpfjpa.dat";
    // The block and init hold raw pointers into the database and profile strings, so both strings
    // must outlive the Ginit call.
    GcFileBlock block{database.data(), 0};
    GcInitBuffer init{};
    init.profilePath = profile.c_str();
    init.level = 1;
    init.database = &block;
    GcUser user{};
    if (Ginit(1, &init, &user) != 0) {
        std::fprintf(stderr, "the checker does not start on %s\n", BRENNIC_GRAMMAR_DATA);
        return 1;
    }
    std::set<std::string> misspelled;
    long findings = 0;
    for (const std::string& s : sentences) {
        int taken = 0;
        // Each call reports through taken how far it got, and the next one starts there. Stepping
        // by at least 1 guarantees an end even when nothing was taken. The length passed is one
        // more than the characters left: at position 12 of 20 it is 9.
        for (int position = 0; position < static_cast<int>(s.size()); position += std::max(taken, 1)) {
            // A failed call still goes through the loop's step, so checking resumes further along
            // the same sentence.
            if (GCS(s.c_str(), static_cast<int>(s.size()) - position + 1, 1, position, &taken, &user) != 0)
                continue;
            // The error list ends at its first null pointer or at kGcMaxErrors.
            for (int i = 0; i < kGcMaxErrors && user.errors[i]; ++i) {
                ++findings;
                // The set keeps one copy of a word however often it occurs, so its alternatives
                // are timed once, while findings counts every occurrence.
                if (user.errors[i]->kind & 1)
                    misspelled.insert(user.words[user.errors[i]->word].text);
            }
        }
    }
    const double oursSeconds = since(ours);

    const auto theirs = Clock::now();
    const std::string command = "hunspell -l -d en_US < '" + lines + "' > '" + lines + ".hunspell'";
    // system waits for the command, so the measured time covers the shell, hunspell's start and
    // its whole run.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "hunspell failed: %s\n", command.c_str());
        return 1;
    }
    const double theirsSeconds = since(theirs);

    // The alternatives of up to 400 misspelled words.
    std::vector<double> alternatives;
    for (const std::string& word : misspelled) {
        if (alternatives.size() >= 400)
            break;
        const char* list = nullptr;
        const std::uint16_t* offsets = nullptr;
        std::uint16_t state = 0;
        const auto start = Clock::now();
        // Both calls share list, offsets and state, and their joint time counts as one sample in
        // milliseconds. They need the initialized user, so they come before Gend, and they stay
        // outside oursSeconds.
        Galternatives(word.c_str(), &list, &offsets, &state, 0, 0, &user);
        Galternatives(word.c_str(), &list, &offsets, &state, 2, 0, &user);
        alternatives.push_back(since(start) * 1000);
    }
    int stats[11] = {};
    Gend(1, 0, stats, &user);

    const double n = static_cast<double>(sentences.size());
    std::printf("sentences %zu, findings %ld, misspelled words %zu\n", sentences.size(), findings, misspelled.size());
    std::printf("GCS level 1        %10.0f sentences/s (%.3f s, start included)\n", n / oursSeconds, oursSeconds);
    std::printf("hunspell -l        %10.0f sentences/s (%.3f s, start included)\n", n / theirsSeconds, theirsSeconds);
    // A ratio of times, so lower is better for ours: 2 s against 4 s prints 0.500.
    std::printf("ratio (ours/hunspell time) %.3f\n", oursSeconds / theirsSeconds);
    std::printf("alternatives of %zu misspelled words: p50 %.2f ms, p99 %.2f ms\n", alternatives.size(),
                percentile(alternatives, 0.50), percentile(alternatives, 0.99));
    return 0;
}
