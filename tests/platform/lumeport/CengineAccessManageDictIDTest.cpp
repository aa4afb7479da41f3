/*
 * Checks that a dictionary map survives being saved to a byte block and loaded back, and that a
 * bad block is refused without touching the map. The save helper makes the two SaveData calls a
 * caller needs, first for the length and then for the bytes, and the load tests start from its
 * result. The list class is tested separately for lookup, editing in place and clearing.
 */
#include "lumeport/CengineAccessManageDictID.h"

#include <gtest/gtest.h>

#include <random>

namespace {

CengineAccessManageDictID sample()
{
    CengineAccessManageDictID map;
    map.SetDict(1, CengineAccessDataDict(1, 1, 0x0000FF, "/opt/brennic/je/dic/base.jdc", "基本辞書", false));
    map.SetDict(7, CengineAccessDataDict(7, 2, 0x00FF00, "/home/u/dic/契約.udc", "契約用語", true));
    // 65535 is the largest 16-bit identifier, and its empty path and name test zero-length strings
    // in the block.
    map.SetDict(65535, CengineAccessDataDict(65535, 3, 0, "", "", false));
    return map;
}

// A null buffer makes SaveData report the block length. The second call must offer at least one
// byte more than that; it sets room back to the length and leaves the spare byte at 0xEE.
std::vector<uint8_t> save(const CengineAccessManageDictID& map)
{
    size_t length = 0;
    EXPECT_TRUE(map.SaveData(nullptr, length));
    std::vector<uint8_t> buffer(length + 1, 0xEE);
    size_t room = buffer.size();
    EXPECT_TRUE(map.SaveData(buffer.data(), room));
    EXPECT_EQ(room, length);
    EXPECT_EQ(buffer.back(), 0xEE);
    buffer.resize(length);
    return buffer;
}

TEST(CengineAccessManageDictID, SavedBlocksLoadBackWhole)
{
    CengineAccessManageDictID map = sample();
    std::vector<uint8_t> block = save(map);
    CengineAccessManageDictID back;
    ASSERT_TRUE(back.LoadData(block.data(), block.size()));
    EXPECT_EQ(back, map);
    EXPECT_EQ(back.GetDict(7)->GetDictName(), "契約用語");
    EXPECT_TRUE(back.GetDict(7)->IsYougo());
    EXPECT_EQ(back.GetDict(2), nullptr);
    EXPECT_EQ(back.GetIDs(), (std::vector<uint16_t>{1, 7, 65535}));

    CengineAccessManageDictID empty;
    std::vector<uint8_t> emptyBlock = save(empty);
    // Loading replaces the contents instead of merging, so the three entries loaded above are
    // gone.
    ASSERT_TRUE(back.LoadData(emptyBlock.data(), emptyBlock.size()));
    EXPECT_EQ(back.GetCount(), 0u);
}

TEST(CengineAccessManageDictID, ABufferWithoutTheSpareByteIsRefused)
{
    CengineAccessManageDictID map = sample();
    size_t length = 0;
    map.SaveData(nullptr, length);
    std::vector<uint8_t> buffer(length, 0xEE);
    size_t room = length;
    EXPECT_FALSE(map.SaveData(buffer.data(), room));
    // The refusal comes before any byte is written.
    EXPECT_EQ(buffer, std::vector<uint8_t>(length, 0xEE));
}

TEST(CengineAccessManageDictID, TruncatedAndCorruptedBlocksAreRefusedAndChangeNothing)
{
    std::vector<uint8_t> block = save(sample());
    CengineAccessManageDictID map;
    map.SetDict(3, CengineAccessDataDict(3, 1, 1, "/kept", "kept", false));
    const CengineAccessManageDictID before = map;
    // Every proper prefix is tried, from 0 bytes up to one short of the full block.
    for (size_t n = 0; n < block.size(); ++n) {
        EXPECT_FALSE(map.LoadData(block.data(), n)) << n;
        EXPECT_EQ(map, before);
    }
    std::vector<uint8_t> longer = block;
    longer.push_back(0);
    EXPECT_FALSE(map.LoadData(longer.data(), longer.size()));
    EXPECT_FALSE(map.LoadData(nullptr, 10));
    std::mt19937 random(11);
    // One changed byte may still give a loadable block, for instance inside a name, so the result
    // is not asserted; the loop only requires LoadData to return. The fixed seed keeps the trials
    // repeatable.
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<uint8_t> bad = block;
        bad[random() % bad.size()] = static_cast<uint8_t>(random());
        CengineAccessManageDictID target;
        target.LoadData(bad.data(), bad.size());
    }
}

TEST(CengineAccessDataDictList, FindsByIdentifierAndEmpties)
{
    CengineAccessDataDictList list;
    list.Add(CengineAccessDataDict(4, 1, 0x123456, "/a", "A", false));
    list.Add(CengineAccessDataDict(9, 2, 0, "/b", "B", true));
    ASSERT_NE(list.GetAtByID(9), nullptr);
    // GetAtByID gives access to the stored entry, not a copy, so the new name shows on the next
    // lookup.
    list.GetAtByID(9)->SetDictName("共有辞書");
    EXPECT_EQ(list.GetAtByID(9)->GetDictName(), "共有辞書");
    EXPECT_EQ(list.GetAtByID(5), nullptr);
    EXPECT_EQ(list.begin()->GetColor(), 0x123456u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
