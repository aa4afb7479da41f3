/*
 * Manages the life of analysis nodes: recycled storage, the entry chains a node holds, its item
 * list, and the links that join nodes into positions and sequences. Chains are raw pointers that
 * items do not release by themselves, so a held pointer has to be let go before it is overwritten
 * or its item erased. CopyFields empties the target and copies all but entries; CopyFrom then adds
 * the chains. Reordering alternatives flattens a position into a vector, edits it and relinks it,
 * because the position's next link must end up on whichever node comes first. The dump functions
 * only read.
 */
#include "analysis/BData.h"

#include "base/FreeBlockCache.h"
#include "codes/CodeLabel.h"

#include <algorithm>

namespace {

// A long sentence's result holds some hundred nodes, its alternatives included.
using NodeBlocks = FreeBlockCache<sizeof(BData), 1024>;
// The item arrays of the nodes that have items.
constexpr std::size_t kItemRoomBytes = sizeof(BDataItem) * BData::kItemRoom;
using ItemBlocks = FreeBlockCache<kItemRoomBytes, 1024>;

}  // namespace

// The byte count alone picks the source: MakeItemRoom reserves exactly kItemRoom items, which
// matches kItemRoomBytes, while an eleventh item makes the vector ask for a larger array from the
// general allocator.
void* TakeItemStorage(std::size_t bytes)
{
    return bytes == kItemRoomBytes ? ItemBlocks::Take() : ::operator new(bytes);
}

// A vector gives back the size it asked for, so this test sends each block to the source it came
// from; both functions must keep the same condition.
void GiveItemStorage(void* block, std::size_t bytes) noexcept
{
    if (bytes == kItemRoomBytes)
        ItemBlocks::Give(block);
    else
        ::operator delete(block);
}

void* BData::operator new(std::size_t size)
{
    return NodeBlocks::New(size);
}

void BData::operator delete(void* block, std::size_t size) noexcept
{
    NodeBlocks::Delete(block, size);
}

// Frees what the node holds but follows neither next nor nextAlternative, so a single node can be
// deleted once its neighbours are unlinked; whole trees go through FreeNodeTree.
BData::~BData()
{
    ReleaseEntries();
    delete payload;
}

namespace {

// The node holds its chains through const pointers (they may be shared copies); letting go of one
// is the node's to do.
void LetGoOf(const JDEntry* chain)
{
    JDEntry::DeleteChain(const_cast<JDEntry*>(chain));
}

}  // namespace

void BData::ReleaseEntry()
{
    LetGoOf(entry);
    entry = nullptr;
}

void BData::SetEntry(const JDEntry* chain)
{
    // Without this test the node would let go of the very chain it is about to keep.
    if (chain == entry)
        return;
    LetGoOf(entry);
    entry = chain;
}

void BData::ReleaseEntries()
{
    // A node of several words holds its head's chain as its first item as well when the chain is a
    // shared one: it lets go of both holds at once.
    if (entry != nullptr && !items.empty() && items.front().entry == entry) {
        JDEntry::DeleteChain(const_cast<JDEntry*>(entry), 2);
        entry = nullptr;
        // Cleared so that the loop below does not let go of the same chain once more.
        items.front().entry = nullptr;
    }
    ReleaseEntry();
    for (BDataItem& item : items) {
        LetGoOf(item.entry);
        item.entry = nullptr;
    }
}

// The result is stored back because it may be a different chain; pointers into the old chain taken
// before the call should be fetched again.
JDEntry* BData::OwnEntry()
{
    JDEntry* own = JDEntry::OwnChain(entry);
    entry = own;
    return own;
}

JDEntry* BData::OwnItemEntry(std::size_t index)
{
    if (index >= items.size())
        return nullptr;
    JDEntry* own = JDEntry::OwnChain(items[index].entry);
    items[index].entry = own;
    return own;
}

void BData::AppendItem(std::int32_t code, const JDEntry* chain, std::int32_t offset)
{
    // With start 10, end 20 and the last item at 14, an offset of 12 becomes 14 and one of 25
    // becomes 20.
    const std::int32_t floor = items.empty() ? static_cast<std::int32_t>(start) : items.back().offset;
    offset = std::min(std::max(offset, floor), static_cast<std::int32_t>(end));
    MakeItemRoom();
    items.push_back({code, chain, offset});
}

