#pragma once

#include "generate/EnglishGenerator.h"

#include <cstdint>
#include <functional>
#include <vector>

struct EnglishNode;
struct PhraseMember;
struct PhraseNode;

// Where a predicate's dependents that are not arguments of its pattern go in the English clause:
// time and place nouns, adverbial nouns, adverbs and the words attached to the predicate. One rule,
// driven by a position code, places them all.

// Position codes: the generation codes sentbeg, prep, post, npost (after the noun), predend, sentend
// and the values the class codes 4001-4003 map to (front with a comma, front of the sentence, end of
// the clause).
namespace PositionCode {
constexpr int kSentenceBegin = 58;
constexpr int kPrep = 62;
constexpr int kPost = 70;
constexpr int kNounPost = 71;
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

// The codes a deferred dependent's clause was generated with, as ShouldFrontClause reads them.
struct FrontingCodes {
    bool mustPrep = false;  // code 61
    bool prep = false;      // code 62
};

// A deferred clause goes to the front of its sentence.
bool ShouldFrontClause(const FrontingCodes& codes, const EnglishNode* sentence, const PhraseNode& dependent,
                       bool flag, bool firstDeferred, int depth);

// What the clause builder lends the placement of a deferred dependent; an empty function answers
// "nothing done" (false, no node).
struct DeferredClauseServices {
    // Drops the "be" the clause after the connector shares with the subject; true when it did.
    std::function<bool(EnglishNode* subject, EnglishNode* clause)> omitSharedBe;
    // Merges a verb clause into the VP; true when it did.
    std::function<bool(EnglishNode* node, EnglishNode* verbs)> mergeVerbClause;
    // Moves a clause's connector before the sentence's first node; answers the node it reports.
    std::function<EnglishNode*(EnglishNode* connector, EnglishNode* sentenceFirst)> moveConnector;
    // Lets the clause after the connector share the subject; true when it did.
    std::function<bool(EnglishNode* subject, const EnglishNode* sentence, EnglishNode* node)> shareSubject;
};

// The dependent the clause builder deferred: a predicate or a special-case noun phrase, and the
// clause being built around it.
struct DeferredAdjunct {
    PhraseNode* predicate = nullptr;
    PhraseNode* dependent = nullptr;
    EnglishNode* sentence = nullptr;  // the SC
    EnglishNode* subject = nullptr;   // may be null
    EnglishNode* promote = nullptr;   // the object a passive promotes, may be null
    bool firstDeferred = false;       // the first dependent deferred
    bool objectIsClause = false;
    bool passive = false;             // the predicate is passive
    int depth = 1;                    // the clause depth (1 at the top)
    PredicateOut* infinitive = nullptr;  // the infinitive mark record: code 0, 19 or 20 and its answer
    bool* noPassive = nullptr;           // out: the no-passive answer
};

// Generates the deferred dependent and places it: by its class position, merged into the verb
// clause, fronted with a comma, before the sentence as a coordinated clause (sharing the subject),
// or at the end of the SC. A node that is not placed is freed.
void PlaceDeferredAdjunct(EnglishGenerator& generator, const DeferredAdjunct& deferred, const ClauseAnchors& anchors,
                          const DeferredClauseServices& services);
