/*
 * Checks two tables: a column that keeps records of varying length around a movable free gap, and
 * a header table that numbers its entries. The column is changed next to a plain vector, and both
 * must read the same afterwards. Insert positions count the records that stay in front, so 0 is
 * the top, while reading, deleting and replacing name a record by its number from 1. In the header
 * table an entry with flag 0x08 gets number 0, and the entries after it are counted on as if it
 * were not there.
 */
#include "modules/data/CdataNElement.h"
#include "modules/data/CdataNHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Lengths are counted in units, so they are multiplied by the unit size to get bytes. A record
// that is not there gives an empty string, which is why ExpectRecords compares the counts before
// it reads.
std::string Record(const CdataNElement& col, int32_t k)
{
    const auto* p = col.GetBytes(k);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(col.GetLength(k) * col.GetUnitSize())) : std::string();
}

void ExpectRecords(const CdataNElement& col, const std::vector<std::string>& model)
{
    ASSERT_EQ(col.GetCount(), static_cast<int32_t>(model.size()));
    for (size_t k = 0; k < model.size(); ++k) EXPECT_EQ(Record(col, static_cast<int32_t>(k + 1)), model[k]) << k + 1;
}

DdataNHeaderEntry Entry(uint16_t flags) { return DdataNHeaderEntry{flags, 0, -1, 0, 0, 0, 0}; }

std::vector<int32_t> Numbers(const CdataNHeader& h)
{
    std::vector<int32_t> n;
    for (int32_t i = 1; i <= h.GetCount(); ++i) n.push_back(h.GetEntry(i)->nSentNo);
    return n;
}

} // namespace

TEST(CdataNElement, NewColumnHoldsNoRecord)
{
    CdataNElement col;
    ASSERT_EQ(col.Init(1, 10, 1024), 0);
    EXPECT_EQ(col.GetLength(1), 0);
    EXPECT_EQ(col.GetRecord(1), nullptr);
    EXPECT_EQ(col.Delete(1), -1);
    EXPECT_EQ(col.Replace(1, "x", 1), -1);
    EXPECT_EQ(CdataNElement().Init(0, 10, 1024), -1);
}

TEST(CdataNElement, InsertPositionsAreClamped)
{
    CdataNElement col;
    ASSERT_EQ(col.Init(1, 10, 1024), 0);
    // The column grows as B, then B C, since 99 is cut to the end, then A B C, since -5 is cut to
    // 0, then A X B C.
    col.Insert(0, "B", 1);
    col.Insert(99, "C", 1);
    col.Insert(-5, "A", 1);
    col.Insert(1, "X", 1);
    ExpectRecords(col, {"A", "X", "B", "C"});
}

TEST(CdataNElement, GrowingCountsWholeUnitStepsWithoutTheFreeGap)
{
    CdataNElement col;
    ASSERT_EQ(col.Init(1, 10, 1024), 0);
    const std::string big(1020, 'q');
    ASSERT_EQ(col.Insert(0, big.data(), 1020), 0);
    // Three times the 1024 given to Init, although the record's 1020 units would fit into one; a
    // changed growth rule shows up here first.
    EXPECT_EQ(col.GetUnitCapacity(), 3072);
    EXPECT_EQ(Record(col, 1), big);
}

