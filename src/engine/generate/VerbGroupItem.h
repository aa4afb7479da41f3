#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class JDTransElem;
struct PhraseNode;

// Where a word made from a verb-group item comes from: the phrase it renders, the item value the
// word carries and, for auxiliaries, whether the phrase is only related to the word (an implied
// "will" stands for a time word, not for the verb).
struct SourceRef {
    PhraseNode* phrase = nullptr;
    std::int32_t value = 0;
    bool related = false;
};

// Generation-information values that verb groups read and write.
enum VerbGroupCode : std::int32_t {
    kVgPastParticiple = 6,   // pp
    kVgDropBe = 7,           // _
    kVgTo = 19,              // to
    kVgIng = 20,             // ing
    kVgPassive = 41,         // PAS
    kVgPast = 50,            // aux_past
    kVgCan = 51,
    kVgMay = 52,
    kVgMust = 53,
    kVgWill = 54,
    kVgShould = 55,
    kVgNot = 56,             // not
    kVgOmitBe = 60,          // omit_be
    kVgPrep = 62,
    kVgPost = 70,
    kVgPredEnd = 72,
    kVgShall = 80,
    kVgHave = 81,
    kVgChange = 82,          // aux_change
    kVgNegatedPast = 83,     // Chinese lists only
    kVgNegatedProgressive = 84,
    kVgDurative = 85,
    kVgPlease = 92,
    kVgMustGuess = 94,
    kVgCanPossibility = 95,
    kVgBecomeComeTo = 96,
    kVgPast2Pp = 97,
    kVgNoSubjectPassive = 98,
    kVgMayAllow = 99,
    kVgBeIng = 100,
    kVgPredBeg = 108,
    kVgNoLe = 114,
    kVgSp = 117,
    kVgNoSp = 118,
    kVgPolite = 136,
};

// One auxiliary-to-be of a verb group, from the verb outward: a modal, verb, adjective or fixed
// word, or a code that changes the forms of the words already made. A plain value; the element it
// points to belongs to a dictionary entry that outlives the list.
struct VerbGroupItem {
    enum Kind : std::int32_t { kModal = 0, kVerb = 1, kAdjective = 2, kFixed = 3, kCode = 4, kPassiveCode = 5 };

    // A code item (kinds 4 and 5).
    VerbGroupItem(std::int32_t itemKind, std::int32_t codeValue, SourceRef from);
    // A word item; a modal word takes its reading from ModalWordTable.
    VerbGroupItem(std::int32_t itemKind, std::string word, SourceRef from);
    // A word item with the codes of its dictionary element: a modal word's reading is then refined
    // by 94 (inferred "must"), 95 ("can" of possibility) and 99 ("may" of permission), and its
    // value is the first placement code among them (58, 62, 70-73, 108), else 0.
    VerbGroupItem(std::int32_t itemKind, std::string word, const std::vector<std::int32_t>& codes, SourceRef from);

    // A modal word's reading from ModalWordTable (the last row whose word equals text), else 0.
    void Init();
    // A code item (kind 4) of value v.
    bool IsCode(std::int32_t v) const { return kind == kCode && value == v; }
    // A modal word of reading m.
    bool IsModal(std::int32_t m) const { return kind == kModal && modalCode == m; }
    // A modal word, or one of the codes that stand for a verb form (to, pp, ing, become/come to).
    bool IsVerbLike() const;

    std::int32_t kind = kCode;
    std::string text;
    const JDTransElem* element = nullptr;
    std::int32_t modalCode = 0;
    std::int32_t value = 0;
    SourceRef source;
};

// The items of one verb group, from the verb outward.
using VerbGroupItemList = std::list<VerbGroupItem>;

// A row of the modal words' readings: 1 "can" of ability, 2 of possibility, 3 "have", 4 "let's",
// 5 "may" of possibility, 6 of permission, 7 "must" of obligation, 8 of inference, 10 "shall",
// 11 "should", 12 "will".
struct ModalWordRow {
    const char* word;
    std::int32_t modalCode;
};
// The rows in order, ended by a row whose word is null.
const ModalWordRow* ModalWordTable();

// A code list holding code (nothing for 0), with room for five.
std::vector<std::int32_t> MakeCodeList(std::int32_t code);
