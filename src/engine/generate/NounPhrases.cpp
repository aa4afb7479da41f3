#include "generate/EnglishGenerator.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/CaseDescription.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/NounQuantifiers.h"
#include "generate/NounArticles.h"
#include "generate/NounModifiers.h"
#include "generate/PhraseCodes.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

using PhraseCodes::kCaseNi;

// Noun phrases with their prepositions, coordinated nouns and phrases, the words of adverbial
// particles, and the small clause wrappers the noun groups use.

namespace {

using K = EnglishNode::Kind;

constexpr std::int32_t kRoleDefault = 132;
constexpr std::int32_t kRoleMember = 131;
constexpr std::int32_t kDefiniteWanted = 0x80;
constexpr std::int32_t kSentenceFront = 58;
constexpr std::int32_t kSentenceFrontOrigin = 242;
constexpr std::int32_t kCodeKeepsRole = 76;
constexpr std::int32_t kAgreeClassifier = 116;
constexpr std::int32_t kCaseNo = 265;
constexpr std::int32_t kCaseTo = 262;
constexpr std::int32_t kCaseDe = 260;
constexpr std::int32_t kAdnominalTaisuru = 2305;
constexpr std::int32_t kCommaParticle = 3073;
constexpr std::int32_t kQuantityParticle = 781;
constexpr std::int32_t kParticleNado = 775;
constexpr std::int32_t kParticleDictionaryWord = 784;
constexpr std::int32_t kModifiesPredicate = 104;
constexpr std::int32_t kCommaCode = 57;
constexpr std::int32_t kPreNoSpace = 120;
constexpr std::int32_t kPrepPosition = 62;
constexpr std::int32_t kPostPosition = 70;
constexpr std::int32_t kNounPostPosition = 71;
constexpr std::int32_t kCoordinationYa = 1025;
constexpr std::int32_t kCoordinationLast = 1029;
constexpr std::uint32_t kStateAnd = 0x100;
constexpr std::uint32_t kStateOr = 0x200;
constexpr std::uint32_t kStateList = 0x1000;
constexpr std::uint32_t kStateLeadingMember = 0x20000;
constexpr int kListFeature = 43;
constexpr int kMemberKind1Feature = 40;
constexpr int kMemberKind2Feature = 41;
constexpr int kMoFeature = 46;

// The conjunction of a list of nouns in the Korean mode, in the engine's extended Shift-JIS form.
// Left open: the Korean word list does not name it yet.
const char* const kKoreanListConjunction = ",";

// Conjunction entries by their pattern codes.
constexpr std::array<std::pair<std::int32_t, const char*>, 7> kConjunctions = {{
    {257, "and"}, {258, "and"}, {260, "and"}, {259, "or"}, {264, "that is"}, {265, "namely"}, {266, "-"},
}};
constexpr std::int32_t kOwnWordAnd = 272;
constexpr std::int32_t kOwnWordOr = 273;

// The word of an adverbial particle's code in the Japanese-English mode: {code, text}.
constexpr std::int32_t kParticleOnly = 770;
constexpr std::int32_t kParticleDake = 772;
constexpr std::array<std::pair<std::int32_t, const char*>, 3> kParticleWords = {{
    {769, "even"}, {kParticleOnly, "only"}, {kParticleDake, "only"},
}};

bool IsParticleWordCode(std::int32_t code)
{
    return std::any_of(kParticleWords.begin(), kParticleWords.end(),
                       [code](const auto& known) { return known.first == code; });
}

bool HasPatternCode(const PhraseNode& phrase, std::int32_t code)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return false;
    return std::any_of(entry->patterns.begin(), entry->patterns.end(),
                       [code](const JDPattern& pattern) { return pattern.jspec == code; });
}

// A P word of the case description for phrase; the postposition, when asked and present, into post.
EnglishNode* MakePreposition(PhraseNode* phrase, const CaseDescription* description, EnglishNode** post)
{
    auto* word = new EnglishNode("", K::kP);
    if (post != nullptr)
        *post = nullptr;
    if (description == nullptr)
        return word;
    word->text = description->preposition;
    if (description->prepositionElement != nullptr) {
        word->SetTransElem(description->prepositionElement);
        const JDEWord* eword = description->prepositionElement->word.get();
        if (eword != nullptr && eword->epos == K::kD)
            word->kind = word->wordClass = K::kD;
    }
    word->articleFlags = description->agreement;
    word->number = description->number;
    word->attrCodes.clear();
    for (const std::int32_t code : {description->code1, description->code2})
        if (code != 0)
            word->attrCodes.push_back(code);
    if (description->itemCode != 0)
        word->SetSource(phrase, description->itemCode);
    if (post != nullptr && !description->postposition.empty()) {
        *post = new EnglishNode(description->postposition.c_str(), K::kP);
        (*post)->SetTransElem(description->postpositionElement);
        if (description->itemCode != 0)
            (*post)->SetSource(phrase, description->itemCode);
    }
    return word;
}

