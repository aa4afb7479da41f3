#pragma once

#include <cstddef>
#include <cstdint>

// The process-wide arena of the markup parser: 11 chains of blocks of at least 4096 bytes. A chain
// is released as a whole. Chains in use: 0 DTD parse records, 1 the document parser's token records,
// 2 entity replacement texts, 4 entities, 5 elements, 6 positions and tags. Not thread-safe: one
// parse runs at a time.
class CSpPool
{
public:
    static constexpr int kChains = 11;
    static constexpr size_t kBlockSize = 4096;

    // size bytes (rounded up to even) from chain, the first byte set to 0; null when the memory
    // can't be had or the size is impossible.
    static void* Alloc(size_t size, int chain);
    // Frees every block of chain and empties it.
    static void FreeChain(int chain);
    // The number of blocks a chain holds (for tests and the benchmark).
    static int32_t BlockCount(int chain);
    // The size of the chain's current block (0 when it has none).
    static size_t CurrentBlockSize(int chain);
    // The bytes still free in the chain's current block.
    static size_t CurrentBlockFree(int chain);
};

void* SpPoolAlloc(size_t size, int chain);
void* SpPoolAlloc(size_t size);
void SpPoolFreeChain(int chain);
void SpPoolFreeChain();
