/*
 * Turns one Japanese noun phrase into an English node tree: BuildNounGroup creates the group,
 * walks the elements of the chosen translation, and lets BuildElementWord make words while
 * FillCaseSlot calls back into BuildNounGroup for the phrases bound to case slots. Before the walk
 * it may hand the work to the phrase's last member or to a clause builder instead. Number,
 * countability and head settle during the walk, then brackets, modifiers, quantifiers and finally
 * the article are added around the head, so these steps depend on their order. Phrases carry
 * shared state along the way: consumedMark tells whether a phrase has already been said, and the
 * top state bit records that a group was generated.
 */
#include "generate/EnglishGenerator.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseItems.h"
#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/DeterminerChoice.h"
#include "generate/EnglishSeams.h"
#include "generate/GenerationSettings.h"
#include "generate/NounArticles.h"
#include "generate/SjisLiteral.h"
#include "text/SJISText.h"

#include <algorithm>
#include <vector>

// The noun-group builder: the words of a noun's translation, the groups of the case slots it
// names, its modifiers, its number and its article.

namespace {

using K = EnglishNode::Kind;

constexpr std::int32_t kRoleSubject = 0x81;
constexpr std::int32_t kRolePossessive = 0x82;
constexpr std::int32_t kRoleObject = 0x83;
// BuildNounGroup folds this role and kRoleOtherObject into kRoleObject before it builds words, but
// the clause-headed path receives them unfolded because its choice of clause form depends on them.
constexpr std::int32_t kRoleOther = 0x84;
constexpr std::int32_t kRoleOtherObject = 0x86;
constexpr std::int32_t kRolePossessivePronoun = 0x8A;

// Generation codes a noun group reads.
constexpr std::int32_t kSingular = 24;
constexpr std::int32_t kPlural = 25;
constexpr std::int32_t kGroupPlural = 26;
constexpr std::int32_t kSubjectForm = 27;
constexpr std::int32_t kObjectForm = 28;
constexpr std::int32_t kUncount = 30;
constexpr std::int32_t kNoIndef = 32;
constexpr std::int32_t kNoDef = 33;
constexpr std::int32_t kMustIndef = 34;
constexpr std::int32_t kMustDef = 35;
constexpr std::int32_t kAsSingular = 87;
constexpr std::int32_t kPossessivePronoun = 90;
constexpr std::int32_t kAgreeClassifier = 116;
constexpr std::int32_t kNoSpace = 118;
constexpr std::int32_t kSentenceClause = 127;
constexpr std::int32_t kSubClause = 126;
// In a request list this code has the finished group tested by CheckNumberRequests, with
// SetDiscard called on failure. On a case slot it also removes the default definite request and,
// unless the slot is the whole translation, the object role.
constexpr std::int32_t kCheckNumbers = 9999;

constexpr std::int32_t kEposPreposition = 78;
constexpr std::int32_t kEposNone = 96;
constexpr std::int32_t kSupplyTooOrigin = 247;
constexpr std::int32_t kParticleMo = 514;
constexpr std::int32_t kParticleWa = 513;
constexpr std::int32_t kParticleEvery = 777;
constexpr std::int32_t kParticleBy = 778;
constexpr std::int32_t kParticleWrapped = 781;
// SplitArticleRequest reads this bit as a request of -1 with no flags, which is what an ordinary
// case slot passes down.
constexpr std::int32_t kDefiniteWanted = 0x80;
constexpr std::int32_t kIngForm = 20;
constexpr std::uint32_t kCompoundLinks = 0x0E;
constexpr std::uint32_t kLinkOther = 16;
// The states of a phrase that stands for a nominalised clause.
constexpr std::uint32_t kClauseHeadStates = (1u << 2) | (1u << 3) | (1u << 6) | (1u << 7);

constexpr int kPluralWordFeature = 15;
constexpr int kPluralOnlyFeature = 16;
constexpr int kObjectFeature = 17;
constexpr int kProperFeature = 24;
constexpr int kThaiAfterSlotFeature = 38;
constexpr int kBareHeadFeature = 50;

bool Has(const std::vector<std::int32_t>* codes, std::int32_t code)
{
    // A null list counts as empty, so request.requests can be passed without a test.
    return codes != nullptr && std::find(codes->begin(), codes->end(), code) != codes->end();
}

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool StateBit(const PhraseNode& phrase, int bit)
{
    // Bits 0 to 31 live in state and higher ones in stateHigh: bit 33 is read as bit 1 of
    // stateHigh.
    return bit < 32 ? (phrase.state >> bit) & 1u : (phrase.stateHigh >> (bit - 32)) & 1u;
}

bool FlagBit(const PhraseNode& phrase, int bit)
{
    return (phrase.marks >> bit) & 1u;
}

PhraseNode* LastMember(const PhraseNode& phrase)
{
    // The last member sits just before the end sentinel. A phrase without a sentinel or without
    // members gives null, and callers use that to tell a simple noun from one with member phrases.
    PhraseNode* last = phrase.lastSentinel != nullptr ? phrase.lastSentinel->prev : nullptr;
    return IsRealPhrase(last) ? last : nullptr;
}

// The translation the phrase's head words come from: the one at its position, else the first.
const JDTrans* SelectedTrans(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    // A chosen translation without elements is passed over like a missing one, because the element
    // walk would find nothing to build from it.
    if (phrase.headPos.IsValid())
        if (const JDTrans* trans = entry->GetTransAt(phrase.headPos); trans != nullptr && !trans->elems.empty())
            return trans;
    for (const JDPattern& pattern : entry->patterns)
        if (const JDTrans* trans = pattern.GetTrans(0); trans != nullptr && !trans->elems.empty())
            return trans;
    return nullptr;
}

const JDPattern* SelectedPattern(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    // Unlike SelectedTrans, this does not look at whether the pattern has a usable translation,
    // since person and noun type are read from the pattern itself.
    if (phrase.headPos.IsValid())
        if (const JDPattern* pattern = entry->GetPatternAt(phrase.headPos))
            return pattern;
    return entry->patterns.empty() ? nullptr : &entry->patterns.front();
}

bool IsHeadKind(int kind)
{
    return kind == K::kN || kind == K::kPN || kind == K::kI || kind == K::kQN || kind == K::kQI || kind == K::kNONE;
}

// The word kind of an English part of speech; a word without one is a noun.
int WordKind(std::int32_t epos)
{
    // Codes from 64 to 127 come out unchanged, and others are folded into that range: 78 gives 64
    // + 14 = 78, while 5 gives 69.
    return epos == 0 ? K::kN : 64 + (epos & 63);
}

// A plain word node of element for phrase.
EnglishNode* MakeElementWord(const JDTransElem& element, PhraseNode* phrase)
{
    // An element without a word still yields a node, with empty text and the default noun kind, so
    // callers need no null test on the result.
    auto* word = new EnglishNode(element.word != nullptr ? element.word->text.c_str() : "", 0, phrase, 0);
    word->kind = WordKind(element.word != nullptr ? element.word->epos : 0);
    word->wordClass = word->kind;
    word->SetTransElem(&element);
    // A word the dictionary gives in the plural ("less than 100" of 100 以内, "scissors") is already
    // plural: it takes no plural ending, and without a second form it has no singular either.
    if (element.word != nullptr && element.word->number == 2) {
        word->SetFeature(kPluralWordFeature);
        std::string second;
        if (!element.word->inflections.GetItem(1, second))
            word->SetFeature(kPluralOnlyFeature);
    }
    return word;
}

// The article request split into its flags and the request proper.
struct ArticleStart {
    std::int32_t flags = 0;
    std::int32_t request = 0;
};

ArticleStart SplitArticleRequest(std::int32_t value)
{
    // Zero and negative values are already requests and carry no flags. Positive ones are split:
    // 0x80 gives flags 0 and request -1, 5 gives flags 5 and request 0, and 0x85 gives both flags
    // 5 and request -1.
    if (value <= 0)
        return {0, value};
    return {value & 0x7F, (value & 0x80) ? -1 : 0};
}

// Word alternatives "a|b": each noun or pronoun word from node on keeps one side.
void ChooseWordAlternative(EnglishNode* node, int side, int depth)
{
    // The walk covers the siblings after node as well as everything below them. The step and depth
    // limits end it even on a damaged or very deep tree.
    for (int steps = 0; node != nullptr && node->IsReal() && steps < EnglishNode::kMaxSiblingSteps && depth < 100;
         ++steps, node = node->next) {
        if (!node->IsWord()) {
            ChooseWordAlternative(node->FirstChild(), side, depth + 1);
            continue;
        }
        const bool noun = node->kind == K::kN || node->kind == K::kPN || node->kind == K::kI ||
                          node->kind == K::kDPN || node->kind == K::kIPN;
        // The split is at the first bar: "a|b|c" becomes "a" for side 1 and "b|c" for any other
        // side. Words of other kinds keep their bar.
        const std::size_t bar = node->text.find('|');
        if (noun && bar != std::string::npos)
            node->text = side == 1 ? node->text.substr(0, bar) : node->text.substr(bar + 1);
    }
}

// A demonstrative before a plural noun takes its plural: この開発者たち "these developers", このファイルを
// 全て "all these files".
void AgreeDemonstratives(EnglishNode* group)
{
    int steps = 0;
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal() && steps < 100;
         child = child->next, ++steps) {
        // A demonstrative may stand alone or be wrapped in a phrase node; in a wrapped one just
        // the first child is looked at.
        EnglishNode* word = child->kind == K::kDMP ? child->FirstChild() : child;
        if (word == nullptr || word->kind != K::kDM)
            continue;
        if (word->text == "this")
            word->text = "these";
        else if (word->text == "that")
            word->text = "those";
    }
}

}  // namespace

