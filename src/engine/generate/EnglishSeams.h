#pragma once

#include <string>

struct EnglishNode;
class JDTransElem;
struct PhraseNode;

// Where the later generators plug in: the phrase generators of EnglishGenerator (GeneratePredicate,
// GenerateNounPhrase, BuildNounGroup, GenerateAdverbPhrase, GenerateSymbolPhrase)
// and the article pass (AssignArticles) are defined in EnglishSeams.cpp in their simplest shapes,
// which a fuller generator replaces there. The predicate's verb group is complete already.

// The element a phrase's head word is rendered from: the current element of its selected
// translation, else the first element with a word of its entry's translations; null when none.
const JDTransElem* PhraseWordElement(const PhraseNode& phrase);
// The English word of that element, else the phrase's source text without surrounding blanks.
std::string PhraseWordText(const PhraseNode& phrase);
