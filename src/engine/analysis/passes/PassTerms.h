#pragma once

#include "analysis/BData.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Terms that the passes over a node sequence share: categories, item codes, the first pattern of a
// node's entry and the re-linking of one position's alternative chain. A position is the node that
// the sequence's next links reach with the nodes of its nextAlternative chain.

namespace passterms {

constexpr std::int32_t kNoun = 0x10;
constexpr std::int32_t kVerb = 0x21;
constexpr std::int32_t kAdjective = 0x22;
constexpr std::int32_t kAdverb = 0x30;
constexpr std::int32_t kSymbol = 0xE0;

constexpr std::int32_t kComma = 0xC01;   // 特殊助詞カンマ
constexpr std::int32_t kCopula = 0x7001;  // 断定助動詞ダ
constexpr std::int32_t kIgnoreAux = 0xE051;  // __jd_ignore

inline std::int32_t ItemCode(const BData& node, std::size_t i)
{
    return i < node.items.size() ? node.items[i].code : 0;
}

inline std::int32_t LastItemCode(const BData& node)
{
    return node.items.empty() ? 0 : node.items.back().code;
}

inline std::int32_t ParticleClass(std::int32_t code)
{
    return code & 0x0F00;
}

inline bool IsAuxiliaryCode(std::int32_t code)
{
    return (code & 0xF000) != 0;
}

// A symbol node whose kind is a punctuation sign (1 to 6).
inline bool IsPunctuation(const BData& node)
{
    return node.category == kSymbol && node.kind >= 1 && node.kind <= 6;
}

// A node standing for a separately analysed bracket pair.
inline bool IsBracketNode(const BData& node)
{
    return node.subResult != nullptr;
}

inline bool HasFlags(const BData& node, std::uint32_t flags)
{
    return (node.flags & flags) == flags;
}

// Pattern 0 of the node's first entry; null without one.
inline const JDPattern* FirstPattern(const BData& node)
{
    return node.entry != nullptr && !node.entry->patterns.empty() ? &node.entry->patterns[0] : nullptr;
}

// The identification code of that pattern; 0 without one.
inline std::int32_t FirstJspec(const BData& node)
{
    const JDPattern* pattern = FirstPattern(node);
    return pattern != nullptr ? pattern->jspec : 0;
}

// The first semantic category of a pattern; 0 when it has none.
inline int FirstCategory(const JDPattern& pattern)
{
    const auto& numbers = pattern.features.Numbers();
    return numbers.empty() ? 0 : numbers.front();
}

inline bool IsNumCategory(int category)
{
    return SemanticFeature(category).IsNUM();
}

inline bool HasRinfo(const JDPattern& pattern, std::int32_t code)
{
    return std::find(pattern.rinfo.begin(), pattern.rinfo.end(), code) != pattern.rinfo.end();
}

inline bool HasPatternWithJspec(const JDEntry* entry, std::int32_t jspec)
{
    if (entry == nullptr)
        return false;
    for (const JDPattern& pattern : entry->patterns)
        if (pattern.jspec == jspec)
            return true;
    return false;
}

// Calls f(node) for every node of every position, in sequence and chain order. f may change the
// node but not the links.
template <typename F>
void ForEachNode(BData* head, F f)
{
    for (BData* position = head; position != nullptr; position = position->next)
        for (BData* node = position; node != nullptr; node = node->nextAlternative)
            f(*node);
}

// The nodes of a position, in chain order.
inline std::vector<BData*> ChainOf(BData* position)
{
    std::vector<BData*> chain;
    for (BData* node = position; node != nullptr; node = node->nextAlternative)
        chain.push_back(node);
    return chain;
}

// Links nodes as one position whose first node carries positionNext; the others' next links are
// left as they are. Answers the first node (null for none).
inline BData* LinkChain(const std::vector<BData*>& nodes, BData* positionNext)
{
    if (nodes.empty())
        return nullptr;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->nextAlternative = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    nodes.front()->next = positionNext;
    return nodes.front();
}

// Points the link to a position (the previous position's next, or the sequence head) at node.
inline void Relink(BData*& head, BData* previous, BData* node)
{
    (previous != nullptr ? previous->next : head) = node;
}

// Frees one node taken out of its chain: a position head's next link belongs to the position and
// is cleared first; a further node's own next link goes with it.
inline void FreeDetachedNode(BData* node, bool wasHead)
{
    node->nextAlternative = nullptr;
    if (wasHead)
        node->next = nullptr;
    FreeNodeTree(node);
}

// Frees a whole position (the node with its chain); the sequence after it stays.
inline void FreePosition(BData* position)
{
    position->next = nullptr;
    FreeNodeTree(position);
}

}  // namespace passterms
