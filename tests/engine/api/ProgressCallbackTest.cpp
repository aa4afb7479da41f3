// The caller's progress function during a translation.
#include "EngineFixture.h"

#include "pipeline/EngineStatus.h"

namespace {

// The callback takes no arguments, so the tests reach it through two globals: it counts its calls
// here and returns g_answer. Both outlive a single test, which is why SetUp clears them.
int g_calls = 0;
int g_answer = 0;

int Progress()
{
    ++g_calls;
    return g_answer;
}

int Other()
{
    return 0;
}

class ProgressCallbackTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_calls = 0;
        g_answer = 0;
    }
};

TEST_F(ProgressCallbackTest, TheCallersAnswerGoesOnOrStopsTheTranslation)
{
    EXPECT_EQ(eg_setcallback(Progress), nullptr) << "nothing is installed without an engine";
    InitEngine();
    // A null answer here shows that the call before InitEngine left nothing behind; had it been
    // kept, Progress would come back.
    EXPECT_EQ(eg_setcallback(Progress), nullptr);
    const std::string text = "abc def ghi jkl";
    std::string output;
    struct Row {
        int answer;
        int result;
    };
    for (const Row row : {Row{0, EG_OK}, Row{1, EG_ERR_STOPPED}, Row{2, EG_ERR_STOPPED_OTHER}}) {
        g_answer = row.answer;
        // Cleared for each row, or calls from an earlier row would satisfy the check that this
        // translation asked the caller at all.
        g_calls = 0;
        EXPECT_EQ(TranslateOne(text, 256, output), row.result) << "answer " << row.answer;
        EXPECT_GT(g_calls, 0) << "answer " << row.answer;
    }
    g_answer = 0;
    EXPECT_EQ(TranslateOne(text, 256, output), EG_OK) << "the engine goes on after a stop";

    EXPECT_EQ(eg_setcallback(Other), Progress);
    EXPECT_EQ(eg_setcallback(nullptr), Other);
    // Were Progress still installed, answer 1 would stop this translation, so the status and the
    // zero count both show the removal.
    g_answer = 1;
    g_calls = 0;
    EXPECT_EQ(TranslateOne(text, 256, output), EG_OK);
    EXPECT_EQ(g_calls, 0) << "removed";

    eg_setcallback(Progress);
    eg_end();
    InitEngine();
    EXPECT_EQ(eg_setcallback(nullptr), nullptr) << "a new engine starts without one";
}

TEST(CallerSlots, TheConverterIsKeptAndTheEncodingsAnswered)
{
    int first = 0;
    int second = 0;
    EXPECT_EQ(eg_setcb_privcharconverter(&first), nullptr);
    EXPECT_EQ(eg_setcb_privcharconverter(&second), &first);
    EXPECT_EQ(eg_setcb_privcharconverter(nullptr), &second);
    for (const auto& [encoding, answer] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}})
        EXPECT_EQ(eg_getencoding(encoding), answer) << encoding;
}

}  // namespace
