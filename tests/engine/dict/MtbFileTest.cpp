/*
 * Checks reading and writing of files that hold named tables of text rows, in a plain text form
 * and a scrambled binary form. Write puts bytes into a file in the test's own folder,
 * MtbFile::Open fills a directory from it, and ReadTable seeks a table by name and reads as many
 * rows as SeekTable counts. Input comes from MtbWriter for round trips, and from literals or
 * BinaryFile where exact bytes matter. Tables add up over several Open calls on one object, and a
 * refused file must leave it unchanged.
 */
#include "table/MtbFile.h"
#include "table/MtbFormat.h"
#include "table/MtbWriter.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class MtbFileTest : public ::testing::Test {
protected:
    // A second call with the same name replaces the file, so tests that open several files name
    // each one. The stream is flushed when it is destroyed, before the caller can open the path.
    std::string Write(const std::string& bytes, const std::string& name = "t.mtb")
    {
        const fs::path path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // The rows of table name, read the way table loaders read them; nullopt when there is no such table.
    static std::optional<std::vector<std::string>> ReadTable(const MtbFile& file, const std::string& name)
    {
        std::ifstream stream;
        std::uint32_t count = 0;
        if (!file.SeekTable(name, stream, count))
            return std::nullopt;
        std::vector<std::string> rows;
        std::string row;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Cleared because a failed ReadRow can leave the row alone; the previous row would
            // then be counted twice.
            row.clear();
            file.ReadRow(stream, row);
            rows.push_back(row);
        }
        return rows;
    }

    TestFolder m_folder{"mtbfile"};
    const fs::path m_dir = m_folder.Path();
};

using Rows = std::vector<std::string>;

MtbWriter SampleTables()
{
    MtbWriter writer;
    EXPECT_TRUE(writer.AddTable("ConfigTable", {"AltSubj he", "BrowseFormat 1"}));
    EXPECT_TRUE(writer.AddTable("Empty", {}));
    // Shift-JIS rows: 人間 (0x90 0x6C 0x8A 0xD4) and a row of trail bytes that look like ASCII.
    EXPECT_TRUE(writer.AddTable("SemanticFeatureTable", {"\x90\x6C\x8A\xD4 HUM", "\x83\x5C\x83\x5C x"}));
    return writer;
}

TEST_F(MtbFileTest, BothFormsRoundTripTheSameTables)
{
    const MtbWriter writer = SampleTables();
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        MtbFile file;
        ASSERT_TRUE(file.Open(Write(binary ? writer.BinaryBytes() : writer.TextBytes())));
        EXPECT_EQ(file.IsBinary(), binary);
        EXPECT_EQ(file.Directory().size(), 3u);
        EXPECT_EQ(ReadTable(file, "ConfigTable"), (Rows{"AltSubj he", "BrowseFormat 1"}));
        EXPECT_EQ(ReadTable(file, "Empty"), Rows{});
        EXPECT_EQ(ReadTable(file, "SemanticFeatureTable"), (Rows{"\x90\x6C\x8A\xD4 HUM", "\x83\x5C\x83\x5C x"}));
        EXPECT_EQ(ReadTable(file, "Missing"), std::nullopt);
    }
}

TEST_F(MtbFileTest, WriterRefusesRowsThatCannotBeReadBack)
{
    // The refusals guard the format: an empty row ends a table, a line feed splits a text row, a
    // zero byte ends a binary row, and the two-byte length holds at most 0xFFFF. Refused calls
    // leave the name T free, so the last one can still use it.
    MtbWriter writer;
    EXPECT_FALSE(writer.AddTable("", {"a"}));
    EXPECT_FALSE(writer.AddTable("T", {""}));
    EXPECT_FALSE(writer.AddTable("T", {"a\nb"}));
    EXPECT_FALSE(writer.AddTable("T", {std::string("a\0b", 3)}));
    EXPECT_FALSE(writer.AddTable("T", {std::string(0x10000, 'a')}));
    EXPECT_TRUE(writer.AddTable("T", {std::string(0xFFFF, 'a')}));
    MtbFile file;
    ASSERT_TRUE(file.Open(Write(writer.BinaryBytes())));
    EXPECT_EQ(ReadTable(file, "T"), Rows{std::string(0xFFFF, 'a')});
}

// table and rows are looked at only when opens is true. A nullopt then means that the table is
// absent, while empty Rows means that it is there without rows.
struct TextCase {
    const char* label;
    std::string bytes;
    bool opens;
    std::string table;
    std::optional<Rows> rows;
};

