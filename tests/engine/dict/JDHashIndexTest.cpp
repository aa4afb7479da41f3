/*
 * Drives an on-disk hash index from string keys to 32-bit values through opening, inserting,
 * searching, removing and closing, and checks the outcome both through the index and in the raw
 * file bytes. SmallIndexImage builds by hand the file that two inserts must produce; the same
 * image later serves as input for look-ups, damaged headers and corrupted copies. A look-up hands
 * out possible values one at a time rather than one certain answer, so Candidates runs a whole
 * search and collects them.
 */
#include "dict/JDHashIndex.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictTestFiles.h"
#include "dict/ByteOrder.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime; its allocator hides the heap from mallinfo.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define BRENNIC_COUNTS_HEAP 1
#else
#include <malloc.h>
#endif

namespace {

// StartSearch sets the key and each NextMatch moves on to the next possible value. Zero can end
// the loop because Insert refuses zero as a value.
std::vector<uint32_t> Candidates(JDHashIndex& index, const std::string& key)
{
    std::vector<uint32_t> values;
    EXPECT_EQ(index.StartSearch(key.data(), key.size()), 0);
    for (uint32_t value = index.NextMatch(); value != 0; value = index.NextMatch())
        values.push_back(value);
    EXPECT_TRUE(index.SearchExhausted());
    return values;
}

TEST(JDHashIndex, TableSizesArePrimesAboveOneAndAHalfTimesTheCount)
{
    // A count of 100 asks for more than 150 slots and gets the prime 151. Zero and negative counts
    // get the size for 50000, and a count of 10 gets 41 although 17 is already a prime above 15.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 75011}, {-3, 75011}, {50000, 75011}, {100, 151}, {1000, 1511}, {100000, 150001}, {10, 41},
    };
    for (const auto& [count, size] : cases)
        EXPECT_EQ(JDNextPrime(count), size) << count;
}

TEST(JDHashIndex, HashUsesTheLowSevenBitsOfEachByte)
{
    EXPECT_EQ(JDHash("a", 1), 0x4B600000u);
    // 0xE1 is 0x61, the letter a, with the top bit set, and that bit does not count.
    EXPECT_EQ(JDHash("\xE1", 1), JDHash("a", 1));
    EXPECT_EQ(JDHash("", 0), 0u);
    EXPECT_LT(JDHash("\x82\xa0\x82\xa2", 4), 0x80000000u);
}

// Table of 41 slots: "a" (hash 0x4B600000, slot 17, check bits 0x57) holds
// 0x1000, "b" (hash 0x27600000, slot 15, check bits 0x09) holds 0x2000.
Bytes SmallIndexImage()
{
    // The header takes 1024 bytes and holds the table's start at offset 8, the entry count at 85
    // and the table size at 89. Four-byte little-endian slots follow it, and a slot of zero is
    // empty.
    Bytes out(1024, 0);
    std::copy_n("TRIDX", 6, out.begin());
    PutAt(out, 8, 1024, 4);
    PutAt(out, 85, 2, 4);
    PutAt(out, 89, 41, 4);
    out.resize(1024 + 4 * 41, 0);
    // The low 24 bits hold the value plus one, and the top byte holds the check bits with the
    // highest bit set: 0x1000 + 1 under 0x57 | 0x80 gives 0xD7001001.
    PutAt(out, 1024 + 4 * 17, 0xD7001001u, 4);
    PutAt(out, 1024 + 4 * 15, 0x89002001u, 4);
    return out;
}

class JDHashIndexFile : public ::testing::Test {
protected:
    std::string Base() const { return dir_.File("dict"); }
    Bytes Image() const { return ReadAll(Base() + ".idx"); }

    DictTempDir dir_;
};

TEST_F(JDHashIndexFile, SmallIndexMatchesTheLayoutByteForByte)
{
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, true, false), 0);
    EXPECT_EQ(index.TableSize(), 41);
    EXPECT_EQ(index.Insert("a", 0x1000), 0);
    EXPECT_EQ(index.Insert("b", 0x2000), 0);
    EXPECT_EQ(index.EntryCount(), 2);
    EXPECT_EQ(index.Close(), 0);
    EXPECT_EQ(Image(), SmallIndexImage());
}

TEST_F(JDHashIndexFile, WriteThroughGivesTheSameSlots)
{
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, false, true), 0);
    EXPECT_EQ(index.Insert("a", 0x1000), 0);
    EXPECT_EQ(index.Insert("b", 0x2000), 0);
    // Read before Close, so both slots and the entry count in the header must already be in the
    // file.
    const Bytes written = Image();
    const Bytes expected = SmallIndexImage();
    // Slots past the last one written are not in the file yet.
    ASSERT_EQ(written.size(), 1024u + 4 * 18);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin()));
    EXPECT_EQ(index.Close(), 0);
}

