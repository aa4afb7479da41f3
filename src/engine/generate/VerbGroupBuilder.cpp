/*
 * Turns what a predicate says beyond its bare verb (tense, voice, negation, modality, request)
 * into the words around a target verb. CompleteVerbGroup gathers the evidence in a
 * VerbGroupContext, CollectVerbGroupItems writes it as a flat item list, and that list is
 * normalized and then emitted as words. List order carries meaning: it runs from the verb outward,
 * so an item acts on the word that the items before it left current. The rewrites of "can" and
 * "must" come last because they look at an item's successor. Past, perfect and phrase flags are
 * settled on the first word after emission.
 */
#include "generate/VerbGroupBuilder.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "codes/GenInfo.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/VerbGroupEmission.h"
#include "generate/VerbGroupNormalization.h"
#include "text/SJISText.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// Bounds the walk over nextChain, so that a chain that runs back into itself still ends.
constexpr int kMaxChainLinks = 1000;

// Built-in function words and words.
constexpr std::int32_t kPotentialEntry = 0xE007;   // __jd_kotogadekiru "can(AUX) 1"
constexpr std::int32_t kPastTa = 0x3001;           // __jd_ta
constexpr std::int32_t kPastDa = 0x3002;           // __jd_da_past
constexpr std::int32_t kIgnoredFunctionWord = 0xD001;
// The sum goes into SourceRef::value and tells which function word made an English word: index 2
// gives 0xD002, and the phrase's extra word with index -1 gives 0xCFFF.
constexpr std::int32_t kFunctionWordItem = 0xD000;  // plus the function word's index
constexpr std::int32_t kFutureJiang = 0x7FFF000D;  // __fut_jiang

// Reading codes of a phrase's current candidate.
constexpr std::uint16_t kPotentialReading = 0x7003;
constexpr std::uint16_t kPossibilityReading = 0x308;
constexpr std::uint16_t kNounVerbReading = 0x7007;

// The bit of a phrase's analysis data that marks a verb in its potential form.
constexpr std::uint32_t kPotentialVerb = 0x1;

// Bits of the phrase's flags word.
constexpr std::uint32_t kSkipOneNot = 0x2;
constexpr std::uint32_t kRequest = 0x10000;
constexpr std::uint32_t kVpFlag12 = 0x40000;
// Negation still marks the verb phrase as negated in the plain Japanese-English mode, but writes
// no "not"; CompleteVerbGroup also passes the bit on as flag 13.
constexpr std::uint32_t kNoNotWord = 0x80000;

constexpr std::int32_t kOriginPerfectBefore = 4;
constexpr std::int32_t kOriginPerfect = 3;
// Both subject tests look for this code on the first word of an empty (NULLP) subject group.
constexpr std::int32_t kOriginLetsSubject = 251;

// Word codes of English words.
constexpr std::int32_t kWordAuxiliary = 70;
constexpr std::int32_t kWordVerb = 71;
constexpr std::int32_t kWordAdjective = 75;
constexpr std::int32_t kWordAdverb = 76;

// A null phrase or one without a current candidate matches no code, so callers need no check of
// their own.
bool CandidateIs(const PhraseNode* phrase, std::uint16_t code)
{
    const PhraseCandidate* reading = phrase != nullptr ? phrase->GetCurrentCandidate() : nullptr;
    return reading != nullptr && reading->code == code;
}

