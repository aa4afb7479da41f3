#include "dict/JDMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kFullA = "\x82\x60";  // Ａ
const std::string kKoto = "\x82\xB1\x82\xC6";  // こと

std::unique_ptr<JDRecord> Record(JDMemory& dict, const std::string& key, std::vector<std::string> headwords = {})
{
    auto r = std::make_unique<JDRecord>(&dict.CodeTable());
    r->SetKey(key.c_str());
    for (const auto& h : headwords)
        r->AddHeadword(h.c_str());
    return r;
}

std::vector<std::string> Exact(JDMemory& dict, const std::string& key)
{
    JDQuery q(key, 0);
    std::vector<std::string> keys;
    while (auto r = dict.FindExact(q))
        keys.push_back(r->key + "#" + std::to_string(r->offset));
    return keys;
}

TEST(JDMemory, OnlyTheKeyAndTheFirstExtraHeadwordAreIndexed)
{
    JDMemory dict;
    ASSERT_TRUE(dict.AddRecord(Record(dict, "main", {"first", "second", "third"})));
    EXPECT_EQ(Exact(dict, "main"), (std::vector<std::string>{"main#1"}));
    EXPECT_EQ(Exact(dict, "first"), (std::vector<std::string>{"main#1"}));
    EXPECT_TRUE(Exact(dict, "second").empty());
    EXPECT_TRUE(Exact(dict, "third").empty());
}

TEST(JDMemory, DeletedNumbersAreNotReusedUntilCleared)
{
    JDMemory dict;
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(dict.AddRecord(Record(dict, key)));
    auto b = dict.GetRecordCopy(2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(dict.DeleteRecord(*b));
    EXPECT_TRUE(b->deleted);
    EXPECT_TRUE(Exact(dict, "b").empty());
    EXPECT_EQ(dict.GetRecordCopy(2), nullptr);
    ASSERT_TRUE(dict.AddRecord(Record(dict, "d")));
    EXPECT_EQ(Exact(dict, "d"), (std::vector<std::string>{"d#4"}));

    JDRecord stranger;
    stranger.offset = 9;
    EXPECT_FALSE(dict.DeleteRecord(stranger));
    EXPECT_TRUE(stranger.deleted);

    dict.Clear();
    EXPECT_TRUE(Exact(dict, "a").empty());
    ASSERT_TRUE(dict.AddRecord(Record(dict, "e")));
    EXPECT_EQ(Exact(dict, "e"), (std::vector<std::string>{"e#1"}));
}

TEST(JDMemory, PrefixSearchesAlsoTryTheFullWidthForm)
{
    JDMemory dict;
    ASSERT_TRUE(dict.AddRecord(Record(dict, kFullA)));
    ASSERT_TRUE(dict.AddRecord(Record(dict, "A")));
    JDQuery q("A" + kKoto, 0);
    std::vector<std::pair<std::string, int32_t>> hits;
    while (auto r = dict.FindPrefixes(q))
        hits.emplace_back(r->key, q.LastHitValue());
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int32_t>>{{"A", 1}, {kFullA, 1}}));
}

}  // namespace
