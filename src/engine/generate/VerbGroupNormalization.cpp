#include "generate/VerbGroupNormalization.h"

#include "text/SJISText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMaxPasses = 100;
constexpr int kMaxMovesPerPass = 100;

using Iter = VerbGroupItemList::iterator;

// The place a rule looks at: A, the item after it (B) and C, which is B unless B is a negation
// with an item after it.
struct RulePlace {
    VerbGroupItemList& items;
    Iter a;
    Iter b;
    Iter c;
    bool subtype2;
};

bool IsModalWord(const VerbGroupItem& item)
{
    return item.kind == VerbGroupItem::kModal;
}

bool IsModalNotHave(const VerbGroupItem& item)
{
    return IsModalWord(item) && item.modalCode != 3;
}

bool IsCan(const VerbGroupItem& item)
{
    return item.IsModal(1) || item.IsModal(2);
}

bool VerbLikeOrPast(const VerbGroupItem& item)
{
    return item.IsVerbLike() || item.IsCode(kVgPast);
}

void InsertCode(RulePlace& p, std::int32_t value)
{
    p.items.insert(p.a, VerbGroupItem(VerbGroupItem::kCode, value, p.a->source));
}

void InsertWord(RulePlace& p, std::int32_t kind, const char* text)
{
    p.items.insert(p.a, VerbGroupItem(kind, text, p.a->source));
}

// Inserts to, the fixed or verb word and then the verb word (the items of "be able to" and its
// kin, read from the verb outward), and erases A.
void InsertPeriphrasis(RulePlace& p, std::int32_t middleKind, const char* middle, const char* verb)
{
    InsertCode(p, kVgTo);
    InsertWord(p, middleKind, middle);
    InsertWord(p, VerbGroupItem::kVerb, verb);
    p.items.erase(p.a);
}

// Inserts pp and then the modal word "have" (a perfect).
void InsertPerfect(RulePlace& p)
{
    InsertCode(p, kVgPastParticiple);
    InsertWord(p, VerbGroupItem::kModal, "have");
}

struct RewriteRule {
    bool (*applies)(const RulePlace&);
    void (*apply)(RulePlace&);
};