bool Holds(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const JDTrans* FirstTranslation(const JDEntry* entry)
{
    return entry != nullptr ? entry->GetTransAt(JDTransPos{1, 1}) : nullptr;
}

// A function word attached to a phrase: its code, its own entry (may be null) and the reading the
// analysis stored for it (none: its first translation).
struct FunctionWord {
    std::int32_t code = 0;
    // Borrowed from the phrase, which must therefore outlive the list of function words.
    const JDEntry* entry = nullptr;
    JDTransPos pos;
};

// The phrase's function words: its extra particles; a phrase that the analysis gave none reads the
// auxiliaries among its analysis node's items.
std::vector<FunctionWord> FunctionWordsOf(const PhraseNode& p)
{
    std::vector<FunctionWord> words;
    if (!p.extraCodes.empty()) {
        // The codes decide the length. Entries and positions may be shorter lists, and an index
        // beyond their end gives a null entry or a default position instead of a read past the
        // end.
        for (std::size_t i = 0; i < p.extraCodes.size(); ++i)
            words.push_back({p.GetFunctionWordCode(i), i < p.extraEntries.size() ? p.extraEntries[i].get() : nullptr,
                             i < p.extraPositions.size() ? p.extraPositions[i] : JDTransPos{}});
        return words;
    }
    // Only codes with a bit in 0xF000 count as function words: 0x3001 & 0xF000 is 0x3000 and
    // passes, while 0x0308 gives 0 and is passed over.
    for (const BDataItem& item : p.data.items)
        if ((item.code & 0xF000) != 0)
            words.push_back({item.code, item.entry, JDTransPos{}});
    return words;
}

}  // namespace

// Reads only the translation chosen for each function word, or its first one when no reading was
// stored. A word without an entry of its own is passed over; the built-in entries that
// AddFunctionWordItems falls back on are not consulted here.
bool AsksPassiveWithoutSubject(const PhraseNode& phrase)
{
    for (const FunctionWord& word : FunctionWordsOf(phrase)) {
        const JDTrans* trans = word.entry != nullptr ? word.entry->GetTransAt(word.pos.IsValid() ? word.pos : JDTransPos{1, 1})
                                                     : nullptr;
        if (trans != nullptr)
            for (const JDTransElem& elem : trans->elems)
                if (Holds(elem.ginfo, kVgNoSubjectPassive))
                    return true;
    }
    return false;
}

