/*
 * Checks the growing array, the tables read from text files and the scanner for list marks. Each
 * table test writes a small file into a folder of its own, loads it and compares the count
 * returned, the sorted order and the look-ups. The abbreviation tables are shared by the whole
 * process, so their test unloads them before and after. The scanner needs no file: it gets raw
 * bytes with a length and gives back a kind and the mark's length in bytes.
 */
#include "modules/markup/CAbbrevMgr.h"
#include "modules/markup/CListMarkLexer.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CSpVector.h"

#include "SegTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the path is returned. Binary mode keeps CR LF and LF just as the caller wrote them.
std::string Write(const TestFolder& folder, const char* name, const std::string& bytes)
{
    const auto path = folder.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

}  // namespace

TEST(CSpVector, GrowsByAThird)
{
    CSpVector<int> v;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 8; ++i) {
        v.Add(i);
        capacities.push_back(v.GetCapacity());
    }
    // From 3 on, the step is a third of the capacity, rounded down: 3 + 1 = 4, 4 + 1 = 5, 5 + 1 =
    // 6, 6 + 2 = 8. The steps from 0 to 1 and from 1 to 3 are larger than that rule gives.
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 3, 3, 4, 5, 6, 8, 8}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], i);
}

TEST(CSpVector, OwnsElementsBuiltOnlyAsAdded)
{
    CSpVector<std::string> v;
    // Room is reserved without building any element, so the count stays 0 and the first four adds
    // need no move.
    v.SetMinCapacity(4);
    EXPECT_EQ(v.GetCount(), 0);
    const std::string longText(100, 'x'); // beyond the short-string buffer: leaks show under the sanitizer
    v.Add(longText);
    for (int i = 0; i < 3; ++i) v.Add(v[0]);
    ASSERT_EQ(v.GetCapacity(), 4);
    // The array is full at 4, so this add must grow it while its argument still refers to the old
    // storage. The copy has to be taken before the old elements go.
    v.Add(v[3]); // the element lies in the array that moves
    ASSERT_EQ(v.GetCount(), 5);
    for (int32_t i = 0; i < v.GetCount(); ++i) EXPECT_EQ(v[i], longText);
    v.RemoveAll();
    EXPECT_EQ(v.GetCount(), 0);
    // An emptied array must take new elements again.
    v.Add("y");
    EXPECT_EQ(v[0], "y");
}

TEST(CAbbrevTbl, ReadsCommentsCrLfLongLinesAndSorts)
{
    TestFolder folder{"abbrev"};
    const std::string longLine(300, 'x');
    const std::string path = Write(folder, "t.tbl", "# comment\r\nvs.\r\n\r\nMr.\nDr. \n" + longLine + "\nB.A.");
    CAbbrevTbl table;
    // Six rows: "vs.", "Mr.", "Dr. ", the two pieces of the long line and "B.A.", which counts
    // although no line break follows it. The comment and the blank line give none.
    ASSERT_EQ(table.Load(path.c_str()), 6);
    // The rows are in byte order: capitals come before small letters, and the 45-byte piece before
    // the 255-byte one that begins with it.
    std::vector<std::string> rows;
    for (int32_t i = 0; i < table.GetCount(); ++i) rows.push_back(table.GetItem(i).strText);
    // A 300-byte line arrives as a 255-byte piece and a 45-byte piece.
    EXPECT_EQ(rows, (std::vector<std::string>{"B.A.", "Dr. ", "Mr.", "vs.", std::string(45, 'x'), std::string(255, 'x')}));
    EXPECT_TRUE(table.Contains("Mr."));
    EXPECT_FALSE(table.Contains("mr.")) << "look-ups are case-sensitive";
    EXPECT_FALSE(table.Contains("Dr.")) << "blanks belong to the entry";
    EXPECT_EQ(table.Load((folder.Path() / "missing.tbl").c_str()), 0);
    // A load that fails also empties the table, so the rows of the earlier file are gone.
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Load(nullptr), 0);
}