// Large columns move to blocks of their own kind when they grow: records on both sides of the
// gap, single and bulk inserts, survive every growth from a few records to several megabytes.
TEST(CdataNElement, RecordsSurviveGrowthIntoLargeBlocks)
{
    // Size 2 is run as well because lengths and capacities are counted in units, and a mix-up with
    // bytes goes unnoticed at size 1.
    for (int16_t unit : {1, 2}) {
        CdataNElement col;
        ASSERT_EQ(col.Init(unit, 10, 1024), 0);
        std::vector<std::string> model;
        for (int round = 0; round < 40; ++round) {
            // Insert near the front so that the gap sits between old records when growth comes.
            const std::string one(static_cast<size_t>(997 * unit), static_cast<char>('A' + round % 26));
            const int32_t pos = static_cast<int32_t>(model.size() / 3);
            ASSERT_EQ(col.Insert(pos, one.data(), 997), 0);
            model.insert(model.begin() + pos, one);
            std::vector<std::string> batch;
            // Each record of the batch has a length and a letter of its own, so one that lands in
            // the wrong place or is cut differs from the model.
            for (int i = 0; i < 16; ++i) batch.emplace_back(static_cast<size_t>((4096 + 37 * i) * unit), static_cast<char>('a' + (round + i) % 26));
            std::vector<const void*> sources;
            std::vector<int32_t> lengths;
            for (const auto& b : batch) {
                sources.push_back(b.data());
                lengths.push_back(static_cast<int32_t>(b.size()) / unit);
            }
            const int32_t at = static_cast<int32_t>(model.size() / 2);
            ASSERT_EQ(col.InsertMany(at, 16, sources.data(), lengths.data()), 0);
            model.insert(model.begin() + at, batch.begin(), batch.end());
            if (round == 20) {
                // Asks for room for 100 more records and 3145728 more units with no insert, so
                // that growth alone, too, must leave the old records whole.
                ASSERT_EQ(col.ReserveMore(100, 3 << 20), 0);
            }
        }
        // 40 rounds add 40 * (997 + 16 * 4096 + 37 * 120) = 2838920 units, so even at size 1 the
        // data passes the 2097152 bytes asked for here.
        EXPECT_GT(static_cast<size_t>(col.GetUnitCapacity()) * static_cast<size_t>(unit), size_t{2} << 20);
        ExpectRecords(col, model);
    }
}

// Random sequences of inserts, deletes and replaces at varying places, checked against a plain
// vector after every step: the gap may be anywhere, every record keeps its exact bytes.
TEST(CdataNElement, OperationSequencesMatchAPlainList)
{
    for (int16_t unit : {1, 2}) {
        CdataNElement col;
        ASSERT_EQ(col.Init(unit, 10, 1024), 0);
        std::vector<std::string> model;
        std::mt19937 rng(7 + unit);
        for (int step = 0; step < 600; ++step) {
            const int op = static_cast<int>(rng() % 4);
            const int32_t count = static_cast<int32_t>(model.size());
            const size_t len = (rng() % 40) * static_cast<size_t>(unit);
            std::string data(len, static_cast<char>('a' + step % 26));
            // Two of the four operations insert, so the list tends to grow. An empty list must
            // insert too, because the other branches take a remainder by count, which may not be
            // 0.
            if (op <= 1 || count == 0) {
                const int32_t pos = count == 0 ? 0 : static_cast<int32_t>(rng() % (count + 1));
                ASSERT_EQ(col.Insert(pos, data.data(), static_cast<int32_t>(len) / unit), 0);
                model.insert(model.begin() + pos, data);
            } else if (op == 2) {
                const int32_t k = 1 + static_cast<int32_t>(rng() % count);
                ASSERT_EQ(col.Delete(k), 0);
                model.erase(model.begin() + (k - 1));
            } else {
                const int32_t k = 1 + static_cast<int32_t>(rng() % count);
                ASSERT_EQ(col.Replace(k, data.data(), static_cast<int32_t>(len) / unit), 0);
                model[static_cast<size_t>(k - 1)] = data;
            }
            // Only the lengths are compared after each step; the bytes are compared once, after
            // all 600.
            for (size_t k = 0; k < model.size(); ++k) {
                ASSERT_EQ(col.GetLength(static_cast<int32_t>(k + 1)) * unit, static_cast<int32_t>(model[k].size()));
            }
        }
        ExpectRecords(col, model);
        ASSERT_EQ(col.Clear(0), 0);
        EXPECT_EQ(col.GetCount(), 0);
        col.Insert(0, "zz", 1);
        EXPECT_EQ(col.GetLength(1), 1);
    }
}