namespace {

// The past of a clause before 場合 whose predicate is not past (乙が違反した場合、解除できる): the
// condition comes before what the predicate says will or may be done, and English states it in the
// present ("if Party B breaches", not "breached").
bool PastOfPresentCondition(const PhraseNode& p)
{
    // The clause hangs on the condition noun and the noun on the main predicate, so the test
    // climbs two parents. A noun that is itself a predicate is refused, since it then heads no
    // condition.
    const PhraseNode* noun = p.parent;
    if (!IsPlainJEMode() || !p.IsPredicate() || !IsRealPhrase(noun) || !noun->IsNounLike() || noun->IsPredicate())
        return false;
    const char* connective = ConditionNounConnective(*noun);
    const PhraseNode* head = noun->parent;
    // The connective may be null and has to be tested before it becomes a string_view. A main
    // predicate that carries た or だ is a told past, and there the clause keeps its own past.
    return connective != nullptr && std::string_view(connective) == "if" && IsRealPhrase(head) &&
           head->IsPredicate() && head->data.FindItem(kPastTa) < 0 && head->data.FindItem(kPastDa) < 0;
}

// The Chinese past of a function word that a noun reading of the parent makes without 了.
bool ChinesePastWithoutLe(const PhraseNode& p, std::int32_t code, bool last)
{
    if (code != kPastTa && code != kPastDa)
        return false;
    // Kind 0 is let through beside bit 0x8, so a phrase whose analysis set no kind can still lose
    // its 了.
    const bool kindFits = (p.data.kind & 0x8) != 0 || p.data.kind == 0;
    const PhraseNode* parent = p.parent;
    // Only the last function word counts: a past with another word after it does not stand
    // directly before the noun.
    return kindFits && last && IsRealPhrase(parent) && (parent->IsNoun() || CandidateIs(parent, kNounVerbReading));
}

// The codes of an element without an English word.
void AddSlotCodes(VerbGroupItemList& items, const PhraseNode* phrase, const JDTransElem& elem, SourceRef source,
                  bool durative)
{
    // An element of another case than 1 gives the single code kVgIng, whatever codes it carries
    // itself.
    if (elem.caseNo != 1) {
        items.emplace_back(VerbGroupItem::kCode, kVgIng, source);
        return;
    }
    // For case 1 the list of codes is closed: a code not named here is dropped, except for the
    // Korean ones that the default branch lets through. Item order follows ginfo order.
    for (const std::int32_t code : elem.ginfo) {
        switch (code) {
        case kVgPastParticiple:
        case kVgTo:
        case kVgPast:
        case kVgNot:
        case kVgOmitBe:
        case kVgChange:
        case kVgPlease:
        case kVgBecomeComeTo:
        case kVgPast2Pp:
        case kVgNoLe: items.emplace_back(VerbGroupItem::kCode, code, source); break;
        case kVgIng:
            // A durative verb in the Chinese mode gets kVgDurative, for which the emitter makes no
            // word; kVgIng would make it add an aspect word.
            items.emplace_back(VerbGroupItem::kCode, IsJCMode() && durative ? kVgDurative : kVgIng, source);
            break;
        case kVgPassive:
            // An active phrase drops the passive that the function word's translation asks for;
            // without a phrase to ask, the passive stays.
            if (phrase == nullptr || !phrase->IsActive())
                items.emplace_back(VerbGroupItem::kCode, code, source);
            break;
        default:
            if (IsJKMode() && (GenInfo::IsIn123Range(code) || code == kVgSp || code == kVgNoSp || code == kVgPolite))
                items.emplace_back(VerbGroupItem::kCode, code, source);
            break;
        }
    }
}

// The items of an element with an English word.
void AddWordItems(VerbGroupItemList& items, const JDTransElem& elem, int impliedTense, bool lets, SourceRef source,
                  bool promoted)
{
    const std::string& text = elem.word->text;
    switch (elem.word->epos) {
    case kWordAuxiliary:
        // "let's" needs the subject group that goes with it. Under any other subject the same
        // function word is told as "will".
        items.emplace_back(VerbGroupItem::kModal, text == "let's" && !lets ? std::string("will") : text, elem.ginfo,
                           source);
        // The item keeps the address of the translation's element, so the translation must live as
        // long as the items. The emitter hands the element to the word it makes.
        items.back().element = &elem;
        break;
    case kWordVerb:
        items.emplace_back(VerbGroupItem::kVerb, text, source);
        items.back().element = &elem;
        break;
    case kWordAdjective:
        items.emplace_back(VerbGroupItem::kAdjective, text, source);
        items.back().element = &elem;
        break;
    case kWordAdverb:
        // The Chinese mode gives an adverb no item, yet the codes of its element are still read
        // below.
        if (IsJCMode())
            break;
        [[fallthrough]];
    default:
        items.emplace_back(VerbGroupItem::kFixed, text, source);
        items.back().element = &elem;
        break;
    }
    // These codes come after the word's own item, so they act on that word and not on the verb:
    // "must" with kVgNot gives the items must, not, and they emit as "must not read".
    for (const std::int32_t code : elem.ginfo) {
        if (code == kVgPast || code == kVgNot || code == kVgChange || code == kVgNoLe)
            items.emplace_back(VerbGroupItem::kCode, code, source);
        else if (code == kVgPast2Pp && impliedTense != 3)
            items.emplace_back(VerbGroupItem::kCode, code, source);
        else if (code == kVgNoSubjectPassive && promoted)
            items.emplace_back(VerbGroupItem::kPassiveCode, kVgPassive, SourceRef{});
    }
}

void AddVerbElementItems(VerbGroupItemList& items, const JDTransElem* elem, SourceRef source)
{
    if (elem == nullptr)
        return;
    // Only verb-element codes that change the group are taken; the modal codes are spelled out
    // here because the element has no word for them.
    for (const std::int32_t code : elem->ginfo) {
        switch (code) {
        case kVgPassive:
        case kVgPast:
        case kVgNot:
        case kVgNoLe: items.emplace_back(VerbGroupItem::kCode, code, source); break;
        case kVgCan: items.emplace_back(VerbGroupItem::kModal, "can", source); break;
        case kVgMay: items.emplace_back(VerbGroupItem::kModal, "may", source); break;
        case kVgMust: items.emplace_back(VerbGroupItem::kModal, "must", source); break;
        case kVgWill: items.emplace_back(VerbGroupItem::kModal, "will", source); break;
        case kVgShould: items.emplace_back(VerbGroupItem::kModal, "should", source); break;
        case kVgShall: items.emplace_back(VerbGroupItem::kModal, "shall", source); break;
        case kVgHave:
            // The participle code must precede "have": codes act on the current word, which is
            // still the verb here and becomes "have" with the next item.
            items.emplace_back(VerbGroupItem::kCode, kVgPastParticiple, source);
            items.emplace_back(VerbGroupItem::kModal, "have", source);
            break;
        default: break;
        }
    }
}

// The function words of one phrase of the chain.
void AddFunctionWordItems(VerbGroupItemList& items, PhraseNode& p, const VerbGroupContext& context)
{
    // The phrase's own negative mark goes in before its function words, so it stands nearer to the
    // verb than they do.
    if (p.TestFeature(33))
        items.emplace_back(VerbGroupItem::kCode, kVgNot, SourceRef{&p, 0, false});
    struct Pair {
        int index;
        const JDEntry* entry;
        JDTransPos pos;
    };
    std::vector<Pair> pairs;
    // ことがある has an entry of its own only in the Chinese mode; elsewhere it reads as こともある.
    constexpr std::int32_t kKotoGaAru = 0xE01F;
    constexpr std::int32_t kKotoMoAru = 0xE021;
    // The extra word goes in with index -1, ahead of the function words, whose indexes start at 0.
    // It is read in its first translation.
    if (p.extraWord != 0)
        if (const JDEntry* entry = GetBuiltinEntry(p.extraWord, p.extraWord == kKotoGaAru ? kKotoMoAru : 0))
            pairs.push_back({-1, entry, JDTransPos{1, 1}});
    bool withoutLe = false;
    const std::vector<FunctionWord> words = FunctionWordsOf(p);
    // The index i also counts the words passed over below, so a pair keeps the function word's
    // place in the phrase and its source value stays right.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const FunctionWord& word = words[i];
        if (word.code == kIgnoredFunctionWord || (word.code == kPastTa && PastOfPresentCondition(p)))
            continue;
        if (IsJCMode() && ChinesePastWithoutLe(p, word.code, i + 1 == words.size()))
            withoutLe = true;
        // A word's own entry is used only if its first translation has elements. Otherwise the
        // built-in entry of its code stands in, read at the stored position when that is valid.
        const JDTrans* ownFirst = FirstTranslation(word.entry);
        const JDEntry* entry = ownFirst != nullptr && !ownFirst->elems.empty() ? word.entry : GetBuiltinEntry(word.code);
        if (entry != nullptr)
            pairs.push_back({static_cast<int>(i), entry, word.pos.IsValid() ? word.pos : JDTransPos{1, 1}});
    }
    for (const Pair& pair : pairs) {
        // In a phrase of kind 3, function word 0 is the head itself, so its words are traced to
        // item 0 and not to 0xD000.
        const bool headItem = IsRealPhrase(&p) && (p.kind & 0xFF) == 3 && pair.index == 0;
        const SourceRef source{&p, headItem ? 0 : kFunctionWordItem + pair.index, false};
        const JDTrans* trans = pair.entry->GetTransAt(pair.pos);
        if (trans == nullptr)
            break;
        AddItemsFromTranslation(items, &p, context.impliedTense, context.lets, trans, source, context.promoted);
    }
    // Added once, after the phrase's other items. The emitter makes no word from it.
    if (withoutLe)
        items.emplace_back(VerbGroupItem::kCode, kVgNoLe, SourceRef{&p, 0, false});
}

