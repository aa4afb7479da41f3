/*
 * Checks the work file in which a document keeps its records, by writing to it, reading back and
 * damaging it on disk. A record starts with an eight-byte header, a 32-bit capacity and then a
 * 32-bit length, lowest byte first. Write takes an offset, or -1 for a new record, and answers
 * where the record now lies; Read fills the buffer and the length and answers the capacity.
 * Negative answers are errors. The file belongs to its document, so the tests take it from
 * GetWorkFile, except the last, which opens its own.
 */
#include "PairDocFixture.h"

#include "modules/data/CdataNWio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

} // namespace

TEST(CdataNWio, RecordsGoToTheEndWithSlackAndAreRewrittenInPlaceWhileTheyFit)
{
    CtestPairDoc t;
    CdataNWio& wio = *t.doc.GetWorkFile();
    // A new record gets its length plus 40 bytes as capacity: 10 bytes give 50, so the second
    // record starts at 50, and its 4 bytes give 44, so the next one starts at 94. The steps share
    // one file and depend on this order.
    struct Step
    {
        const char* name;
        int32_t offset;
        size_t length;
        int32_t answer;
    } steps[] = {
        {"first record at 0", -1, 10, 0},
        {"second after the first's capacity", -1, 4, 50},
        {"rewrite up to capacity - 8 stays", 0, 42, 0},
        {"one byte more moves to the end", 0, 43, 94},
        {"an offset beyond the end", 500, 1, -2003},
        {"nothing to write for a new record", -1, 0, -1},
    };
    for (const auto& s : steps) {
        // The fill byte equals the length, so the bytes read back tell which write they came from.
        const auto data = Bytes(s.length, static_cast<uint8_t>(s.length));
        EXPECT_EQ(wio.Write(s.offset, static_cast<int32_t>(s.length), data.data()), s.answer) << s.name;
    }
    std::vector<uint8_t> back(64, 0xEE);
    int32_t len = -1;
    // The rewrite that moved left the old record readable with its 42 bytes, so a caller has to go
    // on with the new offset, 94.
    EXPECT_EQ(wio.Read(0, &len, back.data(), 64), 50);
    EXPECT_EQ(len, 42);
    EXPECT_EQ(back[41], 42);
    EXPECT_EQ(wio.Read(94, &len, back.data(), 64), 83);
    EXPECT_EQ(len, 43);
}

TEST(CdataNWio, AnEmptyRecordLeavesTheBufferUntouched)
{
    CtestPairDoc t;
    CdataNWio& wio = *t.doc.GetWorkFile();
    const auto data = Bytes(3, 1);
    ASSERT_EQ(wio.Write(-1, 3, data.data()), 0);
    // Length 0 at an existing offset empties the record but keeps its capacity of 3 + 40 = 43;
    // with offset -1 the same length is an error.
    ASSERT_EQ(wio.Write(0, 0, nullptr), 0);
    uint8_t buf[4] = {9, 9, 9, 9};
    int32_t len = -1;
    EXPECT_EQ(wio.Read(0, &len, buf, 4), 43);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(wio.Read(0, nullptr, buf, 4), -1);
}

TEST(CdataNWio, TruncatedAndDamagedRecordsAreReportedNotRead)
{
    CtestPairDoc t;
    CdataNWio& wio = *t.doc.GetWorkFile();
    const auto data = Bytes(8, 7);
    ASSERT_EQ(wio.Write(-1, 8, data.data()), 0);
    std::vector<uint8_t> buf(256);
    int32_t len = 0;
    EXPECT_EQ(wio.Read(40, &len, buf.data(), 256), -2002) << "header cut off by the end of the file";
    {
        // Damage the length field: larger than the record.
        std::fstream f(wio.GetPath(), std::ios::in | std::ios::out | std::ios::binary);
        // The length field starts at byte 4. The bytes below make it 4096 against a capacity of
        // 48, and the stream closes with its block, so Read finds the change in the file.
        f.seekp(4);
        const char big[4] = {'\x00', '\x10', '\x00', '\x00'};
        f.write(big, 4);
    }
    EXPECT_EQ(wio.Read(0, &len, buf.data(), 256), -2002);
    {
        // A negative length.
        std::fstream f(wio.GetPath(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        const char neg[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};
        f.write(neg, 4);
    }
    EXPECT_EQ(wio.Read(0, &len, buf.data(), 256), -2002);
    {
        // A capacity below the header's own size, down to the most negative one.
        std::fstream f(wio.GetPath(), std::ios::in | std::ios::out | std::ios::binary);
        // Capacity -2147483648 with length 1: a limit worked out as capacity minus 8 in 32 bits
        // would overflow here.
        const char record[8] = {'\x00', '\x00', '\x00', '\x80', '\x01', '\x00', '\x00', '\x00'};
        f.write(record, 8);
    }
    EXPECT_EQ(wio.Read(0, &len, buf.data(), 256), -2002);
    {
        // A damaged capacity makes a rewrite go to a new record instead of over its neighbours.
        std::fstream f(wio.GetPath(), std::ios::in | std::ios::out | std::ios::binary);
        const char huge[4] = {'\x00', '\x00', '\x00', '\x7F'};
        f.write(huge, 4);
    }
    // The first record took 8 + 40 bytes, so the end of the file's records is 48.
    EXPECT_EQ(wio.Write(0, 8, data.data()), 48);
}

TEST(CdataNWio, EveryDocumentHasItsOwnFileRemovedWithIt)
{
    std::string first;
    {
        CtestPairDoc a;
        CtestPairDoc b;
        first = a.doc.GetWorkFile()->GetPath();
        EXPECT_NE(first, b.doc.GetWorkFile()->GetPath());
        EXPECT_NE(first.find("#JE"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(first));
        a.doc.~CdataNBase();
        // The fixture destroys its member again at the end of the block, so a live object has to
        // stand in its place.
        new (&a.doc) CdataNBase();
        EXPECT_FALSE(std::filesystem::exists(first));
    }
}

TEST(CdataNWio, AResetDocumentStartsAnEmptyFileAtTheSamePath)
{
    CtestPairDoc t;
    CdataNWio& wio = *t.doc.GetWorkFile();
    const std::string path = wio.GetPath();
    const auto data = Bytes(10, 7);
    ASSERT_EQ(wio.Write(-1, 10, data.data()), 0);
    ASSERT_GT(std::filesystem::file_size(path), 0u);
    ASSERT_EQ(t.doc.Reset(0, 0), kNOk);
    EXPECT_EQ(wio.GetPath(), path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    uint8_t buf[16];
    int32_t len = -1;
    EXPECT_EQ(wio.Read(0, &len, buf, 16), -2002);
    // New records start at the front again.
    EXPECT_EQ(wio.Write(-1, 10, data.data()), 0);
}

TEST(CdataNWio, AFolderThatCannotTakeTheFileFallsBackToTheCurrentFolder)
{
    CtestPairDoc t;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(t.folder);
    CdataNWio wio;
    EXPECT_EQ(wio.Open(&t.doc, "/nonexistent/folder", 42), 0);
    EXPECT_EQ(wio.GetPath(), "#JE00042");
    EXPECT_TRUE(std::filesystem::exists(t.folder / "#JE00042"));
    // The path is relative, so the file is closed before the current folder changes back.
    wio.Close();
    EXPECT_FALSE(std::filesystem::exists(t.folder / "#JE00042"));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(wio.Open(nullptr, nullptr, 1), -1);
}
