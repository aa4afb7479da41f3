/*
 * Checks the document class on small documents built entry by entry: addressing, byte and
 * character positions, flags and locks, display texts, and the extra data kept in a work file. An
 * entry can be addressed by line or by sentence number, and the two differ as soon as an
 * unnumbered line comes before it. Edits go to the one loaded sentence first, and reads have to
 * include them. Extra data from the translation engine goes through a decoder to colour the words
 * of both sides, so fake decoders and importers stand in for the real ones.
 */
#include "PairDocFixture.h"

#include "modules/data/CdataNSentList.h"
#include "modules/data/CdataNWio.h"
#include "modules/data/CeditNColor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(CdataNBase, InitNeedsADataFolderAndCreatesTheWorkFile)
{
    CtestPairDoc t(true);
    ASSERT_EQ(t.status, 0);
    EXPECT_TRUE(std::filesystem::exists(t.doc.GetWorkFile()->GetPath()));
    // The true passed to the fixture makes an English-Japanese document, which shows in the name
    // of the work file.
    EXPECT_NE(t.doc.GetWorkFile()->GetPath().find("#EJ"), std::string::npos);
    EXPECT_TRUE(t.doc.IsEmpty());
    CdataNBase bare;
    EXPECT_EQ(bare.Init(nullptr, 0, nullptr, nullptr, 1), -1);
}

TEST(CdataNBase, LoadingAddressesTheSameEntryUnderEveryNumbering)
{
    CtestPairDoc t;
    t.Add("\n", "\n", 0x08); // unnumbered line 1
    t.Add("first", "one");
    t.Add("second", "two");
    ASSERT_EQ(t.doc.LoadCurSent(0, 0, 0, 0, 1), 0);
    EXPECT_EQ(t.doc.GetCurSent()->GetLoadedIndex(), 1) << "index 0 loads entry 1";
    ASSERT_EQ(t.doc.LoadCurSent(3, 0, 0, 0xFFFF, 1), 0); // line display numbering
    EXPECT_TRUE(t.doc.IsCurSent(3, 0));
    EXPECT_TRUE(t.doc.IsCurSent(2, 1)) << "sentence 2 is line 3";
    EXPECT_FALSE(t.doc.IsCurSent(2, 0));
    // The character goes into the loaded sentence only. Nothing is flushed before the read below,
    // which uses the sentence number although the entry was loaded by line.
    t.doc.GetCurSent()->InsertChar(0, 0, 'X', 0x0801);
    EXPECT_STREQ(t.doc.GetText(2, 0, 1), "Xsecond") << "reads see the pending change";
    EXPECT_TRUE(t.editor.modified);
}

