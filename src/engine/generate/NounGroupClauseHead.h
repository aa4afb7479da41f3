#pragma once

#include <cstdint>
#include <vector>

struct PhraseNode;

// The complement form of a clause-headed noun phrase for its governing predicate: 8 whether, 1 that
// or 19 to for a further member, 1, 68, 63 or a subject form by role, else the form the governing
// predicate allows (forms, may be null), else 20 (-ing; 2 in the Thai mode).
std::int32_t ChooseComplementForm(const PhraseNode& phrase, const PhraseNode& predicate, std::int32_t role,
                                  const std::vector<std::int32_t>* forms);

// The phrase's parent is a clause-headed noun (kind 3) and the first later sibling linked as a
// further member (link 16) is a real noun that names no action and is not itself nominalised.
bool HasFollowingPlainNoun(const PhraseNode& phrase);
