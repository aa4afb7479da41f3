/*
 * Tests a file of keys and records, divided into pages, through its open, write, read, delete,
 * flush and close calls. Small wrappers fix the page size and the key functions and turn the
 * outcome of a read into a string, so most tests compare text. The fixture gives each test its own
 * path and closes the handles afterwards. Some tests also read or change the bytes on disk, where
 * the header leads to a directory and the directory to the pages; those bytes are complete only
 * after a close or a flush. Damaged files, both byte orders and sharing between openers are
 * covered as well.
 */
#include "isam/IsamFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts the terminating NUL, so "k" has length 2. A length of 0 makes a store fail with
// ISAM_ERR_KEY.
int KeyLength(const char* key)
{
    return static_cast<int>(std::strlen(key)) + 1;
}

int KeyCompare(const char* key, const char* stored)
{
    return std::strcmp(key, stored);
}

constexpr int kPage = 4096;

// The directory capacity is a parameter so that a test can fill it quickly. At 12 bytes plus 12
// for each page, the default 4,096 has room for 340 pages.
int Open(const std::string& path, int options, int directoryCapacity = 4096)
{
    return isam_open(options, path.c_str(), nullptr, kPage, KeyLength, KeyCompare, directoryCapacity, 4096, 0);
}

int Store(int h, const std::string& key, const std::string& data)
{
    int offset = 0;
    return isam_write(h, key.c_str(), static_cast<int>(data.size()), data.data(), &offset);
}

// The record of key, "<absent>" when there is none, "<error n>" on a failure.
std::string Read(int h, const std::string& key)
{
    std::vector<char> buffer(20000);
    // The size goes in as the capacity of the buffer and comes back as the length of the record,
    // which is why the string below is built from it and not from a terminator.
    int size = static_cast<int>(buffer.size());
    int offset = 0;
    const int rc = isam_read(h, key.c_str(), &size, buffer.data(), &offset);
    if (rc == 0) {
        return "<absent>";
    }
    if (rc < 0) {
        return "<error " + std::to_string(rc) + ">";
    }
    return std::string(buffer.data(), size);
}

// Six digits with leading zeros make the order of strcmp match the order of the numbers; without
// them key10 would sort before key9. The ascending and descending tests rely on this.
std::string Key(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "key%06d", i);
    return text;
}

std::vector<unsigned char> ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The caller must make sure that four bytes follow at. The top byte is widened to unsigned first,
// because shifting it by 24 as an int could run into the sign bit.
uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

void SwapWord(std::vector<unsigned char>& b, std::size_t at)
{
    std::swap(b[at], b[at + 3]);
    std::swap(b[at + 1], b[at + 2]);
}

// Rewrites a closed little-endian file in the big-endian form: every integer of the header, the
// directory block and the pages, keys and data unchanged.
void ConvertToBigEndian(const fs::path& p)
{
    auto b = ReadBytes(p);
    const uint32_t directory = Le32(b, 0);
    const uint32_t pages = Le32(b, directory + 8);
    for (uint32_t i = 0; i < pages; ++i) {
        // Page positions and entry counts are read while they are still little-endian, so the
        // pages are swapped first and the directory only after the last of them.
        const std::size_t page = Le32(b, directory + 12 + 12 * i);
        const uint32_t count = Le32(b, page + 8);
        // A page starts with four integers, the third being its entry count, and has three more
        // for each entry. With 2 entries, 10 integers are swapped.
        for (std::size_t w = 0; w < 4 + 3 * count; ++w) {
            SwapWord(b, page + 4 * w);
        }
    }
    for (std::size_t w = 0; w < 3 + 3 * pages; ++w) {
        SwapWord(b, directory + 4 * w);
    }
    for (std::size_t w = 0; w < 3; ++w) {
        SwapWord(b, 4 * w);
    }
    WriteBytes(p, b);
}

class IsamFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own close, and a handle left open would take
        // one of the 32 places from later tests. Closing a number that is not open only returns an
        // error, which is ignored here.
        for (int h = 0; h < 32; ++h) {
            isam_close(h);
        }
    }

    TestFolder folder{"isam"};
    // Members are initialised in the order they are declared: dir needs folder and path needs dir,
    // so the three lines cannot change places.
    const fs::path dir = folder.Path();
    const std::string path = (dir / "store.isam").string();
};