void BData::InsertItem(std::size_t index, std::int32_t code, const JDEntry* chain, std::int32_t offset)
{
    if (index > items.size())
        return;
    const std::int32_t low = index == 0 ? static_cast<std::int32_t>(start) : items[index - 1].offset;
    const std::int32_t high = index == items.size() ? static_cast<std::int32_t>(end) : items[index].offset;
    // Between neighbours at 12 and 18, an offset of 5 becomes 12 and one of 30 becomes 18. The
    // inner max keeps the range from turning over: with low 15 and high 12 the result is 15.
    offset = std::min(std::max(offset, low), std::max(low, high));
    MakeItemRoom();
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), {code, chain, offset});
}

void BData::InsertItemAt(std::size_t index, std::int32_t code, const JDEntry* chain)
{
    if (index > items.size())
        return;
    // The new item starts where the item it pushes back starts, or at the node's end, so its own
    // text is empty and no other item's text changes.
    const std::int32_t offset = index == items.size() ? static_cast<std::int32_t>(end) : items[index].offset;
    InsertItem(index, code, chain, offset);
}

void BData::InsertItemCopy(std::size_t index, std::int32_t code, const JDEntry* source)
{
    // Tested before the copy is made: InsertItem refuses a bad index without taking the chain, and
    // the new entry would then have no owner.
    if (index > items.size())
        return;
    InsertItemAt(index, code, source != nullptr ? new JDEntry(*source) : nullptr);
}

void BData::AppendBareItem(std::int32_t code)
{
    InsertItemAt(items.size(), code, nullptr);
}

bool BData::SetItem(std::size_t index, std::int32_t code, const JDEntry* chain)
{
    if (index >= items.size())
        return false;
    BDataItem& item = items[index];
    item.code = code;
    if (chain != item.entry) {
        LetGoOf(item.entry);
        item.entry = chain;
    }
    return true;
}

bool BData::SetItemCopy(std::size_t index, std::int32_t code, const JDEntry* source)
{
    // As in InsertItemCopy, a refused index must be caught before the copy exists.
    if (index >= items.size())
        return false;
    return SetItem(index, code, source != nullptr ? new JDEntry(*source) : nullptr);
}

int BData::FindItem(std::int32_t code) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code)
            return static_cast<int>(i);
    return -1;
}

// The other offsets stay, so the removed item's text passes to the item before it, or to the head
// for index 0: of items at 12, 15 and 18, dropping the second makes the first run from 12 to 18.
std::int32_t BData::RemoveItem(std::size_t index)
{
    if (index >= items.size())
        return 0;
    const std::int32_t code = items[index].code;
    LetGoOf(items[index].entry);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return code;
}

void BData::RemoveItems(std::size_t i, std::size_t j)
{
    if (i > j)
        return;
    // Each removal moves the next item down to i, so k only counts. With five items, i = 3 and j =
    // 9, two are removed and the size test ends the loop.
    for (std::size_t k = i; k <= j && i < items.size(); ++k)
        RemoveItem(i);
}

std::uint32_t BData::GetHeadLength() const
{
    if (items.empty())
        return end - start;
    return static_cast<std::uint32_t>(items.front().offset) - start;
}

void BData::CopyFields(const BData& source)
{
    if (&source == this)
        return;
    // Must come before items.clear(), which would drop the item pointers without letting go of
    // their chains.
    ReleaseEntries();
    subResult = nullptr;
    nextAlternative = nullptr;
    next = nullptr;
    flags = source.flags;
    start = source.start;
    end = source.end;
    anchor = source.anchor;
    category = source.category;
    segmentIndex = source.segmentIndex;
    kind = source.kind;
    headTag = source.headTag;
    cost = source.cost;
    items.clear();
    if (!source.items.empty())
        MakeItemRoom();
    for (const BDataItem& item : source.items)
        items.push_back({item.code, nullptr, item.offset});
    delete payload;
    payload = source.payload != nullptr ? source.payload->Clone() : nullptr;
}

BData& BData::CopyFrom(const BData& source)
{
    // Needed besides the test in CopyFields: that one would return early, and the lines below
    // would then take further holds on the node's own chains.
    if (&source == this)
        return *this;
    CopyFields(source);
    // CopyFields has left every entry pointer null and made one item for each of source's, so
    // these assignments overwrite no held chain and the indexes match.
    entry = JDEntry::ShareChain(source.entry);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].entry = JDEntry::ShareChain(source.items[i].entry);
    return *this;
}

void BData::Absorb(const BData& other)
{
    // Set before items are appended, since AppendItem lowers offsets to end: with an old end of
    // 10, an item of other at 14 would land at 10.
    end = other.end;
    if (items.size() == 1 && (flags & kPlaceholderItem)) {
        RemoveItem(0);
        flags &= ~static_cast<std::uint32_t>(kPlaceholderItem);
    }
    // Only items are taken over. The text of other's head gets no item of its own and falls to
    // this node's last item, or to its head when it has none.
    for (const BDataItem& item : other.items)
        AppendItem(item.code, JDEntry::CloneChain(item.entry), item.offset);
}

