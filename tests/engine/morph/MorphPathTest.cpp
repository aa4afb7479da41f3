#include "entry/JDEntry.h"
#include "morph/MorphPathArray.h"
#include "text/SJISText.h"

#include "MorphTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using PathTest = MorphDataTest;

// A noun over [start, start + length) that costs nothing of its own; KOU 2 makes it transparent.
std::unique_ptr<MorphCandidate> Word(std::int32_t start, std::int32_t length, std::int32_t kou = 0)
{
    auto entry = std::make_unique<JDEntry>();
    entry->classCode = 16;
    entry->kou = kou;
    auto candidate = std::make_unique<MorphCandidate>(start, length, std::string(static_cast<std::size_t>(length), 'a'),
                                                      MorphClassCode{16, 0, 0}, JDEntryChain(entry.release()), nullptr,
                                                      nullptr, 0u, 0);
    candidate->wordCost = 0;
    return candidate;
}

MorphConnectResult Cost(std::int32_t cost)
{
    MorphConnectResult result;
    result.cost = cost;
    return result;
}

// The entry of candidate c in its end slot (the first one for a transparent word).
MorphPathEntry* EntryOf(MorphPathArray& paths, const MorphCandidate& c)
{
    for (auto& entry : paths.GetSlot(c.start + c.length))
        if (entry->candidate == &c)
            return entry;
    return nullptr;
}

// The sources of the entry's links in their order from best to worst.
std::vector<const MorphCandidate*> IncomingOrder(MorphPathArray& paths, MorphPathEntry& entry)
{
    std::vector<const MorphCandidate*> order;
    for (const MorphPathLink& link : paths.OrderedLinks(entry))
        order.push_back(link.from->candidate);
    return order;
}

TEST_F(PathTest, SharedAndTransparentEntriesAndTheEnd)
{
    MorphPathArray paths(3);
    const auto a = Word(0, 1);
    const auto b = Word(0, 1);
    const auto c = Word(1, 1);
    const auto t = Word(1, 1, 2);
    EXPECT_EQ(paths.FurthestPosition(), 0);
    paths.AddPath(paths.StartEntry(), *a, Cost(0));
    paths.AddPath(paths.StartEntry(), *b, Cost(0));
    for (const MorphCandidate* from : {a.get(), b.get()}) {
        paths.AddPath(*EntryOf(paths, *from), *c, Cost(1));
        paths.AddPath(*EntryOf(paths, *from), *t, Cost(1));
    }
    // An ordinary word has one entry whatever precedes it; a transparent one has one per predecessor.
    ASSERT_EQ(paths.GetSlot(2).size(), 3u);
    EXPECT_EQ(EntryOf(paths, *c)->incoming.size(), 2u);
    EXPECT_EQ(paths.FurthestPosition(), 2);
    EXPECT_FALSE(paths.IsComplete());
    paths.AddPath(*EntryOf(paths, *c), paths.Sentinel(), Cost(0));
    EXPECT_TRUE(paths.IsComplete());
}

TEST_F(PathTest, PruningRemovesWhatTheResumedSearchRedoes)
{
    MorphPathArray paths(3);
    const auto a = Word(0, 1);
    const auto ab = Word(0, 2);
    const auto b = Word(1, 1);
    const auto c = Word(2, 1);
    paths.AddPath(paths.StartEntry(), *a, Cost(0));
    paths.AddPath(paths.StartEntry(), *ab, Cost(0));
    paths.AddPath(*EntryOf(paths, *a), *b, Cost(0));
    paths.AddPath(*EntryOf(paths, *b), *c, Cost(0));
    paths.AddPath(*EntryOf(paths, *ab), *c, Cost(0));
    paths.AddPath(*EntryOf(paths, *c), paths.Sentinel(), Cost(0));
    ASSERT_TRUE(paths.IsComplete());
    paths.PruneFrom(1);
    EXPECT_FALSE(paths.IsComplete());
    // b and c start at or after 1 and go; a and ab stay without their outgoing links.
    EXPECT_TRUE(paths.GetSlot(3).empty());
    ASSERT_EQ(paths.GetSlot(2).size(), 1u);
    EXPECT_EQ(paths.GetSlot(2).front()->candidate, ab.get());
    EXPECT_TRUE(EntryOf(paths, *a)->firstTarget == nullptr);
    EXPECT_TRUE(EntryOf(paths, *ab)->firstTarget == nullptr);
    EXPECT_EQ(EntryOf(paths, *ab)->incoming.size(), 1u);
    EXPECT_EQ(paths.FurthestPosition(), 2);
}

