#pragma once

class JDEWord;
struct EnglishNode;
struct PhraseNode;

// The quantifier word of a Japanese quantity particle ("all", "each of the", "none of them" ...)
// and the superlative test of the article pass that follows the whole tree.

// Puts the quantifier word of the quantity phrase in front of group, the English group the particle
// belongs to, and answers it; null when group has neither shape that takes one (a lone noun, or a
// determiner group before a noun or pronoun). Under a negated governing predicate the words begin
// with "none of".
EnglishNode* AddQuantifierWord(PhraseNode* quantity, EnglishNode* group);

// True when the word's form list has fewer than two entries or its second entry holds no " -" (a
// superlative spelt with a hyphenated form takes no article); false for no record.
bool HasPlainSecondForm(const JDEWord* word);
