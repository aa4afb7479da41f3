/*
 * Finds the extra adverbs a clause needs beside its main translation and hands them, wrapped in
 * adverb groups, to the placement code; it also gathers flags from the predicate's dependents.
 * Both adverb passes choose a translation, pick an element that has text, and share one helper
 * that builds and places the group. The two marking passes place nothing and only add bits to the
 * predicate's marks, so they can be repeated without changing the result.
 */
#include "generate/AttachedWords.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>

namespace {

using K = EnglishNode::Kind;

constexpr std::uint32_t kExcessive = 0x20000;
constexpr std::int32_t kPredicateAdverbWord = 0xD001;
constexpr std::int32_t kFunctionWordValue = 0xD000;
constexpr std::int32_t kModifiesPredicate = 104;
constexpr std::uint32_t kFrontPosition = 3;
// Codes of an element that count as a position; its other codes are passed over.
constexpr std::array<std::int32_t, 7> kPositionCodes = {58, 62, 70, 71, 72, 73, 108};

constexpr std::uint32_t kFlagDependent = 0x2;
constexpr std::uint32_t kFlagEmphasis = 0x40000;
constexpr std::uint32_t kFlagBound = 0x80000;
constexpr std::uint32_t kFlagNegated = 0x1;
constexpr std::uint16_t kParticleShika = 0x302;
constexpr std::uint16_t kParticleQuantity = 0x30D;
constexpr std::uint16_t kParticleNomi = 0x30C;
constexpr std::uint16_t kParticleMo = 0x202;
constexpr std::size_t kCandidateFlag = 10;

// The first position code among the element's codes; 0 when none.
int ElementPosition(const JDTransElem& element)
{
    // The element's own order decides, not the table's: codes 104, 70, 58 give 70.
    for (const std::int32_t code : element.ginfo)
        if (std::find(kPositionCodes.begin(), kPositionCodes.end(), code) != kPositionCodes.end())
            return code;
    return 0;
}

// The translation at position, else the first translation of the first pattern.
const JDTrans* TransAt(const JDEntry* entry, const JDTransPos& position)
{
    if (entry == nullptr)
        return nullptr;
    // A valid position is final: when it leads to no translation the result is null, with no fall
    // back to the first pattern.
    if (position.IsValid())
        return entry->GetTransAt(position);
    return entry->patterns.empty() ? nullptr : entry->patterns.front().GetTrans(0);
}

// A DP holding the element's word, rendering value of source, placed in the clause.
void PlaceElementAdverb(const JDTransElem& element, PhraseNode* source, std::int32_t value,
                        const PhraseNode& predicate, const ClauseAnchors& anchors)
{
    auto* word = new EnglishNode(element.word->text.c_str(), 0, source, value);
    // The low six bits are kept and 64 is added, so 5 and 69 both become 69.
    word->kind = word->wordClass = 64 + (element.word->epos & 63);
    word->SetTransElem(&element);
    auto* group = new EnglishNode(K::kDP);
    group->AppendChild(word);
    PlaceByPositionCode(group, ElementPosition(element), anchors, 0, anchors.adjectives != nullptr,
                        predicate.posWord < kFrontPosition);
}

// PlaceElementAdverb reads the element's word without checking it, so both callers test with this
// first.
bool HasWord(const JDTransElem* element)
{
    return element != nullptr && element->word != nullptr && !element->word->text.empty();
}

bool CandidateFlag(const PhraseNode& phrase)
{
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    return candidate != nullptr && candidate->TestFlag(kCandidateFlag);
}

// The bits one dependent asks for.
std::uint32_t DependentBits(const PhraseNode& predicate, const PhraseNode& child)
{
    // The tests run in order and the first that holds decides alone: a child with state bits
    // 0x100000 and 0x400 gives 0x2, not 0x80000. The inner phrase is looked at only when none of
    // them holds.
    if (child.GetCurrentCandidate() != nullptr && CandidateFlag(child))
        return kFlagDependent;
    if (child.particleCode == kParticleShika || (child.particleCode == kParticleQuantity && (predicate.marks & kFlagNegated)))
        return kFlagDependent;
    if (child.state & 0x100000)
        return kFlagDependent;
    // Bit 0x10000 cancels this case, so such a child goes on to the tests below.
    if ((child.state & 0x8000) && !(child.state & 0x10000))
        return kFlagEmphasis;
    if (child.state & 0x400)
        return kFlagBound;
    const PhraseNode* inner = child.FirstChild();
    if (!IsRealPhrase(inner))
        return 0;
    std::uint32_t bits = 0;
    // Here the candidate flag counts only together with one of the three phrase kinds, whereas on
    // the child itself it is enough alone.
    if ((inner->HasCandidateCode(0x7001) || inner->HasCandidateCode(0x7008) || inner->IsClassGroup40()) &&
        CandidateFlag(*inner))
        bits |= kFlagDependent;
    if (inner->IsPhraseClass20() && (inner->particleCode == kParticleShika || child.particleCode == kParticleNomi))
        bits |= kFlagDependent;
    return bits;
}

}  // namespace

