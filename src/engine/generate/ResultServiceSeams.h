#pragma once

#include <vector>

class EnglishGenerator;
struct EnglishNode;
struct PhraseNode;

// Where the result services plug into noun groups: the context article of a noun, the adjective
// phrase and noun modifier of a dependent, the reduction of a relative clause and the relative
// word. Until they are built these give the plainest answer, defined in ResultServiceSeams.cpp.

// The determiner the context asks for, as article flags; 0 for no decision.
int ChooseDeterminer(EnglishNode* nounPhrase, EnglishNode* noun, int mode, bool allowPossessive);
// The attributive form of a dependent phrase (an AP_SIMPLE with the phrase's word, a DMP for a
// determiner word); extra, when given, is set to null.
EnglishNode* BuildAdjectivePhrase(EnglishGenerator& generator, PhraseNode* phrase, EnglishNode** extra,
                                  std::vector<int>& codes);
// A DMP holding the noun group of a dependent noun.
EnglishNode* BuildNounModifier(EnglishGenerator& generator, PhraseNode* phrase, std::vector<int>& codes);
// The node that replaces a relative clause, or null when it keeps its shape; extra is set to null.
EnglishNode* ReduceRelativeClause(EnglishNode* clause, bool noInfinitive, bool withTo, EnglishNode** extra);