TEST(CdataNBase, PositionConversionsOverHiddenBytes)
{
    CtestPairDoc t;
    // Bytes a0 b1 blank2 blank3 c4 d5 give positions a0 b1 blank2 c3 d4, so the visible length is
    // 5 and the byte length 6. Values past the end are cut to these lengths. The last argument of
    // CharToBytePos decides about hidden bytes: for c, -1 stays on byte 4 and 1 goes back to the
    // hidden blank at 3; for the visible blank at 2, 0 goes on to 3.
    t.Add("ab  cd"); // visible "ab cd": byte 3 is a hidden blank
    struct Case
    {
        const char* name;
        int32_t got, expected;
    } cases[] = {
        {"byte of c to position", t.doc.ByteToCharPos(1, 0, 4, 0), 3},
        {"hidden blank to position", t.doc.ByteToCharPos(1, 0, 3, 0), 3},
        {"offset past the end", t.doc.ByteToCharPos(1, 0, 99, 0), 5},
        {"position of c, no snap", t.doc.CharToBytePos(1, 0, 3, 0, -1), 4},
        {"position of c, snap backward", t.doc.CharToBytePos(1, 0, 3, 0, 1), 3},
        {"visible blank, snap forward", t.doc.CharToBytePos(1, 0, 2, 0, 0), 3},
        {"position 0", t.doc.CharToBytePos(1, 0, 0, 0, 1), 0},
        {"position past the end", t.doc.CharToBytePos(1, 0, 40, 0, 0), 6},
        {"visible length", t.doc.GetTextLength(1, 0, 3, 0), 5},
        {"every position byte", t.doc.GetTextLength(1, 0, 0, 0), 6},
        {"visible length by sentence number", t.doc.GetTextLength(1, 0, 1, 0), 5},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(CdataNBase, LineBreaksCountTwoWithTheLineBreakFlag)
{
    CtestPairDoc t;
    t.Add("\n");
    EXPECT_EQ(t.doc.GetTextLength(1, 0, 0, 0), 1);
    EXPECT_EQ(t.doc.GetTextLength(1, 0, 0, 1), 2);
    std::string crlf;
    t.Add("a\nb" KAN);
    // The stored text has five bytes, a, the line break, b and one double-byte character. The
    // added carriage return makes six.
    EXPECT_EQ(t.doc.GetTextCrLf(2, 0, crlf, 0), 6);
    EXPECT_EQ(crlf, "a\r\nb" KAN);
}

TEST(CdataNBase, VisibleTextNeverSplitsADoubleByteCharacter)
{
    CtestPairDoc t;
    t.Add("a" KAN "b");
    char buf[8];
    // The filler makes a missing terminator visible, since the buffer would otherwise read on into
    // Z.
    std::memset(buf, 'Z', sizeof buf);
    // A size of 3 leaves room for two bytes and the NUL. The second would be half of the
    // double-byte character, so the text is cut after "a" and the answer is 1. With size 4 the
    // whole character fits.
    EXPECT_EQ(t.doc.GetVisibleText(1, 0, buf, 3, 0), 1);
    EXPECT_STREQ(buf, "a");
    EXPECT_EQ(t.doc.GetVisibleText(1, 0, buf, 4, 0), 3);
    EXPECT_EQ(t.doc.GetVisibleText(1, 0, nullptr, 4, 0), -1);
    EXPECT_EQ(t.doc.GetVisibleText(9, 0, buf, 4, 0), -1);
    EXPECT_EQ(t.doc.GetDbcsCharAt(1, 2, 0, 0), 0x8ABF);
    EXPECT_EQ(t.doc.GetDbcsCharAt(1, 1, 0, 0), 0);
    uint8_t ch = 0;
    uint16_t attr = 0;
    EXPECT_EQ(t.doc.GetCharAt(1, 3, 0, &ch, &attr, 3), 3);
    EXPECT_EQ(ch, 'b');
    EXPECT_EQ(t.doc.GetCharAt(1, 9, 0, &ch, &attr, 3), 4) << "past the end answers the count";
}

TEST(CdataNBase, WordBoundariesStopAtSeparatorsAndCharacterKinds)
{
    CtestPairDoc t;
    // Bytes 0 to 6 are "foo bar", 7 to 10 the kanji, 11 to 14 the hiragana and 15 the NUL.
    t.Add("foo bar" KAN JI "\x82\xA0\x82\xA2");
    struct Case
    {
        int32_t start;
        uint16_t direction;
        int32_t expected;
    } cases[] = {
        {0, 0, 3},        // end of "foo"
        {4, 0, 7},        // "bar" ends where the kanji begin
        {7, 0, 11},       // kanji end where the hiragana begin
        {6, 0x8000, 4},   // back to the start of "bar"
        {0, 0x8000, 0},   // backward from 0
        {15, 0, 15},      // on the terminating NUL
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.doc.FindWordBoundary(1, 0, c.start, c.direction, 0, 0, 0), c.expected)
            << c.start << " dir " << c.direction;
    }
    // Without the flag the answer is 3, the end of "foo". With it the blank is passed over as
    // well.
    EXPECT_EQ(t.doc.FindWordBoundary(1, 0, 0, 0, 0, 0, 1), 4) << "the skip flag goes on to the next word";
}

TEST(CdataNBase, SentenceCountsAndLocks)
{
    CtestPairDoc t;
    t.Add("a");
    t.Add("--", "--", 0x40);
    t.Add("\n", "\n", 0x08);
    t.Add("b", "", 0x02 | 0x01);
    EXPECT_EQ(t.doc.GetLineCount(), 4);
    // The separator counts as a sentence here and is left out only by GetSentCountNoSep. The
    // unnumbered line is in neither count.
    EXPECT_EQ(t.doc.GetSentCount(), 3);
    EXPECT_EQ(t.doc.GetSentCountNoSep(), 2);
    EXPECT_EQ(t.doc.GetLockState(4, 0), 1);
    t.doc.SetLockState(1, 2, 0, 0);
    EXPECT_EQ(t.doc.GetLockState(1, 0), 2);
    // Toggling the translation lock over a range leaves the unnumbered line alone.
    ASSERT_EQ(t.doc.SetLockStateRange(1, 4, 0x8000, 0), 0);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & 0x02, 0x02);
    EXPECT_EQ(t.doc.GetSentFlags(3, 0), 0x08);
    EXPECT_EQ(t.doc.GetSentFlags(4, 0) & 0x02, 0);
    EXPECT_EQ(t.doc.GetFlagSide(4, 0), 1);
    EXPECT_EQ(t.doc.GetFlagSide(1, 0), 0);
}

