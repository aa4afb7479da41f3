// Batch registration of a 20,000-pair document into a fresh memory (the memory command's range
// registration over the memory library) against a loop of TMAddSentencePairDirect over the same
// pairs, in the same run and through the same library. Prints both times and their ratio.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "ManualPages.h"
#include "modules/cmd/CcmdTrm.h"
#include "modules/cmd/CcmdTrmMemoryAccess.h"
#include "modules/data/CdataAppParam.h"
#include "modules/trm/CtrmAccessManage.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "Software\\Kelmora\\TrmBench";

// The pairs of the document, as the pair document hands them out: whole sides, unlocked.
class BenchDoc : public CcmdTrmDoc {
public:
    // Keeps a reference, not a copy: the vector must outlive this object and stay unchanged while
    // a command reads it. main builds it completely first.
    explicit BenchDoc(const std::vector<std::pair<std::string, std::string>>& pairs) : m_pairs(pairs) {}
    int32_t GetCaretSent() override { return 1; }
    void GetSelection(int32_t& f, int32_t& l, uint32_t& fl) override { f = l = 0, fl = 0; }
    int32_t GetSentCount() override { return static_cast<int32_t>(m_pairs.size()); }
    // Entries count from 1 and the vector from 0, so s = 1 reads m_pairs[0]; s must lie between 1
    // and GetSentCount(). Side 0 is the first text of the pair, any other value the second.
    std::string GetSide(int32_t s, int side) override { return side == 0 ? m_pairs[s - 1].first : m_pairs[s - 1].second; }
    uint16_t GetStatus(int32_t) override { return 0; }
    uint64_t GetBookmarkMask(int32_t) override { return 0; }
    std::vector<std::string> GetCategoryNames() override { return {}; }
    // The setters and FinishConfirm do nothing, so a batch leaves the pairs as they were and the
    // next round registers the same text.
    void SetSide(int32_t, int, const std::string&) override {}
    void SetStatus(int32_t, uint16_t) override {}
    void FinishConfirm(int32_t) override {}

private:
    const std::vector<std::pair<std::string, std::string>>& m_pairs;
};

class BenchHost : public CcmdTrmHost {
public:
    // Installs itself as the host for exactly its own lifetime; the destructor takes it out again.
    // It must therefore exist before a command runs.
    explicit BenchHost(CcmdTrmMemory& memory) : m_memory(memory) { Install(this); }
    ~BenchHost() override { Install(nullptr); }
    CcmdTrmMemory* GetTrmAccess() override { return &m_memory; }
    CmsgApi* GetMsgApi() override { return nullptr; }
    std::string GetActiveDocPath() override { return "bench.tmd"; }
    bool IsPaneVisible() override { return true; }
    void ShowPane() override {}
    // Answers true at once and leaves the model as it came, so no dialog holds up the timing.
    bool RunCollectDialog(CtrmCollectEntryModel&) override { return true; }
    void BeginModal() override {}
    void EndModal() override {}
    void CreateProgress(const std::string&) override {}
    void SetProgressRange(int32_t, int32_t) override {}
    void SetProgressPos(int32_t) override {}
    void SetProgressText(const std::string&) override {}
    // With this answer, and with the other progress calls empty, nothing stops the range early and
    // no drawing enters the measured time.
    bool IsProgressCancelled() override { return false; }
    void DestroyProgress() override {}

private:
    CcmdTrmMemory& m_memory;
};

