/*
 * Runs JLDFile, a store of texts by key in one file, through its public calls against real files
 * on disk. Each test gets a new fixture with a folder and a base path without extension, to which
 * the store adds ".jld". The usual path is to open with a mode string, change entries, then close
 * or reopen, so that the checks see what reached the file and not just what the object remembers.
 * Later tests set two stores on the same file to check locking and refreshing.
 */
#include "dict/JLDFile.h"

#include "../dict/FakeCodeRegistry.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class JLDFileTest : public ::testing::Test {
protected:
    void Touch(const std::string& path, const std::string& content = "not a store")
    {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the caller opens the path.
        std::ofstream(path, std::ios::binary) << content;
    }

    FakeCodeRegistry registry;
    TestFolder folder{"jld"};
    // Members are initialised in declaration order: folder must come before dir, and dir before
    // base.
    const fs::path dir = folder.Path();
    const std::string base = (dir / "dict").string();
};

TEST_F(JLDFileTest, OpenChoosesThePathByWhatExists)
{
    {
        // The block destroys the store without a Close call, so the destructor must let go of the
        // file before it is reopened and renamed.
        JLDFile store;
        ASSERT_TRUE(store.Open(base, "w", 0));
        EXPECT_EQ(store.Path(), base + ".jld");
    }
    EXPECT_TRUE(fs::exists(base + ".jld"));
    {
        JLDFile store;
        ASSERT_TRUE(store.Open(base, "r", 0));
        EXPECT_EQ(store.Path(), base + ".jld");
    }
    // With only the bare name left, Open has to fall back to it, and Path shows which file was
    // taken.
    fs::rename(base + ".jld", base);
    JLDFile store;
    ASSERT_TRUE(store.Open(base, "r", 0));
    EXPECT_EQ(store.Path(), base);
}

TEST_F(JLDFileTest, ModeLettersOpenCreateOrRefuse)
{
    JLDFile store;
    // Nothing exists yet: "u" and "r" need an existing store, while "uw" creates one.
    EXPECT_FALSE(store.Open(base, "u", 0));
    EXPECT_FALSE(store.Open(base, "r", 0));
    EXPECT_TRUE(store.Open(base, "uw", 0));
    EXPECT_FALSE(store.IsReadOnly());
    ASSERT_TRUE(store.WriteEntry("word", "text"));
    ASSERT_TRUE(store.Close());
    // A second Close has nothing open and reports false, yet the same object can be opened again.
    EXPECT_FALSE(store.Close());

    EXPECT_TRUE(store.Open(base, "u", 0));
    std::string text;
    EXPECT_TRUE(store.ReadEntry("word", text));
    EXPECT_EQ(text, "text");
    store.Close();

    Touch(dir / "other.jld");
    EXPECT_FALSE(store.Open((dir / "other").string(), "r", 0));
}

TEST_F(JLDFileTest, DamagedStoresAreRefusedAndNotWiped)
{
    {
        JLDFile store;
        ASSERT_TRUE(store.Open(base, "w", 0));
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(store.WriteEntry("key" + std::to_string(i), std::string(100, 'x')));
        }
    }
    const std::uintmax_t size = fs::file_size(base + ".jld");
    // The sizes fall, so each resize shortens the file left by the round before and never pads it
    // with zeros.
    for (std::uintmax_t cut : {size - 1, size / 2, std::uintmax_t{7}}) {
        fs::resize_file(base + ".jld", cut);
        JLDFile store;
        EXPECT_FALSE(store.Open(base, "r", 0)) << cut;
        // "uw" creates a missing store, so a damaged one must not count as missing; the unchanged
        // size shows that it was not started afresh.
        EXPECT_FALSE(store.Open(base, "uw", 0)) << cut;
        EXPECT_EQ(fs::file_size(base + ".jld"), cut);
    }
}

TEST_F(JLDFileTest, EntriesAreWrittenReplacedAndDeleted)
{
    JLDFile store;
    ASSERT_TRUE(store.Open(base, "uw", 0));
    std::string text;
    // The key's bytes are all above 0x7F, hence negative where char is signed.
    EXPECT_FALSE(store.ReadEntry("\x8F\x91\x82\xAD", text));
    ASSERT_TRUE(store.WriteEntry("\x8F\x91\x82\xAD", "*write"));
    ASSERT_TRUE(store.WriteEntry("\x8F\x91\x82\xAD", "*write again"));
    ASSERT_TRUE(store.ReadEntry("\x8F\x91\x82\xAD", text));
    EXPECT_EQ(text, "*write again");

    EXPECT_TRUE(store.DeleteEntry("\x8F\x91\x82\xAD"));
    EXPECT_FALSE(store.ReadEntry("\x8F\x91\x82\xAD", text));
    EXPECT_FALSE(store.DeleteEntry("\x8F\x91\x82\xAD"));
    EXPECT_FALSE(store.DeleteEntry("absent"));
    store.Close();

    // Reopening shows that the deletion reached the file; in mode "r" both kinds of change are
    // refused.
    ASSERT_TRUE(store.Open(base, "r", 0));
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.WriteEntry("new", "text"));
    EXPECT_FALSE(store.DeleteEntry("\x8F\x91\x82\xAD"));
    EXPECT_FALSE(store.ReadEntry("\x8F\x91\x82\xAD", text));
}

