/*
 * Checks how plain texts, line files and sentence pairs enter a document through CdataNIo and how
 * they leave it again. A typical test makes a CtestIoDoc, true for English to Japanese and false
 * for the other direction, loads bytes from memory or from a file, and compares the entries by
 * original, translation, flags and a fourth number. Files are read in chunks of 0x7FFF bytes, so
 * several inputs are sized around that number. A CmsgScopedRecorder notes the messages and answers
 * questions: an answer has to be queued before the load that asks, and without one the answer is
 * yes.
 */
#include "IoTestSupport.h"

#include "modules/data/CdataNSentList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using E = CtestIoDoc::Dentry;

TEST(CdataNIo, InitNamesTheWorkFileInsideAWorkFolder)
{
    CtestIoDoc ej(true);
    // The expected name starts as a pattern whose five zeros after "#ej" are overwritten with the
    // document number, so number 12 gives #ej00012.tmp. The replace position is the length of the
    // path up to and including "#ej".
    EXPECT_EQ(ej.Io().GetWorkFilePath(), (ej.folder / "#ej00000.tmp").string().replace(
                                              (ej.folder / "#ej").string().size(), 5, [&] {
                                                  char n[8];
                                                  std::snprintf(n, sizeof n, "%05d", ej.number);
                                                  return std::string(n);
                                              }()));
    EXPECT_EQ(ej.Io().GetNonEndTablePath(), (ej.folder / "ej" / "data" / "non_end_abbrev.tbl").string());
    CtestIoDoc je(false);
    EXPECT_NE(je.Io().GetWorkFilePath().find("#je"), std::string::npos);
    EXPECT_TRUE(je.Io().GetNonEndTablePath().empty()) << "Japanese documents use no abbreviation tables";

    // Without a work folder the file goes to a private folder, never to the current directory.
    CdataNIo io;
    ASSERT_EQ(io.Init(&ej.doc, nullptr, nullptr, 7), 0);
    const std::filesystem::path work = io.GetWorkFilePath();
    EXPECT_EQ(work.filename(), "#ej00007.tmp");
    EXPECT_NE(work.parent_path(), std::filesystem::current_path());
    EXPECT_TRUE(std::filesystem::is_directory(work.parent_path()));
    EXPECT_EQ(io.Init(nullptr, nullptr, nullptr, 1), -1);
}

TEST(CdataNIo, PrivateWorkFolderGoesWithTheObject)
{
    CtestIoDoc t;
    std::filesystem::path folder;
    {
        CdataNIo io;
        ASSERT_EQ(io.Init(&t.doc, nullptr, "", 3), 0);
        folder = std::filesystem::path(io.GetWorkFilePath()).parent_path();
        // With a file in it the folder is not empty, so the destructor has to remove the content
        // as well. The path is copied out beforehand because io cannot be asked once it is gone.
        WriteFile(io.GetWorkFilePath(), "x");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(CdataNIo, LoadTextKeepsTheLayoutInGapEntries)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    const std::string text = "First one.  Second one.    Third\nline.\n\n----\n\\b{Grouped.\\}\nTail  ";
    // The first argument is the byte count of a text in memory; -1 makes the second argument a
    // file path instead. The 6 counts the five sentences and the "----" line, not the five gap
    // entries that carry 0x08.
    EXPECT_EQ(t.Io().LoadText(static_cast<int32_t>(text.size()), text.c_str(), 0, 1, 0, 0, 1), 6);
    const std::vector<E> expected = {
        {"First one.", "", 0, 0},
        {"Second one.", "", 0, 0},
        {"    ", "    ", 0x08, 0}, // four blanks stay as a gap, two are dropped
        {"Third line.", "", 0, 0},
        {"\n\n", "\n\n", 0x08, 0},
        {"----", "----", 0x03, 0}, // no letters: translated and locked, both sides
        {"\n", "\n", 0x08, 0},
        {"Grouped.", "", 0, 3},
        {"\n", "\n", 0x08, 0},
        {"Tail", "", 0, 1},        // a capitalised word alone on its line: a heading
        {"  ", "  ", 0x09, 0},     // text after the last sentence
    };
    EXPECT_EQ(t.Entries(), expected);
    EXPECT_TRUE(Shown(rec, 40008));
}

TEST(CdataNIo, LoadTextFromAFileStoresTheExtensionAndFillsTranslations)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    t.Add("One.");
    t.Add("Two.");
    // The extension is longer than what is kept: 16 characters with the dot remain, so "xt20" is
    // cut off.
    const auto path = t.File("translation.a-rather-long-ext20");
    WriteFile(path, Sjis("一つ。\r\n二つ。三つ。"));
    // The first two sentences fill the empty translations of the existing entries. The third finds
    // no original left, so it is added as an entry of its own with an empty original.
    EXPECT_EQ(t.Io().LoadText(-1, path.c_str(), 1, 1, 1, 0, 0), 3);
    EXPECT_STREQ(t.Io().GetImportTypeName(), ".a-rather-long-e");
    const std::vector<E> expected = {
        {"One.", Sjis("一つ。"), 0x03, 0},
        {"Two.", Sjis("二つ。"), 0x03, 0},
        {"", Sjis("三つ。"), 0x03, 0},
    };
    EXPECT_EQ(t.Entries(), expected);
}

