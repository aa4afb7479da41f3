#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

// An allocator for the analyzer's large tables that are probed at random (hash tables of several
// megabytes read at every position of every sentence): a block of a large page or more is aligned
// to large pages and the kernel is asked to back it with them, so that a probe does not also miss
// the address translation cache as it would over thousands of small pages. Smaller blocks come from
// the general allocator. Where the kernel keeps to small pages the tables work as before.
template <typename T>
class LargePageAllocator {
public:
    using value_type = T;
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }

    // Throws std::bad_alloc when no memory is left.
    T* allocate(std::size_t n)
    {
        if (!IsLarge(n))
            return std::allocator<T>().allocate(n);
        void* block = std::aligned_alloc(kLargePage, RoundedBytes(n));
        if (block == nullptr)
            throw std::bad_alloc();
        // Advice only: a kernel without large pages for this process leaves the block as it is.
        ::madvise(block, RoundedBytes(n), MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept
    {
        if (!IsLarge(n))
            std::allocator<T>().deallocate(block, n);
        else
            std::free(block);
    }

    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static bool IsLarge(std::size_t n) { return n >= kLargePage / sizeof(T); }
    static std::size_t RoundedBytes(std::size_t n) { return (n * sizeof(T) + kLargePage - 1) / kLargePage * kLargePage; }
};
