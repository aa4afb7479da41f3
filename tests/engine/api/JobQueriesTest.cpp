/*
 * Drives the job queries of the engine's C interface from the bare state through translated,
 * saved, edited and damaged jobs. A translation makes a current job, eg_getinfo packs it into a
 * block, and eg_setinfo brings it back or fits it to changed texts; the other queries then read
 * that current job. The job is shared state inside the engine, so the order of calls in a test
 * decides what a query answers. Two tests of the variable-length integers come first, because the
 * block's word array is stored in that form.
 */
#include "EngineFixture.h"

#include "api/JobInfoBlock.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// C linkage makes the name match the symbol of the C source; with a C++ declaration the call would
// not link.
extern "C" int job_queries_from_c(int* results);

namespace {

class JobQueriesTest : public EngineFixture {
protected:
    // The three script runs of this text become three phrases.
    static constexpr const char* kText = "abc\x82\xA0\x82\xA2" "def";

    // Leaves the translated text as the current job, which is the state the later queries depend
    // on. A failing code is recorded, but the calling test goes on.
    std::string Translate(const char* text)
    {
        char out[1024];
        EXPECT_EQ(eg_translate_one(0, text, nullptr, sizeof out, out, nullptr, nullptr), 0);
        return out;
    }

    // Takes a block of the current job and shrinks the vector to the returned length, so that
    // later size arguments and comparisons cover just the used bytes.
    std::vector<char> Info()
    {
        std::vector<char> block(64000);
        const int length = eg_getinfo(block.data(), static_cast<int>(block.size()), nullptr, nullptr);
        EXPECT_GT(length, 0);
        // A negative error code would become a huge size once cast to size_t; clamping it to 0
        // gives an empty block after the failure is recorded.
        block.resize(static_cast<std::size_t>(std::max(length, 0)));
        return block;
    }