TEST_F(IsamFileTest, AscendingKeysSplitPagesAndReadBackAfterReopen)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    // Each key takes 10 bytes with its NUL, so the keys alone need 30,000 bytes and cannot fit
    // into fewer than eight pages of 4,096.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(Store(h, Key(i), "data of " + Key(i)), 0) << i;
    }
    ASSERT_EQ(isam_close(h), 0);

    const int r = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    for (int i = 0; i < 3000; i += 7) {
        EXPECT_EQ(Read(r, Key(i)), "data of " + Key(i));
    }
    // One key sorts below everything stored and the other above, so a search is tried past both
    // ends.
    EXPECT_EQ(Read(r, "key"), "<absent>");
    EXPECT_EQ(Read(r, "zzz"), "<absent>");
    EXPECT_EQ(Store(r, "new", "x"), ISAM_ERR_READ_ONLY);
    EXPECT_EQ(isam_delete(r, Key(1).c_str()), ISAM_ERR_READ_ONLY);
    EXPECT_EQ(isam_close(r), 0);
}

TEST_F(IsamFileTest, DescendingKeysTakeAPageEachUntilTheDirectoryIsFull)
{
    // A directory of 12 + 12 x 5 bytes has room for five pages.
    const int h = Open(path, ISAM_UNIQUE, 12 + 12 * 5);
    ASSERT_GE(h, 0);
    // Each key is lower than all before it and takes a new page in front, so 9 down to 5 use up
    // the five places.
    for (int i = 9; i >= 5; --i) {
        ASSERT_EQ(Store(h, Key(i), Key(i)), 0);
    }
    EXPECT_EQ(Store(h, Key(4), Key(4)), ISAM_ERR_NO_ROOM);
    // Keys above the lowest separator still go into existing pages.
    EXPECT_EQ(Store(h, Key(7) + "a", "between"), 0);
    ASSERT_EQ(isam_close(h), 0);

    const int r = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    for (int i = 5; i <= 9; ++i) {
        EXPECT_EQ(Read(r, Key(i)), Key(i));
    }
    EXPECT_EQ(Read(r, Key(4)), "<absent>");
    EXPECT_EQ(Read(r, Key(7) + "a"), "between");
    isam_close(r);
}

TEST_F(IsamFileTest, DescendingKeysAboveTheFirstSeparatorSplitTheirPage)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, Key(0), "lowest"), 0);
    for (int i = 0; i < 3000; ++i) {
        // Even steps climb from 3000 to 5998 and odd ones descend from 2999 to 1, so no key
        // repeats. The descending ones all stay above Key(0), stored first, so they cannot take a
        // new page in front and must split existing ones.
        const int k = (i % 2 == 0) ? 3000 + i : 3000 - i;
        ASSERT_EQ(Store(h, Key(k), std::string(40, 'a' + i % 26)), 0) << k;
    }
    ASSERT_EQ(isam_close(h), 0);
    const int r = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Read(r, Key(0)), "lowest");
    for (int i = 0; i < 3000; ++i) {
        const int k = (i % 2 == 0) ? 3000 + i : 3000 - i;
        ASSERT_EQ(Read(r, Key(k)), std::string(40, 'a' + i % 26)) << k;
    }
    isam_close(r);
}

TEST_F(IsamFileTest, UniqueKeysReplaceAndDeletedKeysComeBack)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, "apple", "red"), 0);
    ASSERT_EQ(Store(h, "pear", "green"), 0);
    ASSERT_EQ(Store(h, "apple", "yellow and longer"), 0);
    EXPECT_EQ(Read(h, "apple"), "yellow and longer");

    // The result counts what was deleted: 1 the first time, then 0 both for a key already deleted
    // and for one that was never stored.
    EXPECT_EQ(isam_delete(h, "pear"), 1);
    EXPECT_EQ(isam_delete(h, "pear"), 0);
    EXPECT_EQ(isam_delete(h, "plum"), 0);
    EXPECT_EQ(Read(h, "pear"), "<absent>");
    ASSERT_EQ(Store(h, "pear", "back"), 0);
    EXPECT_EQ(Read(h, "pear"), "back");
    ASSERT_EQ(isam_close(h), 0);

    // Two records were added; replacing and reviving did not count again.
    EXPECT_EQ(Le32(ReadBytes(path), 8), 2u);
}

TEST_F(IsamFileTest, WithoutUniqueKeysEveryStoreAddsAnEntry)
{
    const int h = Open(path, 0);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, "same", "one"), 0);
    ASSERT_EQ(Store(h, "same", "two"), 0);
    ASSERT_EQ(isam_close(h), 0);
    // Bytes 8 to 11 of the header hold the record count; without ISAM_UNIQUE the second store
    // counts again.
    EXPECT_EQ(Le32(ReadBytes(path), 8), 2u);
}

