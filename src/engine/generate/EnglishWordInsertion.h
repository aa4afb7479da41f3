#pragma once

#include <cstdint>

struct EnglishNode;
struct PhraseNode;

// A new V word (word code 71) with text, rendering item of phrase, put in front of node (after it
// in the Korean mode). In front of a node without a previous sibling it stays unlinked. Answers
// the new word; the caller owns it only when it stayed unlinked.
EnglishNode* InsertVerbWordBefore(EnglishNode* node, const char* text, PhraseNode* phrase, std::int32_t item);
// The same with an A word (word code 75).
EnglishNode* InsertAdjectiveWordBefore(EnglishNode* node, const char* text, PhraseNode* phrase, std::int32_t item);
// A new SYMP group holding one COMMA word ","; with a phrase the comma renders its item 0xC01.
EnglishNode* MakeCommaGroup(PhraseNode* phrase);
