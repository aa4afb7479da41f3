// What the job queries add to a translation, over 2,000 lines of the Japanese manual pages:
//
//   bench_job_queries [data folder] [lines, default 2,000]
//
// Per sentence, eg_translate_one alone and eg_translate_one followed by eg_getinfo (what the
// translation run does); then eg_setinfo of each stored block with its texts, one after the other
// (what the editor does when a sentence is clicked).
// Prints the second and the third pass against the first; the goals are 1.1 and 0.2 or less.

#include "ManualPages.h"
#include "api/EngineInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLines = 2000;
constexpr std::size_t kMaxSjisBytes = 1000;
constexpr int kOutputBytes = 65536;
constexpr int kBlockBytes = 64000;

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : BRENNIC_ENGINE_DATA;
    const std::size_t lines = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : kLines;
    const ManualCorpus corpus = LoadManualCorpus(lines, 0, kMaxSjisBytes);
    if (corpus.sjis.size() < lines) {
        std::fprintf(stderr, "no corpus: are the Japanese manual pages (manpages-ja) installed?\n");
        return 1;
    }
    if (eg_init(folder.c_str()) != 0) {
        std::fprintf(stderr, "eg_init failed on %s\n", folder.c_str());
        return 1;
    }
    std::vector<char> output(kOutputBytes);
    std::vector<char> block(kBlockBytes);
    using Clock = std::chrono::steady_clock;

    struct Stored {
        std::string source;
        std::string result;
        std::vector<char> block;
    };
    std::vector<Stored> stored;
    int failed = 0;
    // The two ways are timed sentence by sentence, one after the other, so that a change of the
    // machine's load weighs on both alike.
    Clock::duration alone{};
    Clock::duration withInfo{};
    for (const std::string& line : corpus.sjis) {
        const Clock::time_point a0 = Clock::now();
        eg_translate_one(0, line.c_str(), nullptr, kOutputBytes, output.data(), nullptr, nullptr);
        const Clock::time_point b0 = Clock::now();
        alone += b0 - a0;
        const int code = eg_translate_one(0, line.c_str(), nullptr, kOutputBytes, output.data(), nullptr, nullptr);
        const int length = code < 0 ? 0 : eg_getinfo(block.data(), kBlockBytes, nullptr, nullptr);
        withInfo += Clock::now() - b0;
        if (code < 0)
            ++failed;
        else if (length > 0)
            stored.push_back({line, output.data(), std::vector<char>(block.begin(), block.begin() + length)});
    }

    int refused = 0;
    const Clock::time_point c0 = Clock::now();
    for (const Stored& s : stored)
        if (eg_setinfo(s.source.c_str(), s.result.c_str(), s.block.data(), static_cast<int>(s.block.size()), nullptr,
                       nullptr) < 0)
            ++refused;
    const double restore = Seconds(Clock::now() - c0);
    const double aloneSeconds = Seconds(alone);
    const double infoSeconds = Seconds(withInfo);
    eg_end();

    std::printf("sentences %zu (translation failed %d, blocks %zu, eg_setinfo refused %d)\n", corpus.sjis.size(),
                failed, stored.size(), refused);
    std::printf("eg_translate_one alone            %8.2f s\n", aloneSeconds);
    std::printf("eg_translate_one + eg_getinfo     %8.2f s   ratio %.3f (goal 1.1 or less)\n", infoSeconds,
                infoSeconds / aloneSeconds);
    std::printf("eg_setinfo of every stored block  %8.2f s   ratio %.3f (goal 0.2 or less)\n", restore,
                restore / aloneSeconds);
    return 0;
}
