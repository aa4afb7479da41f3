/*
 * Drives eg_translate_one and eg_translate through the test stages and checks the status, the
 * caller's buffer and the job left behind. A test sets hooks or span arrays, translates, then
 * inspects g_currentJob, which stays after a successful translation and is null after a failed
 * one. The fixture starts the engine before each test. With these stages "abc" comes out as "Abc",
 * which most expected texts build on.
 */
#include "EngineFixture.h"

#include "api/JEEngine.h"
#include "pipeline/JEException.h"
#include "pipeline/JEJob.h"

#include <new>
#include <tuple>

namespace {

class TranslationDriverTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        InitEngine();
    }
};

// A JEException passes its own code on, while other exceptions, missing stage results and a failed
// assembly all become -1003. The numbers are written out because a check against the constants
// would still pass if a constant changed its value.
TEST_F(TranslationDriverTest, EveryStageFailureBecomesItsStatusAndLeavesNoJob)
{
    struct Case {
        const char* label;
        std::function<void(StageHooks&)> arrange;
        int expected;
    };
    const std::vector<Case> cases = {
        {"analysis limits", [](StageHooks& h) { h.duringAnalysis = [] { throw JEException{EG_ERR_ANALYSIS_LIMIT}; }; }, -4000},
        {"stopped by the callback (1)", [](StageHooks& h) { h.duringAnalysis = [] { throw JEException{EG_ERR_STOPPED}; }; }, -3000},
        {"stopped by the callback (2)", [](StageHooks& h) { h.duringAnalysis = [] { throw JEException{EG_ERR_STOPPED_OTHER}; }; }, -3001},
        {"stage code before the analyzer owns the result", [](StageHooks& h) { h.beforeHandover = [] { throw JEException{-4000}; }; }, -4000},
        {"out of memory before the analyzer owns the result", [](StageHooks& h) { h.beforeHandover = [] { throw std::bad_alloc(); }; }, -1003},
        {"foreign exception", [](StageHooks& h) { h.duringAnalysis = [] { throw 7; }; }, -1003},
        {"no morphemes", [](StageHooks& h) { h.noMorphemes = true; }, -1003},
        {"no phrase tree", [](StageHooks& h) { h.noTree = true; }, -1003},
        {"no English tree", [](StageHooks& h) { h.noEnglish = true; }, -1003},
        {"no word list", [](StageHooks& h) { h.noWordList = true; }, -1003},
        {"result text not assembled", [](StageHooks& h) { h.assembleResult = -5; }, -1003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string output;
        // A success comes first so that a job exists; only then does the null g_currentJob below
        // show that the failing call dropped it.
        ASSERT_EQ(TranslateOne("abc", 16, output), 0);
        ASSERT_NE(g_currentJob, nullptr);
        AddMessage("left from before");
        c.arrange(Hooks());
        EXPECT_EQ(TranslateOne("abc def", 16, output), c.expected);
        EXPECT_EQ(output, "");
        EXPECT_EQ(g_currentJob, nullptr);
        char messages[8];
        EXPECT_EQ(ReadMessages(messages, sizeof messages), 1);
        int size = 64;
        // Filled beforehand, so the NUL found later must have been written by the failing call.
        char candidates[64] = "x";
        EXPECT_EQ(eg_translate(1, 0, "abc", &size, candidates, nullptr), c.expected);
        EXPECT_EQ(candidates[0], '\0');
        // A hook left in place would make the next case fail in its opening translation, which has
        // to succeed.
        ResetStageHooks();
    }
}

// A sentence of more phrases than the analyzer's pool holds ends in the analysis limit status.
TEST_F(TranslationDriverTest, MorePhrasesThanThePoolHoldsGiveTheLimitStatus)
{
    std::string text;
    // Each "a" is a run of its own between spaces, so the morphology yields 2,600 nodes.
    for (int i = 0; i < 2600; ++i)
        text += "a ";
    int size = 64;
    char output[64] = "x";
    EXPECT_EQ(eg_translate(1, 0, text.c_str(), &size, output, nullptr), EG_ERR_ANALYSIS_LIMIT);
    EXPECT_EQ(output[0], '\0');
    std::string small;
    EXPECT_EQ(TranslateOne("abc def", 16, small), 0) << "the engine goes on";
}

TEST_F(TranslationDriverTest, EmptySourceFailsInThePipeline)
{
    std::string output;
    EXPECT_EQ(TranslateOne("", 16, output), EG_ERR_PIPELINE);
    // Spaces alone give no morpheme nodes, just like the empty text, so both end in the same
    // status.
    EXPECT_EQ(TranslateOne("   ", 16, output), EG_ERR_PIPELINE);
}

TEST_F(TranslationDriverTest, TranslateOneNeverWritesPastItsBuffer)
{
    // "Abc def" needs 8 bytes with its NUL.
    struct Case {
        int size;
        int expected;
        const char* output;
    };
    // Size 8 fits exactly. At 7 the caller gets an empty string and not a shortened one, yet the
    // job keeps the full text.
    const Case cases[] = {{64, 0, "Abc def"}, {8, 0, "Abc def"}, {7, EG_ERR_BUFFER_SIZE, ""}, {1, EG_ERR_BUFFER_SIZE, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string output;
        EXPECT_EQ(TranslateOne("abc def", c.size, output), c.expected);
        EXPECT_EQ(output, c.output);
        ASSERT_NE(g_currentJob, nullptr) << "the translation itself succeeded";
        EXPECT_EQ(g_currentJob->resultText, "Abc def");
    }
}

TEST_F(TranslationDriverTest, TranslateOneWithSizeZeroTranslatesWithoutWriting)
{
    char byte = '#';
    EXPECT_EQ(eg_translate_one(0, "abc", nullptr, 0, &byte, nullptr, nullptr), 0);
    // The pointer was valid but the size 0, so the byte must be untouched. The last call turns
    // this round, with a size but no buffer, and succeeds too.
    EXPECT_EQ(byte, '#');
    ASSERT_NE(g_currentJob, nullptr);
    EXPECT_EQ(g_currentJob->resultText, "Abc");
    EXPECT_EQ(eg_translate_one(0, "abc", nullptr, 64, nullptr, nullptr, nullptr), 0);
}

TEST_F(TranslationDriverTest, CandidatesAreNulSeparatedAndNeverOverrunTheBuffer)
{
    Hooks().resultCount = 2;
    // A later result's extra phrase stands at the top beside the sentence; once the result is finished
    // the placeholder copula over "abc" is gone, so no clauses are joined: the two phrases read side by side.
    const std::string all("Abc\0Abc alt1\0\0", 14);
    struct Case {
        int candidates;
        int size;
        int expected;
        int sizeAfter;
        std::string output;
    };
    // The size counts a NUL after each candidate and one more at the end: "Abc" takes 4, "Abc
    // alt1" takes 9, and the last NUL makes 14. For "Abc" alone it is 4 + 1 = 5.
    const Case cases[] = {
        {3, 64, 2, 14, all},                      // fewer results than candidates asked for
        {3, 14, 2, 14, all},                      // exact fit
        {3, 13, EG_ERR_BUFFER_SIZE, 14, ""},      // one byte short: the size needed comes back
        {3, 0, EG_ERR_BUFFER_SIZE, 14, ""},       // asking for the size
        {1, 64, 1, 5, std::string("Abc\0\0", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.candidates << " candidates, size " << c.size);
        // Sixteen guard bytes follow the size the engine is told; they must still be '#'
        // afterwards.
        std::string buffer(static_cast<std::size_t>(c.size) + 16, '#');
        // A fresh copy for each row, since the call overwrites it with the bytes used or, when the
        // buffer is too small, the bytes needed.
        int size = c.size;
        EXPECT_EQ(eg_translate(c.candidates, 0, "abc", &size, buffer.data(), nullptr), c.expected);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(c.size)), std::string(16, '#'));
        if (c.expected > 0) {
            EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(size)), c.output);
        } else if (c.size > 0) {
            EXPECT_EQ(buffer[0], '\0');
        }
    }
    // The value comes from the last row, which asked for one candidate.
    EXPECT_EQ(Hooks().candidateCount, 1);
}