TEST_F(IsamFileTest, ReuseWritesAShorterRecordOverTheOldData)
{
    const int h = Open(path, ISAM_UNIQUE | ISAM_REUSE);
    ASSERT_GE(h, 0);
    int first = 0;
    int second = 0;
    ASSERT_EQ(isam_write(h, "k", 5, "AAAAA", &first), 0);
    ASSERT_EQ(isam_write(h, "k", 3, "BBB", &second), 0);
    // Equal offsets show that the 3 bytes went over the old 5. The read below must then return BBB
    // without the two A left behind it.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Read(h, "k"), "BBB");
    isam_close(h);
}

TEST_F(IsamFileTest, ASmallBufferLearnsTheRecordSize)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, "k", "0123456789"), 0);
    char buffer[9];
    int size = sizeof buffer;
    int offset = 0;
    // The buffer is one byte too small. The call fails but puts the needed 10 into size, so a
    // caller can try again with enough room.
    EXPECT_EQ(isam_read(h, "k", &size, buffer, &offset), ISAM_ERR_NO_ROOM);
    EXPECT_EQ(size, 10);
    isam_close(h);
}

TEST_F(IsamFileTest, KeysThatCannotShareAPageAreRefusedWithoutDamage)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    // Two keys of 2,100 bytes never share a page of 4,096.
    const std::string big1(2100, 'b');
    const std::string big2(2100, 'c');
    // A key longer than a page is refused even while the file is empty.
    EXPECT_EQ(Store(h, std::string(5000, 'a'), "x"), ISAM_ERR_NO_ROOM);
    ASSERT_EQ(Store(h, big1, "first"), 0);
    EXPECT_EQ(Store(h, big2, "second"), ISAM_ERR_NO_ROOM);
    // A key below the big one takes a page in front and fits.
    ASSERT_EQ(Store(h, "a", "third"), 0);
    EXPECT_EQ(Read(h, big1), "first");
    EXPECT_EQ(Read(h, big2), "<absent>");
    ASSERT_EQ(isam_close(h), 0);
    const int r = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Read(r, big1), "first");
    EXPECT_EQ(Read(r, "a"), "third");
    isam_close(r);
}

TEST_F(IsamFileTest, InvalidKeysAndClosedHandlesAreErrors)
{
    // Valid handles run from 0 to 31: 5 is in range but not open, while 32 and -1 lie outside.
    EXPECT_EQ(isam_close(5), ISAM_ERR_HANDLE);
    EXPECT_EQ(isam_close(32), ISAM_ERR_HANDLE);
    EXPECT_EQ(Store(-1, "k", "d"), ISAM_ERR_HANDLE);
    EXPECT_EQ(Open(path, 0x10), ISAM_ERR_KEY);
    // This key function returns 0 for every key. The open succeeds, and the error appears only
    // when a key is measured by the store.
    const int h = isam_open(ISAM_UNIQUE, path.c_str(), nullptr, kPage, [](const char*) { return 0; }, KeyCompare,
                            4096, 4096, 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(Store(h, "k", "d"), ISAM_ERR_KEY);
    isam_close(h);
}

TEST_F(IsamFileTest, TheThirtyThirdOpenWaitsForAFreeHandle)
{
    std::vector<int> handles;
    for (int i = 0; i < 32; ++i) {
        const int h = Open((dir / ("f" + std::to_string(i))).string(), ISAM_UNIQUE);
        ASSERT_GE(h, 0);
        handles.push_back(h);
    }
    EXPECT_EQ(Open(path, ISAM_UNIQUE), ISAM_ERR_TOO_MANY);
    isam_close(handles[7]);
    const int h = Open(path, ISAM_UNIQUE);
    // The freed number is given out again. That it is 7 also depends on the 32 opens having
    // received 0 to 31 in order, so no handle may be left over from an earlier test.
    EXPECT_EQ(h, 7);
    handles[7] = h;
    for (int x : handles) {
        isam_close(x);
    }
}

class IsamDamagedFileTest : public IsamFileTest {
protected:
    void WriteSample()
    {
        const int h = Open(path, ISAM_UNIQUE);
        ASSERT_GE(h, 0);
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(Store(h, Key(i), std::string(20, 'a' + i % 26)), 0);
        }
        ASSERT_EQ(isam_close(h), 0);
    }
};

