/*
 * Checks the helpers that name, create and delete work files, measure text, look up code texts and
 * find the program's folders. Naming returns paths and the tests write the files themselves, which
 * lets them tell a name already given out from a file that exists. The CdataWorkFileTest cases
 * take a fresh root and work folder from FileTest, while the later ones need no environment or
 * make their own TestFolder.
 */
#include "modules/data/CdataWorkFile.h"
#include "modules/data/CdataProgramFolders.h"

#include "FileTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

namespace {

using filetest::FileTest;
namespace fs = std::filesystem;
using namespace CdataWorkFile;

class CdataWorkFileTest : public FileTest {};

// "$$" + name + digits + ext.
bool IsStampedName(const fs::path& path, const std::string& name, const std::string& ext)
{
    const std::string file = path.filename().string();
    const std::string head = "$$" + name;
    // The strict size test demands at least one digit and keeps the length given to substr from
    // going below zero. "$$CONV12.txt" has 12 characters against 6 + 4, which leaves the two
    // digits "12"; "$$CONV.txt" has 10 and is refused.
    if (file.size() <= head.size() + ext.size() || file.rfind(head, 0) != 0 ||
        file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string digits = file.substr(head.size(), file.size() - head.size() - ext.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(CdataWorkFileTest, UniqueNamesSkipWhatExists)
{
    EXPECT_EQ(MakeUniqueFileName(env.workFolder, "midf", ".xml"), env.workFolder / "midf_1_.xml");
    Write("work/midf_1_.xml", "x");
    EXPECT_EQ(MakeUniqueFileName(env.workFolder, "midf", ".xml"), env.workFolder / "midf_2_.xml");
    EXPECT_EQ(MakeUniqueSiblingName(root / "report.txt"), root / "report_1_.txt");

    // A plain file does not block a folder name, so ooxd1 is still given out.
    Write("work/ooxd1", "a file, not a folder");
    EXPECT_EQ(MakeUniqueFolderName(env.workFolder, "ooxd"), env.workFolder / "ooxd1");
    fs::remove(env.workFolder / "ooxd1");
    fs::create_directory(env.workFolder / "ooxd1");
    EXPECT_EQ(MakeUniqueFolderName(env.workFolder, "ooxd"), env.workFolder / "ooxd2");
}

// A long session: every document's work file gets the next free number, whether its file is still
// there or already deleted, skipping files that were there first, and the folder's spelling with
// or without its last slash counts as the same folder.
TEST_F(CdataWorkFileTest, ManyDocumentsGetTheNextFreeNumbers)
{
    Write("work/midf_3_.xml", "there first");
    Write("work/midf_1500_.xml", "there first");
    const std::string slashed = env.workFolder.string() + "/";
    // Tracks the number due next. The first two documents get 1 and 2, the third skips 3 and gets
    // 4, and the 1499th skips 1500 and gets 1501; the last one gets 2002.
    int expected = 1;
    for (int document = 0; document < 2000; ++document) {
        const fs::path folder = document % 7 == 0 ? fs::path(slashed) : env.workFolder;
        const fs::path name = MakeUniqueFileName(folder, "midf", ".xml");
        if (expected == 3 || expected == 1500)
            ++expected;
        ASSERT_EQ(name.lexically_normal(), env.workFolder / ("midf_" + std::to_string(expected) + "_.xml"));
        ++expected;
        Write(fs::relative(name, root).string(), "document");
        // Document 0 deletes midf_1_.xml, and document 1 must still get midf_2_.xml: a number is
        // not given out again when its file goes.
        if (document % 2 == 0)
            fs::remove(name);
    }
    EXPECT_EQ(MakeUniqueFileName(env.workFolder, "ooxf", ".xml"), env.workFolder / "ooxf_1_.xml")
        << "another name counts on its own";
}

TEST_F(CdataWorkFileTest, TwoThreadsNeverGetTheSameName)
{
    // One list per thread, picked by t, so the threads share nothing of the test's own but the
    // environment they read.
    std::vector<fs::path> files[2], folders[2], work[2];
    auto ask = [&](int t) {
        for (int i = 0; i < 100; ++i) {
            files[t].push_back(MakeUniqueFileName(env.workFolder, "midf", ".xml"));
            folders[t].push_back(MakeUniqueFolderName(env.workFolder, "ooxd"));
            work[t].push_back(MakeWorkFileName(env.workFolder, {}, "CONV", ".txt"));
        }
    };
    std::thread other(ask, 1);
    ask(0);
    other.join();
    for (auto* lists : {files, folders, work}) {
        std::set<fs::path> all(lists[0].begin(), lists[0].end());
        all.insert(lists[1].begin(), lists[1].end());
        // 100 names from each thread make 200, and a set drops repeats, so a name given twice, to
        // one thread or to both, lowers the count.
        EXPECT_EQ(all.size(), 200u);
    }
}

TEST_F(CdataWorkFileTest, WorkFileNamesAreTimeStampedAndNeverRepeat)
{
    const fs::path first = MakeWorkFileName(env.workFolder, {}, "CONV", ".txt");
    const fs::path second = MakeWorkFileName(env.workFolder, {}, "CONV", ".txt");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), env.workFolder);
    EXPECT_TRUE(IsStampedName(first, "CONV", ".txt")) << first;

    // With a source document, the stem comes from it and the name and extension arguments go
    // unused; a .pdf gets .txt, while .html keeps its own extension.
    const fs::path pdf = MakeWorkFileName(env.workFolder, "/docs/manual.pdf", "ignored", ".ignored");
    EXPECT_TRUE(IsStampedName(pdf, "manual", ".txt")) << pdf;
    const fs::path html = MakeWorkFileName(env.workFolder, "/docs/page.html", "", "", root / "elsewhere");
    EXPECT_EQ(html.parent_path(), root / "elsewhere");
    EXPECT_EQ(html.extension(), ".html");
}

TEST_F(CdataWorkFileTest, DeletionOfFilesAndTrees)
{
    EXPECT_TRUE(DeleteFileIfExists(root / "none.txt"));
    const auto file = Write("tree/sub/file.txt", "x");
    EXPECT_TRUE(DeleteFileIfExists(file));
    EXPECT_FALSE(fs::exists(file));
    Write("tree/sub/other.txt", "x");
    EXPECT_TRUE(DeleteFolder(root / "tree"));
    EXPECT_FALSE(fs::exists(root / "tree"));
    EXPECT_TRUE(CreateFolderIfMissing(root / "made"));
    EXPECT_TRUE(fs::is_directory(root / "made"));
    // Creates one level at a time: the parent "two" is missing, so the call fails.
    EXPECT_FALSE(CreateFolderIfMissing(root / "two" / "levels"));

    const std::vector<fs::path> temps = {Write("t1.htm", "x"), Write("t2.htm", "x"), root / "gone.htm"};
    // The result is not the number of files deleted: two go, one was missing, and it returns 1.
    EXPECT_EQ(DeleteTempFiles(temps), 1);
    EXPECT_FALSE(fs::exists(temps[0]));
    EXPECT_FALSE(fs::exists(temps[1]));
}

TEST(CdataWorkFileStatistics, ByteClassesOfAShiftJisReading)
{
    filetest::RecordingMessages trace;
    // Four letters of six bytes are 66.7 percent and the CR LF pair is 33.3, counted as control
    // bytes and as one line.
    const auto stats = GetTextStatistics("ab\r\ncd", 6, &trace);
    EXPECT_NEAR(stats.ascii, 66.7, 0.05);
    EXPECT_NEAR(stats.control, 33.3, 0.05);
    EXPECT_EQ(stats.binary, 0);
    EXPECT_EQ(stats.lines, 1);
    ASSERT_EQ(trace.traced.size(), 5u);
    EXPECT_EQ(trace.traced[0], "Total Size = 6(100.0),Line Count = 1\n");
    EXPECT_EQ(trace.traced[2], "Ascii = 4(66.7)\n");

    EXPECT_EQ(GetTextStatistics("a\rb", 3).binary * 3, 100) << "a lone carriage return is binary";
    // The literal is split because a following "a" would be read as one more hex digit of \xa2.
    // Its six bytes are two 2-byte characters, one letter and \x80, which falls under other.
    const std::string sjis = "\x82\xa0\x82\xa2" "a\x80";
    const auto japanese = GetTextStatistics(sjis.data(), sjis.size());
    EXPECT_NEAR(japanese.japanese, 4 * 100.0 / 6, 1e-9);
    EXPECT_NEAR(japanese.other, 100.0 / 6, 1e-9);
}

TEST(CdataWorkFileStatistics, JapaneseAboveThreePercent)
{
    // With 100 bytes, one byte is one percent: four single-byte katakana give 4.0, and three give
    // 3.0.
    std::string sample(100, 'a');
    sample.replace(0, 4, "\xb1\xb2\xb3\xb4");
    EXPECT_TRUE(IsJapaneseText(sample.data(), sample.size()));
    sample[3] = 'a';
    EXPECT_FALSE(IsJapaneseText(sample.data(), sample.size())) << "3.0 is not above 3.0";
    EXPECT_FALSE(IsJapaneseText("", 0));
}

TEST(CdataWorkFileCodeText, UnknownCodeHasTheDefaultText)
{
    const DcodeText table[] = {{-2000, "開けません"}, {-2002, ""}};
    EXPECT_EQ(LookupCodeText(-2000, table, 2), "開けません");
    EXPECT_EQ(LookupCodeText(-2002, table, 2), "原因不明");
    EXPECT_EQ(LookupCodeText(5, table, 2), "原因不明");
}

TEST(CdataProgramFolders, KelmoraLiesInAPrivateFolderAndGoesWithoutFollowingLinks)
{
    TestFolder tmp("data-kelmora");
    std::string error;
    const auto folder = CdataProgramFolders::UserTempFolder(tmp.Path(), &error);
    ASSERT_FALSE(folder.empty()) << error;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Something outside that a link in Kelmora points to survives the deletion.
    const auto outside = tmp.Path() / "keep";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "precious.txt") << "x";
    std::filesystem::create_directories(folder / "Kelmora" / "sub");
    std::ofstream(folder / "Kelmora" / "sub" / "work.tmp") << "y";
    std::filesystem::create_directory_symlink(outside, folder / "Kelmora" / "link");
    // Takes the folder that holds Kelmora. The link must be removed as a link, since following it
    // would delete precious.txt.
    EXPECT_TRUE(CdataProgramFolders::DeleteKelmora(folder));
    EXPECT_FALSE(std::filesystem::exists(folder / "Kelmora"));
    EXPECT_TRUE(std::filesystem::exists(outside / "precious.txt"));

    // A folder that others can read is refused.
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(CdataProgramFolders::UserTempFolder(tmp.Path(), &error).empty());
    EXPECT_FALSE(error.empty());
    ::chmod(folder.c_str(), 0700);
    // A link planted in place of the folder is refused too.
    TestFolder other("data-kelmora-link");
    // The user id in the name puts the link where UserTempFolder looks for its folder.
    std::filesystem::create_directory_symlink(outside, other.Path() / ("brennic-" + std::to_string(::getuid())));
    EXPECT_TRUE(CdataProgramFolders::UserTempFolder(other.Path(), &error).empty());
}

TEST(CdataProgramFolders, ProgramRelativeNamesResolveAgainstTheProgramFolder)
{
    // Backslashes become separators and the leading dot goes, while an absolute name is kept as it
    // is.
    EXPECT_EQ(CdataProgramFolders::ProgramRelative("/opt/brennic/bin", ".\\tranres\\mainfram.bmp"),
              std::filesystem::path("/opt/brennic/bin/tranres/mainfram.bmp"));
    EXPECT_EQ(CdataProgramFolders::ProgramRelative("/opt/brennic/bin", "/etc/x.bmp"), std::filesystem::path("/etc/x.bmp"));
}

}  // namespace
