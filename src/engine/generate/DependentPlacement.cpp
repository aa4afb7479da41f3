/*
 * Turns position codes into a place among a clause's English nodes, for modifiers and for
 * dependent clauses held back until their sentence node exists. One routine reads a code from the
 * phrase's class or its dictionary translation; another matches the code against a table, marks
 * the node with a feature where the row asks for it, and links it beside one of the caller's
 * anchors. Deferred clauses are generated first, then placed by class code, merged, fronted,
 * joined before the sentence or appended, in that order of preference. Missing anchors mostly lead
 * back to one default place, and empty results are freed.
 */
#include "generate/DependentPlacement.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "generate/GenerationSettings.h"
#include "text/SJISText.h"

#include <algorithm>
#include <memory>

namespace {

using K = EnglishNode::Kind;
namespace P = PositionCode;

constexpr int kToFrontFeature = 27;
constexpr int kToEndFeature = 29;
constexpr int kBeforeVerbOrigin = 17;
constexpr int kClauseFrontFeature = 2;
constexpr int kNoFrontingFeature = 22;
constexpr std::int32_t kCommaLink = 0xC01;

// Where each position code puts a node, and the feature that marks it for the whole-tree pass.
enum class Place { kOther, kFrontOrOther, kPrep, kPost, kPredicateEnd, kClauseEnd, kDefault };
struct PositionRow {
    int position;
    int feature;
    Place place;
};
// Codes without a row, 0 included, are handled as kOther with no feature. A row with both a
// feature and a place does two things: the node is linked at that place now and also carries the
// mark.
constexpr PositionRow kPositionRows[] = {
    {P::kSentenceBegin, kToFrontFeature, Place::kFrontOrOther},
    {P::kPrep, 0, Place::kPrep},
    {P::kPost, 0, Place::kPost},
    {P::kPredicateEnd, 0, Place::kPredicateEnd},
    {P::kSentenceEnd, 0, Place::kClauseEnd},
    {P::kClassFront, kToFrontFeature, Place::kOther},
    {P::kClassSentenceEnd, kToEndFeature, Place::kClauseEnd},
    {P::kClassEnd, 0, Place::kClauseEnd},
};

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

bool IsRealNode(const EnglishNode* node)
{
    return node != nullptr && node->IsReal();
}

// Both movement marks are wiped before a node is placed, so a mark left by an earlier placement
// can't outlive a new code that doesn't ask for it.
void ClearFeature(EnglishNode* node, int bit)
{
    node->features.reset(static_cast<std::size_t>(bit));
}

// The translation a modifier's codes are read from: the one at its position, else the first.
const JDTrans* ModifierTrans(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    // A valid head position is used even when it yields no translation; the first pattern is
    // consulted only when the position is invalid.
    if (phrase.headPos.IsValid())
        return entry->GetTransAt(phrase.headPos);
    return entry->patterns.empty() ? nullptr : entry->patterns.front().GetTrans(0);
}

// The class codes of the table are not listed here, so a translation's own codes can't select them
// by name; they are meant to arrive through the phrase's class code.
bool IsModifierPosition(std::int32_t code)
{
    return code == P::kSentenceBegin || code == P::kPrep || code == P::kPost || code == P::kPredicateEnd ||
           code == P::kSentenceEnd;
}

// The default place: right after the anchor (at the end of the complements without one); the first
// node so placed is reported.
void PlaceAfterAnchor(EnglishNode* node, const ClauseAnchors& anchors)
{
    // The anchor itself doesn't advance. Placing A and then B after the same anchor gives anchor,
    // B, A, whereas the append branch gives A, B.
    if (anchors.anchor != nullptr)
        anchors.anchor->InsertAfter(node);
    else if (anchors.complements != nullptr)
        anchors.complements->AppendChild(node);
    // Only an empty slot is filled, so later placements through the same anchors leave the first
    // report alone.
    if (anchors.firstPlaced != nullptr && *anchors.firstPlaced == nullptr)
        *anchors.firstPlaced = node;
}

void PlaceAtClauseEnd(EnglishNode* node, const ClauseAnchors& anchors)
{
    // Inserting before a fixed end node keeps call order: A and then B gives A, B, end.
    if (anchors.sentenceEnd != nullptr)
        anchors.sentenceEnd->InsertBefore(node);
    else
        PlaceAfterAnchor(node, anchors);
}

void PlaceBefore(EnglishNode* node, EnglishNode* before, const ClauseAnchors& anchors)
{
    // A node without a predecessor is taken as not linked into a list, so nothing can be inserted
    // before it and the default place is used.
    if (before != nullptr && before->prev != nullptr)
        before->InsertBefore(node);
    else
        PlaceAfterAnchor(node, anchors);
}

void PlaceAfterVerbs(EnglishNode* node, const ClauseAnchors& anchors)
{
    if (anchors.verbs != nullptr && anchors.verbs->next != nullptr)
        anchors.verbs->InsertAfter(node);
    else
        PlaceAfterAnchor(node, anchors);
}

}  // namespace

