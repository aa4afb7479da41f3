// The translation run against the engine alone: 2,000 sentences of the Japanese manual pages
// (manpages-ja) translated headless through the run (commands, states, pair document, engine
// access on its worker, the command queue), and the same sentences, as the document hands them to
// the engine, through eg_translate_one in a loop, in the same process on the same data folder, in
// three rounds each. The sentences are the first 2,000 that eg_translate_one translates on that
// folder. Prints the sentences each translated and, only when both translated the same ones, the
// best time of each, the ratio and the run's overhead per sentence; otherwise an error (exit 1).
//
// Usage: bench_trsrun [FOLDER]  FOLDER: a data folder (the built one, build/bench/dist/je);
// without it the benchmark writes a small folder of its own.
#include "TrsHarness.h"

#include "api/EngineInterface.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessJE.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "ManualPages.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Sentences of the manual pages in Shift-JIS, in page order, each once; limit: at most that many.
std::vector<std::string> manualSentences(size_t limit)
{
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    const std::string stop = "。";
    std::vector<fs::path> pages;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/man/ja", ec))
        if (entry.path().extension() == ".gz")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        const std::string text = PlainManualText(ReadGzip(page));
        size_t pos = 0;
        while (out.size() < limit) {
            const size_t end = text.find(stop, pos);
            if (end == std::string::npos)
                break;
            std::string sentence = text.substr(pos, end + stop.size() - pos);
            pos = end + stop.size();
            sentence.erase(0, sentence.find_first_not_of(" \t\n"));
            std::replace(sentence.begin(), sentence.end(), '\n', ' ');
            std::string sjis;
            if (ToShiftJis(codepage::kUTF8, sentence, sjis) && sjis.size() >= 16 && sjis.size() <= 400
                && seen.insert(sjis).second)
                out.push_back(sjis);
        }
        if (out.size() >= limit)
            break;
    }
    return out;
}

// eg_translate_one on a text as a caller without phrase spans asks it (mode 0); 0 when it translated.
int translateAlone(const std::string& text, std::string& output)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    return eg_translate_one(0, text.c_str(), nullptr, static_cast<int>(output.size()), output.data(), nullptr, nullptr);
}