// A column that holds only empty records (as a text import leaves the phrase and third-side
// columns) reads them all before and after any other change, whichever kind comes first.
TEST(CdataNElement, EmptyRecordsSurviveEveryKindOfChange)
{
    for (int16_t unit : {1, 2}) {
        // A record made empty still holds one unit, a zero, so it reads back with length 1 and not
        // 0.
        const std::string empty(static_cast<size_t>(unit), '\0');
        // Two and three units at either unit size, so the changes below can pass the same counts
        // for both.
        const std::string xy = unit == 1 ? "xy" : "xyzw";
        const std::string abc = unit == 1 ? "abc" : "abcdef";
        using Model = std::vector<std::string>;
        // Each change does the same to the column and to its model, and gets a fresh column of
        // five empty records.
        struct Case
        {
            const char* name;
            std::function<void(CdataNElement&, Model&)> change;
        };
        const Case cases[] = {
            {"insert", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.Insert(2, xy.data(), 2), 0);
                 m.insert(m.begin() + 2, xy);
             }},
            {"replace", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.Replace(3, abc.data(), 3), 0);
                 m[2] = abc;
             }},
            {"delete, then insert", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.Delete(1), 0);
                 // The first deletion moved the others up, so number 4 is now the last of four and
                 // matches pop_back below.
                 ASSERT_EQ(col.Delete(4), 0);
                 m.erase(m.begin());
                 m.pop_back();
                 ASSERT_EQ(col.Insert(0, xy.data(), 2), 0);
                 m.insert(m.begin(), xy);
             }},
            {"insert many", [&](CdataNElement& col, Model& m) {
                 const void* sources[] = {xy.data(), abc.data()};
                 const int32_t lengths[] = {2, 3};
                 ASSERT_EQ(col.InsertMany(4, 2, sources, lengths), 0);
                 m.insert(m.begin() + 4, {xy, abc});
             }},
            {"move the gap, then insert", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.MoveGap(2), 0);
                 ASSERT_EQ(col.Insert(1, abc.data(), 3), 0);
                 m.insert(m.begin() + 1, abc);
             }},
            {"reserve, more empty ones, replace", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.ReserveMore(10, 100), 0);
                 ASSERT_EQ(col.InsertEmpty(1, 2), 0);
                 m.insert(m.begin() + 1, 2, empty);
                 ASSERT_EQ(col.Replace(7, xy.data(), 2), 0);
                 m[6] = xy;
                 ASSERT_EQ(col.InsertEmpty(0, 1), 0);
                 m.insert(m.begin(), empty);
             }},
            {"made in place", [&](CdataNElement& col, Model& m) {
                 void* where = nullptr;
                 // Hands out the address of room for one record of 3 units behind the fifth; the
                 // caller fills it, and EndInsert then supplies the length.
                 ASSERT_EQ(col.BeginInsert(5, 1, 3, where), 0);
                 std::memcpy(where, abc.data(), abc.size());
                 const int32_t length = 3;
                 col.EndInsert(5, 1, &length);
                 m.push_back(abc);
             }},
            {"cleared", [&](CdataNElement& col, Model& m) {
                 ASSERT_EQ(col.Clear(0), 0);
                 m.clear();
                 ASSERT_EQ(col.Insert(0, xy.data(), 2), 0);
                 m.push_back(xy);
             }},
            {"all deleted, then empty ones again", [&](CdataNElement& col, Model& m) {
                 for (int i = 0; i < 5; ++i) ASSERT_EQ(col.Delete(1), 0);
                 EXPECT_EQ(col.GetRecord(1), nullptr);
                 ASSERT_EQ(col.InsertEmpty(0, 1), 0);
                 ASSERT_EQ(col.Insert(1, xy.data(), 2), 0);
                 m = {empty, xy};
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", unit " << unit);
            CdataNElement col;
            ASSERT_EQ(col.Init(unit, 10, 1024), 0);
            ASSERT_EQ(col.InsertEmpty(0, 3), 0);
            ASSERT_EQ(col.InsertEmpty(1, 2), 0);
            Model model(5, empty);
            ExpectRecords(col, model);
            EXPECT_EQ(col.GetRecord(6), nullptr);
            c.change(col, model);
            ExpectRecords(col, model);
        }
    }
}

