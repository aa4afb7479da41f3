/*
 * Turns the subject of a passive clause round and gives gaps the person and number of their
 * antecedent. MakePassiveSubject first has MoveOldSubject empty the subject group, then asks
 * NewSubject for a replacement and copies that node's agreement onto the group. The order matters
 * because both steps edit the same group. MarkGapsWithAntecedent is a separate pass over sibling
 * lists and their descendants.
 */
#include "generate/PassiveSubject.h"

#include "analysis/PhraseNode.h"
#include "generate/ClauseComplements.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <algorithm>
#include <initializer_list>

namespace {

using K = EnglishNode::Kind;

constexpr int kSuppliedSubjectFeature = 9;
constexpr int kGapFeature = 34;
constexpr std::uint32_t kFlagSuppliedGap = 0x10000;
constexpr std::int32_t kMissingSubjectGap = 252;
constexpr std::uint32_t kFlagKeepsSubject = 0x800;
constexpr int kMaxDepth = 1000;

bool IsRealNode(const EnglishNode* node)
{
    return node != nullptr && node->IsReal();
}

// A null list holds nothing, so the negated tests below succeed for a clause without codes.
bool HoldsAny(const std::vector<std::int32_t>* codes, std::initializer_list<std::int32_t> wanted)
{
    if (codes == nullptr)
        return false;
    return std::any_of(codes->begin(), codes->end(), [&](std::int32_t code) {
        return std::find(wanted.begin(), wanted.end(), code) != wanted.end();
    });
}

bool IsSuppliedPronoun(const EnglishNode* node)
{
    // The range includes 252, the code NewSubject puts on a missing-subject gap, so such a node
    // standing alone is dropped as well.
    return node->code >= 249 && node->code <= 252;
}

EnglishNode* MakeGap(const SubjectMakers& makers, int mode)
{
    return makers.gap ? makers.gap(mode) : MakeEmptyNullGroup();
}

EnglishNode* MakePronoun(const SubjectMakers& makers, const char* text)
{
    if (makers.pronoun)
        return makers.pronoun(text);
    auto* group = new EnglishNode(K::kNP);
    group->AppendChild(new EnglishNode(text, K::kI));
    group->person = 3;
    group->number = 1;
    return group;
}

// The old subject's words leave the group: a lone supplied pronoun is dropped, anything else goes
// behind the complements.
void MoveOldSubject(const PassiveClause& clause)
{
    EnglishNode* group = clause.subjectGroup;
    EnglishNode* first = group->FirstChild();
    EnglishNode* last = group->LastChild();
    if (!IsRealNode(first) || !IsRealNode(last))
        return;
    // The group takes the object role while it holds the old words; MakePassiveSubject sets the
    // subject role again later, except for a few clause codes.
    SetObjectRole(group);
    if (first == last && IsSuppliedPronoun(first)) {
        delete first->Unlink();
        return;
    }
    // In this mode a subject of several nodes is not moved, and the new subject is later prepended
    // in front of it.
    if (IsJCMode() && first != last)
        return;
    UnlinkEnglishRun(first, last);
    if (clause.lastComplement != nullptr && clause.lastComplement->next != nullptr) {
        // The run goes in before "by" is added, because InsertBefore needs the first word to be in
        // its new place already. "him" after the last complement thus becomes "by him".
        clause.lastComplement->InsertRunAfter(first, last);
        // The agent of an English passive is said with "by" ("read by him"); a group that brought
        // its own preposition keeps it.
        if (IsPlainJEMode() && (first->kind == K::kNP || first->kind == K::kN || first->kind == K::kI))
            first->InsertBefore(new EnglishNode("by", K::kP));
        return;
    }
    // No complement to follow: the words stay where they stood.
    group->PrependChildren(first, last);
}

// The subject that replaces the old one.
EnglishNode* NewSubject(const PassiveClause& clause, const SubjectMakers& makers)
{
    EnglishNode* group = clause.subjectGroup;
    // The cases are tried in a fixed order: a promoted argument, a supplied gap, the noun a clause
    // modifies, then the agent pronoun or "it". An earlier case hides the later ones.
    if (EnglishNode* promote = clause.promote) {
        // The parent is read before Unlink, and the node leaves its PP before that PP is deleted;
        // otherwise the new subject would still hang under a deleted node.
        EnglishNode* parent = promote->GetParent();
        promote->Unlink();
        if (IsJCMode() && parent != nullptr && parent->kind == K::kPP)
            delete parent->Unlink();
        return promote;
    }
    const PhraseNode& predicate = *clause.predicate;
    const PhraseNode* governor = predicate.parent;
    const bool governedGap = IsRealPhrase(governor) && (governor->state & 0x40) && (governor->state & 0x8000000) &&
                             !HoldsAny(clause.clauseCodes, {67});
    if (clause.sentenceMark || group->TestFeature(kSuppliedSubjectFeature) ||
        HoldsAny(clause.clauseCodes, {4, 5, 7, 19, 20, 47, 64, 65, 68}) || (predicate.marks & kFlagSuppliedGap) ||
        governedGap) {
        // The feature stays on the group and is one of the conditions tested above, so a later
        // call for the same group with nothing to promote gets a gap again.
        group->SetFeature(kSuppliedSubjectFeature);
        return MakeGap(makers, 0);
    }
    // A passive clause that modifies a noun with nothing to promote says what was done to that
    // noun: the noun is the subject ("the package that was installed"), not "it".
    if (HoldsAny(clause.clauseCodes, {69}) && IsRealPhrase(governor) && !IsPunctuationPhrase(*governor)) {
        group->SetFeature(kSuppliedSubjectFeature);
        EnglishNode* gap = MakeGap(makers, 0);
        // The code goes on both the gap group and its first word, so that either node can be
        // recognised by it.
        gap->code = kMissingSubjectGap;
        if (EnglishNode* word = gap->FirstChild(); IsRealNode(word))
            word->code = kMissingSubjectGap;
        return gap;
    }
    // Without a callback this is false, and the clause takes the agent pronoun, "it" or a plain
    // gap below.
    const bool noSubjectMode = makers.isNoSubjectMode && makers.isNoSubjectMode();
    if ((predicate.marks & kFlagKeepsSubject) || !noSubjectMode) {
        if (clause.agentPronoun != nullptr && *clause.agentPronoun != nullptr) {
            // Clearing the caller's pointer hands the node over, so the same pronoun cannot be
            // placed a second time through it.
            EnglishNode* agent = *clause.agentPronoun;
            *clause.agentPronoun = nullptr;
            return agent;
        }
        return IsPlainJEMode() ? MakePronoun(makers, "it") : MakeGap(makers, 0);
    }
    group->SetFeature(kSuppliedSubjectFeature);
    return MakeGap(makers, makers.subjectMode ? makers.subjectMode() : 0);
}

void TakeAntecedent(EnglishNode* node, EnglishNode* antecedent)
{
    // A gap that already has a referent is left alone, so the first antecedent to reach it wins
    // and repeated passes change nothing.
    if (antecedent == nullptr || !node->TestFeature(kGapFeature) || node->referent != nullptr)
        return;
    node->person = antecedent->person;
    node->SetNumber(antecedent->number);
    // The enclosing SUBJP has to follow the gap, since it carries person and number of its own. A
    // gap for a plural noun makes its SUBJP plural too.
    if (EnglishNode* parent = node->GetParent(); parent != nullptr && parent->kind == K::kSUBJP) {
        parent->person = antecedent->person;
        parent->SetNumber(antecedent->number);
    }
    node->referent = antecedent;
}

void MarkGaps(EnglishNode* node, EnglishNode* antecedent, bool beforeChildren, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (EnglishNode* n = node; IsRealNode(n); n = n->next) {
        if (beforeChildren)
            TakeAntecedent(n, antecedent);
        // The caller's choice of order holds for the top sibling list; the recursion passes true,
        // so deeper nodes are handled before their children.
        MarkGaps(n->FirstChild(), antecedent, true, depth + 1);
        if (!beforeChildren)
            TakeAntecedent(n, antecedent);
    }
}

}  // namespace

