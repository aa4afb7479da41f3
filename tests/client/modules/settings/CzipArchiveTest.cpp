/*
 * Packs folders and unpacks archives with CzipArchive, then compares the files on disk and the
 * error numbers with what is expected. Well-formed archives come from CzipArchive itself, while
 * MakeZip writes through minizip the entries that a folder on disk could not yield. The failure
 * tests also look at what is left behind, since a failed run must not leave stray files or spoil
 * an existing archive. Each test works under its own root folder.
 */
#include "modules/settings/CzipArchive.h"

#include "TestFolder.h"
#include "WholeFile.h"
#include "ZipListing.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ziptest::Files;
using ziptest::ListZip;

class CzipArchiveTest : public ::testing::Test {
protected:
    // Writes an archive entry by entry, as another program might; unixMode marks an entry made on Unix.
    static void MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                        unsigned long unixMode = 0)
    {
        // APPEND_STATUS_CREATE replaces an archive already at the path, so a loop can reuse one
        // file name.
        zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        for (const auto& [name, bytes] : entries) {
            zip_fileinfo info{};
            // The Unix file mode sits in the upper 16 bits of the external attributes, which is
            // how a zip entry says that it is a symbolic link.
            info.external_fa = unixMode << 16;
            // The name is stored exactly as given, dot-dot parts included. The version argument
            // carries the host system in its high byte, 3 for Unix, and 20 for format 2.0 in the
            // low byte; without the host a reader need not take the attributes as a Unix mode.
            // Negative window bits ask for raw deflate, as zip entries require.
            ASSERT_EQ(zipOpenNewFileInZip4(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                           unixMode ? (3 << 8) | 20 : 20, 0),
                      ZIP_OK);
            zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
            zipCloseFileInZip(zf);
        }
        zipClose(zf, nullptr);
    }

    TestFolder folder{"brennic_zip"};
    // Declared after folder because members are initialised in order and this one reads it.
    const fs::path root = folder.Path();
};

TEST_F(CzipArchiveTest, PackedFolderListsEveryFileUnderSlashNames)
{
    const std::string big(100000, 'x');
    WriteWholeFile(root / "in/[Content_Types].xml", "<Types/>");
    WriteWholeFile(root / "in/word/document.xml", "<w:document/>");
    WriteWholeFile(root / "in/word/_rels/document.xml.rels", big);
    fs::create_directories(root / "in/empty");
    CzipArchive zip(CzipArchive::kZip, root / "out.docx", root / "in");
    ASSERT_TRUE(zip.Execute());
    EXPECT_EQ(zip.GetErrorNumber(), 100);
    // The empty folder made above has no entry in the listing.
    const Files expected = {{"[Content_Types].xml", "<Types/>"},
                            {"word/_rels/document.xml.rels", big},
                            {"word/document.xml", "<w:document/>"}};
    EXPECT_EQ(ListZip(root / "out.docx"), expected);

    CzipArchive unzip(CzipArchive::kUnzip, root / "out.docx", root / "back");
    ASSERT_TRUE(unzip.Execute());
    EXPECT_EQ(ReadWholeFile(root / "back/word/_rels/document.xml.rels"), big);
    EXPECT_EQ(ReadWholeFile(root / "back/[Content_Types].xml"), "<Types/>");
}

TEST_F(CzipArchiveTest, EntriesThatLeaveTheFolderAreRefused)
{
    // The output folder is root/sub/out, so "../evil" and "word/../../evil" would both land at
    // root/sub/evil. The backslash form must be refused too, although a backslash is an ordinary
    // name character on Unix. For the link entry the body is the link's target.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        unsigned long unixMode;
    } cases[] = {
        {"dot-dot", {{"ok.xml", "fine"}, {"../evil", "owned"}}, 0},
        {"nested dot-dot", {{"word/../../evil", "owned"}}, 0},
        {"backslash dot-dot", {{"word\\..\\..\\evil", "owned"}}, 0},
        {"absolute", {{"/tmp/brennic_evil_absolute", "owned"}}, 0},
        {"link", {{"link", "/etc/passwd"}}, S_IFLNK | 0777},
    };
    for (const Case& c : cases) {
        const fs::path zipPath = root / "evil.zip";
        MakeZip(zipPath, c.entries, c.unixMode);
        CzipArchive unzip(CzipArchive::kUnzip, zipPath, root / "sub" / "out");
        fs::create_directories(root / "sub");
        EXPECT_FALSE(unzip.Execute()) << c.name;
        EXPECT_EQ(unzip.GetErrorNumber(), 113) << c.name;
        EXPECT_FALSE(fs::exists(root / "sub" / "evil")) << c.name;
        EXPECT_FALSE(fs::exists(root / "evil")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/brennic_evil_absolute")) << c.name;
        EXPECT_FALSE(fs::is_symlink(root / "sub" / "out" / "link")) << c.name;
        // Clears the output so that a file from one case cannot decide the next.
        fs::remove_all(root / "sub");
    }
}

