/*
 * Hands out memory by moving a mark forward through malloc'ed blocks, which form one linked list
 * per chain in a process-wide array. Alloc takes from a chain's last block and hangs on a new one
 * when the request doesn't fit. Single pieces can't be given back: FreeChain releases the whole
 * chain, and its pointers become invalid.
 */
#include "modules/markup/CSpPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

struct Block
{
    Block* pNext = nullptr;
    uint8_t* pMemory = nullptr;
    size_t nSize = 0;
    size_t nFree = 0;
};

struct Chain
{
    Block* pFirst = nullptr;
    Block* pCurrent = nullptr;
};

Chain g_chains[CSpPool::kChains];

Block* MakeBlock(size_t size)
{
    auto* block = new (std::nothrow) Block;
    if (block == nullptr) return nullptr;
    block->pMemory = static_cast<uint8_t*>(std::malloc(size));
    if (block->pMemory == nullptr) {
        delete block;
        return nullptr;
    }
    block->nSize = size;
    block->nFree = size;
    return block;
}

// Offsets are enough here because malloc'ed memory starts suitably aligned. With 10 bytes used and
// an alignment of 8 the result is (8 - 2) % 8 = 6; with 16 used the outer remainder turns 8 into
// 0.
size_t Padding(const Block& block, size_t align)
{
    const size_t used = block.nSize - block.nFree;
    return (align - used % align) % align;
}

bool ValidChain(int chain) { return chain >= 0 && chain < CSpPool::kChains; }

}  // namespace

void* CSpPool::Alloc(size_t size, int chain)
{
    // The limit keeps the rounding below and the later sum with the padding from wrapping around.
    if (!ValidChain(chain) || size > SIZE_MAX / 2) return nullptr;
    size = (size + 1) & ~size_t{1};
    // Records (8 bytes and more) start at pointer alignment; short texts only at even offsets.
    const size_t align = size >= 8 ? alignof(void*) : 2;
    Chain& c = g_chains[chain];
    if (c.pCurrent == nullptr || c.pCurrent->nFree < size + Padding(*c.pCurrent, align)) {
        // A request above 4096 bytes gets a block of just its size and fills it. The rest of the
        // previous block is given up.
        const size_t blockSize = size <= kBlockSize ? kBlockSize : size;
        if (c.pFirst == nullptr) {
            Block* block = MakeBlock(blockSize);
            if (block == nullptr) return nullptr;
            c.pFirst = c.pCurrent = block;
        } else {
            // Blocks are only ever added at the end, so the current block is the last one.
            Block* block = MakeBlock(blockSize);
            // Nothing has been linked yet, so a failure leaves the chain as it was.
            if (block == nullptr) return nullptr;
            c.pCurrent->pNext = block;
            c.pCurrent = block;
        }
    }
    Block& b = *c.pCurrent;
    b.nFree -= Padding(b, align);
    uint8_t* memory = b.pMemory + (b.nSize - b.nFree);
    b.nFree -= size;
    // A request for 0 bytes owns no byte to clear; the next request may get the same address.
    if (size > 0) memory[0] = 0;
    return memory;
}

void CSpPool::FreeChain(int chain)
{
    if (!ValidChain(chain)) return;
    Chain& c = g_chains[chain];
    for (Block* block = c.pFirst; block != nullptr;) {
        // Read before the block that holds it is deleted.
        Block* next = block->pNext;
        std::free(block->pMemory);
        delete block;
        block = next;
    }
    c.pFirst = c.pCurrent = nullptr;
}

int32_t CSpPool::BlockCount(int chain)
{
    if (!ValidChain(chain)) return 0;
    int32_t n = 0;
    for (const Block* block = g_chains[chain].pFirst; block != nullptr; block = block->pNext) ++n;
    return n;
}

size_t CSpPool::CurrentBlockSize(int chain)
{
    return ValidChain(chain) && g_chains[chain].pCurrent != nullptr ? g_chains[chain].pCurrent->nSize : 0;
}

size_t CSpPool::CurrentBlockFree(int chain)
{
    return ValidChain(chain) && g_chains[chain].pCurrent != nullptr ? g_chains[chain].pCurrent->nFree : 0;
}

void* SpPoolAlloc(size_t size, int chain) { return CSpPool::Alloc(size, chain); }
void* SpPoolAlloc(size_t size) { return CSpPool::Alloc(size, 0); }
void SpPoolFreeChain(int chain) { CSpPool::FreeChain(chain); }
void SpPoolFreeChain() { CSpPool::FreeChain(0); }
