// The connection table from a small MeCab-format excerpt: context ids, a cost matrix and groups.

#include "Connection.h"

#include "codepage/CodePage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {


// Context ids: 0 sentence ends, 1 a noun, 2 a verb in its continuative form, 3 the particle が,
// 4 the auxiliary ます.
const char* const kIds = "0 BOS/EOS,*,*,*,*,*,BOS/EOS\n"
                         "1 名詞,一般,*,*,*,*,*\n"
                         "2 動詞,自立,*,*,五段・カ行イ音便,連用形,*\n"
                         "3 助詞,格助詞,一般,*,*,*,が\n"
                         "4 助動詞,*,*,*,特殊・マス,基本形,ます\n";

const char* const kGroups = "# comment\n"
                            "ZEN KUTEN BOS/EOS\nZEN NN 名詞\nZEN ZR 動詞,自立\nZEN JSGA 助詞,格助詞,一般,*,*,*,が\n"
                            "ZEN XM 助動詞,*,*,*,特殊・マス\n"
                            "KOU KUTEN BOS/EOS\nKOU N 名詞\nKOU V_RENYO 動詞,*,*,*,*,連用形\nKOU JK 助詞,格助詞\n"
                            "KOU XS 助動詞\n";

std::string Euc(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kEUCJP, utf8, out);
    return out;
}

TEST(Connection, PatternsMatchFieldsByWildcardPrefixAndAlternatives)
{
    const std::vector<std::string> verb = {"動詞", "自立", "*", "*", "五段・カ行イ音便", "連用形", "*"};
    EXPECT_TRUE(MatchesPattern(verb, {"動詞"}));
    EXPECT_TRUE(MatchesPattern(verb, {"動詞", "*", "*", "*", "五段*", "連用形"}));
    EXPECT_TRUE(MatchesPattern(verb, {"名詞|動詞"}));
    EXPECT_FALSE(MatchesPattern(verb, {"動詞", "*", "*", "*", "一段*"}));
    EXPECT_FALSE(MatchesPattern(verb, {"名詞"}));
}

TEST(Connection, GroupFileErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"ZEN NN\n", "line 1: NN has no pattern"},
                          {"\nFOO NN x\n", "line 2: expected ZEN or KOU, a name and patterns"},
                          {"KOU N a\nKOU N b\n", "line 2: KOU N given twice"},
                          {"ZEN NN x\nNEVER N NN\n", "line 2: NEVER needs a KOU group given above"},
                          {"ZEN NN x\nKOU N y\nNEVER N NN JO\n", "line 3: NEVER names no ZEN group JO"},
                          {"KOU N y\nNEVER N\n", "line 2: NEVER N names no ZEN group"},
                          {"ZEN NN x\nKOU N y\nPLAIN N JO\n", "line 3: PLAIN names no ZEN group JO"}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        ConnectionGroups groups;
        std::string error;
        EXPECT_FALSE(ReadConnectionGroups(in, groups, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Connection, AGroupTheEngineHasNoCodeForIsNamed)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ZEN NN 名詞\nKOU V_RENYO 動詞,*,*,*,*,連用形\n", ""},
        {"ZEN NN 名詞\nZEN JSKGA 助詞,接続助詞,*,*,*,*,が\n", "ZEN JSKGA"},
        {"KOU N 名詞\nKOU V_RENYOU 動詞\n", "KOU V_RENYOU"},
    };
    for (const auto& [text, lacking] : cases) {
        std::istringstream in(text);
        ConnectionGroups groups;
        std::string error;
        ASSERT_TRUE(ReadConnectionGroups(in, groups, error)) << error;
        EXPECT_EQ(GroupTheEngineLacks(groups), lacking) << text;
    }
}

TEST(Connection, FlagsGrowWithTheExtraCostOverTheCheapestWayIn)
{
    EXPECT_EQ(FlagOfCost(0), 0x40);
    EXPECT_EQ(FlagOfCost(800), 0x10);
    EXPECT_EQ(FlagOfCost(1500), 0x01);
    EXPECT_EQ(FlagOfCost(2500), 0x20);
    EXPECT_EQ(FlagOfCost(3000), 0x80);
    EXPECT_EQ(FlagOfCost(4000), 0xA0);
    EXPECT_EQ(FlagOfCost(kRefusedExtra), 0);
}

