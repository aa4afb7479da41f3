#pragma once

#include "analysis/PhraseNode.h"

#include <cstdint>
#include <vector>

// Whether a noun names someone who can act: a person or a party by its category, a noun of a person
// in 者, a user (ユーザー), or (with accountNames) an account's name (root).
bool NounNamesSomeone(const PhraseNode& noun, bool accountNames = true);

// A case-slot fill: which slot of the owner's frame the filler takes, with what the scoring found
// and what the binding costs. A record is set only once: a second setting with another member,
// filler or owner is ignored.
struct SlotFill {
    PhraseMember* member = nullptr;
    PhraseNode* filler = nullptr;
    PhraseNode* owner = nullptr;
    SemanticFeature feature;
    std::int32_t slotMatch = 0;
    std::int32_t slotCode = 0;
    std::int32_t fillerCode = 0;
    std::int32_t distance = 0;  // 9 minus the semantic fit: 0 an exact fit, 9 or more none
    std::int32_t relation = 0;  // the cost of the binding
    bool strict = false;

    void Set(PhraseMember* m, PhraseNode* f, PhraseNode* o);
};

// What one attachment of a phrase does besides linking it under its head. The search reuses one
// for all its steps (Reset between two), so the lists keep their storage.
struct AttachmentWork {
    PhraseNode* head = nullptr;
    PhraseNode* companion = nullptr;
    std::int32_t extraCost = 0;
    std::vector<int> setOnPhrase;
    std::vector<int> setOnHead;
    std::vector<int> clearOnHead;
    std::vector<SlotFill> slotFills;

    // As made: no head, no companion, no extra cost, empty lists.
    void Reset()
    {
        head = nullptr;
        companion = nullptr;
        extraCost = 0;
        setOnPhrase.clear();
        setOnHead.clear();
        clearOnHead.clear();
        slotFills.clear();
    }
};

// What the scoring knows of one owner.
struct ScoringContext {
    std::int32_t nounVerbFrame = 0;
    std::int32_t ownerBits = 0;
    std::uint8_t exhaustedFrame = 0;
    std::uint8_t ownerMark = 0;
    std::uint8_t exactFrame = 0;
    std::uint8_t dropLastSlot = 0;
    std::uint8_t adjectiveOwner = 0;
};

// The process-wide scoring mode: bit 1 admits nominal frames, bit 2 skips the particle comparison,
// bit 4 reads a filler with fourth tail code 0xE01 as が. 0 after each entry point.
int& ScoringMode();

// The fit of a filler's frame categories with a slot's (Part of the cost; see the analyzer). mode <0
// relates filler to slot, >0 also counts a negative relation as 1; -1000 when the slot's candidate
// flag tests fail.
int SemanticMatch(const PhraseNode& filler, const PhraseMember& slot, int mode, bool objectFit,
                  const ScoringContext& context, SemanticFeature* feature = nullptr);
// The clause kind a predicate may fill the slot as (126, 127), 0 for none.
int ClauseSlotMatch(const PhraseMember& slot, const PhraseNode& predicate);
// 20 for a clause slot of kind 127 that accepts code, else 1000.
int SlotCaseCost(const PhraseMember& slot, std::int32_t code, int match);

// The best RelationOf between a category of the list and category, stopping at 9; 0 for an empty
// list. Forms for a slot's categories, a frame's categories and a phrase's selected frame (0 without
// one).
int MaxRelationOfList(const SemanticFeatureList& list, int category);
int MaxRelationOfList(const PhraseMember& slot, int category);
int MaxRelationOfList(const PhraseCandidate& frame, int category);
int MaxRelationOfList(const PhraseNode& phrase, int category);
// Some non-empty item of the list (a leading "*" dropped when the item is two or more characters
// long) occurs inside text.
bool StrListFindIn(const JDStrList& list, const std::string& text);
// The first category of the phrase's selected frame is a time, or a place that is no organisation.
bool IsTimeOrPlaceNotOrg(const PhraseNode& phrase);
// A place category other than 1.
bool IsLocOtherThan1(int category);
// Category 48 or one under APR.
bool Is48OrApr(int category);
