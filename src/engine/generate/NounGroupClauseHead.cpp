#include "generate/EnglishGenerator.h"

#include "analysis/PhraseNode.h"
#include "analysis/PhraseQueries.h"
#include "generate/EnglishNode.h"
#include "generate/NounGroupClauseHead.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>

// A noun phrase headed by a nominalised predicate (a clause before こと or の) as an English clause
// in one of the complement forms: that-clause, to-infinitive, -ing form, whether, what and the
// subject variants.

namespace {

// Clause-form codes.
constexpr std::int32_t kThat = 1;
constexpr std::int32_t kClause = 2;
constexpr std::int32_t kWhether = 8;
constexpr std::int32_t kTo = 19;
constexpr std::int32_t kIng = 20;
constexpr std::int32_t kReasonWhy = 63;
constexpr std::int32_t kSubjectS = 65;
constexpr std::int32_t kSubjectBeforeNoun = 66;
constexpr std::int32_t kMustSubjectS = 67;
constexpr std::int32_t kForSubject = 68;
constexpr std::int32_t kWhat = 74;
constexpr std::int32_t kChineseDe = 112;
constexpr std::int32_t kChineseSentenceDe = 113;
constexpr std::array<std::int32_t, 11> kKeptForms = {1, 2, 3, 4, 5, 7, 8, 19, 20, 56, 91};

// Roles the group plays for its governing predicate (none: the complement of the copula).
constexpr std::int32_t kRoleNone = 0;
constexpr std::int32_t kRoleSubject = 0x81;
constexpr std::int32_t kRoleObject = 0x83;
constexpr std::int32_t kRoleOther = 0x84;
constexpr std::int32_t kRoleOtherObject = 0x86;
constexpr std::int32_t kRoleSubjectClause = 0x87;
constexpr std::int32_t kRoleReason = 0x88;
constexpr std::int32_t kRoleForSubject = 0x89;

constexpr std::uint16_t kLinkOther = 16;
constexpr int kFeatureMustSubject = 26;
constexpr int kObjectPronounFeature = 18;
constexpr std::uint32_t kGenerated = 0x80000000u;

bool StateBit(const PhraseNode& phrase, int bit)
{
    return (phrase.state >> bit) & 1u;
}

bool HasRealPrevious(const PhraseNode& phrase)
{
    return IsRealPhrase(phrase.prev);
}

// An adjective predicate's members let a what-clause through when the first member phrase met is a
// supplied stand-in for the clause's own noun; any other member phrase met first blocks it.
bool MembersAllowWhat(PhraseNode& predicate, const PhraseNode& phrase)
{
    const PhraseCandidate* candidate = predicate.GetCurrentCandidate();
    if (candidate == nullptr)
        return true;
    bool blocked = false;
    for (const PhraseMember& member : candidate->members) {
        for (const BoundPhrase& bound : member.phrases) {
            if (bound.phrase == nullptr)
                continue;
            if (bound.phrase->IsSupplemented() && bound.phrase->clonedFrom == &phrase)
                return true;
            blocked = true;
        }
    }
    return !blocked;
}

bool Has(const std::vector<std::int32_t>* codes, std::int32_t code)
{
    return codes != nullptr && std::find(codes->begin(), codes->end(), code) != codes->end();
}

// A nominaliser that names what its clause says (ということ), where こと names the act: as a subject
// or the copula's complement its clause is a that-clause ("the advantage is that it is a hypertext
// system"), not an -ing form ("the advantage is it being a hypertext system"). The dictionary marks such
// a word as language.
bool NamesWhatIsSaid(const PhraseNode& phrase)
{
    return HeadWordIs(phrase, kSayingCategory);
}

// A clause that says whether a thing exists (ファイルがある "there is a file", バグがない "there is no
// bug"): as a subject or the copula's complement it is a that-clause ("that there is no bug is
// certain"); "there being no bug" is no English a manual writes.
bool StatesExistence(const PhraseNode& predicate)
{
    return predicate.IsVerb() ? HeadWordIs(predicate, kExistenceCategory) : IsNai(predicate);
}

}  // namespace

std::int32_t ChooseComplementForm(const PhraseNode& phrase, const PhraseNode& predicate, std::int32_t role,
                            const std::vector<std::int32_t>* forms)
{
    if (predicate.HasSubtype2())
        return kWhether;
    if (phrase.shortMarks == kLinkOther)
        return predicate.CheckCase71Binding() != 0 ? kThat : kTo;
    switch (role) {
    case kRoleOtherObject: return kThat;
    case kRoleForSubject: return kForSubject;
    case kRoleSubjectClause:
        if (HasRealPrevious(predicate) && StateBit(*predicate.prev, 14))
            return kForSubject;
        if (phrase.TestFeature(kFeatureMustSubject))
            return kMustSubjectS;
        return HasFollowingPlainNoun(phrase) ? kSubjectBeforeNoun : kSubjectS;
    case kRoleReason: return kReasonWhy;
    default: break;
    }
    // A verb's object that says whether a thing exists, with を or with no particle at all (…が無いこと
    // 覚えておいて), is a that-clause ("remember that there is no drive"), never "remember there being
    // no drive"; after a preposition it stays an -ing form.
    const bool existenceObject = !IsJTMode() &&
                                 (role == kRoleObject || (role == kRoleOther && phrase.caseCode == 0)) &&
                                 StatesExistence(predicate);
    if ((role == kRoleObject || role == kRoleOther) && forms != nullptr) {
        // An empty list read for its first entry counts as 0 there, which is no form of its own.
        const std::size_t index = predicate.CheckCase71Binding() != 0 ? 0 : 1;
        const std::int32_t form = index < forms->size() ? (*forms)[index] : 0;
        const bool kept = std::find(kKeptForms.begin(), kKeptForms.end(), form) != kKeptForms.end();
        return kept ? form : existenceObject ? kThat : kIng;
    }
    // After a preposition the clause stays an -ing form ("strict about providing").
    if (!IsJTMode() && (role == kRoleNone || role == kRoleSubject || existenceObject) &&
        (NamesWhatIsSaid(phrase) || StatesExistence(predicate)))
        return kThat;
    return IsJTMode() ? kClause : kIng;
}