// The phrase's class code wins outright. Otherwise the translation's elements are scanned in order
// and the first recognised code is returned, so a kPost in the second element counts only if the
// first element holds no modifier position. A result of 0 means no position was found.
int GetModifierPosition(const PhraseNode& phrase)
{
    if (const int byClass = phrase.classCode.ToWordCode4(); byClass != 0)
        return byClass;
    const JDTrans* trans = ModifierTrans(phrase);
    if (trans == nullptr)
        return 0;
    for (const JDTransElem& elem : trans->elems)
        for (const std::int32_t code : elem.ginfo)
            if (IsModifierPosition(code))
                return code;
    return 0;
}

// Runs in a fixed order: clear old marks, adjust the code for the mode, look up the row, set its
// feature, then resolve the place against the anchors that exist. The node should not be linked
// elsewhere yet, as each route inserts it. Degree is only passed on to the adjective group.
void PlaceByPositionCode(EnglishNode* node, int position, const ClauseAnchors& anchors, int degree,
                         bool intoAdjectives, bool mayFront)
{
    if (node == nullptr)
        return;
    ClearFeature(node, kToFrontFeature);
    ClearFeature(node, kToEndFeature);
    // In JC mode every code becomes 0, which has no row and so ends in the adjective group or
    // after the anchor. In JT mode a predicate-end code is treated as the class end, which goes to
    // the clause end.
    if (IsJCMode())
        position = 0;
    else if (IsJTMode() && position == P::kPredicateEnd)
        position = P::kClassEnd;
    PositionRow row{position, 0, Place::kOther};
    for (const PositionRow& known : kPositionRows)
        if (known.position == position)
            row = known;
    // Without permission to front, a sentence-begin node is put directly before the front anchor
    // and returns before the feature is set. With permission it gets feature 27 and is placed for
    // now like any other code.
    if (row.place == Place::kFrontOrOther && !mayFront) {
        PlaceBefore(node, anchors.front, anchors);
        return;
    }
    if (row.feature != 0)
        node->SetFeature(row.feature);

    const bool adjectivesAllowed = intoAdjectives && anchors.adjectives != nullptr;
    const bool hasVerb = anchors.verbWord != nullptr;
    Place place = row.place;
    // The kPrep case below dereferences verbWord, so this downgrade must come before the switch.
    if (place == Place::kPrep && !hasVerb)
        place = Place::kOther;
    // Predicate end is never a final place. With a verb and a clause-ended object the node moves
    // up behind the verbs, ahead of that long object; otherwise it takes the default place.
    if (place == Place::kPredicateEnd)
        place = hasVerb && HasClauseEndedObject(anchors.complements) ? Place::kPost : Place::kDefault;
    switch (place) {
    case Place::kPrep:
        // The origin code is written only for verbs other than BE. With BE the node goes inside
        // the adjective group, even if intoAdjectives is false, or after the verbs when there are
        // no adjectives.
        if (anchors.verbWord->kind != K::kBE) {
            node->code = kBeforeVerbOrigin;
            PlaceBefore(node, anchors.verbs, anchors);
        } else if (anchors.adjectives != nullptr) {
            AttachToAdjectiveGroup(node, anchors.adjectives, degree, false);
        } else {
            PlaceAfterVerbs(node, anchors);
        }
        return;
    case Place::kPost:
        if (adjectivesAllowed)
            AttachToAdjectiveGroup(node, anchors.adjectives, degree, true);
        else if (hasVerb)
            PlaceAfterVerbs(node, anchors);
        else
            PlaceAfterAnchor(node, anchors);
        return;
    case Place::kClauseEnd: PlaceAtClauseEnd(node, anchors); return;
    case Place::kDefault: PlaceAfterAnchor(node, anchors); return;
    default:
        // Other codes: inside the adjective phrase before its words when allowed, else the default.
        if (adjectivesAllowed)
            AttachToAdjectiveGroup(node, anchors.adjectives, degree, false);
        else
            PlaceAfterAnchor(node, anchors);
        return;
    }
}

