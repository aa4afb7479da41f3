#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <vector>

// The payload a stage hangs on an analysis node while it works on it.
class BDataWD {
public:
    virtual ~BDataWD() = default;
    // A new copy of the payload; the caller owns it.
    virtual BDataWD* Clone() const = 0;
};

// One item of a node: a code, an owned entry chain and where in the node's text it starts.
struct BDataItem {
    std::int32_t code = 0;
    JDEntry* entries = nullptr;
    std::int32_t offset = 0;
};

// The analysis node of the translation pipeline: one stretch of the analysed text with its head
// entry and items, owned through its links (the next node of the sequence and the next alternative at
// the same place). Byte offsets count into the analysed text. Not copyable: a node owns its entries.
struct BData {
    enum Flag : std::uint32_t {
        kReanalyse = 0x80,       // a span the morphological analyzer analyses again
        kTrimmed = 0x100,
        kSegmentEnd = 0x200,     // ends at a segment boundary
        kCallerSegment = 0x400,  // made for a caller's segmentation
    };

    BData() { items.reserve(10); }
    ~BData();
    BData(const BData&) = delete;
    BData& operator=(const BData&) = delete;

    BDataWD* payload = nullptr;
    BData* alternative = nullptr;
    BData* next = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t category = 0;
    std::int32_t kind = 0;
    std::int32_t kind2 = 0;
    std::uint32_t formWord = 0;
    JDEntry* entries = nullptr;
    std::vector<BDataItem> items;
    std::int32_t penalty = 0;
    std::int32_t segment = 0;

    // Replaces the head entry chain, releasing the old one (unless it is the same chain).
    void SetEntry(JDEntry* chain);
    // Appends an item; its offset is raised to the last item's offset (the node's start when there is
    // none) and lowered to the node's end.
    void AppendItem(std::int32_t code, JDEntry* chain, std::int32_t offset);
    // Inserts an item at index (clamped to the item count); its offset is clamped between its
    // neighbours' (the node's start and end at the ends).
    void InsertItem(std::size_t index, std::int32_t code, JDEntry* chain, std::int32_t offset);
    // Sets item index's code and, when chain differs from the item's, replaces its chain. False for
    // an index past the items (nothing changes and chain is not taken).
    bool SetItem(std::size_t index, std::int32_t code, JDEntry* chain);
    // From the start to the first item's offset, or the whole length without items.
    std::uint32_t GetHeadLength() const;
};

// A new node as the constructor makes it; the caller sets start, end and category.
BData* NewBData();
// Deletes a node with its whole sequence and every alternative, recursively; null is allowed.
void FreeNodeTree(BData* node);
// previous (when given) takes over node's next link; node's own link is cleared. Frees nothing.
void UnlinkNext(BData* previous, BData* node);