TEST_F(TranslationDriverTest, LastCandidateStaysCurrentAfterSeveral)
{
    Hooks().resultCount = 3;
    int size = 64;
    char output[64];
    ASSERT_EQ(eg_translate(3, 0, "abc", &size, output, nullptr), 3);
    EXPECT_EQ(Hooks().candidateCount, 3);
    ASSERT_NE(g_currentJob, nullptr);
    // Result 2 is the last of the three, and its extra phrase is "alt2".
    EXPECT_EQ(g_currentJob->resultText, "Abc alt2");
}

// A candidate whose regeneration throws is skipped like one whose regeneration fails: its text is
// the one built before it, and nothing escapes eg_translate.
TEST_F(TranslationDriverTest, CandidateThatThrowsWhileRegeneratedKeepsThePreviousText)
{
    Hooks().resultCount = 3;
    int generations = 0;
    Hooks().duringGeneration = [&generations] {
        // One generation runs per candidate, so the second throw falls on the second candidate:
        // the output repeats "Abc" and goes on with "Abc alt2". The sizes are 4 + 4 + 9 + 1 = 18.
        if (++generations == 2)
            throw JEException{EG_ERR_ANALYSIS_LIMIT};
    };
    int size = 64;
    char output[64];
    int result = 0;
    EXPECT_NO_THROW(result = eg_translate(3, 0, "abc", &size, output, nullptr));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(std::string(output, static_cast<std::size_t>(size)), std::string("Abc\0Abc\0Abc alt2\0\0", 18));

    generations = 0;
    Hooks().duringGeneration = [&generations] {
        if (++generations == 2)
            throw std::bad_alloc();
    };
    // The first call changed size to 18, so it is set again.
    size = 64;
    EXPECT_NO_THROW(result = eg_translate(2, 0, "abc", &size, output, nullptr));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(std::string(output, static_cast<std::size_t>(size)), std::string("Abc\0Abc\0\0", 9));
}

