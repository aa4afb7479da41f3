/*
 * These tests cover code page names, conversion of files in chunks, detection of encodings and
 * conversion in memory. Create comes first, with an empty path when only memory is used. A file
 * conversion gets its destination on the first pass and nullptr on later ones, and it repeats
 * until IsEndOfInput or a failure. CloseFiles comes before the result is read back. Detection is
 * compared with a fresh, full detection of the same bytes, both inside a DetectionScope and for
 * samples read from files.
 */
#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/DdataFileEnv.h"

#include "FileTestSupport.h"

#include <tuple>
#include <vector>

namespace {

using filetest::FileTest;
using filetest::From932;
using filetest::kSjisSentence;
using filetest::RecordingMessages;
namespace fs = std::filesystem;

TEST(CdataMLangNames, TablesOfTheSupportedCodePages)
{
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("X-SJIS"), 932);
    // Charset names match in either case and through aliases, latin1 being one for 28591. An
    // unsupported name gives 0.
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("x-sjis"), 932);
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("latin1"), 28591);
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("CP1252"), 1252);
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("utf-16"), 1200);
    EXPECT_EQ(CdataMLang::GetCodePageOfCharset("koi8-r"), 0);
    EXPECT_EQ(CdataMLang::GetCodePageIndex(932), 1);
    // 1252 has a charset name but no index, so the indexed table is smaller than the set of code
    // pages known by name. Its indexes run from 0 to 6, and 7 gives 0.
    EXPECT_EQ(CdataMLang::GetCodePageIndex(1252), -1);
    EXPECT_EQ(CdataMLang::GetCodePageAt(0), 20127);
    EXPECT_EQ(CdataMLang::GetCodePageAt(6), 1201);
    EXPECT_EQ(CdataMLang::GetCodePageAt(7), 0);
    EXPECT_EQ(CdataMLang::GetCharsetName(1252), "CP1252");
    EXPECT_EQ(CdataMLang::GetCodePageDisplayName(50220), "日本語(JIS)");
    EXPECT_EQ(CdataMLang::GetCharsetName(949), "");
}

TEST(CdataMLangSafeCut, EndsBeforeAnIncompleteCharacter)
{
    // In Shift-JIS a lone lead byte at the end is left for the next pass: "ab" plus 82 gives 1.
    // EUC-JP does the same for the three-byte form that starts with 8F, and 1252 has nothing to
    // hold back.
    struct Case {
        int32_t codePage;
        std::string bytes;
        // This is the index of the last byte that may be converted now, not a length. A UTF-8
        // character at the end is held back even when complete: a, E3, 81, 82 gives 0.
        int32_t expected;
    } cases[] = {
        {932, "ab\x82\xa0", 3},
        {932, "ab\x82", 1},
        {932, "\x82\xa0\x82", 1},
        {51932, "a\xa4\xa2", 2},
        {51932, "a\xa4", 0},
        {51932, "a\x8f\xb0", 0},
        {51932, "a\x8f\xb0\xa1", 3},
        {65001, "ab", 1},
        {65001, "a\xe3\x81\x82", 0},
        {65001, "a\xe3\x81", 0},
        {50220, "ab\x1b$B", 1},
        {50220, "\x1b$B!A", 4},
        {1252, "ab\xe9", 2},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The function takes the index of the last byte, hence the size less one.
        EXPECT_EQ(CdataMLang::GetSafeCutIndex(c.codePage, bytes, static_cast<int32_t>(c.bytes.size()) - 1),
                  c.expected)
            << c.codePage << " " << c.bytes.size();
    }
}

class CdataMLangFile : public FileTest {};

TEST_F(CdataMLangFile, ChunkBoundaryInsideACharacterIsCarriedToTheNextPass)
{
    // 20479 ASCII bytes, then a lead byte at index 20479 and its trail byte.
    const std::string source = std::string(20479, 'a') + "\x82\xa0" + "end";
    const auto path = Write("big.txt", source);
    const auto dest = root / "big.utf8";
    CdataMLang mlang;
    // The chunk ends exactly on the lead byte: indexes 0 to 20479 are read, and the trail byte at
    // 20480 falls into the next chunk.
    ASSERT_TRUE(mlang.Create(path, 20480));
    ASSERT_TRUE(mlang.ConvertFromShiftJis(&dest, 65001));
    // The lead byte is not counted as done, because the cut came before it and the next pass reads
    // it again.
    EXPECT_EQ(mlang.GetBytesDone(), 20479);
    EXPECT_FALSE(mlang.IsEndOfInput());
    // nullptr continues the destination opened by the first pass. Naming the file again would ask
    // for a new start.
    ASSERT_TRUE(mlang.ConvertFromShiftJis(nullptr, 65001));
    EXPECT_TRUE(mlang.IsEndOfInput());
    mlang.CloseFiles();
    // The byte-order mark appears once at the front and not again where the second pass begins.
    EXPECT_EQ(Read(dest), "\xEF\xBB\xBF" + std::string(20479, 'a') + "\xE3\x81\x82" "end");
}

