// The generator when a phrase generator throws: every allocation of a run is made to fail in turn
// (this program's operator new fails on request), and each failed run must undo the bracket marks
// and leave the tree to generate again as before, with no memory error on the way out.
//
// Blocks a failed run leaves behind are not checked: the phrase generators build their groups
// through plain pointers, and a group still being built when an allocation fails is lost (the
// driver frees its own sentence tree). Those runs are kept out of the leak check of the sanitizer.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::atomic<long> g_failAfter{0};  // > 0: that many more allocations succeed, then one fails

void* Allocate(std::size_t size)
{
    if (g_failAfter.load() > 0 && g_failAfter.fetch_sub(1) == 1)
        return nullptr;
    return std::malloc(size != 0 ? size : 1);
}

void Free(void* block) noexcept
{
    std::free(block);
}

// Keeps the blocks allocated while it lives out of the leak check.
struct UncheckedLeaks {
#if defined(__SANITIZE_ADDRESS__)
    UncheckedLeaks() { __lsan_disable(); }
    ~UncheckedLeaks() { __lsan_enable(); }
#endif
};

}  // namespace

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }

namespace {

using Tree = PhraseTreeBuilder;

TEST(GenerationFailure, AFailedRunUndoesTheBracketMarks)
{
    // A bracket on the root, a noun and two clauses: the pre-pass marks the bracket, the phrase
    // generators and the passes all allocate.
    Tree tree;
    PhraseNode& outer = tree.AddBracket(*tree.Root());
    tree.AddSymbol(8, "[", &outer);
    tree.Add(Tree::kNoun, "note", &outer);
    tree.AddSymbol(9, "]", &outer);
    tree.Add(Tree::kNoun, "cat");
    tree.Add(Tree::kVerb, "rain");
    tree.Add(Tree::kVerb, "stop");
    const std::vector<int> kinds = tree.Kinds();

    EnglishGenerator generator;
    const auto generate = [&]() -> std::string {
        std::unique_ptr<EnglishNode> sentence(generator.Generate(tree.Root()));
        return sentence != nullptr ? PrintEnglishTreeFields(*sentence) : "null";
    };
    // A first run fills what lives across runs (the generator's and the functions' own tables).
    const std::string expected = generate();
    ASSERT_NE(expected.find("PARENP"), std::string::npos) << expected;

    int failures = 0;
    for (long allocation = 1;; ++allocation) {
        SCOPED_TRACE("allocation " + std::to_string(allocation));
        bool threw = false;
        {
            [[maybe_unused]] const UncheckedLeaks unchecked;
            g_failAfter = allocation;
            try {
                std::unique_ptr<EnglishNode> sentence(generator.Generate(tree.Root()));
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        const bool failed = g_failAfter.load() <= 0;
        g_failAfter = 0;
        ASSERT_EQ(tree.Kinds(), kinds) << "the bracket marks are undone";
        if (!failed)
            break;
        failures += threw ? 1 : 0;
    }
    EXPECT_GT(failures, 10) << "runs that ended in the failed allocation";
    EXPECT_EQ(generate(), expected) << "the tree generates as before";
}

}  // namespace
