/*
 * Checks a dictionary held in memory, whose records are numbered from 1 as they are added and are
 * found by exact key or as prefixes of a text. Most checks build records against the dictionary's
 * own code table, run a query to its end and compare the keys and numbers that come back. The
 * later tests cover what a caller needs to keep look-up results: a counter that moves when records
 * change, and the number of leading text bytes that decide the hits.
 */
#include "dict/JDMemory.h"

#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

namespace {

// These are Shift-JIS with two bytes per character, which the byte counts in the tests rely on.
const std::string kFullA = "\x82\x60";  // Ａ
const std::string kFullB = "\x82\x61";  // Ｂ
const std::string kKoto = "\x82\xB1\x82\xC6";  // こと
const std::string kBa = "\x82\xCE";  // ば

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
    // The query object carries the progress of the search, so repeated FindExact calls give one
    // hit after another until null.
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
    // A hit through the extra headword returns the whole record, so the key read back is "main"
    // and not "first".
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
    // The caller's own record is marked as well. For the stranger below the mark is set even
    // though number 9 names no record and the call returns false.
    EXPECT_TRUE(b->deleted);
    EXPECT_TRUE(Exact(dict, "b").empty());
    EXPECT_EQ(dict.GetRecordCopy(2), nullptr);
    ASSERT_TRUE(dict.AddRecord(Record(dict, "d")));
    // Numbers 1 to 3 have been given out, so "d" gets 4 and not the freed 2.
    EXPECT_EQ(Exact(dict, "d"), (std::vector<std::string>{"d#4"}));

    JDRecord stranger;
    stranger.offset = 9;
    EXPECT_FALSE(dict.DeleteRecord(stranger));
    EXPECT_TRUE(stranger.deleted);

    // Clear starts the numbering again at 1, so a number kept from before it may name a different
    // record afterwards.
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
    // The text as written is tried before its full-width form, whatever order the records were
    // added in. LastHitValue counts bytes of the text, not of the key: the two-byte full-width A
    // covers the single byte "A", so both hits report 1.
    while (auto r = dict.FindPrefixes(q))
        hits.emplace_back(r->key, q.LastHitValue());
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int32_t>>{{"A", 1}, {kFullA, 1}}));
}

// Every change of the records counts: a caller that keeps what look-ups found keeps it while the
// count stays.
TEST(JDMemory, EveryChangeOfTheRecordsIsCounted)
{
    JDMemory dict;
    uint64_t count = dict.ChangeCount();
    // Each call compares with the count at the call before and then moves the mark, so it speaks
    // only for the steps in between.
    auto changed = [&] {
        const bool more = dict.ChangeCount() > count;
        count = dict.ChangeCount();
        return more;
    };
    ASSERT_TRUE(dict.AddRecord(Record(dict, "a")));
    EXPECT_TRUE(changed()) << "added";
    auto a = dict.GetRecordCopy(1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(dict.DeleteRecord(*a));
    EXPECT_TRUE(changed()) << "deleted";
    JDRecord stranger;
    stranger.offset = 9;
    EXPECT_FALSE(dict.DeleteRecord(stranger));
    EXPECT_FALSE(changed()) << "nothing deleted";
    EXPECT_TRUE(Exact(dict, "a").empty());
    EXPECT_FALSE(changed()) << "looked up";
    dict.Clear();
    EXPECT_TRUE(changed()) << "cleared";
}

// A visiting prefix search tells how many first bytes of the text decide its hits: any text that
// begins with them gets the same hits while the records stay the same.
TEST(JDMemory, PrefixWalksTellWhichBytesDecideTheHits)
{
    using Hits = std::vector<std::pair<std::string, int32_t>>;
    // Holds no records and only notes the reported byte counts. They are kept in a list so that a
    // second report in the same search would fail the comparison.
    class Told final : public JDHeldRecords {
    public:
        const JDRecord* Find(uint32_t, bool) override { return nullptr; }
        bool Take(const JDRecord&, int32_t) override { return true; }
        void Decided(std::size_t bytes) override { decided.push_back(bytes); }
        std::vector<std::size_t> decided;
    };
    // Runs one search and returns each hit's key with the number of text bytes it covers;
    // returning true from the visitor lets the search go on.
    auto visit = [](JDMemory& dict, const std::string& text, Told* told) {
        Hits hits;
        JDRecord buffer;
        EXPECT_TRUE(dict.VisitPrefixes(text, 0, buffer, [&](const JDRecord& r, int32_t value) {
            hits.emplace_back(r.key, value);
            return true;
        }, told));
        return hits;
    };
    JDMemory dict;
    {
        Told told;
        EXPECT_TRUE(visit(dict, kKoto, &told).empty());
        EXPECT_EQ(told.decided, (std::vector<std::size_t>{0})) << "an empty dictionary has no hit for any text";
    }
    for (const std::string& key : {kKoto, std::string("A"), kFullA + kFullB})
        ASSERT_TRUE(dict.AddRecord(Record(dict, key)));
    constexpr std::size_t kAll = JDHeldRecords::kAllDecided;
    struct Case {
        std::string text;
        std::size_t decided;
        Hits hits;
    };
    // The longest keys have 4 bytes, and 4 bytes decide the first two texts. In "A B" the blank's
    // fate also depends on the two-byte character after the B, so 1 + 1 + 1 + 2 = 5 bytes decide,
    // while the hit itself covers 3.
    const Case cases[] = {
        {kKoto + kBa, 4, {{kKoto, 4}}},
        {"AB" + kKoto, 4, {{"A", 1}, {kFullA + kFullB, 2}}},
        // The blank is dropped for what follows the next letter.
        {"A B" + kKoto, 5, {{"A", 1}, {kFullA + kFullB, 3}}},
        // Shorter than the longest key: a longer text may find more.
        {"AB", kAll, {{"A", 1}, {kFullA + kFullB, 2}}},
    };
    const std::string suffixes[] = {"", "A", " ", kKoto, "\x88"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Told told;
        EXPECT_EQ(visit(dict, c.text, &told), c.hits);
        ASSERT_EQ(told.decided, (std::vector<std::size_t>{c.decided}));
        // Here the whole text decides, so there is no shorter start that other texts could share.
        if (c.decided == kAll)
            continue;
        // Whatever follows the deciding bytes, even a lone lead byte, must leave the hits as they
        // are.
        for (const std::string& suffix : suffixes)
            EXPECT_EQ(visit(dict, c.text.substr(0, c.decided) + suffix, nullptr), c.hits) << suffix;
    }
    // Clearing must also forget the length of the longest key, so the count falls back to 0.
    dict.Clear();
    Told told;
    EXPECT_TRUE(visit(dict, kKoto + kBa, &told).empty());
    EXPECT_EQ(told.decided, (std::vector<std::size_t>{0}));
}

}  // namespace
