// Times a few substitution and deletion scripts over the same Shift-JIS file through pluvo and
// through GNU sed (LC_ALL=C), checks that both write the same lines, and prints the time ratio.
// Usage: bench_script CORPUS WORKDIR

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "script/pluvo.h"

// Runs each script of a fixed table through an in-process call and through a separate sed process,
// both reading the same script file and corpus. For each script main rewrites the script file,
// times both sides with BestOfThree, then compares the two output files. The work folder's three
// file names are reused from script to script, so after the run they hold the last script's data.
// A failure on either side skips the comparison and sets the exit status to 1.
extern char** environ;

namespace {

struct Script {
    const char* name;
    const char* text;  // Shift-JIS, the same for both programs
};

// ファイル 83 74 83 40 83 43 83 8B.
const Script kScripts[] = {
    {"substitute literal", "s/\x83\x74\x83\x40\x83\x43\x83\x8B/FILE/g\n"},
    {"substitute class", "s/[0-9][0-9]*/N/g\n"},
    {"substitute anchored", "s/^\\.B /B: /\n"},
    {"delete lines", "/^\\./d\n"},
    {"delete range", "/^\\.SH/,/^\\.PP/d\n"},
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithoutCarriageReturns(std::string s)
{
    std::erase(s, '\r');
    return s;
}

// Returns the shortest of three times in seconds, or -1 as soon as one run fails. Real times are
// never negative, so callers can test for a value below zero.
template <typename F>
double BestOfThree(F run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1;
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = took.count() < best ? took.count() : best;
    }
    return best;
}

// Runs LC_ALL=C sed -f script corpus > out; true when sed exits with 0.
bool RunSed(const std::string& script, const std::string& corpus, const std::string& out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the output as its standard output. Truncation makes each repetition start
    // with an empty file, so the results of three runs do not pile up.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string args[] = {"sed", "-f", script, corpus};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    std::string locale = "LC_ALL=C";
    // This list replaces the inherited environment, so LC_ALL is the only variable passed to sed.
    char* env[] = {locale.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "sed", &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: waitpid is reached only after a successful spawn, and the exit code is
    // read only if the process ended normally.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CORPUS WORKDIR\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    const std::filesystem::path work = argv[2];
    std::filesystem::create_directories(work);
    std::printf("corpus: %.1f MB of Shift-JIS\n\n", std::filesystem::file_size(corpus) / 1e6);
    std::printf("%-20s %10s %10s %7s\n", "script", "ours ms", "sed ms", "ratio");
    int status = 0;
    for (const Script& s : kScripts) {
        const std::string script = (work / "script.sed").string();
        const std::string ours = (work / "ours.out").string();
        const std::string sed = (work / "sed.out").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before either program reads it.
        std::ofstream(script, std::ios::binary) << s.text;
        double oursTime = BestOfThree([&] { return pluvo(script.c_str(), corpus.c_str(), ours.c_str(), nullptr, nullptr) == 0; });
        double sedTime = BestOfThree([&] { return RunSed(script, corpus, sed); });
        if (oursTime < 0 || sedTime < 0) {
            std::printf("%-20s failed: %s\n", s.name, pluvoerrmsg());
            status = 1;
            continue;
        }
        // Comparison happens outside the clock, on the files left by the third runs. Carriage
        // returns are removed from pluvo's output alone, so CR LF line ends there do not count as
        // a difference.
        bool same = WithoutCarriageReturns(ReadFile(ours)) == ReadFile(sed);
        std::printf("%-20s %10.1f %10.1f %7.2f%s\n", s.name, oursTime * 1e3, sedTime * 1e3, oursTime / sedTime,
                    same ? "" : "  (outputs differ)");
    }
    std::printf("\nratio = our time / GNU sed's time (below 1: we are faster); sed's time includes starting it\n");
    return status;
}
