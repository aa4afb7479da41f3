// The analysis exports: the XML sentence of the current job, the typed phrase spans of a text, and
// the boundary marks that the driver hands the morphology.

#include "EngineFixture.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class AnalysisInterfaceTest : public EngineFixture {};

// Calls twice: once with size 0 to learn the size needed, then with a buffer of that size. The
// probe is there because a null output is refused as an argument error. Only the second call's
// status reaches the caller, and the buffer has at least one byte even if the first call left the
// size at 0.
std::string Xml(const char* text, int& result, int options = 0)
{
    int size = 0;
    char probe[1];
    eg_get_esxml(0, text, nullptr, &size, probe, nullptr, nullptr, options);
    std::string buffer(static_cast<std::size_t>(std::max(size, 1)), '#');
    result = eg_get_esxml(0, text, nullptr, &size, buffer.data(), nullptr, nullptr, options);
    return std::string(buffer.c_str());
}

// A missing engine is reported first. After that a null size or output is an argument error, while
// null or empty text means the current job, which doesn't exist yet here.
TEST_F(AnalysisInterfaceTest, XmlNeedsAnEngineABufferAndAJob)
{
    int size = 100;
    char out[100];
    EXPECT_EQ(eg_get_esxml(0, "abc", nullptr, &size, out, nullptr, nullptr, 0), EG_ERR_NOT_INITIALISED);
    InitEngine();
    EXPECT_EQ(eg_get_esxml(0, "abc", nullptr, nullptr, out, nullptr, nullptr, 0), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_get_esxml(0, "abc", nullptr, &size, nullptr, nullptr, nullptr, 0), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_get_esxml(0, nullptr, nullptr, &size, out, nullptr, nullptr, 0), EG_ERR_NO_JOB);
    EXPECT_EQ(eg_get_esxml(0, "", nullptr, &size, out, nullptr, nullptr, 0), EG_ERR_NO_JOB);
}

TEST_F(AnalysisInterfaceTest, XmlOfTheCurrentJobWithAndWithoutANewText)
{
    InitEngine();
    int result = 1;
    // This call creates the job that the null and empty texts below refer to, so it has to come
    // first.
    const std::string fresh = Xml("abc", result);
    EXPECT_EQ(result, EG_OK);
    EXPECT_EQ(fresh.rfind("<sentence>", 0), 0u) << fresh;
    EXPECT_NE(fresh.find("</sentence>"), std::string::npos) << fresh;
    EXPECT_EQ(Xml(nullptr, result), fresh) << "null text: the current job";
    EXPECT_EQ(result, EG_OK);
    EXPECT_EQ(Xml("", result), fresh) << "empty text: the current job";
    EXPECT_EQ(result, EG_OK);
}

TEST_F(AnalysisInterfaceTest, XmlOneByteShortAsksForItsSize)
{
    InitEngine();
    int result = 1;
    const std::string xml = Xml("abc", result);
    ASSERT_EQ(result, EG_OK);
    // The size counts the closing zero byte. One byte less must fail, report the full size and
    // leave the buffer alone; the exact size must succeed. The eight extra bytes catch a write
    // past the end.
    const int needed = static_cast<int>(xml.size()) + 1;
    std::string buffer(static_cast<std::size_t>(needed) + 8, '#');
    int size = needed - 1;
    EXPECT_EQ(eg_get_esxml(0, nullptr, nullptr, &size, buffer.data(), nullptr, nullptr, 0), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer, std::string(buffer.size(), '#')) << "nothing written";
    size = needed;
    EXPECT_EQ(eg_get_esxml(0, nullptr, nullptr, &size, buffer.data(), nullptr, nullptr, 0), EG_OK);
    EXPECT_EQ(std::string(buffer.c_str()), xml);
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(needed)), std::string(8, '#'));
}

TEST_F(AnalysisInterfaceTest, PhraseSpansBeyondTheRoomAreCountedNotWritten)
{
    EXPECT_EQ(eg_analyze_phrase(0, "abc", nullptr, nullptr), EG_ERR_ARGUMENT);
    // A null span buffer is refused even before the engine is checked, so the next call needs a
    // real one to get the other error.
    short probe[1] = {0};
    EXPECT_EQ(eg_analyze_phrase(0, "abc", nullptr, probe), EG_ERR_NOT_INITIALISED);
    InitEngine();
    // Three runs of script: three phrases.
    const char* text = "abc\x82\xA0\x82\xA2" "def";
    std::vector<short> all(1 + 3 * 40, 0);
    // The first element is the room in spans on the way in and the number found on the way out.
    // Triples of id, first and last follow, so span i has its first at 2 + 3i and its last at 3 +
    // 3i. The text has 10 bytes, hence the limit on last.
    all[0] = 40;
    ASSERT_EQ(eg_analyze_phrase(0, text, nullptr, all.data()), EG_OK);
    const int count = all[0];
    ASSERT_GE(count, 3);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const short first = all[static_cast<std::size_t>(2 + 3 * i)];
        const short last = all[static_cast<std::size_t>(3 + 3 * i)];
        EXPECT_GE(first, 0);
        EXPECT_GE(last, first);
        EXPECT_LT(last, 10);
    }

    // Room for two spans, when at least three were found. The filler value shows whether a span
    // was written, while the count is still reported in full.
    std::vector<short> small(1 + 3 * 2, 0x7777);
    small[0] = 2;
    EXPECT_EQ(eg_analyze_phrase(0, text, nullptr, small.data()), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(small[0], count);
    EXPECT_EQ(small[1], 0x7777) << "no span written";
}

TEST_F(AnalysisInterfaceTest, CallerSpansBecomeStartAndEndMarksForTheMorphology)
{
    InitEngine();
    // The leading 2 is the number of spans. The last position is inclusive, so the end mark falls
    // one after it: 1 to 2 gives a start mark (kind 1) at 1 and an end mark (kind 5) at 3.
    const short spans[] = {2, 1, 1, 2, 2, 4, 5};  // {id, first, last}: [1, 3) and [4, 6)
    char output[100];
    int size = sizeof output;
    ASSERT_GE(eg_translate(1, 0, "abcdefgh", &size, output, const_cast<short*>(spans)), 1);
    std::vector<std::pair<int, int>> marks;
    for (const BoundaryMark& mark : Hooks().boundaryMarks)
        marks.emplace_back(mark.kind, mark.position);
    EXPECT_EQ(marks, (std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {1, 4}, {5, 6}}));
}

}  // namespace
