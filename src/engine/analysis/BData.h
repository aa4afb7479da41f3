#pragma once

#include "entry/JDEntry.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct PhraseNode;
struct BDataItem;

// The storage of nodes' items: an array of the room a node makes for its first item, which most
// nodes never outgrow, comes from the blocks that earlier nodes of the thread gave back
// (FreeBlockCache); arrays of other sizes from the general allocator.
void* TakeItemStorage(std::size_t bytes);
void GiveItemStorage(void* block, std::size_t bytes) noexcept;

template <typename T>
struct BDataItemAllocator {
    using value_type = T;

    BDataItemAllocator() = default;
    template <typename U>
    BDataItemAllocator(const BDataItemAllocator<U>&) noexcept  // NOLINT(google-explicit-constructor): rebinding
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(TakeItemStorage(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { GiveItemStorage(block, n * sizeof(T)); }

    template <typename U>
    bool operator==(const BDataItemAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The payload a stage hangs on an analysis node while it works on it.
class BDataWD {
public:
    virtual ~BDataWD() = default;
    // A new copy of the payload; the caller owns it.
    virtual BDataWD* Clone() const = 0;
};

// One item of a node: a code, a held entry chain and where in the node's text it starts. The item's
// text runs to the next item's offset, the last item's to the node's end.
struct BDataItem {
    std::int32_t code = 0;
    const JDEntry* entry = nullptr;
    std::int32_t offset = 0;
};

// The analysis node of the translation pipeline: one stretch of the analysed text with its head
// entry and items. A sequence links positions through next; further readings of one position hang
// from its first node through nextAlternative, and only that first node carries next. A node owns its
// payload and holds its head entry chain and its items' entry chains: a chain is the node's own or a
// shared copy that other nodes hold too (JDEntry::SharedCopy), so the chains are read through const
// pointers and a stage that changes one asks OwnEntry or OwnItemEntry for it. FreeNodeTree and
// CloneNodeTree treat a node with everything reachable from it as one tree. Byte offsets count into
// the analysed text. Not copyable (CopyFrom and CloneBData make copies with fresh entries).
struct BData {
    enum Flag : std::uint32_t {
        kOwnEntry = 0x4,         // the morphology built the head's entry for the node
        kReanalyse = 0x80,       // a span the morphological analyzer analyses again
        kTrimmed = 0x100,
        kSegmentEnd = 0x200,     // ends where caller segment segmentIndex ends
        kCallerSegment = 0x400,  // the closing node appended after a caller's segmentation
        kPlaceholderItem = 0x800,  // the single item is a placeholder that Absorb drops
        kBracketNoun = 0x40000,  // an unmatched bracket made a noun
        kMorphMark = 0x400000,
        kQuotePhrase = 0x10000000,  // a bracket phrase made of text in corner brackets
    };

    BData() = default;
    ~BData();
    BData(const BData&) = delete;
    BData& operator=(const BData&) = delete;

    // Every analysed sentence makes and frees its nodes by the hundred: their storage comes from
    // the blocks that earlier nodes of the thread gave back (FreeBlockCache).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    PhraseNode* subResult = nullptr;  // a bracket phrase's content tree, kept by the child analyzer
    std::int32_t anchor = -1;
    BDataWD* payload = nullptr;
    BData* nextAlternative = nullptr;
    BData* next = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t category = 0;
    std::int32_t segmentIndex = 0;
    std::int32_t kind = 0;
    std::int32_t symbolForms = 0;  // a symbol node's form bits (kind then holds the symbol type)
    std::uint32_t headTag = 0;
    const JDEntry* entry = nullptr;
    std::vector<BDataItem, BDataItemAllocator<BDataItem>> items;
    std::int32_t cost = 0;

    // Whether the node is text in corner brackets (「...」, 『...』) analysed as one phrase.
    bool IsQuotePhrase() const { return subResult != nullptr && (flags & kQuotePhrase) != 0; }

    // Entries. A chain given to the node is held by it from then on.
    void ReleaseEntry();
    // Replaces the head entry chain, releasing the old one (unless it is the same chain).
    void SetEntry(const JDEntry* chain);
    // Deletes the head's and every item's entry chain; the items stay.
    void ReleaseEntries();
    // The head entry chain as the node's own to change: a chain shared with other holders is
    // replaced by a copy first. Null without a chain.
    JDEntry* OwnEntry();
    // OwnEntry for item index's chain; null for a bad index.
    JDEntry* OwnItemEntry(std::size_t index);

    // Items. Offsets are clamped into order, never refused; a bad index changes nothing.
    // Appends an item; its offset is raised to the last item's offset (the node's start when there is
    // none) and lowered to the node's end.
    void AppendItem(std::int32_t code, const JDEntry* chain, std::int32_t offset);
    // Inserts an item at index (nothing past the item count, and chain is then not taken); its offset
    // is clamped between its neighbours' (the node's start and end at the ends).
    void InsertItem(std::size_t index, std::int32_t code, const JDEntry* chain, std::int32_t offset);
    // InsertItem at the offset of the item now at index (the end at the count).
    void InsertItemAt(std::size_t index, std::int32_t code, const JDEntry* chain);
    // InsertItemAt with a fresh copy of the single entry (null for null).
    void InsertItemCopy(std::size_t index, std::int32_t code, const JDEntry* entry);
    // An item without entry at the end.
    void AppendBareItem(std::int32_t code);
    // Sets item index's code and, when chain differs from the item's, replaces its chain. False for
    // an index past the items (nothing changes and chain is not taken).
    bool SetItem(std::size_t index, std::int32_t code, const JDEntry* chain);
    bool SetItemCopy(std::size_t index, std::int32_t code, const JDEntry* entry);
    // Index of the first item with code, -1 when none.
    int FindItem(std::int32_t code) const;
    // Removes item index with its entry chain and answers its code; 0 for a bad index.
    std::int32_t RemoveItem(std::size_t index);
    // Removes items i..j; nothing when i > j or i is past the items.
    void RemoveItems(std::size_t i, std::size_t j);
    // From the start to the first item's offset, or the whole length without items.
    std::uint32_t GetHeadLength() const;

    // Copies.
    // Makes this node a copy of source without entries: own entries released, links and subResult
    // cleared, fields copied (not symbolForms), items copied with null entries, payload cloned.
    void CopyFields(const BData& source);
    // CopyFields, then clones of source's head and item entry chains. The clones share the patterns
    // of the entries they copy until one side changes them (JDEntry::ShareChain): the search copies
    // nodes by the ten thousand and seldom changes what it copies.
    BData& CopyFrom(const BData& source);
    // Extends this node over other, which follows it: takes other's end and copies of its items; a
    // single placeholder item (flag 0x800) is dropped first and the flag cleared.
    void Absorb(const BData& other);
    // Absorb on this node and on the last node of the sequence hanging from each alternative.
    void AbsorbIntoAlternatives(const BData& other);

    // Alternative chains of the position after predecessor (the chain at predecessor->next). The
    // node that ends up first carries the position's next link and predecessor points to it.
    // Moves node to just after anchorNode (to the front for null); nothing when it is not on the chain.
    static void MoveAlternative(BData* predecessor, BData* anchorNode, BData* node);
    // Links node into the chain just after anchorNode (at the front for null).
    static void InsertAlternative(BData* predecessor, BData* anchorNode, BData* node);

    void SetNext(BData* node) { next = node; }
    // Room for kItemRoom items is made when the first one comes (most nodes never get one), so
    // that a node with up to that many never moves its items.
    static constexpr std::size_t kItemRoom = 10;
    void MakeItemRoom()
    {
        if (items.capacity() < kItemRoom)
            items.reserve(kItemRoom);
    }
    void SetNextAlternative(BData* node) { nextAlternative = node; }
    BData* GetNextAlternative() const { return nextAlternative; }
};

// A new node as the constructor makes it; the caller sets start, end and category.
BData* NewBData();
// Deletes a node with its whole sequence and every alternative; null is allowed.
void FreeNodeTree(BData* node);
// A new node made by CopyFrom; its links are null.
BData* CloneBData(const BData& source);
// A deep copy of node with everything reachable from it; null for null.
BData* CloneNodeTree(const BData* node);
// previous (when given) takes over node's next link; node's own link is cleared. Frees nothing.
void UnlinkNext(BData* previous, BData* node);
// When target is given it takes source's next (nextAlternative); source's link is cleared.
void TakeNext(BData* target, BData* source);
void TakeNextAlternative(BData* target, BData* source);
// The node on head's alternative chain whose nextAlternative is node; null when node is head or
// not on the chain.
BData* FindPreviousAlternative(BData* head, const BData* node);

// Builds one position from a list of nodes: Take empties a position into the list (keeping its next
// link), Add appends, Finish links the list as an alternative chain carrying the kept next link.
// Destroying a collector with nodes still listed finishes it (the nodes stay linked to each other).
class AlternativeCollector {
public:
    AlternativeCollector() = default;
    // Takes node and its alternatives apart: node's next link is kept and cleared, each
    // nextAlternative cleared, the nodes listed in chain order.
    explicit AlternativeCollector(BData* node);
    ~AlternativeCollector();
    AlternativeCollector(const AlternativeCollector&) = delete;
    AlternativeCollector& operator=(const AlternativeCollector&) = delete;

    void Add(BData* node) { m_nodes.push_back(node); }
    std::vector<BData*>& Nodes() { return m_nodes; }
    void SetNext(BData* next) { m_next = next; }
    // Removes entry i and deletes its node with its sequence (false for a bad index).
    bool Delete(std::size_t i);
    // The first node, linked as described above; null for an empty list. The list is emptied.
    BData* Finish();

private:
    std::vector<BData*> m_nodes;
    BData* m_next = nullptr;
};

// Debug dump options.
enum : unsigned { kDumpHeadwords = 1 };

// One node: head text (with option 1 "[headword]"), "(label)", each item "/text(label)", cost and
// flag labels. Texts outside text are cut at its end.
void DumpNode(std::ostream& out, const BData& node, const std::string& text, unsigned options);
// "--\n", one line per position (alternatives after a blank each), "--\n".
void DumpNodeTree(std::ostream& out, const BData* head, const std::string& text, unsigned options);
