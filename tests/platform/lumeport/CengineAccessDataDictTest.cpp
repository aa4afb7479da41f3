/*
 * Checks the dictionary entry, the identifiers handed out for it and the ordered list that holds
 * such entries. An entry gets its identifier through a CengineAccessManageDictID, which remembers
 * earlier entries by path, so the order of the AssignDictID calls decides the numbers. The list is
 * addressed by position, and each insert or removal shifts the positions that later checks use.
 * Paths are compared without regard to case.
 */
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/CengineAccessManageDictID.h"

#include <gtest/gtest.h>

namespace {

CengineAccessDataDict dict(int kind, const std::string& path, const std::string& name = "")
{
    return CengineAccessDataDict(0, kind, 0, path, name, false);
}

TEST(CengineAccessDataDict, KindNamesFollowTheKindTable)
{
    // Kinds 0, 5 and 42 are not in the table and share the text for an unknown kind, so a gap
    // inside the range is treated like a number beyond it.
    const struct {
        int kind;
        const char* text;
    } rows[] = {{1, "基本語"}, {2, "ユーザー(書込)"}, {3, "ユーザー(読込)"}, {4, "専門語"},
                {6, "旧ユーザー"}, {7, "ユーザー(共有)"}, {0, "種類不明"}, {5, "種類不明"}, {42, "種類不明"}};
    for (const auto& row : rows)
        EXPECT_EQ(dict(row.kind, "").GetKindName(), row.text) << row.kind;
    EXPECT_EQ(dict(4, "").GetKindName(true), "【専門語】");
    EXPECT_EQ(CengineAccessDataDict::GetDictExt(0), ".UDC");
    EXPECT_EQ(CengineAccessDataDict::GetDictExt(1), ".JDC");
    EXPECT_EQ(dict(3, "/u/dic/契約").GetBaseName(), "契約");
}

TEST(CengineAccessDataDict, AssignDictIDKeepsFixedIdsReusesPathsAndSkipsTaken)
{
    CengineAccessManageDictID manager;
    const struct {
        int kind;
        int id;
    } fixed[] = {{1, 1}, {8, 2}, {9, 9}, {10, 1260}};
    // These four kinds have fixed identifiers that do not depend on a path, which is why an empty
    // one will do.
    for (const auto& row : fixed) {
        CengineAccessDataDict d = dict(row.kind, "");
        EXPECT_EQ(d.AssignDictID(manager), row.id);
        EXPECT_EQ(d.GetID(), row.id);
    }
    CengineAccessDataDict a = dict(3, "/u/A");
    CengineAccessDataDict b = dict(3, "/u/B");
    // Kind 3 has no fixed identifier and takes the next free one. With 9 already taken above, the
    // two paths get 10 and 11.
    EXPECT_EQ(a.AssignDictID(manager), 10);
    EXPECT_EQ(b.AssignDictID(manager), 11);
    // "/U/a" differs from "/u/A" in case and in kind, yet it finds the entry stored under 10.
    CengineAccessDataDict again = dict(2, "/U/a");
    EXPECT_EQ(again.AssignDictID(manager), 10) << "the same file in another spelling keeps its identifier";
    ASSERT_NE(manager.GetDict(11), nullptr);
    EXPECT_EQ(manager.GetDict(11)->GetPathName(), "/u/B");
}

TEST(CengineAccessDataDictList, PositionsFindInsertReplaceRemove)
{
    CengineAccessDataDictList list;
    list.Add(dict(2, "/u/user", "ユーザー辞書"));
    list.Add(dict(4, "/sys/dic/Med", "医学"));
    list.Insert(0, dict(3, "/u/first"));
    // A position past the end appends. The list is now /u/first, /u/user, /sys/dic/Med and the
    // basic dictionary, at 0 to 3.
    list.Insert(99, dict(1, "", "基本語辞書"));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(0).GetPathName(), "/u/first");
    EXPECT_EQ(list.GetAt(3).GetKind(), 1);
    EXPECT_EQ(list.Find("/U/USER"), 1);
    EXPECT_EQ(list.Find("/u/none"), -1);
    EXPECT_EQ(list.Find2("医学"), 2) << "by name";
    EXPECT_EQ(list.Find2("med"), 2) << "by last path element";
    EXPECT_EQ(list.Find2(""), -1);
    ASSERT_NE(list.GetWriteUserDicInfo(), nullptr);
    EXPECT_EQ(list.GetWriteUserDicInfo()->GetPathName(), "/u/user");
    // The same path comes back as kind 3, which is read-only, so the list no longer has a writable
    // user dictionary.
    EXPECT_TRUE(list.ReplaceAt(1, dict(3, "/u/user")));
    EXPECT_FALSE(list.IsWriteUserDic());
    // With four entries the last position is 3, so 4 is just past the end and is refused, not
    // appended as Insert would do.
    EXPECT_FALSE(list.ReplaceAt(4, dict(3, "/x")));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_TRUE(list.RemoveAt(0));
    // The first entry is gone, which puts /sys/dic/Med at position 1. Removing it leaves /u/user
    // and the basic dictionary.
    EXPECT_EQ(list.RemoveForDictPath("/SYS/dic/med"), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetDictName(1), "基本語辞書");
    EXPECT_EQ(list.GetDictName(7), "");
}

TEST(CengineAccessDataDictList, IsOverLimitLeavesRoomForLearningAndDefinedWords)
{
    CengineAccessDataDictList list;
    // One entry short of kLimit still passes, and the entry that reaches kLimit already counts as
    // over.
    for (int i = 0; i < CengineAccessDataDictList::kLimit - 1; ++i)
        list.Add(dict(3, "/u/" + std::to_string(i)));
    EXPECT_FALSE(list.IsOverLimit());
    list.Add(dict(3, "/u/last"));
    EXPECT_TRUE(list.IsOverLimit());
    EXPECT_EQ(list.GetCount() + 2, 20) << "with the learning dictionary and the defined words the engine's 20 fit";
}

}  // namespace
