/*
 * Creates and releases the parser's records in arena chains and counts the live ones of each kind.
 * Releasing a record runs its destructor and lowers the count, but gives back no memory by itself;
 * a chain is freed as a whole when its count reaches zero. Pointers into a chain are therefore
 * invalid after the last release.
 */
#include "modules/markup/CSgmlRecords.h"

#include "modules/markup/CSpPool.h"

#include <cstring>
#include <new>

namespace {

constexpr int kEntityTextChain = 2;
constexpr int kEntityChain = 4;
constexpr int kElementChain = 5;
constexpr int kPositionChain = 6;

int32_t g_nElements = 0;
int32_t g_nEntities = 0;
int32_t g_nPositions = 0;
int32_t g_nTags = 0;

// Positions and tags share this chain, so both counts must be zero: deleting the last plain
// position must not free the memory of a tag still in use.
void ReleasePositionChainIfIdle()
{
    if (g_nPositions == 0 && g_nTags == 0) CSpPool::FreeChain(kPositionChain);
}

}  // namespace

bool CSgmlElement::CannotHoldElements() const
{
    if (nContentKind != 1) return true;
    const SGML_GROUP* model = Model();
    // A second token, as in "(#PCDATA|b)", makes the answer false, and so does a content model
    // without any tokens.
    return model != nullptr && model->nType == SGML_GROUP::kReserved && model->pNext == nullptr;
}

CSgmlElement* SgmlAllocElement()
{
    void* memory = CSpPool::Alloc(sizeof(CSgmlElement), kElementChain);
    if (memory == nullptr) return nullptr;
    // Counted only after the allocation succeeded, so a failure can't keep the chain from being
    // freed.
    ++g_nElements;
    return new (memory) CSgmlElement;
}

void SgmlReleaseElement(CSgmlElement* element)
{
    if (element == nullptr) return;
    element->~CSgmlElement();
    if (--g_nElements == 0) CSpPool::FreeChain(kElementChain);
}

CSgmlEntity* SgmlAllocEntity()
{
    void* memory = CSpPool::Alloc(sizeof(CSgmlEntity), kEntityChain);
    if (memory == nullptr) return nullptr;
    ++g_nEntities;
    return new (memory) CSgmlEntity;
}

void SgmlReleaseEntity(CSgmlEntity* entity)
{
    if (entity == nullptr) return;
    entity->~CSgmlEntity();
    if (--g_nEntities == 0) {
        CSpPool::FreeChain(kEntityChain);
        // The replacement texts belong to the entities: with the last one gone nothing refers to
        // them, and repeated imports would otherwise grow the process without end.
        CSpPool::FreeChain(kEntityTextChain);
    }
}

int32_t SgmlLiveElements() { return g_nElements; }
int32_t SgmlLiveEntities() { return g_nEntities; }

void* CSgmlPos::operator new(size_t size)
{
    void* memory = CSpPool::Alloc(size, kPositionChain);
    if (memory == nullptr) throw std::bad_alloc();
    ++g_nPositions;
    return memory;
}

void CSgmlPos::operator delete(void* p)
{
    if (p == nullptr) return;
    --g_nPositions;
    ReleasePositionChainIfIdle();
}

void* CSgmlTag::operator new(size_t size)
{
    void* memory = CSpPool::Alloc(size, kPositionChain);
    if (memory == nullptr) throw std::bad_alloc();
    ++g_nTags;
    return memory;
}

// Reached also when a tag is deleted through a base pointer, because the virtual destructor
// selects the operator of the real type. That keeps the two counts apart.
void CSgmlTag::operator delete(void* p)
{
    if (p == nullptr) return;
    --g_nTags;
    ReleasePositionChainIfIdle();
}
