/*
 * Builds a drop block from file names, reads it back, and damages good blocks to see them refused.
 * A block is a 20-byte header, then the names with a zero after each, then one more zero that ends
 * the list. An empty list is valid, so the reader's answer separates no names from no valid block.
 */
#include "instance/DropBlock.h"

#include <gtest/gtest.h>

using instance::BuildDropBlock;
using instance::ParseDropBlock;

TEST(DropBlock, ThreeNamesInOrderEachTerminatedAndOneMoreZero)
{
    const std::vector<std::string> names = {"/docs/a.edh", "/docs/b.jdh", "/docs/日本.txt"};
    const auto block = BuildDropBlock(names);
    std::size_t listLength = 0;
    for (const auto& n : names)
        listLength += n.size() + 1;
    // The fixed 21 bytes are the header and the closing zero. The names take 12, 12 and 17 bytes
    // with their zeros, as each kanji is three bytes in UTF-8, so this block has 62.
    ASSERT_EQ(block.size(), listLength + 21);
    // Five little-endian 32-bit fields: 20, 10, 10, 1 and 0. The first is the offset of the list
    // and the last marks wide names; the refusal cases below alter these two.
    const std::vector<std::uint8_t> header = {20, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 20), header);
    EXPECT_EQ(std::string(block.begin() + 20, block.begin() + 32), std::string("/docs/a.edh\0", 12));
    EXPECT_EQ(block[block.size() - 1], 0);
    EXPECT_EQ(block[block.size() - 2], 0);
    EXPECT_EQ(ParseDropBlock(block), names);
}

TEST(DropBlock, NoNamesIsAValidBlockThatOnlyRaisesTheWindow)
{
    const auto block = BuildDropBlock({});
    EXPECT_EQ(block.size(), 21u);
    auto names = ParseDropBlock(block);
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->empty());
}

TEST(DropBlock, ReaderRefusesBlocksThatAreNotOneHandOff)
{
    const auto good = BuildDropBlock({"/a", "/b"});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)});
    // The good block has 27 bytes: 20 of header, three for each name and the closing zero. Cut at
    // 22 it ends after "/a", before that name's zero.
    cases.push_back({"truncated in a name", std::vector<std::uint8_t>(good.begin(), good.begin() + 22)});
    cases.push_back({"list not terminated", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    auto trailing = good;
    trailing.push_back('x');
    cases.push_back({"bytes after the list", trailing});
    auto wide = good;
    wide[16] = 1;
    cases.push_back({"wide names", wide});
    auto offset = good;
    offset[0] = 24;
    cases.push_back({"other list offset", offset});
    // The name alone is as long as the limit, so header and zeros carry the block 22 bytes past
    // it.
    auto oversized = BuildDropBlock({std::string(instance::kMaxDropBlock, 'a')});
    cases.push_back({"oversized", oversized});
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDropBlock(c.block, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
