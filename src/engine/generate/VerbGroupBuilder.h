#pragma once

#include "generate/VerbGroupItem.h"

#include <cstdint>
#include <string_view>
#include <vector>

class JDTrans;
class JDTransElem;
struct EnglishNode;
struct PhraseNode;

// Completes the verb group of a clause: the tense, aspect, voice, negation, modality and request
// that the predicate's suffix chain, its function words, the verb element's codes and the clause's
// verb codes carry become auxiliaries in front of the verb phrase's first word (its verb).
// phrase (may be null) is the predicate, verbElement (may be null) the verb's translation element,
// subject (may be null) the clause's subject group; the items made from verbCodes take
// verbCodeSource. verbKind is not read. promoted marks a passive whose object became the subject.
// Answers vp with its flags and verb form set, or null (vp's flags cleared) when vp has no real
// first word. Every word made is linked into vp and owned by it. A non-empty dutyModal ("shall") is
// the auxiliary of a duty the predicate states in the plain present: it joins a group that has no
// tense, negation, modal or request of its own.
EnglishNode* CompleteVerbGroup(EnglishNode* vp, PhraseNode* phrase, const JDTransElem* verbElement,
                               const EnglishNode* subject, const std::vector<std::int32_t>& verbCodes,
                               SourceRef verbCodeSource, std::int32_t verbKind, bool promoted,
                               std::string_view dutyModal = {});

// What CollectVerbGroupItems reads of the predicate besides its phrase chain.
struct VerbGroupContext {
    PhraseNode* phrase = nullptr;
    const JDTransElem* verbElement = nullptr;
    const std::vector<std::int32_t>* verbCodes = nullptr;
    SourceRef verbCodeSource;
    bool promoted = false;
    int impliedTense = 0;  // 1 past, 2 future ... 6 perfect progressive, 0 none
    bool potential = false;
    bool lets = false;     // the subject is the "let's" group
    bool imperative = false;  // the subject is the imperative's empty one
    bool request = false;
    std::string_view dutyModal;  // the register's auxiliary of a plain present duty, empty for none
};

// Appends the items of the predicate, from the verb outward: a promoted passive, the verb
// element's codes, the potential, the function words of each phrase of the predicate's chain (at
// most 1,000 phrases), an implied "will", the verb codes; a "can" of a possibility reading becomes
// "may" unless negated.
void CollectVerbGroupItems(VerbGroupItemList& items, const VerbGroupContext& context);

// Appends the items of one translation of a function word, its elements from the last to the first
// (the first to the last in the Korean mode). Nothing for a null translation.
void AddItemsFromTranslation(VerbGroupItemList& items, const PhraseNode* phrase, int impliedTense, bool lets,
                             const JDTrans* trans, SourceRef source, bool promoted);

// Whether a function word of phrase asks in its own translation (the code nosubj_passive) that a
// clause without a subject said be told of its object in the passive (ことはない: what never comes
// about happens to a thing, no one is said to do it).
bool AsksPassiveWithoutSubject(const PhraseNode& phrase);

// Puts "to" in front of verb for item of phrase (MakeToInfinitive); answers the "to".
EnglishNode* MakeToInfinitiveAt(EnglishNode* verb, PhraseNode* phrase, std::int32_t item);