void freshMemory(CtrmAccessManage& manager, const std::string& path)
{
    // Closing comes first, so that the files are not removed under an open database. The -wal and
    // -shm files go too, as a log left beside a new database would belong to the old one. Removing
    // a missing file is no error, so this also works before the first round.
    manager.TMCloseRegDB();
    for (const char* ext : {".rcb", ".rcb-wal", ".rcb-shm"}) fs::remove(path + ext);
    manager.TMReopenRegDB();
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? std::stoul(argv[1]) : 20000;
    // Asks for three times the pairs wanted, 60,000 by default, because the loop below drops
    // repeated sentences.
    const ManualCorpus corpus = LoadManualCorpus(count * 3, 0, 2000);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::unordered_set<std::string> seen;
    // Pairs each sentence with the one after it, taking every source once: A, B, A, C gives (A, B)
    // and (B, A), the second A is skipped, and C, being last, has no partner. Targets may repeat.
    for (size_t i = 0; i + 1 < corpus.sjis.size() && pairs.size() < count; ++i)
        if (seen.insert(corpus.sjis[i]).second) pairs.emplace_back(corpus.sjis[i], corpus.sjis[i + 1]);
    if (pairs.size() < count) {
        std::fprintf(stderr, "only %zu pairs in the manual pages\n", pairs.size());
        return 1;
    }

    // The process id keeps runs apart. The two XDG variables are pointed into this folder before
    // the settings and the library are created.
    const fs::path home = fs::temp_directory_path() / ("trm-bench-" + std::to_string(::getpid()));
    fs::create_directories(home / "user");
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    // The user's own memory, which the library makes afresh when it is missing.
    const std::string memory = (home / "user" / "tm" / "user").string();
    // Failure sets this instead of returning, so that the manager is destroyed at the end of the
    // block and the folder is removed on that path too.
    int rc = 0;
    {
        CdataAppParam settings;
        settings.SetTMIniSw(1);
        CtrmAccessManage manager(&settings);
        // Each step runs only if the one before it succeeded. The comma waits for the thread
        // first; the answer of IsInitDone, read after that, is what counts.
        const bool started = manager.LoadTMLibrary("", kKey, "", (home / "user").string() + "/", RECALLBASE_MODULE) == 0 &&
                             manager.Init() == 0 && (manager.WaitThread(), manager.IsInitDone() != 0);
        if (!started) {
            std::fprintf(stderr, "the memory library did not start\n");
            rc = 1;
        } else {
            // The order of these three matters: access works on the manager and host keeps a
            // reference to access, so each is destroyed before what it refers to.
            CcmdTrmMemoryAccess access(manager);
            BenchHost host(access);
            BenchDoc doc(pairs);
            using clock = std::chrono::steady_clock;
            // Larger than any real time, so the first round replaces it in std::min.
            double batch = 1e300, direct = 1e300;
            int registered = 0, added = 0;
            auto runLoop = [&] {
                freshMemory(manager, memory);
                const auto t0 = clock::now();
                // The comparison adds 1 for each pair answered with 0. The count runs over both
                // rounds, so 20,000 pairs all accepted twice give 40,000.
                for (const auto& [s, t] : pairs) added += manager.TMAddSentencePairDirect(s.c_str(), t.c_str(), 1) == 0;
                direct = std::min(direct, std::chrono::duration<double>(clock::now() - t0).count());
            };
            auto runBatch = [&] {
                freshMemory(manager, memory);
                // A new command for each round, so that its collect info holds that round's count
                // alone and can be added to the sum. Like emptying the memory, creating it is not
                // timed.
                CcmdTrm command(&doc);
                const auto t0 = clock::now();
                command.RegisterRange({kTrmRangeAll, true, false, false, 0});
                batch = std::min(batch, std::chrono::duration<double>(clock::now() - t0).count());
                registered += command.GetCollectInfo().nRegistered;
            };
            // Each side runs first once; the better of its two times counts.
            runLoop();
            runBatch();
            runBatch();
            runLoop();
            std::printf("pairs: %zu (registered %d by the batch, %d by the loop over two rounds)\n", pairs.size(),
                        registered, added);
            std::printf("batch registration:            %.3f s\n", batch);
            std::printf("TMAddSentencePairDirect loop:  %.3f s\n", direct);
            std::printf("ratio batch / loop:            %.3f (goal: at most 1.3)\n", batch / direct);
        }
    }
    fs::remove_all(home);
    return rc;
}