TEST_F(CdataMLangFile, DanglingLeadByteAtTheEndConvertsAndEnds)
{
    // The file ends in half a character: the passes must end, the half character marked as replaced.
    for (int32_t chunk : {4, 5, 20480}) {
        // The file has six bytes. A chunk of 4 ends after the complete character, a chunk of 5
        // leaves the stray byte alone for the last pass, and 20480 takes in everything at once.
        const auto path = Write("dangling.txt", "ab\x82\xa0" "c\x82");
        const auto dest = root / "dangling.utf8";
        int32_t passes = 0;
        CdataMLang mlang;
        ASSERT_TRUE(mlang.Create(path, chunk));
        bool ok = true;
        do {
            // The counter is raised only when another pass is needed, so a conversion done in one
            // pass leaves it at 0. Its limit of 100 turns an endless loop into a failed check.
            ok = mlang.ConvertFromShiftJis(passes == 0 ? &dest : nullptr, 1200);
        } while (ok && !mlang.IsEndOfInput() && ++passes < 100);
        mlang.CloseFiles();
        EXPECT_TRUE(ok) << chunk;
        EXPECT_LT(passes, 10) << chunk;
        // All six bytes count as done, including the half character; otherwise the end would never
        // be reached.
        EXPECT_EQ(mlang.GetBytesDone(), 6) << chunk;
        const std::string out = Read(dest);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out.substr(0, 2), "\xFF\xFE") << "UTF-16LE gets its byte-order mark";
        // The length 6 is needed because the expected bytes contain NULs. They are a, b and
        // U+3042, each with its low byte first; what replaces the half character is left open.
        EXPECT_EQ(out.substr(2, 6), std::string("a\0b\0\x42\x30", 6)) << chunk;
    }
}

TEST_F(CdataMLangFile, SourceByteOrderMarkIsDropped)
{
    const auto path = Write("marked.txt", "\xEF\xBB\xBF" + From932(65001, kSjisSentence));
    const auto dest = root / "marked.sjis";
    CdataMLang mlang;
    ASSERT_TRUE(mlang.Create(path, 20480));
    EXPECT_EQ(mlang.GetDetectedCodePage(), 65001);
    ASSERT_TRUE(mlang.ConvertToShiftJis(&dest, 65001));
    mlang.CloseFiles();
    // The comparison covers the whole file, so a leftover mark or a replacement for it would show
    // at the front.
    EXPECT_EQ(Read(dest), kSjisSentence);
}

TEST_F(CdataMLangFile, ISO2022JPChunkWithoutEscapeFails)
{
    // Longer than one chunk, and no escape byte after the first: the pass cannot find a safe cut.
    const auto path = Write("jis.txt", "\x1b$B" + std::string(40, '!') + "\x1b(B");
    const auto dest = root / "jis.sjis";
    CdataMLang mlang;
    // The file has 46 bytes, and the first chunk holds the opening escape and 13 of the 40 filler
    // bytes. The closing escape lies far beyond it.
    ASSERT_TRUE(mlang.Create(path, 16));
    EXPECT_FALSE(mlang.ConvertToShiftJis(&dest, 50220));
    EXPECT_EQ(mlang.GetErrorState(), CdataMLang::kConvertFailed);
}

TEST_F(CdataMLangFile, MissingSourceIsAFileError)
{
    const auto dest = root / "out.txt";
    CdataMLang mlang;
    // Create succeeds even though the file does not exist; the file error appears only when a
    // conversion needs the source.
    ASSERT_TRUE(mlang.Create(root / "missing.txt", 20480));
    EXPECT_EQ(mlang.GetErrorState(), 0) << "a failed detection shows only as code page 0";
    EXPECT_EQ(mlang.GetDetectedCodePage(), 0);
    EXPECT_FALSE(mlang.ConvertToShiftJis(&dest, 65001));
    EXPECT_EQ(mlang.GetErrorState(), CdataMLang::kFileError);
    EXPECT_NE(mlang.GetErrorDetail(), 0);
}

