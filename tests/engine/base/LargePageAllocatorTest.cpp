#include "base/LargePageAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

template <typename T>
using Table = std::vector<T, LargePageAllocator<T>>;

// A table of a large page or more starts on a large page; smaller ones and tables that grow across
// the size keep their contents, and every block goes back to where it came from (the address
// sanitizer reports a block freed by the wrong call).
TEST(LargePageAllocator, LargeTablesStartOnALargePageAndKeepTheirContentsAsTheyGrow)
{
    constexpr std::size_t kPage = LargePageAllocator<std::uint64_t>::kLargePage;
    const auto onLargePage = [](const Table<std::uint64_t>& table) {
        return reinterpret_cast<std::uintptr_t>(table.data()) % kPage == 0;
    };
    for (const std::size_t bytes : {std::size_t{64}, kPage - 8, kPage, 3 * kPage + 24}) {
        SCOPED_TRACE(bytes);
        Table<std::uint64_t> table(bytes / sizeof(std::uint64_t));
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = i * 7;
        if (bytes >= kPage) {
            EXPECT_TRUE(onLargePage(table));
        }
        const std::size_t size = table.size();
        table.resize(2 * size + 1);  // moves the contents into a new block
        for (std::size_t i = 0; i < size; i += size / 16 + 1)
            ASSERT_EQ(table[i], i * 7);
        if (table.capacity() * sizeof(std::uint64_t) >= kPage) {
            EXPECT_TRUE(onLargePage(table));
        }
    }
}

}  // namespace