    // Reads the text back from the engine and not from the string Translate returned, so it shows
    // which job and candidate are current now.
    static std::string ResultText()
    {
        char out[1024];
        EXPECT_EQ(eg_gettrntxt(sizeof out, out), 0);
        return out;
    }
};

// The leading bits of the first byte give the length: 0 for one byte, 10 for two, 110 for three
// and 1110 for four, with the rest of the value following high byte first. 128 becomes 0x80 0x80,
// and 16384, which is 0x4000, becomes 0xC0 0x40 0x00.
TEST(VarIntTest, ValuesTakeTheirDocumentedBytesAndReadBack)
{
    // The value read back has its own field because encoding can lose information: the four-byte
    // form keeps the low 24 bits, so 0x12345678 returns as 0x345678, and -5 is stored as the
    // single byte 0xFF, which reads as -1.
    struct Case {
        std::int32_t value;
        std::vector<unsigned char> bytes;
        std::int32_t readBack;
    };
    const Case cases[] = {
        {0, {0x00}, 0},
        {127, {0x7F}, 127},
        {128, {0x80, 0x80}, 128},
        {16383, {0xBF, 0xFF}, 16383},
        {16384, {0xC0, 0x40, 0x00}, 16384},
        {2097151, {0xDF, 0xFF, 0xFF}, 2097151},
        {2097152, {0xE0, 0x20, 0x00, 0x00}, 2097152},
        {0x12345678, {0xE0, 0x34, 0x56, 0x78}, 0x345678},
        {-5, {0xFF}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        unsigned char buffer[8] = {};
        // The encoder returns the position after its last byte. Eight bytes leave room beyond the
        // longest form, which takes four.
        const unsigned char* end = EncodeVarInt(buffer, c.value);
        EXPECT_EQ(std::vector<unsigned char>(static_cast<const unsigned char*>(buffer), end), c.bytes);
        EXPECT_EQ(VarIntSize(c.value), c.bytes.size());
        const unsigned char* p = buffer;
        std::int32_t value = 0;
        ASSERT_TRUE(DecodeVarInt(p, end, value));
        EXPECT_EQ(value, c.readBack);
        EXPECT_EQ(p, end);
        // Cut by one byte, the integer is not read and the cursor stays.
        p = buffer;
        // For the one-byte rows end - 1 equals buffer, so this line also covers decoding from an
        // empty range.
        EXPECT_FALSE(DecodeVarInt(p, end - 1, value));
        EXPECT_EQ(p, buffer);
    }
}

TEST(VarIntTest, ACountedListIsSkippedOnlyWhenItAndItsTextLieInside)
{
    // The count 3 is followed by 1, 128 in two bytes and -1, which makes five bytes of list. The
    // text "ab" with its NUL takes three more, so the second text starts at offset 8.
    const unsigned char list[] = {3, 1, 0x80, 0x80, 0xFF, 'a', 'b', 0, 'c', 0};
    const unsigned char* afterList = nullptr;
    const unsigned char* afterText = nullptr;
    ASSERT_TRUE(SkipVarIntList(list, list + sizeof list, afterList, afterText));
    EXPECT_EQ(afterList, list + 5);
    EXPECT_EQ(afterText, list + 8);
    // Seven bytes reach to the 'b' and stop before the NUL; three bytes end after the first half
    // of the two-byte 128.
    EXPECT_FALSE(SkipVarIntList(list, list + 7, afterList, afterText)) << "text without its NUL";
    EXPECT_FALSE(SkipVarIntList(list, list + 3, afterList, afterText)) << "list cut inside a value";
    // The count byte 0xFF decodes as -1, and a negative count is refused instead of being taken as
    // an empty list.
    const unsigned char negative[] = {0xFF, 0};
    EXPECT_FALSE(SkipVarIntList(negative, negative + 2, afterList, afterText));
}

// InitEngine is left out on purpose of the expected codes: they are those of an engine that has
// not been set up. Entries match the C calls by position, so a call added or moved there needs the
// same change here.
TEST_F(JobQueriesTest, ACCallerReachesEveryJobQuery)
{
    int results[32] = {};
    const int n = job_queries_from_c(results);
    const std::vector<int> expected = {
        EG_ERR_NO_JOB,           // eg_getinfo
        EG_ERR_ARGUMENT,         // eg_setinfo, null text
        EG_ERR_REFUSED,          // eg_setinfo, empty block, no job to fit
        EG_ERR_NOT_INITIALISED,  // eg_setinfo, a block to restore
        EG_ERR_NO_JOB,           // eg_getequiv
        EG_ERR_NO_JOB,           // eg_getallequiv
        EG_ERR_NO_JOB,           // eg_getword
        EG_ERR_NO_JOB,           // eg_setword
        EG_ERR_NO_JOB,           // eg_settran
        EG_ERR_NO_JOB,           // eg_gettrntxt
        0,                       // eg_setlearn
        0,                       // eg_canlearn
        EG_ERR_NO_JOB,           // eg_gethinshi
        EG_ERR_REFUSED,          // eg_sethinshi
        EG_ERR_NOT_INITIALISED,  // eg_sent_search_dict
        EG_ERR_NOT_INITIALISED,  // eg_guess_allequiv
        EG_ERR_NO_JOB,           // eg_dellearn
        0,                       // eg_learndic_ready
        0,                       // eg_separate_sentence, null: statistics reset
        EG_ERR_NOT_INITIALISED,  // eg_translate_multi
        EG_ERR_NO_JOB,           // eg_getinfl
        EG_ERR_NO_JOB,           // eg_setinfl
        EG_ERR_NO_JOB,           // eg_get_word_combination
    };
    // Building the vector from n results makes the comparison fail on a different number of calls
    // as well as on a different code.
    EXPECT_EQ(std::vector<int>(results, results + n), expected);
}

// Asks first without an engine and then with an engine but no translation; both give the same
// code. After that it tries the sizes on each side of the limit, 56 refused and 57 accepted.
TEST_F(JobQueriesTest, InfoNeedsAJobAndRoomForItsFixedFields)
{
    char block[256];
    EXPECT_EQ(eg_getinfo(block, sizeof block, nullptr, nullptr), EG_ERR_NO_JOB);
    InitEngine();
    EXPECT_EQ(eg_getinfo(block, sizeof block, nullptr, nullptr), EG_ERR_NO_JOB);
    Translate(kText);
    // The 64 marked bytes are seven more than the accepted size, so a write past byte 56 shows up
    // as a changed '#'.
    std::string small(64, '#');
    EXPECT_EQ(eg_getinfo(small.data(), 56, nullptr, nullptr), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(small, std::string(64, '#')) << "nothing written";
    // At the smallest size the word parts are left out but the block stays inside its buffer.
    const int length = eg_getinfo(small.data(), 57, nullptr, nullptr);
    ASSERT_GT(length, 0);
    EXPECT_LE(length, 57);
    EXPECT_EQ(small.substr(57), std::string(7, '#'));
    // Each part starts with a two-byte length. With the first part empty, the second length
    // follows directly at offset 2, so both together are the first four bytes.
    EXPECT_EQ(small.substr(0, 4), std::string(4, '\0')) << "both part lengths 0";
}

// Parses the first part by hand in the order it is laid out: a two-byte length with the high byte
// first, the counted integer list, the source text with its NUL, and the result text with its NUL.
// Padding keeps the part's length even.
TEST_F(JobQueriesTest, InfoTextPartHoldsTheWordArrayAndBothTexts)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> block = Info();
    const auto* p = reinterpret_cast<const unsigned char*>(block.data());
    const int l1 = (p[0] << 8) | p[1];
    ASSERT_GE(l1, 5);
    EXPECT_EQ(l1 % 2, 0);
    const unsigned char* afterList = nullptr;
    const unsigned char* afterText = nullptr;
    ASSERT_TRUE(SkipVarIntList(p + 2, p + 2 + l1, afterList, afterText));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(afterList)), kText);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(afterText)), result);
    // The array's header: W records, 0, 14, then its offsets and its size.
    const unsigned char* q = p + 2;
    std::int32_t n = 0;
    std::vector<std::int32_t> values;
    ASSERT_TRUE(DecodeVarInt(q, afterList, n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t v = 0;
        ASSERT_TRUE(DecodeVarInt(q, afterList, v));
        values.push_back(v);
    }
    // The header fields are read by index below, so the test must stop here if fewer than seven
    // values came out.
    ASSERT_GE(values.size(), 7u);
    const std::int32_t w = values[0];
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 14);
    // Offsets count two bytes per value, whatever the packed size is. Seven header values take 14
    // bytes and each record another 14, so three records end at (3 + 1) * 14 = 56. The source text
    // is placed behind the array's 2 * n bytes, and the result behind the source and its NUL.
    EXPECT_EQ(values[3], (w + 1) * 14);
    EXPECT_EQ(values[5], 2 * n);
    EXPECT_EQ(values[6], 2 * n + static_cast<std::int32_t>(std::string(kText).size()) + 1);
    EXPECT_EQ(values.back(), w - 1) << "the array ends with the record numbers";
}