TEST_F(JLDFileTest, OnlyTextsThatCanBeReadBackAreStored)
{
    JLDFile store;
    ASSERT_TRUE(store.Open(base, "uw", 0));
    const std::string longest(JLDFile::kMaxRecord - 1, 'a');
    ASSERT_TRUE(store.WriteEntry("k", longest));
    // One byte past the limit is refused, and the refusal must leave the earlier text whole.
    EXPECT_FALSE(store.WriteEntry("k", longest + "b"));
    std::string text;
    ASSERT_TRUE(store.ReadEntry("k", text));
    EXPECT_EQ(text, longest);
}

TEST_F(JLDFileTest, TheCodeTableIsCreatedOnceAndReloaded)
{
    JLDFile store;
    ASSERT_TRUE(store.Open(base, "w", 0));
    EXPECT_EQ(store.CodeTable(), nullptr);
    ASSERT_TRUE(store.CreateCodeTable());
    ASSERT_NE(store.CodeTable(), nullptr);
    EXPECT_FALSE(store.CreateCodeTable());
    store.Close();

    ASSERT_TRUE(store.Open(base, "r", 0));
    ASSERT_NE(store.CodeTable(), nullptr);
    // The fake registry's word classes N (4) and V (5) begin a new table.
    EXPECT_EQ(store.CodeTable()->GetCode(1), 4);
    EXPECT_EQ(store.CodeTable()->GetCode(2), 5);
    std::string text;
    ASSERT_TRUE(store.ReadEntry(JLDFile::kCodeKey, text));
    // The table is an ordinary entry, its symbols in index order with byte 8 between them. The hex
    // escape ends before V only because V is no hex digit.
    EXPECT_EQ(text, "N\x08V");
}

TEST_F(JLDFileTest, EveryChangeLeavesTheFileConsistent)
{
    JLDFile store;
    ASSERT_TRUE(store.Open(base, "uw", 0));
    ASSERT_TRUE(store.WriteEntry("a", "1"));
    ASSERT_TRUE(store.WriteEntry("b", "2"));
    ASSERT_TRUE(store.DeleteEntry("a"));
    const std::string copy = (dir / "copy.jld").string();
    // The writer is still open here, so a change held back until Close would be missing from the
    // copy.
    fs::copy_file(base + ".jld", copy);

    JLDFile reader;
    ASSERT_TRUE(reader.Open(copy, "r", 0));
    std::string text;
    EXPECT_FALSE(reader.ReadEntry("a", text));
    ASSERT_TRUE(reader.ReadEntry("b", text));
    EXPECT_EQ(text, "2");
}

TEST_F(JLDFileTest, TheSharingLockHoldsAcrossCommits)
{
    JLDFile writer;
    ASSERT_TRUE(writer.Open(base, "uw", 2));
    ASSERT_TRUE(writer.WriteEntry("a", "1"));
    ASSERT_TRUE(writer.WriteEntry("b", "2"));

    JLDFile other;
    // Two writes have gone by since the writer opened with 2; a lock dropped by either would let
    // these opens succeed.
    EXPECT_FALSE(other.Open(base, "r", 1));
    EXPECT_FALSE(other.Open(base, "uw", 2));
    writer.Close();
    EXPECT_TRUE(other.Open(base, "r", 1));
    std::string text;
    EXPECT_TRUE(other.ReadEntry("b", text));
}

TEST_F(JLDFileTest, RefreshShowsWhatAnotherWriterCommitted)
{
    JLDFile writer;
    ASSERT_TRUE(writer.Open(base, "uw", 0));
    ASSERT_TRUE(writer.WriteEntry("first", "1"));
    JLDFile reader;
    ASSERT_TRUE(reader.Open(base, "r", 0));
    std::string text;
    // Reading first makes the reader work from the state before the new entries.
    ASSERT_TRUE(reader.ReadEntry("first", text));
    // Enough entries for new pages that the reader's directory does not know yet.
    for (int i = 0; i < 200; ++i) {
        // Counting from 1000 keeps the keys equally long, key1000 to key1199, so their byte order
        // is their numeric order.
        ASSERT_TRUE(writer.WriteEntry("key" + std::to_string(1000 + i), std::string(60, 'v')));
    }
    ASSERT_TRUE(reader.Refresh());
    for (int i = 0; i < 200; i += 17) {
        ASSERT_TRUE(reader.ReadEntry("key" + std::to_string(1000 + i), text)) << i;
    }
    EXPECT_TRUE(writer.Refresh());
}

TEST_F(JLDFileTest, DeleteFilesRemovesOnlyStores)
{
    struct Case {
        const char* name;
        bool storeWithExtension;
        bool storeWithoutExtension;
        bool otherFileWithoutExtension;
        // DeleteFiles also returns true when there is nothing to delete; only the foreign file
        // gives false, and it stays.
        bool expected;
        bool plainFileRemains;
    } cases[] = {
        {"store with extension", true, false, false, true, false},
        {"nothing there", false, false, false, true, false},
        {"store under the bare name", false, true, false, true, false},
        {"a foreign file under the bare name", false, false, true, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, as a bare file left by one would change the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.storeWithExtension || c.storeWithoutExtension) {
            JLDFile store;
            ASSERT_TRUE(store.Open(base + ".jld", "w", 0));
            ASSERT_TRUE(store.WriteEntry("k", "v"));
            store.Close();
            if (c.storeWithoutExtension) {
                // Open puts a new store under the extension, so the bare-name case is made by
                // renaming.
                fs::rename(base + ".jld", base);
            }
        }
        if (c.otherFileWithoutExtension) {
            Touch(base);
        }
        EXPECT_EQ(JLDFile::DeleteFiles(base), c.expected) << c.name;
        EXPECT_FALSE(fs::exists(base + ".jld")) << c.name;
        EXPECT_EQ(fs::exists(base), c.plainFileRemains) << c.name;
    }
}

}  // namespace