TEST_F(CdataMLangFile, CorruptedInputOfEveryCodePageConvertsAndEnds)
{
    std::string noise;
    // A fixed seed makes the noise the same in every run, so a failing combination can be
    // repeated.
    uint32_t state = 12345;
    // 3001 is not a multiple of 2, 3 or 64, so those chunk sizes all end on a partial chunk.
    for (int i = 0; i < 3001; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        noise += static_cast<char>(state >> 24);
    }
    const auto path = Write("noise.bin", noise);
    for (int32_t index = 0; index < 7; ++index) {
        for (int32_t codePage : {CdataMLang::GetCodePageAt(index), 1252, 28591}) {
            // Sizes 1 to 3 are smaller than some characters, so a pass must be able to go beyond a
            // chunk that holds no complete character or it would stand still.
            for (int32_t chunk : {1, 2, 3, 64}) {
                const auto dest = root / "noise.out";
                CdataMLang mlang;
                ASSERT_TRUE(mlang.Create(path, chunk));
                int passes = 0;
                bool ok = true;
                do {
                    ok = mlang.ConvertToShiftJis(passes == 0 ? &dest : nullptr, codePage);
                } while (ok && !mlang.IsEndOfInput() && ++passes < 10000);
                mlang.CloseFiles();
                EXPECT_LT(passes, 10000) << codePage << " " << chunk;
                // A conversion that reports success must have consumed every byte of the noise;
                // stopping early without an error would be lost text.
                if (ok)
                    EXPECT_EQ(mlang.GetBytesDone(), static_cast<int32_t>(noise.size())) << codePage << " " << chunk;
                else
                    EXPECT_EQ(codePage, 50220) << "only a chunk of ISO-2022-JP without an escape may fail";
            }
        }
    }
}

TEST(CdataMLangDetect, AScopeGivesEachSampleTheGuessesOfItsOwnDetection)
{
    // Samples of one length in different encodings, each looked at twice within one scope, and the
    // trace of every look: what a scope remembers must be what detecting again would give.
    class Dtrace : public CdataFileMessages {
    public:
        void DisplayId(uint32_t, int32_t, int64_t, int64_t) override {}
        void DisplayText(uint32_t, const std::string&) override {}
        int32_t GetResultCode() override { return 0; }
        std::string LoadString(int32_t) override { return {}; }
        // All lines are joined into one string, so one comparison covers their content and order.
        void Trace(const std::string& line) override { lines += line; }
        std::string lines;
    };
    const std::string sjis = kSjisSentence;
    std::string samples[] = {sjis, From932(51932, sjis), From932(65001, sjis), "plain ASCII text",
                             "caf\xe9 cr\xe8me au lait, d\xe9j\xe0 vu"};
    for (std::string& sample : samples)
        sample.resize(sjis.size(), ' ');
    // Each call uses a new CdataMLang and a new recorder, so whatever carries over between calls
    // can only come from the scope.
    auto detect = [](const std::string& bytes, std::string& trace) {
        Dtrace messages;
        CdataMLang mlang;
        mlang.Create({}, 0, &messages);
        int32_t first = 0, second = 0;
        const bool all = mlang.DetectInBuffer(first, second, bytes.data(), bytes.size());
        trace = messages.lines;
        return std::tuple{all, first, second};
    };
    // The reference results are collected before the scope exists, so nothing remembered can have
    // shaped them.
    std::vector<std::tuple<bool, int32_t, int32_t>> alone;
    std::vector<std::string> aloneTraces;
    for (const std::string& bytes : samples) {
        std::string trace;
        alone.push_back(detect(bytes, trace));
        aloneTraces.push_back(trace);
    }
    CdataMLang::DetectionScope scope;
    // The first round meets each sample for the first time within the scope; the second meets all
    // five again, after the others have been looked at in between.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(samples); ++i) {
            std::string trace;
            EXPECT_EQ(detect(samples[i], trace), alone[i]) << i << " pass " << pass;
            EXPECT_EQ(trace, aloneTraces[i]) << i << " pass " << pass;
        }
    }
    // These two check the reference itself: if all samples were detected alike, the comparisons
    // above could not notice a mix-up.
    EXPECT_EQ(std::get<1>(alone[0]), 932);
    EXPECT_EQ(std::get<1>(alone[1]), 51932);
}