// The editors pass the range in lines whatever numbering they show; the undo step of the same command
// records those lines, so locking other lines could never be undone.
TEST(CdataNBase, LockRangesAreLinesUnderEveryNumbering)
{
    CtestPairDoc t;
    t.Add("\n", "\n", 0x08);
    for (const char* s : {"a", "b", "c"}) t.Add(s, s);
    t.doc.BeginUndo();
    // The step must be recorded before the locks change, and over the same lines, as Undo restores
    // what was recorded.
    ASSERT_EQ(t.doc.RecordUndo(64, 2, 3, 0, 0, 0, 0), 0);
    ASSERT_EQ(t.doc.SetLockStateRange(2, 3, 1, 1), 0);
    EXPECT_EQ(t.doc.GetLockState(2, 0), 1);
    EXPECT_EQ(t.doc.GetLockState(3, 0), 1);
    EXPECT_EQ(t.doc.GetLockState(4, 0), 0);
    ASSERT_EQ(t.doc.Undo(), 0);
    for (int line = 1; line <= 4; ++line) EXPECT_EQ(t.doc.GetLockState(line, 0), 0) << line;
}

TEST(CdataNBase, TextsOfTheTranslationSetItsFlags)
{
    CtestPairDoc t;
    t.Add("orig");
    // Writing the translation sets the translated flag. Writing the original below clears it
    // again, because the old translation no longer belongs to the new text.
    ASSERT_EQ(t.doc.SetTextAndSide(1, 1, "tr  an", 0, 0), 0);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & 0x01, 0x01);
    EXPECT_EQ(t.Visible(1, 1), "tr  an") << "the translation keeps its blanks";
    // In the original the second of two blanks is hidden, so the visible text has only one.
    ASSERT_EQ(t.doc.SetTextAndSide(1, 0, "or  ig", 0, 0), 0);
    EXPECT_EQ(t.doc.GetSentFlags(1, 0) & 0x01, 0);
    EXPECT_EQ(t.Visible(1, 0), "or ig");
    EXPECT_EQ(t.doc.SetTextAndSide(1, 0, nullptr, 0, 0), -1);
    // A side with bit 0x8000 follows the translated flag.
    t.doc.SetTranslatedFlag(1, 1, 0, 0);
    EXPECT_STREQ(t.doc.GetText(1, 0x8000, 0), "tr  an");
}