// True for an empty list too, which is how a bare future verb gets its "will".
bool OnlyNegations(const VerbGroupItemList& items)
{
    return std::all_of(items.begin(), items.end(), [](const VerbGroupItem& item) { return item.IsCode(kVgNot); });
}

void AddVerbCodeItems(VerbGroupItemList& items, const std::vector<std::int32_t>& codes, SourceRef source)
{
    for (const std::int32_t code : codes) {
        // Form codes shape English verbs and are left out in the JT mode; a negation passes in
        // every mode. Other codes, such as a passive, add nothing here.
        const bool form = code == kVgPastParticiple || code == kVgDropBe || code == kVgTo || code == kVgIng ||
                          code == kVgPast;
        const bool korean = IsJKMode() && (GenInfo::IsIn123Range(code) || code == kVgSp || code == kVgNoSp ||
                                           code == kVgPolite);
        if ((form && !IsJTMode()) || code == kVgNot || korean)
            items.emplace_back(VerbGroupItem::kCode, code, source);
    }
}

// In a possibility reading the first "can" that no negation follows reads "may".
void CanBecomesMay(VerbGroupItemList& items)
{
    // Items [can] become [may], [can, not] stay as they are, and in [can, not, can] the second
    // "can" changes. The new item is built from text and source alone, so it does not take over
    // the old element.
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!it->IsModal(1))
            continue;
        const auto following = std::next(it);
        if (following != items.end() && following->IsCode(kVgNot))
            continue;
        *it = VerbGroupItem(VerbGroupItem::kModal, "may", it->source);
        return;
    }
}