TEST_F(CdataMLangFile, AFileIsReadAsAFullDetectionOfItsSampleWouldReadIt)
{
    // A file's sample that its bytes settle is not put to the statistical detector, whose runner-up
    // no file reader uses; the first guess must be the one of a full detection all the same, and a
    // sample the bytes do not settle keeps both guesses and their trace.
    std::string sjis;
    for (int i = 0; i < 40; ++i)
        sjis += std::string(kSjisSentence) + "\r\n";
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: without the break, E7 would swallow the "ade" of "ades".
    const std::string western = "Caf\xe9 cr\xe8me, d\xe9j\xe0 vu: na\xefve fa\xe7" "ades \x96 the \x93" "best\x94 of "
                                "Fran\xe7ois and Ren\xe9" "e, all at the th\xe9\xe2tre.\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        // True where the bytes alone decide, through a mark, escapes, valid multibyte sequences or
        // pure ASCII. The Western and German samples have accented single bytes that fit several
        // code pages.
        bool settled;
    } cases[] = {
        {"Shift-JIS", sjis, true},
        {"EUC-JP", From932(51932, sjis), true},
        {"UTF-8", From932(65001, sjis), true},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + From932(65001, sjis), true},
        {"UTF-16LE with mark", "\xFF\xFE" + From932(1200, sjis), true},
        {"ISO-2022-JP", From932(50220, sjis), true},
        {"ASCII", "Plain English text, nothing more.\r\n", true},
        {"Western", western + western + western, false},
        {"German", "Sch\xf6ne Gr\xfc\xdf\x65 aus M\xfcnchen und K\xf6ln, \xfc" "ber die Br\xfc" "cke.\r\n", false},
    };
    for (const Case& c : cases) {
        RecordingMessages full;
        CdataMLang alone;
        alone.Create({}, 0, &full);
        int32_t first = 0, second = 0;
        // Detection in a buffer always does the full work, so its first guess serves as the
        // reference for the file reading below.
        alone.DetectInBuffer(first, second, c.bytes.data(), c.bytes.size());

        // The recorder belongs to the fixture and is shared by all rows, and the count of one
        // trace line below holds only if it starts empty.
        messages.traced.clear();
        CdataMLang mlang;
        mlang.Create(Write("sample.txt", c.bytes), 4096, &messages);
        // If both detections failed they would agree on 0, so the reference has to be a real code
        // page.
        EXPECT_NE(first, 0) << c.name;
        EXPECT_EQ(mlang.GetDetectedCodePage(), first) << c.name;
        if (c.settled) {
            // A settled file sample has no second guess, and its single trace line must be the
            // first line of the full detection.
            EXPECT_EQ(mlang.GetSecondCodePage(), 0) << c.name;
            ASSERT_EQ(messages.traced.size(), 1u) << c.name;
            EXPECT_EQ(messages.traced[0], full.traced.at(0)) << c.name;
        } else {
            EXPECT_EQ(mlang.GetSecondCodePage(), second) << c.name;
            EXPECT_EQ(messages.traced, full.traced) << c.name;
        }
    }
}

TEST(CdataMLangDetect, BytesInMemoryKeepTheRunnerUpOfASettledSample)
{
    // A search keyword is judged by both guesses: UTF-8 text that also reads as Shift-JIS must still
    // offer that reading second.
    CdataMLang mlang;
    // No file is involved, but the object must still be created before it can detect.
    mlang.Create({}, 4096);
    const std::string utf8 = From932(65001, kSjisSentence);
    int32_t first = 0, second = 0;
    mlang.DetectInBuffer(first, second, utf8.data(), utf8.size());
    EXPECT_EQ(first, 65001);
    EXPECT_NE(second, 0);
}

TEST(CdataMLangString, ConvertsInMemory)
{
    CdataMLang mlang;
    // Calling before Create is reported through the return value and the error state, so a caller
    // can tell it from a conversion that failed.
    EXPECT_FALSE(mlang.ConvertString(932, 65001, "a", 1)) << "no object before Create";
    EXPECT_EQ(mlang.GetErrorState(), CdataMLang::kNoObject);
    mlang.Create({}, 0);
    // The two Shift-JIS bytes become three in UTF-8, so the length of the result cannot be taken
    // from the input.
    ASSERT_TRUE(mlang.ConvertString(932, 65001, "\x82\xa0", 2));
    EXPECT_EQ(mlang.GetConvertedString(), "\xE3\x81\x82");
    // An empty input is a failure and not an empty result, so callers must handle empty strings
    // before they call.
    EXPECT_FALSE(mlang.ConvertString(932, 65001, "", 0));
    EXPECT_EQ(mlang.GetErrorState(), CdataMLang::kConvertFailed);
}

}  // namespace
