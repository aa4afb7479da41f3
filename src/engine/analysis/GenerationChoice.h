#pragma once

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

// Translation choices that English generation makes while it turns a phrase into English, over the
// phrase and case-frame data of the analysis.

// The pattern of entry that suits the phrase's context best: each pattern is scored by its parent
// case element's codes (62 against negative62, form bits against formBitsA, a negative formBits
// refusing any), its restriction codes' form bits against formBitsB and its required words against
// the texts of phrase's children; the lowest score wins, the first of equals. Null when entry has
// no patterns; phrase may be null.
const JDPattern* PickBestPattern(const JDEntry& entry, bool negative62, std::int32_t formBitsA,
                                 std::int32_t formBitsB, const PhraseNode* phrase);
// A translation of one element without a word whose codes are a copy of codes.
std::unique_ptr<JDTrans> MakeTransWithCodes(const std::vector<std::int32_t>& codes);
// The same with the single code, or no code for 0.
std::unique_ptr<JDTrans> MakeTransWithCode(std::int32_t code);
// A copy of the first translation of the built-in entry of code (else of 256); null when there is
// none.
std::unique_ptr<JDTrans> BuiltinEntryTrans(std::int32_t code);