// The text that joins a coordinated noun to the next.
const char* ParallelNounText(const PhraseNode& phrase, std::int32_t code, bool& linked)
{
    linked = true;
    if (code == kCoordinationYa)
        return (phrase.state & kStateOr) ? "or" : "and";
    if (code >= 1026 && code <= 1029)
        return "or";
    linked = false;
    if (phrase.state & kStateAnd)
        return "and";
    if (phrase.state & kStateOr)
        return "or";
    return ",";
}

// The joining word of the member listed inside a member's noun group (the member before it in
// the list), or null.
EnglishNode* ListedJoiningWord(EnglishNode* noun)
{
    if (noun == nullptr)
        return nullptr;
    for (EnglishNode* child = noun->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind != K::kPOSTP)
            continue;
        for (EnglishNode* word = child->FirstChild(); word != nullptr && word->IsReal(); word = word->next)
            if (word->kind == K::kPOST)
                return word;
    }
    return nullptr;
}

// English names the conjunction of a list once, before its last member, and parts the others with
// commas: AやB、C and AやBやC both say "A, B and C". The member before this one sits in this
// member's noun group; when it is joined by "and" or "or" and this member by a comma, the two joining
// words change places; when this member is joined by the same word, the first becomes a comma. So
// the conjunction moves on towards the list's end.
void MoveConjunctionToLast(EnglishNode* noun, EnglishNode* word)
{
    EnglishNode* inner = ListedJoiningWord(noun);
    if (inner == nullptr || (inner->text != "and" && inner->text != "or"))
        return;
    // A member with は or も (とは, とも) compares or adds rather than lists.
    if (inner->sourcePhrase != nullptr && inner->sourcePhrase->innerCode2 != 0)
        return;
    if (word->text == inner->text) {
        inner->text = ",";
        return;
    }
    // Only a parallel particle's word moves: と before a comma often compares (Unix と同様、).
    if (word->text != "," || inner->itemCode < kCoordinationYa || inner->itemCode > kCoordinationLast)
        return;
    std::swap(inner->text, word->text);
    std::swap(inner->sourcePhrase, word->sourcePhrase);
    std::swap(inner->itemCode, word->itemCode);
    std::swap(inner->features, word->features);
    std::swap(inner->transElem, word->transElem);
}

// The words of the first translation of the parallel particle's own entry, joined; empty for a
// particle that only joins.
std::string ParallelParticleWords(const PhraseNode& phrase, std::int32_t code)
{
    const JDEntry* entry = phrase.GetParticleEntry(code);
    if (entry == nullptr || entry->patterns.empty() || entry->patterns.front().transCount == 0)
        return {};
    std::string words;
    for (const JDTransElem& elem : entry->patterns.front().GetTrans(0)->elems)
        if (elem.word != nullptr && !elem.word->text.empty())
            words += (words.empty() ? "" : " ") + elem.word->text;
    return words;
}

bool HasCode(const JDTransElem& element, std::int32_t code)
{
    return std::find(element.ginfo.begin(), element.ginfo.end(), code) != element.ginfo.end();
}