// The search finds a word's entry through the word itself: an entry pruned or left from an earlier
// attempt on the same candidates is never linked to again.
TEST_F(PathTest, LinksAfterPruningAndResetGoToEntriesOfThisSearch)
{
    MorphPathArray paths(2);
    const auto a = Word(0, 1);
    const auto b = Word(1, 1);
    paths.AddPath(paths.StartEntry(), *a, Cost(0));
    paths.AddPath(*EntryOf(paths, *a), *b, Cost(0));
    paths.PruneFrom(1);
    ASSERT_TRUE(paths.GetSlot(2).empty());
    paths.AddPath(*EntryOf(paths, *a), *b, Cost(5));
    ASSERT_EQ(paths.GetSlot(2).size(), 1u);
    ASSERT_EQ(EntryOf(paths, *b)->incoming.size(), 1u);
    EXPECT_EQ(EntryOf(paths, *b)->incoming.front().cost, 5);

    for (int attempt = 0; attempt < 2; ++attempt) {
        paths.Reset(2);
        paths.AddPath(paths.StartEntry(), *a, Cost(1));
        paths.AddPath(*EntryOf(paths, *a), *b, Cost(2));
        paths.AddPath(*EntryOf(paths, *b), paths.Sentinel(), Cost(3));
        ASSERT_EQ(paths.GetSlot(1).size(), 1u);
        ASSERT_EQ(paths.GetSlot(2).size(), 1u);
        EXPECT_EQ(EntryOf(paths, *a)->incoming.size(), 1u);
        EXPECT_EQ(EntryOf(paths, *b)->incoming.size(), 1u);
        EXPECT_EQ(paths.ComputeBest(paths.EndEntry()), std::make_pair(6, 3));
    }
    // Another array searching the same words keeps entries of its own.
    MorphPathArray second(2);
    second.AddPath(second.StartEntry(), *a, Cost(4));
    ASSERT_EQ(second.GetSlot(1).size(), 1u);
    EXPECT_NE(second.GetSlot(1).front(), paths.GetSlot(1).front());
    EXPECT_EQ(paths.GetSlot(1).front()->incoming.size(), 1u);
}

TEST_F(PathTest, BestCostsAndTheOrderOfLinksByMode)
{
    for (const bool plain : {true, false}) {
        SetJTMode(plain ? 0 : 1);
        MorphPathArray paths(3);
        const auto x = Word(0, 2);   // one word to 2
        const auto y1 = Word(0, 1);  // two words to 2
        const auto y2 = Word(1, 1);
        const auto z = Word(0, 1);   // a dearer way to 1
        const auto d = Word(2, 1);
        paths.AddPath(paths.StartEntry(), *x, Cost(2));
        paths.AddPath(paths.StartEntry(), *y1, Cost(1));
        paths.AddPath(paths.StartEntry(), *z, Cost(4));
        paths.AddPath(*EntryOf(paths, *z), *y2, Cost(0));
        paths.AddPath(*EntryOf(paths, *y1), *y2, Cost(1));
        paths.AddPath(*EntryOf(paths, *x), *d, Cost(3));
        paths.AddPath(*EntryOf(paths, *y2), *d, Cost(3));
        paths.AddPath(*EntryOf(paths, *d), paths.Sentinel(), Cost(0));
        const auto [cost, count] = paths.ComputeBest(paths.EndEntry());
        EXPECT_EQ(cost, 5);
        EXPECT_EQ(count, 3);  // the fewest words of any path: x, d and the end
        // Cheapest first; at equal cost plain Japanese-English prefers fewer words, the other modes the
        // shorter word before.
        EXPECT_EQ(IncomingOrder(paths, *EntryOf(paths, *y2)), (std::vector<const MorphCandidate*>{y1.get(), z.get()}));
        EXPECT_EQ(IncomingOrder(paths, *EntryOf(paths, *d)),
                  plain ? (std::vector<const MorphCandidate*>{x.get(), y2.get()})
                        : (std::vector<const MorphCandidate*>{y2.get(), x.get()}));
    }
    SetJTMode(0);
}