void MakePassiveSubject(const PassiveClause& clause, const SubjectMakers& makers)
{
    if (!IsRealPhrase(clause.predicate) || clause.subjectGroup == nullptr)
        return;
    MoveOldSubject(clause);
    EnglishNode* subject = NewSubject(clause, makers);
    if (subject == nullptr)
        return;
    // A clause as subject is replaced by "it". The clause goes to the caller through displaced,
    // who then has to place it, or is deleted when there is no such slot.
    if (subject->kind == K::kCC && IsPlainJEMode()) {
        if (clause.displaced != nullptr)
            *clause.displaced = subject;
        else
            delete subject;
        subject = MakePronoun(makers, "it");
    }
    EnglishNode* group = clause.subjectGroup;
    // A promoted pronoun or "these" agrees as itself: "these are explained".
    if (subject->kind == K::kNP)
        TakePronounPerson(subject);
    // The subject's own person is settled before this point, because the group copies it below.
    // Changing the subject after the copy would leave the two disagreeing.
    group->PrependChild(subject);
    // For these clause codes the group keeps the role it has, which is the object role if
    // MoveOldSubject found words in it.
    if (!HoldsAny(clause.clauseCodes, {3, 4, 5, 68, 91}))
        SetSubjectRole(group);
    group->code = 0;
    group->number = subject->number;
    group->person = subject->person;
    group->numberKind = subject->numberKind;
}

void MarkGapsWithAntecedent(EnglishNode* node, EnglishNode* antecedent, bool beforeChildren)
{
    MarkGaps(node, antecedent, beforeChildren, 0);
}