TEST(CdataNBase, DisplayTextsOfSeparatorsAndPartMarks)
{
    CtestPairDoc t;
    t.Add("sep", "sep", 0x40);
    t.Add(DAGGER "1", DAGGER "1", 0x09);
    t.Add("a<b " DAGGER "0", "x " DAGGER "0");
    EXPECT_EQ(t.doc.GetDispText(1, 0, 0, 0), "--");
    EXPECT_EQ(t.doc.GetDispText(1, 0, 0, 1), "sep");
    EXPECT_EQ(t.doc.GetDispText(2, 0, 0, 1), DAGGER "1") << "no part names: unchanged";
    // The number after the dagger is an index into this list counting from 0, so 1 picks the
    // footnotes name.
    t.doc.GetPartNames() = {"word/document.xml", "word/footnotes.xml"};
    EXPECT_EQ(t.doc.GetDispText(2, 0, 0, 1), "word/footnotes.xml");
    EXPECT_EQ(t.doc.GetDispText(2, 0, 0, 0), "\n");
    t.doc.SetText(2, 0, DAGGER KAN, 0, 1, 0);
    EXPECT_EQ(t.doc.GetDispText(2, 0, 0, 1), DAGGER KAN) << "no part number: unchanged";
    // The mark covers bytes 4 to 6 behind "a<b ": two for the dagger and one for the digit. With
    // last argument 1 the display text puts the part name there and escapes the markup character;
    // with 0 it drops the mark and escapes nothing.
    const int16_t marks[] = {1, 0x100, 4, 6, -1, -1};
    ASSERT_EQ(t.doc.SetPhraseRanges(3, 0, 0, marks, 0), 0);
    EXPECT_EQ(t.doc.GetRawDispText(3, 0, 0, 1), "a&lt;b word/document.xml");
    EXPECT_EQ(t.doc.GetRawDispText(3, 0, 0, 0), "a<b ");
    EXPECT_EQ(t.doc.CountPartMarkPhrases(3, 0), 1);
    // The translation has the same dagger text but no range over it, so it does not count as
    // marked and the original is used.
    EXPECT_EQ(t.doc.GetOoxmlPartText(3), "a&lt;b word/document.xml") << "the translation lacks the mark";
}

