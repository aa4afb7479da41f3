#pragma once

#include <cstdint>
#include <vector>

class EnglishGenerator;
struct EnglishNode;
struct PhraseMember;
struct PhraseNode;

// Where a predicate's dependents that are not arguments of its pattern go in the English clause:
// time and place nouns, adverbial nouns, adverbs and the words attached to the predicate. One rule,
// driven by a position code, places them all.

// Position codes: the generation codes sentbeg, prep, post, predend, sentend and the values the
// class codes 4001-4003 map to (front with a comma, front of the sentence, end of the clause).
namespace PositionCode {
constexpr int kSentenceBegin = 58;
constexpr int kPrep = 62;
constexpr int kPost = 70;
constexpr int kPredicateEnd = 72;
constexpr int kSentenceEnd = 73;
constexpr int kClassFront = 101;
constexpr int kClassSentenceEnd = 102;
constexpr int kClassEnd = 103;
}  // namespace PositionCode

// The nodes of the clause being built that placements are made against.
struct ClauseAnchors {
    EnglishNode* verbs = nullptr;       // the VP
    EnglishNode* verbWord = nullptr;    // may be null
    EnglishNode* adjectives = nullptr;  // the complement's adjective phrase, may be null
    EnglishNode* complements = nullptr; // the CP
    EnglishNode* front = nullptr;       // the first child of the SC, or the last complement
    EnglishNode* sentenceEnd = nullptr; // the SC's last-child sentinel
    EnglishNode* anchor = nullptr;      // ordinary dependents go after it
    EnglishNode** firstPlaced = nullptr;  // reports the first node placed after the anchor
};

// The position code of a modifier: its class code's, else the first of 58, 62, 70, 72, 73 among the
// codes of its selected translation; 0 when none.
int GetModifierPosition(const PhraseNode& phrase);

// Places node in the clause by position (features 27 and 29 mark nodes the whole-tree pass moves to
// the front and end of the sentence). degree is the node's degree mark when it goes into the
// adjective phrase; intoAdjectives allows that; mayFront lets a sentbeg node be moved to the front
// of the sentence rather than put before the front node.
void PlaceByPositionCode(EnglishNode* node, int position, const ClauseAnchors& anchors, int degree,
                         bool intoAdjectives, bool mayFront);

// The time and place groups a clause puts after its complements.
struct AdjunctLists {
    std::vector<EnglishNode*> times;
    std::vector<EnglishNode*> places;
};

// Generates the noun-like dependent of a predicate and places it: to the front between commas, by its
// position code, into the time or place list, or after the last complement. single: at most one
// earlier dependent was deferred and every earlier one was. depth: the clause depth (1 at the top).
void PlaceNounAdjunct(EnglishGenerator& generator, PhraseNode* dependent, const PhraseMember* member, bool single,
                      const ClauseAnchors& anchors, EnglishNode* sentenceFirst, EnglishNode* lastComplement,
                      AdjunctLists& lists, int depth);

// The codes a deferred dependent's clause was generated with, as ShouldFrontClause reads them.
struct FrontingCodes {
    bool mustPrep = false;  // code 61
    bool prep = false;      // code 62
};

// A deferred clause goes to the front of its sentence.
bool ShouldFrontClause(const FrontingCodes& codes, const EnglishNode* sentence, const PhraseNode& dependent,
                       bool flag, bool firstDeferred, int depth);