// The adverb word an adverbial particle's dictionary translation gives the group: its words (those
// not marked mod_pred, which go to the predicate instead) joined, placed by the position code of
// the last of them; null when the translation has no such word.
EnglishNode* AddDictionaryParticleWord(PhraseNode& phrase, std::int32_t code, EnglishNode* group, EnglishNode* before)
{
    const JDEntry* entry = code == kParticleNado ? GetBuiltinEntry(kParticleNado) : phrase.GetParticleEntry(code);
    if (entry == nullptr)
        entry = phrase.innerEntry.get();
    if (entry == nullptr)
        return nullptr;
    const JDTransPos& position = phrase.GetParticlePos(code);
    const JDTrans* trans = position.IsValid() ? entry->GetTransAt(position)
                                              : (entry->patterns.empty() ? nullptr : entry->patterns.front().GetTrans(0));
    if (trans == nullptr)
        return nullptr;
    std::string text;
    const JDTransElem* last = nullptr;
    bool comma = false;
    for (const JDTransElem& elem : trans->elems) {
        if (elem.word == nullptr || HasCode(elem, kModifiesPredicate))
            continue;
        if (!elem.word->text.empty())
            text += (text.empty() ? "" : " ") + elem.word->text;
        last = &elem;
        comma = comma || HasCode(elem, kCommaCode);
    }
    if (last == nullptr || text.empty())
        return nullptr;
    std::int32_t positionCode = kPrepPosition;
    for (const std::int32_t g : last->ginfo)
        if (g == 58 || g == 62 || (g >= 70 && g <= 73) || g == 108) {
            positionCode = g;
            break;
        }
    auto* added = new EnglishNode(text.c_str(), K::kD, &phrase, code);
    added->SetTransElem(last);
    if (IsJKMode() && HasCode(*last, kPreNoSpace))
        added->attrCodes.push_back(kPreNoSpace);
    if (positionCode != kPostPosition && positionCode != kNounPostPosition) {
        if (!IsJCMode() && before != nullptr && before->GetParent() == group)
            before->InsertBefore(added);
        else
            group->PrependChild(added);
        return added;
    }
    EnglishNode* after = group->LastChild();
    if (positionCode == kNounPostPosition) {
        if (EnglishNode* noun = NounArticles::FindNounWord(group)) {
            after = noun;
            if (noun->next != nullptr && (noun->next->kind == K::kPARENP || noun->next->kind == K::kN))
                after = noun->next;
        }
    }
    if (comma) {
        after = after->InsertAfter(MakeCommaGroup(nullptr));
    }
    after->InsertAfter(added);
    return added;
}

// "every" counts one at a time: a counted word the dictionary writes with the number one ("one
// hour" for 1時間) drops it after "every" (1時間ごとに "every hour", not "every one hour").
void DropOneAfterEvery(EnglishNode* group)
{
    EnglishNode* first = group->FirstChild();
    for (int depth = 0; first != nullptr && first->IsReal() && !first->IsWord() && depth < 4; ++depth)
        first = first->FirstChild();
    if (first != nullptr && first->IsReal() && first->text.starts_with("one ") && first->text.size() > 4)
        first->text.erase(0, 4);
}

}  // namespace

EnglishNode* EnglishGenerator::GenerateNounPhrase(PhraseNode* phrase)
{
    return GenerateNounPhrase(phrase, NounPhraseRequest{});
}

EnglishNode* EnglishGenerator::GenerateNounPhrase(PhraseNode* phrase, const NounPhraseRequest& request)
{
    if (phrase == nullptr)
        return nullptr;
    // A noun of place with に or で (ディレクトリ中に, システム上で) is, as with の, its preposition
    // before the noun it is said of: "in the directory", "on the system".
    if ((phrase->caseCode == kCaseNi || phrase->caseCode == kCaseDe) && request.group == nullptr)
        if (const char* place = RelationPreposition(*phrase, PhraseWordElement(*phrase)))
            return BuildPlacePhrase(phrase, place);
    auto* group = new EnglishNode(K::kPP);
    if (request.member != nullptr && request.member->slotType == 1)
        group->SetFeature(kMemberKind1Feature);
    if (request.member != nullptr && request.member->slotType == 2)
        group->SetFeature(kMemberKind2Feature);
    EnglishNode* at = group->firstChild;
    bool after = false;
    // A leading member phrase ("from A") goes before the main preposition unless it says "after".
    if (PhraseNode* first = phrase->FirstChild(); IsRealPhrase(first) && (first->state & kStateLeadingMember)) {
        const CaseDescription description = DescribeMember(*first);
        auto* lead = new EnglishNode(K::kPP);
        EnglishNode* post = nullptr;
        EnglishNode* leadWord = lead->AppendChild(MakePreposition(first, &description, &post));
        NounGroupRequest inner;
        inner.role = kRoleMember;
        inner.articleRequest = description.agreement;
        inner.numberRequest = description.number;
        inner.leadWord = leadWord;
        first->consumedMark = 1;
        lead->AppendChild(BuildNounGroup(first, inner));
        if (post != nullptr)
            lead->AppendChild(post);
        group->AppendChild(lead);
        after = leadWord->text == "after";
        at = after ? group->firstChild : lead;
        if (!after)
            group->number = 2;
    }
    const CaseDescription description = DescribeCase(*phrase, request.member, request.value);
    EnglishNode* post = nullptr;
    EnglishNode* preposition = at->InsertAfter(MakePreposition(phrase, &description, &post));
    if (request.generationCode != nullptr)
        *request.generationCode = description.generationCode;
    if (description.generationCode == kSentenceFront)
        group->code = kSentenceFrontOrigin;
    if (preposition->kind == K::kD)
        group->kind = K::kDP;
    std::vector<std::int32_t> codes;
    if (request.element != nullptr)
        codes = request.element->ginfo;
    std::int32_t role = kRoleDefault;
    const JDTransElem* slot = description.trans != nullptr ? description.trans->FindElem(1) : nullptr;
    if (request.role != 0 && slot != nullptr && std::find(slot->ginfo.begin(), slot->ginfo.end(), kCodeKeepsRole) != slot->ginfo.end())
        role = request.role;
    if (slot != nullptr && std::find(slot->ginfo.begin(), slot->ginfo.end(), kAgreeClassifier) != slot->ginfo.end())
        codes.push_back(kAgreeClassifier);
    EnglishNode* noun = request.group;
    if (noun == nullptr) {
        NounGroupRequest inner;
        inner.role = role;
        inner.articleRequest = preposition->articleFlags;
        inner.numberRequest = preposition->number;
        inner.requests = &codes;
        inner.leadWord = preposition;
        noun = BuildNounGroup(phrase, inner);
        if (noun != nullptr && preposition->text == "every")
            DropOneAfterEvery(noun);
    }
    EnglishNode* last = noun != nullptr ? preposition->InsertAfter(noun) : preposition;
    if (post != nullptr) {
        last->InsertAfter(post);
    } else if (IsJCMode() && phrase->caseCode != 0 && phrase->caseCode != kCaseNo &&
               phrase->secondCaseCode == kAdnominalTaisuru) {
        last->InsertAfter(new EnglishNode("\x93\x49", K::kP, phrase, kAdnominalTaisuru));  // 的
    }
    if (IsJKMode() && phrase->tailCodes[2] == kCommaParticle) {
        auto* comma = new EnglishNode(K::kSYMP);
        comma->AppendChild(new EnglishNode(",", K::kFIX, phrase, 0));
        group->AppendChild(comma);
    }
    if (phrase->data.subResult != nullptr && phrase->data.subResult->kind != -5)
        GenerateBracketGroups(phrase->data.subResult, group);
    return group;
}