// Many links into one word: cost first, then (plain Japanese-English) fewer words, then the shorter
// word before, then the shorter word before that one; links that tie keep the order they came in.
TEST_F(PathTest, ManyLinksIntoOneWordOrderByCostWordsLengthAndTheWordBefore)
{
    for (const bool plain : {true, false}) {
        SetJTMode(plain ? 0 : 1);
        MorphPathArray paths(4);
        const auto a = Word(0, 3);
        const auto a2 = Word(0, 3);
        const auto e = Word(0, 3);
        const auto g1 = Word(0, 2);
        const auto b = Word(2, 1);  // after g1, two characters long
        const auto h = Word(0, 1);
        const auto g2 = Word(1, 1);
        const auto c = Word(2, 1);  // after g2, one character long
        const auto f = Word(1, 2);
        const auto d = Word(3, 1);
        paths.AddPath(paths.StartEntry(), *a, Cost(4));
        paths.AddPath(paths.StartEntry(), *a2, Cost(4));
        paths.AddPath(paths.StartEntry(), *e, Cost(2));
        paths.AddPath(paths.StartEntry(), *g1, Cost(1));
        paths.AddPath(*EntryOf(paths, *g1), *b, Cost(3));
        paths.AddPath(paths.StartEntry(), *h, Cost(0));
        paths.AddPath(*EntryOf(paths, *h), *g2, Cost(0));
        paths.AddPath(*EntryOf(paths, *g2), *c, Cost(4));
        paths.AddPath(*EntryOf(paths, *h), *f, Cost(4));
        // Every way to d costs 4 but the one through e.
        for (const MorphCandidate* from : {a.get(), b.get(), c.get(), e.get(), f.get(), a2.get()})
            paths.AddPath(*EntryOf(paths, *from), *d, Cost(0));
        paths.AddPath(*EntryOf(paths, *d), paths.Sentinel(), Cost(0));
        EXPECT_EQ(paths.ComputeBest(paths.EndEntry()), std::make_pair(2, 3));
        using Order = std::vector<const MorphCandidate*>;
        EXPECT_EQ(IncomingOrder(paths, *EntryOf(paths, *d)),
                  plain ? (Order{e.get(), a.get(), a2.get(), b.get(), f.get(), c.get()})
                        : (Order{e.get(), c.get(), b.get(), f.get(), a.get(), a2.get()}));
    }
    SetJTMode(0);
}

// Links that tie on cost and length are told apart by the word before their sources only when both
// sources have one link: with sources of both kinds among them, the order is the one the search has
// always given.
TEST_F(PathTest, TiedLinksFromSourcesWithOneAndWithSeveralLinksKeepTheirOrder)
{
    SetJTMode(1);
    MorphPathArray paths(4);
    const auto g = Word(0, 2);   // two characters long
    const auto h0 = Word(0, 1);
    const auto h = Word(1, 1);   // one character long
    const auto y = Word(2, 1);   // after g alone
    const auto m = Word(2, 1);   // after g and h
    const auto x = Word(2, 1);   // after h alone
    const auto m2 = Word(2, 1);  // after g and h
    const auto d = Word(3, 1);
    paths.AddPath(paths.StartEntry(), *g, Cost(0));
    paths.AddPath(paths.StartEntry(), *h0, Cost(0));
    paths.AddPath(*EntryOf(paths, *h0), *h, Cost(0));
    for (const MorphCandidate* from : {g.get(), h.get()}) {
        paths.AddPath(*EntryOf(paths, *from), *m, Cost(0));
        paths.AddPath(*EntryOf(paths, *from), *m2, Cost(0));
    }
    paths.AddPath(*EntryOf(paths, *g), *y, Cost(0));
    paths.AddPath(*EntryOf(paths, *h), *x, Cost(0));
    for (const MorphCandidate* from : {y.get(), m.get(), x.get(), m2.get()})
        paths.AddPath(*EntryOf(paths, *from), *d, Cost(0));
    paths.AddPath(*EntryOf(paths, *d), paths.Sentinel(), Cost(0));
    paths.ComputeBest(paths.EndEntry());
    EXPECT_EQ(IncomingOrder(paths, *EntryOf(paths, *d)),
              (std::vector<const MorphCandidate*>{x.get(), y.get(), m.get(), m2.get()}));
    SetJTMode(0);
}

