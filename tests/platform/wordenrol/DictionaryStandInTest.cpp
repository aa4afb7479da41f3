// Word registration and the dictionary tools store through the engine's dictionary interface on
// the engine thread; what they store comes back through the same interface.

#include "TestFolder.h"
#include "Sjis.h"
#include "dictsvc/EGDic.h"
#include "lexkit/Lexkit.h"
#include "lexview/Lexview.h"
#include "lumeport/CengineWorker.h"
#include "wordenrol/Wordenrol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs each engine call of its own through the worker and hands the same worker to the tools under
// test. The folder is declared before the worker and so is destroyed after it, which keeps the
// dictionary files in place until the worker is gone.
class DictionaryStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.Run([] { return egdic_init(""); });
    }
    std::string path(const std::string& name) const { return (folder.Path() / name).string(); }
    // Every entry of a dictionary as source lines, read on the engine thread.
    std::vector<std::string> lines(const std::string& dictionary)
    {
        // Opening, reading and closing share one Run call, so the handle never leaves the engine
        // thread. Capturing by reference works because the result is returned from Run before this
        // function ends.
        return worker.Run([&] {
            std::vector<std::string> out;
            EGDicHandle* handle = nullptr;
            // A dictionary that can't be opened gives an empty list, the same as one without
            // entries. A test that must tell them apart has to check a return code instead.
            if (egdic_open(dictionary.c_str(), 1, &handle) != 0) return out;
            EGDicItem item{};
            // Zero means the item was filled. Any other code ends the loop, be it the end of the
            // entries or an error. The text is copied into a string before the next call reuses
            // the item.
            for (int rc = egdic_retrieve_first(handle, nullptr, 0, 3, &item); rc == 0; rc = egdic_retrieve_next(handle, &item))
                out.push_back(item.text);
            egdic_close(handle);
            return out;
        });
    }

    TestFolder folder{"dict-standin"};
    CengineWorker worker;
};

TEST(Wordenrol, SourceLines)
{
    // The third field picks the mark after the headword: 1 gives "(V)", while -1 and the
    // out-of-range 99 give none and still yield a line. An empty headword or translation yields an
    // empty line.
    struct Case {
        DwordenrolEntry entry;
        std::string line;
    } cases[] = {
        {{Sjis("本"), "book", -1}, Sjis("*本") + " = book"},
        {{Sjis("走る"), "run", 1}, Sjis("*走る") + "(V) = run"},
        {{Sjis("本"), "", -1}, ""},
        {{"", "book", 0}, ""},
        {{Sjis("本"), "book", 99}, Sjis("*本") + " = book"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordenrolSourceLine(c.entry), c.line);
}

TEST_F(DictionaryStandIn, ARegisteredWordIsRetrievedFromTheUserDictionary)
{
    std::string message;
    ASSERT_EQ(WordenrolStore(worker, path("user"), {Sjis("本"), "book", -1}, message), 0) << message;
    ASSERT_EQ(WordenrolStore(worker, path("user"), {Sjis("黒"), "black", -1}, message), 0) << message;
    // The entries come back in the order they were stored, as a headword, a tab and the
    // translation, without the "*" of the source line.
    EXPECT_EQ(lines(path("user")), (std::vector<std::string>{Sjis("本") + "\tbook", Sjis("黒") + "\tblack"}));
    EXPECT_NE(WordenrolStore(worker, path("user"), {Sjis("本"), "", -1}, message), 0);
    EXPECT_FALSE(message.empty());
}

TEST_F(DictionaryStandIn, ACompiledSourceComesBackDecompiled)
{
    std::ofstream(path("src.txt"), std::ios::binary) << Sjis("*本 = book\n*黒 = black\n");
    std::vector<std::string> log;
    ASSERT_EQ(LexkitCompile(worker, path("src.txt"), path("dict"), log), 0);
    EXPECT_EQ(lines(path("dict")), (std::vector<std::string>{Sjis("本") + "\tbook", Sjis("黒") + "\tblack"}));
    ASSERT_EQ(LexkitDecompile(worker, path("dict"), path("out.txt"), log), 0);
    std::ifstream in(path("out.txt"), std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(Sjis("本")), std::string::npos);
    EXPECT_NE(text.find("black"), std::string::npos);
    // Compiled again from it, the same entries come back.
    ASSERT_EQ(LexkitCompile(worker, path("out.txt"), path("again"), log), 0);
    EXPECT_EQ(lines(path("again")), lines(path("dict")));
}

TEST_F(DictionaryStandIn, ABadSourceLineIsLoggedWithItsNumberAndStoresNothing)
{
    std::ofstream(path("good.txt"), std::ios::binary) << Sjis("*本 = book\n");
    std::vector<std::string> log;
    // A good dictionary is stored first, so that the last check can tell "unchanged" from "never
    // written".
    ASSERT_EQ(LexkitCompile(worker, path("good.txt"), path("dict"), log), 0);
    // The first line is valid and the second lacks its "*". The failure therefore comes after a
    // usable entry, and 赤 must not be stored either.
    std::ofstream(path("bad.txt"), std::ios::binary) << Sjis("*赤 = red\n本 = book\n");
    // Emptied so that the first entry checked below belongs to the failing run.
    log.clear();
    EXPECT_NE(LexkitCompile(worker, path("bad.txt"), path("dict"), log), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("2 行目", 0), 0u) << log.front();
    EXPECT_EQ(lines(path("dict")), std::vector<std::string>{Sjis("本") + "\tbook"}) << "the dictionary is unchanged";
}

TEST_F(DictionaryStandIn, TheBrowserListsEntriesAsSourceLinesAndDeletesOne)
{
    std::string message;
    ASSERT_EQ(WordenrolStore(worker, path("user"), {Sjis("本"), "book", -1}, message), 0);
    ASSERT_EQ(WordenrolStore(worker, path("user"), {Sjis("黒"), "black", -1}, message), 0);
    std::vector<DlexviewEntry> entries;
    ASSERT_EQ(LexviewList(worker, path("user"), entries), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].headword, Sjis("本"));
    EXPECT_NE(entries[0].text.find("book"), std::string::npos);
    // The entry is passed back just as LexviewList returned it.
    ASSERT_EQ(LexviewDelete(worker, path("user"), entries[0]), 0);
    EXPECT_EQ(lines(path("user")), std::vector<std::string>{Sjis("黒") + "\tblack"});
    std::vector<DlexviewEntry> none;
    // Listing reports a missing dictionary as an error, where the fixture's lines() would give an
    // empty list.
    EXPECT_NE(LexviewList(worker, path("missing"), none), 0);
}

}  // namespace