TEST(CdataNIo, LoadTextMissingFileAndEmptyText)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    EXPECT_EQ(t.Io().LoadText(-1, t.File("none.txt").c_str(), 0, 1, 0, 0, 0), -2000);
    EXPECT_TRUE(t.doc.IsEmpty());
    const auto empty = t.File("empty.txt");
    WriteFile(empty, "");
    // An empty file can be opened, so the result is 0 with a message, unlike the -2000 for a file
    // that is missing.
    EXPECT_EQ(t.Io().LoadText(-1, empty.c_str(), 0, 1, 0, 0, 0), 0);
    EXPECT_TRUE(Shown(rec, 40092));
    EXPECT_EQ(t.doc.GetLineCount(), 1) << "the empty sentence comes back";
}

TEST(CdataNIo, InvalidChunksAskFirstAndStopAfterTen)
{
    CtestIoDoc t;
    const auto path = t.File("bad.txt");
    std::string bytes = "Good text.";
    // The NUL is what makes the chunk invalid. It is appended separately because a string built
    // from a plain literal ends before its first NUL.
    bytes += '\0';
    WriteFile(path, bytes);
    {
        CmsgScopedRecorder rec;
        // The queued No refuses the chunk: the load then returns 0, not an error code, and nothing
        // reaches the document.
        rec->QueueAnswer(CmsgResult::kNo);
        EXPECT_EQ(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
        EXPECT_TRUE(Shown(rec, 40086));
        EXPECT_TRUE(t.doc.IsEmpty());
    }
    {
        CmsgScopedRecorder rec; // answers yes
        EXPECT_EQ(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 1);
    }
    {
        CmsgScopedRecorder rec;
        // Eleven chunks of 0x7FFF bytes, 360437 bytes in all, hold nothing but NULs. That is one
        // more than the ten that are put up with, so the load gives up with -1.
        WriteFile(path, std::string(11 * 0x7FFF, '\0'));
        EXPECT_EQ(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), -1);
        EXPECT_TRUE(Shown(rec, 40088));
    }
    {
        // The English text check can be switched off.
        CmsgScopedRecorder rec;
        t.Io().SetNoEnglishTextCheck(true);
        // The file still holds the NULs of the block before, so the bytes that raised the question
        // at first are written again.
        WriteFile(path, bytes);
        t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0);
        EXPECT_FALSE(Shown(rec, 40086));
    }
}

TEST(CdataNIo, ALeadByteAcrossTheChunkBoundaryStaysWhole)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t(false);
    const auto path = t.File("boundary.txt");
    const std::string kanji = Sjis("漢");
    // The letters fill offsets 0 to 0x7FFD, so the lead byte of the kanji lands on 0x7FFE, the
    // last byte of the first chunk, and its trail byte opens the second.
    WriteFile(path, std::string(0x7FFE, 'a') + kanji + Sjis("字です。"));
    EXPECT_GT(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
    EXPECT_FALSE(Shown(rec, 40086));
    std::string all;
    // The originals are strung together because the long text may be spread over several entries;
    // only the unbroken byte order matters here.
    for (const auto& e : t.Entries()) all += e.org;
    EXPECT_NE(all.find(std::string(10, 'a') + kanji + Sjis("字です。")), std::string::npos);
}