void BData::AbsorbIntoAlternatives(const BData& other)
{
    Absorb(other);
    for (BData* alternative = nextAlternative; alternative != nullptr; alternative = alternative->nextAlternative) {
        BData* last = alternative;
        // An alternative can be a sequence of its own; extending any node but its last would
        // overlap the nodes after it.
        while (last->next != nullptr)
            last = last->next;
        last->Absorb(other);
    }
}

namespace {

// Relinks a position's chain from a list, the first node carrying the position's next link.
void LinkPosition(BData* predecessor, std::vector<BData*>& chain, BData* positionNext)
{
    // The former first node may now stand later in the chain, so next is cleared on all of them
    // before the front gets the kept link. The list must not be empty.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->nextAlternative = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        chain[i]->next = nullptr;
    }
    chain.front()->next = positionNext;
    predecessor->next = chain.front();
}

std::vector<BData*> ChainOf(BData* first)
{
    std::vector<BData*> chain;
    for (BData* node = first; node != nullptr; node = node->nextAlternative)
        chain.push_back(node);
    return chain;
}

// An anchor that is not on the chain counts like a null one: node goes to the front. For a chain
// A, B, C and anchor B the result is A, B, node, C.
void PlaceAfter(std::vector<BData*>& chain, BData* anchorNode, BData* node)
{
    auto at = std::find(chain.begin(), chain.end(), anchorNode);
    chain.insert(anchorNode == nullptr || at == chain.end() ? chain.begin() : at + 1, node);
}

}  // namespace

void BData::MoveAlternative(BData* predecessor, BData* anchorNode, BData* node)
{
    if (predecessor == nullptr || predecessor->next == nullptr || node == nullptr || anchorNode == node)
        return;
    std::vector<BData*> chain = ChainOf(predecessor->next);
    const auto at = std::find(chain.begin(), chain.end(), node);
    if (at == chain.end())
        return;
    // Read before the erase, because node may itself be the first one, which carries this link.
    BData* positionNext = chain.front()->next;
    chain.erase(at);
    PlaceAfter(chain, anchorNode, node);
    LinkPosition(predecessor, chain, positionNext);
}

void BData::InsertAlternative(BData* predecessor, BData* anchorNode, BData* node)
{
    if (predecessor == nullptr || predecessor->next == nullptr || node == nullptr)
        return;
    std::vector<BData*> chain = ChainOf(predecessor->next);
    // A node already listed is left where it is; linking it a second time would close the chain
    // into a loop.
    if (std::find(chain.begin(), chain.end(), node) != chain.end())
        return;
    BData* positionNext = chain.front()->next;
    PlaceAfter(chain, anchorNode, node);
    LinkPosition(predecessor, chain, positionNext);
}

BData* NewBData()
{
    return new BData();
}

void FreeNodeTree(BData* node)
{
    // The sequence is walked in a loop (long sentences make long chains); alternatives, which are
    // few, recurse.
    while (node != nullptr) {
        // Both links are used before the delete, as the node's memory is gone afterwards.
        BData* next = node->next;
        FreeNodeTree(node->nextAlternative);
        delete node;
        node = next;
    }
}

BData* CloneBData(const BData& source)
{
    BData* node = NewBData();
    node->CopyFrom(source);
    return node;
}

BData* CloneNodeTree(const BData* node)
{
    // Loops along the sequence for the same reason as FreeNodeTree.
    BData* first = nullptr;
    // Null until the first copy exists; that copy becomes the result, and later ones are hung on
    // the copy before them.
    BData* last = nullptr;
    for (; node != nullptr; node = node->next) {
        BData* copy = CloneBData(*node);
        copy->nextAlternative = CloneNodeTree(node->nextAlternative);
        (last == nullptr ? first : last->next) = copy;
        last = copy;
    }
    return first;
}

// previous has to be the node just before node. When it is null, a caller that still needs the
// nodes after node must read node->next first, as the link is cleared here.
void UnlinkNext(BData* previous, BData* node)
{
    if (node == nullptr)
        return;
    if (previous != nullptr)
        previous->next = node->next;
    node->next = nullptr;
}

void TakeNext(BData* target, BData* source)
{
    if (target != nullptr)
        target->next = source->next;
    source->next = nullptr;
}

void TakeNextAlternative(BData* target, BData* source)
{
    if (target != nullptr)
        target->nextAlternative = source->nextAlternative;
    source->nextAlternative = nullptr;
}