// A prohibition said as an imperative (削除してはいけません "do not delete"): its "must not", or a
// contract's "shall not", is "do not".
void MustNotBecomesDoNot(VerbGroupItemList& items)
{
    // Only the first "must" or "shall" is looked at: without a negation right after it the list
    // stays unchanged, even if another one follows. The negation may be a code or an item already
    // spelled "not".
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->kind != VerbGroupItem::kModal || (it->text != "must" && it->text != "shall"))
            continue;
        const auto following = std::next(it);
        if (following != items.end() && (following->IsCode(kVgNot) || following->text == "not"))
            *it = VerbGroupItem(VerbGroupItem::kModal, "do", it->source);
        return;
    }
}

// Whether a subject is the imperative's empty one: a gap of no person that takes a plural verb.
bool IsImperativeSubject(const EnglishNode* subject)
{
    if (subject == nullptr)
        return false;
    const EnglishNode* group = subject->FirstChild();
    if (group == nullptr || !group->IsReal() || group->kind != EnglishNode::kNULLP || group->person != 0 ||
        group->number != 2)
        return false;
    const EnglishNode* first = group->FirstChild();
    return first != nullptr && first->IsReal() && first->code == kOriginLetsSubject;
}

// The same test as IsImperativeSubject without person and number, so an imperative's subject
// passes as well and both context flags can be set together.
bool IsLetsSubject(const EnglishNode* subject)
{
    if (subject == nullptr)
        return false;
    const EnglishNode* group = subject->FirstChild();
    if (group == nullptr || !group->IsReal() || group->kind != EnglishNode::kNULLP)
        return false;
    const EnglishNode* first = group->FirstChild();
    return first != nullptr && first->IsReal() && first->code == kOriginLetsSubject;
}