// Whether the phrase is followed by a quantifier that says "all" of it (パッケージを全てインストール
// "install all the packages", 商標は全て "the trademarks all"): Japanese puts it after the noun it
// counts, and that noun is plural.
bool FollowedByAllQuantifier(const PhraseNode& phrase)
{
    static const std::vector<std::string> kAllWords = {SjisLiteral("全て"), SjisLiteral("すべて"),
                                                       SjisLiteral("全部"), SjisLiteral("凡て")};
    const PhraseNode* next = phrase.next;
    // The quantifier has to be the very next sibling and an adverb with a dictionary entry.
    // Anything in between, even another modifier, makes the answer false.
    if (!IsRealPhrase(next) || !next->IsAdverb() || next->data.entry == nullptr)
        return false;
    return std::find(kAllWords.begin(), kAllWords.end(), next->data.entry->headword) != kAllWords.end();
}

// Makes the node for one translation word and, when it is the current element, lets that word
// decide the number, countability and gender of the whole group. Other words copy the number the
// group has at that moment and leave the group's alone, so a noun used as a modifier cannot make
// the group plural.
EnglishNode* EnglishGenerator::BuildElementWord(const JDTransElem& element, std::int32_t role, EnglishNode* group,
                                                PhraseNode* phrase, PhraseNode* wordSource, std::int32_t numberRequest,
                                                std::int32_t countDefault, bool current, int objectForm)
{
    const JDEWord* eword = element.word.get();
    if (eword == nullptr)
        return new EnglishNode(0);
    if (role == kRolePossessive && eword->epos == K::kI)
        return BuildPossessivePronoun(phrase, &element, nullptr);
    EnglishNode* word = MakeElementWord(element, wordSource != nullptr ? wordSource : phrase);
    word->caseCode = role;
    word->number = group->number;
    if (objectForm != 0) {
        // The feature is the message FillCaseSlot reads later to pick a side of an "a|b" word: 17
        // picks the left side and 18 the right. It goes on the group too, because the caller tests
        // the group and not its words.
        const int feature = objectForm == 2 && word->kind == K::kI ? kObjectFeature + 1 : kObjectFeature;
        group->SetFeature(feature);
        word->SetFeature(feature);
    }
    if (!current)
        return word;
    // The dictionary's own uncountable mark wins over the default, and the default becomes 2 when
    // the request holds kUncount.
    const std::int32_t countability = eword->count == 2 ? 2 : countDefault;
    group->numberKind = word->numberKind = countability;
    // Uncountable words stay singular even when a plural was requested.
    if (countability == 2) {
        word->SetNumber(1);
    } else if (eword->number == 2) {
        word->number = 2;
        // A singular request is tried on a dictionary plural, but a word with no singular refuses
        // it and goes back to 2: "scissors" stays plural.
        if (numberRequest == 1) {
            word->SetNumber(1);
            if (word->number != 1)
                word->number = 2;
        }
    } else {
        // With no request the number is 1; just an explicit 2 makes the word plural.
        word->SetNumber(numberRequest == 2 ? 2 : 1);
    }
    group->number = word->number;
    group->gender = word->gender;
    return word;
}

