#include "morph/MorphCandidate.h"
#include "morph/MorphWordCost.h"
#include "table/MtbWriter.h"
#include "text/SJISText.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MorphCandidate Word(const std::string& surface, int category, std::uint32_t flags = 0, int length = 0)
{
    const std::string sjis = Sjis(surface);
    return MorphCandidate(0, length != 0 ? length : static_cast<int>(SJISLength(sjis)), sjis, {category, 0, 0},
                          nullptr, nullptr, nullptr, flags, 0);
}

class WordCostTest : public ::testing::Test {
protected:
    void TearDown() override { FreeWordCostRules(); }

    // rows in UTF-8; extra rows go in as raw bytes.
    void Load(const std::vector<std::string>& rows, bool expected = true, const std::vector<std::string>& extra = {})
    {
        MtbWriter writer;
        std::vector<std::string> sjisRows;
        for (const std::string& row : rows)
            sjisRows.push_back(Sjis(row));
        sjisRows.insert(sjisRows.end(), extra.begin(), extra.end());
        ASSERT_TRUE(writer.AddTable("MorphWordCostRule", sjisRows));
        const std::string path = (m_folder.Path() / "tables.mtb").string();
        ASSERT_TRUE(writer.WriteText(path));
        MtbFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(LoadWordCostRules(file), expected);
    }

    TestFolder m_folder{"wordcost"};
};

TEST_F(WordCostTest, RulesPriceWordsByTagThenByTheStarFallback)
{
    Load({"走る V 3", "走る * 1", "本 * 2", "が JO 0", "a * 4", "x *MULTI* 2 が JO 本 N 5"});
    EXPECT_EQ(Word("走る", 33).wordCost, -30);  // its own tag wins over " *"
    EXPECT_EQ(Word("走る", 16).wordCost, -10);  // no rule for N: the fallback
    EXPECT_EQ(Word("本", 16).wordCost, -20 + 1);  // one kanji noun costs 1 more
    EXPECT_EQ(Word("が", 0x100).wordCost, 100000);
    // A rule's surface is the whole word: one of one byte, and words that begin like a rule's.
    EXPECT_EQ(Word("a", 224).wordCost, -40);
    EXPECT_EQ(Word("ab", 224).wordCost, 0);
    EXPECT_EQ(Word("本棚", 16).wordCost, 0);
    EXPECT_EQ(Word("走", 33).wordCost, 0);
    EXPECT_EQ(WordCostRules::PairCost(Word("が", 0x100), Word("本", 16)), -50);
    // A plain two-token row never serves a pair, and pair keys match exactly.
    EXPECT_EQ(WordCostRules::PairCost(Word("本", 16), Word("が", 0x100)), 0);
}

// The path search looks for the rules of a pair only after a word that may begin a rule on a
// sequence: every word whose pairs have a rule is one, words that begin none are not.
TEST_F(WordCostTest, OnlyTheFirstWordOfARuleOnASequenceMayBeginOne)
{
    Load({"本 N 1", "x *MULTI* 2 が JO 本 N 5", "x *MULTI* 3 で JO a X 本 N 2", "x *MULTI* 2 a X 棚 N 3"});
    const struct {
        const char* surface;
        int category;
        bool begins;
    } rows[] = {
        {"が", 0x100, true},  {"が", 16, false},  // the tag is part of the word
        {"で", 0x100, true},   // the first word of a longer rule: its pairs never have one, but no harm
        {"a", 224, true},     {"ab", 224, false}, {"本", 16, false}, {"棚", 16, false},
        {"", 224, false},     {"がが", 0x100, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WordCostRules::MayStartSequence(Word(row.surface, row.category)), row.begins) << row.surface;
    EXPECT_EQ(WordCostRules::PairCost(Word("a", 224), Word("棚", 16)), -30);

    // Rules on single words alone: no word begins a sequence.
    FreeWordCostRules();
    Load({"が JO 2", "本 N 1"});
    EXPECT_FALSE(WordCostRules::MayStartSequence(Word("が", 0x100)));
    EXPECT_FALSE(WordCostRules::MayStartSequence(Word("本", 16)));
}

TEST_F(WordCostTest, TagsOfCategories)
{
    const std::vector<std::pair<int, std::string>> rows = {
        {16, "N"}, {33, "V"}, {34, "A"}, {48, "D"}, {0x300, "JO"}, {0x1000, "JD"}, {0x1100, "JO"}, {224, "X"}};
    for (const auto& [category, tag] : rows)
        EXPECT_EQ(WordCostRules::Tag(Word("a", category)), tag) << category;
}

TEST_F(WordCostTest, GuessedWordLengthCostStopsAtAHundredCharacters)
{
    EXPECT_EQ(Word("a", 0, kMorphGuessed, 150).wordCost, 1000);
    EXPECT_EQ(Word("a", 0, kMorphGuessed, 7).wordCost, 70);
    EXPECT_EQ(Word("a", 0, kMorphPunctuation | kMorphEndingForm).wordCost, 11);
    EXPECT_EQ(Word("a", 0, kMorphTolerant).wordCost, 60);
}

TEST_F(WordCostTest, RepeatedKeyFailsAndTheNextStartLoadsAgain)
{
    Load({"本 N 1", "本 N 2"}, false);
    EXPECT_EQ(Word("本", 16).wordCost, 1);  // no table kept: only the kanji cost
    Load({"本 N 1"});
    EXPECT_EQ(Word("本", 16).wordCost, -9);
}

TEST_F(WordCostTest, HostileRowsLoadWithoutEffect)
{
    Load({"lonely", "本 N notanumber", "x *MULTI* 9 a"}, true, {"\x82", "\x96\x7B \x82"});
    EXPECT_EQ(Word("本", 16).wordCost, 1);
}

}  // namespace