TEST(CdataNIo, ALineBreakAcrossTheChunkBoundaryIsOneLineFeed)
{
    // A chunk that ends on the CR leaves it to the next chunk, which tells a CR LF pair from a lone
    // CR; a chunk that ends before the break leaves the whole break to the next one.
    const std::string next = Sjis("次の文です。");
    const struct
    {
        // With 0x7FFE letters the first break byte is the last one of the chunk, so the LF of a CR
        // LF pair opens the next. With 0x7FFF letters the chunk is already full and the break
        // starts the next one.
        size_t before;
        const char* breakBytes;
    } cases[] = {{0x7FFE, "\r\n"}, {0x7FFE, "\r"}, {0x7FFF, "\n"}, {0x7FFF, "\r\n"}};
    for (const auto& c : cases) {
        CmsgScopedRecorder rec;
        CtestIoDoc t(false);
        const auto path = t.File("crlf.txt");
        WriteFile(path, std::string(c.before, 'a') + c.breakBytes + next);
        EXPECT_GT(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
        std::string all;
        for (const auto& e : t.Entries()) all += e.org;
        // Comparing the whole text catches both mistakes at the boundary: a CR and LF converted
        // separately would give two line feeds, and a dropped byte none.
        EXPECT_EQ(all, std::string(c.before, 'a') + "\n" + next) << c.before << testing::PrintToString(c.breakBytes);
    }
}

TEST(CdataNIo, ARunOfCharactersMadeOfLeadBytesIsCutBetweenCharacters)
{
    // Both bytes of 亜 (88 9F) are lead bytes: where such a run meets the chunk end, only reading
    // from its start tells a character's first byte from its second.
    const std::string a = Sjis("亜");
    ASSERT_EQ(a, "\x88\x9F");
    // The byte 40 is no lead byte, so the run of lead bytes starts right behind it. With 41 bytes
    // left in the chunk, two go to E0 40 and 39 to the run, which cuts its 20th character in half;
    // with 42 left, 40 bytes hold exactly 20 characters.
    for (size_t prefix : {size_t{0x7FFF - 41}, size_t{0x7FFF - 42}}) {
        CmsgScopedRecorder rec;
        CtestIoDoc t(false);
        const auto path = t.File("run.txt");
        std::string run;
        for (int i = 0; i < 40; ++i) run += a;
        WriteFile(path, std::string(prefix, 'a') + "\xE0\x40" + run + Sjis("です。"));
        EXPECT_GT(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0) << prefix;
        EXPECT_FALSE(Shown(rec, 40086)) << prefix;
        std::string all;
        for (const auto& e : t.Entries()) all += e.org;
        EXPECT_NE(all.find("\xE0\x40" + run + Sjis("です。")), std::string::npos) << prefix;
    }
}

TEST(CdataNIo, AFileWhoseSizeIsNotKnownAheadReadsAsARegularOne)
{
    // A pipe has no size to make room for: its text grows chunk by chunk, and must come out as the
    // same text in a file does.
    std::string text;
    // The text is at least three full chunks long, and the running number makes each sentence
    // different, so a lost or repeated piece shows up in the comparison.
    for (int i = 0; text.size() < 3 * 0x7FFF; ++i) text += Sjis("漢字の文です。") + std::to_string(i) + "\r\n";
    CmsgScopedRecorder rec;
    CtestIoDoc fromFile(false);
    const auto path = fromFile.File("sized.txt");
    WriteFile(path, text);
    ASSERT_GT(fromFile.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
    CtestIoDoc fromPipe(false);
    const auto pipe = fromPipe.File("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, and the text is larger than a
    // pipe usually buffers, so the writing needs a thread of its own while LoadText reads.
    std::thread writer([&] { WriteFile(pipe, text); });
    const int32_t r = fromPipe.Io().LoadText(-1, pipe.c_str(), 0, 1, 0, 0, 0);
    // The join has to come before the ASSERT: a failing ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the whole program.
    writer.join();
    ASSERT_GT(r, 0);
    EXPECT_EQ(fromPipe.Entries(), fromFile.Entries());
}

TEST(CdataNIo, ManySentencesIntoALargeDocumentAskFirst)
{
    CtestIoDoc t(false);
    // Each "文。" is one sentence, so n is also the count that LoadText should return.
    auto text = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += Sjis("文。");
        return s;
    };
    const std::string base = text(2001);
    {
        CmsgScopedRecorder rec;
        ASSERT_EQ(t.Io().LoadText(static_cast<int32_t>(base.size()), base.c_str(), 0, 1, 0, 0, 0), 2001);
    }
    const struct
    {
        int sentences;
        bool asks;
    } cases[] = {{2000, false}, {2001, true}};
    for (const auto& c : cases) {
        CmsgScopedRecorder rec;
        // The No makes the question visible in the result: 2000 sentences go in unasked and return
        // 2000, while 2001 raise the question and return 0. Both cases use the same document,
        // which already holds the 2001 sentences loaded above.
        rec->QueueAnswer(CmsgResult::kNo);
        const std::string more = text(c.sentences);
        const int32_t r = t.Io().LoadText(static_cast<int32_t>(more.size()), more.c_str(), 1, 1, 0, 0, 0);
        EXPECT_EQ(Shown(rec, 40087), c.asks) << c.sentences;
        EXPECT_EQ(r, c.asks ? 0 : c.sentences) << c.sentences;
    }
}

TEST(CdataNIo, LoadLineFillsEmptySidesAndInsertsAfterFullOnes)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    const std::string lines = "alpha\r\n\r\nbeta\ngamma";
    // The blank line is skipped, so three lines are counted, and each of them is preceded by an
    // empty entry with flag 8. This makes six entries in all.
    EXPECT_EQ(t.Io().LoadLine(static_cast<int32_t>(lines.size()), lines.c_str(), 0, 0, 1), 3);
    EXPECT_EQ(t.Entries(), (std::vector<E>{{"", "", 8, 0}, {"alpha", "", 0, 0}, {"", "", 8, 0}, {"beta", "", 0, 0},
                                          {"", "", 8, 0}, {"gamma", "", 0, 0}}));
    const std::string trn = "A\nB";
    // The two lines go to entries 2 and 4, the first ones with text. The separators at 1 and 3 are
    // passed over although their translations are empty too, and "gamma" keeps its empty side.
    EXPECT_EQ(t.Io().LoadLine(static_cast<int32_t>(trn.size()), trn.c_str(), 1, 1, 1), 2);
    EXPECT_EQ(t.Text(2, 1), "A");
    EXPECT_EQ(t.Text(4, 1), "B");
    const auto empty = t.File("empty.txt");
    WriteFile(empty, "");
    EXPECT_EQ(t.Io().LoadLine(-1, empty.c_str(), 0, 0, 1), 0);
    EXPECT_TRUE(Shown(rec, 40013));
    EXPECT_EQ(t.Io().LoadLine(-1, t.File("none").c_str(), 0, 0, 1), -2000);
}

TEST(CdataNIo, LoadPairReadsTheThreeForms)
{
    // All three forms must give these same entries. The mark M, in either case, adds 0x100 to the
    // flags, while H and a bare "--" give 0x03; the stray line leaves no trace.
    const std::vector<E> pairs = {{"", "", 8, 0}, {"Hello.", "Hi.", 0x103, 0}, {"", "", 8, 0}, {"Bye.", "Ciao.", 0x03, 0}};
    const struct
    {
        const char* name;
        std::string text;
        int16_t mode, comma;
    } cases[] = {
        {"line format, lower-case m", "--/m\r\nHello.\r\nHi.\r\n--/H\r\nBye.\r\nCiao.\r\n", 0, 0},
        {"line format, stray line", "--/M\nHello.\nHi.\nstray line\n--\nBye.\nCiao.\n", 1, 0},
        {"comma-separated", "\"Hello.\",\"Hi.\",\"m\"\n\"Bye.\",\"Ciao.\",\"H\"\n", 1, 1},
    };
    for (const auto& c : cases) {
        CmsgScopedRecorder rec;
        CtestIoDoc t;
        EXPECT_EQ(t.Io().LoadPair(static_cast<int32_t>(c.text.size()), c.text.c_str(), 0, c.mode, 1, c.comma), 2) << c.name;
        EXPECT_EQ(t.Entries(), pairs) << c.name;
    }
    {
        CmsgScopedRecorder rec;
        CtestIoDoc t;
        // Without mark lines the load asks whether to stop. After a No, "Hello." and "Hi." form a
        // pair, and "Bye." is left with an empty translation and flags 0. The result 4 equals the
        // number of entries with separators, whereas the marked forms above return their 2 pairs.
        const std::string alternating = "Hello.\nHi.\nBye.\n";
        rec->QueueAnswer(CmsgResult::kNo); // not stopped: read two by two
        EXPECT_EQ(t.Io().LoadPair(static_cast<int32_t>(alternating.size()), alternating.c_str(), 0, 1, -1, 0), 4);
        EXPECT_EQ(t.Entries(), (std::vector<E>{{"", "", 8, 0}, {"Hello.", "Hi.", 3, 0}, {"", "", 8, 0}, {"Bye.", "", 0, 0}}));
        EXPECT_TRUE(Shown(rec, 40002));
    }
    {
        CmsgScopedRecorder rec; // yes: stop
        CtestIoDoc t;
        const std::string alternating = "Hello.\nHi.\n";
        EXPECT_EQ(t.Io().LoadPair(static_cast<int32_t>(alternating.size()), alternating.c_str(), 0, 1, 1, 0), 0);
        EXPECT_TRUE(Shown(rec, 40003));
        EXPECT_TRUE(t.doc.IsEmpty());
    }
    {
        CmsgScopedRecorder rec;
        CtestIoDoc t;
        // The leading <$T=> and <$T> are taken off while the inner <$1> stays in the text. The
        // flags are 0 although the mark is H, which otherwise gives 0x03.
        const std::string tagged = "--/H\n<$T=>a <$1>b\n<$T>c <$1>d\n";
        EXPECT_EQ(t.Io().LoadPair(static_cast<int32_t>(tagged.size()), tagged.c_str(), 0, 0, 1, 0), 1);
        EXPECT_EQ(t.Entries()[1], (E{"a <$1>b", "c <$1>d", 0, 0})) << "both sides tagged: not locked";
    }
}

TEST(CdataNIo, SavePairThenLoadPairRoundTrips)
{
    CmsgScopedRecorder rec;
    for (int16_t comma : {0, 1}) {
        CtestIoDoc t;
        // The source covers what a round trip could lose: quotes, which the comma form has to
        // double, double-byte text, both marks, and an empty translation, which is a blank line in
        // one form and nothing between two commas in the other.
        const std::string source = "--/M\r\nSay \"hi\".\r\n" + Sjis("「やあ」と言え。") + "\r\n--/H\r\nEmpty.\r\n\r\n";
        ASSERT_EQ(t.Io().LoadPair(static_cast<int32_t>(source.size()), source.c_str(), 0, 1, 1, 0), 2);
        const auto first = t.File("first.txt");
        const auto second = t.File("second.txt");
        ASSERT_EQ(t.Io().SavePair(first.c_str(), 0, -1, 1, comma), 0);
        CtestIoDoc back;
        ASSERT_EQ(back.Io().LoadPair(-1, first.c_str(), 0, 1, 1, comma), 2) << comma;
        EXPECT_EQ(back.Entries(), t.Entries()) << comma;
        ASSERT_EQ(back.Io().SavePair(second.c_str(), 0, -1, 1, comma), 0);
        // Saving the reloaded document must give the same bytes, which also covers details of the
        // written form that the entries do not show.
        EXPECT_EQ(ReadFile(first), ReadFile(second)) << comma;
        if (comma == 1) {
            EXPECT_EQ(ReadFile(first), "\"Say \"\"hi\"\".\",\"" + Sjis("「やあ」と言え。") + "\",\"M\"\r\n\"Empty.\",,\"H\"\r\n");
        } else {
            EXPECT_EQ(ReadFile(first), source);
        }
    }
}

TEST(CdataNIo, SavePairReportsWriteErrorsAndMissingEditor)
{
    CtestIoDoc t;
    t.Add("One.", "Eins.");
    {
        CmsgScopedRecorder rec;
        // On Linux /dev/full can be opened but refuses each write as if the disk were full. This
        // gives -1, while a path that cannot be opened gives -2000 and another message.
        EXPECT_EQ(t.Io().SavePair("/dev/full", 0, -1, 1, 0), -1);
        EXPECT_TRUE(Shown(rec, 40230));
    }
    {
        CmsgScopedRecorder rec;
        EXPECT_EQ(t.Io().SavePair((t.folder / "no" / "such" / "x.txt").c_str(), 0, -1, 1, 0), -2000);
        EXPECT_TRUE(Shown(rec, 40001));
    }
    CtestPairDoc bare(true, {}, false);
    EXPECT_EQ(dynamic_cast<CdataNIo*>(bare.doc.GetIo())->SavePair(t.File("x").c_str(), 0, -1, 1, 0), -1);
}

TEST(CdataNIo, SaveTextJoinsTheSides)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    t.Add("First.", "Un.");
    t.Add("Second:", "Deux.");
    t.Add("Third!", "Trois.");
    t.Add("\n", "\n", 0x08);
    t.Add("Fourth", "Quatre.");
    const auto org = t.File("org.txt");
    const auto trn = t.File("trn.txt");
    EXPECT_EQ(t.Io().SaveText(org.c_str(), 0, 0, -1, 1), 0);
    EXPECT_EQ(t.Io().SaveText(trn.c_str(), 1, 0, -1, 1), 0);
    // The original side gets two blanks after the full stop and one after the colon, but none
    // before the gap entry, whose "\n" is written as CR LF. On the translation side the sentences
    // follow each other without blanks.
    EXPECT_EQ(ReadFile(org), "First.  Second: Third!\r\nFourth");
    EXPECT_EQ(ReadFile(trn), "Un.Deux.Trois.\r\nQuatre.");
    EXPECT_EQ(t.Io().SaveText("/dev/full", 0, 0, -1, 1), -1);
}