TEST_F(CzipArchiveTest, APackageThatUnpacksPastTheLimitIsRefused)
{
    // Small on disk, large unpacked; the sizes the archive declares are not what counts.
    MakeZip(root / "bomb.zip", {{"a.xml", std::string(300000, 'a')}, {"b.xml", std::string(300000, 'b')}});
    ASSERT_LT(fs::file_size(root / "bomb.zip"), 5000u);
    CzipArchive unzip(CzipArchive::kUnzip, root / "bomb.zip", root / "out");
    // The limit covers the whole archive, not one entry: a.xml brings the total to 300000, and
    // b.xml passes 500000 after 200000 of its own bytes.
    unzip.SetUnpackLimit(500000);
    EXPECT_FALSE(unzip.Execute());
    EXPECT_EQ(unzip.GetErrorNumber(), 113);
    EXPECT_FALSE(fs::exists(root / "out" / "b.xml")) << "the entry that passed the limit is not left half-written";

    CzipArchive within(CzipArchive::kUnzip, root / "bomb.zip", root / "whole");
    // Exactly the unpacked total, 2 x 300000, so reaching the limit is still allowed.
    within.SetUnpackLimit(600000);
    EXPECT_TRUE(within.Execute());
}

TEST_F(CzipArchiveTest, BrokenArchivesFailWithTheirErrorNumber)
{
    WriteWholeFile(root / "in/a.xml", std::string(5000, 'a') + "some text that deflates");
    WriteWholeFile(root / "in/b.xml", "second");
    ASSERT_TRUE(CzipArchive(CzipArchive::kZip, root / "good.zip", root / "in").Execute());
    const std::string good = ReadWholeFile(root / "good.zip");

    WriteWholeFile(root / "notzip.xlsx", "this is not an archive");
    CzipArchive notZip(CzipArchive::kUnzip, root / "notzip.xlsx", root / "o1");
    EXPECT_FALSE(notZip.Execute());
    EXPECT_EQ(notZip.GetErrorNumber(), 114);
    EXPECT_FALSE(fs::exists(root / "o1"));

    // A zip keeps its central directory at the end, so the first half has lost it.
    WriteWholeFile(root / "half.zip", good.substr(0, good.size() / 2));
    EXPECT_FALSE(CzipArchive(CzipArchive::kUnzip, root / "half.zip", root / "o2").Execute());

    // Damage the first entry's compressed bytes: a partial extraction is a failure.
    std::string damaged = good;
    // A local header takes 30 bytes plus the name, 5 for "a.xml", so with no extra field the data
    // starts at byte 35 and bytes 40 to 59 lie inside it. The directory at the end stays intact,
    // so the fault shows up while extracting, not while opening.
    for (size_t i = 40; i < 60; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    WriteWholeFile(root / "damaged.zip", damaged);
    CzipArchive bad(CzipArchive::kUnzip, root / "damaged.zip", root / "o3");
    EXPECT_FALSE(bad.Execute());
    EXPECT_NE(bad.GetLastResult(), 0);
}

TEST_F(CzipArchiveTest, FailedPackKeepsTheOriginalArchive)
{
    WriteWholeFile(root / "doc.docx", "ORIGINAL");
    WriteWholeFile(root / "in/a.xml", "first");
    // A link to a missing target is listed in the folder but cannot be opened, which makes the
    // pack fail.
    fs::create_symlink(root / "nowhere", root / "in/b.xml");
    WriteWholeFile(root / "in/c.xml", "third");
    CzipArchive zip(CzipArchive::kZip, root / "doc.docx", root / "in");
    EXPECT_FALSE(zip.Execute());
    EXPECT_EQ(zip.GetLastResult(), -1);
    EXPECT_EQ(zip.GetErrorNumber(), 101);
    EXPECT_EQ(ReadWholeFile(root / "doc.docx"), "ORIGINAL");
    size_t left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root))
        ++left;
    // The two are doc.docx and the in folder.
    EXPECT_EQ(left, 2u) << "no half-written archive stays beside the original";

    // Here the archive itself cannot be created, as its parent folders do not exist, and this
    // gives a different last result from an unreadable input.
    CzipArchive unopened(CzipArchive::kZip, root / "no" / "such" / "dir.zip", root / "in");
    EXPECT_FALSE(unopened.Execute());
    EXPECT_EQ(unopened.GetLastResult(), -103);
}

}  // namespace