TEST(Connection, TableRowsFromGroupedCosts)
{
    LossReport report;
    ConnectionGroups groups;
    std::string error;
    std::istringstream groupText(kGroups);
    ASSERT_TRUE(ReadConnectionGroups(groupText, groups, error)) << error;
    std::istringstream idText(Euc(kIds) + "x broken\n");
    const std::vector<std::vector<std::string>> ids = ReadContextIds(idText, report);
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[3].back(), "が");
    EXPECT_EQ(report.Count("MeCab context line that does not parse, skipped"), 1);
    // Costs: previous right context (row) to next left context (column); ids 0-4.
    std::istringstream matrixText("5 5\n"
                                  "0 1 -500\n0 2 1000\n0 3 9000\n0 4 9000\n"   // start: noun cheap, verb dearer
                                  "1 0 -200\n1 1 600\n1 2 1500\n1 3 -3000\n1 4 32767\n"
                                  "2 0 1200\n2 1 900\n2 2 800\n2 3 4000\n2 4 -4000\n"
                                  "3 1 -1000\n3 2 -1200\n"
                                  "4 0 -1500\n"
                                  "broken line\n");
    CostMatrix matrix;
    ASSERT_TRUE(ReadCostMatrix(matrixText, matrix, report));
    EXPECT_EQ(report.Count("MeCab cost line that does not parse, skipped"), 1);
    const ConnectionTables tables = BuildConnectionTables(groups, ids, ids, matrix, report);
    EXPECT_EQ(tables.zen, (std::vector<std::string>{"1 KUTEN", "2 NN", "3 ZR", "4 JSGA", "5 XM"}));
    EXPECT_EQ(tables.kou, (std::vector<std::string>{"1 KUTEN", "2 N", "3 V_RENYO", "4 JK", "5 XS"}));
    // Each pair's flag comes from how much dearer it is than the way into the same ZEN group
    // that the reference takes (the cheapest, or the second cheapest when close). Into XM only the
    // verb's continuative connects (the noun's pair never does, the start is far dearer); が
    // follows nouns, not verbs; into ZR the particle is far cheapest, so the rest are dear; the
    // matrix gives no start-to-end pair.
    const std::vector<std::string> expected = {
        "1,2 64", "1,3 32",                    // sentence start: a noun, a verb
        "2,1 64", "2,2 16", "2,3 32", "2,4 64",  // after a noun: end, noun, verb, が
        "3,1 1",  "3,2 1",  "3,3 32", "3,5 64",  // after the continuative: end, noun, verb, ます
        "4,2 64", "4,3 64",                    // after が: noun, verb
        "5,1 64"};                             // after ます: end
    EXPECT_EQ(tables.connect, expected);
}

// A NEVER line keeps a pair out of the table however cheap MeCab makes it; the pairs around it stay.
TEST(Connection, ANeverPairGetsNoRow)
{
    LossReport report;
    ConnectionGroups groups;
    std::string error;
    std::istringstream groupText("ZEN KUTEN BOS/EOS\nZEN NN 名詞\nKOU KUTEN BOS/EOS\nKOU N 名詞\nNEVER N NN\n");
    ASSERT_TRUE(ReadConnectionGroups(groupText, groups, error)) << error;
    std::istringstream idText(Euc("0 BOS/EOS,*,*,*,*,*,BOS/EOS\n1 名詞,一般,*,*,*,*,*\n"));
    const std::vector<std::vector<std::string>> ids = ReadContextIds(idText, report);
    std::istringstream matrixText("2 2\n0 1 -500\n1 0 -200\n1 1 -900\n");
    CostMatrix matrix;
    ASSERT_TRUE(ReadCostMatrix(matrixText, matrix, report));
    const ConnectionTables tables = BuildConnectionTables(groups, ids, ids, matrix, report);
    EXPECT_EQ(tables.connect, (std::vector<std::string>{"1,2 64", "2,1 64"}));
}

// A PLAIN line gives a pair the plain cost however dear its median is; the pairs around it keep theirs.
TEST(Connection, APlainPairGetsThePlainFlag)
{
    LossReport report;
    std::istringstream idText(Euc("0 BOS/EOS,*,*,*,*,*,BOS/EOS\n1 名詞,一般,*,*,*,*,*\n"));
    const std::vector<std::vector<std::string>> ids = ReadContextIds(idText, report);
    std::istringstream matrixText("2 2\n0 1 -500\n1 0 -200\n1 1 3000\n");
    CostMatrix matrix;
    ASSERT_TRUE(ReadCostMatrix(matrixText, matrix, report));
    for (const bool plain : {false, true}) {
        ConnectionGroups groups;
        std::string error;
        std::istringstream groupText(std::string("ZEN KUTEN BOS/EOS\nZEN NN 名詞\nKOU KUTEN BOS/EOS\nKOU N 名詞\n") +
                                     (plain ? "PLAIN N NN\n" : ""));
        ASSERT_TRUE(ReadConnectionGroups(groupText, groups, error)) << error;
        const ConnectionTables tables = BuildConnectionTables(groups, ids, ids, matrix, report);
        EXPECT_EQ(tables.connect, (std::vector<std::string>{"1,2 64", "2,1 64", plain ? "2,2 1" : "2,2 160"}));
    }
}

// A prefix binds to the noun after it far tighter than any word: its own flags still come from that
// cost, but it does not become the reference that makes every word's way into a noun look dear.
TEST(Connection, APrefixSetsNoReferenceForTheWordsAfterIt)
{
    LossReport report;
    ConnectionGroups groups;
    std::string error;
    std::istringstream groupText("ZEN KUTEN BOS/EOS\nZEN NN 名詞\nKOU KUTEN BOS/EOS\nKOU N 名詞\nKOU NW 接頭詞,名詞接続\n");
    ASSERT_TRUE(ReadConnectionGroups(groupText, groups, error)) << error;
    std::istringstream idText(Euc("0 BOS/EOS,*,*,*,*,*,BOS/EOS\n1 名詞,一般,*,*,*,*,*\n2 接頭詞,名詞接続,*,*,*,*,*\n"));
    const std::vector<std::vector<std::string>> ids = ReadContextIds(idText, report);
    std::istringstream matrixText("3 3\n0 1 -500\n0 2 -400\n1 0 -200\n1 1 1300\n1 2 -300\n2 1 -3000\n");
    CostMatrix matrix;
    ASSERT_TRUE(ReadCostMatrix(matrixText, matrix, report));
    const ConnectionTables tables = BuildConnectionTables(groups, ids, ids, matrix, report);
    // Into a noun: from the start and after a noun as without the prefix; after the prefix cheapest.
    EXPECT_EQ(tables.connect, (std::vector<std::string>{"1,2 64", "2,1 64", "2,2 1", "3,2 64"}));
}

}  // namespace
