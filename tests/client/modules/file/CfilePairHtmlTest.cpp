// Byte files with exceptions, and the HTML page of a pair text file.

#include "modules/file/CfilePairHtml.h"
#include "modules/file/CfilePemberk.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(CfilePemberk, FlagsChooseTheModeAndUpdateCreatesAMissingFile)
{
    // The update and append bits outrank the write bit: 3 (1 with 2) still gives "r+b" and 6 (2
    // with 4) gives "ab". Bit 8 drops the "b", so 10 (8 with 2) becomes "r+".
    const struct {
        int flags;
        const char* mode;
    } rows[] = {{0, "rb"}, {1, "wb"}, {2, "r+b"}, {3, "r+b"}, {4, "ab"}, {6, "ab"}, {8, "r"}, {9, "w"}, {10, "r+"}};
    for (const auto& row : rows) EXPECT_EQ(pemberk::FileIO::ModeOf(row.flags), row.mode) << row.flags;

    TestFolder folder("pemberk");
    const fs::path missing = folder.Path() / "new.txt";
    pemberk::FileOutput out;
    // fopen in mode "r+b" fails on a file that does not exist, so a 0 here means that Open made
    // the file first.
    ASSERT_EQ(out.Open(missing.c_str(), pemberk::kUpdate), 0);
    EXPECT_TRUE(fs::exists(missing));
    EXPECT_EQ(out.Path(), missing.string());
    // The folder "no" does not exist. The failed Open must also forget the path of new.txt, or the
    // object would still name a file it no longer has open.
    EXPECT_EQ(out.Open((folder.Path() / "no" / "x").c_str(), pemberk::kRead), -1);
    EXPECT_TRUE(out.Path().empty());

    try {
        // The constructor reports failure by throwing, unlike Open with its -1. FAIL is reached if
        // nothing is thrown.
        pemberk::FileInput in((folder.Path() / "absent").string());
        FAIL() << "an absent file opens";
    } catch (const pemberk::FileOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "file read-open error (" + (folder.Path() / "absent").string() + ")");
        EXPECT_EQ(error.file(), (folder.Path() / "absent").string());
    }
    EXPECT_EQ(std::string(pemberk::FileWriteOpenError("x").what()), "file write-open error (x)");
}

TEST(CfilePemberk, LinesKeepTheirEndsAndALongLineIsCut)
{
    TestFolder folder("pemberk");
    const fs::path file = folder.Path() / "lines.txt";
    WriteWholeFile(file, "one\r\ntwo\n" + std::string(40000, 'x') + "\nlast");
    pemberk::FileInput in(file.string());
    std::string line;
    EXPECT_EQ(in.ReadLine(line), 5u);
    EXPECT_EQ(line, "one\r\n");
    EXPECT_EQ(in.ReadLine(line), 4u);
    // The long line is 40000 letters and its newline, 40001 bytes. One call hands out at most
    // 31999 of them and the next call the remaining 8002, so a caller can't take one call for one
    // line.
    EXPECT_EQ(in.ReadLine(line), 31999u);
    EXPECT_EQ(in.ReadLine(line), 40001u - 31999u) << "the rest of the long line";
    EXPECT_EQ(in.ReadLine(line), 4u);
    EXPECT_EQ(line, "last");
    // 0 can only mean the end: an empty line still counts its line end.
    EXPECT_EQ(in.ReadLine(line), 0u);
    in.Close();
    EXPECT_EQ(in.ReadLine(line), 0u) << "closed";
}

// The heading row already has the colour #f0f0f0, so the first pair starts with #e0ffff and the
// second returns to #f0f0f0. The headings are given as bytes because the page is compared byte for
// byte.
constexpr const char* kHead = "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                              "<title>A &amp; B</title>\r\n</head>\r\n<body>\r\n<table BORDER CELLPADDING=4 RULES=\"all\">\r\n"
                              "<tr bgcolor=#f0f0f0>\r\n<th>\x8C\xB4\x95\xB6</th><th>\x96\xF3\x95\xB6</th></tr>\r\n";
constexpr const char* kTail = "</table>\r\n</body>\r\n</html>\r\n";

TEST(CfilePairHtml, PairsBecomeRowsOfAlternatingColourWithTheirTextsEscaped)
{
    TestFolder folder("pairhtml");
    const fs::path pairs = folder.Path() / "p.txt";
    const fs::path page = folder.Path() / "p.html";
    const struct {
        const char* name;
        std::string input;
        std::string rows;
    } cases[] = {
        {"no pair line", "just text\r\n", ""},
        {"two pairs, an empty original, markup",
         "--/\r\n\r\nfirst\r\nnoise\r\n--/\r\na<b>&c\r\n2 > 1\r\n",
         "<tr bgcolor=#e0ffff>\r\n<td width=50%>\r\n&nbsp;</td>\r\n<td width=50%>\r\nfirst\r\n</td>\r\n</tr>\r\n"
         "<tr bgcolor=#f0f0f0>\r\n<td width=50%>\r\na&lt;b&gt;&amp;c\r\n</td>\r\n<td width=50%>\r\n2 &gt; 1\r\n"
         "</td>\r\n</tr>\r\n"},
        {"a translation on the last line without its end, then a lone pair line",
         "--/\r\norg\r\ntra\r\n--/\r\norg only\r\n",
         "<tr bgcolor=#e0ffff>\r\n<td width=50%>\r\norg\r\n</td>\r\n<td width=50%>\r\ntra\r\n</td>\r\n</tr>\r\n"},
        {"the last pair's translation ends the file", "--\norg\ntra",
         "<tr bgcolor=#e0ffff>\r\n<td width=50%>\r\norg\n</td>\r\n<td width=50%>\r\ntra</td>\r\n</tr>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case the line "noise" stands after a complete pair and is skipped until
        // the next pair line. An empty original becomes &nbsp; so that its cell isn't empty. In
        // the third case "org only" has no translation line, so that pair gives no row.
        WriteWholeFile(pairs, c.input);
        ASSERT_EQ(CfilePairHtml::ExportPairHtml("A & B", pairs.string(), page.string(), "Shift_JIS"), 0);
        EXPECT_EQ(ReadWholeFile(page), kHead + c.rows + kTail);
    }
    // The two codes tell the sides apart: -1 for a pair file that can't be read, -2 for a page
    // that can't be created.
    EXPECT_EQ(CfilePairHtml::ExportPairHtml("t", (folder.Path() / "absent").string(), page.string(), "x"), -1);
    EXPECT_EQ(CfilePairHtml::ExportPairHtml("t", pairs.string(), (folder.Path() / "no" / "p.html").string(), "x"), -2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST(CfilePairHtml, AWriteThatFailsMidwayLeavesTheOldPageAndAnswersMinus99)
{
    TestFolder folder("pairhtml");
    const fs::path page = folder.Path() / "p.html";
    WriteWholeFile(page, "old page");
    // The size limit holds for the whole process, so it is set in a child and the test process
    // keeps its own.
    const pid_t child = fork();
    if (child == 0) {
        // A file-size limit makes the write fail after the first 64 KB.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past 65536 bytes returns an error instead of killing the
        // child.
        const rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 100 pairs of 2000 + 2000 letters make 400000 bytes, far past the limit.
        CfilePairHtml::Pairs pairs(100, {std::string(2000, 'a'), std::string(2000, 'b')});
        // _exit skips the destructors and exit handlers that the child inherited from the test
        // runner; the verdict travels in the exit status.
        _exit(CfilePairHtml::WritePairHtml("t", page.string(), "UTF-8", pairs) == -99 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported";
    EXPECT_EQ(ReadWholeFile(page), "old page");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace
