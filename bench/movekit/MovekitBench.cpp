// Copies a 500 MB memory file set (one large database, its journal and indexes) into a "network" folder
// with the file-operation library and with cp, alternating, in the same run; prints the best times and
// the ratio (goal: at most 1.3). The library writes each file under a temporary name and renames it
// into place; cp writes in place.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "movekit/Movekit.h"

// Times two ways of copying the same five files and keeps the best round of each. main first
// writes the files under a temporary root, then runs three rounds: the library copies them in one
// call from UTF-16 path pairs, and runCp starts a cp process for the same sources and waits for
// it. The target folder is emptied before each copy, so neither side meets files left by the
// other. A failed copy ends the run with exit code 1 before any times are printed.
extern char** environ;

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::u16string u16(const fs::path& path)
{
    const std::string text = path.string();
    // Each byte becomes one UTF-16 unit, which equals a real conversion only while the path is
    // plain ASCII.
    return {text.begin(), text.end()};
}

int runCp(const std::vector<fs::path>& sources, const fs::path& folder)
{
    std::vector<std::string> args{"cp"};
    for (const fs::path& s : sources) args.push_back(s.string());
    args.push_back(folder.string() + "/");
    std::vector<char*> argv;
    // The pointers lead into args, so args must be complete before this loop and outlive the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main()
{
    const fs::path root = fs::temp_directory_path() / ("bench-movekit-" + std::to_string(getpid()));
    fs::create_directories(root / "local");
    const std::vector<std::pair<std::string, size_t>> set = {
        {"user.rcb", 400u << 20}, {"user.rcb-journal", 4u << 20}, {"user.idx1", 32u << 20},
        {"user.idx2", 32u << 20}, {"user.idx3", 32u << 20}};
    std::vector<fs::path> sources;
    std::vector<char> block(1u << 20);
    for (const auto& [name, size] : set) {
        sources.push_back(root / "local" / name);
        std::ofstream out(sources.back(), std::ios::binary);
        for (size_t done = 0; done < size; done += block.size()) {
            // One byte in every 64 is rewritten for each block, so neighbouring blocks differ: in
            // block 3, byte 64 becomes 3 + 64 = 67.
            for (size_t i = 0; i < block.size(); i += 64) block[i] = static_cast<char>(done / block.size() + i);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    double ours = 1e9, cp = 1e9;
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(root / "net");
        fs::create_directories(root / "net");
        std::vector<std::u16string> texts;
        // pairs keeps raw pointers into these strings. Room for two texts per source prevents a
        // reallocation, which could move the strings and leave earlier pointers dangling.
        texts.reserve(sources.size() * 2);
        std::vector<QzFOPair> pairs;
        for (const fs::path& s : sources) {
            texts.push_back(u16(s));
            const char16_t* src = texts.back().c_str();
            texts.push_back(u16(root / "net" / s.filename()));
            pairs.push_back({src, kQzFOModeRead, texts.back().c_str(), kQzFOModeWriteExclusive});
        }
        QzFOInfo info{};
        info.operation = kQzFOCopy;
        info.pairs = pairs.data();
        info.count = static_cast<int32_t>(pairs.size());
        // The clock starts after the path pairs are built, while the cp time includes starting the
        // process.
        auto start = std::chrono::steady_clock::now();
        const int rc = QzFO_FileOperation(&info);
        ours = std::min(ours, since(start));
        if (rc != 0) {
            std::fprintf(stderr, "the copy failed: %d\n", rc);
            return 1;
        }
        fs::remove_all(root / "net");
        fs::create_directories(root / "net");
        start = std::chrono::steady_clock::now();
        if (runCp(sources, root / "net") != 0) {
            std::fprintf(stderr, "cp failed\n");
            return 1;
        }
        cp = std::min(cp, since(start));
    }
    fs::remove_all(root);
    std::printf("500 MB memory set: movekit %.3f s, cp %.3f s, ratio %.2f (goal 1.3)\n", ours, cp, ours / cp);
    return 0;
}
