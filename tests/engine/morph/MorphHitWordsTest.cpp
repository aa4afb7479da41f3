#include "morph/MorphHitWords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

MorphLookupHit WordHit(const JDEntry& entry, std::int32_t matchedBytes)
{
    MorphLookupHit hit;
    hit.entry = &entry;
    hit.matchedBytes = matchedBytes;
    hit.kind = MorphLookupHit::kWord;
    return hit;
}

// The words of one cell: one word of one character (two bytes) of the entry, at the cost given.
MorphHitWords::Words OneWord(const JDEntry& entry, std::int32_t cost = 0)
{
    MorphHitWords::Words words;
    words.cells = {{1, false}};
    MorphHitWords::Word& word = words.words.emplace_back();
    word.length = 1;
    word.surfaceBytes = 2;
    word.form.marksOf = &entry;
    word.form.wordCost = cost;
    return words;
}

// Words kept for "ABCDEFGH" of which the step read the first four bytes and found that the key holds
// six: another key serves when it agrees on that, with the same hits, options and epoch; asked by the
// hits alone or by the name the look-up cache gave them, one key after another.
TEST(MorphHitWords, KeptWordsServeKeysThatAgreeOnWhatWasRead)
{
    JDEntry first;
    JDEntry second;
    const std::vector<MorphLookupHit> hits = {WordHit(first, 2), WordHit(second, 4)};
    MorphHitWords::Words words;
    words.cells = {{1, false}, {2, true}};
    MorphHitWords::Word& word = words.words.emplace_back();
    word.length = 2;
    word.surfaceBytes = 4;
    word.form.marksOf = &second;
    word.merged = 0;
    word.mergedCount = 1;
    words.merged.push_back(&first);
    words.attached.push_back({1, &first});

    const MorphHitWords::KeptList notKept;
    for (const MorphHitWords::KeptList name : {notKept, MorphHitWords::KeptList{3, 1}}) {
        SCOPED_TRACE(name.number);
        MorphKeyReach reach("ABCDEFGH");
        reach.Read(2);
        reach.Read(4);
        reach.Need(6);
        MorphHitWords kept;
        kept.Keep(hits, name, 0, "ABCDEFGH", reach, 7, words);
        const auto any = [](const MorphHitWords::Made&) { return true; };

        struct Case {
            const char* key;
            bool found;
        };
        for (const Case& c : {Case{"ABCDEFGH", true}, Case{"ABCDxy", true}, Case{"ABCDx", false},
                              Case{"ABCDxyz!", true}, Case{"ABCxEFGH", false}, Case{"xBCDEFGH", false}}) {
            const MorphHitWords::Made* made = kept.Find(hits, name, 0, c.key, 7, any);
            EXPECT_EQ(made != nullptr, c.found) << c.key;
            if (made == nullptr)
                continue;
            ASSERT_EQ(made->cells.size(), 2u);
            EXPECT_EQ(made->cells[1].length, 2);
            EXPECT_TRUE(made->cells[1].blanksAfter);
            ASSERT_EQ(made->words.size(), 1u);
            EXPECT_EQ(made->words[0].form.marksOf, &second);
            ASSERT_EQ(made->MergedOf(made->words[0]).size(), 1u);
            EXPECT_EQ(made->MergedOf(made->words[0])[0], &first);
            ASSERT_EQ(made->attached.size(), 1u);
            EXPECT_EQ(made->attached[0].entry, &first);
        }
        const std::vector<MorphLookupHit> shorter = {WordHit(first, 2), WordHit(second, 3)};
        EXPECT_EQ(kept.Find(shorter, notKept, 0, "ABCDEFGH", 7, any), nullptr);
        EXPECT_EQ(kept.Find(hits, name, 1, "ABCDEFGH", 7, any), nullptr) << "another context";
        EXPECT_EQ(kept.Find(hits, name, 0, "ABCDEFGH", 7, [](const MorphHitWords::Made&) { return false; }), nullptr)
            << "refused";

        // Words that saw where their key ends serve that key alone.
        MorphKeyReach ended("ABCD");
        ended.Read(2);
        ended.End();
        kept.Keep(hits, name, 0, "ABCD", ended, 7, words);
        EXPECT_NE(kept.Find(hits, name, 0, "ABCD", 7, any), nullptr);
        EXPECT_EQ(kept.Find(hits, name, 0, "ABCDE", 7, any), nullptr);
        EXPECT_EQ(kept.Find(hits, name, 0, "ABCE", 7, any), nullptr);

        // A new epoch drops everything kept: the entries may be gone.
        EXPECT_EQ(kept.Find(hits, name, 0, "ABCDEFGH", 8, any), nullptr);
        EXPECT_EQ(kept.Find(hits, name, 0, "ABCDEFGH", 7, any), nullptr);
    }
}

