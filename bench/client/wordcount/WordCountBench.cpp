// The word count over every manual page of manpages (English) and manpages-ja (Japanese), each
// decompressed into a UTF-8 text file: counted headless through vesk::WordCounter one file after
// another as the dialog does (a window's pair document in the program's work folder, the worker
// thread, the import, the count), and by `wc -w` over the same files in the same run. Prints both times and totals, the ratio of the
// whole count to wc, and the ratio of the counting stage alone (the walk over the imported
// documents) to wc. Goals: whole <= 20x, stage <= 2x.
#include "WordCountTestSupport.h"

#include "modules/data/CdataFileType.h"
#include "modules/wordcount/veskText.h"

#include "ManualPages.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<fs::path> manualPages()
{
    std::vector<fs::path> pages;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/man", ec)) {
        if (entry.path().extension() != ".gz")
            continue;
        const std::string path = entry.path().string();
        const bool japanese = path.rfind("/usr/share/man/ja/", 0) == 0;
        const bool english = path.rfind("/usr/share/man/man", 0) == 0;
        if (japanese || english)
            pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// wc -w over the files, in batches of command lines; the sum of its "total" lines.
long long wcWords(const std::vector<std::string>& files, const fs::path& output)
{
    long long total = 0;
    const size_t batch = 2000;
    for (size_t start = 0; start < files.size(); start += batch) {
        std::vector<char*> argv{const_cast<char*>("wc"), const_cast<char*>("-w")};
        for (size_t i = start; i < std::min(files.size(), start + batch); ++i)
            argv.push_back(const_cast<char*>(files[i].c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "wc", &actions, nullptr, argv.data(), environ) != 0)
            return -1;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(output);
        std::string line, last;
        while (std::getline(in, line))
            last = line;
        total += std::atoll(last.c_str());
    }
    return total;
}

// The program as the count's dialog meets it: each count opens a window whose pair document keeps
// its work file in the program's work folder, and closing the window ends the document.
class CbenchHost : public CtestWordCountHost {
public:
    class Cwindow : public IwordCountDocument {
    public:
        Cwindow(const std::string& work, int translationType, int number) : m_direction(translationType == 1 ? 1 : 0)
        {
            m_doc.Init(&m_editor, m_direction == 0 ? 0x100 : 0, work.c_str(), work.c_str(), number);
        }
        CdataNBase* GetPairDoc() override { return &m_doc; }
        int16_t GetDirection() override { return m_direction; }
        bool HasActiveView() override { return true; }
        void RebuildDisplay() override {}
        void Close() override {}

    private:
        int16_t m_direction;
        CtestEditLink m_editor;
        CdataNBase m_doc;
    };

    std::unique_ptr<IwordCountDocument> OpenDocument(int translationType) override
    {
        return std::make_unique<Cwindow>(Work().string(), translationType, ++m_windows);
    }

private:
    int m_windows = 0;
};

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CbenchHost host;
    const fs::path texts = host.folder.Path() / "texts";
    fs::create_directories(texts);
    std::vector<std::string> files;
    for (const fs::path& page : manualPages()) {
        const std::string text = ReadGzip(page);
        if (text.empty())
            continue;
        const fs::path file = texts / (std::to_string(files.size()) + ".txt");
        WriteBytes(file, text);
        files.push_back(file.string());
    }
    std::printf("manual pages: %zu files\n", files.size());

    const auto wcStart = Clock::now();
    const long long wcTotal = wcWords(files, host.folder.Path() / "wc.out");
    const double wcSeconds = std::chrono::duration<double>(Clock::now() - wcStart).count();

    // The whole count, file after file as the dialog runs it.
    long long total = 0;
    int failed = 0;
    const auto wholeStart = Clock::now();
    for (const std::string& file : files) {
        auto counter = vesk::WordCounter::Create(host);
        counter->SetFileName(vesk::FromUtf8(file));
        counter->SetCodePage(65001);
        counter->StartAsync();
        counter->WaitIdle(-1);
        if (counter->GetWordCount() > 0)
            total += counter->GetWordCount();
        else
            ++failed;
        counter->CloseDocument();
        host.docs.clear();
    }
    const double wholeSeconds = std::chrono::duration<double>(Clock::now() - wholeStart).count();

    // The counting stage alone: the walk over documents imported beforehand.
    long long stageTotal = 0;
    double stageSeconds = 0;
    double importSeconds = 0;
    auto counter = vesk::WordCounter::Create(host);
    const size_t chunk = 500;
    for (size_t start = 0; start < files.size(); start += chunk) {
        std::vector<std::unique_ptr<CtestPairDoc>> docs;
        std::vector<int32_t> types;
        const auto importStart = Clock::now();
        for (size_t i = start; i < std::min(files.size(), start + chunk); ++i) {
            docs.push_back(std::make_unique<CtestPairDoc>(true));
            int32_t type = 0;
            try {
                counter->ReadDocument(vesk::FromUtf8(files[i]), 65001, 0, &docs.back()->doc, type);
            } catch (const vesk::Exception&) {
                docs.pop_back();
                continue;
            }
            types.push_back(type);
        }
        importSeconds += std::chrono::duration<double>(Clock::now() - importStart).count();
        const auto stageStart = Clock::now();
        for (size_t i = 0; i < docs.size(); ++i)
            stageTotal += counter->CountEntries(docs[i]->doc, types[i]);
        stageSeconds += std::chrono::duration<double>(Clock::now() - stageStart).count();
    }

    std::printf("wc -w:        %8.3f s  %lld words\n", wcSeconds, wcTotal);
    std::printf("word count:   %8.3f s  %lld words (%d files without words or unreadable)\n", wholeSeconds, total,
                failed);
    std::printf("import alone: %8.3f s  (type, conversion to Shift-JIS, text import; no window, no thread)\n",
                importSeconds);
    std::printf("count stage:  %8.3f s  %lld words\n", stageSeconds, stageTotal);
    std::printf("ratio whole / wc -w: %.2f (goal <= 20)\n", wholeSeconds / wcSeconds);
    std::printf("ratio stage / wc -w: %.2f (goal <= 2)\n", stageSeconds / wcSeconds);
    return 0;
}
