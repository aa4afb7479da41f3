/*
 * Shortens a finished relative clause by rewriting its tree in place and handing back the part
 * that survives. ReduceRelativeClause checks the outer shape, then tries the rewrites in a fixed
 * order: the coordinated adjective pair, the copula with an adjective, and last the participle.
 * Each helper finishes its checks before it changes a node, which is what makes null mean an
 * untouched tree. The shape checks step through siblings with FirstReal and NextReal, which pass
 * over nodes that are not real and accept null, so calls can be chained and tested afterwards.
 */
#include "generate/RelativeClauseReduction.h"

#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPattern.h"
#include "generate/EnglishPronouns.h"
#include "text/SJISText.h"

#include <initializer_list>

namespace {

using K = EnglishNode::Kind;

constexpr std::int32_t kSuppliedSubject = 249;
constexpr std::int32_t kPastForm = 2;
constexpr std::int32_t kPastParticipleForm = 3;
constexpr std::int32_t kIngForm = 4;

bool IsEnd(const EnglishNode* node)
{
    // A sibling list may end in null or in a sentinel node, so both count as the end.
    return node == nullptr || node->kind == K::kSentinel;
}

EnglishNode* RealFrom(EnglishNode* node)
{
    // The step limit keeps the walk finite even if the sibling links form a ring; running into it
    // reads as "no real node".
    for (int steps = 0; !IsEnd(node) && steps < EnglishNode::kMaxSiblingSteps; ++steps, node = node->next)
        if (node->IsReal())
            return node;
    return nullptr;
}

EnglishNode* FirstReal(const EnglishNode* parent)
{
    return parent != nullptr ? RealFrom(parent->FirstChild()) : nullptr;
}

EnglishNode* NextReal(const EnglishNode* node)
{
    return node != nullptr ? RealFrom(node->next) : nullptr;
}

bool KindIn(const EnglishNode* node, std::initializer_list<int> kinds)
{
    // Null has no kind and matches nothing, so callers can pass the result of a walk without
    // testing it first.
    if (node == nullptr)
        return false;
    for (int kind : kinds)
        if (node->kind == kind)
            return true;
    return false;
}

// The first real node from node on whose kind is not one of kinds.
EnglishNode* PassOver(EnglishNode* node, std::initializer_list<int> kinds)
{
    for (int steps = 0; node != nullptr && KindIn(node, kinds) && steps < EnglishNode::kMaxSiblingSteps; ++steps)
        node = NextReal(node);
    return node;
}

EnglishPattern* P(int kind)
{
    return new EnglishPattern(kind);
}

EnglishMatcher& CoordinatedAdjectivesPattern()
{
    // Built once and shared by all calls. The matcher holds the captures of its last match, so
    // they have to be read before it is used again.
    static EnglishMatcher matcher([] {
        // The inner clause: a supplied subject, a copula and an adjective.
        EnglishPattern* inner = P(K::kCC);
        inner->Add(P(K::kDSM));
        // The inner subject is either an omitted one or a pronoun; both alternatives capture their
        // word under the same number 4, so the caller need not know which one matched.
        EnglishPattern* innerSubject = P(0)->SetAnyOf();
        innerSubject->Add(P(K::kNULLP)->Add(P(K::kFIX)->SetCapture(4)));
        innerSubject->Add(P(K::kNP)->Add(P(K::kI)->SetCapture(4)));
        inner->Add(P(K::kSC)
                       ->Add(P(K::kSUBJP)->Add(innerSubject))
                       ->Add(P(K::kVP)->Add(P(K::kBE)))
                       ->Add(P(K::kCP)->Add(P(K::kAP)->Add(P(K::kA)->SetCapture(0)))));
        // The outer clause: the inner one, the conjunction, an omitted subject, a copula and an
        // adjective.
        EnglishPattern* copula = P(0)->SetAnyOf();
        copula->Add(P(K::kVP)->Add(P(K::kBE)));
        copula->Add(P(K::kVP)->Add(P(K::kFIX))->Add(P(K::kBE)));
        EnglishPattern* outer = P(K::kSC);
        outer->Add(inner)
            ->Add(P(K::kSYMP)->Add(P(K::kFIX)->SetCapture(1)))
            ->Add(P(0)->SetIgnoreChildren())
            ->Add(P(K::kSUBJP)->Add(P(K::kNULLP)->Add(P(K::kFIX))))
            ->Add(copula)
            ->Add(P(K::kCP)->Add(P(K::kAP)->Add(P(K::kA)->SetCapture(3))->SetCapture(2)));
        EnglishPattern* root = P(K::kCC);
        root->Add(P(K::kDSM))->Add(outer);
        return root;
    }());
    return matcher;
}

// The VP's verb when it stands alone: its first real child after a "to" (withTo), else null.
EnglishNode* VerbPhraseWord(EnglishNode* vp, bool withTo)
{
    EnglishNode* word = FirstReal(vp);
    // Without withTo a leading "to" is answered as the word itself.
    if (withTo && IsToWord(word))
        word = NextReal(word);
    return word;
}

void TakeAdjectiveGroupValues(EnglishNode* cp, const EnglishNode* ap)
{
    // The CP takes the place of the adjective group, so what was recorded on the group has to move
    // up to it.
    cp->SetNumber(ap->number);
    cp->wordAttr = ap->wordAttr;
    cp->degree = ap->degree;
}

// "who is tall": the CP with its adjective becomes the adjective group; null when it cannot.
EnglishNode* ReduceCopula(EnglishNode* cp, EnglishNode** extra)
{
    EnglishNode* ap = PassOver(FirstReal(cp), {K::kNONE});
    if (ap == nullptr || ap->kind != K::kAP)
        return nullptr;
    // An AP of code 1 skips this branch and must pass the stricter test below, where nothing may
    // follow the adjective.
    if (ap->code != 1) {
        EnglishNode* word = PassOver(FirstReal(ap), {K::kDP, K::kD, K::kPARAP});
        if (KindIn(word, {K::kA, K::kDM})) {
            std::int32_t code = word->code;
            // A follower of one of these kinds makes the group a code 2 one, but an adjective of
            // code 1 cannot take any follower and the clause is refused. Other kinds are passed
            // over without effect.
            for (EnglishNode* later = NextReal(word); later != nullptr; later = NextReal(later)) {
                if (!KindIn(later, {K::kDP, K::kD, K::kNP, K::kN, K::kNONE}))
                    continue;
                if (word->code == 1)
                    return nullptr;
                code = 2;
            }
            const std::int32_t groupKind = word->kind == K::kA ? K::kAP_SIMPLE : K::kDMP;
            EnglishNode* after = NextReal(ap);
            // A NONE of code 2 after the adjective opens the trailing part. It and its later
            // siblings move into an AP of their own, which goes out through extra.
            if (after != nullptr && after->kind == K::kNONE && after->code == 2) {
                EnglishNode* last = after;
                for (EnglishNode* n = NextReal(after); n != nullptr; n = NextReal(n))
                    last = n;
                auto* split = new EnglishNode(K::kAP);
                split->SetCode(2);
                for (EnglishNode* n = after; n != nullptr;) {
                    // The next sibling is read before Unlink, which takes the node out of the
                    // list. The loop follows the raw links, so nodes between the real ones move
                    // along too.
                    EnglishNode* following = n == last ? nullptr : n->next;
                    split->AppendChild(n->Unlink());
                    n = following;
                }
                *extra = split;
            }
            // Past this point nothing can refuse any more. CP and AP both get the new kind, so the
            // two levels agree.
            cp->kind = groupKind;
            ap->kind = groupKind;
            cp->SetCode(code);
            TakeAdjectiveGroupValues(cp, ap);
            return cp;
        }
        // A code 2 AP that does not begin with an adjective or DM has no reduced form; an AP of
        // another code still gets the second test.
        if (ap->code == 2)
            return nullptr;
    }
    // Here the adjective must be the last real word of its group and must not have code 2.
    EnglishNode* word = PassOver(FirstReal(ap), {K::kDP, K::kD, K::kNONE});
    if (!KindIn(word, {K::kA, K::kDM}) || word->code == 2 || NextReal(word) != nullptr)
        return nullptr;
    EnglishNode* rest = NextReal(ap);
    std::int32_t groupKind = word->kind == K::kA ? K::kAP_SIMPLE : K::kDMP;
    if (rest != nullptr) {
        // "taller than him": an adjective, a noun group and a closing adjective of code 1.
        EnglishNode* lastAp = NextReal(rest);
        EnglishNode* lastWord = lastAp != nullptr ? FirstReal(lastAp) : nullptr;
        // Anything after the adjective group is refused unless it is exactly a noun group and a
        // closing group, with no further sibling.
        if (word->text.empty() || rest->kind != K::kNP || lastAp == nullptr || lastAp->kind != K::kAP ||
            NextReal(lastAp) != nullptr || lastWord == nullptr || lastWord->kind != K::kA || lastWord->code != 1)
            return nullptr;
        // The comparison form is an adjective group even when its first word is a DM.
        groupKind = K::kAP_SIMPLE;
    }
    cp->kind = groupKind;
    ap->kind = groupKind;
    cp->SetCode(1);
    TakeAdjectiveGroupValues(cp, ap);
    return cp;
}

// "who reads a book": the verb's participle in front of its complement.
EnglishNode* ReduceParticiple(EnglishNode* verb, EnglishNode* cp)
{
    // A progressive or passive drops its copula: "who is reading a book" goes on with "reading",
    // "which is written in ink" with "written".
    if (verb->kind == K::kBE)
        verb = NextReal(verb);
    // A past form is refused, since an -ing form in its place would lose the tense. The verb must
    // also close the verb phrase, because only this one word is carried over.
    if (verb == nullptr || verb->kind != K::kV || verb->formKind == kPastForm || NextReal(verb) != nullptr)
        return nullptr;
    if (cp == nullptr || cp->kind != K::kCP || NextReal(cp) != nullptr)
        return nullptr;
    // With two noun groups, as in "who gives him a book", the clause is kept.
    int nounGroups = 0;
    bool hasChildren = false;
    for (EnglishNode* n = FirstReal(cp); n != nullptr; n = NextReal(n)) {
        hasChildren = true;
        if (n->kind == K::kNP)
            ++nounGroups;
    }
    if (nounGroups > 1)
        return nullptr;
    cp->kind = K::kAP_SIMPLE;
    if (hasChildren)
        cp->SetCode(2);
    // Only a "have" made from an existence word of the source may turn into "with"; a "have" from
    // another verb becomes "having". A verb without a source phrase counts as the latter.
    const PhraseNode* said = verb->sourcePhrase;
    const bool existence = said != nullptr && (said->IsVerb() ? HeadWordIs(*said, kExistenceCategory) : IsNai(*said));
    if (verb->text == "have" && existence && nounGroups == 1 && verb->formKind != kPastParticipleForm) {
        // What ある or ない says a thing has is said with "with": "a package with a bug", "a system
        // with only the Required packages", not "a package having a bug".
        verb->text = "with";
        // Kind and word class change together with the text, so the word no longer passes for a
        // verb.
        verb->kind = verb->wordClass = K::kP;
    } else if (verb->formKind != kPastParticipleForm) {
        // A past participle is left as it is, which keeps the passive sense of "written in ink".
        verb->SetFormKind(kIngForm);
    }
    // The verb leaves the verb phrase and leads the complement: "reads" and "a book" end as
    // "reading a book" under one node.
    cp->PrependChild(verb->Unlink());
    return cp;
}

}  // namespace