TEST_F(IsamDamagedFileTest, ChangedLengthsAreRefused)
{
    WriteSample();
    const auto good = ReadBytes(path);
    // An expected 0 stands for a successful open. The resize below either cuts the file or adds
    // one zero byte, and even that single extra byte must be refused.
    struct Case {
        const char* name;
        std::size_t size;
        int expected;
    } cases[] = {
        {"empty file opens as new", 0, 0},
        {"five bytes", 5, ISAM_ERR_CORRUPT},
        {"header only", 12, ISAM_ERR_CORRUPT},
        {"cut in the data", good.size() / 2, ISAM_ERR_CORRUPT},
        {"one byte short", good.size() - 1, ISAM_ERR_CORRUPT},
        {"one byte longer", good.size() + 1, ISAM_ERR_CORRUPT},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        bytes.resize(c.size, 0);
        WriteBytes(path, bytes);
        const int h = Open(path, ISAM_UNIQUE | ISAM_READONLY);
        if (c.expected == 0) {
            EXPECT_GE(h, 0) << c.name;
            EXPECT_EQ(Read(h, Key(1)), "<absent>") << c.name;
        } else {
            EXPECT_EQ(h, c.expected) << c.name;
        }
        if (h >= 0) {
            isam_close(h);
        }
    }
}

TEST_F(IsamDamagedFileTest, CorruptedBytesNeverCrashAReader)
{
    WriteSample();
    const auto good = ReadBytes(path);
    const unsigned char patterns[] = {0x00, 0xFF, 0x7F, 0x80};
    // Goes byte by byte through the first 64 and the last 512 bytes and in steps of 37 between
    // them. As 37 leaves 1 when divided by 4, the steps reach each of the four byte positions of
    // an integer in turn. Adding 512 to at avoids an unsigned subtraction that could wrap for a
    // small file.
    for (std::size_t at = 0; at < good.size(); at += (at < 64 || at + 512 > good.size()) ? 1 : 37) {
        for (unsigned char value : patterns) {
            auto bytes = good;
            bytes[at] = value;
            WriteBytes(path, bytes);
            const int h = Open(path, ISAM_UNIQUE | ISAM_READONLY);
            // Refusing the file is a good outcome too. If it opens, the reads may return anything,
            // so their results are ignored; they only have to come back.
            if (h < 0) {
                continue;
            }
            for (int i = 0; i < 300; i += 13) {
                Read(h, Key(i));
            }
            isam_close(h);
        }
    }
}

TEST_F(IsamDamagedFileTest, AWriterOnADamagedPageGetsAnError)
{
    WriteSample();
    auto bytes = ReadBytes(path);
    // The first page starts at offset 12; claim more entries than the page can hold.
    bytes[12 + 8] = 0xFF;
    // With FF before it this makes the count at least 0x7FFF or 32,767. At three integers per
    // entry that would need over 390,000 bytes in a page of 4,096.
    bytes[12 + 9] = 0x7F;
    WriteBytes(path, bytes);
    const int h = Open(path, ISAM_UNIQUE);
    // The open must succeed, since this damage is to be noticed by the stores that reach the page.
    // Other pages may still take keys, so the test asks for some errors and not for 300.
    ASSERT_GE(h, 0);
    int errors = 0;
    for (int i = 0; i < 300; ++i) {
        errors += Store(h, Key(i), "x") == ISAM_ERR_CORRUPT;
    }
    EXPECT_GT(errors, 0);
    isam_close(h);
}

TEST_F(IsamFileTest, AFileLeftUnclosedIsRefusedUntilFlushed)
{
    const int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, "a", "1"), 0);
    const fs::path copy = dir / "copy";
    // The copy shows the state on disk while h is still open, without going through the handle
    // that holds the file.
    fs::copy_file(path, copy);
    EXPECT_EQ(Open(copy.string(), ISAM_UNIQUE | ISAM_READONLY), ISAM_ERR_CORRUPT);

    ASSERT_EQ(isam_flush(h), 0);
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const int r = Open(copy.string(), ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Read(r, "a"), "1");
    isam_close(r);

    // Writing on after a flush goes on where the directory lay.
    ASSERT_EQ(Store(h, "b", "2"), 0);
    ASSERT_EQ(isam_close(h), 0);
    const int again = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(again, 0);
    EXPECT_EQ(Read(again, "a"), "1");
    EXPECT_EQ(Read(again, "b"), "2");
    isam_close(again);
}