bool HasFollowingPlainNoun(const PhraseNode& phrase)
{
    if (phrase.parent == nullptr || phrase.parent->kind != 3)
        return false;
    const PhraseNode* sibling = phrase.next;
    while (IsRealPhrase(sibling) && sibling->shortMarks != kLinkOther)
        sibling = sibling->next;
    if (!IsRealPhrase(sibling) || !sibling->IsNoun())
        return false;
    const PhraseCandidate* candidate = sibling->GetCurrentCandidate();
    if (candidate != nullptr && candidate->features.AnyOf(&SemanticFeature::IsACT))
        return false;
    return !StateBit(*sibling, 2) && !StateBit(*sibling, 3);
}

EnglishNode* EnglishGenerator::CopulaThatClause(PhraseNode* noun, std::int32_t form)
{
    // A noun closed by the copula says what a thing is (初心者だということを仮定します "we assume that
    // it is a novice"): English has it only as a that-clause, and no -ing form or infinitive of it
    // reads as a manual writes.
    if (form != kThat)
        return nullptr;
    // A topic right before the noun that no comma closes is what the clause says is N (利点は、「info」
    // ページはハイパーテキストシステムだということです "the advantage is that the info page is a
    // hypertext system"); the clause takes it, and the noun group around the clause leaves it out.
    constexpr std::uint16_t kCommaLink = 0xC01;
    PhraseNode* topic = noun->prev;
    if (!IsRealPhrase(topic) || topic->parent != noun->parent || topic->consumedMark != 0 || !IsTopicNoun(*topic) ||
        topic->tailCodes[2] == kCommaLink)
        topic = nullptr;
    EnglishNode* clause = GenerateCopulaClause(noun, topic, true);
    if (clause != nullptr && topic != nullptr)
        topic->consumedMark = 1;
    if (clause != nullptr && clause->FirstChild() != nullptr && clause->FirstChild()->kind == EnglishNode::kDSM)
        clause->FirstChild()->text = "that";
    return clause;
}

EnglishNode* EnglishGenerator::BuildClauseHeadedNounGroup(PhraseNode* phrase, PhraseNode* predicate, std::int32_t role,
                                                          const std::vector<std::int32_t>* forms,
                                                          const std::vector<std::int32_t>* requests,
                                                          int& extraFeature, int objectForm)
{
    if (phrase == nullptr || !IsRealPhrase(predicate))
        return nullptr;
    EnglishNode* clause = nullptr;
    if (IsJCMode()) {
        if (StateBit(*phrase, 3) || StateBit(*phrase, 7))
            return nullptr;
        const std::int32_t form = Has(requests, kChineseSentenceDe) ? kChineseSentenceDe
                                  : phrase->shortMarks == kLinkOther ? kChineseDe
                                                                     : kClause;
        clause = GenerateClauseWithCodes(predicate, {form});
        if (clause != nullptr && clause->FirstChild() != nullptr && clause->FirstChild()->IsReal() &&
            clause->LastChild() != nullptr && clause->LastChild()->IsReal()) {
            EnglishNode* joiner = nullptr;
            MoveClauseConnector(clause->FirstChild(), clause->LastChild(), joiner);
        }
    } else {
        std::int32_t code = 0;
        if (StateBit(*phrase, 2) || StateBit(*phrase, 6)) {
            code = ChooseComplementForm(*phrase, *predicate, role, forms);
        } else if (StateBit(*phrase, 3)) {
            if (HasRealPrevious(*predicate))
                return nullptr;
            const bool plainAdjective = predicate->IsAdjective() && predicate->kind != 3 && predicate->kind != 5 &&
                                        predicate->kind != 6;
            if (plainAdjective && !MembersAllowWhat(*predicate, *phrase))
                return nullptr;
            if (predicate->HasSubtype2()) {
                code = kWhether;
            } else {
                code = kWhat;
                if (objectForm == 2)
                    extraFeature = kObjectPronounFeature;
            }
        } else if (StateBit(*phrase, 7) && predicate->IsVerb() && !HasRealPrevious(*predicate)) {
            code = kWhat;
        } else {
            return nullptr;
        }
        clause = IsCopulaClauseNoun(*predicate) ? CopulaThatClause(predicate, code) : GenerateClauseWithCode(predicate, code);
    }
    if (clause == nullptr)
        return nullptr;
    predicate->consumedMark = 1;
    phrase->state |= kGenerated;
    return clause;
}