// The must code overrides everything, even the sentence's no-fronting feature. The weaker code
// needs that feature to be absent plus one more reason: the dependent's own feature, or being the
// first deferred clause at depth 1 with the flag unset. For example, prep with depth 1,
// firstDeferred true and flag true stays unfronted unless the dependent has feature 2.
bool ShouldFrontClause(const FrontingCodes& codes, const EnglishNode* sentence, const PhraseNode& dependent,
                       bool flag, bool firstDeferred, int depth)
{
    if (codes.mustPrep)
        return true;
    if (!codes.prep || (sentence != nullptr && sentence->TestFeature(kNoFrontingFeature)))
        return false;
    return dependent.TestFeature(kClauseFrontFeature) || (!flag && depth == 1 && firstDeferred);
}

namespace {

constexpr std::int32_t kSpecialCaseEntry = 0x504;
constexpr std::uint32_t kSpecialCaseState = 0x400000;
constexpr std::int32_t kCoordCode = 59;
constexpr std::int32_t kToCode = 19;
constexpr std::int32_t kOmitBeCode = 60;
constexpr std::int32_t kMustPrepCode = 61;
constexpr std::int32_t kPrepCode = 62;
constexpr int kMergeFeature = 39;
constexpr std::int32_t kSuppliedSubjectOrigin = 252;
constexpr std::uint32_t kPassiveKeepsObject = 0x20;

bool HoldsCode(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Unlinking comes before deletion so that no neighbour keeps a pointer to the freed node.
void FreeNode(EnglishNode* node)
{
    if (node != nullptr) {
        node->Unlink();
        delete node;
    }
}

}  // namespace

// Generates the dependent and then takes the first placement route that applies. Until a route
// links them, the generated node and any particle words belong to this function, so each exit must
// place, hand over or free both.
void PlaceDeferredAdjunct(EnglishGenerator& generator, const DeferredAdjunct& deferred, const ClauseAnchors& anchors,
                          const DeferredClauseServices& services)
{
    PhraseNode* dependent = deferred.dependent;
    if (dependent == nullptr || deferred.sentence == nullptr)
        return;
    EnglishNode* sentenceFirst = deferred.sentence->FirstChild();
    GenPhraseWork work;
    EnglishNode* node = nullptr;
    EnglishNode* particleWords = nullptr;
    if (dependent->state & kSpecialCaseState) {
        PhraseNode* last = dependent->lastSentinel != nullptr ? dependent->lastSentinel->prev : nullptr;
        // The phrase receives its own copy of the builtin entry, so work on it does not touch the
        // shared one. This happens before generation, which then sees the replaced entry.
        if (IsRealPhrase(last))
            if (const JDEntry* entry = GetBuiltinEntry(kSpecialCaseEntry))
                last->data.SetEntry(new JDEntry(*entry));
        // The clause route needs the last child to be the only one and no sub-result on the
        // dependent; anything else is generated as a noun phrase.
        if (IsRealPhrase(last) && last == dependent->FirstChild() && dependent->data.subResult == nullptr) {
            node = generator.GenerateClause(last, 0, work, 0);
            EnglishNode* connector = node != nullptr ? node->FirstChild() : nullptr;
            if (IsKind(connector, K::kDSM))
                connector->SetSource(dependent, dependent->caseCode);
            // The adverbial particle on the dependent stands before the clause.
            auto holder = std::make_unique<EnglishNode>(K::kDP);
            // The holder is released only when words were added; otherwise the unique_ptr destroys
            // it and particleWords stays null.
            if (generator.AddParticleWords(dependent, 0, holder.get(), nullptr) != nullptr)
                particleWords = holder.release();
        } else {
            node = generator.GenerateNounPhrase(dependent);
        }
    } else {
        std::vector<std::int32_t> codes;
        PredicateOut scratch;
        // Binding to the caller's record, when given, lets the flag set below reach the caller;
        // the scratch record just absorbs it.
        PredicateOut& mark = deferred.infinitive != nullptr ? *deferred.infinitive : scratch;
        node = generator.GeneratePredicate(dependent, codes, work, mark, 0);
        EnglishNode* connector = node != nullptr ? node->FirstChild() : nullptr;
        // Both codes must be present and the connector must have no text of its own. Only then is
        // the flag raised and the subject's first node given origin 252.
        if (work.HasCode(kCoordCode) && work.HasCode(kToCode) && IsRealNode(connector) && connector->text.empty()) {
            mark.flag = 1;
            if (deferred.subject != nullptr && IsRealNode(deferred.subject->FirstChild()))
                deferred.subject->FirstChild()->code = kSuppliedSubjectOrigin;
        }
    }
    // A node without a real first child has nothing to place. The check also makes the connector
    // reads below valid.
    if (!IsRealNode(node) || !IsRealNode(node->FirstChild())) {
        FreeNode(node);
        FreeNode(particleWords);
        return;
    }
    const EnglishNode* connector = node->FirstChild();
    // The answer is needed before placement because it becomes the flag of ShouldFrontClause,
    // where true rules out fronting by depth. The code is looked up among the connectors, not
    // among the work codes used for fronting.
    bool omitBe = false;
    if (HoldsCode(work.connectors, kOmitBeCode) && services.omitSharedBe)
        omitBe = services.omitSharedBe(deferred.subject, connector->next);

    // The particle words go right before the node once it stands.
    auto placeParticleWords = [&](EnglishNode* before) {
        // Call this once per route: the pointer isn't reset, so a second call would insert or free
        // the same words again.
        if (particleWords != nullptr && before != nullptr && before->prev != nullptr)
            before->InsertBefore(particleWords);
        else
            FreeNode(particleWords);
    };

    if (const int position = dependent->classCode.ToWordCode4(); position != 0) {
        // The comma is appended inside the node, so it stays with the clause if the node is moved
        // later.
        if (position == P::kClassFront)
            node->AppendChild(MakeCommaGroup(dependent));
        ClauseAnchors front = anchors;
        front.front = sentenceFirst;
        PlaceByPositionCode(node, position, front, 0, anchors.adjectives != nullptr, true);
        placeParticleWords(node);
        return;
    }
    // A true result means the service has dealt with the node, so it isn't touched again. The
    // sentence's first child is read afresh for the particle words, since merging may have changed
    // the list. On false, the routes below still have to place the node.
    if (dependent->TestFeature(kMergeFeature) && services.mergeVerbClause &&
        services.mergeVerbClause(node, anchors.verbs)) {
        placeParticleWords(deferred.sentence->FirstChild());
        return;
    }
    const FrontingCodes fronting{HoldsCode(work.codes, kMustPrepCode), HoldsCode(work.codes, kPrepCode)};
    if (ShouldFrontClause(fronting, deferred.sentence, *dependent, omitBe, deferred.firstDeferred, deferred.depth)) {
        // Both insertions use the same target, so the result reads clause, comma, old first node.
        PlaceBefore(node, sentenceFirst, anchors);
        PlaceBefore(MakeCommaGroup(dependent), sentenceFirst, anchors);
    } else if (work.HasCode(kCoordCode) || IsJCMode() || IsJKMode()) {
        PlaceBefore(node, sentenceFirst, anchors);
        EnglishNode* reported = services.moveConnector ? services.moveConnector(node->FirstChild(), sentenceFirst)
                                                       : nullptr;
        // Read again because moveConnector was given the previous first child and may have moved
        // it.
        EnglishNode* first = node->FirstChild();
        if (IsRealNode(first) && IsKind(first->next, K::kSC) && deferred.subject != nullptr) {
            bool answer = services.shareSubject && services.shareSubject(deferred.subject, first->next, node);
            // The sharing service has already run at this point; a passive whose predicate lacks
            // the 0x20 mark, with a promoted or clausal object, only overrides its answer. That
            // final value is what noPassive receives and what the comma test below uses.
            if (deferred.passive && deferred.predicate != nullptr && !(deferred.predicate->marks & kPassiveKeepsObject) &&
                (deferred.promote != nullptr || deferred.objectIsClause))
                answer = false;
            if (deferred.noPassive != nullptr)
                *deferred.noPassive = answer;
            // The comma follows the clause only when the subject was not shared and no connector
            // was reported as moved.
            if (IsPlainJEMode() && !answer && reported == nullptr)
                node->InsertAfter(MakeSymbolGroup(",", nullptr, 0));
            if (IsJKMode() && dependent->tailCodes[2] == kCommaLink)
                PlaceBefore(MakeCommaGroup(dependent), sentenceFirst, anchors);
        }
    } else {
        deferred.sentence->AppendChild(node);
    }
    // Done last because the words need a linked node to stand before, giving particle words,
    // clause, then any comma.
    placeParticleWords(node);
}
