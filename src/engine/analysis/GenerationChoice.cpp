/*
 * Picks the dictionary pattern that fits a phrase and makes small translations for generation.
 * PickBestPattern has ScorePattern add up rewards and penalties for each pattern, and the lowest
 * sum wins; a heavy penalty does not exclude a pattern, which is still returned when nothing
 * scores lower. Scoring only reads the phrase: the current words of its auxiliaries and head, and
 * its children's texts. The functions at the end return translations that the caller owns.
 */
#include "analysis/GenerationChoice.h"

#include "analysis/AuxiliaryTranslation.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/CaseSlotPenalty.h"
#include "analysis/ParticleTranslation.h"
#include "text/SJISText.h"

#include <algorithm>
#include <string>

namespace {

bool Has(const std::vector<std::int32_t>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Lower is better: -1 when allowed covers all of bits, else 10. Bits 6 against allowed 2 leave bit
// 4 over and cost 10; against allowed 7 they give -1. The sign is tested first because a negative
// value such as -1, taken as unsigned, would permit every bit.
std::int32_t FormTerm(std::uint32_t bits, std::int32_t allowed)
{
    return allowed < 0 || (bits & ~static_cast<std::uint32_t>(allowed)) != 0 ? 10 : -1;
}

// The word of the current element of trans; null when there is none.
const JDEWord* CurrentWord(const JDTrans* trans)
{
    const JDTransElem* elem = trans != nullptr ? trans->GetCurrentElem() : nullptr;
    return elem != nullptr ? elem->word.get() : nullptr;
}

// The Korean target: the word of the last auxiliary with a current word (the head's without one)
// against the ending the case element asks for.
std::int32_t KoreanParticleMatch(const PhraseNode* phrase, const JDCaseElem* element)
{
    if (phrase == nullptr || element == nullptr)
        return 0;
    const JDEWord* word = nullptr;
    // Goes backwards from the last auxiliary and stops at the first with a current word. The
    // smaller size keeps the index valid in both lists.
    for (std::size_t j = std::min(phrase->extraEntries.size(), phrase->extraPositions.size()); j-- > 0 && !word;) {
        if (const JDEntry* entry = phrase->extraEntries[j].get())
            word = CurrentWord(entry->GetTransAt(phrase->extraPositions[j]));
    }
    if (word == nullptr && phrase->data.entry != nullptr)
        word = CurrentWord(phrase->data.entry->GetTransAt(HeadPosition(*phrase)));
    if (word == nullptr)
        return 0;
    // A pos of 33 or 34 decides before the codes are looked at. The 1000 for a mismatch outweighs
    // the form and code penalties of ScorePattern.
    if (element->pos == 33)
        return word->epos == 71 ? -10 : 1000;
    if (element->pos == 34)
        return word->epos == 75 ? -10 : 1000;
    const auto is = [word](int n) { return word->text == KoreanEndingMarker(n); };
    // The first of these codes found in rinfo decides. Codes 91 and 94 accept several endings and
    // give -11; the others ask for a single one and give -12, so the narrower match wins over the
    // broader.
    for (std::int32_t code : {91, 92, 93, 94, 95, 96}) {
        if (!Has(element->rinfo, code))
            continue;
        switch (code) {
        case 91:
            return is(0) || is(1) || word->text == "CP" ? -11 : 1000;
        case 94:
            return is(2) || is(3) || word->text == "SV" ? -11 : 1000;
        case 92:
            return is(0) ? -12 : 1000;
        case 93:
            return is(1) ? -12 : 1000;
        case 95:
            return is(2) ? -12 : 1000;
        default:
            return is(3) ? -12 : 1000;
        }
    }
    return 0;
}

// Adds up independent terms. A missing form restriction adds nothing and so ranks between a match
// (-1) and a mismatch (10). With negative62 set, code 62 plus permitted form bits on the parent
// element give -1 - 1 = -2.
std::int32_t ScorePattern(const JDPattern& p, bool negative62, std::int32_t formBitsA, std::int32_t formBitsB,
                          const PhraseNode* phrase)
{
    std::int32_t score = 0;
    if (const JDCaseElem* r = p.passiveElem.get()) {
        if (Has(r->rinfo, 62))
            score += negative62 ? -1 : 1;
        if (IsJKMode())
            score += KoreanParticleMatch(phrase, r);
        if (const std::uint32_t bits = CodesToFormBits(r->rinfo); bits != 0)
            score += FormTerm(bits, formBitsA);
        // Costs 100 once, however many of the four codes are present.
        if (Has(r->rinfo, 59) || Has(r->rinfo, 60) || Has(r->rinfo, 63) || Has(r->rinfo, 61))
            score += 100;
    }
    if (const std::uint32_t bits = CodesToFormBits(p.rinfo); bits != 0)
        score += FormTerm(bits, formBitsB);
    if (!p.reqs.IsEmpty() && phrase != nullptr) {
        std::string children;
        for (const PhraseNode* child = phrase->FirstChild(); IsRealPhrase(child); child = child->next) {
            // Skipping empty texts avoids empty fields: "a", "" and "b" are joined with a single
            // tab.
            if (child->text1.empty())
                continue;
            if (!children.empty())
                children += '\t';
            children += child->text1;
        }
        std::string words;
        p.reqs.ToText(words, "\t");
        score += TabListMatch(words, children);
    }
    return score;
}

}  // namespace

const JDPattern* PickBestPattern(const JDEntry& entry, bool negative62, std::int32_t formBitsA,
                                 std::int32_t formBitsB, const PhraseNode* phrase)
{
    const JDPattern* best = nullptr;
    std::int32_t bestScore = 0;
    for (const JDPattern& p : entry.patterns) {
        const std::int32_t score = ScorePattern(p, negative62, formBitsA, formBitsB, phrase);
        // The null test takes the first pattern whatever its score. The pointer leads into entry's
        // own vector, so it holds only while those patterns stay in place.
        if (best == nullptr || score < bestScore) {
            best = &p;
            bestScore = score;
        }
    }
    return best;
}

std::unique_ptr<JDTrans> MakeTransWithCodes(const std::vector<std::int32_t>& codes)
{
    auto trans = std::make_unique<JDTrans>();
    trans->elems.emplace_back();
    trans->elems.back().ginfo = codes;
    return trans;
}

std::unique_ptr<JDTrans> MakeTransWithCode(std::int32_t code)
{
    // Code 0 still yields one element, just with an empty code list.
    return MakeTransWithCodes(code != 0 ? std::vector<std::int32_t>{code} : std::vector<std::int32_t>{});
}

std::unique_ptr<JDTrans> BuiltinEntryTrans(std::int32_t code)
{
    const JDEntry* entry = GetBuiltinEntry(code, 256);
    // The count is tested before GetTrans, so an entry whose first pattern has no translation
    // gives null.
    const JDTrans* first = entry != nullptr && !entry->patterns.empty() && entry->patterns[0].transCount >= 1
                               ? entry->patterns[0].GetTrans(0)
                               : nullptr;
    return first != nullptr ? first->Clone() : nullptr;
}