// Builds what fills one case slot and inserts it after at. The return value is the new insertion
// point, and getting at back unchanged tells the element walk that the slot contributed nothing.
EnglishNode* EnglishGenerator::FillCaseSlot(PhraseNode* phrase, PhraseCandidate* candidate,
                                            const JDTransElem& element, const JDTransElem* preposition,
                                            EnglishNode* at, EnglishNode* group, EnglishNode* slotAnchor,
                                            bool singleSlot, std::int32_t role, std::int32_t numberRequest)
{
    // Slots are numbered from 1 while member records start at 0, so caseNo 1 reads record 0. A
    // number outside the candidate's members leaves the slot empty.
    if (candidate == nullptr || element.caseNo < 1 || static_cast<std::uint32_t>(element.caseNo) > candidate->MemberCount())
        return at;
    PhraseMember* record = candidate->GetMemberRecord(static_cast<std::size_t>(element.caseNo - 1));
    PhraseNode* member = record != nullptr ? GetMemberPhrase(*record) : nullptr;
    if (member == nullptr)
        return at;
    // A predicate bound to a clause slot cannot be a noun group; it is generated as a clause, with
    // the slot's own codes choosing the clause form.
    if (member->IsPredicate() && (record->slotType == kSentenceClause || record->slotType == kSubClause)) {
        member->consumedMark = 1;
        EnglishNode* clause = GenerateClauseWithCodes(member, element.ginfo);
        return clause != nullptr ? at->InsertAfter(clause) : at;
    }
    // A slot that states its own article demand, or asks for a number check, must not also receive
    // the default definite request, which would compete with it.
    const bool keepsArticle = Has(element.ginfo, kMustIndef) || Has(element.ginfo, kMustDef) ||
                              Has(element.ginfo, kCheckNumbers);
    NounGroupRequest request;
    request.anchor = slotAnchor;
    request.articleRequest = keepsArticle ? 0 : kDefiniteWanted;
    // A slot that is the entire translation stands in for the outer noun and inherits its role and
    // number request. Any other slot is a noun of its own and is treated as an object; a role of 0
    // is turned into the subject role by the nested call.
    request.role = singleSlot ? role : (Has(element.ginfo, kCheckNumbers) ? 0 : kRoleObject);
    request.numberRequest = singleSlot ? numberRequest : 0;
    request.requests = &element.ginfo;
    EnglishNode* pp = nullptr;
    EnglishNode* prepositionWord = nullptr;
    // A held preposition belongs to the slot with the same case number. In JK mode the number is
    // not compared, because there the held word may simply be the one following the slot.
    if (preposition != nullptr && (preposition->caseNo == element.caseNo || IsJKMode()) &&
        preposition->word != nullptr && !preposition->word->text.empty()) {
        prepositionWord = MakeElementWord(*preposition, phrase);
        prepositionWord->SetSourcePhrase(nullptr);
        if (record->role != 0) {
            prepositionWord->SetSource(member, record->role);
        }
        pp = at->InsertAfter(new EnglishNode(K::kPP));
        at = pp;
        pp->AppendChild(prepositionWord);
    }
    // The nested group needs to know that a preposition precedes it, both for its article flags
    // and when its particle words are added.
    request.leadWord = prepositionWord;
    member->consumedMark = 1;
    EnglishNode* slot = BuildNounGroup(member, request);
    if (slot == nullptr)
        return at;
    // This has to happen after the nested build, since the object features are set on the slot's
    // group while its words are made.
    if (slot->TestFeature(kObjectFeature) || slot->TestFeature(kObjectFeature + 1)) {
        if (slot->numberKind == 2)
            group->numberKind = at->numberKind = 2;
        if (IsPlainJEMode())
            ChooseWordAlternative(slot, slot->TestFeature(kObjectFeature) ? 1 : 2, 0);
    }
    // The translation is nothing but this slot, so the slot's children move into the outer group
    // and its number and countability are copied. A nested group left in place would hide the real
    // head from the article and modifier steps.
    if (singleSlot) {
        group->numberKind = slot->numberKind;
        group->number = slot->number;
        EnglishNode* first = slot->FirstChild();
        EnglishNode* last = slot->LastChild();
        if (first != nullptr && first->IsReal() && last != nullptr && last->IsReal()) {
            // The run must leave its old parent before it is inserted elsewhere; after that the
            // emptied shell is owned by nobody and is deleted here.
            UnlinkEnglishRun(first, last);
            at->InsertRunAfter(first, last);
            at = last;
        }
        slot->Clear();
        delete slot;
        return at;
    }
    if (pp != nullptr) {
        pp->AppendChild(slot);
        // Returning the prepositional phrase and not the slot inside it makes the next word follow
        // the whole phrase.
        return pp;
    }
    return at->InsertAfter(slot);
}