// Fixes the block byte for byte, so a change in the layout, in an integer's packing or in the
// analysis result fails here. Blocks are meant to be read back by eg_setinfo, and the reader has
// to follow the same order.
TEST_F(JobQueriesTest, GoldenBlockOfATwoWordSentence)
{
    InitEngine();
    Translate("abc\x82\xA0\x82\xA2");  // two runs of script: two words
    const std::vector<char> block = Info();
    // The header checks out against the content: 7 header values, 3 records of 7, 8 range values
    // and 3 record numbers make 39. In two-byte units the records end at 56 (0x38), the ranges at
    // 72 (0x48) and the array at 78 (0x4E); the source adds 8 bytes, which puts the result at 86
    // (0x56). The ranges are pairs of start and length: 0+3 and 0+3 for the first word, 3+4 and
    // 4+4 for the second, whose target starts after the added space.
    const std::vector<unsigned char> golden = {
        0x00, 0x3A,  // text part: 58 bytes
        0x27,        // 39 values: header of 7
        0x03, 0x00, 0x0E, 0x38, 0x48, 0x4E, 0x56,
        0x00, 0x00, 0x00, 0x01, 0x02, 0xFF, 0x81, 0x00,  // the root: two children, code 0x100
        // "abc": one source and one target range; its head's pattern is the first (0): the analysis
        // chose the head's translation
        0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x10,
        0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x21,
        0x00, 0x03, 0x00, 0x03, 0x03, 0x04, 0x04, 0x04,  // four ranges
        0x00, 0x01, 0x02,                                // the record numbers
        'a', 'b', 'c', 0x82, 0xA0, 0x82, 0xA2, 0x00,     // the source
        'A', 'b', 'c', ' ', 0x82, 0xA0, 0x82, 0xA2, 0x00,  // the result (58 bytes: even, no padding)
        0x00, 0x00,  // no equivalents part: the translated list's equivalents are not fixed
        0x00, 0x00,  // no target text
        0x00, 0x80, 0xF2, 0x64, 0x02, 0x00, 0x10, 0x03, 0x21,  // mode, cost 242, 100, two hints
        0x00, 0x00,  // two zero bytes
        0x00,        // the empty message list
    };
    EXPECT_EQ(std::vector<unsigned char>(block.begin(), block.end()), golden);
}