// For a null node the answer is the chain's last node, whose link is null.
BData* FindPreviousAlternative(BData* head, const BData* node)
{
    if (head == nullptr || node == head)
        return nullptr;
    for (BData* at = head; at != nullptr; at = at->nextAlternative)
        if (at->nextAlternative == node)
            return at;
    return nullptr;
}

AlternativeCollector::AlternativeCollector(BData* node)
{
    if (node == nullptr)
        return;
    // Only the first node's next is taken; an alternative's own next stays on it, so its sequence
    // moves with it.
    m_next = node->next;
    node->next = nullptr;
    while (node != nullptr) {
        BData* following = node->nextAlternative;
        node->nextAlternative = nullptr;
        m_nodes.push_back(node);
        node = following;
    }
}

AlternativeCollector::~AlternativeCollector()
{
    if (!m_nodes.empty())
        Finish();
}

bool AlternativeCollector::Delete(std::size_t i)
{
    if (i >= m_nodes.size())
        return false;
    // This frees the node's alternatives too. The constructor has cut those links, but a node
    // passed to Add must come without alternatives or they are deleted with it.
    FreeNodeTree(m_nodes[i]);
    m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

BData* AlternativeCollector::Finish()
{
    if (m_nodes.empty())
        return nullptr;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->nextAlternative = i + 1 < m_nodes.size() ? m_nodes[i + 1] : nullptr;
    BData* first = m_nodes.front();
    // Overwrites whatever next the first node had, with null when neither the constructor nor
    // SetNext supplied a link.
    first->next = m_next;
    m_next = nullptr;
    m_nodes.clear();
    return first;
}

namespace {

// The text between two offsets, cut at the end of text (a node may reach past a shorter text).
std::string TextBetween(const std::string& text, std::uint32_t from, std::uint32_t to)
{
    // from is cut first so that the range given to clamp is never reversed: in a text of 10 bytes,
    // 8 to 14 gives the last two bytes and 12 to 14 gives nothing.
    from = std::min<std::uint32_t>(from, static_cast<std::uint32_t>(text.size()));
    to = std::clamp<std::uint32_t>(to, from, static_cast<std::uint32_t>(text.size()));
    return text.substr(from, to - from);
}

void WriteWord(std::ostream& out, const std::string& word, const JDEntry* entry, unsigned options)
{
    out << word;
    if (!(options & kDumpHeadwords))
        return;
    std::string headword;
    if (entry != nullptr)
        JDEntry::ToText(*entry, headword, 8);
    else
        headword = word;
    out << '[' << headword << ']';
}

}  // namespace

void DumpNode(std::ostream& out, const BData& node, const std::string& text, unsigned options)
{
    WriteWord(out, TextBetween(text, node.start, node.start + node.GetHeadLength()), node.entry, options);
    if (node.category == 0xE0)
        out << "(SYM)";
    else
        out << '(' << RelationLabel(node.category, 0) << ')';
    for (std::size_t k = 0; k < node.items.size(); ++k) {
        const BDataItem& item = node.items[k];
        const std::uint32_t to = k + 1 < node.items.size() ? static_cast<std::uint32_t>(node.items[k + 1].offset) : node.end;
        out << '/';
        WriteWord(out, TextBetween(text, static_cast<std::uint32_t>(item.offset), to), item.entry, options);
        out << '(' << RelationLabel(item.code, 0) << ')';
        if (item.entry != nullptr && item.entry->origin.kind == 6)
            out << "[?]";
    }
    if (node.cost != 0)
        out << "[Cost=" << node.cost << ']';
    static constexpr struct {
        std::uint32_t bit;
        const char* label;
    } kLabels[] = {{BData::kOwnEntry, "[L]"},       {BData::kReanalyse, "[?]"},      {BData::kTrimmed, "[T]"},
                   {BData::kSegmentEnd, "[TD]"},    {BData::kCallerSegment, "[TT]"}, {BData::kMorphMark, "[M]"}};
    for (const auto& label : kLabels)
        if (node.flags & label.bit)
            out << label.label;
}

// Nodes that follow an alternative through its own next are not printed.
void DumpNodeTree(std::ostream& out, const BData* head, const std::string& text, unsigned options)
{
    out << "--\n";
    for (const BData* position = head; position != nullptr; position = position->next) {
        DumpNode(out, *position, text, options);
        for (const BData* alternative = position->nextAlternative; alternative != nullptr;
             alternative = alternative->nextAlternative) {
            out << ' ';
            DumpNode(out, *alternative, text, options);
        }
        out << '\n';
    }
    out << "--\n";
}
