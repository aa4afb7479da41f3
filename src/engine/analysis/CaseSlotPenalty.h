#pragma once

#include "analysis/PhraseNode.h"

#include <cstdint>
#include <string>

// Penalties of the structure cost for the case slots of a node's selected reading. Values are costs,
// lower is better; 1000 is added for a forbidden state.

// The penalty of node's slots. Numbers the node's children 0 and the phrases bound in its slots 1.
// patentClause, extraCost and questionPattern as the node cost computes them; walkFlag is set for
// the dependency costs of the node's children.
std::int32_t CaseSlotPenalty(PhraseNode& node, bool patentClause, std::int32_t extraCost, bool questionPattern,
                             int& walkFlag);
// What a dependent that fills no slot of its head costs.
std::int32_t MemberPenalty(const PhraseNode& child, const PhraseNode& head);
// TabListMatch for a non-empty a.
std::int32_t TabListFieldsMatch(const std::string& a, const std::string& b);
// -10 when a tab-separated field of a equals one of b; 0 for an empty a, 100 otherwise. Inline:
// the structure cost asks it for every phrase, and most phrases have no words.
inline std::int32_t TabListMatch(const std::string& a, const std::string& b)
{
    return a.empty() ? 0 : TabListFieldsMatch(a, b);
}
// Some slot of the node's selected reading binds a real phrase.
bool HasBoundMember(const PhraseNode& node);
// The slot has words and no category but perhaps category 1.
bool IsWordsOnly(const PhraseMember& slot);