const JDTransElem* FindFunctionWordAdverb(const JDEntry* entry, std::int32_t code, const JDTransPos& position)
{
    const JDTrans* trans = TransAt(entry, position);
    if (trans == nullptr)
        return nullptr;
    // In this mode the code plays no part; any attached word may give an adverb, and the first
    // fitting element wins.
    if (IsJCMode()) {
        for (const JDTransElem& elem : trans->elems)
            if (elem.word != nullptr && (elem.word->epos == K::kD || elem.word->epos == K::kQD))
                return &elem;
        return nullptr;
    }
    return code == kPredicateAdverbWord ? trans->GetCurrentElem() : nullptr;
}

void AddExcessAndFunctionWordAdverbs(PhraseNode* predicate, const ClauseAnchors& anchors)
{
    if (predicate == nullptr)
        return;
    // An adjective phrase takes precedence. Without one, "too much" needs a verb word and
    // something following the verb group; otherwise the mark yields no word.
    if (predicate->marks & kExcessive) {
        if (anchors.adjectives != nullptr)
            anchors.adjectives->PrependChild(MakeAdverbGroup("too", predicate, 0));
        else if (anchors.verbWord != nullptr && anchors.verbs != nullptr && anchors.verbs->next != nullptr)
            anchors.verbs->InsertAfter(MakeAdverbGroup("too much", predicate, 0));
    }
    // The three lists are read by the same index, but entries and positions may be shorter than
    // the codes. A missing entry yields no adverb, and a missing position is replaced by a default
    // one.
    for (std::size_t i = 0; i < predicate->extraCodes.size(); ++i) {
        const JDEntry* entry = i < predicate->extraEntries.size() ? predicate->extraEntries[i].get() : nullptr;
        const JDTransPos position = i < predicate->extraPositions.size() ? predicate->extraPositions[i] : JDTransPos{};
        const JDTransElem* element = FindFunctionWordAdverb(entry, predicate->extraCodes[i], position);
        // The value tells the function words apart by index: the third one carries 0xD002.
        if (HasWord(element))
            PlaceElementAdverb(*element, predicate, kFunctionWordValue + static_cast<std::int32_t>(i), *predicate,
                               anchors);
    }
}

void AddPredicateModifyingWords(PhraseNode* predicate, const ClauseAnchors& anchors)
{
    if (predicate == nullptr)
        return;
    for (PhraseNode* child = predicate->FirstChild(); IsRealPhrase(child); child = child->next) {
        if (!child->IsNoun() && !child->IsAdverb())
            continue;
        const std::int32_t code = child->particleCode;
        // A child without a particle code uses its inner entry, and below its inner position, so
        // entry and position must come from the same source.
        const JDEntry* entry = code != 0 ? child->GetParticleEntry(code) : child->innerEntry.get();
        // A particle that also serves as the child's second case code gives no adverb here.
        if (entry == nullptr || (code != 0 && code == child->secondCaseCode))
            continue;
        if ((IsJTMode() || IsJCMode()) && code == kParticleMo && (child->state & 0x400))
            continue;
        const JDTrans* trans = TransAt(entry, code != 0 ? child->GetParticlePos(code) : child->innerPos);
        if (trans == nullptr)
            continue;
        // Both conditions must hold for the same element: one marked 104 but without text is
        // skipped and the search goes on.
        for (const JDTransElem& elem : trans->elems) {
            if (!HasWord(&elem) ||
                std::find(elem.ginfo.begin(), elem.ginfo.end(), kModifiesPredicate) == elem.ginfo.end())
                continue;
            // The value is the particle's code, or 0 when the word comes from the inner entry.
            PlaceElementAdverb(elem, child, code, *predicate, anchors);
            break;
        }
    }
}

void MarkDependentFlags(PhraseNode* predicate)
{
    if (predicate == nullptr)
        return;
    std::uint32_t bits = 0;
    // Bits from several children add up: one asking for 0x2 and another for 0x80000 give 0x80002.
    // Supplemented children ask for nothing.
    for (const PhraseNode* child = predicate->FirstChild(); IsRealPhrase(child); child = child->next)
        if (!child->IsSupplemented())
            bits |= DependentBits(*predicate, *child);
    predicate->marks |= bits;
}

void MarkOnlyRestriction(PhraseNode* predicate)
{
    if (predicate == nullptr)
        return;
    // Unlike DependentBits, this also searches the child's items, so a しか found only there still
    // counts.
    for (const PhraseNode* child = predicate->FirstChild(); IsRealPhrase(child); child = child->next)
        if (!child->IsSupplemented() &&
            (child->particleCode == kParticleShika ||
             std::any_of(child->data.items.begin(), child->data.items.end(),
                         [](const BDataItem& item) { return item.code == kParticleShika; })))
            predicate->marks |= kFlagDependent;
}
