// The translation run against the engine alone: 2,000 sentences of the Japanese manual pages
// (manpages-ja) translated headless through the run (commands, states, pair document, engine
// access on its worker, the command queue), and the same sentences through eg_translate_one in a
// loop, in the same process on the same data folder. Prints both times, the ratio and the run's
// overhead per sentence.
#include "TrsHarness.h"

#include "api/EngineInterface.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessJE.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "ManualPages.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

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

bool writeDataFolder(const std::string& folder)
{
    char* argv[] = {const_cast<char*>(WRITE_ENGINE_DATA), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return posix_spawn(&pid, WRITE_ENGINE_DATA, nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid
           && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main()
{
    constexpr size_t kSentences = 2000;
    const std::vector<std::string> sentences = manualSentences(kSentences);
    if (sentences.size() < kSentences) {
        std::fprintf(stderr, "not enough text: %zu sentences (manpages-ja installed?)\n", sentences.size());
        return 1;
    }
    TestFolder data("bench-trsrun");
    if (!writeDataFolder(data.Path().string())) {
        std::fprintf(stderr, "cannot write the engine data folder\n");
        return 1;
    }
    CengineAccessManage manage;
    DengineSet set[] = {{1, nullptr, nullptr}};
    if (!manage.Init(data.Path().string().c_str(), 1, set) || manage.GetResultCode() != 0) {
        std::fprintf(stderr, "the engine did not start (%d)\n", manage.GetResultCode());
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

    CtestPairDoc pair;
    for (const std::string& s : sentences)
        pair.Add(s.c_str());
    TrsFrame frame(1, pair.doc);
    frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
    app.frames = {&frame};
    app.active = &frame;
    app.manage = &manage;
    frame.engine = manage.Connect(1, &frame, 60000);
    manage.SetActivate(1, &frame, 1);
    frame.Route(EcmdTrsId::kInitState);
    frame.edit.lastCommand = EcmdTrsId::kRunAll;

    const auto runStart = std::chrono::steady_clock::now();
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
    const double runTime = seconds(std::chrono::steady_clock::now() - runStart);
    int translated = 0;
    for (int32_t s = 1; s <= pair.doc.GetSentCount(); ++s)
        translated += (pair.doc.GetSentFlags(s, 1) & 0xF01) == 0x101;

    std::string output(65536, '\0');
    int failures = 0;
    const auto directStart = std::chrono::steady_clock::now();
    for (const std::string& s : sentences) {
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        failures += eg_translate_one(0, s.c_str(), nullptr, static_cast<int>(output.size()), output.data(), nullptr,
                                     nullptr) != 0;
    }
    const double directTime = seconds(std::chrono::steady_clock::now() - directStart);
    manage.Release(&frame);

    const double n = static_cast<double>(sentences.size());
    std::printf("sentences            %zu (translated by the run %d, engine failures %d)\n", sentences.size(),
                translated, failures);
    std::printf("run                  %.3f s  %.3f ms/sentence\n", runTime, runTime * 1000 / n);
    std::printf("eg_translate_one     %.3f s  %.3f ms/sentence\n", directTime, directTime * 1000 / n);
    std::printf("ratio run/engine     %.2f\n", directTime > 0 ? runTime / directTime : 0.0);
    std::printf("overhead             %.3f ms/sentence\n", (runTime - directTime) * 1000 / n);
    return 0;
}