TEST_F(JDHashIndexFile, LookUpsHandOutTheCandidatesOfAKey)
{
    WriteAll(Base() + ".idx", SmallIndexImage());
    for (bool inMemory : {true, false}) {
        JDHashIndex index;
        ASSERT_EQ(index.Open(Base(), "r", 0, inMemory, false), 0);
        EXPECT_EQ(index.EntryCount(), 2);
        EXPECT_EQ(Candidates(index, "a"), std::vector<uint32_t>{0x1000});
        EXPECT_EQ(Candidates(index, "b"), std::vector<uint32_t>{0x2000});
        EXPECT_TRUE(Candidates(index, "c").empty());
        // An index opened with "r" refuses inserts, and the comparison after the loop shows that
        // neither pass changed the file.
        EXPECT_EQ(index.Insert("c", 5), -1);
        EXPECT_EQ(index.Close(), 0);
    }
    EXPECT_EQ(Image(), SmallIndexImage());
}

TEST_F(JDHashIndexFile, RemovedValuesLeaveADeletedMarkThatIsReused)
{
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, true, false), 0);
    ASSERT_EQ(index.Insert("k", 1), 0);
    ASSERT_EQ(index.Insert("k", 2), 0);
    // The same key and value may be stored twice; the pair then takes two slots and is handed out
    // twice.
    ASSERT_EQ(index.Insert("k", 2), 0);
    EXPECT_EQ(Candidates(index, "k"), (std::vector<uint32_t>{1, 2, 2}));
    // The slot cannot just become empty, since an empty slot ends a search and would hide the two
    // values behind it.
    EXPECT_EQ(index.Remove("k", 1), 0);
    EXPECT_EQ(index.Remove("k", 7), -1);
    EXPECT_EQ(index.EntryCount(), 2);
    EXPECT_EQ(Candidates(index, "k"), (std::vector<uint32_t>{2, 2}));
    // The new value takes the slot that 1 left at the start of the chain, so it comes out before
    // the older ones.
    ASSERT_EQ(index.Insert("k", 3), 0);
    EXPECT_EQ(Candidates(index, "k"), (std::vector<uint32_t>{3, 2, 2}));
    EXPECT_EQ(index.Close(), 0);
    const Bytes image = Image();
    EXPECT_EQ(JDGetLE(image.data() + 85, 4), 3u);
}

TEST_F(JDHashIndexFile, LargeValuesAreStoredPlainAndOfferedToEveryChain)
{
    // "g" starts at slot 38, "k" at slot 39; their check bits differ.
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, true, false), 0);
    ASSERT_EQ(index.Insert("g", 0x1000), 0);
    // 0x01000000 needs 25 bits, so its slot has no room for check bits. A search for "g" runs from
    // slot 38 into slot 39, cannot tell that the plain value belongs to "k", and hands it out;
    // 0x2000 in slot 40 carries the check bits of "k" and is passed over. Callers must therefore
    // compare a candidate's record with the key.
    ASSERT_EQ(index.Insert("k", 0x01000000), 0);
    ASSERT_EQ(index.Insert("k", 0x2000), 0);
    EXPECT_EQ(Candidates(index, "g"), (std::vector<uint32_t>{0x1000, 0x01000000}));
    EXPECT_EQ(Candidates(index, "k"), (std::vector<uint32_t>{0x01000000, 0x2000}));
    EXPECT_EQ(index.Close(), 0);
    EXPECT_EQ(JDGetLE(Image().data() + 1024 + 4 * 39, 4), 0x01000001u);
}

TEST_F(JDHashIndexFile, FullRoundsSpillIntoTheNextTableArea)
{
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, true, false), 0);
    for (uint32_t value = 1; value <= 42; ++value)
        ASSERT_EQ(index.Insert("k", value), 0);
    // Round 0 reads 100 slots from slot 39 on; the 101st slot is the one after
    // the 100th, (39 + 100) mod 41 = 16, plus one table size.
    const Bytes spilled = Image();
    ASSERT_EQ(spilled.size(), 1024u + 4 * (41 + 16) + 4);
    // The low part is 42 + 1 = 0x2B, and 0xB1 is the check bits 0x31 of "k" with the highest bit
    // set.
    EXPECT_EQ(JDGetLE(spilled.data() + 1024 + 4 * (41 + 16), 4), 0xB100002Bu);
    const std::vector<uint32_t> values = Candidates(index, "k");
    // Round 0 makes 100 reads in a table of 41 slots and so comes back to slots it has read, which
    // is why only the last candidate is compared.
    EXPECT_EQ(values.back(), 42u);
    EXPECT_EQ(index.Close(), 0);
}

