#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FREE_BLOCK_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define FREE_BLOCK_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define FREE_BLOCK_POISON(block, size) ((void)(block), (void)(size))
#define FREE_BLOCK_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

// Blocks of Size bytes that a thread gives back, kept on that thread (at most Kept of them) for the
// next blocks it takes. For objects made and freed by the hundred thousand in bursts, such as the
// copies of entries in the analyzer's result nodes, which the general allocator's small caches do
// not hold. A block may be given back on another thread than the one that took it. What a thread
// keeps goes back to the general allocator when the thread ends; blocks given back after that
// (objects of static duration) go there at once. Under the address sanitizer a kept block stays
// poisoned past its link to the next one, so that a use after it was given back is still reported.
template <std::size_t Size, std::size_t Kept>
class FreeBlockCache {
    static_assert(Size >= sizeof(void*) && Size % sizeof(void*) == 0, "a kept block holds the link to the next one");

public:
    // A block of Size bytes aligned for any object of that size; throws std::bad_alloc.
    static void* Take()
    {
        if (!t_closed) {
            List& list = Local();
            if (Block* block = list.head) {
                FREE_BLOCK_UNPOISON(block, Size);
                list.head = block->next;
                --list.count;
                // Blocks are taken in bursts, and a block given back long ago has left the caches:
                // the next one is asked for now, while the caller fills this one.
                Prefetch(list.head);
                return block;
            }
        }
        return ::operator new(Size);
    }

    // Gives back a block that Take answered.
    static void Give(void* block) noexcept
    {
        if (block == nullptr)
            return;
        if (!t_closed) {
            List& list = Local();
            if (list.count < Kept) {
                list.head = ::new (block) Block{list.head};
                ++list.count;
                // The link stays readable, so that a leak checker follows the list through it.
                FREE_BLOCK_POISON(static_cast<char*>(block) + sizeof(Block), Size - sizeof(Block));
                return;
            }
        }
        ::operator delete(block);
    }

    // The bodies of a class's own operator new and delete: a block of the cache for an object of
    // Size bytes, the general allocator for any other size (an object of a derived class).
    static void* New(std::size_t size) { return size == Size ? Take() : ::operator new(size); }
    static void Delete(void* block, std::size_t size) noexcept
    {
        if (size == Size)
            Give(block);
        else
            ::operator delete(block);
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kLine = 64;
    // A prefetch never faults, but the end of the list (null) has no lines to offset into.
    static void Prefetch(const Block* block)
    {
        if (block == nullptr)
            return;
        for (std::size_t offset = 0; offset < Size; offset += kLine)
            __builtin_prefetch(reinterpret_cast<const char*>(block) + offset);
    }
    struct List {
        List() = default;
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        ~List()
        {
            t_closed = true;
            while (Block* block = head) {
                FREE_BLOCK_UNPOISON(block, Size);
                head = block->next;
                ::operator delete(block);
            }
        }
        Block* head = nullptr;
        std::size_t count = 0;
    };

    static List& Local()
    {
        thread_local List list;
        return list;
    }

    // Set when the thread's list is gone: read without touching the list itself.
    static inline thread_local constinit bool t_closed = false;
};

#undef FREE_BLOCK_POISON
#undef FREE_BLOCK_UNPOISON