using Span = std::tuple<int, unsigned, unsigned>;  // id, start, length

struct EscapeCase {
    const char* label;
    std::string source;
    // The array starts with the number of spans, followed by id, first byte and last byte for
    // each. The last byte is inclusive: {1, 5, 0, 1} is one span of id 5 that becomes start 0,
    // length 2.
    std::vector<short> callerSpans;  // caller span array, empty for none
    std::string working;
    bool keepCase;
    std::vector<Span> spans;
    // Pairs of start and exclusive end, laid flat: a span at 1 of length 3 gives {1, 4}.
    std::vector<int> masked;
};

TEST_F(TranslationDriverTest, InputEscapesBecomeSpacesSpansAndMasks)
{
    // An escape is replaced by as many spaces as it had bytes, so offsets in the working text
    // match the source. In "\{a\}" the phrase starts at 2 and has length 3, since the closing
    // brace's two spaces belong to it. An untranslated range is overwritten with z, brackets
    // included. A caller span reaching past the text is cut: 4 to 9 in six bytes leaves length 2.
    const std::vector<EscapeCase> cases = {
        {"keep case at the start", "\\Cabc", {}, "  abc", true, {}, {}},
        {"keep case elsewhere stays", "a\\Cbc", {}, "a\\Cbc", false, {}, {}},
        {"untranslated range is masked", "\\[ab\\]c", {}, "zzzzzzc", false, {{1000, 0, 6}}, {0, 6}},
        {"opening bracket without closing", "\\[abc", {}, "\\[abc", false, {}, {}},
        {"phrase braces", "\\{a\\}", {}, "  a  ", false, {{0, 2, 3}}, {}},
        {"nested phrase braces", "\\{\\{a\\}b\\}", {}, "    a  b  ", false, {{0, 2, 8}, {0, 4, 3}}, {}},
        {"closing brace alone", "a\\}b", {}, "a\\}b", false, {}, {}},
        {"other escape is kept", "\\xa", {}, "\\xa", false, {}, {}},
        // ソ ends in the byte 0x5C: it is a trail byte, not a backslash.
        {"trail byte 0x5C is no escape", "\x83\x5C[ab\\]", {}, "\x83\x5C[ab\\]", false, {}, {}},
        {"caller spans turn escapes off", "\\{a\\}", {1, 5, 0, 1}, "\\{a\\}", false, {{5, 0, 2}}, {}},
        {"caller span of class 1 is masked", "abcdef", {1, 1000, 1, 3}, "azzzef", false, {{1000, 1, 3}}, {1, 4}},
        {"caller span of class 12 is masked", "abcdef", {1, 12, 4, 9}, "abcdzz", false, {{12, 4, 2}}, {4, 6}},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<short> spans = c.callerSpans;
        std::string output;
        char buffer[64];
        // Escapes are read only when no span array is given, so an empty vector has to be passed
        // as null.
        ASSERT_EQ(eg_translate_one(0, c.source.c_str(), nullptr, sizeof buffer, buffer, spans.empty() ? nullptr : spans.data(),
                                   nullptr),
                  0);
        ASSERT_NE(g_currentJob, nullptr);
        EXPECT_EQ(g_currentJob->workingText, c.working);
        EXPECT_EQ(g_currentJob->keepCase, c.keepCase);
        std::vector<Span> working;
        for (const PhraseSpan& s : g_currentJob->workingSourceSpans.spans)
            working.emplace_back(s.id, s.start, s.length);
        EXPECT_EQ(working, c.spans);
        EXPECT_EQ(g_currentJob->maskedRanges, c.masked);
    }
}