TEST(CdataNBase, ExtraDataGoesThroughTheWorkFile)
{
    CtestPairDoc t;
    t.Add("abc", "xyz");
    const int16_t org[] = {1, 3, 0, 1, -1, -1};
    // The list holds one range of type 3 over bytes 0 to 1, closed here by the pair -1, -1.
    t.doc.SetPhraseRanges(1, 0, 0, org, 0);
    // No data at all: ranges cleared, no record, the work file untouched.
    ASSERT_EQ(t.doc.SetExtraData(1, 0, 0, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(t.doc.GetPhraseRanges(1, 0, 0)[0], 0);
    EXPECT_EQ(t.doc.GetExtraOffset(1, 0), -1);
    EXPECT_EQ(t.doc.GetWorkFile()->GetEndOffset(), 0);

    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    ASSERT_EQ(t.doc.SetExtraData(1, 0, 5, data.data(), 0, nullptr, 0), 0);
    EXPECT_EQ(t.doc.GetExtraOffset(1, 0), 0);
    std::vector<uint8_t> back(64, 0xEE);
    int32_t len = 0;
    // The answer is the size of the whole record, 40 bytes more than the five data bytes, while
    // len gets the data length alone.
    EXPECT_EQ(t.doc.GetExtraData(1, 0, &len, back.data(), 64, nullptr, nullptr), 45);
    EXPECT_EQ(len, 5);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    // A record that no longer fits moves to the end of the file.
    const std::vector<uint8_t> big(60, 9);
    // Sixty bytes cannot go into the 45-byte record at offset 0, so the new one starts at 45,
    // where the first ended.
    ASSERT_EQ(t.doc.SetExtraData(1, 0, 60, big.data(), 0, nullptr, 0), 0);
    EXPECT_EQ(t.doc.GetExtraOffset(1, 0), 45);
    EXPECT_EQ(t.doc.GetExtraData(1, 0, &len, back.data(), 16, nullptr, nullptr), -2002) << "buffer too small";
}

// A full disk (the file size limit stands in for one) fails the write: the caller hears -2004 and
// the entry keeps its old record and phrases.
TEST(CdataNBase, ExtraDataThatCannotBeWrittenIsAFailureAndKeepsTheOldData)
{
    CtestPairDoc t;
    t.Add("abc", "xyz");
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    ASSERT_EQ(t.doc.SetExtraData(1, 0, 5, data.data(), 0, nullptr, 0), 0);
    const int16_t org[] = {1, 3, 0, 1, -1, -1};
    t.doc.SetPhraseRanges(1, 0, 0, org, 0);
    // A file size limit holds for the whole process, so only a child process gets it and the other
    // tests keep writing normally.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process at the limit. Ignored, it lets the write return
        // an error, which is the case to be tested.
        std::signal(SIGXFSZ, SIG_IGN);
        // The first record fills bytes 0 to 44, so the limit lets it stand but allows nothing
        // behind it, where the larger record would go.
        const struct rlimit limit{45, 45};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> big(60, 9);
        // Test assertions made in the child would not reach the parent. Failed checks are counted
        // instead and handed over as the exit status, and _exit leaves without running the child's
        // cleanup over files it shares with the parent.
        int failures = 0;
        failures += t.doc.SetExtraData(1, 0, 60, big.data(), 0, nullptr, 0) != -2004;
        failures += t.doc.GetExtraOffset(1, 0) != 0;
        failures += t.doc.GetPhraseRanges(1, 0, 0)[0] != 1;
        std::vector<uint8_t> back(64, 0);
        int32_t len = 0;
        failures += t.doc.GetExtraData(1, 0, &len, back.data(), 64, nullptr, nullptr) != 45 || len != 5;
        failures += !std::equal(data.begin(), data.end(), back.begin());
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks that failed in the writing process";
}

namespace {

// A decoder that hands out prepared decoded words, as the engine-data decoders would.
class CfakeDecoder : public CdataNEngineDecoder
{
public:
    int32_t DecodeJE(const uint8_t*, int32_t, uint16_t* out, int32_t bytes) override
    {
        // Never copies more than the caller's buffer holds or more than was prepared. If fewer
        // words are prepared, the rest of the buffer is left as it was.
        std::memcpy(out, words.data(), std::min<size_t>(words.size() * 2, static_cast<size_t>(bytes)));
        return answer;
    }
    std::vector<uint16_t> words;
    int32_t answer = 0;
};

std::vector<uint16_t> Colours(CdataNBase& doc, uint16_t side)
{
    std::vector<uint16_t> c;
    const char* text = doc.GetText(1, side, 0);
    const uint16_t* attrs = doc.GetAttrs(1, side, 0);
    // Attributes run parallel to the text bytes, so the text's NUL ends the loop. The low seven
    // bits hold the colour slot.
    for (size_t i = 0; text[i] != 0; ++i) c.push_back(attrs[i] & 0x7F);
    return c;
}

} // namespace

TEST(CdataNBase, EngineDataColoursTheWordsOfBothSides)
{
    CfakeDecoder decoder;
    DdataNServices services;
    services.pDecoder = &decoder;
    CtestPairDoc t(false, services);
    t.doc.GetColorTable()->SetColor(1, 77, 0x123456); // code 77 -> slot 10
    t.Add("abcd", "wxyz");
    // One word record at byte 8, spans at byte 22: original (1, 2), translation (0, 1).
    decoder.words = {1, 0, 8, 22, 0, 1, 1, 0, 0, 77, 0, 1, 2, 0, 1};
    // The content does not matter, because the fake decoder ignores its input and answers with the
    // prepared words.
    const uint8_t raw[] = {1};
    ASSERT_EQ(t.doc.SetExtraData(1, 0, 1, raw, 0, nullptr, 1), 0);
    EXPECT_EQ(Colours(t.doc, 0), (std::vector<uint16_t>{1, 10, 10, 1}));
    EXPECT_EQ(Colours(t.doc, 1), (std::vector<uint16_t>{10, 1, 1, 1}));
}

// Damaged engine data used to send the colouring past the end of its decoding buffer.
TEST(CdataNBase, WordColouringNeverReadsPastTheDecodedData)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> words;
        int32_t answer;
    } cases[] = {
        {"word records start near the end", {60000, 0, 26634, 0}, 0},
        {"span table beyond the end", {1, 0, 8, 0xFFFF, 0, 60000, 60000, 0, 0, 77, 0}, 0},
        {"first span index far out", {1, 0, 8, 22, 0xFFFF, 2, 0, 0, 0, 77, 0}, 0},
        {"records beyond the decoder's answer", {5, 0, 8, 22, 0, 1, 0, 0, 0, 77, 0, 1, 2}, 12},
    };
    for (const auto& c : cases) {
        CfakeDecoder decoder;
        decoder.words = c.words;
        decoder.answer = c.answer;
        DdataNServices services;
        services.pDecoder = &decoder;
        CtestPairDoc t(false, services);
        t.doc.GetColorTable()->SetColor(1, 77, 0x123456);
        t.Add("abcd", "wxyz");
        const uint8_t raw[] = {1};
        // Called directly, so the damaged words reach the colouring without a record being written
        // first.
        t.doc.ColourWords(1, 0, raw, 1, nullptr);
        EXPECT_EQ(Colours(t.doc, 0), (std::vector<uint16_t>{1, 1, 1, 1})) << c.name;
    }
}

