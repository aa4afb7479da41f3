#pragma once

#include "generate/DependentPlacement.h"

class EnglishGenerator;
struct EnglishNode;
struct PhraseNode;

// Adverb groups beside their generator's members (GenerateAdverbPhrase, GenerateSymbolPhrase).

// Puts the adverb group inner of the adverb phrase under outer: after outer's words when the inner
// phrase's position is post, predend or sentend, else before them; the inner phrase's degree mark
// goes to both groups (with 0x80 on the inner one).
void AttachInnerAdverb(const PhraseNode& innerPhrase, EnglishNode* outer, EnglishNode* inner);

// The adverb group of an adverb phrase depending on a predicate, placed in its clause by the
// phrase's position code and degree mark; near the start of the sentence it may go to the front.
void PlaceAdverbPhrase(EnglishGenerator& generator, PhraseNode* phrase, const ClauseAnchors& anchors,
                       bool intoAdjectives);
