#pragma once

#include "dict/JDOrigin.h"

struct EnglishNode;
struct PhraseNode;
struct SourceWord;
struct TargetWord;

// Questions the XML sentence writer and the equivalents lists ask of the words of a translation.

// The word is an article the generator supplied (DEF or INDEF without feature 36): it renders no
// source word of its own.
bool IsArticleWord(const TargetWord& word);
// The word counts something: it has feature 49 or its dictionary element carries code 109.
bool IsNumeralLinkedWord(const EnglishNode& node);
// The phrase is a copula ("da", "desu"): its analysis node has flags 0x10 and 0x08, or its entry
// conjugates in class 45 or 46.
bool IsCopulaClassPhrase(const PhraseNode& phrase);
// The origin of the dictionary pattern describing the word (its item's, for an item of a phrase);
// the default origin (no dictionary) for a word without phrase.
JDOrigin SourceWordOrigin(const SourceWord* word);
