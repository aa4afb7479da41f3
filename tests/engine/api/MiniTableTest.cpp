/*
 * Loads small key and value tables from a file written for each test and compares two views of
 * them: a sorted map or multimap, and the rows in load order. The writer produces the file,
 * MtbFile opens it, and a table object then picks one table by name. The unique table stops at a
 * repeated key, while the multi table keeps going.
 */
#include "table/MiniTable.h"
#include "table/MtbWriter.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using StringRows = std::vector<std::pair<std::string, std::string>>;

// Copies the rows into pairs of strings, so that both table kinds compare with the same expected
// type.
template <typename Table>
StringRows InOrder(const Table& t)
{
    return StringRows(t.rowsInOrder.begin(), t.rowsInOrder.end());
}

class MiniTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MtbWriter writer;
        ASSERT_TRUE(writer.AddTable("Repeated", {"a 1", "b 2", "a 3", "c 4"}));
        ASSERT_TRUE(writer.AddTable("Fields", {"key value with spaces", "alone", "  padded\tvalue  "}));
        ASSERT_TRUE(writer.AddTable("Numbers", {"7 seven", "12 twelve", "x bad"}));
        ASSERT_TRUE(writer.AddTable("Empty", {}));
        ASSERT_TRUE(writer.WriteBinary(m_path.string()));
        ASSERT_TRUE(m_file.Open(m_path.string()));
    }

    TestFolder m_folder{"minitable"};
    // The order matters: the path is built from the folder, and members are destroyed in reverse,
    // so the file object goes before the folder.
    const fs::path m_path = m_folder.Path() / "tables.mtb";
    MtbFile m_file;
};

// The repeated row "a 3" is still recorded in load order but leaves the map at "1", and "c 4" is
// not reached. The declared count stays at the file's four.
TEST_F(MiniTableTest, RepeatedKeyStopsAUniqueTable)
{
    MiniTable<std::string, std::string> t;
    EXPECT_FALSE(t.Load(m_file, "Repeated"));
    EXPECT_EQ(t.table, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(InOrder(t), (StringRows{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
    EXPECT_EQ(t.declaredRowCount, 4);
}

TEST_F(MiniTableTest, MultiTableKeepsEveryValueInLoadOrder)
{
    MiniTableMulti<std::string, std::string> t;
    EXPECT_TRUE(t.Load(m_file, "Repeated"));
    const auto [first, last] = t.table.equal_range("a");
    EXPECT_EQ(StringRows(first, last), (StringRows{{"a", "1"}, {"a", "3"}}));
    EXPECT_EQ(t.table.size(), 4u);
    EXPECT_EQ(InOrder(t), (StringRows{{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}}));
}

// Blanks and tabs both separate words, leading ones are skipped, and words after the second are
// dropped.
TEST_F(MiniTableTest, ValueIsTheSecondWordAndMayBeMissing)
{
    MiniTable<std::string, std::string> t;
    EXPECT_TRUE(t.Load(m_file, "Fields"));
    EXPECT_EQ(t.table, (std::map<std::string, std::string>{{"key", "value"}, {"alone", ""}, {"padded", "value"}}));
}

TEST_F(MiniTableTest, NumericKeysReadAsNumbers)
{
    MiniTable<int, std::string> t;
    EXPECT_TRUE(t.Load(m_file, "Numbers"));
    // The key "x" is not a number, so that row ends up as key 0 with an empty value and the load
    // still succeeds.
    EXPECT_EQ(t.table, (std::map<int, std::string>{{0, ""}, {7, "seven"}, {12, "twelve"}}));
}

TEST_F(MiniTableTest, EmptyAndMissingTables)
{
    MiniTable<std::string, std::string> t;
    EXPECT_TRUE(t.Load(m_file, "Empty"));
    EXPECT_TRUE(t.table.empty());
    EXPECT_EQ(t.declaredRowCount, 0);
    EXPECT_FALSE(t.Load(m_file, "NoSuchTable"));
    EXPECT_TRUE(t.table.empty());
}

TEST_F(MiniTableTest, SecondLoadReplacesBothViews)
{
    // Going from four rows to three shows that nothing of the first table remains.
    MiniTableMulti<std::string, std::string> t;
    ASSERT_TRUE(t.Load(m_file, "Repeated"));
    ASSERT_TRUE(t.Load(m_file, "Fields"));
    EXPECT_EQ(t.table.size(), 3u);
    EXPECT_EQ(InOrder(t), (StringRows{{"key", "value"}, {"alone", ""}, {"padded", "value"}}));
    EXPECT_EQ(t.declaredRowCount, 3);
}

}  // namespace
