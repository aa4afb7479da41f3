// Runs a fuzz target's entry point once over every file of the folders (or files) given, as the
// regression run of its seed corpus; the sanitizers of the build catch what went wrong. Exits 1
// when a file cannot be read or nothing was run.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Input = int (*)(const uint8_t* data, size_t size);
using Initialize = int (*)(int* argc, char*** argv);

}  // namespace

#ifdef BRENNIC_REPLAY_TABLE
// One program replays several targets, whose entry points were renamed for them: the first argument
// names the target.
namespace {
struct Replay {
    const char* name;
    Input input;
    Initialize initialize;
};
}  // namespace
#include "ReplayTable.h"
#else
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
#endif

namespace {

bool RunFile(Input input, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    input(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef BRENNIC_REPLAY_TABLE
    const Replay* replay = nullptr;
    for (const Replay& r : kReplays)
        if (argc > 1 && std::string(argv[1]) == r.name)
            replay = &r;
    if (!replay) {
        std::fprintf(stderr, "usage: %s <target> <folder or file>...\n", argv[0]);
        return 1;
    }
    // The target sees the arguments a program of its own would.
    argv[1] = argv[0];
    ++argv;
    --argc;
    const Input input = replay->input;
    const Initialize initialize = replay->initialize;
#else
    const Input input = LLVMFuzzerTestOneInput;
    const Initialize initialize = LLVMFuzzerInitialize;
#endif
    if (initialize)
        initialize(&argc, &argv);
    int ran = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::directory_iterator(given))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(given);
        }
        for (const auto& file : files) {
            ok = RunFile(input, file) && ok;
            ++ran;
        }
    }
    std::printf("%d inputs run\n", ran);
    return ok && ran > 0 ? 0 : 1;
}