// Neither text differs from the block's own and the job is still current, so the call has to
// succeed and leave the result text as it was.
TEST_F(JobQueriesTest, SetInfoWithTheCurrentJobsBlockKeepsIt)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> block = Info();
    EXPECT_EQ(eg_setinfo(kText, result.c_str(), block.data(), static_cast<int>(block.size()), nullptr, nullptr), 0);
    EXPECT_EQ(ResultText(), result);
}

TEST_F(JobQueriesTest, SetInfoReplaysTheSavedSentenceAfterAnother)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> block = Info();
    // The word number is kept before the next translation replaces the job; comparing it later
    // shows that the words came back and not just the text.
    const int word = eg_getequiv(0, 0, nullptr);
    Translate("xyz");
    ASSERT_EQ(eg_setinfo(kText, result.c_str(), block.data(), static_cast<int>(block.size()), nullptr, nullptr), 0);
    EXPECT_EQ(ResultText(), result);
    EXPECT_EQ(eg_getequiv(0, 0, nullptr), word) << "the restored job answers for its words";
}

// The block still describes the unedited source, so eg_setinfo has to find what changed and move
// the stored word ranges to match the texts it is given.
TEST_F(JobQueriesTest, SetInfoFitsTheJobToEditedTexts)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> block = Info();
    unsigned char before[64] = {};
    // Byte 3 is where the second run begins, right after "abc". With two bytes in front, the same
    // word is asked for at byte 5.
    const int word = eg_getequiv(0, 3, before);
    ASSERT_GE(word, 0);
    // Two bytes put in front of the source move its words by two.
    const std::string editedSource = std::string("zz") + kText;
    ASSERT_EQ(eg_setinfo(editedSource.c_str(), result.c_str(), block.data(), static_cast<int>(block.size()), nullptr,
                         nullptr),
              0);
    unsigned char after[64] = {};
    EXPECT_EQ(eg_getequiv(0, 5, after), word);
    std::uint16_t startBefore = 0;
    std::uint16_t startAfter = 0;
    // The source start is the third 16-bit field of the answer, at byte 4. Copying it out avoids
    // reading a uint16_t through a pointer into a byte array.
    std::memcpy(&startBefore, before + 4, 2);
    std::memcpy(&startAfter, after + 4, 2);
    EXPECT_EQ(startAfter, startBefore + 2);
}