TEST(CdataNIo, HostileInputIsImportedOrRefusedWithoutHarm)
{
    CmsgScopedRecorder rec;
    std::string binary;
    // As 131 is odd, 256 steps in a row run through all 256 byte values. The 70000 bytes fill two
    // chunks and reach into a third.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131) & 0xFF);
    // The other inputs are a megabyte without a single break, a text that ends on a lead byte with
    // no trail byte, and one with NULs inside. The explicit length 5 is what keeps those NULs in
    // the string.
    const std::string inputs[] = {binary, std::string(1 << 20, 'w'), std::string("cut \x8A", 5),
                                  std::string("a\0b.\0", 5)};
    for (const auto& in : inputs) {
        CtestIoDoc t;
        const auto path = t.File("hostile.bin");
        WriteFile(path, in);
        // The four loads share one document, so the later ones also meet whatever the earlier ones
        // left. Their results may differ by input and are not compared.
        t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0);
        t.Io().LoadLine(-1, path.c_str(), 0, 0, 1);
        t.Io().LoadPair(-1, path.c_str(), 0, 1, 1, 0);
        t.Io().LoadPair(-1, path.c_str(), 0, 1, 1, 1);
        EXPECT_GE(t.doc.GetLineCount(), 1);
    }
}

TEST(CdataNIo, AnImportedTextEndsAtItsFirstNul)
{
    // Every side and tag record holds its text up to a NUL and that NUL, with one word a byte; a
    // tag that is its original's text is read from the original.
    CmsgScopedRecorder rec;
    for (bool ej : {true, false}) {
        CtestIoDoc t(ej);
        // The count of 24 takes in the NUL after "Sec" and the final line feed; without it the
        // string would end at "Sec".
        const std::string text("First one. Sec\0ond one.\n", 24);
        ASSERT_GT(t.Io().LoadText(static_cast<int32_t>(text.size()), text.data(), 0, 1, 0, 0, 0), 0);
        CdataNSentList* list = t.doc.GetSentList();
        bool cut = false;
        for (int32_t line = 1; line <= t.doc.GetLineCount(); ++line) {
            for (uint16_t side : {kNSideOrg, kNSideTrn}) {
                const char* stored = list->GetText(line, side);
                // Lengths include the closing NUL: the side "Sec" has length 4 and 4 attribute
                // words. Text kept behind the NUL would make the stored length larger than strlen
                // plus one.
                EXPECT_EQ(list->GetColumn(CdataNSentList::TextColumn(side))->GetLength(line),
                          static_cast<int32_t>(std::strlen(stored)) + 1)
                    << line;
                EXPECT_EQ(list->AttrCount(line, side), static_cast<int32_t>(std::strlen(stored)) + 1)
                    << line;
            }
            const int32_t tagUnits = list->GetColumn(CdataNSentList::kTag)->GetLength(line);
            // A tag length of 0 means that no separate tag is stored. GetTag then has to return
            // the very pointer of the original's text, which is why addresses are compared here
            // and not contents.
            if (tagUnits == 0) {
                EXPECT_EQ(list->GetTag(line), list->GetText(line, kNSideOrg)) << line;
            } else {
                EXPECT_EQ(tagUnits, static_cast<int32_t>(std::strlen(list->GetTag(line))) + 1) << line;
            }
            // At least one original has to be exactly "Sec"; otherwise the length checks could
            // pass without the NUL ever having been met.
            cut = cut || std::string(list->GetText(line, kNSideOrg)) == "Sec";
        }
        EXPECT_TRUE(cut);
    }
}

