#include "analysis/BData.h"

#include <algorithm>

BData::~BData()
{
    JDEntry::DeleteChain(entries);
    for (BDataItem& item : items)
        JDEntry::DeleteChain(item.entries);
    delete payload;
}

void BData::SetEntry(JDEntry* chain)
{
    if (chain == entries)
        return;
    JDEntry::DeleteChain(entries);
    entries = chain;
}

void BData::AppendItem(std::int32_t code, JDEntry* chain, std::int32_t offset)
{
    const std::int32_t floor = items.empty() ? static_cast<std::int32_t>(start) : items.back().offset;
    offset = std::min(std::max(offset, floor), static_cast<std::int32_t>(end));
    items.push_back({code, chain, offset});
}

void BData::InsertItem(std::size_t index, std::int32_t code, JDEntry* chain, std::int32_t offset)
{
    index = std::min(index, items.size());
    const std::int32_t low = index == 0 ? static_cast<std::int32_t>(start) : items[index - 1].offset;
    const std::int32_t high = index == items.size() ? static_cast<std::int32_t>(end) : items[index].offset;
    offset = std::min(std::max(offset, low), std::max(low, high));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), {code, chain, offset});
}

bool BData::SetItem(std::size_t index, std::int32_t code, JDEntry* chain)
{
    if (index >= items.size())
        return false;
    BDataItem& item = items[index];
    item.code = code;
    if (chain != item.entries) {
        JDEntry::DeleteChain(item.entries);
        item.entries = chain;
    }
    return true;
}

std::uint32_t BData::GetHeadLength() const
{
    if (items.empty())
        return end - start;
    return static_cast<std::uint32_t>(items.front().offset) - start;
}

BData* NewBData()
{
    return new BData();
}

void FreeNodeTree(BData* node)
{
    // Each node owns its next node and its next alternative. The sequence is walked in a loop (long
    // sentences make long chains); alternatives, which are few, recurse.
    while (node != nullptr) {
        BData* next = node->next;
        FreeNodeTree(node->alternative);
        delete node;
        node = next;
    }
}

void UnlinkNext(BData* previous, BData* node)
{
    if (node == nullptr)
        return;
    if (previous != nullptr)
        previous->next = node->next;
    node->next = nullptr;
}
