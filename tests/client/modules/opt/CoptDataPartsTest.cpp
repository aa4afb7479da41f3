/*
 * Checks the option data types on their own, with no page or dialog around them. The dictionary
 * tests build a CoptDictData row by row, run a copy or merge, and compare compact strings made by
 * rows() and order(), so kind, path, use flag and position are seen in one value. The web tests
 * start from a list filled by webWith() and follow its parallel vectors, which must stay in step
 * through insert, move and remove.
 */
#include <gtest/gtest.h>

#include "modules/opt/CoptDictParam.h"
#include "modules/opt/CoptWebData.h"

namespace {

// Rows as kind:path:inUse, in row order.
std::string rows(const CoptDictData& data)
{
    std::string text;
    // A null row is printed as "null" instead of being dereferenced, because the row vector may
    // hold empty pointers.
    for (const auto& row : data.m_rows)
        text += (text.empty() ? "" : " ")
            + (row ? std::to_string(row->m_nKind) + ":" + row->m_strPath + (row->m_bInUse ? "*" : "") : "null");
    return text;
}

// The numbers are positions in m_rows, not dictionary identifiers, so they shift when a row is
// dropped.
std::string order(const std::vector<uint32_t>& indexes)
{
    std::string text;
    for (uint32_t i : indexes)
        text += (text.empty() ? "" : ",") + std::to_string(i);
    return text;
}

TEST(CoptDictDataTest, KindNamesFollowTheTableAndWrap)
{
    // Kind 5 is a gap inside the table and must give the same fallback name as 0 and 99.
    const std::pair<int, const char*> cases[] = {{1, "基本語"}, {2, "ユーザー(書込)"}, {3, "ユーザー(読込)"}, {4, "専門語"},
                                                 {6, "旧ユーザー"}, {7, "ユーザー(共有)"}, {0, "種類不明"}, {5, "種類不明"},
                                                 {99, "種類不明"}};
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(CoptDictParam::KindName(kind), name) << kind;
    CoptDictParam row;
    row.m_nKind = 2;
    EXPECT_EQ(row.GetKindName(true), "【ユーザー(書込)】");
}

TEST(CoptDictDataTest, CopiesAreDeepAndKeepNullRows)
{
    CoptDictData source;
    source.AddEntry(2, "A", "/d/a", true, 0xFF, 5, true);
    // A null row has nothing to clone, so the copy has to keep it as null for the later indexes to
    // stay valid.
    source.m_rows.push_back(nullptr);
    source.m_useOrder = {0};
    source.m_availOrder = {1};
    source.m_bUseLearn = true;
    source.m_nLearnMode = 1;
    source.m_strLearnPath = "/d/learn.ldc";
    CoptDictData copy = source;
    // Changed after the copy was made: shared row pointers would show "changed" in the copy too.
    source.m_rows[0]->m_strName = "changed";
    ASSERT_EQ(copy.m_rows.size(), 2u);
    EXPECT_EQ(copy.m_rows[0]->m_strName, "A");
    EXPECT_EQ(copy.m_rows[1], nullptr);
    EXPECT_EQ(order(copy.m_useOrder), "0");
    EXPECT_EQ(order(copy.m_availOrder), "1");
    EXPECT_TRUE(copy.m_bUseLearn);
    EXPECT_EQ(copy.m_nLearnMode, 1);
    EXPECT_EQ(copy.m_strLearnPath, "/d/learn.ldc");
}

TEST(CoptDictDataTest, CopyWithWriteRuleMakesOnlyTheUserDictionaryWritable)
{
    CoptDictData source;
    source.AddEntry(2, "other", "/d/other", true, 0xFF, 5, false);
    source.AddEntry(3, "user", "/D/User", true, 0xFF, 6, false);
    source.AddEntry(1, "basic", "", true, 0xFF, 1, false);
    CoptDictData copy;
    // Paths match without regard to case, so "/D/User" is the user dictionary and goes from kind 3
    // to 2, while "/d/other" drops from 2 to 3. Kind 1 is left alone, and the colour 0xFF is reset
    // to 0 in the three rows.
    copy.CopyWithWriteRule(source, "/d/user");
    EXPECT_EQ(rows(copy), "3:/d/other* 2:/D/User* 1:*");
    for (const auto& row : copy.m_rows)
        EXPECT_EQ(row->m_crColor, 0u);
}

TEST(CoptDictDataTest, MergeFromTakesNewFilesDropsDeletedOnesAndKeepsTheUserDictionary)
{
    CoptDictData model;
    model.AddEntry(2, "user", "/d/user", true, 0, 10, false);
    model.AddEntry(3, "gone", "/d/gone", false, 0, 11, false);
    model.AddEntry(3, "kept", "/d/kept", true, 0, 12, false);
    model.m_useOrder = {0, 2};
    model.m_availOrder = {1};
    CoptDictData page;
    page.AddEntry(3, "kept", "/D/KEPT", true, 0, 12, false);
    page.AddEntry(2, "new", "/d/new", false, 0, 13, false);
    // Row 0 stays although the page lacks it, because its path is the one passed in. Row 1 is
    // dropped, so "kept" moves from index 2 to 1 and the use order {0, 2} becomes {0, 1}. The new
    // file arrives as kind 2 but is stored as 3.
    model.MergeFrom(page, "/d/user");
    EXPECT_EQ(rows(model), "2:/d/user* 3:/d/kept* 3:/d/new");
    EXPECT_EQ(model.m_rows[2]->m_nSearchID, 13);
    EXPECT_EQ(order(model.m_useOrder), "0,1");
    EXPECT_EQ(order(model.m_availOrder), "2");
}

CoptWebData webWith(int count)
{
    CoptWebData web;
    web.m_nMaxEngine = CoptWebData::kMaxEngines;
    // Inserting at i equal to the current count appends; 1 is the success answer and 0 a refusal.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(web.InsertEngine(i, "e" + std::to_string(i), "u1", "u2", 0), 1);
    return web;
}

TEST(CoptWebDataTest, AtMostThirtyEngines)
{
    CoptWebData web = webWith(30);
    EXPECT_EQ(web.InsertEngine(0, "extra", "a", "b", 1), 0);
    EXPECT_EQ(web.GetEngineCount(), 30);
    EXPECT_FALSE(web.HasString(0, "extra"));
    EXPECT_EQ(web.InsertEngine(31, "past the end", "a", "b", 1), 0);
}

TEST(CoptWebDataTest, EnginesInsertSetRemoveMoveAndFind)
{
    CoptWebData web = webWith(3);
    web.SetEngine(1, "site", "keyword", 2);
    EXPECT_EQ(web.m_engineEncode.size(), 3u) << "setting keeps the number of encodings";
    EXPECT_TRUE(web.HasString(1, "site"));
    EXPECT_TRUE(web.HasString(2, "keyword"));
    EXPECT_FALSE(web.HasString(0, "E1")) << "exact comparison";
    // Moving up swaps the whole entry with the one above: the name, the first URL and the encoding
    // 2 of row 1 must arrive together in row 0.
    web.MoveEngine(1, true);
    EXPECT_EQ(web.m_engineNames, (std::vector<std::string>{"e1", "e0", "e2"}));
    EXPECT_EQ(web.m_engineURL1[0], "site");
    EXPECT_EQ(web.m_engineEncode[0], 2);
    web.MoveEngine(0, true);
    EXPECT_EQ(web.m_engineNames[0], "e1") << "the first cannot move up";
    web.RemoveEngine(0);
    EXPECT_EQ(web.m_engineNames, (std::vector<std::string>{"e0", "e2"}));
    EXPECT_EQ(web.m_engineURL1.size(), 2u);
    web.m_styleNamesEJ = {"標準"};
    // Taken before Clear(), to show that the copy keeps its two engines.
    CoptWebData copy = web;
    web.Clear();
    EXPECT_EQ(web.GetEngineCount(), 0);
    EXPECT_EQ(web.m_nEngineIndex, -1);
    EXPECT_EQ(web.m_styleNamesEJ, std::vector<std::string>{"標準"}) << "clearing leaves the style names";
    EXPECT_EQ(copy.m_engineNames.size(), 2u);
}

}  // namespace