// An array reused for the next attempt orders the links of its entries by that attempt's costs.
TEST_F(PathTest, LinksAreOrderedByTheCostsOfTheirOwnAttempt)
{
    MorphPathArray paths(2);
    const auto a = Word(0, 1);
    const auto b = Word(0, 1);
    const auto d = Word(1, 1);
    for (const bool aFirst : {true, false}) {
        paths.Reset(2);
        paths.AddPath(paths.StartEntry(), *a, Cost(aFirst ? 1 : 3));
        paths.AddPath(paths.StartEntry(), *b, Cost(2));
        paths.AddPath(*EntryOf(paths, *a), *d, Cost(0));
        paths.AddPath(*EntryOf(paths, *b), *d, Cost(0));
        paths.AddPath(*EntryOf(paths, *d), paths.Sentinel(), Cost(0));
        paths.ComputeBest(paths.EndEntry());
        EXPECT_EQ(IncomingOrder(paths, *EntryOf(paths, *d)),
                  aFirst ? (std::vector<const MorphCandidate*>{a.get(), b.get()})
                         : (std::vector<const MorphCandidate*>{b.get(), a.get()}));
    }
}

// A sentence of more words than one block of entries holds, then a longer one on the same array:
// every entry stays where it was made while later ones are added.
TEST_F(PathTest, LongSentencesKeepEveryEntryTheyMade)
{
    MorphPathArray paths(1);
    for (const std::int32_t n : {700, 1500}) {
        paths.Reset(n);
        std::vector<std::unique_ptr<MorphCandidate>> words;
        MorphPathEntry* from = &paths.StartEntry();
        for (std::int32_t k = 0; k < n; ++k) {
            words.push_back(Word(k, 1));
            paths.AddPath(*from, *words.back(), Cost(1));
            from = EntryOf(paths, *words.back());
            ASSERT_NE(from, nullptr);
        }
        paths.AddPath(*from, paths.Sentinel(), Cost(1));
        EXPECT_EQ(paths.ComputeBest(paths.EndEntry()), std::make_pair(n + 1, n + 1));
        for (std::int32_t k = 1; k < n; ++k) {
            const MorphPathEntry* entry = EntryOf(paths, *words[static_cast<std::size_t>(k)]);
            ASSERT_EQ(entry->incoming.size(), 1u) << k;
            EXPECT_EQ(entry->incoming.front().from->candidate, words[static_cast<std::size_t>(k) - 1].get()) << k;
        }
    }
}

TEST_F(PathTest, ResetStartsOverWithNothingOfTheLastAttempt)
{
    MorphPathArray paths(3);
    const auto a = Word(0, 2);
    const auto b = Word(2, 1);
    paths.AddPath(paths.StartEntry(), *a, Cost(7));
    paths.AddPath(*EntryOf(paths, *a), *b, Cost(7));
    paths.AddPath(*EntryOf(paths, *b), paths.Sentinel(), Cost(7));
    ASSERT_EQ(paths.ComputeBest(paths.EndEntry()).first, 21);

    // A shorter sentence, then a longer one, on the same array: no slot, link or best cost stays.
    for (const std::int32_t n : {2, 4}) {
        paths.Reset(n);
        EXPECT_EQ(paths.SlotCount(), n + 2);
        EXPECT_FALSE(paths.IsComplete());
        EXPECT_EQ(paths.FurthestPosition(), 0);
        EXPECT_TRUE(paths.StartEntry().firstTarget == nullptr);
        for (std::int32_t k = 1; k <= n; ++k)
            EXPECT_TRUE(paths.GetSlot(k).empty()) << k;
        const auto c = Word(0, n);
        paths.AddPath(paths.StartEntry(), *c, Cost(1));
        ASSERT_EQ(paths.GetSlot(n).size(), 1u);
        EXPECT_EQ(EntryOf(paths, *c)->incoming.size(), 1u);
        paths.AddPath(*EntryOf(paths, *c), paths.Sentinel(), Cost(2));
        EXPECT_TRUE(paths.IsComplete());
        EXPECT_EQ(paths.EndEntry().incoming.size(), 1u);
        EXPECT_EQ(paths.ComputeBest(paths.EndEntry()), std::make_pair(3, 2));
    }
}

}  // namespace
