// Opening 1 MB of Japanese running text (the Japanese manual pages) through the file command into a
// pair document, and saving that as a pair document, against reading the same file and cutting it
// into sentences alone, in the same run; once as Shift-JIS, once as UTF-8. Prints the times and the
// ratios (goal: open at most twice the reference, the save under 200 ms).
#include "ManualPages.h"

#include "modules/cmd/CcmdFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocPairEdit.h"
#include "modules/data/CdataNServices.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Wall-clock milliseconds, or with BENCH_CPU set the thread's processor time (user and system), which
// other work on a shared machine disturbs less.
const bool g_cpuTime = std::getenv("BENCH_CPU") != nullptr;

double Now()
{
    if (!g_cpuTime)
        return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Since(double t) { return Now() - t; }

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

class CbenchFrame : public IdocFrame {
public:
    std::string GetWindowTitle() override { return "bench"; }
    void SetWindowTitle(const std::string&) override {}
    std::string GetPathName() override { return path; }
    void SetPathName(const std::string& p, bool) override { path = p; }
    bool IsModifiedFlag() override { return false; }
    void SetModifiedFlag(bool) override {}
    void SetBackupTimer(int) override {}
    bool DoFileSave() override { return true; }
    void RefreshViews() override {}
    std::string path;
};

// One window: its pair document, edit operations and document logic.
struct Dwindow {
    Dwindow(CdataAppParam& settings, const fs::path& work, int number)
    {
        doc.Init(nullptr, 0, work.c_str(), work.c_str(), number);
        edit = std::make_unique<CdocPairEdit>(doc, 1);
        core = std::make_unique<CdocCore>(settings, frame, 1);
        core->SetEdit(edit.get());
    }
    CdataNBase doc;
    CbenchFrame frame;
    std::unique_ptr<CdocPairEdit> edit;
    std::unique_ptr<CdocCore> core;
};

class CbenchHost : public IcmdFileHost {
public:
    CbenchHost(CdataAppParam& s, fs::path w) : settings(s), work(std::move(w)) {}
    CdataAppParam& GetSettings() override { return settings; }
    CdocCore* FindOpenDocument(int, const std::string&, int32_t) override { return nullptr; }
    CdocCore* GetReusableDocument(int) override { return nullptr; }
    CdocCore* OpenNewDocument(int, const std::string& path) override
    {
        window = std::make_unique<Dwindow>(settings, work, ++number);
        return window->core->OpenDocument(path) ? window->core.get() : nullptr;
    }
    CdocCore* GetActiveDocument() override { return window ? window->core.get() : nullptr; }
    int GetChildFrameCount(int) override { return 0; }
    int RunScript(int, const CtoolScriptData&) override { return 0; }
    int32_t ConvertTextFile(const std::string&, const std::string&, std::string&) override { return -1; }

    CdataAppParam& settings;
    fs::path work;
    std::unique_ptr<Dwindow> window;
    int number = 0;
};

// About 1 MB of running Japanese text, paragraphs on lines of their own (UTF-8).
std::string Corpus()
{
    std::string text;
    for (const auto& entry : fs::directory_iterator("/usr/share/man/ja/man1")) {
        // One paragraph of running text a line, as a text file holds it.
        std::string page;
        std::istringstream lines(ReadGzip(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            const std::string plain = PlainManualText(line);
            if (!plain.empty())
                page += plain + "\n";
        }
        std::string sjis;
        if (page.empty() || !ToShiftJis(codepage::kUTF8, page, sjis))
            continue;
        text += page;
        if (text.size() >= 1000000)
            break;
    }
    return text;
}

// Reading the file and cutting its text into sentences, nothing else.
double Reference(CdataNIoLink& io, const fs::path& file, unsigned codePage, int32_t& sentences)
{
    const auto t = Now();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string sjis = s.str();
    if (codePage != codepage::kShiftJIS) {
        std::string converted;
        codepage::Convert(codePage, codepage::kShiftJIS, sjis, converted);
        sjis.swap(converted);
    }
    sentences = io.SegmentText(sjis.data(), static_cast<int32_t>(sjis.size()), 0);
    return Since(t);
}

}  // namespace

int main()
{
    CmsgScopedRecorder quiet;
    char pattern[] = "/tmp/bench-docopen-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path folder = pattern;
    fs::create_directories(folder / "work");
    CdataAppParam settings{"/nonexistent-program-folder"};
    settings.GetPathRecord()->m_strWorkPath = (folder / "work").string() + "/";
    settings.GetFileSetting().BackupInterval = 0;

    const std::string utf8 = Corpus();
    if (utf8.size() < 100000) {
        std::fprintf(stderr, "manpages-ja is not installed\n");
        return 1;
    }
    std::string sjis;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, sjis);
    std::ofstream(folder / "man-sjis.txt", std::ios::binary) << sjis;
    std::ofstream(folder / "man-utf8.txt", std::ios::binary) << utf8;

    // Each side runs several times, interleaved, and the medians count: the machine is shared.
    int rounds = 5;
    if (const char* r = std::getenv("BENCH_ROUNDS"))
        rounds = std::max(1, std::atoi(r));
    std::printf("%d rounds, medians of %s\n", rounds, g_cpuTime ? "thread processor time" : "wall-clock time");
    std::printf("%-12s %9s %9s %9s %12s %7s %8s\n", "file", "sentences", "open ms", "import ms", "read+seg ms", "ratio",
                "save ms");
    // BENCH_FILE=sjis or utf8 runs that file alone.
    const char* only = std::getenv("BENCH_FILE");
    for (auto [name, codePage] : {std::pair{"man-sjis.txt", codepage::kShiftJIS}, {"man-utf8.txt", codepage::kUTF8}}) {
        if (only && !std::strstr(name, only))
            continue;
        std::vector<double> references, opens, imports, saves;
        int32_t refSentences = 0, sentences = 0;
        bool saved = true;
        for (int round = 0; round < rounds; ++round) {
            // The messages of earlier rounds go: every round starts as the first, not with a
            // recording that keeps growing.
            quiet->Clear();
            // The segmenter of a Japanese-to-English document, as the import uses it.
            Dwindow plain(settings, folder / "work", 1000);
            references.push_back(Reference(*plain.doc.GetIo(), folder / name, codePage, refSentences));
            CbenchHost host(settings, folder / "work");
            CcmdFile cmd(host);
            auto t = Now();
            CdocCore* doc = cmd.OpenDocumentFile((folder / name).string());
            opens.push_back(Since(t));
            if (!doc) {
                std::fprintf(stderr, "%s did not open\n", name);
                return 1;
            }
            sentences = host.window->doc.GetSentCount();
            settings.SetCurrentFileType(CdataFileType::kPairDoc);
            t = Now();
            saved = doc->SaveDocument((folder / (std::string(name) + ".jdh")).string()) && saved;
            saves.push_back(Since(t));
            // The import alone, without the file command's checks and re-encoding (Shift-JIS only).
            if (codePage == codepage::kShiftJIS) {
                Dwindow direct(settings, folder / "work", 2000);
                settings.SetCurrentFileType(CdataFileType::kText);
                t = Now();
                direct.core->OpenDocument((folder / name).string());
                imports.push_back(Since(t));
            }
        }
        const double open = Median(opens), reference = Median(references);
        std::printf("%-12s %9d %9.1f %9.1f %12.1f %7.2f %8.1f%s\n", name, sentences, open, Median(imports), reference,
                    open / reference, Median(saves), saved ? "" : " (save failed)");
        std::printf("%-12s %9d sentences cut by the reference\n", "", refSentences);
    }
    if (std::getenv("BENCH_KEEP"))
        std::printf("files kept in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    return 0;
}