// Goes round twice: the first block is fitted to edited texts, a new block is taken from the
// edited job, and that one is restored after another translation has replaced the job.
TEST_F(JobQueriesTest, AnEditedJobsBlockCarriesItsWordsAndRestoresWithoutTranslating)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> block = Info();
    const std::string editedSource = std::string("zz") + kText;
    const std::string editedResult = "Q " + result;
    ASSERT_EQ(eg_setinfo(editedSource.c_str(), editedResult.c_str(), block.data(), static_cast<int>(block.size()),
                         nullptr, nullptr),
              0);
    const std::vector<char> edited = Info();
    const auto* p = reinterpret_cast<const unsigned char*>(edited.data());
    const int l1 = (p[0] << 8) | p[1];
    // The second part's length stands right behind the first part, at 2 + l1, and again has its
    // high byte first.
    const int l2 = (p[2 + l1] << 8) | p[3 + l1];
    ASSERT_GT(l2, 0) << "the edited words travel in the equivalents part";
    // Position 4 of the edited result is position 2 of the old one, because "Q " moved the
    // translation by two.
    const int word = eg_getequiv(1, 4, nullptr);
    Translate("xyz");
    // The hook turns an analysis into a test failure. It must be set after the translation of
    // "xyz", which would otherwise trip it.
    Hooks().duringAnalysis = [] { ADD_FAILURE() << "restoring translated"; };
    ASSERT_EQ(eg_setinfo(editedSource.c_str(), editedResult.c_str(), edited.data(), static_cast<int>(edited.size()),
                         nullptr, nullptr),
              0);
    EXPECT_EQ(eg_getequiv(1, 4, nullptr), word);
    // The equivalents part cut inside gives -4003.
    std::vector<char> cut(edited.begin(), edited.begin() + 4 + l1 + l2 / 2);
    EXPECT_EQ(eg_setinfo(editedSource.c_str(), editedResult.c_str(), cut.data(), static_cast<int>(cut.size()), nullptr,
                         nullptr),
              EG_ERR_PAIR_APPLY);
}

// The null checks run before InitEngine and still give the argument error, so they take precedence
// over the engine's state. With a length of 0 the outcome depends on the current job: refused
// without one, accepted once there is a translation.
TEST_F(JobQueriesTest, SetInfoArgumentsAndAnEmptyBlock)
{
    const char block[4] = {};
    EXPECT_EQ(eg_setinfo(nullptr, "", block, 4, nullptr, nullptr), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_setinfo("", nullptr, block, 4, nullptr, nullptr), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_setinfo("", "", nullptr, 4, nullptr, nullptr), EG_ERR_ARGUMENT);
    InitEngine();
    EXPECT_EQ(eg_setinfo("a", "b", block, 0, nullptr, nullptr), EG_ERR_REFUSED) << "nothing to fit without a job";
    const std::string result = Translate(kText);
    EXPECT_EQ(eg_setinfo(kText, result.c_str(), block, 0, nullptr, nullptr), 0) << "only fits the current job";
    EXPECT_EQ(ResultText(), result);
}

// A damaged block may be accepted or refused, but its code must belong to a fixed set and the call
// must come back. Blocks with and without an equivalents part are both tried, so that the reading
// of each part is covered.
TEST_F(JobQueriesTest, CutAndFlippedBlocksAnswerWithCodes)
{
    InitEngine();
    const std::string result = Translate(kText);
    const std::vector<char> plain = Info();
    // An edited job's block carries an equivalents part as well.
    const std::string editedSource = std::string("zz") + kText;
    const std::string editedResult = "Q " + result;
    ASSERT_EQ(eg_setinfo(editedSource.c_str(), editedResult.c_str(), plain.data(), static_cast<int>(plain.size()),
                         nullptr, nullptr),
              0);
    const std::vector<char> edited = Info();
    const std::set<int> allowed = {0, -1, EG_ERR_PAIR_MISMATCH, EG_ERR_PAIR_APPLY, EG_ERR_REFUSED};
    // The list holds pointers, so neither block is copied. Lengths start at 1 because 0 asks for
    // fitting the current job instead of reading a block.
    for (const std::vector<char>* block : {&plain, &edited}) {
        for (std::size_t length = 1; length < block->size(); ++length) {
            // A copy of exactly the given length, so that the sanitizer sees a read past it.
            const std::vector<char> cut(block->begin(), block->begin() + static_cast<std::ptrdiff_t>(length));
            const int code = eg_setinfo(kText, result.c_str(), cut.data(), static_cast<int>(length), nullptr, nullptr);
            EXPECT_TRUE(allowed.count(code) != 0) << "length " << length << ": " << code;
        }
        for (std::size_t i = 0; i < block->size(); ++i) {
            // The masks change the lowest bit, the top bit and all eight bits. A 0x03 becomes
            // 0x02, 0x83 or 0xFC; 0x83 starts a two-byte integer, so it also shifts how the
            // following bytes are read.
            for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
                // A fresh copy for each mask keeps the damage to a single byte.
                std::vector<char> flipped = *block;
                flipped[i] = static_cast<char>(flipped[i] ^ mask);
                const int code = eg_setinfo(kText, result.c_str(), flipped.data(), static_cast<int>(flipped.size()),
                                            nullptr, nullptr);
                EXPECT_TRUE(allowed.count(code) != 0) << "byte " << i << ": " << code;
            }
        }
    }
}

