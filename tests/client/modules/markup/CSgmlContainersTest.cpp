/*
 * Exercises the stores under the markup code: interned names, the case-folding name set and the
 * arena that hands out memory in numbered chains. Interned names and arena chains are
 * process-wide, so tests that depend on a fresh start call SgmlResetProcessState first, while the
 * set tests build a container of their own. In a set, removal only marks a node and a later
 * addition revives it, whereas Clear empties the tree and its index together.
 */
#include "SgmlTestSupport.h"

#include "modules/markup/CSgmlContainers.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <vector>

#include <cstdint>
#include <string>

namespace {

// Chain 3 is used by nothing else, so these tests own it.
constexpr int kTestChain = 3;

TEST(SgmlNames, CaseFoldedNamesShareTheFirstSpelling)
{
    SgmlResetProcessState();
    const char* first = SgmlInternName("Body");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "Body");
    // Compared as pointers, not as text: another spelling must yield the very address handed out
    // for "Body".
    EXPECT_EQ(SgmlInternName("BODY"), first);
    EXPECT_EQ(SgmlInternName("body"), first);
    EXPECT_NE(SgmlInternName("bodyx"), first);
    // One-letter names and names outside A to Z have buckets too.
    EXPECT_STREQ(SgmlInternName("b"), "b");
    EXPECT_STREQ(SgmlInternName("w:instrText"), "w:instrText");
    EXPECT_STREQ(SgmlInternName("9x"), "9x");
    SgmlResetProcessState();
    // After the table is emptied the next spelling is the first again.
    EXPECT_STREQ(SgmlInternName("BODY"), "BODY");
    SgmlResetProcessState();
}

TEST(SgmlNames, RemovedNamesAreMarkedAndRevived)
{
    CStrPtrContainer set;
    ASSERT_NE(set.Add("alpha", 1), nullptr);
    EXPECT_EQ(set.Add("ALPHA", 1), nullptr) << "a name differing in case is present";
    // Remove has three answers: 0 for a name it has just marked, 1 for one marked earlier and -1
    // for one the set does not hold.
    EXPECT_EQ(set.Remove("Alpha", 1), 0);
    EXPECT_EQ(set.Remove("alpha", 1), 1) << "already removed";
    EXPECT_EQ(set.Remove("beta", 1), -1);
    EXPECT_EQ(set.Find("alpha", 1), nullptr) << "a removed name counts as absent";
    EXPECT_EQ(set.Add("alpha", 1), nullptr) << "Add revives the node and answers null";
    EXPECT_NE(set.Find("alpha", 1), nullptr);
    set.Remove("alpha", 1);
    const char* const* slot = set.FindOrAdd("alpha", 1);
    ASSERT_NE(slot, nullptr) << "FindOrAdd revives the node and answers its slot";
    EXPECT_STREQ(*slot, "alpha");
    EXPECT_EQ(set.GetIndex().GetCount(), 1) << "removal keeps the node and its index entry";
    // Mode 0 tells case apart.
    EXPECT_NE(set.Add("ALPHA", 0), nullptr);
}

TEST(SgmlNames, ClearEmptiesTheIndexAndKeepsItsArray)
{
    CStrPtrContainer set;
    for (const char* name : {"a", "b", "c", "d", "e"}) set.Add(name, 1);
    // Read before Clear, so that the last check can tell a kept array from one allocated anew.
    const int32_t capacity = set.GetIndex().GetCapacity();
    set.Clear();
    EXPECT_EQ(set.GetIndex().GetCount(), 0);
    EXPECT_EQ(set.Find("a", 1), nullptr);
    set.Add("z", 1);
    EXPECT_EQ(set.GetIndex().GetCount(), 1);
    EXPECT_EQ(set.GetIndex().GetCapacity(), capacity) << "later additions reuse the array";
}

TEST(SgmlNames, DegenerateTreesClearWithoutRecursion)
{
    // Names added in order make the unbalanced tree a list as deep as it is long; it is cleared on
    // a thread with a small stack, which a walk costing stack per level would overflow.
    CStrPtrContainer set;
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        char name[16];
        // Zero padding makes text order equal number order (n0000009 sorts before n0000010), so
        // each name goes to the same side of the one before it.
        std::snprintf(name, sizeof name, "n%07d", i);
        names.emplace_back(name);
    }
    for (const std::string& n : names) set.Add(n.c_str(), 1);
    EXPECT_EQ(set.GetIndex().GetCount(), 10000);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 128 KiB over 10000 levels leaves about 13 bytes a level, less than a call needs, so a
    // recursive walk could not finish.
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, [](void* tree) -> void* {
        static_cast<CStrPtrContainer*>(tree)->Clear();
        return nullptr;
    }, &set), 0);
    // The join has to come before the count is read and before set goes out of scope, because the
    // thread works on it through a bare pointer.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(set.GetIndex().GetCount(), 0);
}

TEST(SgmlArena, BlocksFitTheRequest)
{
    SgmlResetProcessState();
    ASSERT_NE(CSpPool::Alloc(3, kTestChain), nullptr);
    EXPECT_EQ(CSpPool::CurrentBlockSize(kTestChain), 4096u);
    EXPECT_EQ(CSpPool::CurrentBlockFree(kTestChain), 4092u) << "3 bytes take 4";
    auto* big = static_cast<uint8_t*>(CSpPool::Alloc(4097, kTestChain));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big[0], 0) << "the first byte is cleared";
    EXPECT_EQ(CSpPool::CurrentBlockSize(kTestChain), 4098u) << "4097 rounded to even gets a block of its own size";
    EXPECT_EQ(CSpPool::BlockCount(kTestChain), 2);
    // The 4098-byte block is used up, so 8 more bytes open a third one; the 4092 bytes still free
    // in the first block are not gone back to.
    ASSERT_NE(CSpPool::Alloc(8, kTestChain), nullptr);
    EXPECT_EQ(CSpPool::BlockCount(kTestChain), 3) << "a full block is left behind";
    CSpPool::FreeChain(kTestChain);
    EXPECT_EQ(CSpPool::BlockCount(kTestChain), 0);
    EXPECT_EQ(CSpPool::CurrentBlockSize(kTestChain), 0u);
}

TEST(SgmlArena, ImpossibleSizesFailWithoutAllocatingShort)
{
    // SIZE_MAX is odd, so rounding it up to even would wrap to 0 and seem to fit. The next size is
    // even already and has to be refused for its magnitude.
    EXPECT_EQ(CSpPool::Alloc(SIZE_MAX, kTestChain), nullptr);
    EXPECT_EQ(CSpPool::Alloc(SIZE_MAX / 2 + 1, kTestChain), nullptr);
    EXPECT_EQ(CSpPool::Alloc(16, CSpPool::kChains), nullptr) << "no such chain";
    EXPECT_EQ(CSpPool::BlockCount(kTestChain), 0);
}

}  // namespace