// English rules, first match wins.
const RewriteRule kEnglishRules[] = {
    // ing + be: one be-ing
    {[](const RulePlace& p) { return p.a->IsCode(kVgIng) && p.b->kind == VerbGroupItem::kVerb && p.b->text == "be"; },
     [](RulePlace& p) {
         p.items.insert(p.a, VerbGroupItem(VerbGroupItem::kCode, kVgBeIng, p.b->source));
         p.items.erase(p.a);
         p.items.erase(p.b);
     }},
    // the same modal twice
    {[](const RulePlace& p) { return IsModalWord(*p.a) && IsModalWord(*p.b) && p.a->text == p.b->text; },
     [](RulePlace& p) { p.items.erase(p.a); }},
    // a double negation cancels
    {[](const RulePlace& p) { return p.a->IsCode(kVgNot) && p.b->IsCode(kVgNot); },
     [](RulePlace& p) {
         p.items.erase(p.a);
         p.items.erase(p.b);
     }},
    {[](const RulePlace& p) { return p.a->IsCode(kVgNot) && p.b->IsCode(kVgBecomeComeTo); },
     [](RulePlace& p) { p.items.erase(p.b); }},
    {[](const RulePlace& p) { return p.b->IsCode(kVgNot) && p.c != p.b && p.c->IsCode(kVgBecomeComeTo); },
     [](RulePlace& p) { p.items.erase(p.c); }},
    {[](const RulePlace& p) { return p.a->IsCode(kVgPassive) && p.b->IsCode(kVgPassive); },
     [](RulePlace& p) { p.items.erase(p.a); }},
    // past2pp with a past: a perfect
    {[](const RulePlace& p) { return p.a->IsCode(kVgPast2Pp) && p.c->IsCode(kVgPast); },
     [](RulePlace& p) {
         InsertPerfect(p);
         p.items.erase(p.a);
         p.items.erase(p.c);
     }},
    // "must" before a verb form or a past: have to
    {[](const RulePlace& p) { return p.a->IsModal(7) && VerbLikeOrPast(*p.c); },
     [](RulePlace& p) {
         InsertCode(p, kVgTo);
         InsertWord(p, VerbGroupItem::kVerb, "have");
         p.items.erase(p.a);
     }},
    // inferred "must" with a past: must have done
    {[](const RulePlace& p) { return p.a->IsModal(8) && p.b->IsCode(kVgPast); },
     [](RulePlace& p) {
         InsertPerfect(p);
         p.items.erase(p.b);
     }},
    // inferred "must" negated: cannot
    {[](const RulePlace& p) { return p.a->IsModal(8) && p.b->IsCode(kVgNot); },
     [](RulePlace& p) {
         p.items.insert(p.a, VerbGroupItem(VerbGroupItem::kModal, "can", MakeCodeList(kVgCanPossibility), p.a->source));
         p.items.erase(p.a);
     }},
    {[](const RulePlace& p) { return IsCan(*p.a) && p.b->IsModal(5); }, [](RulePlace& p) { p.items.erase(p.a); }},
    // "should" with a past: should have done
    {[](const RulePlace& p) { return p.a->IsModal(11) && p.c->IsCode(kVgPast); },
     [](RulePlace& p) {
         InsertPerfect(p);
         p.items.erase(p.c);
     }},
    // "will" of a guess with a past: will have done (分かったでしょう "you will have understood"); the
    // past was dropped, and the guess spoke of what is still to come
    {[](const RulePlace& p) { return p.a->IsModal(12) && p.c->IsCode(kVgPast); },
     [](RulePlace& p) {
         InsertPerfect(p);
         p.items.erase(p.c);
     }},
    // "can" and "will": "may", or "can" in a phrase of subtype 2
    {[](const RulePlace& p) { return IsCan(*p.a) && p.b->IsModal(12); },
     [](RulePlace& p) {
         if (!p.subtype2) {
             p.items.insert(p.b, VerbGroupItem(VerbGroupItem::kModal, "may", p.a->source));
             p.items.erase(p.a);
         }
         p.items.erase(p.b);
     }},
    {[](const RulePlace& p) { return (p.a->IsModal(5) || p.a->IsModal(6)) && p.b->IsModal(12); },
     [](RulePlace& p) { p.items.erase(p.b); }},
    // "can" under ようになる's "come to" is "can": what one comes to be able to do, one can do
    // (すると使えるようになります "then you can use"; not "you come to be able to use"). A change
    // already made is "can now" (使えるようになりました "you can now use"), the past of the change
    // the present of the new state. A negated one keeps "come to".
    {[](const RulePlace& p) {
         const Iter come = std::next(p.b);
         const bool negated = std::any_of(p.items.begin(), p.items.end(),
                                          [](const VerbGroupItem& item) { return item.IsCode(kVgNot); });
         return !negated && p.a->IsModal(1) && p.b->IsCode(kVgTo) && come != p.items.end() &&
                come->kind == VerbGroupItem::kVerb && come->text == "come";
     },
     [](RulePlace& p) {
         const Iter come = std::next(p.b);
         const Iter after = std::next(come);
         if (after != p.items.end() && after->IsCode(kVgPast)) {
             InsertWord(p, VerbGroupItem::kFixed, "now");
             p.items.erase(after);
         }
         p.items.erase(come);
         p.items.erase(p.b);
     }},
    // be able to
    {[](const RulePlace& p) { return p.a->IsModal(1) && VerbLikeOrPast(*p.c); },
     [](RulePlace& p) { InsertPeriphrasis(p, VerbGroupItem::kFixed, "able", "be"); }},
    {[](const RulePlace& p) { return p.a->IsModal(12) && (p.c->IsCode(kVgIng) || p.c->IsCode(kVgTo)); },
     [](RulePlace& p) { p.items.erase(p.a); }},
    // be going to
    {[](const RulePlace& p) { return p.a->IsModal(12) && p.c->IsVerbLike(); },
     [](RulePlace& p) { InsertPeriphrasis(p, VerbGroupItem::kFixed, "going", "be"); }},
    // have possibilities to
    {[](const RulePlace& p) { return p.a->IsModal(5) && p.c->IsVerbLike(); },
     [](RulePlace& p) { InsertPeriphrasis(p, VerbGroupItem::kFixed, "possibilities", "have"); }},
    // be allowed to
    {[](const RulePlace& p) { return p.a->IsModal(6) && VerbLikeOrPast(*p.c); },
     [](RulePlace& p) { InsertPeriphrasis(p, VerbGroupItem::kFixed, "allowed", "be"); }},
    // Another modal's "will" goes ("can will" is no English); the "have" of a perfect keeps it.
    {[](const RulePlace& p) { return IsModalNotHave(*p.a) && p.b->IsModal(12); }, [](RulePlace& p) { p.items.erase(p.b); }},
    {[](const RulePlace& p) { return IsModalNotHave(*p.a) && IsModalNotHave(*p.c); },
     [](RulePlace& p) { p.items.erase(p.c); }},
    {[](const RulePlace& p) { return IsModalNotHave(*p.a) && (p.c->IsCode(kVgTo) || p.c->IsCode(kVgIng)); },
     [](RulePlace& p) { p.items.erase(p.a); }},
};

void InsertCodeAndEraseAB(RulePlace& p, std::int32_t value)
{
    InsertCode(p, value);
    p.items.erase(p.a);
    p.items.erase(p.b);
}