// Thousands of texts of one list each give back their own words, asked in any order by the list's
// name or by its hits, and a text kept later does not hide one kept before.
TEST(MorphHitWords, EveryKeptTextKeepsItsOwnWords)
{
    JDEntry entry;
    const std::vector<MorphLookupHit> hits = {WordHit(entry, 2)};
    const MorphHitWords::KeptList name{9, 1};
    constexpr int kTexts = 3000;
    // Every key the same size, read up to its last byte.
    const auto keyOf = [](int i) {
        char key[16];
        std::snprintf(key, sizeof key, "AB%c%04d#", 'a' + i % 26, i);
        return std::string(key);
    };
    MorphHitWords kept;
    for (int i = 0; i < kTexts; ++i) {
        const MorphHitWords::Words words = OneWord(entry, i);
        const std::string key = keyOf(i);
        MorphKeyReach reach(key);
        reach.Read(key.size() - 1);
        kept.Keep(hits, name, 0, key, reach, 7, words);
    }
    const auto any = [](const MorphHitWords::Made&) { return true; };
    for (int n = 0; n < kTexts; ++n) {
        const int i = (n * 7919) % kTexts;
        const MorphHitWords::KeptList asked = n % 3 == 0 ? MorphHitWords::KeptList{} : name;
        const MorphHitWords::Made* made = kept.Find(hits, asked, 0, keyOf(i), 7, any);
        ASSERT_NE(made, nullptr) << keyOf(i);
        ASSERT_EQ(made->words.size(), 1u);
        EXPECT_EQ(made->words[0].form.wordCost, i) << keyOf(i);
    }
    EXPECT_EQ(kept.Find(hits, name, 0, "ABa", 7, any), nullptr);
}

// A list the look-up cache keeps finds its words by its name for as long as the cache's name stands
// for it; a name the cache gave anew, or the list asked in another context, is told apart by its hits.
TEST(MorphHitWords, KeptLookUpListsFindTheirWordsByName)
{
    JDEntry first;
    JDEntry second;
    const std::vector<MorphLookupHit> hits = {WordHit(first, 2)};
    const std::vector<MorphLookupHit> others = {WordHit(second, 2)};
    const MorphHitWords::Words words = OneWord(first);
    MorphKeyReach reach("ABCD");
    reach.Read(2);
    MorphHitWords kept;
    kept.Keep(hits, {5, 1}, 0, "ABCD", reach, 7, words);
    const auto any = [](const MorphHitWords::Made&) { return true; };
    const auto found = [&](const std::vector<MorphLookupHit>& asked, MorphHitWords::KeptList name,
                           std::uint64_t context) {
        const MorphHitWords::Made* made = kept.Find(asked, name, context, "ABxy", 7, any);
        return made != nullptr && made->words.size() == 1 && made->words[0].form.marksOf == &first;
    };
    EXPECT_TRUE(found(hits, {5, 1}, 0));
    EXPECT_TRUE(found(hits, {}, 0)) << "a list of the sentence with the same hits";
    EXPECT_FALSE(found(others, {5, 2}, 0)) << "the number names other hits now";
    EXPECT_TRUE(found(hits, {5, 2}, 0));
    EXPECT_FALSE(found(hits, {5, 2}, 1)) << "another context";
    EXPECT_TRUE(found(hits, {5, 2}, 0)) << "the context asked in between";
    EXPECT_FALSE(found(others, {6, 2}, 0));
}

