/*
 * Runs QzFO_FileOperation against real files in a scratch folder and checks what is left on disk
 * as well as the returned code. Each test names its files relative to that folder, and run turns
 * the names into the request structure. The tests cover copy, move and delete, progress reports,
 * callbacks around the work, and requests that must fail. A request over several files is expected
 * to succeed or fail as a whole. The progress callback is set apart from the request and stays in
 * force until it is replaced, so it has to be reset.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movekit/Movekit.h"

namespace {

namespace fs = std::filesystem;

class Movekit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and counter together keep test processes running side by side, and fixtures
        // within one process, out of each other's folders.
        m_root = fs::path(::testing::TempDir()) / ("movekit-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "local");
        // This file is large enough for a request to be stopped partway through, while the
        // five-byte index file makes totals easy to check.
        write("local/memory.rcb", std::string(3'000'000, 'm'));
        write("local/memory.idx", "index");
    }
    void TearDown() override
    {
        // A callback left in place would carry into the next test with a context pointing at a
        // local variable that no longer exists.
        QzFO_SetProgress(nullptr, nullptr);
        fs::remove_all(m_root);
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed before write returns. The
        // parent folder must already exist, since a failed open goes unreported here.
        std::ofstream(m_root / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name)
    {
        std::ifstream in(m_root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) { return fs::exists(m_root / name); }
    std::u16string path(const std::string& name)
    {
        const std::string text = (m_root / name).string();
        return {text.begin(), text.end()};  // the test's paths are ASCII
    }
    // Runs one request over (source, destination) names; an empty destination is a delete's.
    int run(int32_t operation, const std::vector<std::pair<std::string, std::string>>& names,
            QzFOCallback pre = nullptr, QzFOCallback post = nullptr, void* context = nullptr)
    {
        std::vector<std::u16string> texts;
        // The pairs keep raw pointers into these strings. Growing the vector would move the
        // strings and could leave those pointers dangling, so room for two per pair is reserved
        // first: two pairs need four strings.
        texts.reserve(names.size() * 2);
        std::vector<QzFOPair> pairs;
        for (const auto& [source, destination] : names) {
            texts.push_back(path(source));
            const char16_t* s = texts.back().c_str();
            texts.push_back(destination.empty() ? std::u16string() : path(destination));
            const bool del = operation == kQzFODelete;
            pairs.push_back({s, del ? 0 : kQzFOModeRead, texts.back().c_str(), del ? 0 : kQzFOModeWriteExclusive});
        }
        QzFOInfo info{};
        info.operation = operation;
        info.pairs = pairs.data();
        info.count = static_cast<int32_t>(pairs.size());
        info.preCallback = pre;
        info.preContext = context;
        info.postCallback = post;
        info.postContext = context;
        // The request points at locals of this function, so its pointers are good only until run
        // returns.
        return QzFO_FileOperation(&info);
    }
    // Files of a folder, temporary ones included.
    std::vector<std::string> listing(const std::string& folder)
    {
        std::vector<std::string> names;
        if (fs::is_directory(m_root / folder))
            for (const auto& entry : fs::directory_iterator(m_root / folder))
                names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so names are sorted before comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    static inline int s_count = 0;
};

const std::vector<std::pair<std::string, std::string>> kBoth = {{"local/memory.rcb", "net/share/memory.rcb"},
                                                                 {"local/memory.idx", "net/share/memory.idx"}};

TEST_F(Movekit, CopyAndMovePutWholeFilesInPlaceAndReportProgressToTheEnd)
{
    std::vector<std::pair<int64_t, int64_t>> seen;
    // The callback is a plain function pointer and cannot capture, so the vector travels through
    // the context. Returning 0 lets the work go on.
    QzFO_SetProgress(
        [](void* context, int64_t done, int64_t total) {
            static_cast<std::vector<std::pair<int64_t, int64_t>>*>(context)->push_back({done, total});
            return 0;
        },
        &seen);
    // SetUp creates only the local folder, so the request itself has to create net/share.
    ASSERT_EQ(run(kQzFOCopy, kBoth), 0);
    EXPECT_EQ(read("net/share/memory.rcb"), read("local/memory.rcb"));
    EXPECT_EQ(read("net/share/memory.idx"), "index");
    EXPECT_EQ(listing("net/share"), (std::vector<std::string>{"memory.idx", "memory.rcb"})) << "no temporary file left";
    ASSERT_FALSE(seen.empty());
    // Progress counts bytes over the whole request, not per file: 3,000,000 plus 5 for the index.
    EXPECT_EQ(seen.back(), (std::pair<int64_t, int64_t>{3'000'005, 3'000'005}));

    ASSERT_EQ(run(kQzFOMove, {{"local/memory.rcb", "moved/memory.rcb"}, {"local/memory.idx", "moved/memory.idx"}}), 0);
    EXPECT_EQ(listing("local"), std::vector<std::string>{});
    EXPECT_EQ(read("moved/memory.idx"), "index");
    EXPECT_EQ(read("moved/memory.rcb").size(), 3'000'000u);
}

TEST_F(Movekit, AFailingRequestLeavesSourcesAndDestinationsAsTheyWere)
{
    struct Row {
        const char* what;
        std::function<void()> prepare;
        int32_t operation;
        int expected;
    };
    // In the first two rows it is the second pair that cannot succeed, so the first file shows
    // whether a partial result is left behind.
    const std::vector<Row> rows = {
        {"an existing destination is never overwritten", [this] { write("net/share/memory.idx", "theirs"); },
         kQzFOCopy, kQzFOCopyFailed},
        {"a missing source", [this] { fs::remove(m_root / "local/memory.idx"); }, kQzFOMove, kQzFOSourceMissing},
        {"stopped in the middle", [] {
             // Any non-zero answer from the progress callback stops the request and becomes its
             // result, here 5 once more than 1,000,000 of the 3,000,005 bytes are done.
             QzFO_SetProgress([](void*, int64_t done, int64_t) { return done > 1'000'000 ? 5 : 0; }, nullptr);
         }, kQzFOMove, 5},
    };
    for (const Row& row : rows) {
        // Rows alter both folders, for example by removing the index file, so each one starts from
        // rebuilt contents.
        fs::remove_all(m_root / "net");
        fs::create_directories(m_root / "net/share");
        write("local/memory.rcb", std::string(3'000'000, 'm'));
        write("local/memory.idx", "index");
        row.prepare();
        // Taken after prepare, so a file the row put there itself counts as part of the state to
        // keep.
        const std::vector<std::string> before = listing("net/share");
        EXPECT_EQ(run(row.operation, kBoth), row.expected) << row.what;
        EXPECT_EQ(listing("net/share"), before) << row.what;
        EXPECT_EQ(read("local/memory.rcb").size(), 3'000'000u) << row.what;
        if (exists("net/share/memory.idx")) {
            EXPECT_EQ(read("net/share/memory.idx"), "theirs") << row.what;
        }
        // The stopping callback must not reach the next row.
        QzFO_SetProgress(nullptr, nullptr);
    }
}

TEST_F(Movekit, CallbacksComeBeforeAndAfterTheFilesAndTheirAnswersStopOrReport)
{
    struct Calls {
        int pre = 0, post = 0;
        bool filesThereAfter = false;
        fs::path probe;
    } calls;
    calls.probe = m_root / "net/share/memory.rcb";
    // Only the first call refuses, so the same pair of callbacks serves both runs below.
    auto pre = [](void* c) { return ++static_cast<Calls*>(c)->pre == 1 ? -8000 : 0; };
    auto post = [](void* c) {
        auto* calls = static_cast<Calls*>(c);
        // Looking at the disk from inside the callback shows that the file is already in place
        // when it runs.
        calls->filesThereAfter = fs::exists(calls->probe);
        return ++calls->post == 1 ? 42 : 0;
    };
    EXPECT_EQ(run(kQzFOCopy, kBoth, pre, post, &calls), -8000) << "the pre-callback's answer stops it";
    EXPECT_FALSE(exists("net/share/memory.rcb"));
    // The 42 also shows that the stopped run never reached the post-callback, because only its
    // first call gives that answer. The copied files stay despite the non-zero result, and the
    // delete checks below rely on them.
    EXPECT_EQ(run(kQzFOCopy, kBoth, pre, post, &calls), 42) << "the post-callback's answer is the result";
    EXPECT_TRUE(calls.filesThereAfter);

    // The existing file comes first in the list, so deleting one by one without checking every
    // source beforehand would already have removed it.
    EXPECT_EQ(run(kQzFODelete, {{"net/share/memory.rcb", ""}, {"net/share/gone", ""}}), kQzFOSourceMissing);
    EXPECT_TRUE(exists("net/share/memory.rcb")) << "nothing is deleted when a file is missing";
    EXPECT_EQ(run(kQzFODelete, {{"net/share/memory.rcb", ""}, {"net/share/memory.idx", ""}}), 0);
    EXPECT_EQ(listing("net/share"), std::vector<std::string>{});
}

TEST_F(Movekit, MalformedRequestsAreRefused)
{
    EXPECT_EQ(QzFO_FileOperation(nullptr), kQzFOBadRequest);
    QzFOInfo info{};
    info.count = 1;
    EXPECT_EQ(QzFO_FileOperation(&info), kQzFOBadRequest) << "pairs missing";
    const std::u16string source = path("local/memory.idx");
    QzFOPair pair{source.c_str(), kQzFOModeRead, nullptr, kQzFOModeWriteExclusive};
    info.pairs = &pair;
    EXPECT_EQ(QzFO_FileOperation(&info), kQzFOBadRequest) << "a copy without destination";
    info.operation = 7;
    EXPECT_EQ(QzFO_FileOperation(&info), kQzFOBadRequest);
    info.operation = kQzFOCopy;
    info.count = -1;
    EXPECT_EQ(QzFO_FileOperation(&info), kQzFOBadRequest);
    // A separate string with the same text makes the two pointers differ, so comparing pointers
    // could not detect the clash.
    const std::u16string same = path("local/memory.idx");
    pair.destination = same.c_str();
    pair.destinationMode = 0;
    info.count = 1;
    EXPECT_EQ(QzFO_FileOperation(&info), kQzFOCopyFailed) << "a file copied onto itself";
    // Opening the destination for writing could have emptied the source, so its contents are
    // checked too.
    EXPECT_EQ(read("local/memory.idx"), "index");
}

}  // namespace