// The first argument picks the side: 0 looks up a position in the source, 1 a position in the
// translation. Both must lead to the same word number.
TEST_F(JobQueriesTest, EquivLooksUpBothSides)
{
    EXPECT_EQ(eg_getequiv(0, 0, nullptr), EG_ERR_NO_JOB);
    InitEngine();
    const std::string result = Translate(kText);
    // The first run "abc" is one source word and one word of the translation.
    unsigned char out[64] = {};
    // Offset 1 lies inside "abc" and not at its start, so the lookup has to go by range.
    const int word = eg_getequiv(0, 1, out);
    ASSERT_GE(word, 0);
    // The six fields are the number of source and target ranges, then start and length of the
    // source range and of the target range: here one each, both 0+3.
    std::uint16_t fields[6] = {};
    std::memcpy(fields, out, sizeof fields);
    EXPECT_EQ(std::vector<std::uint16_t>(fields, fields + 6), (std::vector<std::uint16_t>{1, 1, 0, 3, 0, 3}));
    EXPECT_EQ(eg_getequiv(0, -1, out), EG_ERR_NEGATIVE_INDEX);
    // A position beyond the text gives the same code as a negative one.
    EXPECT_EQ(eg_getequiv(0, 10000, out), EG_ERR_NEGATIVE_INDEX);
    EXPECT_EQ(eg_getequiv(1, 0, nullptr), word) << "the translation's first word answers for the same source word";
    EXPECT_EQ(eg_getequiv(1, static_cast<int>(result.size()) + 5, nullptr), EG_ERR_NEGATIVE_INDEX);
}

// The count goes in as the room for entries and comes back as the number needed. A caller can
// therefore ask with 0 and no buffer, allocate, and call again.
TEST_F(JobQueriesTest, AllEquivalentsCountFirstThenFill)
{
    int count = 0;
    EXPECT_EQ(eg_getallequiv(nullptr, nullptr), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_getallequiv(&count, nullptr), EG_ERR_NO_JOB);
    InitEngine();
    Translate(kText);
    count = 0;
    ASSERT_EQ(eg_getallequiv(&count, nullptr), EG_ERR_BUFFER_SIZE);
    ASSERT_GE(count, 3) << "one entry per source word at least";
    // Entries are 52 bytes long. The eight bytes behind them keep the fill value 0xEE unless the
    // call writes too far.
    std::vector<unsigned char> entries(static_cast<std::size_t>(count) * 52 + 8, 0xEE);
    // With too little room the entries that fit are still written and the full count is reported
    // along with the error.
    int room = 1;
    EXPECT_EQ(eg_getallequiv(&room, entries.data()), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(room, count);
    EXPECT_EQ(entries[52], 0xEE) << "only one entry written";
    room = count;
    ASSERT_EQ(eg_getallequiv(&room, entries.data()), 0);
    EXPECT_EQ(entries[static_cast<std::size_t>(count) * 52], 0xEE) << "nothing past the entries";
    // Each source word's entry agrees with eg_getequiv on its own first span.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // An entry begins with the word number in four bytes; from byte 6 on it has the same
        // fields as the answer of eg_getequiv. The third of them is the source start, which serves
        // as the lookup position, and the eight compared bytes cover both counts and the source
        // range.
        const unsigned char* entry = entries.data() + 52 * i;
        std::int32_t word = 0;
        std::uint16_t fields[4] = {};
        std::memcpy(&word, entry, 4);
        std::memcpy(fields, entry + 6, sizeof fields);
        unsigned char equiv[64] = {};
        EXPECT_EQ(eg_getequiv(0, fields[2], equiv), word);
        EXPECT_EQ(std::memcmp(equiv, entry + 6, 8), 0);
    }
}