// Only lists of hits kept across sentences, of plain words with one entry, attached words and
// skipped records, are kept.
TEST(MorphHitWords, OnlyPlainKeptHitsAreKeepable)
{
    JDEntry entry;
    JDEntry chained;
    chained.next = &entry;
    auto with = [&](MorphLookupHit::Kind kind, const JDEntry* e, bool sentenceOnly) {
        MorphLookupHit hit;
        hit.kind = kind;
        hit.entry = e;
        hit.sentenceOnly = sentenceOnly;
        return std::vector<MorphLookupHit>{WordHit(entry, 2), hit};
    };
    EXPECT_TRUE(MorphHitWords::Keepable(with(MorphLookupHit::kWord, &entry, false)));
    EXPECT_TRUE(MorphHitWords::Keepable(with(MorphLookupHit::kAttached, &entry, false)));
    EXPECT_TRUE(MorphHitWords::Keepable(with(MorphLookupHit::kSkip, nullptr, false)));
    EXPECT_FALSE(MorphHitWords::Keepable(with(MorphLookupHit::kWord, &entry, true)));
    EXPECT_FALSE(MorphHitWords::Keepable(with(MorphLookupHit::kWord, &chained, false)));
    EXPECT_FALSE(MorphHitWords::Keepable(with(MorphLookupHit::kSequence, &entry, false)));
    EXPECT_FALSE(MorphHitWords::Keepable(with(MorphLookupHit::kPattern, &entry, false)));
    chained.next = nullptr;
}

// Words kept for a key whose list was decided by its first stretch serve, found by that stretch
// alone, every key of it in the same context and epochs that agrees on what their making read; keys
// that read past the stretch keep a text each.
TEST(MorphHitWords, KeptWordsAreFoundByTheFirstStretchOfTheirKey)
{
    JDEntry entry;
    const std::vector<MorphLookupHit> hits = {WordHit(entry, 2)};
    const MorphHitWords::KeptList name{4, 1};
    const auto any = [](const MorphHitWords::Made&) { return true; };
    MorphHitWords kept;
    // The words of "ABCDEFGHxy", "ABCDEFGHIJ" and "ABCDEFGHKL" read all ten bytes, those of
    // "ABCDEFGH12345678xy" all eighteen, those of "ABC" saw where it ends.
    const auto keep = [&](const std::string& key, std::size_t read, bool ended, std::int32_t cost) {
        const MorphHitWords::Words words = OneWord(entry, cost);
        MorphKeyReach reach(key);
        reach.Read(read);
        if (ended)
            reach.End();
        kept.Keep(hits, name, 0, key, reach, 7, words);
        ASSERT_NE(kept.Find(hits, name, 0, key, 7, any), nullptr) << key;
        kept.KeepByStretch(key, 0, 1);
    };
    keep("ABC", 3, true, 4);
    keep("ABCDEFGHxy", 10, false, 1);
    keep("ABCDEFGHIJ", 10, false, 2);
    keep("ABCDEFGHKL", 10, false, 3);
    keep("ABCDEFGH12345678xy", 18, false, 5);

    struct Case {
        const char* key;
        std::int32_t cost;  // of the words found; 0: none
    };
    for (const Case& c : {Case{"ABCDEFGHxyz", 1}, Case{"ABCDEFGHIJ!", 2}, Case{"ABCDEFGHKL", 3}, Case{"ABCDEFGHMN", 0},
                          Case{"ABC", 4}, Case{"ABCD", 0}, Case{"ABCDEFGH", 0}, Case{"ABCDEFGX12", 0},
                          Case{"ABCDEFGH12345678xyz", 5}, Case{"ABCDEFGH1234567Xxy", 0}, Case{"ABCDEFGH12345678xY", 0},
                          Case{"ABCDEFGH12345678x", 0}}) {
        const MorphHitWords::Made* made = kept.FindByStretch(c.key, 0, 7, 1, any);
        EXPECT_EQ(made != nullptr, c.cost != 0) << c.key;
        if (made != nullptr) {
            ASSERT_EQ(made->words.size(), 1u) << c.key;
            EXPECT_EQ(made->words[0].form.wordCost, c.cost) << c.key;
        }
    }
    EXPECT_EQ(kept.FindByStretch("ABCDEFGHxy", 1, 7, 1, any), nullptr) << "another context";
    EXPECT_EQ(kept.FindByStretch("ABCDEFGHxy", 0, 7, 2, any), nullptr) << "the look-up's lists dropped";
    EXPECT_EQ(kept.FindByStretch("ABCDEFGHxy", 0, 7, 1, [](const MorphHitWords::Made&) { return false; }), nullptr)
        << "refused";
    EXPECT_EQ(kept.FindByStretch("ABCDEFGHxy", 0, 8, 1, any), nullptr) << "a new epoch";
    EXPECT_EQ(kept.Find(hits, name, 0, "ABCDEFGHxy", 8, any), nullptr);
    EXPECT_EQ(kept.FindByStretch("ABCDEFGHxy", 0, 8, 1, any), nullptr) << "dropped with the epoch";
}

}  // namespace
