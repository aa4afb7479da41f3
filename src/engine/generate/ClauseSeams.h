#pragma once

class JDTrans;
struct PhraseMember;
struct PhraseNode;

// What clause generation needs of the analysis' translation choice and frame binding until those
// land; each gives way to the analysis as soon as the analysis has done its part.

// The predicate's selected translation: at its translation position when the analysis set one,
// else the first translation with elements of its current frame's pattern, else of its entry's
// first pattern that has one; null without an entry.
const JDTrans* SelectedTranslationSeam(const PhraseNode& phrase);

// Binds each member of the current frame that holds no phrase to the first dependent noun phrase
// whose case is one of the member's cases (a topic counting as the subject case) and that no
// other member holds, members in order.
void BindMembersSeam(PhraseNode& phrase);

// The phrase a member of the predicate's frame stands for: the analysis may bind the copy of a
// dependent it made while searching, which stands for the dependent over the same source text.
// Null when the member holds none.
PhraseNode* MemberPhraseSeam(const PhraseNode& predicate, const PhraseMember& member);
