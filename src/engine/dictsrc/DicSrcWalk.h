#pragma once

#include "dictsrc/DicSrcArea.h"

#include <cstdint>
#include <vector>

// Walking and growing the chains and code lists of a parse area, shared by the store, the text
// writer and the checking compiler. A chain head is {count, first}; a record's link word (offset
// 0, offset 2 in the link pool) names the next member. Walks stop after as many members as the
// pool holds, so a damaged chain never loops.

namespace dicsrc {

// The members of the chain whose head lies at head, in order.
inline std::vector<int> ChainMembers(const DicSrcArea* area, DicSrcPool pool, std::size_t head)
{
    std::vector<int> members;
    const int capacity = dicsrc_pool_count(pool);
    const int count = dicsrc_get(area, head);
    int current = dicsrc_get_i16(area, head + 2);
    const std::size_t linkAt = pool == DICSRC_LINKS ? link::kNext : 0;
    for (int i = 0; i < count && current > 0 && current < capacity; ++i) {
        members.push_back(current);
        current = dicsrc_get_i16(area, dicsrc_record(pool, current) + linkAt);
    }
    return members;
}

// The values of the code list whose head lies at head.
inline std::vector<std::uint16_t> ListValues(const DicSrcArea* area, std::size_t head)
{
    std::vector<std::uint16_t> values;
    for (int index : ChainMembers(area, DICSRC_LINKS, head))
        values.push_back(dicsrc_get(area, dicsrc_record(DICSRC_LINKS, index) + link::kValue));
    return values;
}

// A new zeroed record appended at the end of the chain at head; 0 when the pool is exhausted.
inline int AppendRecord(DicSrcArea* area, DicSrcPool pool, std::size_t head)
{
    const int index = dicsrc_pool_alloc(area, pool);
    if (index != 0)
        dicsrc_list_insert(area, pool, head, 9999, index);
    return index;
}

// The block offset of a pool record, 0 for an index outside the pool.
inline std::size_t At(DicSrcPool pool, int index)
{
    return dicsrc_record(pool, index);
}

}  // namespace dicsrc