TEST_F(IsamFileTest, BigEndianFilesAreReadAndWrittenBackBigEndian)
{
    int h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(Store(h, Key(i), Key(i) + "!"), 0);
    }
    ASSERT_EQ(isam_close(h), 0);
    ConvertToBigEndian(path);

    h = Open(path, ISAM_UNIQUE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(Read(h, Key(123)), Key(123) + "!");
    // A delete and 400 further keys make the library change old pages and write new ones in the
    // converted file, so both kinds must keep its byte order.
    EXPECT_EQ(isam_delete(h, Key(5).c_str()), 1);
    for (int i = 400; i < 800; ++i) {
        ASSERT_EQ(Store(h, Key(i), Key(i) + "!"), 0);
    }
    ASSERT_EQ(isam_close(h), 0);

    const auto bytes = ReadBytes(path);
    const uint32_t directoryBigEndian = uint32_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    // A file written back little-endian would fail here. A directory at 0x9000, or 36,864, would
    // be stored as 00 90 00 00 and read by the line above as 9,437,184, far beyond the end of so
    // small a file.
    EXPECT_LT(directoryBigEndian, bytes.size());
    const int r = Open(path, ISAM_UNIQUE | ISAM_READONLY);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Read(r, Key(5)), "<absent>");
    EXPECT_EQ(Read(r, Key(399)), Key(399) + "!");
    EXPECT_EQ(Read(r, Key(799)), Key(799) + "!");
    isam_close(r);
}

struct ShareCase {
    const char* name;
    int first;
    int second;
    bool secondOpens;
};

// The first base brings the path and the closing of handles, the second only adds GetParam.
class IsamSharingTest : public IsamFileTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(IsamSharingTest, SharingModesDecideWhetherASecondOpenerGetsIn)
{
    const ShareCase& c = GetParam();
    // The file is filled and closed first, so a reader finds a complete file and a truncation by
    // the second opener would show as a missing record.
    const int seed = Open(path, ISAM_UNIQUE);
    ASSERT_GE(seed, 0);
    ASSERT_EQ(Store(seed, "k", "v"), 0);
    ASSERT_EQ(isam_close(seed), 0);

    const int first = Open(path, c.first);
    ASSERT_GE(first, 0);
    const int second = Open(path, c.second);
    EXPECT_EQ(second >= 0, c.secondOpens) << c.name;
    if (second >= 0) {
        isam_close(second);
    }
    // A refused opener leaves the holder's file whole, even when it asked to truncate.
    EXPECT_EQ(Read(first, "k"), "v");
    isam_close(first);
}

constexpr int kReader = ISAM_UNIQUE | ISAM_READONLY;
constexpr int kWriter = ISAM_UNIQUE;

// Both openers are in one process, so a refusal has to work between two handles as well as between
// processes. The last row gets in despite ISAM_DENY_ALL because the second opener passes no
// sharing flag. Tests are named by row index because gtest names may not contain the spaces of the
// labels.
INSTANTIATE_TEST_SUITE_P(
    Modes, IsamSharingTest,
    ::testing::Values(
        ShareCase{"readers denying write share", kReader | ISAM_DENY_WRITE, kReader | ISAM_DENY_WRITE, true},
        ShareCase{"writer keeps a second writer out", kWriter | ISAM_DENY_WRITE, kWriter | ISAM_DENY_WRITE, false},
        ShareCase{"reader denying write keeps a writer out", kReader | ISAM_DENY_WRITE, kWriter | ISAM_DENY_WRITE,
                  false},
        ShareCase{"deny all keeps a reader out", kWriter | ISAM_DENY_ALL, kReader | ISAM_DENY_WRITE, false},
        ShareCase{"truncating opener is refused", kWriter | ISAM_DENY_ALL, kWriter | ISAM_TRUNCATE | ISAM_DENY_ALL,
                  false},
        ShareCase{"an opener sharing all is not locked", kWriter | ISAM_DENY_ALL, kReader, true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(IsamFileTest, AnotherProcessCannotWriteAFileHeldForWriting)
{
    const int h = Open(path, ISAM_UNIQUE | ISAM_DENY_WRITE);
    ASSERT_GE(h, 0);
    ASSERT_EQ(Store(h, "k", "v"), 0);
    // With the directory on disk the file is complete, so the child can be refused only because it
    // is held and not as corrupt.
    ASSERT_EQ(isam_flush(h), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, 0 only for ISAM_ERR_OPEN. It leaves with _exit so
    // that it runs neither TearDown nor the rest of the test program.
    if (child == 0) {
        const int other = Open(path, ISAM_UNIQUE | ISAM_DENY_WRITE);
        ::_exit(other == ISAM_ERR_OPEN ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit code means something only after a normal end; a child
    // that crashed fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    isam_close(h);
}

}  // namespace
