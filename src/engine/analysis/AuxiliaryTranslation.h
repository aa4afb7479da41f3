#pragma once

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The choice of an auxiliary's (or a further particle's) translation after a phrase's head: the
// pattern whose conditions (the reading of ている, aspect, negation, past, question, subject) fit the
// phrase best, then the translation of that pattern that the head word's voice names. Keeps no
// state.

// The position in the entry of node's extra particle i. An extra particle without a usable entry
// first gets its code's built-in entry (__jd_ignore when the code has none), which is stored in node.
void ChooseExtraParticleTranslation(PhraseNode& node, std::size_t i, JDTransPos& pos);
// The translation the voice step and the Korean endings read for extra particle i: the nearest
// earlier auxiliary's translation with a current word, else the head's (or, after a potential form,
// that of __jd_kotogadekiru). Null when there is none.
const JDTrans* PreviousExtraTranslation(const PhraseNode& node, std::size_t i);
// The Korean-target term of the scoring for a pattern whose first case element is element.
std::int32_t KoreanEndingScore(const PhraseNode& node, std::size_t i, const JDCaseElem* element);
// Marker n (0 to 3) of the Korean endings: the copula positive and negative, a verb of action
// positive and negative.
const std::string& KoreanEndingMarker(int n);
