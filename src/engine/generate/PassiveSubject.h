#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct EnglishNode;
struct PhraseNode;

// Two rearrangements of a finished simple clause: the passive turns its subject round, and the gaps
// of an embedded clause take the person and number of the noun the clause describes.

// How the clause builder makes the subjects a passive clause may need; an empty function takes the
// plain shape (an empty NULLP gap, an NP holding the pronoun word, every mode a subject mode).
struct SubjectMakers {
    std::function<EnglishNode*(int mode)> gap;
    std::function<EnglishNode*(const char* text)> pronoun;
    std::function<bool()> isNoSubjectMode;
    std::function<int()> subjectMode;
};

struct PassiveClause {
    PhraseNode* predicate = nullptr;
    EnglishNode* subjectGroup = nullptr;    // the SUBJP
    EnglishNode* lastComplement = nullptr;  // the old subject's words go after it
    EnglishNode* promote = nullptr;         // the argument that becomes the subject, or null
    EnglishNode** agentPronoun = nullptr;   // taken and cleared when used
    EnglishNode** displaced = nullptr;      // receives a clause subject to be extraposed
    const std::vector<std::int32_t>* clauseCodes = nullptr;
    bool sentenceMark = false;              // the generator's sentence mark
};

// Moves the words generated as the subject of a passive clause behind its complements (a supplied
// pronoun is dropped) and puts the promoted argument, or a supplied subject, in its place.
void MakePassiveSubject(const PassiveClause& clause, const SubjectMakers& makers);

// The gaps (feature 34) among node, its following siblings and their descendants that have no
// antecedent yet take antecedent's person and number, as does a SUBJP holding them. beforeChildren:
// a node is handled before its children, else after them (its descendants always before).
void MarkGapsWithAntecedent(EnglishNode* node, EnglishNode* antecedent, bool beforeChildren);