EnglishNode* EnglishGenerator::AddParticleWords(PhraseNode* phrase, std::int32_t particleCode, EnglishNode* group,
                                                EnglishNode* word)
{
    if (phrase == nullptr || group == nullptr)
        return nullptr;
    if (!IsJKMode() && ((phrase->state & 0x400) || (phrase->particleCode != 0 && phrase->particleCode == phrase->secondCaseCode)))
        return nullptr;
    if (IsJCMode() && phrase->particleCode == 514)
        group->SetFeature(kMoFeature);
    if (IsJTMode() || IsJCMode())
        return nullptr;
    // だけ or のみ before a case particle (ファイルだけを "only the file", root だけが "only root"): the
    // case particle names the phrase's role, and the "only" would be lost with the adverbial particle.
    std::int32_t restricting = 0;
    if (!IsParticleWordCode(phrase->particleCode))
        for (const BDataItem& item : phrase->data.items)
            if (item.code == kParticleOnly || item.code == kParticleDake)
                restricting = item.code;
    std::array<std::int32_t, 3> codes = {phrase->particleCode,
                                         particleCode != 0 ? particleCode : (phrase->TestFeature(11) ? 775 : 0),
                                         restricting};
    for (const std::int32_t code : codes) {
        if (code == 0)
            continue;
        if (IsJKMode()) {
            if (EnglishNode* added = AddDictionaryParticleWord(*phrase, code, group, word))
                return added;
            continue;
        }
        if (code == kQuantityParticle) {
            if (EnglishNode* quantifier = AddQuantifierWord(phrase, group))
                return quantifier;
            continue;
        }
        if (code == kParticleNado || code == kParticleDictionaryWord) {
            if (EnglishNode* added = AddDictionaryParticleWord(*phrase, code, group, word))
                return added;
            continue;
        }
        const char* text = nullptr;
        for (const auto& [known, english] : kParticleWords)
            if (known == code)
                text = english;
        if (code == 769) {
            const PhraseCandidate* candidate = phrase->GetCurrentCandidate();
            if ((phrase->state & 0x200000) ||
                (candidate != nullptr && (candidate->flags.to_ulong() & 0x60000) != 0))
                text = nullptr;
        }
        if (text == nullptr)
            continue;
        auto* added = new EnglishNode(text, K::kD, phrase, code);
        if (word != nullptr && word->GetParent() == group)
            word->InsertBefore(added);
        else
            group->PrependChild(added);
        return added;
    }
    return nullptr;
}

