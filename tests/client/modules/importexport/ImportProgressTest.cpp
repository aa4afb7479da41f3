// What a text import tells its progress window: the three stages in order, how far each got, and
// the window closed when the import ends.
#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Dstep
{
    std::string text;
    int64_t position, range;
};

// Kept apart from the window because the importer owns the window and destroys it before the test
// looks; the counts and steps have to survive that.
struct DprogressLog
{
    std::vector<Dstep> steps;
    int opened = 0;
    int closed = 0;
};

class CrecordingProgress : public IdataNIoProgress
{
public:
    explicit CrecordingProgress(DprogressLog& log) : m_log(log) { ++m_log.opened; }
    ~CrecordingProgress() override { ++m_log.closed; }
    void Update(const std::string& text, int64_t position, int64_t range) override
    {
        m_log.steps.push_back({text, position, range});
    }

private:
    DprogressLog& m_log;
};

// Installs a recording window maker for one test.
struct DrecordingMaker
{
    DrecordingMaker()
    {
        // The maker captures this object's address, so the object has to stay where it is for as
        // long as the maker is installed. The destructor takes the maker out again, or a later
        // import would write into a dead log.
        SetIoProgressMaker([this] { return std::make_unique<CrecordingProgress>(log); });
    }
    ~DrecordingMaker() { SetIoProgressMaker(nullptr); }
    DprogressLog log;
};

std::vector<Dstep> StepsOf(const DprogressLog& log, const std::string& text)
{
    std::vector<Dstep> out;
    for (const Dstep& s : log.steps)
        if (s.text == text) out.push_back(s);
    return out;
}

} // namespace

TEST(ImportProgress, AFileImportShowsReadingParsingAndInsertingThenCloses)
{
    CmsgScopedRecorder rec;
    DrecordingMaker maker;
    CtestIoDoc t;
    // About 100 KB: several read chunks and several insert batches.
    std::string text;
    // Each sentence is 26 bytes plus its digits, so 3000 of them make 88,890 bytes: 78,000 of
    // wording and 10,890 of digits.
    for (int i = 0; i < 3000; ++i) text += "Sentence number " + std::to_string(i) + " is here. ";
    const auto file = t.File("long.txt");
    WriteFile(file, text);
    // The first argument is -1 where the second names a file, and the last one asks for the
    // progress window; the next test passes 0 there and gets none.
    const int32_t n = t.Io().LoadText(-1, file.c_str(), 0, 1, 0, 0, 1);
    ASSERT_EQ(n, 3000);
    EXPECT_EQ(maker.log.opened, 1);
    EXPECT_EQ(maker.log.closed, 1) << "the window closes with the import";

    const auto reading = StepsOf(maker.log, "ファイルを読み込んでいます...");
    ASSERT_GE(reading.size(), 4u) << "one step a chunk";
    EXPECT_EQ(reading.back().position, static_cast<int64_t>(text.size()));
    EXPECT_EQ(reading.back().range, static_cast<int64_t>(text.size()));
    EXPECT_EQ(StepsOf(maker.log, "テキストを解析しています...").size(), 1u);
    const auto inserting = StepsOf(maker.log, "文を挿入しています...");
    ASSERT_GE(inserting.size(), 3u);
    // Strictly greater, so a batch reported twice or a step that inserts nothing fails here.
    for (size_t i = 1; i < inserting.size(); ++i) EXPECT_GT(inserting[i].position, inserting[i - 1].position);
    EXPECT_EQ(inserting.back().position, 3000);
    EXPECT_EQ(inserting.back().range, 3000);
    // The stages come in order.
    EXPECT_EQ(maker.log.steps.front().text, "ファイルを読み込んでいます...");
    EXPECT_EQ(maker.log.steps.back().text, "文を挿入しています...");
    EXPECT_TRUE(Shown(rec, 40082)) << "the status line counts too";
}

TEST(ImportProgress, NoWindowWithoutTheProgressFlagOrAfterAFailure)
{
    CmsgScopedRecorder rec;
    DrecordingMaker maker;
    CtestIoDoc t;
    CdataNIo& io = t.Io();
    ASSERT_EQ(io.LoadText(20, "One. Two. Three four.", 0, 1, 0, 0, 0), 3);
    EXPECT_EQ(maker.log.opened, 0);
    EXPECT_LT(io.LoadText(-1, t.File("missing.txt").c_str(), 0, 1, 0, 0, 1), 0);
    // The two counts are compared with each other, so this holds whether the importer opened no
    // window for the missing file or opened one and closed it.
    EXPECT_EQ(maker.log.opened, maker.log.closed) << "a failed import closes its window too";
}