TEST(CdataNBase, MemoryResultsAreColouredByTheirOrigin)
{
    CtestPairDoc t;
    t.Add("abcd", "wxyz", 0x0401);
    // Bytes 1 and 2 keep colour 1 and the bytes around them get 7. The second document has the
    // same texts and spans and differs only in its flags, so the flags alone decide whether
    // anything is coloured.
    const int16_t spans[] = {1, 0, 1, 2};
    t.doc.ColourWords(1, 0, nullptr, 0, spans);
    EXPECT_EQ(Colours(t.doc, 1), (std::vector<uint16_t>{7, 1, 1, 7}));
    CtestPairDoc plain;
    plain.Add("abcd", "wxyz", 0x0101);
    plain.doc.ColourWords(1, 0, nullptr, 0, spans);
    EXPECT_EQ(Colours(plain.doc, 1), (std::vector<uint16_t>{1, 1, 1, 1}));
}

namespace {
class CrecordingIo : public CdataNIoStandIn
{
public:
    int16_t BuildTagPhrases(int32_t index, uint16_t numbering) override
    {
        calls.push_back({index, numbering});
        return 0;
    }
    // Shared by all instances, because the document creates its importer through the factory and
    // the test never holds that object.
    static inline std::vector<std::pair<int32_t, uint16_t>> calls;
};
} // namespace

TEST(CdataNBase, PreparingASentenceDissolvesCollapsedTagsAndAsksTheImporter)
{
    DdataNServices services;
    services.makeIo = [] { return std::make_unique<CrecordingIo>(); };
    // The list outlives a test, so calls left from an earlier run in the same process would spoil
    // the comparison.
    CrecordingIo::calls.clear();
    CtestPairDoc t(false, services);
    t.Add("<i></i>xy");
    // The phrase has two pieces, bytes 0 to 2 for the opening tag and 3 to 6 for the closing one,
    // and hides both, which leaves "xy" visible.
    t.Load(1).AddPhraseGap(0x13, 0, 6, 2, 3);
    ASSERT_EQ(t.Visible(1, 0), "xy");
    // Preparing removes the phrase, so the tags are visible text again, and then the importer is
    // asked exactly once, for entry 1 by line number.
    ASSERT_EQ(t.doc.PrepareSentForTrans(1, 0), 0);
    EXPECT_EQ(t.Visible(1, 0), "<i></i>xy");
    EXPECT_EQ(t.doc.GetPhraseRanges(1, 0, 0)[0], 0);
    EXPECT_EQ(CrecordingIo::calls, (std::vector<std::pair<int32_t, uint16_t>>{{1, 0}}));
}

TEST(CdataNBase, ResetEmptiesTheDocumentAndItsWorkFile)
{
    CtestPairDoc t;
    t.Add("abc", "xyz");
    const uint8_t raw[] = {1, 2};
    // Puts a record into the work file first, since the end offset of an unused file is 0 anyway
    // and the check after Reset would prove nothing.
    t.doc.SetExtraData(1, 0, 2, raw, 0, nullptr, 0);
    t.doc.SetOrgFormat(0x800);
    EXPECT_TRUE(t.doc.IsXmlOrg());
    ASSERT_EQ(t.doc.Reset(1, 1), 0);
    EXPECT_EQ(t.doc.GetLineCount(), 0);
    EXPECT_FALSE(t.doc.IsXmlOrg());
    EXPECT_EQ(t.doc.GetWorkFile()->GetEndOffset(), 0);
    // The file is emptied, not deleted, so the document can go on storing records in it.
    EXPECT_TRUE(std::filesystem::exists(t.doc.GetWorkFile()->GetPath()));
    EXPECT_FALSE(t.editor.modified);
}