TEST_F(TranslationDriverTest, KeepCaseLeavesTheFirstLetterAsGenerated)
{
    std::string output;
    ASSERT_EQ(TranslateOne("\\Cabc", 16, output), 0);
    // Without the escape the result would be "Abc"; the two spaces that replace it do not show in
    // the output either.
    EXPECT_EQ(output, "abc");
}

// A source of n two-byte phrases "ab" and a target of n phrases "xy", paired span by span.
struct PairedText {
    // For n = 2 the texts are "aaaa" and "xxxx", and both arrays hold {2, 1, 0, 1, 2, 2, 3}: the
    // count, then id, first and last byte of each span. Positions are stored as short, so 2 * n
    // must stay within its range.
    explicit PairedText(int n)
    {
        source.assign(static_cast<std::size_t>(2 * n), 'a');
        target.assign(static_cast<std::size_t>(2 * n), 'x');
        sourceSpans.push_back(static_cast<short>(n));
        targetSpans.push_back(static_cast<short>(n));
        for (int i = 0; i < n; ++i) {
            for (auto* spans : {&sourceSpans, &targetSpans}) {
                spans->push_back(static_cast<short>(i + 1));
                spans->push_back(static_cast<short>(2 * i));
                spans->push_back(static_cast<short>(2 * i + 1));
            }
        }
    }
    std::string source, target;
    std::vector<short> sourceSpans, targetSpans;
};

TEST_F(TranslationDriverTest, MoreThanAHundredSpanPairsAreRefused)
{
    // The two sides of the limit: 100 pairs are translated and all become segments, 101 are
    // refused and leave no job.
    for (const int n : {100, 101}) {
        SCOPED_TRACE(n);
        PairedText text(n);
        char output[512];
        const int result = eg_translate_one(0, text.source.c_str(), text.target.c_str(), sizeof output, output,
                                            text.sourceSpans.data(), text.targetSpans.data());
        EXPECT_EQ(result, n == 100 ? 0 : EG_ERR_TOO_MANY_SPANS);
        EXPECT_EQ(g_currentJob != nullptr, n == 100);
        if (n == 100) {
            EXPECT_EQ(g_currentJob->segmentCount, 100);
        }
    }
}