EnglishNode* MergeCoordinatedAdjectives(EnglishNode* clause)
{
    EnglishMatcher& matcher = CoordinatedAdjectivesPattern();
    if (clause == nullptr || !matcher.Match(clause))
        return nullptr;
    EnglishNode* innerAdjective = matcher.Capture(0);
    EnglishNode* conjunction = matcher.Capture(1);
    EnglishNode* group = matcher.Capture(2);
    EnglishNode* outerAdjective = matcher.Capture(3);
    const EnglishNode* subject = matcher.Capture(4);
    // All captures are tested before the first Unlink. A subject with a source phrase is a word of
    // the Japanese text and would be lost with the clause.
    if (innerAdjective == nullptr || conjunction == nullptr || group == nullptr || outerAdjective == nullptr ||
        subject == nullptr || !subject->IsWord() || subject->sourcePhrase != nullptr)
        return nullptr;
    group->Unlink();
    group->kind = K::kAP_SIMPLE;
    // The order of the two insertions gives the reading order. For "who is tall and is kind" the
    // group holds "kind", then "and kind", then "tall and kind".
    outerAdjective->InsertBefore(conjunction->Unlink());
    conjunction->InsertBefore(innerAdjective->Unlink());
    return group;
}

EnglishNode* ReduceRelativeClause(EnglishNode* clause, bool noInfinitive, bool withTo, EnglishNode** extra)
{
    EnglishNode* ignored = nullptr;
    // A caller that passes no extra still gets the reduction; the local stands in so that later
    // code can write through the pointer.
    if (extra == nullptr)
        extra = &ignored;
    *extra = nullptr;
    if (clause == nullptr || !IsPlainJEMode())
        return nullptr;
    EnglishNode* dsm = FirstReal(clause);
    EnglishNode* sc = NextReal(dsm);
    if (dsm == nullptr || dsm->kind != K::kDSM || sc == nullptr || sc->kind != K::kSC || NextReal(sc) != nullptr)
        return nullptr;
    // Tried before the kind and subject tests below, because its outer clause begins with an inner
    // clause rather than a subject and would fail them.
    if (EnglishNode* merged = MergeCoordinatedAdjectives(clause))
        return merged;
    if (clause->kind != K::kCC && clause->kind != K::kRC)
        return nullptr;
    EnglishNode* subject = FirstReal(sc);
    EnglishNode* subjectHead = FirstReal(subject);
    // Only a clause whose subject is omitted or supplied can shrink; a subject with content of its
    // own would disappear with the clause.
    if (subject == nullptr || subject->kind != K::kSUBJP || subjectHead == nullptr ||
        !(subjectHead->kind == K::kNULLP || (subjectHead->kind == K::kNP && subjectHead->code == kSuppliedSubject)))
        return nullptr;
    EnglishNode* vp = NextReal(subject);
    if (vp == nullptr || vp->kind != K::kVP)
        return nullptr;
    EnglishNode* verb = VerbPhraseWord(vp, withTo);
    if (verb == nullptr || verb->kind == K::kFIX)
        return nullptr;
    EnglishNode* cp = NextReal(vp);
    EnglishNode* reduced = nullptr;
    // A copula standing alone is reduced whatever noInfinitive and withTo say. A copula followed
    // by another word goes to the participle branch.
    if (verb->kind == K::kBE && NextReal(verb) == nullptr && cp != nullptr && cp->kind == K::kCP) {
        reduced = ReduceCopula(cp, extra);
    } else if (!noInfinitive && !withTo) {
        reduced = ReduceParticiple(verb, cp);
    }
    // The reduced node is still a child of the SC here; it is unlinked so that it outlives the
    // clause.
    return reduced != nullptr ? reduced->Unlink() : nullptr;
}
