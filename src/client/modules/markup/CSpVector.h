#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// Root of the markup containers; it carries no behaviour.
class CSpObj
{
public:
    virtual ~CSpObj() = default;
};

// A growable array whose only virtual operation is Add.
template <class T>
class CVectorBase
{
public:
    virtual ~CVectorBase() = default;
    virtual void Add(const T& element) = 0;
};

// Owns its elements by value. Capacity grows by a third (at least to the size needed), so a vector
// grown one element at a time has the capacities 1, 3, 4, 5, 6, 8, 10, 13 ... Elements are built only
// as they are added: room reserved ahead costs no work (and, for a large array, no memory pages) until
// it is used. An allocation that fails throws std::bad_alloc to the caller. Not thread-safe.
template <class T>
class CSpVector : public CVectorBase<T>
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the storage is plainly aligned");

public:
    CSpVector() = default;
    CSpVector(const CSpVector&) = delete;
    CSpVector& operator=(const CSpVector&) = delete;
    ~CSpVector() override
    {
        RemoveAll();
        ::operator delete(m_pItems);
    }

    void Add(const T& element) override
    {
        if (m_nCount == m_nCapacity) {
            if (m_nCount == INT32_MAX) throw std::bad_alloc();
            // The element may lie in this vector: it is copied before the array moves.
            T copy(element);
            Reserve(m_nCount + 1);
            new (m_pItems + m_nCount) T(std::move(copy));
        } else {
            new (m_pItems + m_nCount) T(element);
        }
        ++m_nCount;
    }
    int32_t GetCount() const { return m_nCount; }
    int32_t GetCapacity() const { return m_nCapacity; }
    // Callers pass an index below GetCount().
    T& operator[](int32_t index) { return m_pItems[index]; }
    const T& operator[](int32_t index) const { return m_pItems[index]; }
    // Drops the last element; callers make sure there is one.
    void RemoveLast()
    {
        --m_nCount;
        m_pItems[m_nCount].~T();
    }
    // Empties the vector; the array is kept.
    void RemoveAll()
    {
        for (int32_t i = 0; i < m_nCount; ++i) m_pItems[i].~T();
        m_nCount = 0;
    }
    // Makes room for at least capacity elements at once, so that a caller who knows the size
    // ahead spares the step-wise growth.
    void SetMinCapacity(int32_t capacity)
    {
        if (capacity > m_nCapacity) Grow(capacity);
    }

private:
    void Reserve(int32_t needed)
    {
        if (needed <= m_nCapacity) return;
        // Counted in 64 bits: a capacity beyond what the count can name is an impossible size.
        int64_t capacity = int64_t{m_nCapacity} + m_nCapacity / 3;
        if (capacity < needed) capacity += needed;
        if (capacity > INT32_MAX) throw std::bad_alloc();
        Grow(static_cast<int32_t>(capacity));
    }
    void Grow(int32_t capacity)
    {
        // A byte size that overflows fails the allocation; it never allocates short.
        if (capacity < 0 || static_cast<size_t>(capacity) > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        T* items = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(capacity)));
        for (int32_t i = 0; i < m_nCount; ++i) {
            new (items + i) T(std::move(m_pItems[i]));
            m_pItems[i].~T();
        }
        ::operator delete(m_pItems);
        m_pItems = items;
        m_nCapacity = capacity;
    }

    T* m_pItems = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;
};

// The segmenters' record vectors: records stored by value.
template <class T>
class CSegVector : public CSpVector<T>
{
};

// A vector of pointers into records kept elsewhere (the trees' index of their value slots).
template <class T>
class CBtIndex : public CSpVector<T>
{
};
