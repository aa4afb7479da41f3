#pragma once

#include "modules/markup/CSpVector.h"

#include <cstdint>
#include <new>

// Compares two names byte by byte as unsigned bytes: -1 when stored sorts first, 1 when it sorts
// last, 0 when both end together. Mode 1 folds ASCII lower-case letters to upper case first; mode 0
// compares them as they are. A null text sorts before every other.
int SgmlCompareNames(const char* stored, const char* key, int mode);

// An unbalanced binary search tree. Removal only marks a node; the embedded index keeps, in
// insertion order, the address of every node's value slot. Instances give the order (Compare).
// Not thread-safe.
template <class T>
class CSimpleBinTree : public virtual CSpObj
{
public:
    struct Node
    {
        Node* pLeft = nullptr;
        Node* pRight = nullptr;
        T value;
        uint8_t byRemoved = 0;
    };

    CSimpleBinTree() = default;
    CSimpleBinTree(const CSimpleBinTree&) = delete;
    CSimpleBinTree& operator=(const CSimpleBinTree&) = delete;
    ~CSimpleBinTree() override { FreeNodes(); }

    // -1, 0 or 1 as stored sorts before, with or after key.
    virtual int Compare(const T& stored, const T& key, int mode) const = 0;

    // When key is present: clears its removed mark and answers its value slot if returnExisting,
    // else null. Otherwise adds a node holding a copy of key and answers its slot (null when the
    // node could not be made).
    virtual T* Insert(const T& key, bool returnExisting, int mode)
    {
        Node** link = nullptr;
        Node* found = Search(key, mode, link);
        if (found != nullptr) {
            found->byRemoved = 0;
            return returnExisting ? &found->value : nullptr;
        }
        Node* node = MakeNode(key);
        if (node == nullptr) return nullptr;
        *link = node;
        m_index.Add(&node->value);
        return &node->value;
    }
    virtual T* Add(const T& key, int mode) { return Insert(key, false, mode); }
    virtual T* FindOrAdd(const T& key, int mode) { return Insert(key, true, mode); }
    // Like Insert, but on a hit stores key in place of the old value, which goes to *old when given.
    virtual T* Set(const T& key, T* old, int mode)
    {
        Node** link = nullptr;
        Node* found = Search(key, mode, link);
        if (found == nullptr) return Insert(key, true, mode);
        if (old != nullptr) *old = found->value;
        StoreOver(found->value, key);
        found->byRemoved = 0;
        return &found->value;
    }
    // -1 when no node matches, 1 when it is already removed, else marks it removed and answers 0.
    virtual int Remove(const T& key, int mode)
    {
        Node** link = nullptr;
        Node* found = Search(key, mode, link);
        if (found == nullptr) return -1;
        if (found->byRemoved) return 1;
        found->byRemoved = 1;
        return 0;
    }
    virtual int Reserved() { return 0; }
    // Frees every node; the index is emptied and keeps its array.
    virtual void Clear()
    {
        FreeNodes();
        m_root = nullptr;
        m_index.RemoveAll();
    }

    // The node holding key (removed nodes included) or null; link receives the place where a new
    // node for key is to be hung.
    Node* Search(const T& key, int mode, Node**& link)
    {
        link = &m_root;
        Node* node = m_root;
        while (node != nullptr) {
            const int c = Compare(node->value, key, mode);
            if (c == 0) return node;
            link = c < 0 ? &node->pRight : &node->pLeft;
            node = *link;
        }
        return nullptr;
    }
    // The value slot of key when present and not removed, else null.
    T* Find(const T& key, int mode)
    {
        Node** link = nullptr;
        Node* found = Search(key, mode, link);
        return (found != nullptr && !found->byRemoved) ? &found->value : nullptr;
    }
    const CBtIndex<T*>& GetIndex() const { return m_index; }

protected:
    // Builds a node's value from a key; instances that own parts of their values override it.
    virtual Node* MakeNode(const T& key) { return new (std::nothrow) Node{nullptr, nullptr, key, 0}; }
    virtual void StoreOver(T& slot, const T& key) { slot = key; }
    // Called for each node's value just before the node is freed.
    virtual void ReleaseValue(T&) {}
    // Frees every node without recursion: trees are unbalanced and may be as deep as they are long.
    void FreeNodes()
    {
        if (m_root == nullptr) return;
        CSpVector<Node*> pending;
        pending.Add(m_root);
        while (pending.GetCount() > 0) {
            Node* node = pending[pending.GetCount() - 1];
            pending.RemoveLast();
            if (node->pLeft != nullptr) pending.Add(node->pLeft);
            if (node->pRight != nullptr) pending.Add(node->pRight);
            ReleaseValue(node->value);
            delete node;
        }
        m_root = nullptr;
    }

    Node* m_root = nullptr;
    CBtIndex<T*> m_index;
};