TEST(CdataNIo, JapaneseTextReadAsEnglishStaysOnTheOriginalSide)
{
    // A Japanese file opened English-to-Japanese: its sentences are the originals to translate,
    // never copies on the translation side; a line of symbols is still copied as it stands.
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    const auto path = t.File("japanese.txt");
    WriteFile(path, Sjis("これは日本語の文です。\r\nカタカナ。\r\n\r\n----\r\n新しい段落です。\r\n"));
    EXPECT_GT(t.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
    int originals = 0;
    for (const auto& e : t.Entries()) {
        if (e.org == "----") {
            EXPECT_EQ(e.trn, "----");
            // The flags 0x03 go with the copy on the translation side, while a real sentence keeps
            // an empty translation and flags 0.
            EXPECT_EQ(e.flags, 0x03);
        } else if (e.org.find_first_not_of(" \n") != std::string::npos) {
            ++originals;
            EXPECT_EQ(e.trn, "") << e;
            EXPECT_EQ(e.flags, 0) << e;
        }
    }
    // Two sentences come from the first paragraph and one from the last. The count also proves
    // that the loop saw them and did not just skip gap entries.
    EXPECT_EQ(originals, 3);
}

TEST(CdataNIo, SentencesChangedOnTheWayInKeepTheirTextAcrossInsertBatches)
{
    // Inline controls go and line breaks inside sentences are joined: enough sentences for several
    // insert batches, every one of them changed on the way in, with gap entries between them.
    constexpr int kSentences = 700;
    for (bool ej : {true, false}) {
        CmsgScopedRecorder rec;
        CtestIoDoc t(ej);
        std::string text;
        std::vector<std::string> expected;
        for (int i = 0; i < kSentences; ++i) {
            // The number makes each sentence unique, so a text that ends up in the wrong entry
            // after a batch is noticed.
            const std::string n = std::to_string(i);
            if (ej) {
                // The segmenter ends a sentence at the first break; the second line joins the third.
                text += "Sentence " + n + " runs\non to a \\q{hyphen-\nated word.";
                expected.push_back("Sentence " + n + " runs");
                expected.push_back("on to a hyphen-ated word.");
            } else {
                // Odd numbers carry \_ and even ones \q{, and both have to vanish: "第1\_の文は続きます。"
                // becomes "第1の文は続きます。".
                text += Sjis("第") + n + (i % 2 ? "\\_" : "\\q{") + Sjis("の文は続きます。");
                expected.push_back(Sjis("第") + n + Sjis("の文は続きます。"));
            }
            text += i % 3 == 0 ? "\n\n" : "\n";
        }
        ASSERT_EQ(t.Io().LoadText(static_cast<int32_t>(text.size()), text.c_str(), 0, 1, 0, 0, 0),
                  static_cast<int32_t>(expected.size()));
        std::vector<std::string> sentences;
        for (const auto& e : t.Entries()) {
            // Entries with 0x08 are the gaps left by the doubled line feeds after every third
            // item; they are not in the expected list.
            if (!(e.flags & 0x08)) sentences.push_back(e.org);
        }
        EXPECT_EQ(sentences, expected) << (ej ? "English" : "Japanese");
    }
}

TEST(CdataNIo, OnlyABackslashThatIsACharacterOfItsOwnStartsAControl)
{
    // ソ and 表 end in the backslash byte: their trail bytes never start a control, before or after
    // a real one.
    struct Case
    {
        // ソ is 83 5C and 表 is 95 5C. In "ソq{" the bytes 5C 71 7B look like the control \q{, but 5C
        // belongs to the character and everything stays. In "表\_" two 5C bytes follow each other,
        // and only the second starts a control.
        std::string in;
        std::string out;
    } cases[] = {
        {Sjis("ソ") + "q{" + Sjis("です。"), Sjis("ソ") + "q{" + Sjis("です。")},
        {Sjis("ソ") + "_" + Sjis("です。"), Sjis("ソ") + "_" + Sjis("です。")},
        {Sjis("表") + "\\_" + Sjis("示です。"), Sjis("表示です。")},
        {"\\q{" + Sjis("表ソです。"), Sjis("表ソです。")},
    };
    CmsgScopedRecorder rec;
    for (const Case& c : cases) {
        CtestIoDoc t(false);
        const std::string text = c.in + "\n";
        ASSERT_EQ(t.Io().LoadText(static_cast<int32_t>(text.size()), text.c_str(), 0, 1, 0, 0, 0), 1);
        EXPECT_EQ(t.Entries().front().org, c.out) << ::testing::PrintToString(c.in);
    }
}

TEST(CdataNIo, ATextJoinedPastTheKeptRoomLeavesTheTextsBeforeAndAfterIt)
{
    // Sentences over several lines are joined on the way in and kept until their batch goes to the
    // document; one of them far larger than the rest lands between two small ones of the same batch.
    CmsgScopedRecorder rec;
    CtestIoDoc t(true);
    std::string text = "A small one-\nends here.\n";
    std::string large;
    // The hyphen at each line end keeps the sentence going, and the lines are joined without a
    // blank. The result is one sentence of 20000 times 5 bytes plus "end.", 100004 bytes.
    for (int i = 0; i < 20000; ++i) {
        text += "part-\n";
        large += "part-";
    }
    text += "end.\nThe last one-\nends too.\n";
    large += "end.";
    ASSERT_GT(t.Io().LoadText(static_cast<int32_t>(text.size()), text.c_str(), 0, 1, 0, 0, 0), 0);
    std::vector<std::string> sentences;
    for (const auto& e : t.Entries()) {
        if (!(e.flags & 0x08)) sentences.push_back(e.org);
    }
    EXPECT_EQ(sentences, (std::vector<std::string>{"A small one-ends here.", large, "The last one-ends too."}));
}

TEST(CdataNIo, ATextFileGoesInAsTheSameTextGiven)
{
    // A file is read in chunks, and the pieces of chunks that need no normalising go in without
    // another look: the document must be the one the same text gives when handed over whole.
    // Stretches of plain text, one with half-width kana and curly quotes, sentences that run over
    // line breaks, CR LF line ends and an inline control.
    std::string text;
    auto block = [&](const std::string& paragraph) {
        // Each paragraph is repeated for at least 40000 bytes, more than one chunk of 0x7FFF, so a
        // chunk boundary falls within each of the three kinds of text.
        const size_t until = text.size() + 40000;
        while (text.size() < until) text += paragraph;
    };
    block(Sjis("これは一つ目の文です。二つ目の文は\n行をまたいで続きます。\tRun ls -l now.\n\n"));
    block(Sjis("半角の\xEF\xBD\xB1\xEF\xBD\xB2を含む文です。「引用」と“quoted”の文。\n\\b{Grouped.\\}\n"));
    block(Sjis("最後の段落は\r\nCR LF で終わる行です。 Two  spaces.\r\n"));
    CmsgScopedRecorder rec;
    for (bool ej : {false, true}) {
        CtestIoDoc file(ej), given(ej);
        const auto path = file.File("mixed.txt");
        WriteFile(path, text);
        ASSERT_GT(file.Io().LoadText(-1, path.c_str(), 0, 1, 0, 0, 0), 0);
        ASSERT_GT(given.Io().LoadText(static_cast<int32_t>(text.size()), text.data(), 0, 1, 0, 0, 0), 0);
        // This has to hold before the loop below, which walks both lists by the line count of the
        // first one.
        ASSERT_EQ(file.Entries(), given.Entries());
        CdataNSentList* a = file.doc.GetSentList();
        CdataNSentList* b = given.doc.GetSentList();
        for (int32_t line = 1; line <= a->GetCount(); ++line) {
            EXPECT_STREQ(a->GetTag(line), b->GetTag(line)) << line;
            for (uint16_t side : {kNSideOrg, kNSideTrn}) {
                // The counts are asserted equal first, because the comparison after it reads this
                // many attribute words from both lists.
                const int32_t count = a->AttrCount(line, side);
                ASSERT_EQ(count, b->AttrCount(line, side)) << line;
                EXPECT_EQ(std::vector<uint16_t>(a->GetAttrs(line, side), a->GetAttrs(line, side) + count),
                          std::vector<uint16_t>(b->GetAttrs(line, side), b->GetAttrs(line, side) + count))
                    << line;
            }
        }
    }
}
