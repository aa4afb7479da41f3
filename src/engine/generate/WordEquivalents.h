#pragma once

#include "entry/JDStrList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class JDEntry;
struct EnglishNode;
struct PhraseNode;
struct SourceWord;
struct TargetWord;

// The equivalents lists of the words of a translated sentence: every entry begins with the
// two-character code of the dictionary it comes from ("00" for the engine's own lists), followed
// by the text. The last list built leaves its context behind (one per process, not thread-safe),
// which a choice acts on.
struct EquivalentsContext {
    static constexpr std::size_t kMaxEntries = 500;

    TargetWord* itemTarget = nullptr;
    TargetWord* fixedTarget = nullptr;
    TargetWord* relativeTarget = nullptr;
    EnglishNode* subjectNode = nullptr;
    TargetWord* articleTarget = nullptr;
    PhraseNode* listPhrase = nullptr;
    TargetWord* wholeTarget = nullptr;
    TargetWord* subjectTarget = nullptr;
    std::int32_t itemCode = 0;
    bool articleDefinite = false;  // the article list is of a DEF word
    bool fromEntry = false;
    int count = 0;
    std::array<int, kMaxEntries> patternOf{};
    std::array<int, kMaxEntries> translationOf{};
    std::vector<std::string> relativeTexts;
    std::vector<std::string> subjectTexts;  // "" for the omitted subject or object
};

// Where an item of a phrase keeps its entry and its chosen position: code 0xD000 + k an auxiliary,
// the groups 0x100/0x900 the case particle, 0x200/0x300 the inner, 0x500 the conjunctive, 0x600 the
// complement and 0x700 the complement attribute entry. Null entry for any other code.
struct ItemEntrySlot {
    const JDEntry* entry = nullptr;
    JDTransPos* position = nullptr;
    bool caseGroup = false;  // the choice also marks the case position as chosen
};
ItemEntrySlot FindItemEntrySlot(PhraseNode& phrase, std::uint32_t itemCode);

// The subject and object choices the caller set (the engine's subject and object lists, in their
// order); the lists of supplied subjects and objects offer them. The engine installs the source;
// without one the lists hold "I" and "it".
using ChoiceListSource = std::vector<std::string> (*)(bool objects);
void SetChoiceListSource(ChoiceListSource source);

// The list of the target word tw or the source word sw (either may be null: the other's link
// gives it) into out, in list mode mode (0 adds the case restrictions and the article list's "no
// article" choice); flags bit 0 lets a phrase's noun entries offer their other number once (the
// phrase's entry gains those translations). The number of entries, at most 500; 0 when there is
// none.
int GetWordEquivalents(TargetWord* tw, SourceWord* sw, std::vector<std::string>& out, int mode, unsigned flags);
// The detailed mode of the lists, for the engine's state dump: every pattern and case slot is
// listed and each dictionary entry is followed by two tabs and its detail (the entry's headword,
// its class, the pattern's number among those of the same source, where it comes from, the
// pattern and the translation in source form); an item whose English node has feature 45 lists
// "01dummy" and the entry of the phrase's parent. Off until set; process-wide.
void SetDetailedEquivalents(bool on);
bool DetailedEquivalents();

// The context the last list left.
const EquivalentsContext& CurrentEquivalentsContext();
// Forgets the last list (a new sentence is translated: its words are gone).
void ResetEquivalentsContext();
// True when the last list left a context a choice can act on.
bool IsEquivListPrepared();
// The part of speech of a source word: "01" + its Japanese name ("付属語" for a function word); 1
// with the one entry, 0 for a word without a phrase or of another category.
int GetPartOfSpeechList(const SourceWord* sw, std::vector<std::string>& out);
