/*
 * Builds English word groups for adverb and symbol phrases and places adverb groups in a clause.
 * GenerateAdverbPhrase lays down the words of the selected translation first, then commas, then
 * the dependent's group, then a preposition for the case particle, and last the particle words and
 * brackets. The order matters, because later steps look at the group's first child or at the
 * preposition found among the words. PlaceAdverbPhrase generates the group and picks its position
 * from that first child or from the phrase itself.
 */
#include "generate/AdverbPhrases.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/CaseDescription.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <algorithm>

// The English of adverb phrases (the adverb's words and the group of its dependent) and of symbol
// phrases.

namespace {

using K = EnglishNode::Kind;

constexpr std::int32_t kCommaCode = 57;
constexpr std::int32_t kSentenceBeginCode = 58;
constexpr std::int32_t kPostCode = 70;
constexpr int kCommaFeature = 19;
constexpr int kToFrontFeature = 27;
constexpr int kNounWithCaseOrigin = 2;
// Compared with a strict less-than, so starts 0, 1 and 2 count as the front of the sentence.
constexpr std::uint32_t kFrontOffset = 3;
constexpr std::int32_t kCommaLink = 0xC01;
constexpr int kInnerDegree = 0x80;
constexpr std::int32_t kCaseKara = 0x107;
constexpr std::int32_t kCaseMade = 0x113;

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The translation at the phrase's position; null when it has none there.
const JDTrans* SelectedTrans(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    if (phrase.headPos.IsValid())
        return entry->GetTransAt(phrase.headPos);
    // A phrase without a valid position falls back to the first translation of the entry's first
    // pattern.
    return entry->patterns.empty() ? nullptr : entry->patterns.front().GetTrans(0);
}

// Follows the same fallback as SelectedTrans, so both look at the same pattern of the entry.
const JDPattern* SelectedPattern(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    if (phrase.headPos.IsValid())
        return entry->GetPatternAt(phrase.headPos);
    return entry->patterns.empty() ? nullptr : &entry->patterns.front();
}

// element.word must not be null; the caller checks it. The kind is 64 plus the low six bits of
// epos, so it stays within 64 to 127: an epos of 5 gives 69.
EnglishNode* MakeWord(const JDTransElem& element, PhraseNode* phrase)
{
    auto* word = new EnglishNode(element.word->text.c_str(), 0, phrase, 0);
    word->kind = 64 + (element.word->epos & 63);
    word->wordClass = word->kind;
    word->SetTransElem(&element);
    return word;
}

// A SYMP holding a FIX ",", which a bare dependent goes in front of.
EnglishNode* PrependCommaWord(EnglishNode* group)
{
    return group->PrependChild(MakeSymbolGroup(",", nullptr, 0));
}

}  // namespace