TEST_F(MtbFileTest, TextFormRowsAndTableEnds)
{
    // The first non-empty row, and the first one after a table has ended, is a name. In A, a1,
    // three empty rows, B, b1 the first empty row ends A and the next two are skipped. With CR LF
    // the blank line is a row holding a CR, so it ends nothing and B becomes a row of the first
    // table.
    const std::vector<TextCase> cases = {
        {"last table without empty row or final line feed", "A\na1\n\nB\nb1\nb2", true, "B", Rows{"b1", "b2"}},
        {"last table ended by the file after a line feed", "A\na1\n", true, "A", Rows{"a1"}},
        {"three empty rows between tables", "A\na1\n\n\n\nB\nb1\n", true, "B", Rows{"b1"}},
        {"name row followed by an empty row", "A\n\nB\nb1\n", true, "A", Rows{}},
        {"name row at the very end", "A\na1\n\nB", true, "B", Rows{}},
        {"same table named twice", "A\na1\n\nA\na2\n", false, "A", std::nullopt},
        {"CR LF rows keep the CR, so the plain name is absent", "A\r\na1\r\n\r\nB\r\n", true, "A", std::nullopt},
        {"CR LF rows: no table ends before the end", "A\r\na1\r\n\r\nB\r\n", true, "A\r", Rows{"a1\r", "\r", "B\r"}},
        {"MTB and a non-zero byte is text", std::string("MTBx\nr\n"), true, "MTBx", Rows{"r"}},
        {"empty file", "", true, "A", std::nullopt},
        {"only empty rows", "\n\n\n", true, "A", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MtbFile file;
        EXPECT_EQ(file.Open(Write(c.bytes)), c.opens);
        if (c.opens) {
            EXPECT_FALSE(file.IsBinary());
            EXPECT_EQ(ReadTable(file, c.table), c.rows);
        }
    }
}

// Lays out a binary file by hand: a zeroed header that starts with the four magic bytes, then for
// each row a little-endian two-byte length and the scrambled text. An empty row becomes two zero
// bytes and ends a table. Rows must stay within 0xFFFF bytes, as a longer length would be cut.
std::string BinaryFile(const std::vector<std::string>& plainRows)
{
    std::string out(MtbFormat::kHeaderSize, '\0');
    out.replace(0, 4, std::string("MTB\0", 4));
    for (const auto& row : plainRows) {
        out.push_back(static_cast<char>(row.size() & 0xFF));
        out.push_back(static_cast<char>(row.size() >> 8));
        out += MtbFormat::Scramble(row);
    }
    return out;
}

TEST_F(MtbFileTest, BinaryRowEndsAtItsFirstZeroByte)
{
    MtbFile file;
    // The stored length is 6 but the text ends after 3. Reading x as the next row shows that the
    // reader moves on by the stored length, not by the shortened text.
    ASSERT_TRUE(file.Open(Write(BinaryFile({"T", std::string("abc\0de", 6), "x", ""}))));
    EXPECT_TRUE(file.IsBinary());
    EXPECT_EQ(ReadTable(file, "T"), (Rows{"abc", "x"}));
}

TEST_F(MtbFileTest, BinaryHeaderBytesAreNotInterpreted)
{
    std::string bytes = SampleTables().BinaryBytes();
    for (std::size_t i = 4; i < MtbFormat::kHeaderSize; ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    MtbFile file;
    ASSERT_TRUE(file.Open(Write(bytes)));
    EXPECT_EQ(ReadTable(file, "ConfigTable"), (Rows{"AltSubj he", "BrowseFormat 1"}));
}

TEST_F(MtbFileTest, ScrambledRowsDoNotShowTheirText)
{
    const std::string bytes = SampleTables().BinaryBytes();
    EXPECT_EQ(bytes.find("ConfigTable"), std::string::npos);
    EXPECT_EQ(bytes.find("AltSubj"), std::string::npos);
}

// Every cut of a valid binary file is either refused or, when it falls between rows, read as a
// shorter file; nothing is read past the end.
TEST_F(MtbFileTest, TruncatedBinaryFileIsRefusedUnlessCutBetweenRows)
{
    // Rows end 3, 7, 9, 12, 16, 20 and 22 bytes after the header, each being two length bytes plus
    // its text. Cuts start at 4 so that the magic stays whole.
    const std::vector<std::string> plain = {"A", "a1", "", "B", "b1", "b2", ""};
    const std::string bytes = BinaryFile(plain);
    std::vector<std::size_t> rowEnds;
    std::size_t end = MtbFormat::kHeaderSize;
    rowEnds.push_back(end);
    for (const auto& row : plain) {
        end += 2 + row.size();
        rowEnds.push_back(end);
    }
    for (std::size_t cut = 4; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const bool betweenRows = std::find(rowEnds.begin(), rowEnds.end(), cut) != rowEnds.end();
        MtbFile file;
        EXPECT_EQ(file.Open(Write(bytes.substr(0, cut))), betweenRows);
    }
}

TEST_F(MtbFileTest, DamagedBinaryRowCountIsRefused)
{
    std::string bytes = BinaryFile({"A", "a1", ""});
    // Row A takes three bytes, so this is the low byte of the next length: 127, with 4 bytes left
    // in the file.
    bytes[MtbFormat::kHeaderSize + 3] = '\x7F';  // count of row "a1" far beyond the file
    MtbFile file;
    EXPECT_FALSE(file.Open(Write(bytes)));
}

TEST_F(MtbFileTest, CorruptedBytesNeverCrashTheReader)
{
    const std::string bytes = SampleTables().BinaryBytes();
    for (std::size_t i = MtbFormat::kHeaderSize; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        MtbFile file;
        if (file.Open(Write(damaged))) {
            for (const auto& [name, entry] : file.Directory())
                ReadTable(file, name);
        }
    }
}

TEST_F(MtbFileTest, RefusedFileLeavesTheDirectoryAsItWas)
{
    MtbFile file;
    ASSERT_TRUE(file.Open(Write("A\na1\n", "first.mtb")));
    // B is whole and just the last row is cut, yet B is not kept: a file is taken in full or not
    // at all. The third file shows the same, with D standing before the name that clashes.
    std::string truncated = BinaryFile({"B", "b1", "", "C", "c1"});
    truncated.pop_back();
    EXPECT_FALSE(file.Open(Write(truncated, "second.mtb")));
    EXPECT_EQ(file.Directory().size(), 1u);
    EXPECT_FALSE(file.Open(Write("D\nd1\n\nA\na2\n", "third.mtb")));  // A is known already
    EXPECT_EQ(file.Directory().size(), 1u);
    ASSERT_TRUE(file.Open(Write("E\ne1\n", "fourth.mtb")));
    EXPECT_EQ(file.Directory().size(), 2u);
    EXPECT_EQ(ReadTable(file, "E"), Rows{"e1"});
}

// A refused file leaves the object as it was: the tables opened before it are still read from
// their own file, in their own form.
TEST_F(MtbFileTest, RefusedFileKeepsTheTablesOpenedBeforeReadable)
{
    MtbFile file;
    ASSERT_TRUE(file.Open(Write(SampleTables().BinaryBytes(), "first.mtb")));
    EXPECT_FALSE(file.Open((m_dir / "absent.mtb").string()));
    EXPECT_FALSE(file.Open(Write("D\nd1\n\nConfigTable\nx\n", "second.mtb")));
    EXPECT_TRUE(file.IsBinary());
    EXPECT_EQ(file.Path(), (m_dir / "first.mtb").string());
    EXPECT_EQ(ReadTable(file, "ConfigTable"), (Rows{"AltSubj he", "BrowseFormat 1"}));
}

TEST_F(MtbFileTest, MissingOrUnreadableFileDoesNotOpen)
{
    MtbFile file;
    EXPECT_FALSE(file.Open((m_dir / "absent.mtb").string()));
    fs::create_directory(m_dir / "folder.mtb");
    EXPECT_FALSE(file.Open((m_dir / "folder.mtb").string())) << "a folder reads as an error, not as an empty file";
}

TEST_F(MtbFileTest, SeekTableOnAVanishedFileGivesEmptyRows)
{
    MtbFile file;
    const std::string path = Write(SampleTables().TextBytes());
    ASSERT_TRUE(file.Open(path));
    fs::remove(path);
    std::ifstream stream;
    std::uint32_t count = 0;
    // The table is found from the directory held in memory, so SeekTable still succeeds with its
    // count of 2. The loss shows first in ReadRow, which fails and leaves the row as it was.
    ASSERT_TRUE(file.SeekTable("ConfigTable", stream, count));
    EXPECT_EQ(count, 2u);
    std::string row = "unchanged";
    EXPECT_FALSE(file.ReadRow(stream, row));
    EXPECT_EQ(row, "unchanged");
}

}  // namespace