TEST(CdataNHeader, NumbersFollowInsertsDeletesAndFlagChanges)
{
    CdataNHeader h;
    ASSERT_EQ(h.Init(100), 0);
    for (int i = 0; i < 4; ++i) h.Insert(h.GetCount(), Entry(0));
    h.Insert(2, Entry(0)); // before sentences 3 and 4
    EXPECT_EQ(Numbers(h), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    h.Insert(0, Entry(0x08)); // unnumbered line at the top
    EXPECT_EQ(Numbers(h), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    h.Delete(1);
    h.Delete(5);
    ASSERT_EQ(Numbers(h), (std::vector<int32_t>{1, 2, 3, 4}));
    h.SetFlags(2, 0x08);
    EXPECT_EQ(Numbers(h), (std::vector<int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(h.GetNumberedCount(), 3);
    // The flags are replaced, not added to, so 0 takes 0x08 away and the line gets its number
    // back.
    h.SetFlags(2, 0);
    EXPECT_EQ(Numbers(h), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(h.GetNumberedCount(), 4);
    EXPECT_EQ(h.Delete(0), -1);
    EXPECT_EQ(h.SetFlags(9, 0), -1);
}

TEST(CdataNHeader, InsertManyNumbersAsSingleInsertsDo)
{
    // Numbered and unnumbered entries go in at the top, between numbered lines and at the end.
    const std::vector<DdataNHeaderEntry> added = {Entry(0x08), Entry(0), Entry(0x08), Entry(0)};
    for (int32_t at : {0, 2, 3}) {
        SCOPED_TRACE(at);
        CdataNHeader single, many;
        ASSERT_EQ(single.Init(10), 0);
        ASSERT_EQ(many.Init(10), 0);
        for (uint16_t f : {0x00, 0x08, 0x00}) {
            single.Insert(single.GetCount(), Entry(f));
            many.Insert(many.GetCount(), Entry(f));
        }
        // Going in one by one, each entry lands behind the one before it, hence at + i. At 2 the
        // flags become 00 08 08 00 08 00 00 and the numbers 1 0 0 2 0 3 4.
        for (size_t i = 0; i < added.size(); ++i) single.Insert(at + static_cast<int32_t>(i), added[i]);
        ASSERT_EQ(many.InsertMany(at, added.data(), static_cast<int32_t>(added.size())), 0);
        EXPECT_EQ(Numbers(many), Numbers(single));
        EXPECT_EQ(many.GetNumberedCount(), single.GetNumberedCount());
        EXPECT_EQ(many.FindIndex(3, 1), single.FindIndex(3, 1));
    }
    CdataNHeader h;
    ASSERT_EQ(h.Init(10), 0);
    EXPECT_EQ(h.InsertMany(0, nullptr, 2), -1);
    EXPECT_EQ(h.InsertMany(0, added.data(), -1), -1);
    EXPECT_EQ(h.GetCount(), 0);
}

TEST(CdataNHeader, FindIndexBySentenceNumber)
{
    CdataNHeader h;
    ASSERT_EQ(h.Init(100), 0);
    EXPECT_EQ(h.FindIndex(1, 1), 0); // no entries
    // Lines: unnumbered, 1, 2, unnumbered, 3.
    for (uint16_t f : {0x08, 0x00, 0x00, 0x08, 0x00}) h.Insert(h.GetCount(), Entry(f));
    struct Case
    {
        int32_t n;
        int32_t line;
    } cases[] = {{0, 2}, {1, 2}, {3, 5}, {2, 3}, {9, 5}, {1, 2}};
    for (const auto& c : cases) EXPECT_EQ(h.FindIndex(c.n, 1), c.line) << c.n;
    EXPECT_EQ(h.FindIndex(4, 0), 4); // line numbering answers the index
    int32_t at = 0;
    EXPECT_EQ(h.PrevNumbered(4, &at), 2);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(h.PrevNumbered(2, &at), 0);
    EXPECT_EQ(at, 1);
}

TEST(CdataNHeader, TableGrowsOneStepBeforeItFills)
{
    CdataNHeader h;
    ASSERT_EQ(h.Init(100), 0);
    for (int i = 0; i < 91; ++i) h.Insert(h.GetCount(), Entry(0));
    EXPECT_EQ(h.GetCapacity(), 100);
    // Growth comes while 9 of the 100 places are still free.
    h.Insert(h.GetCount(), Entry(0)); // the 92nd insert
    EXPECT_EQ(h.GetCapacity(), 200);
    // Inserts at positions 0 to 6, so nearly the whole table is renumbered each time; 92 + 300
    // numbered entries must end at 392.
    for (int i = 0; i < 300; ++i) h.Insert(i % 7, Entry(0));
    EXPECT_EQ(h.GetEntry(h.GetCount())->nSentNo, 392);
}