EnglishNode* EnglishGenerator::GenerateAdverbPhrase(PhraseNode* phrase)
{
    // The group is created before any check, so callers get an empty group, not null, for an
    // unreal phrase or one without a translation.
    auto* group = new EnglishNode(K::kDP);
    if (!IsRealPhrase(phrase))
        return group;
    const JDTrans* trans = SelectedTrans(*phrase);
    if (trans == nullptr)
        return group;
    group->SetSourcePhrase(phrase);

    EnglishNode* preposition = nullptr;
    for (std::size_t i = 0; i < trans->elems.size(); ++i) {
        const JDTransElem& elem = trans->elems[i];
        if (elem.word != nullptr) {
            EnglishNode* word = group->AppendChild(MakeWord(elem, phrase));
            // The translation's current element gives its number to the whole group as well as to
            // its own word.
            if (static_cast<std::int32_t>(i) == trans->current) {
                group->number = word->number = elem.word->number;
                group->numberKind = elem.word->count;
            }
            // Keeps the last preposition among the words. It decides where a dependent noun goes,
            // and its presence stops a second preposition being added for the case particle.
            if (word->kind == K::kP)
                preposition = word;
        }
        // Tested outside the word check, so an element without a word can still set the group's
        // features.
        if (Has(elem.ginfo, kCommaCode))
            group->SetFeature(kCommaFeature);
        if (Has(elem.ginfo, kSentenceBeginCode) && phrase->data.start < kFrontOffset)
            group->SetFeature(kToFrontFeature);
    }
    // A bare adverb that opens the sentence and that the source closes with a comma (しかし、) is a
    // sentence adverb: it stays in front and is set off by a comma ("However, ..."), as a word the
    // dictionary marks so would be; the lexicons the data is built from mark none.
    if (!IsJCMode() && !IsJKMode() && phrase->tailCodes[2] == kCommaLink && phrase->data.start < kFrontOffset &&
        !IsRealPhrase(phrase->FirstChild())) {
        group->SetFeature(kCommaFeature);
        group->SetFeature(kToFrontFeature);
    }
    // The commas enclose the adverb's own words, so this comes before the dependent is attached:
    // what is prepended later lands ahead of the opening comma, and what is appended lands behind
    // the closing one. In JK mode the source comma alone is enough, without the feature.
    if (!IsJCMode() && (group->TestFeature(kCommaFeature) || (IsJKMode() && phrase->tailCodes[2] == kCommaLink))) {
        group->PrependChild(MakeCommaGroup(nullptr));
        group->AppendChild(MakeCommaGroup(phrase));
    }

    PhraseNode* dependent = phrase->FirstChild();
    if (IsRealPhrase(dependent)) {
        if (dependent->IsCategoryClass5()) {
            if (EnglishNode* parallel = GenerateParallelPhrase(dependent, group, false))
                group->PrependChild(parallel);
        } else if (dependent->IsAdverb()) {
            // The recursion finishes the inner adverb, with its own dependents, before it is
            // attached to this group.
            AttachInnerAdverb(*dependent, group, GenerateAdverbPhrase(dependent));
        } else if (dependent->IsNounLike() && dependent->caseCode != 0) {
            // This test must precede the plain noun branch below, which would otherwise also take
            // nouns that carry a case.
            if (EnglishNode* noun = GenerateNounPhrase(dependent)) {
                group->AppendChild(noun);
                group->code = kNounWithCaseOrigin;
                if (const int mark = dependent->GetItemMark(); mark != 0)
                    SetAdverbDegree(group, mark);
            }
        } else if (dependent->IsNounLike()) {
            if (EnglishNode* noun = BuildNounGroup(dependent, NounGroupRequest{})) {
                // With a preposition the noun follows it as its object. Without one the result
                // reads noun, comma, adverb, so the comma is prepended first and the noun goes
                // before it.
                if (preposition != nullptr)
                    preposition->InsertAfter(noun);
                else
                    PrependCommaWord(group)->InsertBefore(noun);
            }
        } else if (dependent->IsFinitePredicate()) {
            GenPhraseWork work;
            EnglishNode* comma = PrependCommaWord(group);
            if (EnglishNode* clause = GenerateClause(dependent, 0, work, 0))
                comma->InsertBefore(clause);
        }
    }

    // Here only a phrase at start 0 qualifies, not the wider front range used above. Either the
    // pattern's code or a time feature of the current candidate is enough.
    if (IsJCMode() && phrase->data.start == 0) {
        const JDPattern* pattern = SelectedPattern(*phrase);
        const bool post = pattern != nullptr && Has(pattern->rinfo, kPostCode);
        const PhraseCandidate* candidate = phrase->GetCurrentCandidate();
        const bool time = candidate != nullptr && candidate->features.AnyOf(&SemanticFeature::IsTIM);
        if (post || time)
            group->attrCodes.push_back(kSentenceBeginCode);
    }
    // A time or place adverb keeps the start or end its case particle gives it (明日から "from
    // tomorrow", 今まで "until now"); its own translation has no word for the particle. Other
    // particles after an adverb add nothing in English (ここに "here").
    if (IsPlainJEMode() && preposition == nullptr && (phrase->caseCode == kCaseKara || phrase->caseCode == kCaseMade)) {
        const CaseDescription description = DescribeCase(*phrase, nullptr, 0);
        if (!description.preposition.empty()) {
            auto* word = new EnglishNode(description.preposition.c_str(), K::kP, phrase, 0);
            if (description.prepositionElement != nullptr)
                word->SetTransElem(description.prepositionElement);
            // A leading symbol group, such as the opening comma added above, stays first and the
            // preposition goes right behind it. Otherwise the preposition leads the group, which
            // PlaceAdverbPhrase then recognizes.
            EnglishNode* first = group->FirstChild();
            if (first != nullptr && first->IsReal() && first->kind == K::kSYMP)
                first->InsertAfter(word);
            else
                group->PrependChild(word);
        }
    }
    AddParticleWords(phrase, 0, group, nullptr);
    if (phrase->data.subResult != nullptr)
        GenerateBracketGroups(phrase->data.subResult, group);
    return group;
}

void AttachInnerAdverb(const PhraseNode& innerPhrase, EnglishNode* outer, EnglishNode* inner)
{
    if (outer == nullptr || inner == nullptr)
        return;
    // A mark of 0 means there is no degree to set. The offset keeps the two sides apart: mark 3
    // gives the outer group 3 and the inner one 131.
    if (const int mark = innerPhrase.GetItemMark(); mark != 0) {
        if (outer->kind == K::kDP)
            SetAdverbDegree(outer, mark);
        if (inner->kind == K::kDP)
            SetAdverbDegree(inner, mark + kInnerDegree);
    }
    // The inner phrase's own position decides the side: the three positions tested here put it
    // behind the outer words, and other positions put it in front.
    const int position = GetModifierPosition(innerPhrase);
    if (position == PositionCode::kPost || position == PositionCode::kPredicateEnd ||
        position == PositionCode::kSentenceEnd)
        outer->AppendChild(inner);
    else
        outer->PrependChild(inner);
}

void PlaceAdverbPhrase(EnglishGenerator& generator, PhraseNode* phrase, const ClauseAnchors& anchors,
                       bool intoAdjectives)
{
    if (phrase == nullptr)
        return;
    EnglishNode* group = generator.GenerateAdverbPhrase(phrase);
    // With the preposition its particle gave it ("from tomorrow") the adverb follows the verb.
    const EnglishNode* lead = group->FirstChild();
    // Only the first child is tested, so a group that opens with a comma takes its position from
    // the phrase even if a preposition follows.
    const int position =
        lead != nullptr && lead->IsReal() && lead->kind == K::kP ? PositionCode::kPost : GetModifierPosition(*phrase);
    PlaceByPositionCode(group, position, anchors, phrase->GetItemMark(), intoAdjectives,
                        phrase->data.start < kFrontOffset);
}

EnglishNode* EnglishGenerator::GenerateSymbolPhrase(PhraseNode* phrase)
{
    auto* group = new EnglishNode(K::kSYMP);
    const JDTrans* trans = phrase != nullptr ? SelectedTrans(*phrase) : nullptr;
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    // A null phrase, a missing translation or an element without a word gives an empty text, so
    // the group still holds one word node.
    const char* text = elem != nullptr && elem->word != nullptr ? elem->word->text.c_str() : "";
    auto* word = new EnglishNode(text, K::kPERIOD, phrase, 0);
    group->AppendChild(word);
    return group;
}