EnglishNode* EnglishGenerator::GenerateParallelNoun(PhraseNode* phrase, std::int32_t role)
{
    if (phrase == nullptr)
        return nullptr;
    auto* group = new EnglishNode(K::kPOSTP);
    // The parallel particle (や, か ...) that joins this noun to the next.
    const std::int32_t code = phrase->tailCodes[0];
    bool linked = false;
    std::string text = ParallelNounText(*phrase, code, linked);
    // A parallel particle with a word of its own says it after the joining one ("and other").
    if (linked)
        if (const std::string own = ParallelParticleWords(*phrase, code); !own.empty())
            text += " " + own;
    auto* word = new EnglishNode(text.c_str(), K::kPOST);
    if (linked) {
        word->SetSource(phrase, code);
    } else if (phrase->state & kStateAnd) {
        if (phrase->caseCode == kCaseTo)
            word->SetSource(phrase, kCaseTo);
    } else if (!(phrase->state & kStateOr)) {
        if (phrase->state & kStateList) {
            if (IsJKMode())
                word->text = kKoreanListConjunction;
            word->SetFeature(kListFeature);
            word->SetSourcePhrase(phrase);
        } else {
            word->SetSource(phrase, kCommaParticle);
        }
    }
    group->AppendChild(word);
    NounGroupRequest inner;
    inner.role = role;
    inner.articleRequest = kDefiniteWanted;
    if (EnglishNode* noun = BuildNounGroup(phrase, inner)) {
        word->InsertBefore(noun);
        if (IsPlainJEMode())
            MoveConjunctionToLast(noun, word);
    }
    if (phrase->data.subResult != nullptr)
        GenerateBracketGroups(phrase->data.subResult, group);
    return group;
}

EnglishNode* EnglishGenerator::GenerateParallelPhrase(PhraseNode* phrase, EnglishNode* given, bool attributive)
{
    if (phrase == nullptr)
        return nullptr;
    auto* group = new EnglishNode(K::kPARAP);
    std::string text = ",";
    if (HasPatternCode(*phrase, kOwnWordAnd) || HasPatternCode(*phrase, kOwnWordOr) || !IsPlainJEMode()) {
        text = PhraseWordText(*phrase);
    } else {
        for (const auto& [code, english] : kConjunctions) {
            if (HasPatternCode(*phrase, code)) {
                text = english;
                break;
            }
        }
    }
    group->AppendChild(new EnglishNode(text.c_str(), K::kPARA, phrase, 0));
    PhraseNode* child = phrase->FirstChild();
    EnglishNode* part = nullptr;
    if (IsRealPhrase(child)) {
        const JDTransElem* elem = PhraseWordElement(*child);
        const bool attributiveWord = elem != nullptr && (elem->word->epos == K::kDM || elem->word->epos == K::kA);
        if (attributiveWord || attributive) {
            std::vector<int> codes;
            part = BuildAdjectivePhrase(*this, child, nullptr, codes);
            if (part != nullptr && given != nullptr && given->kind == K::kAP) {
                auto* holder = new EnglishNode(K::kAP);
                holder->AppendChild(part);
                part = holder;
            }
        } else if (child->IsPredicate()) {
            part = GenerateClauseWithCode(child, 0);
        } else if (child->IsNounLike()) {
            if ((child->caseCode == 0 || child->caseCode == 256) && child->secondCaseCode == 0) {
                NounGroupRequest inner;
                inner.articleRequest = kDefiniteWanted;
                part = BuildNounGroup(child, inner);
            } else {
                part = GenerateNounPhrase(child);
            }
        } else if (child->IsAdverb()) {
            part = GenerateAdverbPhrase(child);
        }
        if (part != nullptr) {
            child->consumedMark = 1;
            group->PrependChild(part);
        }
    }
    if (phrase->data.subResult != nullptr)
        GenerateBracketGroups(phrase->data.subResult, group);
    return group;
}

EnglishNode* EnglishGenerator::GenerateClauseWithCode(PhraseNode* phrase, std::int32_t code)
{
    GenPhraseWork work;
    return GenerateClause(phrase, code, work, 0);
}

EnglishNode* EnglishGenerator::GenerateClauseWithCodes(PhraseNode* phrase, const std::vector<std::int32_t>& codes)
{
    GenPhraseWork work;
    std::vector<std::int32_t> list = codes;
    PredicateOut out;
    return GeneratePredicate(phrase, list, work, out, 0);
}