// Returns a new group that the caller must link into its tree, or null when there is no phrase or
// a nested build gives nothing. It also marks phrases as consumed, so a call has effects beyond
// its result.
EnglishNode* EnglishGenerator::BuildNounGroup(PhraseNode* phrase, const NounGroupRequest& request)
{
    if (phrase == nullptr)
        return nullptr;
    PhraseNode* lastMember = LastMember(*phrase);
    // This is worked out before phrase can be replaced below, so it describes the phrase that was
    // passed in. When it holds, no translation word becomes the head and an empty, specially
    // marked head node is made.
    const bool bareHead = lastMember != nullptr && (lastMember->shortMarks & kCompoundLinks) != 0 &&
                          lastMember->IsBareNoun() && FlagBit(*phrase, 2) && FlagBit(*phrase, 19);
    // The wrapper is dropped in favour of its last member. lastMember has to be read again,
    // because all later tests must refer to the new phrase.
    if (IsRealPhrase(phrase) && phrase->TestFeature(5) && lastMember != nullptr) {
        phrase = lastMember;
        lastMember = LastMember(*phrase);
    }
    EnglishNode* group = nullptr;
    EnglishNode* head = nullptr;
    // The group of the last member is used as this phrase's group. head stays null on this path,
    // so the supplied "too" below is left to the nested call.
    if (phrase->TestFeature(22) && lastMember != nullptr) {
        NounGroupRequest inner = request;
        if (phrase->particleCode == kParticleWrapped) {
            if (inner.role == 0)
                inner.role = kRoleObject;
            // 5 splits into flags 5 with no request, the same low three bits that kMustDef sets
            // through 0x205.
            inner.articleRequest = 5;
        }
        // Clearing the source makes the nested words point to the member they are built from.
        inner.wordSource = nullptr;
        group = BuildNounGroup(lastMember, inner);
    } else {
        std::int32_t role = request.role;
        std::int32_t numberRequest = request.numberRequest;
        // The suffix is read before the request codes, and kSingular and kPlural act just on an
        // unset number, so a plural suffix in the text outranks them.
        if (IsPlainJEMode() && numberRequest == 0 && HasPluralSuffix(*phrase))
            numberRequest = 2;
        const ArticleStart start = SplitArticleRequest(request.articleRequest);
        std::int32_t flags = start.flags;
        std::int32_t countDefault = 1;
        int objectForm = 0;
        bool asSingular = false;
        bool groupPlural = false;
        PhraseNode* allQuantifier = nullptr;  // a following 全て, said as "all" before the group
        if (request.requests != nullptr) {
            // Codes apply in list order. For kSingular and kPlural the first number set stays,
            // whereas article codes rewrite the flags, so a later demand replaces an earlier
            // refusal and a later refusal clears an earlier demand.
            for (const std::int32_t code : *request.requests) {
                switch (code) {
                case kSingular: numberRequest = numberRequest != 0 ? numberRequest : 1; break;
                case kPlural: numberRequest = numberRequest != 0 ? numberRequest : 2; break;
                case kGroupPlural: groupPlural = true; break;
                case kSubjectForm: role = kRoleSubject; break;
                // The role is filled in only when the caller gave none, so an explicit role
                // survives the object form.
                case kObjectForm:
                    objectForm = 1;
                    if (!StateBit(*phrase, 13)) {
                        objectForm = 2;
                        role = role != 0 ? role : kRoleObject;
                    }
                    break;
                case kUncount:
                    // 0x203 joins the refusals of kNoIndef (0x201) and kNoDef (0x202). The number
                    // is overwritten even if an earlier code had set it.
                    flags = 0x203;
                    countDefault = 2;
                    numberRequest = 1;
                    break;
                case kNoIndef: flags = (flags & ~NounArticles::kRequired) | 0x201; break;
                case kNoDef: flags = (flags & ~NounArticles::kRequired) | 0x202; break;
                case kMustIndef: flags = 0x206; break;
                case kMustDef: flags = 0x205; break;
                case kAsSingular: asSingular = true; break;
                case kPossessivePronoun: role = kRolePossessivePronoun; break;
                default: break;
                }
                if (code >= 10 && code <= 14)
                    flags = (flags & ~NounArticles::kRequired) | NounArticles::kNoArticle;
            }
        }
        // Standing after the loop, this acts as a default: an "all" quantifier makes the noun
        // plural if neither the suffix nor a code has settled the number.
        if ((phrase->TestFeature(8) || FollowedByAllQuantifier(*phrase)) && numberRequest == 0)
            numberRequest = Has(request.requests, kUncount) ? 1 : 2;
        EnglishNode* clauseHead = nullptr;
        // The clause builder takes this by reference and can change it to the other object feature
        // for a what-clause, so it must be applied to the group after that call.
        int extraFeature = objectForm != 0 ? kObjectFeature : 0;
        if (lastMember != nullptr &&
            (lastMember->IsFinitePredicate() || StateBit(*lastMember, 4) || IsCopulaClauseNoun(*lastMember)) &&
            !IsJKMode() && (phrase->state & kClauseHeadStates) != 0)
            clauseHead = BuildClauseHeadedNounGroup(phrase, lastMember, role, request.complementForms,
                                                    request.requests, extraFeature, objectForm);
        if (clauseHead == nullptr && phrase->IsCategory36()) {
            // The phrase is itself said as an -ing clause. The early return skips modifiers,
            // article and particle words, which is why the number check is repeated here.
            group = GenerateClauseWithCode(phrase, kIngForm);
            if (group != nullptr && objectForm != 0)
                group->SetFeature(kObjectFeature);
            if (Has(request.requests, kCheckNumbers) && !NounArticles::CheckNumberRequests(group, *request.requests))
                SetDiscard();
            return group;
        }
        if (clauseHead != nullptr) {
            group = clauseHead;
            if (extraFeature != 0)
                group->SetFeature(extraFeature);
            // The head is taken before bracket groups are appended; afterwards the last child
            // could be a bracket.
            head = group->LastChild();
            if (phrase->data.subResult != nullptr)
                GenerateBracketGroups(phrase->data.subResult, group);
            EnglishNode* modifierAnchor = phrase->TestFeature(1) || phrase->data.subResult != nullptr
                                              ? group->LastChild()
                                              : (request.anchor != nullptr ? request.anchor : head);
            ModifierPlacement placement;
            // The clause takes no article of its own, so the flags go in for the modifiers but are
            // not read back.
            placement.articleFlags = flags;
            placement.articleAnchor = group->firstChild;
            if (head != nullptr && head->IsReal())
                PlaceNounModifiers(phrase, group, head, modifierAnchor, role != 0 ? role : kRoleSubject, head->kind,
                                   request.relativeFlag, placement);
            else
                head = nullptr;
        } else {
            if (role == kRoleOther || role == kRoleOtherObject)
                role = kRoleObject;
            // The order matters: set before the folding above, this role would be turned back into
            // the plain object role.
            if (phrase->shortMarks == kLinkOther)
                role = kRoleOtherObject;
            if (role == 0)
                role = kRoleSubject;
            group = new EnglishNode(K::kNP);
            group->SetSourcePhrase(phrase);
            // Marks left from an earlier build of the same phrase would suppress its members, so
            // they are reset; members with state bit 17 start as already consumed.
            for (PhraseNode* member = phrase->FirstChild(); IsRealPhrase(member); member = member->next)
                member->consumedMark = StateBit(*member, 17) ? 1 : 0;
            const JDPattern* pattern = SelectedPattern(*phrase);
            // Anything outside 1 to 3, including a missing pattern, counts as third person.
            group->person = pattern != nullptr && pattern->person >= 1 && pattern->person <= 3 ? pattern->person : 3;
            const bool proper = pattern != nullptr && pattern->nounType != 0;
            const JDTrans* trans = SelectedTrans(*phrase);

            // The element walk: words in translation order, slot groups where the slots stand.
            EnglishNode* at = group->firstChild;
            EnglishNode* anchor = request.anchor;
            EnglishNode* placeholder = nullptr;
            // With no outside anchor, an empty node at the front gives the walk something to
            // insert after and the anchor a value. It is removed once the walk is over.
            if (anchor == nullptr) {
                placeholder = group->PrependChild(new EnglishNode(0));
                anchor = placeholder;
                at = placeholder;
            }
            EnglishNode* lastHead = nullptr;
            EnglishNode* lastWordOrGroup = nullptr;
            std::vector<EnglishNode*> slots(10, nullptr);
            const JDTransElem* pending = nullptr;
            bool skipNext = false;
            bool slotSeen = false;
            bool singleSlot = false;
            PhraseCandidate* candidate = phrase->GetCurrentCandidate();
            for (std::size_t i = 0; trans != nullptr && i < trans->elems.size(); ++i) {
                const JDTransElem& elem = trans->elems[i];
                const bool current = static_cast<std::int32_t>(i) == trans->current;
                if (elem.word != nullptr) {
                    // In JK mode the word after a no-space slot has already been placed as that
                    // slot's preposition, so it must not be built again.
                    if (IsJKMode() && skipNext) {
                        skipNext = false;
                        continue;
                    }
                    // A preposition tied to a slot is held back until the slot is built, so that
                    // both end up in one prepositional phrase.
                    if (elem.caseNo > 0 && (elem.word->epos == kEposPreposition || elem.word->epos == kEposNone)) {
                        pending = &elem;
                        continue;
                    }
                    EnglishNode* word = BuildElementWord(elem, role, group, phrase, request.wordSource, numberRequest,
                                                         countDefault, current, objectForm);
                    at = at->InsertAfter(word);
                    lastWordOrGroup = word;
                    if (IsJTMode() && slotSeen)
                        word->SetFeature(kThaiAfterSlotFeature);
                    // The head is the element the translation marks as current, provided its kind
                    // can head a noun group. For "A of B" with current 0 the head is the first
                    // word, not the last.
                    if (!bareHead && IsHeadKind(word->kind) && current) {
                        head = lastHead = word;
                        groupPlural = groupPlural || Has(elem.ginfo, kGroupPlural);
                        if (proper || FlagBit(*phrase, 7))
                            word->SetFeature(kProperFeature);
                    }
                    continue;
                }
                // True when the whole translation is one slot; the slot's content then is the
                // noun, and it keeps the text and article flags it was built with.
                singleSlot = trans->elems.size() == 1;
                slotSeen = true;
                EnglishNode* slotAnchor = FlagBit(*phrase, 10) ? nullptr : request.anchor;
                // The following word is borrowed as the slot's lead word, and skipNext keeps the
                // walk from placing it twice.
                if (IsJKMode() && Has(elem.ginfo, kNoSpace) && i + 1 < trans->elems.size()) {
                    const JDTransElem& after = trans->elems[i + 1];
                    if (after.word != nullptr && (after.word->epos == 0 || after.word->epos == kEposNone)) {
                        pending = &after;
                        skipNext = true;
                    }
                }
                EnglishNode* filled = FillCaseSlot(phrase, candidate, elem, pending, at, group, slotAnchor, singleSlot,
                                                   role, numberRequest);
                // A held preposition serves the next slot at most, so it cannot drift to a later
                // one when this slot turns out empty.
                pending = nullptr;
                if (filled == at)
                    continue;
                at = lastHead = filled;
                if (singleSlot)
                    head = filled;
                // Prepositional phrases are left out, so the fallback anchor for modifiers stays
                // on a word or a noun group.
                if (filled->kind == K::kNP)
                    lastWordOrGroup = filled;
                const auto number = static_cast<std::size_t>(elem.caseNo);
                if (number >= slots.size())
                    slots.resize(number + 1, nullptr);
                slots[number] = filled;
            }
            if (placeholder != nullptr) {
                // If nothing was inserted, at still points to the placeholder and has to step back
                // before the node is deleted.
                if (at == placeholder)
                    at = placeholder->prev;
                placeholder->Unlink();
                delete placeholder;
                anchor = nullptr;
            }
            // Without a marked head the last filled slot serves, else the last node inserted, and
            // the group takes over its number.
            if (head == nullptr && !bareHead) {
                head = lastHead != nullptr ? lastHead : (at != nullptr && at->IsReal() ? at : nullptr);
                if (head != nullptr) {
                    group->number = head->number;
                    group->numberKind = head->numberKind;
                }
            }
            // The walk's last word or noun group becomes the anchor when the caller supplied none;
            // if there is none either, the modifiers are placed from the head.
            if (anchor == nullptr)
                anchor = lastWordOrGroup;
            phrase->state |= 0x80000000u;
            // The steps below use head without a null test, so an empty one is made here. Its
            // number 0 and countability 2 are set directly, with no word to derive them from.
            if (head == nullptr) {
                head = new EnglishNode("", K::kN, phrase, 0);
                if (bareHead)
                    head->SetFeature(kBareHeadFeature);
                group->PrependChild(head);
                group->number = head->number = 0;
                group->numberKind = head->numberKind = 2;
                head->caseCode = role;
            }
            // A head without English text (an unknown word) keeps the phrase's own text and, like a
            // name, takes no article. Quoted text has no word of its own: its quotation marks and
            // what they enclose follow as its bracket group, which takes no article either.
            const bool quoted = phrase->data.IsQuotePhrase();
            bool untranslated = false;
            if (!bareHead && head->IsWord() && head->text.empty() && !singleSlot && !quoted) {
                head->text = PhraseWordText(*phrase);
                untranslated = true;
            }
            head->person = group->person;
            if (IsJCMode() && Has(request.requests, kAgreeClassifier))
                head->attrCodes.push_back(kAgreeClassifier);
            if (phrase->data.subResult != nullptr)
                GenerateBracketGroups(phrase->data.subResult, group);
            // Brackets have just been appended, so the last child is the end of the bracketed text
            // and modifiers are placed relative to that and not to the noun.
            EnglishNode* modifierAnchor = phrase->TestFeature(1) || phrase->data.subResult != nullptr
                                              ? group->LastChild()
                                              : (anchor != nullptr ? anchor : head);
            ModifierPlacement placement;
            placement.articleFlags = flags;
            placement.articleAnchor = group->firstChild;
            placement.sourceOrder = untranslated;
            PlaceNounModifiers(phrase, group, head, modifierAnchor, role, head->kind, request.relativeFlag, placement);
            // Placing modifiers can change what article is allowed or force a singular, so both
            // results are read back before the article is chosen.
            flags = placement.articleFlags;
            asSingular = asSingular || placement.asSingular;
            if (lastMember != nullptr)
                groupPlural = false;
            if (IsPlainJEMode() && !(phrase->IsPhraseClass20() && phrase->IsSupplemented())) {
                const bool every = phrase->particleCode == kParticleEvery;
                if (every || phrase->particleCode == kParticleBy) {
                    auto* word = new EnglishNode(every ? "every" : "by", every ? K::kDM : K::kP, phrase,
                                                 phrase->particleCode);
                    group->PrependChild(word);
                }
                // The quantifier after the noun goes before it in English, with "the" for the set
                // it counts: "install all the packages".
                allQuantifier = FollowedByAllQuantifier(*phrase) ? phrase->next : nullptr;
                // A quantifier already said elsewhere is left alone. Otherwise it is marked
                // consumed here, so that other steps honouring the mark do not say it again, and
                // the definite article is demanded unless the group may have none.
                if (allQuantifier != nullptr && allQuantifier->consumedMark == 0) {
                    allQuantifier->consumedMark = 1;
                    if ((flags & 7) != NounArticles::kNoArticle)
                        flags = 0x205;
                } else {
                    allQuantifier = nullptr;
                }
            }
            // Number is settled in this order so that asSingular has the last word, even over a
            // plural determiner or kGroupPlural. The article and demonstratives below rely on the
            // final value.
            if (NounArticles::PropagateDeterminerNumber(group, groupPlural ? 2 : 0) == 2)
                group->number = 2;
            if (asSingular)
                group->number = 1;
            if (!singleSlot)
                NounArticles::SetArticleFlagsFromWords(trans, head, proper || untranslated || quoted,
                                                       phrase->IsSymbolEntry());
            // The low three bits hold the article decision, and a refusal from either the request
            // or the words is enough. The flags are still stored on the group although no article
            // is placed.
            if ((flags & 7) == NounArticles::kNoArticle || (head->articleFlags & 7) == NounArticles::kNoArticle) {
                group->articleFlags = head->articleFlags | flags;
            } else {
                // A topic marked with は gets the topic flags just when nobody requested an article
                // and the definite one is not refused. The assignment replaces the earlier flags,
                // whereas the goal-or-source flag below is added to them.
                if (start.request == 0 && !(flags & NounArticles::kNoDefinite) && phrase->caseCode == kParticleWa &&
                    request.clauseContext == 2 && GetArticleMode() != 1)
                    flags = NounArticles::kTopicDefinite;
                if (request.leadWord != nullptr && IsGoalOrSourceParticle(*phrase))
                    flags |= NounArticles::kGoalOrSource;
                NounArticles::PlaceArticle(phrase, group, placement.articleAnchor, head, start.request, flags);
            }
            if (group->number == 2)
                AgreeDemonstratives(group);
            // Prepended last, after the article is in place, which gives "all the packages" and
            // not "the all packages".
            if (allQuantifier != nullptr)
                group->PrependChild(new EnglishNode("all", K::kDM, allQuantifier, 0));
        }
    }
    if (group == nullptr)
        return nullptr;
    if (!(phrase->IsPhraseClass20() && phrase->IsSupplemented())) {
        EnglishNode* added = AddParticleWords(phrase, 0, group, request.leadWord);
        // When no particle word was added, state bits 15 and 16 can still call for a "too" right
        // after the head. A phrase carrying も is excluded, and so is a group opening with "any".
        if (added == nullptr && head != nullptr && m_levelSlots.size() == 2 && StateBit(*phrase, 15) &&
            StateBit(*phrase, 16) && phrase->particleCode != kParticleMo) {
            EnglishNode* first = group->FirstChild();
            EnglishNode* firstWord = first != nullptr && first->IsReal() ? first->FirstChild() : nullptr;
            if (firstWord == nullptr || !firstWord->IsReal() || firstWord->text != "any") {
                auto* too = new EnglishNode("too", K::kD, phrase, kParticleMo);
                too->code = kSupplyTooOrigin;
                head->InsertAfter(too);
            }
        }
    }
    // The check comes last because number and words are final here. A failure calls SetDiscard but
    // the group is still returned, so the caller keeps ownership of it.
    if (Has(request.requests, kCheckNumbers) && !NounArticles::CheckNumberRequests(group, *request.requests))
        SetDiscard();
    return group;
}
