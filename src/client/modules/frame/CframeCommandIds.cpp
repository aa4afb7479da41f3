/*
 * Translates command ids to wx ids and back, trying the kept numbers first, then the fixed blocks,
 * then a table filled on demand. Both directions must test in the same order and with the same
 * limits, or an id would not come back as itself.
 */
#include "modules/frame/CframeCommandIds.h"

#include <map>
#include <mutex>

namespace CframeCommandIds {
namespace {

struct Block {
    unsigned first, last;
    int wxFirst;
};
// 36000-38999 becomes 10000-12999 and 57344-59999 becomes 13000-15655, so the blocks touch without
// overlapping and end below 16000.
constexpr Block kBlocks[] = {{36000, 38999, 10000}, {57344, 59999, 13000}};
constexpr int kStockFirst = 4999, kStockLast = 5999;
constexpr int kWxLimit = 32767;
constexpr int kOverflowFirst = 16000;

struct Overflow {
    std::mutex mutex;
    std::map<unsigned, int> toWx;
    std::map<int, unsigned> fromWx;
};

Overflow& overflow()
{
    static Overflow o;
    return o;
}

// Numbers from 10000 up are not kept, since the blocks and the overflow ids live there.
bool keepsNumber(unsigned id)
{
    return id < static_cast<unsigned>(kStockFirst) ||
           (id > static_cast<unsigned>(kStockLast) && id < 10000u);
}

}  // namespace

int ToWx(unsigned id)
{
    if (keepsNumber(id))
        return static_cast<int>(id);
    for (const auto& block : kBlocks)
        if (id >= block.first && id <= block.last)
            return block.wxFirst + static_cast<int>(id - block.first);
    auto& o = overflow();
    std::lock_guard lock(o.mutex);
    if (auto it = o.toWx.find(id); it != o.toWx.end())
        return it->second;
    // Entries are never removed, so the table's size gives the next unused number: 16000, then
    // 16001. At 32767 the answer is -1 and nothing is stored.
    const int wxId = kOverflowFirst + static_cast<int>(o.toWx.size());
    if (wxId >= kWxLimit)
        return -1;
    o.toWx.emplace(id, wxId);
    o.fromWx.emplace(wxId, id);
    return wxId;
}

std::optional<unsigned> FromWx(int wxId)
{
    // The sign is tested first, because a negative id cast to unsigned would become a huge number.
    if (wxId >= 0 && keepsNumber(static_cast<unsigned>(wxId)))
        return static_cast<unsigned>(wxId);
    for (const auto& block : kBlocks) {
        const int span = static_cast<int>(block.last - block.first);
        if (wxId >= block.wxFirst && wxId <= block.wxFirst + span)
            return block.first + static_cast<unsigned>(wxId - block.wxFirst);
    }
    auto& o = overflow();
    std::lock_guard lock(o.mutex);
    if (auto it = o.fromWx.find(wxId); it != o.fromWx.end())
        return it->second;
    return std::nullopt;
}

}  // namespace CframeCommandIds