TEST_F(JDHashIndexFile, BadKeysAndValuesAreRefused)
{
    JDHashIndex index;
    ASSERT_EQ(index.Open(Base(), "w", 10, true, false), 0);
    EXPECT_EQ(index.Insert(std::string(255, 'k'), 1), -1);
    EXPECT_EQ(index.Insert(std::string(254, 'k'), 1), 0);
    // Zero is the end mark of NextMatch. 0x80000000 needs the bit that marks a slot with check
    // bits, and 0x7FFFFFFF would reach that bit once one is added.
    for (uint32_t value : {0u, 0x80000000u, 0x7FFFFFFFu})
        EXPECT_EQ(index.Insert("k", value), -1) << value;
    EXPECT_EQ(index.EntryCount(), 1);

    JDHashIndex closed;
    EXPECT_EQ(closed.StartSearch("k", 1), -1);
    EXPECT_EQ(closed.Insert("k", 1), -1);
    EXPECT_EQ(closed.Open(std::string(300, 'p'), "w", 10, true, false), -1);
    EXPECT_EQ(closed.Open(dir_.File("missing"), "ru", 10, true, false), -1);
}

TEST_F(JDHashIndexFile, DamagedHeadersAreRefused)
{
    // Each case overwrites n bytes of a good image at one offset, so the refusal is due to that
    // field alone: 'V' at offset 2 turns TRIDX into TRVDX.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int n;
    };
    const Case cases[] = {
        {"other magic", 0, 'P', 1},
        {"value magic", 2, 'V', 1},
        {"table inside the header", 8, 16, 4},
        {"empty table", 89, 0, 4},
        {"huge table", 89, 0x7FFFFFFF, 4},
    };
    for (const Case& c : cases) {
        Bytes image = SmallIndexImage();
        PutAt(image, c.at, c.value, c.n);
        WriteAll(Base() + ".idx", image);
        JDHashIndex index;
        EXPECT_EQ(index.Open(Base(), "r", 0, true, false), -1) << c.what;
    }
}

size_t HeapInUse()
{
#ifdef BRENNIC_COUNTS_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(JDHashIndexFile, HeaderClaimingMoreSlotsThanTheFileHoldsAllocatesOnlyWhatItHolds)
{
    // The header claims the largest table allowed; the file holds 41 slots.
    Bytes image = SmallIndexImage();
    PutAt(image, 89, JDHashIndex::kMaxTableSize, 4);
    WriteAll(Base() + ".idx", image);
    for (const char* mode : {"r", "u"}) {
        JDHashIndex index;
        // The difference is what Open still holds when it returns. The 41 slots in the file take
        // 164 bytes, so memory sized by the file stays far below 1 MiB.
        const size_t before = HeapInUse();
        ASSERT_EQ(index.Open(Base(), mode, 0, true, false), 0) << mode;
        EXPECT_LT(HeapInUse() - before, size_t{1} << 20) << mode;
        EXPECT_TRUE(Candidates(index, "zz").empty());
        if (*mode == 'u') {
            // The insert must work although only 41 slots came from the file, and it must reach
            // the file, since a fresh index looks for it below.
            EXPECT_EQ(index.Insert("zz", 0x3000), 0);
            EXPECT_EQ(Candidates(index, "zz"), std::vector<uint32_t>{0x3000});
        }
        EXPECT_EQ(index.Close(), 0);
    }
    JDHashIndex reopened;
    ASSERT_EQ(reopened.Open(Base(), "r", 0, true, false), 0);
    EXPECT_EQ(Candidates(reopened, "zz"), std::vector<uint32_t>{0x3000});
}

TEST_F(JDHashIndexFile, TruncatedAndCorruptedCopiesAreSafe)
{
    // The second range is the whole table, as 1024 + 4 * 41 = 1188; the first takes in the header
    // fields up to the table size. From 84 bytes on, Open may accept or refuse a copy, but
    // Candidates still expects each search in an opened index to start and to come to an end.
    ForEachDamagedCopy(SmallIndexImage(), {{0, 100}, {1024, 1188}}, [&](const Bytes& image) {
        WriteAll(Base() + ".idx", image);
        for (bool inMemory : {true, false}) {
            JDHashIndex index;
            const int opened = index.Open(Base(), "u", 0, inMemory, false);
            if (image.size() < 84) {
                EXPECT_EQ(opened, -1);
            }
            if (opened != 0)
                continue;
            Candidates(index, "a");
            Candidates(index, "b");
            index.Insert("c", 9);
            index.Remove("a", 0x1000);
            index.Close();
        }
    });
}

} // namespace