// A past that its origin makes a perfect: have done.
EnglishNode* PastAsPerfect(EnglishNode* current)
{
    // Works on a finished group whose first word is a past (form 2); other forms come back
    // untouched.
    if (current->formKind != 2)
        return current;
    // The perfect goes behind the first word here: one fixed word is stepped over, the next real
    // word becomes a participle and "have" with base form 9 goes before it. The first word stays
    // first and is answered. A "have" already there is not doubled.
    if (current->code == kOriginPerfectBefore) {
        current->formKind = 1;
        EnglishNode* following = current->next;
        if (following != nullptr && following->kind == EnglishNode::kFIX)
            following = following->next;
        if (following != nullptr && following->IsReal() && following->kind != EnglishNode::kHAVE)
            if (EnglishNode* have = InsertAuxiliaryWord(SourceRef{}, following, "have", 3, EnglishNode::kHAVE))
                have->formKind = 9;
    } else if (current->code == kOriginPerfect) {
        // A single past becomes a perfect: "read" in the past turns into the participle with
        // "have" before it, and "have" is the new first word. If the insertion fails, the old
        // first word is answered.
        if (EnglishNode* have = InsertAuxiliaryWord(SourceRef{}, current, "have", 3, EnglishNode::kHAVE))
            current = have;
    }
    return current;
}

}  // namespace

void AddItemsFromTranslation(VerbGroupItemList& items, const PhraseNode* phrase, int impliedTense, bool lets,
                             const JDTrans* trans, SourceRef source, bool promoted)
{
    if (trans == nullptr)
        return;
    bool durative = false;
    // Durativity matters to the Chinese mode alone. It comes from an implied tense of 6 or from
    // code 6 in the head's dictionary pattern; either one is enough.
    if (IsJCMode()) {
        const JDPattern* pattern = phrase != nullptr && phrase->data.entry != nullptr
                                       ? phrase->data.entry->GetPatternAt(phrase->headPos)
                                       : nullptr;
        durative = impliedTense == 6 || (pattern != nullptr && Holds(pattern->rinfo, 6));
    }
    auto add = [&](const JDTransElem& elem) {
        if (elem.word == nullptr)
            AddSlotCodes(items, phrase, elem, source, durative);
        else
            AddWordItems(items, elem, impliedTense, lets, source, promoted);
    };
    // Emission grows the group to the left, so elements A, B go in as B, A: B lands before the
    // verb, A before B, and "A B verb" reads in order. The Korean mode puts fixed words after the
    // current one, so there the forward order gives "verb A B".
    if (IsJKMode())
        std::for_each(trans->elems.begin(), trans->elems.end(), add);
    else
        std::for_each(trans->elems.rbegin(), trans->elems.rend(), add);
}

void CollectVerbGroupItems(VerbGroupItemList& items, const VerbGroupContext& context)
{
    PhraseNode* phrase = context.phrase;
    const SourceRef own{phrase, 0, false};
    // Comes first because the emitter makes a passive only while the current word is still the
    // plain verb. The empty source ties the code to no phrase.
    if (context.promoted)
        items.emplace_back(VerbGroupItem::kPassiveCode, kVgPassive, SourceRef{});
    AddVerbElementItems(items, context.verbElement, own);
    if (context.potential)
        AddItemsFromTranslation(items, phrase, context.impliedTense, context.lets,
                                FirstTranslation(GetBuiltinEntry(kPotentialEntry)), own, context.promoted);
    int links = 0;
    for (PhraseNode* p = phrase; p != nullptr && links < kMaxChainLinks; p = p->nextChain, ++links)
        AddFunctionWordItems(items, *p, context);
    // A list with nothing but negations, or with nothing at all, has no word that already tells
    // the future. A request is left out, since it has its own wording.
    if (context.impliedTense == 2 && !context.request && OnlyNegations(items)) {
        // The related mark makes the emitter record the phrase as merely related: no Japanese word
        // stands for this "will".
        const SourceRef related{phrase, 0, true};
        if (IsPlainJEMode())
            items.emplace_back(VerbGroupItem::kModal, "will", related);
        else if (IsJCMode())
            items.emplace_back(VerbGroupItem::kModal, GetBuiltinWord(kFutureJiang), MakeCodeList(kVgPrep), related);
    }
    // A plain negative says what the contract does not do (許諾するものではない "does not license", 負わない
    // "does not bear"), no duty: the auxiliary goes only where no other word of the group stands.
    if (!context.dutyModal.empty() && context.impliedTense == 0 && !context.request && !context.imperative &&
        !context.potential && items.empty())
        items.emplace_back(VerbGroupItem::kModal, std::string(context.dutyModal), SourceRef{phrase, 0, true});
    if (context.verbCodes != nullptr)
        AddVerbCodeItems(items, *context.verbCodes, context.verbCodeSource);
    // Both rewrites wait until the list is complete, since a negation can still be added behind
    // the last modal by the steps above.
    if (CandidateIs(phrase, kPossibilityReading))
        CanBecomesMay(items);
    if (context.imperative)
        MustNotBecomesDoNot(items);
}