// The size is read as the buffer's room and comes back as the bytes used, so it is set again
// before the calls that depend on it. One byte is too little, since even a word without
// alternatives takes two.
TEST_F(JobQueriesTest, WordAlternativesAndTheirBuffer)
{
    int size = 100;
    char out[100];
    EXPECT_EQ(eg_getword(0, &size, out, 0), EG_ERR_NO_JOB);
    InitEngine();
    Translate(kText);
    size = 1;
    EXPECT_EQ(eg_getword(0, &size, out, 0), EG_ERR_BUFFER_SIZE);
    size = 100;
    EXPECT_EQ(eg_getword(-1, &size, out, 0), EG_ERR_DICT_NUMBER);
    EXPECT_EQ(eg_getword(1000, &size, out, 0), EG_ERR_DICT_NUMBER);
    // Without a buffer the call just counts the alternatives, which gives an upper limit for what
    // the copying call may report.
    const int listed = eg_getword(0, nullptr, nullptr, 0);
    ASSERT_GE(listed, 0);
    size = 100;
    std::memset(out, '#', sizeof out);
    const int copied = eg_getword(0, &size, out, 0);
    ASSERT_GE(copied, 0);
    EXPECT_LE(copied, listed);
    if (copied == 0) {
        EXPECT_EQ(size, 2) << "a word without alternatives gives two NULs";
        EXPECT_EQ(std::string(out, 2), std::string(2, '\0'));
    }
    EXPECT_EQ(out[size - 1], '\0');
}

// Candidates count from 0, and the chosen one stays in force for later reads of the result text.
// The hook has to ask for two results before the translation, because the candidates are made
// there.
TEST_F(JobQueriesTest, CandidatesAndTheResultText)
{
    EXPECT_EQ(eg_settran(0), EG_ERR_NO_JOB);
    // The missing job is reported ahead of the null buffer.
    EXPECT_EQ(eg_gettrntxt(10, nullptr), EG_ERR_NO_JOB);
    InitEngine();
    Hooks().resultCount = 2;
    const std::string first = Translate(kText);
    EXPECT_EQ(eg_settran(1), 0);
    const std::string second = ResultText();
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("alt1"), std::string::npos) << second;
    EXPECT_EQ(eg_settran(5), EG_ERR_DICT_NUMBER);
    EXPECT_EQ(eg_settran(0), 0);
    EXPECT_EQ(ResultText(), first);
    char cut[4];
    std::memset(cut, '#', sizeof cut);
    // A short buffer is no error: the text is cut to leave room for its NUL, so "Abc" with room
    // for three would give "Ab" and a NUL.
    EXPECT_EQ(eg_gettrntxt(3, cut), 0);
    // Adding the character '\0' makes the expected string three long; adding the literal "\0"
    // would add nothing.
    EXPECT_EQ(std::string(cut, 3), first.substr(0, 2) + '\0');
    EXPECT_EQ(cut[3], '#');
}

// Learning can be set before there is an engine or a job, and the value 5 is accepted too. The
// second half shows that part-of-speech names can be asked for without a buffer, while setting one
// is refused even with a current job.
TEST_F(JobQueriesTest, LearnFlagsAndPartsOfSpeech)
{
    EXPECT_EQ(eg_setlearn(5), 0);
    EXPECT_EQ(eg_canlearn(), 0) << "no learning dictionary takes a choice";
    InitEngine();
    Translate(kText);
    int size = 64;
    char out[64];
    EXPECT_EQ(eg_gethinshi(99, &size, out), EG_ERR_DICT_NUMBER);
    EXPECT_EQ(eg_gethinshi(0, nullptr, nullptr), 0);
    size = 64;
    const int names = eg_gethinshi(0, &size, out);
    ASSERT_GE(names, 0);
    EXPECT_LE(size, 64);
    EXPECT_EQ(eg_sethinshi(0, "x"), EG_ERR_REFUSED);
}

}  // namespace