TEST(CAbbrevMgr, LoadsEachTableOncePerProcess)
{
    TestFolder folder{"abbrevmgr"};
    const std::string first = Write(folder, "a.tbl", "Mr.\n");
    const std::string second = Write(folder, "b.tbl", "Dr.\n");
    // Tables left loaded by an earlier test would make the loads below do nothing.
    CAbbrevMgr::UnloadTables();
    CAbbrevMgr::LoadTables(nullptr, first.c_str());
    EXPECT_TRUE(CAbbrevMgr::IsGeneralAbbrev("Mr."));
    // Both paths name the second file, but only the non-end table is still unloaded and takes it.
    CAbbrevMgr::LoadTables(second.c_str(), second.c_str());
    EXPECT_TRUE(CAbbrevMgr::IsNonEndAbbrev("Dr.")) << "a null path left the non-end table unloaded";
    EXPECT_FALSE(CAbbrevMgr::IsGeneralAbbrev("Dr.")) << "the general table stays as first loaded";
    CAbbrevMgr::UnloadTables();
}

TEST(CSpExtTagTbl, PairsFoldsCaseAndSorts)
{
    TestFolder folder{"tagtbl"};
    const std::string path = Write(folder, "translate.tbl", "# tags\r\n<p></p>\r\nbr\ntitle TITLE\n   \nLi <ul>\n");
    CSpExtTagTbl table;
    // The lines with text are P, BR, TITLE and LI. A name is paired when the second name on its
    // line is the same apart from case, so "title TITLE" is a pair and "Li <ul>" is LI alone. The
    // line of blanks is skipped.
    ASSERT_EQ(table.Load(path.c_str()), 4);
    std::vector<std::string> names;
    for (int32_t i = 0; i < table.GetCount(); ++i) names.push_back(table.GetItem(i).strName);
    EXPECT_EQ(names, (std::vector<std::string>{"BR", "LI", "P", "TITLE"}));
    const struct
    {
        const char* name;
        bool found, paired;
    } cases[] = {{"P", true, true}, {"p", true, true}, {"Br", true, false}, {"title", true, true},
                 {"LI", true, false}, {"UL", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        // The key goes in as unpaired and the look-up fills in the flag. When the name is not
        // found the flag stays false.
        CExtTag key{c.name, false};
        EXPECT_EQ(table.Find(key), c.found) << c.name;
        EXPECT_EQ(key.bPaired, c.paired) << c.name;
    }
    EXPECT_EQ(table.Load((folder.Path() / "none").c_str()), 0);
}

TEST(CSpExtTagTbl, ATableChangedOrRemovedAfterItWasKeptIsReadAgain)
{
    TestFolder folder{"tagtblcache"};
    const std::string path = Write(folder, "translate.tbl", "<B></B>\n");
    // Only a file left alone for a few seconds is kept between loads.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    CSpExtTagTbl table;
    ASSERT_EQ(table.Load(path.c_str()), 1);
    EXPECT_TRUE(table.Find("B"));
    {
        // Edited in place to the same length: only the file's times tell.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        // Opening for both reading and writing does not truncate, and the new line has the same
        // eight bytes as the old one.
        file << "<I></I>\n";
    }
    ASSERT_EQ(table.Load(path.c_str()), 1);
    EXPECT_TRUE(table.Find("I"));
    EXPECT_FALSE(table.Find("B"));
    // A kept copy must not stand in for a file that is gone.
    std::filesystem::remove(path);
    EXPECT_EQ(table.Load(path.c_str()), 0);
}

TEST(CTagFilter, KeepsCaseOnlyWhenAskedAndFindsEitherWay)
{
    TestFolder folder{"filter"};
    const std::string path = Write(folder, "remove.tbl", "font\n<Span>\n");
    CTagFilter upper;
    CTagFilter kept(1);
    ASSERT_EQ(upper.Load(path.c_str()), 2);
    ASSERT_EQ(kept.Load(path.c_str()), 2);
    EXPECT_EQ(upper.GetItem(0).strName, "FONT");
    EXPECT_EQ(kept.GetItem(1).strName, "Span");
    for (CTagFilter* f : {&upper, &kept}) {
        // A listed tag gives a pointer, here to something empty, and an unlisted one gives null.
        // Callers must test the pointer and not the content.
        ASSERT_NE(f->FindTag("SPAN"), nullptr);
        EXPECT_TRUE(f->FindTag("span")->empty());
        EXPECT_EQ(f->FindTag("div"), nullptr);
    }
}

TEST(ListMarkLexer, MarksAndNonMarks)
{
    // The length covers the mark without the blank after it: "1. Item" gives 2 and "1). x" gives
    // 3. One letter may stand before a period but not two, while "iv)" passes. Round brackets take
    // three digits and not four, square ones take four. Without white space after it nothing is a
    // mark, so "1:30" and "10.x" give 0.
    const struct
    {
        const char* text;
        int32_t kind, length;
    } cases[] = {
        {"1. Item", kListMarkAscii, 2},   {"12.\tItem", kListMarkAscii, 3}, {"a. item", kListMarkAscii, 2},
        {"ab. item", 0, 0},              {"IV. item", 0, 0},               {"1: x", kListMarkAscii, 2},
        {"#1: x", kListMarkAscii, 3},    {"ab: x", 0, 0},                  {"1a: x", 0, 0},
        {"1) x", kListMarkAscii, 2},     {"1). x", kListMarkAscii, 3},     {"iv) x", kListMarkAscii, 3},
        {"(123) x", kListMarkAscii, 5},  {"[12] x", kListMarkAscii, 4},    {"{1} x", kListMarkAscii, 3},
        {"(abcd) x", kListMarkAscii, 6}, {"[1234] x", kListMarkAscii, 6},  {"(1234) x", 0, 0},
        {"* x", kListMarkAscii, 1},      {"--- x", kListMarkAscii, 3},     {"*-+ x", kListMarkAscii, 3},
        {"#) x", kListMarkAscii, 2},     {"#### x", 0, 0},                 {"----", 0, 0},
        {"1:30 now", 0, 0},              {"1.5 x", 0, 0},                  {"10.x", 0, 0},
        {"&(;", 0, 0},                   {"plain text", 0, 0},
    };
    for (const auto& c : cases) {
        const DlistMark m = ScanListMark(reinterpret_cast<const uint8_t*>(c.text), static_cast<int32_t>(strlen(c.text)));
        EXPECT_EQ(m.nKind, c.kind) << c.text;
        EXPECT_EQ(m.nLength, c.length) << c.text;
    }
    // Double-byte marks need no blank after them. Round brackets hold up to three kana here: three
    // pass and four do not.
    const struct
    {
        const char* utf8;
        int32_t kind;
        const char* mark;
    } wide[] = {
        {"１．項目", kListMarkDbcs, "１．"}, {"１０．項目", kListMarkDbcs, "１０．"}, {"Ａ．項目", kListMarkDbcs, "Ａ．"},
        {"１：項目", kListMarkDbcs, "１："}, {"・項目", kListMarkDbcs, "・"},       {"＊項目", kListMarkDbcs, "＊"},
        {"①項目", kListMarkDbcs, "①"},     {"（１）項目", kListMarkDbcs, "（１）"}, {"（あいう）項目", kListMarkDbcs, "（あいう）"},
        {"【１】項目", kListMarkDbcs, "【１】"}, {"(あ)項目", kListMarkDbcs, "(あ)"}, {"１）項目", kListMarkDbcs, "１）"},
        {"（あいうえ）項目", 0, ""},         {"「１」項目", 0, ""},                  {"０.０です", 0, ""},
        {"項目", 0, ""},                     {"（あ\n）項目", 0, ""}, // a bracket is not closed on the next line
    };
    for (const auto& c : wide) {
        const std::string text = Sjis(c.utf8);
        const DlistMark m = ScanListMark(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
        EXPECT_EQ(m.nKind, c.kind) << c.utf8;
        // The expected mark goes through the same conversion as the text, so lengths compare in
        // bytes: a full-width digit and period make 4, and a kana in ASCII brackets makes 1 + 2 +
        // 1 = 4.
        EXPECT_EQ(m.nLength, static_cast<int32_t>(Sjis(c.mark).size())) << c.utf8;
    }
}