bool writeDataFolder(const std::string& folder)
{
    char* argv[] = {const_cast<char*>(WRITE_ENGINE_DATA), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, WRITE_ENGINE_DATA, nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid
           && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of the whole process so far (every thread, user and system), in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall-clock and processor time of one round.
struct Dtimes {
    double wall = 0;
    double processor = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    constexpr size_t kSentences = 2000;
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
        return 2;
    }
    std::unique_ptr<TestFolder> written;
    std::string folder;
    if (argc == 2) {
        folder = argv[1];
    } else {
        written = std::make_unique<TestFolder>("bench-trsrun");
        folder = written->Path().string();
        if (!writeDataFolder(folder)) {
            std::fprintf(stderr, "cannot write the engine data folder\n");
            return 1;
        }
    }
    CengineAccessManage manage;
    DengineSet set[] = {{1, nullptr, nullptr}};
    if (!manage.Init(folder.c_str(), 1, set) || manage.GetResultCode() != 0) {
        std::fprintf(stderr, "the engine did not start on %s (%d)\n", folder.c_str(), manage.GetResultCode());
        return 1;
    }

    // The loop asks eg_translate_one what the run asks: each sentence as the pair document hands it
    // to the engine. Both are timed on sentences the engine translates: a sentence it fails ends a
    // run, and a loop that went past failures would time less work.
    std::string output(65536, '\0');
    const std::vector<std::string> read = manualSentences(SIZE_MAX);
    std::vector<std::string> sentences, asked;
    CtestPairDoc scratch;
    size_t looked = 0;
    for (; looked < read.size() && sentences.size() < kSentences; ++looked) {
        scratch.Add(read[looked].c_str());
        std::string engineText;
        if (scratch.doc.GetOrgForTrans(scratch.doc.GetSentCount(), engineText, 1) > 0
            && translateAlone(engineText, output) == 0) {
            sentences.push_back(read[looked]);
            asked.push_back(engineText);
        }
    }
    if (sentences.size() < kSentences) {
        std::fprintf(stderr, "not enough text: %zu sentences that the engine translates (manpages-ja installed?)\n",
                     sentences.size());
        return 1;
    }

    CmsgScopedRecorder recorder;
    TrsApp app;
    // The real clock: the response timer must not fire during the run.
    app.now = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable posted;
    bool pending = false;
    app.queue.SetWakeup([&] {
        std::lock_guard lock(mutex);
        pending = true;
        posted.notify_one();
    });
    manage.SetPoster([&app](const void* window, unsigned id) { app.queue.Post(window, id); });

    // One run over a new document of the sentences: its time, and the sentences it left untranslated.
    const auto runOnce = [&](std::vector<int32_t>& missed) {
        CtestPairDoc pair;
        for (const std::string& s : sentences)
            pair.Add(s.c_str());
        TrsFrame frame(1, pair.doc);
        frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
        app.frames = {&frame};
        app.active = &frame;
        frame.engine = manage.Connect(1, &frame, 60000);
        manage.SetActivate(1, &frame, 1);
        frame.Route(EcmdTrsId::kInitState);
        frame.edit.lastCommand = EcmdTrsId::kRunAll;

        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        frame.Route(EcmdTrsId::kRunAll);
        app.Drain();
        while (frame.StateName() != "CcmdTrsStateDone") {
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [&] { return pending; });
                pending = false;
            }
            app.Drain();
        }
        const Dtimes time{seconds(std::chrono::steady_clock::now() - start), processorSeconds() - processorStart};
        missed.clear();
        for (int32_t s = 1; s <= static_cast<int32_t>(sentences.size()); ++s)
            if (s > pair.doc.GetSentCount() || (pair.doc.GetSentFlags(s, 1) & 0xF01) != 0x101)
                missed.push_back(s);
        manage.Release(&frame);
        app.frames.clear();
        app.active = nullptr;
        return time;
    };
    const auto loopOnce = [&](std::vector<int32_t>& missed) {
        missed.clear();
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        for (size_t i = 0; i < asked.size(); ++i)
            if (translateAlone(asked[i], output) != 0)
                missed.push_back(static_cast<int32_t>(i + 1));
        return Dtimes{seconds(std::chrono::steady_clock::now() - start), processorSeconds() - processorStart};
    };

    // Both in turns, each timed by its best round: what other programs take of the processors
    // changes from one second to the next.
    constexpr int kRounds = 3;
    app.manage = &manage;
    Dtimes runTime, directTime;
    std::vector<int32_t> runMissed, loopMissed;
    bool same = true;
    for (int round = 0; round < kRounds && same; ++round) {
        std::vector<int32_t> missed;
        const Dtimes run = runOnce(missed);
        if (round == 0)
            runMissed = missed;
        same = missed == runMissed;
        const Dtimes loop = loopOnce(missed);
        if (round == 0)
            loopMissed = missed;
        same = same && missed == loopMissed && runMissed == loopMissed;
        const auto best = [round](Dtimes& kept, const Dtimes& t) {
            kept.wall = round == 0 ? t.wall : std::min(kept.wall, t.wall);
            kept.processor = round == 0 ? t.processor : std::min(kept.processor, t.processor);
        };
        best(runTime, run);
        best(directTime, loop);
    }

    const size_t n = sentences.size();
    std::printf("data folder          %s\n", argc == 2 ? folder.c_str() : "written by the benchmark");
    std::printf("sentences            %zu (of the first %zu read, %zu left out: eg_translate_one fails them)\n", n,
                looked, looked - n);
    std::printf("translated           run %zu, eg_translate_one %zu\n", n - runMissed.size(),
                n - loopMissed.size());
    if (!same) {
        std::fprintf(stderr, "error: the run and eg_translate_one did not translate the same sentences; no ratio\n");
        if (!runMissed.empty())
            std::fprintf(stderr, "first sentence the run left untranslated: %d\n", runMissed.front());
        if (!loopMissed.empty())
            std::fprintf(stderr, "first sentence eg_translate_one failed: %d\n", loopMissed.front());
        for (const CmsgRequest& m : recorder->Shown())
            if (m.type == 0x202u)
                std::fprintf(stderr, "shown: %s\n", m.text.c_str());
        if (!recorder->Shown().empty())
            std::fprintf(stderr, "last message: %s\n", recorder->Shown().back().text.c_str());
        return 1;
    }
    const double count = static_cast<double>(n);
    const auto line = [count](const char* name, const Dtimes& t) {
        std::printf("%-20s %.3f s  %.3f ms/sentence, processor %.3f s (best of %d)\n", name, t.wall,
                    t.wall * 1000 / count, t.processor, kRounds);
    };
    line("run", runTime);
    line("eg_translate_one", directTime);
    // The run's processor time counts both of its threads; under a loaded machine it is the steadier
    // of the two measures.
    std::printf("ratio run/engine     %.2f wall-clock, %.2f processor\n",
                directTime.wall > 0 ? runTime.wall / directTime.wall : 0.0,
                directTime.processor > 0 ? runTime.processor / directTime.processor : 0.0);
    std::printf("overhead             %.3f ms/sentence wall-clock, %.3f processor\n",
                (runTime.wall - directTime.wall) * 1000 / count, (runTime.processor - directTime.processor) * 1000 / count);
    return 0;
}