EnglishNode* CompleteVerbGroup(EnglishNode* vp, PhraseNode* phrase, const JDTransElem* verbElement,
                               const EnglishNode* subject, const std::vector<std::int32_t>& verbCodes,
                               SourceRef verbCodeSource, std::int32_t /*verbKind*/, bool promoted,
                               std::string_view dutyModal)
{
    if (vp == nullptr)
        return nullptr;
    // Cleared before the checks, so a call that answers null has still reset the flags.
    vp->formFlags.reset();
    EnglishNode* current = vp->FirstChild();
    if (current == nullptr || !current->IsReal())
        return nullptr;
    // Without a phrase no items are made, and only the perfect and the verb form are settled
    // below.
    const std::uint32_t flags = phrase != nullptr ? phrase->marks : 0;
    if (phrase != nullptr) {
        const bool request = (flags & kRequest) != 0;
        VerbGroupContext context;
        context.phrase = phrase;
        context.verbElement = verbElement;
        context.verbCodes = &verbCodes;
        context.verbCodeSource = verbCodeSource;
        context.promoted = promoted;
        // Collected before the items, as the implied tense steers which codes of a function word's
        // translation are kept.
        context.impliedTense = GetImpliedTense(phrase);
        // A verb the morphology read in its potential form (書ける, 削除できる) carries the mark on
        // its analysis data; a dictionary's potential pattern shows in the chosen reading.
        context.potential = (phrase->IsVerb() && (phrase->data.flags & kPotentialVerb) != 0) ||
                            CandidateIs(phrase, kPotentialReading);
        context.lets = IsLetsSubject(subject);
        context.imperative = IsImperativeSubject(subject);
        context.request = request;
        context.dutyModal = dutyModal;
        VerbGroupItemList items;
        CollectVerbGroupItems(items, context);
        // Must stand between collecting and emitting: the emitter applies the items strictly in
        // list order and does not sort or merge them.
        NormalizeVerbGroupItems(items, phrase->HasSubtype2());
        current = EmitVerbGroupItems(items, current, subject, request, (flags & kSkipOneNot) != 0,
                                     (flags & kNoNotWord) != 0);
        // A past given by the phrase's subtype alone. It is set after emission so that it falls on
        // the first word: "do not read" becomes "did not read". Verb codes, when there are any,
        // decide the form themselves.
        if (verbCodes.empty() && phrase->subtypeLow == 2 && !phrase->TestFeature9Group())
            current->formKind = 2;
        if (phrase->HasSubtype2()) {
            vp->SetFlag(3);
            vp->SetSourcePhrase(phrase);
        }
        if (request)
            current->SetFlag(11);
    }
    // Has to follow the step above, which may set the past it looks for, and precede the copy
    // below, since "have" may become the first word.
    current = PastAsPerfect(current);
    // The verb phrase shows the form of its first word, so whoever reads the phrase need not
    // search its words.
    vp->formKind = current->formKind;
    if (flags & kVpFlag12)
        vp->SetFlag(12);
    if (flags & kNoNotWord)
        vp->SetFlag(13);
    return vp;
}

// The source is direct, not merely related, so the "to" is traced to that item. Null when verb is
// null or has no neighbour before it.
EnglishNode* MakeToInfinitiveAt(EnglishNode* verb, PhraseNode* phrase, std::int32_t item)
{
    return MakeToInfinitive(verb, SourceRef{phrase, item, false});
}
