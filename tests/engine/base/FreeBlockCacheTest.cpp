#include "base/FreeBlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using Blocks = FreeBlockCache<64, 4>;

// Blocks given back are taken again, the last first, and can be written over their whole size.
TEST(FreeBlockCache, GivenBlocksAreTakenAgainLastFirst)
{
    void* a = Blocks::Take();
    void* b = Blocks::Take();
    ASSERT_NE(a, b);
    Blocks::Give(a);
    Blocks::Give(b);
    void* again = Blocks::Take();
    EXPECT_EQ(again, b);
    std::memset(again, 0xA5, 64);
    EXPECT_EQ(Blocks::Take(), a);
    std::memset(a, 0x5A, 64);
    Blocks::Give(a);
    Blocks::Give(again);
    Blocks::Give(nullptr);
}

// A block may go back on another thread than the one that took it. That thread keeps as many as it
// may (the blocks past them go back to the general allocator at once) until it ends, and then gives
// them back to the general allocator too: the leak checker of the sanitizer build reports them
// otherwise.
TEST(FreeBlockCache, AThreadKeepsAtMostItsShareOfBlocksUntilItEnds)
{
    std::vector<void*> taken;
    for (int i = 0; i < 6; ++i)
        taken.push_back(Blocks::Take());
    void* reused = nullptr;
    std::thread([&] {
        for (void* block : taken)
            Blocks::Give(block);
        reused = Blocks::Take();
        Blocks::Give(reused);
    }).join();
    EXPECT_EQ(reused, taken[3]);
}

#if defined(__SANITIZE_ADDRESS__)
// A kept block stays poisoned: a use after it was given back is still reported.
TEST(FreeBlockCacheDeathTest, UseOfABlockGivenBackIsReported)
{
    EXPECT_DEATH(
        {
            void* block = Blocks::Take();
            Blocks::Give(block);
            // The use after giving back is the point of the test: read the pointer back through a
            // volatile so that the optimiser does not refuse to compile what it sees as a use after
            // a free on the path where the block is deleted.
            void* volatile given = block;
            static_cast<volatile char*>(given)[8] = 1;
        },
        "use-after-poison");
}
#endif

}  // namespace