// A pre-segmented translation runs through the caller segmentation: the working text keeps only the
// segments, each segment must end in a noun of the analysis, and the result must be the template
// with only its segments replaced. Either check failing fails the translation.
TEST_F(TranslationDriverTest, SegmentedTranslationFailsWhenTrimmingOrSpanMappingFails)
{
    struct Case {
        const char* label;
        std::string source;
        std::string target;
        std::vector<short> sourceSpans;
        std::vector<short> targetSpans;
        int expected;
        std::string output;
    };
    // In the first row the segments cover the whole template, so nothing fixed has to survive. In
    // the last row "X" and "Y" are the segments and the ", " between them is fixed text that the
    // result must keep.
    const Case cases[] = {
        {"segments trimmed and mapped", "aaaa", "xxxx", {2, 1, 0, 1, 2, 2, 3}, {2, 1, 0, 1, 2, 2, 3}, 0, "Aaaa"},
        // The second segment is a hiragana run: a verb cannot end a nominal segment.
        {"trimming fails", "ab \x82\xA0", "xy", {2, 1, 0, 1, 2, 3, 4}, {2, 1, 0, 0, 2, 1, 1}, EG_ERR_PIPELINE, ""},
        {"result does not map onto the target", "abc def ghi", "X, Y", {2, 1, 0, 2, 2, 8, 10}, {2, 1, 0, 0, 2, 3, 3},
         EG_ERR_PIPELINE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Copied because the call takes modifiable arrays and writes the target spans back.
        std::vector<short> sourceSpans = c.sourceSpans;
        std::vector<short> targetSpans = c.targetSpans;
        char output[64] = "x";
        EXPECT_EQ(eg_translate_one(0, c.source.c_str(), c.target.c_str(), sizeof output, output, sourceSpans.data(),
                                   targetSpans.data()),
                  c.expected);
        EXPECT_EQ(g_currentJob != nullptr, c.expected == 0);
        EXPECT_EQ(output, c.output);
        if (c.expected == 0) {
            EXPECT_TRUE(Hooks().analysedSegmented);
            EXPECT_EQ(g_currentJob->workingText, "aaaa");
        }
    }
}

TEST_F(TranslationDriverTest, TargetSpansComeBackLimitedByTheSourceCount)
{
    PairedText text(3);
    // Only the counts change; the third triple stays in both arrays but lies beyond the count.
    text.sourceSpans[0] = 2;  // only the first two source spans are passed
    text.target.resize(4);    // and the template holds only their segments
    std::vector<short> targetSpans = text.targetSpans;
    targetSpans[0] = 2;
    char output[64];
    ASSERT_EQ(eg_translate_one(0, text.source.c_str(), text.target.c_str(), sizeof output, output,
                               text.sourceSpans.data(), targetSpans.data()),
              0);
    EXPECT_EQ(targetSpans[0], 2);
    // Two spans of three values follow the count. They give the places of the segments in the
    // result, bytes 0 to 1 and 2 to 3.
    EXPECT_EQ((std::vector<short>(targetSpans.begin() + 1, targetSpans.begin() + 7)),
              (std::vector<short>{1, 0, 1, 2, 2, 3}));
    ASSERT_NE(g_currentJob, nullptr);
    EXPECT_TRUE(g_currentJob->PrepareResult());
}

TEST_F(TranslationDriverTest, PairedSpansNamingAnEntityAreNotPrepared)
{
    PairedText text(2);
    // Changes the id of the first source span while its target span keeps id 1. The translation
    // still succeeds; only PrepareResult answers false.
    text.sourceSpans[1] = 903;
    char output[64];
    ASSERT_EQ(eg_translate_one(0, text.source.c_str(), text.target.c_str(), sizeof output, output,
                               text.sourceSpans.data(), text.targetSpans.data()),
              0);
    EXPECT_FALSE(g_currentJob->PrepareResult());
    ASSERT_EQ(eg_translate_one(0, "abc", nullptr, sizeof output, output, text.sourceSpans.data(), nullptr), 0);
    EXPECT_FALSE(g_currentJob->PrepareResult()) << "spans without a target have no references";
}

}  // namespace