// Chinese rules, first match wins.
const RewriteRule kChineseRules[] = {
    {[](const RulePlace& p) { return p.a->IsCode(kVgPast) && p.b->IsCode(kVgPast); },
     [](RulePlace& p) { p.items.erase(p.b); }},
    {[](const RulePlace& p) { return p.a->IsCode(kVgChange) && p.c->IsCode(kVgPast); },
     [](RulePlace& p) { p.items.erase(p.c); }},
    {[](const RulePlace& p) {
         return (p.a->IsCode(kVgNoLe) && p.b->IsCode(kVgPast)) || (p.a->IsCode(kVgPast) && p.b->IsCode(kVgNoLe));
     },
     [](RulePlace& p) {
         p.items.erase(p.a);
         p.items.erase(p.b);
     }},
    {[](const RulePlace& p) {
         return (p.a->IsCode(kVgNot) && p.b->IsCode(kVgPast)) || (p.a->IsCode(kVgPast) && p.b->IsCode(kVgNot));
     },
     [](RulePlace& p) { InsertCodeAndEraseAB(p, kVgNegatedPast); }},
    {[](const RulePlace& p) {
         return (p.a->IsCode(kVgIng) || p.a->IsCode(kVgNegatedProgressive) || p.a->IsCode(kVgDurative)) &&
                p.b->IsCode(kVgPast);
     },
     [](RulePlace& p) { p.items.erase(p.b); }},
    {[](const RulePlace& p) {
         return p.a->IsCode(kVgIng) && (p.b->IsCode(kVgNot) || p.b->IsCode(kVgNegatedPast));
     },
     [](RulePlace& p) { InsertCodeAndEraseAB(p, kVgNegatedProgressive); }},
    {[](const RulePlace& p) { return p.a->IsCode(kVgDurative) && p.b->IsCode(kVgNot) && !p.c->IsCode(kVgPast); },
     [](RulePlace& p) { InsertCodeAndEraseAB(p, kVgNegatedPast); }},
};

// A negation moves outward past a word or a to/ing; a past past anything but a past or "_".
bool MovesOutward(const VerbGroupItem& a, const VerbGroupItem& b)
{
    if (a.IsCode(kVgNot))
        return b.kind == VerbGroupItem::kModal || b.kind == VerbGroupItem::kVerb || b.kind == VerbGroupItem::kFixed ||
               b.IsCode(kVgTo) || b.IsCode(kVgIng);
    return a.IsCode(kVgPast) && !b.IsCode(kVgPast) && !b.IsCode(kVgDropBe);
}

void MoveNegationsAndPasts(VerbGroupItemList& items)
{
    for (int moves = 0; moves < kMaxMovesPerPass; ++moves) {
        bool moved = false;
        for (Iter a = items.begin(); a != items.end() && std::next(a) != items.end(); ++a) {
            const Iter b = std::next(a);
            if (MovesOutward(*a, *b)) {
                items.splice(a, items, b);
                moved = true;
                break;
            }
        }
        if (!moved)
            return;
    }
}

// Applies the first rule that matches at the first place where one does; false when none does.
template <std::size_t N>
bool RewriteOnce(VerbGroupItemList& items, const RewriteRule (&rules)[N], bool subtype2)
{
    for (Iter a = items.begin(); a != items.end() && std::next(a) != items.end(); ++a) {
        const Iter b = std::next(a);
        const Iter c = b->IsCode(kVgNot) && std::next(b) != items.end() ? std::next(b) : b;
        RulePlace place{items, a, b, c, subtype2};
        for (const RewriteRule& rule : rules) {
            if (rule.applies(place)) {
                rule.apply(place);
                return true;
            }
        }
    }
    return false;
}

bool IsPassiveHost(const VerbGroupItem& item)
{
    return item.kind == VerbGroupItem::kVerb && (item.text == "allow" || item.text == "prevent" || item.text == "enable");
}

// A passive code stands right after the last "allow", "prevent" or "enable" that follows it.
void PlacePassives(VerbGroupItemList& items)
{
    for (Iter p = items.begin(); p != items.end();) {
        if (p->kind != VerbGroupItem::kPassiveCode) {
            ++p;
            continue;
        }
        Iter host = items.end();
        for (Iter v = p; v != items.end(); ++v)
            if (IsPassiveHost(*v))
                host = v;
        if (host != items.end() && std::next(host) != p)
            items.splice(std::next(host), items, p);
        p = std::next(p);
    }
}

}  // namespace

void NormalizeVerbGroupItems(VerbGroupItemList& items, bool subtype2)
{
    if (IsJTMode() || IsJKMode())
        return;
    const bool english = IsPlainJEMode();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (english)
            MoveNegationsAndPasts(items);
        const bool rewritten =
            english ? RewriteOnce(items, kEnglishRules, subtype2) : RewriteOnce(items, kChineseRules, subtype2);
        if (!rewritten)
            break;
    }
    PlacePassives(items);
}
